/*
 * Tests the small helpers around transforms, scene paths and event triggers, using a fixed
 * rectangle and a recording trigger in place of real UI objects. The transform and path tests
 * build objects in a fresh scene; the trigger test needs no scene and calls the recorded callbacks
 * itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "component_fixture.h"
#include "engine/scene/scene.h"
#include "foundation/components/event_trigger_utils.h"
#include "foundation/components/scene_object_extensions.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;
using engine::Vector3;

// Returns preset world corners, so the bounds test depends on the target transform alone.
class FixedRect : public IRectWorldCorners {
 public:
  explicit FixedRect(std::array<Vector3, 4> corners) : corners_(corners) {}
  std::array<Vector3, 4> GetWorldCorners() const override { return corners_; }

 private:
  std::array<Vector3, 4> corners_;
};

// Rotations bring rounding errors, so vectors are compared per component within 1e-4.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class HelpersTest : public testing::ComponentTest {};

TEST_F(HelpersTest, BoundsOfARectInAnotherTransformsSpace) {
  auto root = GameObject::Create("Canvas");
  root->GetTransform().SetPosition({10, 0, 0});
  root->GetTransform().SetRotation(90);
  root->GetTransform().SetLocalScale({2, 2, 1});
  const FixedRect rect({Vector3{10, 0, 0}, Vector3{10, 4, 0}, Vector3{12, 4, 0}, Vector3{12, 0, 0}});

  // Each corner is taken into the canvas's space by undoing position, rotation and scale. For (12,
  // 4): minus (10, 0) gives (2, 4), turning back by 90 degrees gives (4, -2), and halving gives
  // (2, -1). The other corners become (0, 0), (2, 0) and (0, -1), hence min (0, -1) and max (2,
  // 0).
  const Bounds bounds = TransformExtensions::TransformBoundsTo(&rect, root->GetTransform());
  ExpectNear(bounds.min, {0, -1, 0});
  ExpectNear(bounds.max, {2, 0, 0});
  ExpectNear(bounds.Center(), {1, -0.5f, 0});
  ExpectNear(bounds.Size(), {2, 1, 0});

  // A null rectangle is allowed and gives default bounds.
  EXPECT_EQ(TransformExtensions::TransformBoundsTo(nullptr, root->GetTransform()), Bounds{});
}

TEST_F(HelpersTest, CopyAndResetLocalValues) {
  auto parent = GameObject::Create("Parent");
  // The scaled parent makes local and world values of its child differ, so copying world values
  // would fail the checks below.
  parent->GetTransform().SetLocalScale({3, 3, 1});
  auto from = GameObject::Create("From", &parent->GetTransform());
  from->GetTransform().SetLocalPositionAndRotation({1, 2, 3}, 45);
  from->GetTransform().SetLocalScale({0.5f, 2, 1});
  auto to = GameObject::Create("To");

  engine::Transform& copied = TransformExtensions::CopyLocalValuesFrom(to->GetTransform(), from->GetTransform());
  // The helper returns the target it was given, not the source, so calls can be chained.
  EXPECT_EQ(&copied, &to->GetTransform());
  EXPECT_EQ(copied.GetLocalPosition(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(copied.GetLocalRotation(), 45);
  EXPECT_EQ(copied.GetLocalScale(), Vector3(0.5f, 2, 1));

  engine::Transform& reset = TransformExtensions::ResetValues(from->GetTransform());
  EXPECT_EQ(&reset, &from->GetTransform());
  // Zero and one are local values; the child remains under its scaled parent.
  EXPECT_EQ(reset.GetLocalPosition(), Vector3::Zero());
  EXPECT_FLOAT_EQ(reset.GetLocalRotation(), 0);
  EXPECT_EQ(reset.GetLocalScale(), Vector3::One());
}

TEST_F(HelpersTest, FullPathNamesEveryLevelFromTheRoot) {
  auto root = GameObject::Create("Root");
  auto panel = GameObject::Create("Panel", &root->GetTransform());
  auto button = GameObject::Create("Button", &panel->GetTransform());
  // A root object still gets the leading slash.
  EXPECT_EQ(SceneObjectExtensions::GetFullPath(*root), "/Root");
  EXPECT_EQ(SceneObjectExtensions::GetFullPath(*button), "/Root/Panel/Button");
}

// Stores the entries it is handed, in order, so the test can fire each callback by hand.
class RecordingTrigger : public IEventTriggerEntries {
 public:
  void AddTriggerEntry(EventTriggerType eventId, EventTriggerCallback callback) override {
    entries.emplace_back(eventId, std::move(callback));
  }
  std::vector<std::pair<EventTriggerType, EventTriggerCallback>> entries;
};

TEST(EventTriggerUtilsTest, EntriesHandTheEventDataToTheAction) {
  RecordingTrigger trigger;
  // Addresses are kept instead of copies, to prove that the action receives the very object passed
  // to the trigger.
  std::vector<const BaseEventData*> seen;
  EventTriggerUtils::AddEntry(trigger, EventTriggerType::PointerDown,
                              [&](BaseEventData& data) { seen.push_back(&data); });
  // A null action still registers an entry, and its stored callback must be callable.
  EventTriggerUtils::AddEntry(trigger, EventTriggerType::Drag, nullptr);

  ASSERT_EQ(trigger.entries.size(), 2u);
  EXPECT_EQ(trigger.entries[0].first, EventTriggerType::PointerDown);
  EXPECT_EQ(trigger.entries[1].first, EventTriggerType::Drag);
  BaseEventData data;
  trigger.entries[0].second(data);
  trigger.entries[1].second(data);  // a null action: nothing happens
  EXPECT_EQ(seen, (std::vector<const BaseEventData*>{&data}));
}

}  // namespace
}  // namespace quillmoor::foundation
