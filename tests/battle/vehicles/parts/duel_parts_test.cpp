// The duel scene with the tanks' pointers and damage numbers: the acting tank's pointer shows, the
// other's waits hidden, and a hit tank shows the damage it took.

#include <gtest/gtest.h>

#include <string>

#include "battle/level/damage_announcers.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/core/frame_loop.h"
#include "engine/render/text_renderer.h"
#include "support/duel_scene.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;

TEST(DuelPartsTest, TheActingTanksPointerShowsAboveItAndTheHitTankShowsItsDamage) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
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
  ASSERT_TRUE(scene.StepUntilLanded());
  const int taken = duel.health - right.CurrentHealthPoints();
  ASSERT_GT(taken, 0);
  EXPECT_EQ(shown, std::to_string(taken));
  EXPECT_EQ(duel.ActingIndex(), 1);
  EXPECT_FALSE(pointers[0]->IsShown());
  EXPECT_TRUE(pointers[1]->IsShown());
}

}  // namespace
}  // namespace quillmoor::vehicles
