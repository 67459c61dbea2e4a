// Each mode's road on the game's real content: from the main screen through "Game_Mode_Selection_Popup"
// the mode's own sequence prepares and creates the mode's own level, the battle runs, and its end (a
// result, or an exit) leads through the mode's outcome chain back to the main screen. The computer
// plays both sides; the battle is ended at its first post-turn with the case's result. (The first
// wins of a new player skip the result screen, as the introduction tutorial asks.)
//
// The campaign battle is the current stage's: its terrain is the stage location's, its right side the
// stage's enemies, and a win moves the saved campaign stage on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/flow/levels/campaign_level_content.h"
#include "battle/flow/levels/level.h"
#include "contracts/settings/player_prefs_service.h"
#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_enum.h"
#include "engine/scene/scene_manager.h"
#include "flow/level/level_manager.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "framework/startup/initialization_queue.h"
#include "settings/saved/modes/mode_stage_prefs.h"
#include "game/startup/game_audio.h"
#include "game/startup/game_battle_loop.h"
#include "game/startup/game_flow_bridges.h"
#include "game/startup/game_startup.h"
#include "start_until_ready.h"
#include "support/log_capture.h"
#include "teams/team_manager.h"

namespace quillmoor::game {
namespace {

using settings::GameMode;
using settings::LevelResultType;

struct ModeRoad {
  GameMode mode;
  LevelResultType result;
  std::string levelType;
  // The game flow's states the road must pass, in order (others may lie between).
  std::vector<std::string> road;
  // States the road must not enter.
  std::vector<std::string> absent;
};

std::vector<std::string> GameFlowRoad(const std::vector<testing::LogCapture::Line>& lines) {
  static const std::regex entered("'Game Flow': '[^']*' \\(id: [^)]*\\) -> '([^']+)'");
  std::vector<std::string> road;
  for (const auto& line : lines) {
    std::smatch match;
    if (std::regex_search(line.text, match, entered)) road.push_back(match[1]);
  }
  return road;
}

// Whether `expected` appears in `road` in order; names the first one missing.
std::string MissingInOrder(const std::vector<std::string>& road, const std::vector<std::string>& expected) {
  auto at = road.begin();
  for (const auto& state : expected) {
    at = std::find(at, road.end(), state);
    if (at == road.end()) return state;
    ++at;
  }
  return {};
}

// The log's last lines, to show where a road stopped.
std::string LogTail(const std::vector<testing::LogCapture::Line>& lines, std::size_t count = 40) {
  std::string text;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) text += lines[i].text + "\n";
  return text;
}

// A data folder of this process, empty at first and gone at the end.
class DataFolder {
 public:
  explicit DataFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("qm_mode_road_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~DataFolder() { std::filesystem::remove_all(path_); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::filesystem::path& Path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

// The application's run around one road: whatever way the road ends (a failed assertion included),
// its scenes go and the application stops, so that the next road in this process starts clean.
class ApplicationRun {
 public:
  ApplicationRun() {
    engine::Time::Reset();
    engine::Time::SetTargetFrameRate(60);
    started_ = engine::Application::Instance().Start({.headless = true, .maxFrames = -1});
    engine::Random::Seed(7);
  }
  ~ApplicationRun() {
    engine::SceneManager::Reset();
    if (started_) engine::Application::Instance().Shutdown();
  }
  ApplicationRun(const ApplicationRun&) = delete;
  ApplicationRun& operator=(const ApplicationRun&) = delete;
  bool Started() const noexcept { return started_; }

 private:
  bool started_ = false;
};

std::string RoadName(const ModeRoad& road) { return engine::EnumToString(road.mode) + engine::EnumToString(road.result); }

// One road from a start on the saved state in `data` (the campaign at `stage`) to its way back to the
// main screen, then the game's teardown.
void PlayRoad(const ModeRoad& road, const std::filesystem::path& data, int stage) {
  testing::LogCapture log;
  ApplicationRun run;
  ASSERT_TRUE(run.Started());
  {
    GameStartup startup({QM_CONTENT_DIR, data, ""});
    flow::LevelManager::IsIntroductionTutorialDisabled() = true;
    GameAudio audio(false);
    GameFlowBridges bridges;
    std::string failure;
    GameBattleLoop loop(1, [&](const std::string& why) { failure = why; });
    loop.SetGameMode(road.mode);
    ASSERT_TRUE(StartUntilReady(startup));
    auto manager = foundation::CachedServices::LevelManager();
    ASSERT_NE(manager, nullptr);
    auto stagePrefs = foundation::CachedServices::PlayerPrefs()->CampaignModePrefs();
    const int stageBefore = stagePrefs->CurrentStage();
    // The competition's second stage is the first with a prize.
    auto competitionPrefs = foundation::CachedServices::PlayerPrefs()->CompetitionModePrefs();
    competitionPrefs->SetStageForced(2);

    std::string levelType, terrainId;
    bool campaignContent = false;
    bool competitionService = false, competitionPrize = false;
    std::size_t left = 0, right = 0;
    int finishToken = 0;
    level::ILevelFlowEvents* events = nullptr;
    const int created = manager->AddOnLevelCreated([&](level::ILevel& level) {
      levelType = level.Type();
      if (auto content = GameBattleLoop::FindContent(level)) {
        terrainId = content->TerrainId();
        campaignContent = std::dynamic_pointer_cast<level::CampaignLevelContentController>(content) != nullptr;
      }
      if (teams::TeamManager* teams = level.GetTeamManager()) {
        left = teams->LeftTeam().VehicleEntities().size();
        right = teams->RightTeam().VehicleEntities().size();
      }
      if (auto competition = std::dynamic_pointer_cast<level::CompetitionLevelInitData>(manager->CurrentLevelInitData())) {
        competitionService = competition->ModeService() != nullptr;
        competitionPrize = competition->LevelConfig().has_value();
      }
      events = level.GetLevelFlowEvents();
      level::IBaseLevelEvents* finish = level.BaseLevelFlowEvents();
      finishToken = events->SubscribeOnPostTurnStarted([&, finish](vehicles::VehicleEntity&) {
        if (finish != nullptr && finishToken != 0) {
          events->UnsubscribeOnPostTurnStarted(finishToken);
          finishToken = 0;
          finish->FinishLevel(road.result);
        }
      });
    });
    const int destroyed = manager->AddOnLevelDestroyed([&](level::ILevel&) {
      if (finishToken != 0 && events != nullptr) events->UnsubscribeOnPostTurnStarted(finishToken);
      finishToken = 0;
    });
    for (long frame = 0; frame < 60L * 60 * 10 && !loop.IsDone() && failure.empty(); ++frame)
      engine::FrameLoop::Step(1.0 / 60.0);
    manager->RemoveOnLevelCreated(created);
    manager->RemoveOnLevelDestroyed(destroyed);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(loop.IsDone()) << "the road did not come back to the main screen; the log ends:\n" << LogTail(log.Lines());

    EXPECT_EQ(levelType, road.levelType);
    EXPECT_EQ(loop.Finished(), 1);
    const auto flow = GameFlowRoad(log.Lines());
    std::vector<std::string> expected = {"main_screen", "game_mode"};
    expected.insert(expected.end(), road.road.begin(), road.road.end());
    expected.push_back("pre_main_screen_state");
    expected.push_back("main_screen");
    EXPECT_EQ(MissingInOrder(flow, expected), "") << "missing on the road";
    for (const auto& state : road.absent)
      EXPECT_EQ(std::find(flow.begin(), flow.end(), state), flow.end()) << state;
    // The competition's waves are one tank each (a new save owns one); the other modes field five.
    EXPECT_EQ(left, road.mode == GameMode::Competition ? 1u : 5u);
    if (road.mode == GameMode::Competition) {
      EXPECT_EQ(right, 1u);
    }
    if (road.mode == GameMode::Campaign) {
      EXPECT_TRUE(campaignContent);
      EXPECT_EQ(stageBefore, stage);
      if (stage == 1) {
        // Stage 1 of the shipped campaign: its location's terrain and its one enemy tank.
        EXPECT_EQ(terrainId, "rolling_hills");
        EXPECT_EQ(right, 1u);
      }
      EXPECT_EQ(stagePrefs->CurrentStage(), road.result == LevelResultType::Success ? stage + 1 : stage);
    } else {
      EXPECT_FALSE(campaignContent);
    }
    if (road.mode == GameMode::Competition) {
      EXPECT_TRUE(competitionService);
      EXPECT_TRUE(competitionPrize);
      auto result = std::dynamic_pointer_cast<level::CompetitionLevelResultData>(manager->LastPlayedLevelResultData());
      ASSERT_NE(result, nullptr);
      ASSERT_TRUE(result->LevelConfig().has_value());
      EXPECT_EQ(result->LevelConfig()->Rewards().size(), 1u);
      EXPECT_EQ(competitionPrefs->CurrentStage(), 2) << "a fail keeps the stage";
    }
    // As the game's quit does.
    GameStartup::FlushSavedState();
  }
}

// The same road on a fresh data folder.
void PlayRoad(const ModeRoad& road) {
  DataFolder data(engine::EnumToString(road.mode));
  PlayRoad(road, data.Path(), 1);
}

const std::vector<ModeRoad>& Roads() {
  static const std::vector<ModeRoad> roads = {
        ModeRoad{GameMode::Campaign, LevelResultType::Success, "CampaignLevel",
                 {"game_mode_screen_campaign_map_state", "start_level_interstitial_state", "prepare_level_state_campaign",
                  "clear_main_menu_pool_campaign", "level_creation_campaign", "gameplay_campaign",
                  "pre_win_result_CampaignLevelPreWinResult", "won_level_destroy", "campaign_level_exit"},
                 {"result_tournament_state"}},
        ModeRoad{GameMode::Campaign, LevelResultType::Exit, "CampaignLevel",
                 {"prepare_level_state_campaign", "gameplay_campaign", "level_exit_pre_exit_CampaignLevelPreExitState",
                  "campaign_level_exit"},
                 {"win_result", "level_fail", "draw_result"}},
        ModeRoad{GameMode::Competition, LevelResultType::Fail, "CompetitionLevel",
                 {"start_level_interstitial_state_dummy", "prepare_competition_level_state",
                  "clear_main_menu_pool_competition", "level_creation_competition", "gameplay_competition",
                  "pre_fail_result_CompetitionPreFailResultState", "level_fail", "result_tournament_state",
                  "post_tournament_interstitial", "competition_level_exit"},
                 {"start_level_interstitial_state"}},
        ModeRoad{GameMode::VersusFriend, LevelResultType::Draw, "VersusFriendLevel",
                 {"game_mode_screen_versus_friend_selection", "start_level_interstitial_state",
                  "prepare_versus_friend_level_state", "level_creation_versus_friend", "gameplay_versus_friend",
                  "pre_draw_result_VersusFriendPreDrawResultState", "draw_result", "versus_friend_level_exit"},
                 {"result_tournament_state"}},
        ModeRoad{GameMode::RandomInsanity, LevelResultType::Success, "RandomInsanityLevel",
                 {"start_level_interstitial_state", "prepare_level_state_random_insanity",
                  "level_creation_random_insanity", "wait_for_level_start_state", "gameplay_random_insanity",
                  "pre_win_result_RandomInsanityPreWinResultState", "won_level_destroy", "random_insanity_level_exit"},
                 {"result_tournament_state"}}};
  return roads;
}

class ModeRoadsTest : public ::testing::TestWithParam<ModeRoad> {};

TEST_P(ModeRoadsTest, ThePopupStartsTheModesOwnLevelAndItsEndLeadsBackToTheMainScreen) { PlayRoad(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Modes, ModeRoadsTest, ::testing::ValuesIn(Roads()),
                         [](const ::testing::TestParamInfo<ModeRoad>& info) { return RoadName(info.param); });

// Every road again, one after the other in this one process, as the emulator and the tests start
// the game again: each start registers and finds its own services (none of the last run's, whose
// objects are gone), and each teardown leaves the service container as the first start found it.
TEST(ModeRoadsInOneProcessTest, EveryRoadPlaysAfterTheOthersAndLeavesTheContainerAsItFoundIt) {
  auto& container = framework::Services::Container();
  const int registered = container.Count();
  for (const ModeRoad& road : Roads()) {
    SCOPED_TRACE(RoadName(road));
    ASSERT_NO_FATAL_FAILURE(PlayRoad(road));
    EXPECT_EQ(container.Count(), registered) << "services left registered after the road";
    EXPECT_EQ(framework::InitializationQueue::Instance().RegisteredCount(), 0);
  }
}

// The game started again on the data folder the last run saved: the new run's services read it, so
// each won campaign battle is followed by the next stage.
TEST(ModeRoadsInOneProcessTest, AStartAgainOnTheSameSavedStateGoesOnWithTheCampaign) {
  const ModeRoad& won = Roads().front();
  ASSERT_EQ(won.mode, GameMode::Campaign);
  ASSERT_EQ(won.result, LevelResultType::Success);
  DataFolder data("campaign_again");
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_NO_FATAL_FAILURE(PlayRoad(won, data.Path(), stage));
  }
}

}  // namespace
}  // namespace quillmoor::game
