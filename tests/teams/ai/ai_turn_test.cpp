// The computer's whole tank turn in the duel, on the game clock: plan, drive, sweep, fire; and the AI
// manager's rules for starting, cancelling and failing acts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_exceptions.h"
#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/special/fort.h"
#include "battle/vehicles/special/kamikadze.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "support/duel_scene.h"
#include "support/log_capture.h"
#include "teams/ai/ai_manager.h"
#include "teams/duel/duel_ai.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;
using ::quillmoor::testing::DuelSceneOptions;

nlohmann::json ContentConfigs() {
  return engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "vehicles/ai/ai_configs_containers.json");
}

// The content's configs with one container changed by `edit` (difficulty 5 entries are index 1).
AiConfigsContainers Configs(const std::function<void(nlohmann::json& container)>& edit) {
  nlohmann::json json = ContentConfigs();
  edit(json["containers"][0]);
  return ReadAiConfigsContainers(json, "test");
}

float AngleDegrees(engine::Vector2 a, engine::Vector2 b) {
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) * 180.0f / 3.14159265f;
}

// The left tank is the computer's (difficulty 5), the right one the player's.
DuelSceneOptions LeftAi(std::function<void(DuelAi&)> change = {}, std::function<void(TankDuel&)> duelChange = {}) {
  DuelSceneOptions options;
  options.keepAi = true;
  options.change = [change, duelChange](TankDuel& duel) {
    DuelAi& ai = *duel.Ai();
    ai.leftDifficulty = 5;
    ai.rightDifficulty = 0;
    if (change) change(ai);
    if (duelChange) duelChange(duel);
  };
  return options;
}

TankAiBehaviour& LeftBehaviour(TankDuel& duel) {
  const auto& vehicles = duel.Ai()->Manager()->TeamAiVehicles(settings::TeamType::Left);
  EXPECT_EQ(vehicles.size(), 1u);
  return dynamic_cast<TankAiBehaviour&>(*vehicles.at(0).AiBehaviour);
}

// Frames until `done`; false when it never happens.
bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::FrameLoop::StepFrames(1);
  }
  return done();
}

TEST(AiTankTurnTest, TheComputerPlansSweepsItsAimInTwoAttemptsAndFiresOffByItsError) {
  engine::Random::Seed(21);
  DuelScene scene(LeftAi([](DuelAi& ai) {
    ai.overrideConfigs = Configs([](nlohmann::json& c) {
      for (auto& entry : c["aiAimConfigs"][1]["aimConfigs"]) entry["aimAttempts"] = {2, 2};
      c["aiMoveConfigs"][1]["moveConfigs"] = nlohmann::json::parse(
          R"([{"minMoveDistanceFraction": 0, "stopPoints": [{"moveFractionsToStop": [0.5, 0.5], "shouldAim": true}]}])");
    });
  }));
  TankDuel& duel = scene.Duel();
  ASSERT_EQ(duel.ActingIndex(), 0);
  TankAiBehaviour& behaviour = LeftBehaviour(duel);
  const double start = engine::Time::GetTime();
  ASSERT_TRUE(StepUntil([&] { return duel.IsShotInFlight() || duel.CompletedShots() > 0; }));
  const double took = engine::Time::GetTime() - start;
  const AiTurnRecord& turn = behaviour.LastTurn();
  EXPECT_TRUE(turn.planned);
  // One candidate place a frame, for each weapon tried.
  EXPECT_GE(turn.planFrames, turn.candidatePlaces);
  EXPECT_GT(turn.candidatePlaces, 1);
  EXPECT_TRUE(turn.aimFound);
  ASSERT_EQ(turn.sweepSteps.size(), 2u) << "aimAttempts [2, 2]";
  for (const int steps : turn.sweepSteps) {
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, 7);
  }
  EXPECT_EQ(turn.intermediateAims, 1) << "the stop point aims";
  EXPECT_TRUE(turn.shotRequested);
  // The final aim: the solver's, off by 1° to 5° and up to ±7 % (then clamped to length 1).
  const float angle = AngleDegrees(turn.solvedAim, turn.finalAim);
  EXPECT_GE(angle, 1.0f - 1e-3f);
  EXPECT_LE(angle, 5.0f + 1e-3f);
  const float solved = turn.solvedAim.Magnitude(), final = turn.finalAim.Magnitude();
  EXPECT_GE(final, std::min(1.0f, solved * 0.93f) - 1e-4f);
  EXPECT_LE(final, std::min(1.0f, solved * 1.07f) + 1e-4f);
  // Every wait ran on the game clock: start delay, stop, the aim delays and the sweeps.
  EXPECT_GT(took, 0.5 + 0.4 + 0.7 + 0.7 + 0.5);
  // The shot lands and the turn passes to the player.
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_TRUE(StepUntil([&] { return duel.ActingIndex() == 1; }, 10));
  // The chosen place lay within PointSelectionAccuracy of the best.
  const auto& gizmos = duel.Ai()->Manager()->Gizmos().Gizmos();
  ASSERT_FALSE(gizmos.empty());
  float best = -1e9f;
  for (std::size_t i = 0; i + 1 < gizmos.size(); ++i) best = std::max(best, gizmos[i].weight);
  EXPECT_GE(gizmos.back().weight, best - 1.0f);
}

TEST(AiTankTurnTest, AMissNarrowsTheNextPlansAimAtTheSameTargetAndAnotherTargetStartsWide) {
  engine::Random::Seed(5);
  DuelScene scene(LeftAi());
  TankDuel& duel = scene.Duel();
  TankAiPlanner& planner = LeftBehaviour(duel).TypedPlanner();
  ASSERT_TRUE(StepUntil([&] { return duel.IsShotInFlight() || duel.CompletedShots() > 0; }));
  ASSERT_NE(planner.AimingPlanner(), nullptr);
  VehicleController& target = planner.AimingPlanner()->Target();
  const int before = target.CurrentHealthPoints();
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_TRUE(StepUntil([&] { return duel.CompletedShots() > 0; }, 10));
  // Difficulty 5: spread 5° beyond an exclusion of 1°, strength 7 %, narrowed by 0.7 after a miss.
  const bool hit = target.CurrentHealthPoints() < before;
  const float spread = hit ? 5.0f : 1.0f + 4.0f * 0.7f, strength = hit ? 0.07f : 0.07f * 0.7f;
  EXPECT_NEAR(planner.AimingPlanner()->CurrentAngleSpread(), spread, 1e-4f);
  const auto plan = [&](VehicleController& opponent) {
    auto task = planner.Plan({&opponent}, {});
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    return std::pair{planner.AimingPlanner()->CurrentAngleSpread(), planner.AimingPlanner()->CurrentStrengthSpread()};
  };
  // A new plan at the same target keeps what the last shot taught; at another it starts wide.
  const auto same = plan(target);
  EXPECT_NEAR(same.first, spread, 1e-4f);
  EXPECT_NEAR(same.second, strength, 1e-5f);
  VehicleController& other = *duel.Tank(&target == duel.Tank(0) ? 1 : 0);
  const auto fresh = plan(other);
  EXPECT_NEAR(fresh.first, 5.0f, 1e-4f);
  EXPECT_NEAR(fresh.second, 0.07f, 1e-5f);
}

TEST(AiTankTurnTest, AnAimTheHandlerClampsRunsSevenStepsInEachAttempt) {
  engine::Random::Seed(4);
  DuelScene scene(LeftAi([](DuelAi& ai) {
    ai.overrideConfigs = Configs([](nlohmann::json& c) {
      for (auto& entry : c["aiAimConfigs"][1]["aimConfigs"]) entry["aimAttempts"] = {2, 2};
    });
    // An aim shorter than the weakest shot: the handler lengthens it, the sweep never meets it.
    ai.aimSolver = [](weapons::Weapon&, const VehicleController&, engine::Vector2, engine::Vector2 start,
                      engine::Vector2 target, terrain::TerrainSpline&, std::optional<float>, engine::Vector2,
                      engine::Vector2& aim, float& length) {
      const engine::Vector2 delta = target - start;
      aim = delta / delta.Magnitude() * 0.01f;
      length = delta.Magnitude();
      return true;
    };
  }));
  TankDuel& duel = scene.Duel();
  TankAiBehaviour& behaviour = LeftBehaviour(duel);
  ASSERT_TRUE(StepUntil([&] { return behaviour.LastTurn().shotRequested || duel.IsShotInFlight(); }));
  EXPECT_EQ(behaviour.LastTurn().sweepSteps, (std::vector<int>{7, 7}));
}

// No weapon hits from anywhere: the plan drives as close to the target as the fuel allows.
AiAimSolver NeverHits() {
  return [](weapons::Weapon&, const VehicleController&, engine::Vector2, engine::Vector2, engine::Vector2,
            terrain::TerrainSpline&, std::optional<float>, engine::Vector2, engine::Vector2& aim, float& length) {
    aim = {0.0f, 1.0f};
    length = 0.0f;
    return false;
  };
}

// The place search follows the game clock: at the emulator's time scale 5 it scores several places
// a frame and lasts the same game time as at scale 1 (one place per frame's length of game time).
TEST(AiTankTurnTest, ThePlanLastsItsPlacesInGameTimeAtEveryTimeScale) {
  for (const double scale : {1.0, 5.0}) {
    engine::Random::Seed(8);
    {
      DuelScene scene(LeftAi([](DuelAi& ai) { ai.aimSolver = NeverHits(); }));
      // After the scene: it starts from a reset clock.
      engine::Time::SetTimeScale(scale);
      TankAiBehaviour& behaviour = LeftBehaviour(scene.Duel());
      ASSERT_TRUE(StepUntil([&] { return behaviour.LastTurn().planned; })) << "scale " << scale;
      const AiTurnRecord& turn = behaviour.LastTurn();
      ASSERT_GT(turn.evaluatedPlaces, turn.candidatePlaces) << "every weapon tried, each over every place";
      const double placesSeconds = turn.evaluatedPlaces / 60.0;
      EXPECT_NEAR(turn.planSeconds, placesSeconds, (scale + 1.0) / 60.0) << "scale " << scale;
      EXPECT_NEAR(static_cast<double>(turn.planFrames), turn.evaluatedPlaces / scale, 2.0) << "scale " << scale;
    }
    engine::Time::SetTimeScale(1.0);
  }
}

TEST(AiTankTurnTest, ThePlayerActionEndingMidDriveEndsTheActWithoutAShot) {
  engine::Random::Seed(8);
  DuelScene scene(LeftAi([](DuelAi& ai) { ai.aimSolver = NeverHits(); }));
  TankDuel& duel = scene.Duel();
  TankController& tank = *duel.Tank(0);
  const float before = tank.GetTransform().GetPosition().x;
  ASSERT_TRUE(StepUntil([&] { return tank.TypedFlow()->CurrentStateAlias() == "move_state"; }));
  engine::FrameLoop::StepFrames(5);
  EXPECT_GT(tank.GetTransform().GetPosition().x, before) << "towards the right tank";
  duel.Ground()->GetLevelFlowEvents().CompletePlayerAction();
  engine::FrameLoop::StepFrames(240);
  EXPECT_FALSE(LeftBehaviour(duel).LastTurn().shotRequested);
  EXPECT_EQ(duel.CompletedShots(), 0);
  EXPECT_NE(tank.TypedFlow()->CurrentStateAlias(), "move_state") << "the drive stopped";
}

TEST(AiTankTurnTest, WithoutFuelTheTankSkipsTheDriveAndStillFires) {
  engine::Random::Seed(9);
  DuelScene scene(LeftAi({}, [](TankDuel& duel) { duel.fuel = 0.0f; }));
  TankDuel& duel = scene.Duel();
  const float before = duel.Tank(0)->GetTransform().GetPosition().x;
  TankAiBehaviour& behaviour = LeftBehaviour(duel);
  ASSERT_TRUE(StepUntil([&] { return duel.IsShotInFlight() || duel.CompletedShots() > 0; }));
  EXPECT_FALSE(behaviour.LastTurn().drove);
  EXPECT_EQ(behaviour.LastTurn().candidatePlaces, 1) << "its own place only";
  EXPECT_TRUE(behaviour.LastTurn().shotRequested);
  EXPECT_FLOAT_EQ(duel.Tank(0)->GetTransform().GetPosition().x, before);
}

TEST(AiTankTurnTest, AFailingActIsLoggedAndEndsTheVehiclesAction) {
  engine::Random::Seed(10);
  ::quillmoor::testing::LogCapture log;
  DuelScene scene(LeftAi([](DuelAi& ai) {
    ai.overrideConfigs = Configs([](nlohmann::json& c) {
      c["aiMoveConfigs"][1]["moveConfigs"] = nlohmann::json::parse(R"([{"minMoveDistanceFraction": 5}])");
    });
  }));
  TankDuel& duel = scene.Duel();
  ASSERT_TRUE(StepUntil([&] { return duel.ActingIndex() == 1; }));
  EXPECT_TRUE(log.Contains("Move Config for distance fraction")) << "the cause is logged";
  EXPECT_EQ(duel.CompletedShots(), 0);
}

// The weapon the plan chose turns out unable to fire when the act asks for the shot: the action
// ends (the turn goes on) instead of waiting for a shot that will never come.
TEST(AiTankTurnTest, AShotItsWeaponCannotFireEndsTheActionInsteadOfWaiting) {
  engine::Random::Seed(8);
  ::quillmoor::testing::LogCapture log;
  DuelScene scene(LeftAi());
  TankDuel& duel = scene.Duel();
  TankController& tank = *duel.Tank(0);
  ASSERT_TRUE(StepUntil([&] { return LeftBehaviour(duel).LastTurn().planned; }));
  InventoryWeapon& weapon = *tank.WeaponsInventory()->SelectedInventoryWeapon();
  weapon.EnableCooldown();
  weapon.CooldownController()->CurrentCooldown = 2;
  // The duel would also hand the turn on once the act is over; the vehicle's own "action finished"
  // shows the act ended the action itself.
  int finished = 0;
  const int token = tank.Events().SubscribeOnActionFinished([&] { ++finished; });
  ASSERT_TRUE(StepUntil([&] { return duel.ActingIndex() == 1; }));
  tank.Events().UnsubscribeOnActionFinished(token);
  EXPECT_EQ(finished, 1) << "the refused shot ended the vehicle's action";
  EXPECT_TRUE(log.Contains("its weapon cannot fire")) << "the cause is logged";
  EXPECT_FALSE(log.Contains("the guard ends it")) << "the act ended it, not the duel's stall guard";
  EXPECT_FALSE(LeftBehaviour(duel).LastTurn().shotRequested);
  EXPECT_EQ(duel.CompletedShots(), 0);
}

TEST(AiManagerTest, OneActPerPlayerActionAndOnlyForAnActingAiVehicle) {
  DuelScene scene(LeftAi());
  TankDuel& duel = scene.Duel();
  teams::AiManager& manager = *duel.Ai()->Manager();
  TankController& left = *duel.Tank(0);
  const auto* first = manager.LastActingAiVehicle();
  ASSERT_NE(first, nullptr) << "the turn start acted";
  EXPECT_NO_THROW(manager.Act(left)) << "a second act in the same player action does nothing";
  EXPECT_EQ(manager.LastActingAiVehicle(), first);
  EXPECT_TRUE(manager.IsActRunning());
  try {
    manager.Act(*duel.Tank(1));
    ADD_FAILURE();
  } catch (const AiVehicleException& error) {
    EXPECT_STREQ(error.what(), "AiVehicle is missing from AiManager list");
  }
  // The action's end cancels the act; the next act can start.
  duel.Ground()->GetLevelFlowEvents().CompletePlayerAction();
  EXPECT_EQ(manager.LastActingAiVehicle(), nullptr);
  engine::FrameLoop::StepFrames(2);
  EXPECT_FALSE(manager.IsActRunning());
  left.IsActing = false;
  try {
    manager.Act(left);
    ADD_FAILURE();
  } catch (const AiVehicleException& error) {
    EXPECT_STREQ(error.what(), "Ai vehicle can not act");
  }
  left.IsActing = true;
  manager.Act(left);
  EXPECT_NE(manager.LastActingAiVehicle(), nullptr);
}

TEST(AiManagerTest, AMissingDifficultyFailsTheBuildNamingIt) {
  ::quillmoor::testing::LogCapture log;
  DuelSceneOptions options = LeftAi([](DuelAi& ai) {
    ai.leftDifficulty = 3;
    ai.overrideConfigs = Configs([](nlohmann::json& c) {
      for (auto& list : {"aiConfigs", "aiMoveConfigs", "aiAimConfigs"}) c[list][0]["aiDifficulty"] = 5;
    });
  });
  DuelScene scene(options);
  EXPECT_TRUE(log.Contains("AiConfig for 3 level is missing.")) << "the duel's start fails with the cause";
}

TEST(AiDuelTest, BothSidesPlayUntilOneIsDeadOrTheTurnLimit) {
  engine::Random::Seed(2);
  DuelSceneOptions options;
  options.keepAi = true;
  options.scene = "ai_duel";
  options.change = [](TankDuel& duel) { duel.Ai()->quitWhenOver = false; };
  DuelScene scene(options);
  TankDuel& duel = scene.Duel();
  DuelAi& ai = *duel.Ai();
  ASSERT_TRUE(StepUntil([&] { return ai.IsOver(); }, 60 * 60 * 30));
  EXPECT_LE(ai.Turns(), ai.turnLimit);
  EXPECT_GT(duel.CompletedShots(), 0);
  if (ai.Winner() == "draw") {
    EXPECT_EQ(ai.Turns(), ai.turnLimit);
  } else {
    const int loser = ai.Winner() == "left" ? 1 : 0;
    EXPECT_TRUE(duel.Tank(loser)->IsDead() || !duel.Tank(loser)->IsAlive());
  }
}

}  // namespace
}  // namespace quillmoor::vehicles


namespace quillmoor::vehicles {
namespace {

TEST(AiUnitsTest, TheComputersKamikazeAndFortTakeTheirSidesTurns) {
  engine::Random::Seed(6);
  ::quillmoor::testing::LogCapture log;
  DuelSceneOptions options;
  options.keepAi = true;
  options.scene = "ai_units";
  options.change = [](TankDuel& duel) {
    duel.Ai()->leftDifficulty = 5;  // the player's side plays itself too
    duel.health = 100000;           // nobody dies: every member gets its turns
  };
  DuelScene scene(options);
  TankDuel& duel = scene.Duel();
  DuelAi& ai = *duel.Ai();
  ASSERT_EQ(ai.Units().size(), 2u);
  auto* kamikadze = dynamic_cast<KamikadzeController*>(ai.Units()[0]->Controller());
  auto* fort = dynamic_cast<FortController*>(ai.Units()[1]->Controller());
  ASSERT_NE(kamikadze, nullptr);
  ASSERT_NE(fort, nullptr);
  EXPECT_EQ(fort->TotalTurretsCount(), 3);
  int fortShots = 0;
  duel.Ground()->GetLevelFlowEvents().SubscribeOnShotStarted([&](const level::ShotDataPtr& shot) {
    if (shot->Shooter() == static_cast<weapons::IShooter*>(fort)) ++fortShots;
  });
  const float kamikadzeStart = kamikadze->GetTransform().GetPosition().x;
  // Left tank, right tank, left tank, kamikaze, left tank, fort.
  // Its side's team has it follow the acting vehicle between its own turns: the drive is the
  // furthest it got.
  float kamikadzeFurthest = kamikadzeStart;
  ASSERT_TRUE(StepUntil(
      [&] {
        kamikadzeFurthest = std::min(kamikadzeFurthest, kamikadze->GetTransform().GetPosition().x);
        return ai.Turns() >= 7;
      },
      60 * 60 * 10))
      << ai.Turns();
  EXPECT_EQ(fortShots, 3) << "one shot per turret";
  EXPECT_TRUE(kamikadze->HasExploded() || kamikadzeFurthest < kamikadzeStart - 1.0f) << "it drove at the left tank";
  EXPECT_FALSE(log.Contains("AI act of")) << "no act failed";
}

TEST(AiUnitsTest, TheKamikazesOwnBlastHurtsTheTankItTouchesAndEndsTheUnit) {
  engine::Random::Seed(6);
  DuelSceneOptions options;
  options.keepAi = true;
  options.scene = "ai_units";
  DuelScene scene(options);
  TankDuel& duel = scene.Duel();
  auto* kamikadze = dynamic_cast<KamikadzeController*>(duel.Ai()->Units().at(0)->Controller());
  ASSERT_NE(kamikadze, nullptr);
  TankController& tank = *duel.Tank(0);
  const int before = tank.CurrentHealthPoints();
  int blasts = 0;
  duel.Ground()->GetLevelFlowEvents().SubscribeOnShotStarted([&](const level::ShotDataPtr& shot) {
    if (shot->Shooter() == static_cast<weapons::IShooter*>(kamikadze)) ++blasts;
  });
  // Set down against the left tank, as a drive would bring it.
  const engine::Vector3 at = tank.GetTransform().GetPosition();
  kamikadze->GetTransform().SetPosition({at.x + 1.0f, at.y, at.z});
  ASSERT_TRUE(StepUntil([&] { return kamikadze->IsDead(); }, 600)) << "its own blast ends it";
  EXPECT_TRUE(kamikadze->HasExploded());
  EXPECT_EQ(blasts, 1);
  EXPECT_LT(tank.CurrentHealthPoints(), before) << "the blast hurts the tank it touched";
}

}  // namespace
}  // namespace quillmoor::vehicles
