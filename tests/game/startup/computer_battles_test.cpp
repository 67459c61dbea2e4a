// Computer battles on the game's real road: the game starts headless, and each entry of the main
// screen starts a common battle through the game flow, the level manager creating the common level
// with the common matchmaking's five against five, the computer on both sides. Each battle runs its
// start states, then turns, until "final" sends the teams' result through FinishLevel (or the round
// limit calls it a draw); twenty battles leave no object, tween, pooled copy or hub listener.
//
// CTest plays two battles; QM_COMPUTER_BATTLES=20 plays twenty (QM_COMPUTER_BATTLES_SEED: the seed),
// e.g. QM_COMPUTER_BATTLES=20 build/test/tests/game/startup/game_startup_tests --gtest_filter=ComputerBattles*
// The frames and the seed are fixed; a battle is won by a side (the road to "final") or called a
// draw at the round limit, and the test holds either to its rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/flow/feedback/experience_observer.h"
#include "battle/flow/levels/level.h"
#include "battle/vehicles/actors/ai_actor.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "flow/level/level_manager.h"
#include "foundation/services/cached_services.h"
#include "framework/startup/initialization_queue.h"
#include "game/startup/game_audio.h"
#include "game/startup/game_battle_loop.h"
#include "game/startup/game_flow_bridges.h"
#include "game/startup/game_startup.h"
#include "start_until_ready.h"
#include "support/log_capture.h"
#include "teams/team_manager.h"

namespace quillmoor::game {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// One battle as the level's hub and the log told it.
struct Battle {
  std::vector<settings::LevelResultType> finishes;
  int finishToken = 0;
  settings::LevelResultType teamsResult = settings::LevelResultType::None;
  bool sidesDecided = false;
  std::size_t left = 0, right = 0, computerDriven = 0;
  bool gameLineUp = false;
  // The experience observer ran on the game's experience service when the battle finished.
  bool experienceObserved = false;
  std::vector<std::string> states;
};

// The turn flows' states in the order the log shows them, one list a battle (each starts at
// "initialize_new_vehicles").
std::vector<std::vector<std::string>> FlowStates(const std::vector<testing::LogCapture::Line>& lines) {
  std::vector<std::vector<std::string>> battles;
  for (const auto& line : lines) {
    const std::string& text = line.text;
    const auto arrow = text.find(" -> '");
    if (text.find("'Common Level Flow'") == std::string::npos || arrow == std::string::npos) continue;
    const auto start = arrow + 5;
    std::string state = text.substr(start, text.find('\'', start) - start);
    if (state == "initialize_new_vehicles" || battles.empty()) battles.emplace_back();
    battles.back().push_back(std::move(state));
  }
  return battles;
}

TEST(ComputerBattlesTest, BattlesThroughTheLevelManagerPlayToTheirResultAndLeaveNothingBehind) {
  const int count = EnvInt("QM_COMPUTER_BATTLES", 2);
  ASSERT_GT(count, 0);
  testing::LogCapture log;
  const auto data = std::filesystem::temp_directory_path() / ("qm_computer_battles_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Time::Reset();
  engine::Time::SetTargetFrameRate(60);
  auto& app = engine::Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = -1}));
  engine::Random::Seed(static_cast<std::uint32_t>(EnvInt("QM_COMPUTER_BATTLES_SEED", 11)));
  std::vector<Battle> battles;
  {
    GameStartup startup({QM_CONTENT_DIR, data, ""});
    // As the game's own computer battles: from the main screen, not through the tutorial battles.
    flow::LevelManager::IsIntroductionTutorialDisabled() = true;
    GameAudio audio(false);
    GameFlowBridges bridges;
    std::string failure;
    GameBattleLoop loop(count, [&](const std::string& why) { failure = why; });
    ASSERT_TRUE(StartUntilReady(startup));
    auto manager = foundation::CachedServices::LevelManager();
    ASSERT_NE(manager, nullptr);
    // Each level as it starts: its sides, and its finish with the teams' result at that moment.
    const int created = manager->AddOnLevelCreated([&](level::ILevel& level) {
      battles.emplace_back();
      Battle& battle = battles.back();
      const std::size_t index = battles.size() - 1;
      if (auto content = GameBattleLoop::FindContent(level)) battle.gameLineUp = content->UsesGameLineUp();
      if (teams::TeamManager* teams = level.GetTeamManager()) {
        battle.left = teams->LeftTeam().VehicleEntities().size();
        battle.right = teams->RightTeam().VehicleEntities().size();
        for (const auto& entity : teams->AllVehicleEntities())
          if (entity && dynamic_cast<vehicles::AiActor*>(&entity->Actor()) != nullptr) ++battle.computerDriven;
      }
      level::ILevel* running = &level;
      std::weak_ptr<level::CommonLevelContentController> content = GameBattleLoop::FindContent(level);
      battle.finishToken = level.GetLevelFlowEvents()->SubscribeOnLevelFinished(
          [&battles, index, running, content](settings::LevelResultType result) {
            Battle& finished = battles[index];
            finished.finishes.push_back(result);
            if (auto held = content.lock(); held && held->GetExperienceObserver() != nullptr)
              finished.experienceObserved = held->GetExperienceObserver()->IsInitialized();
            if (teams::TeamManager* teams = running->GetTeamManager()) {
              finished.teamsResult = teams->Result();
              finished.sidesDecided = teams->HasTotallyDeadTeam();
            }
          });
    });
    // The test's own listener goes as the level is torn down: the hub must be bare once it is gone.
    const int destroyed = manager->AddOnLevelDestroyed([&battles](level::ILevel& level) {
      if (!battles.empty()) level.GetLevelFlowEvents()->UnsubscribeOnLevelFinished(battles.back().finishToken);
    });
    // A battle may take its sixty rounds (about half an hour of game time); the frames are a guard
    // against a hang only.
    const long frameLimit = 60L * 60 * 60 * count;
    for (long frame = 0; frame < frameLimit && !loop.IsDone() && failure.empty(); ++frame)
      engine::FrameLoop::Step(1.0 / 60.0);
    manager->RemoveOnLevelCreated(created);
    manager->RemoveOnLevelDestroyed(destroyed);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(loop.IsDone()) << "the battles did not end: " << loop.Finished() << " of " << count << " finished";
    const auto flows = FlowStates(log.Lines());
    ASSERT_EQ(static_cast<int>(battles.size()), count);
    ASSERT_EQ(flows.size(), battles.size());
    for (std::size_t i = 0; i < battles.size(); ++i) {
      SCOPED_TRACE("battle " + std::to_string(i + 1));
      const Battle& battle = battles[i];
      EXPECT_TRUE(battle.gameLineUp);
      EXPECT_EQ(battle.left, 5u);
      EXPECT_EQ(battle.right, 5u);
      EXPECT_EQ(battle.computerDriven, 10u);
      EXPECT_TRUE(battle.experienceObserved) << "the experience observer was skipped";
      const auto& states = flows[i];
      ASSERT_GE(states.size(), 5u);
      EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
                (std::vector<std::string>{"initialize_new_vehicles", "set_first_player",
                                          "terrain_interactable_objects_spawn", "intro"}));
      EXPECT_NE(std::find(states.begin(), states.end(), "player_action"), states.end());
      ASSERT_EQ(battle.finishes.size(), 1u) << "FinishLevel once";
      if (battle.sidesDecided) {
        // A side is gone: "final" sent the teams' result, and stayed.
        EXPECT_EQ(states.back(), "final");
        EXPECT_EQ(battle.finishes.front(), battle.teamsResult);
        EXPECT_NE(battle.finishes.front(), settings::LevelResultType::Draw);
      } else {
        // The round limit called it.
        EXPECT_EQ(battle.finishes.front(), settings::LevelResultType::Draw);
      }
    }
    const GameBattleLoop::Leftovers& left = loop.Left();
    EXPECT_EQ(loop.Finished(), count);
    EXPECT_EQ(left.objectsAfter, left.objectsBefore);
    EXPECT_EQ(left.tweensAfter, left.tweensBefore);
    EXPECT_EQ(left.pooledAfter, left.pooledBefore);
    EXPECT_EQ(left.hubListeners, 0);
  }
  app.Shutdown();
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quillmoor::game
