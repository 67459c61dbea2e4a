// The duel scene's status effects: its napalm shell sets the tank it lands by on fire and its frost
// bomb locks that tank's movement through the opponent's turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../weapons/shots/shots_test_support.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/duel/tank_duel.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/core/type_enum.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::vehicles {
namespace {

using weapons::AffectType;

class DuelScene {
 public:
  DuelScene() {
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1280, 720);
    engine::Input::InjectMouseMove({640.0f, 360.0f});
    engine::FrameLoop::ResetAccumulator();
    RegisterDuelComponents();
    engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
    auto object = engine::GameObject::Find("Tank Duel");
    if (!object || !object->GetComponent<TankDuel>()) throw std::runtime_error("no tank duel in the scene");
    duel_ = object->GetComponent<TankDuel>();
    engine::FrameLoop::StepFrames(2);
  }
  ~DuelScene() {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::ClearTemplateCache();
  }
  TankDuel& Duel() { return *duel_; }
  bool StepUntilLanded(int maxFrames = 900) {
    for (int i = 0; i < maxFrames && duel_->IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
    return !duel_->IsShotInFlight();
  }
  // The acting tank fires its weapon of inventory index `weapon` at the other tank's seat.
  bool FireAtOther(int weapon) {
    duel_->SelectWeapon(weapon);
    const engine::Vector3 target = duel_->Tank(1 - duel_->ActingIndex())->GetTransform().GetPosition();
    return duel_->FireAt({target.x, target.y});
  }

 private:
  std::shared_ptr<TankDuel> duel_;
};

// The scene's inventory order: arc shell, napalm shell, frost bomb.
constexpr int kNapalm = 1;
constexpr int kFrost = 2;

TEST(TankDuelAffectsTest, TheNapalmShellSetsTheTankItLandsByOnFire) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  TankController& right = *duel.Tank(1);
  std::vector<std::string> sources;
  right.ReadOnlyVehicleEvents().SubscribeOnVehicleDamaged(
      [&sources](const weapons::DamageData& hit) { sources.push_back(hit.DamageSourceId()); });

  ASSERT_TRUE(scene.FireAtOther(kNapalm));
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_NE(right.AffectableComponent(), nullptr);
  EXPECT_TRUE(right.AffectableComponent()->IsAffectingByType(AffectType::FireZone));
  const std::string fire(engine::EnumToString(AffectType::FireZone));
  EXPECT_EQ(std::count(sources.begin(), sources.end(), fire), 1) << "burned once when the turn passed";
  EXPECT_FALSE(duel.Tank(0)->AffectableComponent()->IsAffectingByType(AffectType::FireZone));
}

TEST(TankDuelAffectsTest, TheFrostBombLocksTheTankThroughItsTurnAndThenThaws) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  TankController& right = *duel.Tank(1);

  ASSERT_TRUE(scene.FireAtOther(kFrost));
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_EQ(duel.ActingIndex(), 1);
  EXPECT_TRUE(right.IsMovementBlocked());
  EXPECT_FALSE(right.TryToStartMove(-1.0f)) << "a frozen tank cannot drive on its turn";

  // It can still shoot; once its shot is over the frost has run its two rounds.
  ASSERT_TRUE(scene.FireAtOther(0));
  ASSERT_TRUE(scene.StepUntilLanded());
  EXPECT_FALSE(right.IsMovementBlocked());
  EXPECT_FALSE(right.AffectableComponent()->IsFrostAffected());
}

}  // namespace
}  // namespace quillmoor::vehicles
