/*
 * Checks the component searches and the layer, transform and destroy helpers on a small object
 * tree that the fixture builds anew for each test. The scene manager is reset before the tree is
 * created and again after the test, so objects of one test don't show up in the scene searches of
 * the next. Tests attach labelled markers to chosen objects, and the label that comes back tells
 * where a search stopped. Switching A off makes A1 inactive in the hierarchy as well, which is how
 * the tests get an inactive branch.
 */
#include "framework/engine_extensions/scene_object_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene.h"
#include "framework/engine_extensions/engine_classes_extension.h"
#include "framework/engine_extensions/transform_extension.h"

namespace quillmoor::framework {
namespace {

using engine::GameObject;
using engine::Vector3;

// Carries only a label, so a test can tell which of several equal components was found.
class Marker : public engine::Component {
 public:
  std::string label;
};

// Root ─ A ─ A1
//      └ B (Marker "b")
class SceneObjectExtensionTest : public ::testing::Test {
 protected:
  // The reset comes first because the objects are created into the manager's current scene. A is
  // created before B, and the depth-first expectations depend on that sibling order.
  void SetUp() override {
    engine::SceneManager::Reset();
    root_ = GameObject::Create("Root");
    a_ = GameObject::Create("A", &root_->GetTransform());
    a1_ = GameObject::Create("A1", &a_->GetTransform());
    b_ = GameObject::Create("B", &root_->GetTransform());
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  // Returns the shared pointer so that a test can compare identity as well as the label.
  static std::shared_ptr<Marker> Mark(GameObject& object, std::string label) {
    auto marker = object.AddComponent<Marker>();
    marker->label = std::move(label);
    return marker;
  }

  std::shared_ptr<GameObject> root_, a_, a1_, b_;
};

TEST_F(SceneObjectExtensionTest, FindInChildrenIsDepthFirstAndIgnoresActivity) {
  Mark(*b_, "b");
  Mark(*a1_, "a1");
  a_->SetActive(false);
  // A1 lies deeper than B but is reached first, through A. A breadth-first search would return
  // "b", and one that honoured activity would never enter A.
  EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(root_.get())->label, "a1");
  EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(nullptr), nullptr);

  // The list starts with one unlabelled marker. Three finds are added to it, so the size is 1 + 3
  // = 4 and the finds begin at index 1, parents before their children.
  std::vector<std::shared_ptr<Marker>> found{std::make_shared<Marker>()};
  Mark(*root_, "root");
  SceneObjectExtension::FindComponentsInChildren<Marker>(root_.get(), found);
  ASSERT_EQ(found.size(), 4u);  // appended after what was there
  EXPECT_EQ(found[1]->label, "root");
  EXPECT_EQ(found[2]->label, "a1");
  EXPECT_EQ(found[3]->label, "b");

  // The engine's own search skips the inactive branch.
  std::shared_ptr<Marker> active;
  // A1 carries a marker and was never switched off itself; its inactive parent is enough to make
  // this search fail.
  EXPECT_FALSE(SceneObjectExtension::TryGetComponentInChildren<Marker>(a1_.get(), active));
  EXPECT_FALSE(SceneObjectExtension::TryGetComponentInChildren<Marker>(nullptr, active));
}

TEST_F(SceneObjectExtensionTest, FindInParentIncludesTheObjectItself) {
  Mark(*root_, "root");
  EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(a1_.get())->label, "root");
  Mark(*a1_, "a1");
  EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(a1_.get())->label, "a1");
  // The fixture's shared pointer keeps the memory of B valid after the destruction. The search
  // must notice the destroyed state and return null, although Root still has a marker.
  engine::DestroyImmediate(*b_);
  EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(b_.get()), nullptr);
}

TEST_F(SceneObjectExtensionTest, OnlyInParentSkipsTheObjectAndInactiveAncestors) {
  // The registry is reached through static calls and isn't held by the fixture, so the test takes
  // its entry out again at the end.
  engine::ComponentRegistry::Register<Marker>("ExtensionTestMarker");
  Mark(*root_, "root");
  Mark(*a_, "a");
  Mark(*a1_, "a1");
  // Root has a marker of its own but no parent, so nothing is left to search.
  EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Marker>(root_.get()), nullptr);
  EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Marker>(a1_.get())->label, "a");

  // An inactive parent is skipped; the search goes on above it.
  a_->SetActive(false);
  EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Marker>(a1_.get())->label, "root");
  auto byType = SceneObjectExtension::GetComponentOnlyInParent(a1_.get(), std::type_index(typeid(Marker)));
  ASSERT_NE(byType, nullptr);
  EXPECT_EQ(static_cast<Marker&>(*byType).label, "root");
  // A type that is no component gives null, not an exception.
  EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent(a1_.get(), std::type_index(typeid(int))), nullptr);
  engine::ComponentRegistry::Unregister("ExtensionTestMarker");
}

TEST_F(SceneObjectExtensionTest, RequiredComponentIsAddedAtMostOnce) {
  std::shared_ptr<Marker> cached;
  // The first call adds the marker and fills the cache variable; the second must return that same
  // object and add nothing.
  auto first = SceneObjectExtension::GetRequiredComponent(*a_, cached);
  auto second = SceneObjectExtension::GetRequiredComponent(*a_, cached);
  EXPECT_EQ(first, second);
  EXPECT_EQ(cached, first);
  EXPECT_EQ(a_->GetComponents<Marker>().size(), 1u);
  // An existing component is taken, not doubled.
  auto existing = Mark(*b_, "b");
  std::shared_ptr<Marker> other;
  EXPECT_EQ(SceneObjectExtension::GetRequiredComponent(*b_, other), existing);
  // Markers sit on A and B at this point, yet this lookup is expected to come back empty, so it
  // can't replace a component search.
  EXPECT_TRUE(SceneObjectExtension::GetAllObjectsInScene<Marker>().empty());
}

TEST_F(SceneObjectExtensionTest, LayerIsSetOnTheWholeTree) {
  // Starting at A reaches A and A1 only. Root above it and B beside it keep layer 0, and a null
  // start does nothing.
  SceneObjectExtension::SetLayerRecursively(a_.get(), 5);
  SceneObjectExtension::SetLayerRecursively(nullptr, 5);
  EXPECT_EQ(a_->GetLayer(), 5);
  EXPECT_EQ(a1_->GetLayer(), 5);
  EXPECT_EQ(root_->GetLayer(), 0);
  EXPECT_EQ(b_->GetLayer(), 0);
}

TEST_F(SceneObjectExtensionTest, TransformHelpers) {
  auto& transform = a1_->GetTransform();
  transform.SetLocalPosition({1, 2, 3});
  TransformExtension::SetLocalPositionY(transform, 7);
  EXPECT_EQ(transform.GetLocalPosition(), Vector3(1, 7, 3));
  // Moving Root to x = 10 puts A1 at world x 11. Setting world x to 4 then needs a local x of 4 -
  // 10 = -6, while y and z stay as they were.
  root_->GetTransform().SetPosition({10, 0, 0});
  TransformExtension::SetGlobalPositionX(transform, 4);
  EXPECT_EQ(transform.GetPosition(), Vector3(4, 7, 3));
  EXPECT_EQ(transform.GetLocalPosition(), Vector3(-6, 7, 3));

  EXPECT_EQ(TransformExtension::FullTransformName(&transform), "/Root/A/A1");
  EXPECT_EQ(TransformExtension::FullTransformName(&root_->GetTransform()), "/Root");
  EXPECT_EQ(TransformExtension::FullTransformName(nullptr), "");
}

TEST_F(SceneObjectExtensionTest, GlobalScaleAvoidsDivisionByZero) {
  root_->GetTransform().SetLocalScale({2, 0, 4});
  auto& transform = a_->GetTransform();
  // The local scale is the wanted scale divided by the parent's: 1 / 2 = 0.5 and 1 / 4 = 0.25. For
  // y the parent has 0, and the result must be a huge but finite number, since an infinity would
  // spread through later calculations.
  EngineClassesExtension::SetGlobalScale(transform, Vector3::One());
  const Vector3 local = transform.GetLocalScale();
  EXPECT_FLOAT_EQ(local.x, 0.5f);
  EXPECT_FLOAT_EQ(local.z, 0.25f);
  EXPECT_TRUE(std::isfinite(local.y));
  EXPECT_GT(local.y, 1e30f);
}

TEST_F(SceneObjectExtensionTest, ResetsPlaceTheTransform) {
  root_->GetTransform().SetPosition({5, 5, 1});
  root_->GetTransform().SetRotation(90);
  root_->GetTransform().SetLocalScale({2, 2, 2});
  auto& transform = a_->GetTransform();
  transform.SetLocalPosition({1, 1, 1});
  transform.SetLocalRotation(30);

  // The local reset ignores the moved, turned and scaled parent; the second argument becomes the
  // local z.
  EngineClassesExtension::LocalReset(transform, 2);
  EXPECT_EQ(transform.GetLocalPosition(), Vector3(0, 0, 2));
  EXPECT_FLOAT_EQ(transform.GetLocalRotation(), 0);
  EXPECT_EQ(transform.GetLocalScale(), Vector3::One());

  // Here the parent's position, rotation and scale of 2 have to be cancelled out. The results pass
  // through floating-point steps, hence the tolerances, and fmod lets a full turn count as no
  // turn.
  EngineClassesExtension::GlobalReset(transform, -1);
  const Vector3 world = transform.GetPosition();
  EXPECT_NEAR(world.x, 0, 1e-4);
  EXPECT_NEAR(world.y, 0, 1e-4);
  EXPECT_NEAR(world.z, -1, 1e-4);
  EXPECT_NEAR(std::fmod(transform.GetRotation(), 360.0f), 0, 1e-3);
  EXPECT_NEAR(transform.GetLossyScale().x, 1, 1e-5);
  EXPECT_NEAR(transform.GetLossyScale().y, 1, 1e-5);
}

TEST_F(SceneObjectExtensionTest, RootComponentPrefersActiveObjectsOfThatScene) {
  auto inactive = Mark(*a1_, "inactive");
  a_->SetActive(false);
  auto& scene = engine::SceneManager::GetActiveScene();
  // With no active candidate, the inactive marker is the fallback. Once B has one, it wins
  // although A1 comes earlier in the tree.
  EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(scene), inactive);
  auto active = Mark(*b_, "active");
  EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(scene), active);

  auto other = engine::SceneManager::CreateScene("Other");
  EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(*other), nullptr);
  engine::SceneManager::UnloadScene(*other);
  // The shared pointer keeps the unloaded scene object valid, so the reference may still be passed
  // and gives null.
  EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(*other), nullptr);
}

TEST_F(SceneObjectExtensionTest, SafeDestroyIsDeferred) {
  EngineClassesExtension::SafeDestroy(b_.get());
  EngineClassesExtension::SafeDestroy(nullptr);
  // Destruction waits for the frame step. The shared pointer outlives it, so IsAlive reports the
  // object's state and not whether its memory exists; the last call shows that a destroyed object
  // is accepted again.
  EXPECT_TRUE(engine::IsAlive(b_));
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(engine::IsAlive(b_));
  EngineClassesExtension::SafeDestroy(b_.get());
}

}  // namespace
}  // namespace quillmoor::framework
