// A box's pick-up test on its own: what each step reports against a fresh overlap, whatever changed
// in the world, in the filter or in who counts as a picker since the last step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/flow/boxes/bonus_box_parts.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::level {
namespace {

// Serves as both the engine's fixed step and the time handed to the updater, so the two agree.
constexpr float kStep = 1.0f / 60.0f;

// Gives each test a reset scene, a newly installed physics world and an updater that the test
// steps by hand. Scene and physics are reached through static calls, so they are reset on both
// sides of a test to keep its bodies from reaching another.
class BonusBoxCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(kStep);
    updater_ = std::make_shared<foundation::UpdaterService>();
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // A collider of `size` at (x, y) whose reporter leads to `target`'s object (none: no reporter).
  static std::shared_ptr<engine::GameObject> Body(const char* name, float x, float y, engine::Vector2 size,
                                                  const std::shared_ptr<engine::Component>& target) {
    auto object = engine::GameObject::Create(name);
    object->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    object->GetTransform().SetPosition({x, y, 0.0f});
    // No reporter at all is a different case from a reporter with a null target, which the table
    // makes later with SetTarget(nullptr).
    if (target) object->AddComponent<foundation::CollisionReporter2D>()->SetTarget(target);
    return object;
  }

  std::shared_ptr<foundation::UpdaterService> updater_;
};

TEST_F(BonusBoxCollisionTest, EveryStepReportsWhatAFreshTestFindsWhateverChangedSince) {
  auto box = engine::GameObject::Create("Box");
  box->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  auto boxCollider = box->AddComponent<engine::BoxCollider2D>();
  boxCollider->SetSize({2.0f, 2.0f});
  boxCollider->SetIsTrigger(true);
  auto collision = box->AddComponent<BonusBoxCollision>();
  collision->boxCollider = boxCollider;
  collision->contactFilter = engine::ContactFilter2D::Layers(1u << 0);
  collision->SetUpdaterService(updater_);
  // The picker test runs on the overlap: a fresh step is the overlap less the box, then less
  // whatever is no tank's.
  const auto fresh = [&] {
    // Position, size, offset and filter are read at each call, so the answer follows the changes
    // in the table. The centre is position plus offset with no rotation or scale applied, so a row
    // that turned or scaled the box would need more here.
    std::vector<engine::Collider2D*> found;
    const engine::Vector3 at = box->GetTransform().GetPosition();
    const engine::Vector2 size = boxCollider->GetSize();
    engine::PhysicsWorld::OverlapBox({at.x + boxCollider->GetOffset().x, at.y + boxCollider->GetOffset().y}, size,
                                     0.0f, collision->contactFilter, found);
    std::erase(found, boxCollider.get());
    std::erase_if(found, [](const engine::Collider2D* collider) { return !BonusBoxCollision::IsBoxPicker(collider); });
    return found;
  };

  // A tank: its collider's reporter names the tank's root, the controller sits on a child.
  auto tankRoot = engine::GameObject::Create("Tank");
  engine::GameObject::Create("Controller", &tankRoot->GetTransform())->AddComponent<vehicles::TankController>();
  // A reporter's target is a component, so the tank's root is given by its transform. The
  // collider's object is no child of that root: the reporter is the link between them.
  auto tankTarget = std::static_pointer_cast<engine::Component>(tankRoot->GetTransform().shared_from_this());
  auto tank = Body("Tank collider", 20.0f, 0.0f, {1.0f, 1.0f}, tankTarget);
  auto tankReporter = tank->GetComponent<foundation::CollisionReporter2D>();
  // A crate: a reporter that leads to no tank.
  auto crate = Body("Crate", -20.0f, 0.0f, {0.5f, 0.5f},
                    std::static_pointer_cast<engine::Component>(tank->GetTransform().shared_from_this()));
  auto crateReporter = crate->GetComponent<foundation::CollisionReporter2D>();
  auto far = Body("Far", -40.0f, 0.0f, {1.0f, 1.0f}, nullptr);

  std::vector<engine::Collider2D*> last;
  // The list is copied, so it can be compared after the step is over.
  collision->SubscribeOnCollisionEnter([&](const std::vector<engine::Collider2D*>& colliders) { last = colliders; });
  collision->Initialize();
  // Rows build on each other: each starts from the state the earlier ones left, so moving or
  // removing one affects those after it. The box first covers x 9 to 11 and y -1 to 1. The tank, 1
  // wide, covers 9.9 to 10.9 at x 10.4 and is in; at x 20 it begins at 19.5 and is out. Rows with
  // an empty change repeat the step on an unchanged world.
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"nothing near", [] {}},
      {"nothing again", [] {}},
      {"a tank drove in", [&] { tank->GetTransform().SetPosition({10.4f, 0.2f, 0.0f}); }},
      {"the tank stands", [] {}},
      {"its reporter leads nowhere", [&] { tankReporter->SetTarget(nullptr); }},
      {"the reporter leads to the tank again", [&] { tankReporter->SetTarget(tankTarget); }},
      {"the controller's object is inactive", [&] { tankRoot->GetChild(0).SetActive(false); }},
      {"and active again", [&] { tankRoot->GetChild(0).SetActive(true); }},
      {"something far moved", [&] { far->GetTransform().SetPosition({-41.0f, 2.0f, 0.0f}); }},
      {"the tank drove within", [&] { tank->GetTransform().SetPosition({9.6f, -0.3f, 0.0f}); }},
      {"a crate slid in too", [&] { crate->GetTransform().SetPosition({10.5f, 0.5f, 0.0f}); }},
      {"the crate leads to a tank", [&] { crateReporter->SetTarget(tankTarget); }},
      {"the tank drove out", [&] { tank->GetTransform().SetPosition({20.0f, 0.0f, 0.0f}); }},
      {"the crate stands alone", [] {}},
      {"the crate leads to no tank again", [&] {
         // Leads to the crate itself this time, where it began with the tank collider's object;
         // neither has a controller below it.
         crateReporter->SetTarget(
             std::static_pointer_cast<engine::Component>(crate->GetTransform().shared_from_this()));
       }},
      {"the crate's layer left the filter", [&] { crate->SetLayer(2); }},
      {"the filter takes that layer", [&] { collision->contactFilter.layerMask = 1u << 2; }},
      {"the filter takes layer 0 again", [&] { collision->contactFilter.layerMask = 1u << 0; }},
      {"the crate's layer back", [&] { crate->SetLayer(0); }},
      {"the crate taken away", [&] { engine::DestroyImmediate(*crate); }},
      {"the tank back in", [&] { tank->GetTransform().SetPosition({10.4f, 0.2f, 0.0f}); }},
      {"the tank a trigger the filter leaves out", [&] {
         // The tank's collider stays a trigger for the rest of the table, so later rows can find
         // it only with useTriggers on, which the next row restores.
         collision->contactFilter.useTriggers = false;
         tank->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
       }},
      {"the filter takes triggers again", [&] { collision->contactFilter.useTriggers = true; }},
      {"the filter limited to a depth", [&] {
         // The tank at z 0 is within -1 to 1; the next row puts it at z 3, outside, with x and y
         // unchanged.
         collision->contactFilter.useDepth = true;
         collision->contactFilter.minDepth = -1.0f;
         collision->contactFilter.maxDepth = 1.0f;
       }},
      {"the tank out of that depth", [&] { tank->GetTransform().SetPosition({10.4f, 0.2f, 3.0f}); }},
      {"the filter reads no depth again", [&] { collision->contactFilter.useDepth = false; }},
      {"the box grown", [&] { boxCollider->SetSize({3.0f, 3.0f}); }},
      {"the box's offset moved away from the tank", [&] { boxCollider->SetOffset({-4.0f, 0.0f}); }},
      {"the offset back", [&] { boxCollider->SetOffset({0.0f, 0.0f}); }},
      {"the box moved away", [&] { box->GetTransform().SetPosition({0.0f, 0.0f, 0.0f}); }},
      {"the tank followed it", [&] { tank->GetTransform().SetPosition({0.5f, 0.0f, 0.0f}); }},
      {"the tank disabled", [&] { tank->SetActive(false); }},
      {"the tank enabled", [&] { tank->SetActive(true); }},
      {"the tank destroyed", [&] { engine::DestroyImmediate(*tank); }},
      {"nothing left", [] {}},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    // Cleared so that a tank standing still must be reported anew on this step; a list kept from
    // the step before would hide a missing report. An empty result passes whether the listener
    // gets an empty list or isn't called.
    last.clear();
    updater_->CustomFixedUpdate(kStep);
    // Compares the pointers in order, so the report must also keep the overlap's order. A mismatch
    // doesn't stop the table, and the trace names its row.
    EXPECT_EQ(last, fresh());
  }
  collision->Deinitialize();
}

}  // namespace
}  // namespace quillmoor::level
