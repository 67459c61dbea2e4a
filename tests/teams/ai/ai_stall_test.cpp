// The computer's turn never hangs: a barrel or mine going off under its driving tank is not its
// shot, and a drive cut short stops the tank (both stalled the duel on the garage's tanks, with far
// more fuel than the scenes' own, before they were mended); a turn that still runs too long is ended
// by the duel's guard with its state logged.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "support/duel_scene.h"
#include "support/log_capture.h"
#include "teams/ai/ai_manager.h"
#include "teams/duel/duel_ai.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;
using ::quillmoor::testing::DuelSceneOptions;

// The left tank is the computer's and drives on a garage tank's tank of fuel; the right one is the
// player's.
DuelSceneOptions LeftAiWithFuel(std::function<void(DuelAi&)> change = {}) {
  DuelSceneOptions options;
  options.keepAi = true;
  options.change = [change](TankDuel& duel) {
    duel.fuel = 60.0f;
    DuelAi& ai = *duel.Ai();
    ai.leftDifficulty = 5;
    ai.rightDifficulty = 0;
    if (change) change(ai);
  };
  return options;
}

// No weapon hits from anywhere: the plan drives towards the target as far as the fuel allows.
AiAimSolver NeverHits() {
  return [](weapons::Weapon&, const VehicleController&, engine::Vector2, engine::Vector2, engine::Vector2,
            terrain::TerrainSpline&, std::optional<float>, engine::Vector2, engine::Vector2& aim, float& length) {
    aim = {0.0f, 1.0f};
    length = 0.0f;
    return false;
  };
}

bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::FrameLoop::StepFrames(1);
  }
  return done();
}

// A shot without a shooter, as an exploding barrel or a mine starts it: a shell dropped from above
// the ground's middle.
void BarrelGoesOff(TankDuel& duel, engine::Vector2 at) {
  auto shell = engine::LoadTemplate("weapons/arc_shell");
  ASSERT_NE(shell, nullptr);
  auto weapon = shell->GetComponent<weapons::Weapon>();
  ASSERT_NE(weapon, nullptr);
  const std::string id = weapon->ExternalSettingsId();
  auto shot = std::make_shared<weapons::ShotData>(nullptr, id, 1, std::make_shared<weapons::WeaponBonus>(id), 100,
                                                  std::nullopt, std::nullopt, false);
  shot->AddIteration(std::make_shared<weapons::ShotIterationData>(weapon, at, engine::Vector2{0.0f, 0.0f},
                                                                  weapons::ShotIterationData::FirstIterationNumber,
                                                                  weapons::ShotIterationData::FirstCameraPriority));
  duel.Ground()->GetLevelFlowEvents().StartShot(shot);
}

TEST(AiStallTest, ABarrelGoingOffMidDriveIsNotTheTurnsShot) {
  engine::Random::Seed(24);
  DuelScene scene(LeftAiWithFuel([](DuelAi& ai) { ai.aimSolver = NeverHits(); }));
  TankDuel& duel = scene.Duel();
  TankController& tank = *duel.Tank(0);
  ASSERT_TRUE(StepUntil([&] { return tank.TypedFlow()->CurrentStateAlias() == "move_state"; }));
  const engine::Vector3 right = scene.Position(1);
  BarrelGoesOff(duel, {right.x, right.y + 12.0f});
  // The computer drives on, fires its own shot, and the turn passes to the player.
  ASSERT_TRUE(StepUntil([&] { return duel.ActingIndex() == 1; }, 60 * 120))
      << "stalled: tank in " << tank.TypedFlow()->CurrentStateAlias() << ", shot in flight "
      << duel.IsShotInFlight() << ", weapons awaited " << duel.Manager()->WeaponsToAwait();
  EXPECT_GE(duel.CompletedShots(), 1) << "the computer's own shot ended its turn";
}

TEST(AiStallTest, ADriveCutShortStopsTheTankEvenWithFuelLeft) {
  engine::Random::Seed(8);
  DuelScene scene(LeftAiWithFuel([](DuelAi& ai) { ai.aimSolver = NeverHits(); }));
  TankDuel& duel = scene.Duel();
  TankController& tank = *duel.Tank(0);
  ASSERT_TRUE(StepUntil([&] { return tank.TypedFlow()->CurrentStateAlias() == "move_state"; }));
  engine::FrameLoop::StepFrames(5);
  duel.Ground()->GetLevelFlowEvents().CompletePlayerAction();
  engine::FrameLoop::StepFrames(120);
  EXPECT_GT(tank.CurrentFuelAmount(), 0.0f) << "the fuel did not end the drive";
  EXPECT_EQ(tank.TypedFlow()->CurrentStateAlias(), "idle_state") << "the drive stopped";
}

TEST(AiStallTest, ATurnThatRunsPastTheGuardIsLoggedAndEnded) {
  engine::Random::Seed(3);
  ::quillmoor::testing::LogCapture log;
  DuelScene scene(LeftAiWithFuel([](DuelAi& ai) {
    // An aim that waits for ever (as a hung act would): the guard ends the turn after 5 s.
    nlohmann::json json =
        engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "vehicles/ai/ai_configs_containers.json");
    for (auto& container : json["containers"]) container["aiAimConfigs"][1]["aimStartDelay"] = 10000;
    ai.overrideConfigs = ReadAiConfigsContainers(json, "test");
    ai.turnTimeGuard = 5.0f;
  }));
  TankDuel& duel = scene.Duel();
  const double start = engine::Time::GetTime();
  ASSERT_TRUE(StepUntil([&] { return duel.ActingIndex() == 1; }, 60 * 10));
  EXPECT_GT(engine::Time::GetTime() - start, 5.0);
  EXPECT_EQ(duel.Ai()->GuardedTurns(), 1);
  EXPECT_TRUE(log.Contains("DuelAi: turn 1 has not ended after 5 s")) << "the cause is logged";
  EXPECT_TRUE(log.Contains("act running"));
  EXPECT_FALSE(duel.Ai()->Manager()->IsActRunning()) << "the act was cancelled";
  EXPECT_EQ(duel.Tank(0)->TypedFlow()->CurrentStateAlias(), "idle_state");
  // The cancelled act fires nothing later.
  engine::FrameLoop::StepFrames(600);
  EXPECT_EQ(duel.CompletedShots(), 0);
  EXPECT_FALSE(duel.IsShotInFlight());
}

}  // namespace
}  // namespace quillmoor::vehicles
