// The duel's boosters: requested as the battle screen does, counted down at every turn start.

#include <gtest/gtest.h>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "settings/boosters/booster_settings_container.h"
#include "support/duel_scene.h"
#include "teams/boosters/booster_level_manager.h"
#include "teams/duel/tank_duel.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;

settings::ExternalBoosterSettings& Booster(TankDuel& duel, const std::string& id) {
  return duel.BoosterSettings()->GetSettingsById(id);
}

// Two protect requests raise the armour once (the second answers that nothing changed); with
// "RoundsCount" 2 it stays through one countdown and comes off at the second, armour taken back.
TEST(DuelBoostersTest, ProtectDoesNotStackAndComesOffAtItsLastRound) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  Booster(duel, "protect_booster").MultiplierJson = 0.5f;
  Booster(duel, "protect_booster").RoundsCountJson = 2;
  VehicleController& left = *duel.Tank(0);
  const float before = left.ArmorMultiplier();
  EXPECT_TRUE(duel.RequestBooster('P'));
  EXPECT_FALSE(duel.RequestBooster('P')) << "so no second booster leaves the stock";
  EXPECT_NEAR(left.ArmorMultiplier(), before + 0.5f, 1e-5f);
  EXPECT_NEAR(duel.Tank(1)->ArmorMultiplier(), before, 1e-5f) << "the enemy is not protected";
  duel.Boosters().ReportBoostersAction();
  EXPECT_EQ(duel.BoosterManager()->ActiveBoosters().size(), 1u);
  EXPECT_NEAR(left.ArmorMultiplier(), before + 0.5f, 1e-5f);
  duel.Boosters().ReportBoostersAction();
  EXPECT_TRUE(duel.BoosterManager()->ActiveBoosters().empty());
  EXPECT_NEAR(left.ArmorMultiplier(), before, 1e-5f);
  // Once it is off, a new request works again.
  EXPECT_TRUE(duel.RequestBooster('P'));
}

// The countdown runs at each turn start: a shot that passes the turn counts one round.
TEST(DuelBoostersTest, TurnStartsCountTheBoostersDown) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  Booster(duel, "protect_booster").RoundsCountJson = 2;
  ASSERT_TRUE(duel.RequestBooster('P'));
  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_EQ(duel.ActingIndex(), 1);
  ASSERT_EQ(duel.BoosterManager()->ActiveBoosters().size(), 1u);
  EXPECT_EQ(duel.BoosterManager()->ActiveBoosters().front().RoundsCount(), 1);
  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());
  EXPECT_TRUE(duel.BoosterManager()->ActiveBoosters().empty());
}

// A remote "RoundsCount" of 0 is switched off at the next countdown instead of failing the turn.
TEST(DuelBoostersTest, ABoosterWithoutRoundsIsSwitchedOffAtTheCountdown) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  Booster(duel, "protect_booster").MultiplierJson = 0.5f;
  Booster(duel, "protect_booster").RoundsCountJson = 0;
  const float before = duel.Tank(0)->ArmorMultiplier();
  ASSERT_TRUE(duel.RequestBooster('P'));
  EXPECT_NO_THROW(duel.Boosters().ReportBoostersAction());
  EXPECT_TRUE(duel.BoosterManager()->ActiveBoosters().empty());
  EXPECT_NEAR(duel.Tank(0)->ArmorMultiplier(), before, 1e-5f);
}

// Multiplier 0.5 on 101 health deals 50 (halves go to the even neighbour); with no living enemy
// the request answers false, so nothing is spent.
TEST(DuelBoostersTest, DamageStrikesTheEnemyAndReportsWhenNoneIsLeft) {
  DuelScene scene([](TankDuel& duel) { duel.health = 101; });
  TankDuel& duel = scene.Duel();
  Booster(duel, "damage_booster").MultiplierJson = 0.5f;
  VehicleController& right = *duel.Tank(1);
  ASSERT_EQ(right.CurrentHealthPoints(), 101);
  EXPECT_TRUE(duel.RequestBooster('B'));
  EXPECT_EQ(right.CurrentHealthPoints(), 51);
  EXPECT_EQ(duel.Tank(0)->CurrentHealthPoints(), 101);
  Booster(duel, "damage_booster").MultiplierJson = 1.0f;
  EXPECT_TRUE(duel.RequestBooster('B'));
  EXPECT_FALSE(right.IsAlive());
  EXPECT_FALSE(duel.RequestBooster('B'));
}

// A heal reaches every alive vehicle of the player's team and never goes above the maximum.
TEST(DuelBoostersTest, HealMendsThePlayersTeamOnly) {
  DuelScene scene([](TankDuel& duel) { duel.health = 200; });
  TankDuel& duel = scene.Duel();
  Booster(duel, "heal_booster").MultiplierJson = 0.25f;
  Booster(duel, "damage_booster").MultiplierJson = 0.5f;
  ASSERT_TRUE(duel.RequestBooster('B'));
  const int hurt = duel.Tank(1)->CurrentHealthPoints();
  EXPECT_TRUE(duel.RequestBooster('H'));
  EXPECT_EQ(duel.Tank(0)->CurrentHealthPoints(), 200) << "a full tank heals 0";
  EXPECT_EQ(duel.Tank(1)->CurrentHealthPoints(), hurt) << "the enemy is not healed";
}

}  // namespace
}  // namespace quillmoor::vehicles
