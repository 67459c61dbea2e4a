// The duel scene with the tanks' pointers and damage numbers: the acting tank's pointer shows, the
// other's waits hidden, and a hit tank shows the damage it took.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../../weapons/shots/shots_test_support.h"
#include "battle/level/damage_announcers.h"
#include "battle/vehicles/duel/tank_duel.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::vehicles {
namespace {

class DuelPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::ClearTemplateCache();
  }

  bool StepUntilLanded(int maxFrames = 900) {
    for (int i = 0; i < maxFrames && duel_->IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
    return !duel_->IsShotInFlight();
  }

  std::shared_ptr<TankDuel> duel_;
};

TEST_F(DuelPartsTest, TheActingTanksPointerShowsAboveItAndTheHitTankShowsItsDamage) {
  TankDuel& duel = *duel_;
  VehiclePointerController* pointers[2] = {duel.Tank(0)->PointerController(), duel.Tank(1)->PointerController()};
  ASSERT_NE(pointers[0], nullptr);
  ASSERT_NE(pointers[1], nullptr);
  EXPECT_TRUE(pointers[0]->IsShown());
  EXPECT_FALSE(pointers[1]->IsShown());
  const engine::Vector3 tank = duel.Tank(0)->GetTransform().GetPosition();
  const engine::Vector3 pointer = pointers[0]->GetTransform().GetPosition();
  EXPECT_GT(pointer.y, tank.y + 1.0f) << "above the tank";
  EXPECT_NEAR(pointer.x, tank.x, 1.0f);

  TankController& right = *duel.Tank(1);
  auto* numbers = right.damageAnnouncersManager.Get();
  ASSERT_NE(numbers, nullptr);
  const engine::Vector3 target = right.GetTransform().GetPosition();
  ASSERT_TRUE(duel.FireAt({target.x, target.y}));
  // The number shows as the shell lands, and the turn passes with the pointer.
  std::string shown;
  for (int i = 0; i < 900 && duel.IsShotInFlight() && shown.empty(); ++i) {
    engine::FrameLoop::StepFrames(1);
    if (!numbers->ShownTexts().empty()) shown = numbers->ShownTexts().front()->GetText();
  }
  ASSERT_TRUE(StepUntilLanded());
  const int taken = duel.health - right.CurrentHealthPoints();
  ASSERT_GT(taken, 0);
  EXPECT_EQ(shown, "-" + std::to_string(taken));
  EXPECT_EQ(duel.ActingIndex(), 1);
  EXPECT_FALSE(pointers[0]->IsShown());
  EXPECT_TRUE(pointers[1]->IsShown());
}

}  // namespace
}  // namespace quillmoor::vehicles
