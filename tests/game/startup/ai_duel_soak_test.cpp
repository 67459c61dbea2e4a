// A soak of the computer-against-computer duel on the game's own line-up (the garage's tanks and
// weapons, as `--scene ai_duel` plays it): the game starts headless once, then plays one duel per
// seed, each from a fresh scene, on the game clock. A computer turn that runs past the harness's
// guard, or a weapon only the weapons manager's guard could end, fails the run with what hung: the
// seed, the turn, the acting vehicle and its state, the selected weapon and every live weapon of
// the shot. The game's own turn guard is switched off here, so a stall is seen rather than mended.
//
// CTest plays two short duels. More: QM_SOAK_DUELS=200 (duels), QM_SOAK_SEED=1 (the first seed),
// QM_SOAK_TURNS=20 (turns a duel), e.g.
//   QM_SOAK_DUELS=200 build/dev/tests/game/startup/game_startup_tests --gtest_filter=AiDuelSoak*

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/core/weapon.h"
#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "framework/startup/initialization_queue.h"
#include "game/startup/game_startup.h"
#include "start_until_ready.h"
#include "support/log_capture.h"
#include "teams/ai/ai_manager.h"
#include "teams/duel/duel_ai.h"
#include "teams/duel/tank_duel.h"
#include "teams/team_manager.h"

namespace quillmoor::game {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  try {
    return std::stoi(text);
  } catch (...) {
    ADD_FAILURE() << name << " is not a number: " << text;
    return fallback;
  }
}

// Game seconds a computer turn may take (plan, drive, sweeps, the flight and the turn's end) before
// the harness calls it stalled: far above the slowest sound turn, below the game's own guards.
constexpr double kTurnGuardSeconds = 100.0;
constexpr double kFrame = 1.0 / 60.0;

// What a stalled duel stands in.
std::string Describe(const vehicles::TankDuel& duel, const vehicles::DuelAi& ai) {
  std::string text = "turn " + std::to_string(ai.Turns());
  const vehicles::VehicleEntity* acting = duel.Teams() ? duel.Teams()->ActingVehicleEntity() : nullptr;
  if (const vehicles::VehicleController* vehicle = acting ? acting->Controller() : nullptr) {
    text += ", acting " + vehicle->VehicleId();
    if (const auto* tank = dynamic_cast<const vehicles::TankController*>(vehicle); tank && tank->TypedFlow())
      text += " in " + std::string(tank->TypedFlow()->CurrentStateAlias());
    if (const auto* inventory = vehicle->WeaponsInventory())
      if (const auto& weapon = inventory->SelectedInventoryWeapon()) text += ", weapon " + weapon->ConfigId();
    const engine::Vector3 at = vehicle->GetTransform().GetPosition();
    text += engine::Format(" at ({0}, {1}), fuel {2}{3}", at.x, at.y, vehicle->CurrentFuelAmount(),
                           vehicle->HasShootRequest ? ", shot requested" : "");
  }
  text += duel.IsShotInFlight() ? "; shot in flight" : "; no shot in flight";
  if (const teams::AiManager* manager = ai.Manager()) text += manager->IsActRunning() ? ", act running" : ", no act";
  if (const weapons::WeaponsManager* weapons = duel.Manager()) {
    text += ", weapons awaited " + std::to_string(weapons->WeaponsToAwait());
    for (const auto& weapon : weapons->ActiveWeapons()) {
      const engine::Vector3 at = weapon->GetTransform().GetPosition();
      const auto* data = weapon->WeaponData();
      text += engine::Format("; live {0} (shot {1}) at ({2}, {3}){4}{5}", weapon->ExternalSettingsId(),
                             data && data->ShotData ? data->ShotData->WeaponId() : std::string("?"), at.x, at.y,
                             weapon->IsAlreadyExcludedFromShot() ? ", left its shot" : ", in its shot",
                             weapon->IsReadyToDestroy() ? ", to destroy" : "");
    }
  }
  return text;
}

struct DuelOutcome {
  bool over = false;
  std::optional<std::string> stall;
  std::string winner;
  int turns = 0, shots = 0;
};

// Plays the loaded duel to its end or its first stall.
DuelOutcome Play(vehicles::TankDuel& duel, vehicles::DuelAi& ai, int turnLimit) {
  DuelOutcome outcome;
  int turn = -1;
  double turnStart = engine::Time::GetTime();
  // Every turn may take the guard's time, and a little more for the last one's end.
  const long frameLimit = static_cast<long>((turnLimit + 2) * kTurnGuardSeconds / kFrame);
  for (long frame = 0; frame < frameLimit; ++frame) {
    engine::FrameLoop::Step(kFrame);
    if (ai.IsOver()) {
      outcome.over = true;
      break;
    }
    if (ai.Turns() != turn) {
      turn = ai.Turns();
      turnStart = engine::Time::GetTime();
    }
    if (duel.Manager() != nullptr && duel.Manager()->GuardedWeapons() > 0) {
      outcome.stall = "a weapon only the weapons manager's guard ended (see the log above); " + Describe(duel, ai);
      break;
    }
    if (engine::Time::GetTime() - turnStart > kTurnGuardSeconds) {
      outcome.stall = engine::Format("no turn end after {0} s: ", kTurnGuardSeconds) + Describe(duel, ai);
      break;
    }
  }
  if (!outcome.over && !outcome.stall) outcome.stall = "the duel ran out of frames: " + Describe(duel, ai);
  outcome.winner = ai.Winner();
  outcome.turns = ai.Turns();
  outcome.shots = duel.CompletedShots();
  return outcome;
}

TEST(AiDuelSoakTest, SeededComputerDuelsOnTheGameLineUpNeverStall) {
  const int duels = EnvInt("QM_SOAK_DUELS", 2);
  const int firstSeed = EnvInt("QM_SOAK_SEED", 1);
  const int turnLimit = EnvInt("QM_SOAK_TURNS", 10);
  testing::LogCapture log;
  const auto data = std::filesystem::temp_directory_path() / ("qm_soak_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Time::Reset();
  engine::Time::SetTargetFrameRate(60);
  auto& app = engine::Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = -1}));
  {
    GameStartup startup({QM_CONTENT_DIR, data, "ai_duel"});
    ASSERT_TRUE(StartUntilReady(startup));
    for (int seed = firstSeed; seed < firstSeed + duels; ++seed) {
      // The duel the start opened (or the last seed's) goes; a fresh one is loaded with this seed.
      if (auto old = engine::GameObject::Find("Tank Duel"))
        if (engine::Scene* scene = old->GetScene()) engine::SceneManager::UnloadScene(*scene);
      engine::FrameLoop::Step(kFrame);
      engine::Random::Seed(static_cast<std::uint32_t>(seed));
      engine::SceneManager::LoadSceneStrict("ai_duel", engine::LoadSceneMode::Additive);
      auto object = engine::GameObject::Find("Tank Duel");
      ASSERT_NE(object, nullptr);
      auto duel = object->GetComponent<vehicles::TankDuel>();
      auto ai = object->GetComponent<vehicles::DuelAi>();
      ASSERT_TRUE(duel && ai);
      ai->quitWhenOver = false;
      ai->turnLimit = turnLimit;
      ai->turnTimeGuard = 0.0f;
      const auto wall = std::chrono::steady_clock::now();
      const DuelOutcome outcome = Play(*duel, *ai, turnLimit);
      ASSERT_TRUE(duel->UsesGameLineUp()) << "seed " << seed << ": the duel did not take the game's line-up";
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wall).count();
      std::printf("seed %d: %s, winner %s, %d turns, %d shots, %lld ms\n", seed,
                  outcome.stall ? "STALLED" : "over", outcome.winner.c_str(), outcome.turns, outcome.shots,
                  static_cast<long long>(ms));
      std::fflush(stdout);
      ASSERT_FALSE(outcome.stall.has_value()) << "seed " << seed << " stalled: " << *outcome.stall;
    }
  }
  app.Shutdown();
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quillmoor::game
