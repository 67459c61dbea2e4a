// The duel scene's status effects: its napalm shell sets the tank it lands by on fire and its frost
// bomb locks that tank's movement through the opponent's turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/vehicles/affects/affect_controller.h"
#include "engine/core/type_enum.h"
#include "support/duel_scene.h"

namespace quillmoor::vehicles {
namespace {

using weapons::AffectType;

using ::quillmoor::testing::DuelScene;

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
