// A battle's start: the preparation's charge, its look (avoiding the last completed battle's, the
// developer colour scheme), the campaign's one wind draw, the creation's post-load delay in scaled
// time, the pool clearing, and the level manager's level type of a mode, destroy retry and saved mode.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "battle/flow/levels/level.h"
#include "battle/terrain/color_schemes_storage.h"
#include "battle/terrain/controller/terrains_config.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "engine/core/content.h"
#include "flow/level/game_mode_module.h"
#include "flow/level/game_mode_services.h"
#include "flow/level/level_manager.h"
#include "flow/level/level_states.h"
#include "flow/startup/startup_components.h"
#include "foundation/effects/color_changer.h"
#include "foundation/flow/flow_sequencer.h"
#include "framework/container/service_container.h"
#include "framework/pools/pool_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/modes/level_prefs.h"
#include "support/log_capture.h"

namespace quillmoor::flow {
namespace {

using settings::GameMode;
using settings::LevelResultType;
using settings::LevelType;

// Drives the battle-preparation states and the level manager with in-memory doubles for the
// preferences, the charge gate, the mode service and the tutorial. Prepare wires a state to those
// shared doubles and one seeded generator; entering it through the sequencer does the work, and
// the test then reads the outcome from the state, the doubles or the manager. Tests that need a
// live level create it through the manager and step frames until the task ends. Content root, time
// scale and developer overrides are process-wide, so SetUp sets what it needs and TearDown puts
// them back.
class MemoryLevelPrefs final : public settings::ILevelPrefs {
 public:
  std::map<std::string, bool> schemes;
  const std::map<std::string, bool>& OpenedColorSchemes() const override { return schemes; }
  // The flag means "already used". A new scheme starts at false, and adding an id that is already
  // there sets it back to false.
  void AddNewColorScheme(const std::string& id) override { schemes[id] = false; }
  // Indexing inserts a missing id, so marking a scheme that was never added also opens it, as
  // used.
  void SetColorSchemeAsUsed(const std::string& id) override { schemes[id] = true; }
};

class CountingGate final : public IBattleChargesGate {
 public:
  int taken = 0;
  // The count only grows within a test, so a check on a later state has to compare it with the
  // value before that state was entered.
  void TakeCharge() override { ++taken; }
};

class CountingModeService final : public IGameModeService {
 public:
  int draws = 0;
  bool wind = true;
  bool HasWind() override {
    // The answer is constant, so a second question would go unnoticed by its result; the counter
    // is what exposes it.
    ++draws;
    return wind;
  }
  int UnlockBattlesCount() const override { return 0; }
};

// One object plays the service and both of its modules and hands out itself, so the modules live
// exactly as long as the fixture's tutorial_.
class FakeTutorialModules final : public ITutorialService, public IIntroduceGameTutorialModule,
                                  public IIntroduceUiTutorialModule {
 public:
  // Off by default, so that the common mode maps to the common level until a test turns it on.
  bool loadTutorial = false;
  const IIntroduceGameTutorialModule& IntroduceGameTutorialModule() const override { return *this; }
  const IIntroduceUiTutorialModule* IntroduceUiTutorialModule() const override { return this; }
  bool ShouldSkipStartScreen() const override { return false; }
  bool ShouldSkipResultScreen() const override { return false; }
  bool ShouldLoadTutorialLevel() const override { return loadTutorial; }
  bool IsIntroduceTutorialWasCompleted() const override { return false; }
};

class LevelPreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the root is changed, so that TearDown can give later suites the root they had.
    previous_ = engine::GetContentRoot();
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    RegisterStartupComponents();
    // These accessors return references to shared values. A leftover emulator flag would turn
    // every mode's level type into Common, and a leftover scheme id would override the look.
    foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = false;
    foundation::OverrideDevContentProperties::ColorSchemeId().clear();
    manager_ = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    framework::ServiceContainer container;
    manager_->InitializeService(container, nullptr, nullptr);
    // The common type alone gets a scene, so the levels these tests create are all CommonLevel.
    manager_->SetLevelScene(LevelType::Common, "levels/common_level");
    // Both storages are read from the content root, so they have to be loaded after it has been
    // set.
    manager_->SetStorages(std::make_shared<terrain::TerrainsStorage>(terrain::TerrainsStorage::LoadFile()),
                          std::make_shared<terrain::ColorSchemesStorage>(terrain::ColorSchemesStorage::LoadFile()));
    manager_->SetLevelPrefs(levelPrefs_);
    manager_->SetTutorialService(tutorial_);
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Test Flow");
  }
  void TearDown() override {
    // One test runs at half speed; without this the frames below and the tests after it would run
    // slowed too.
    engine::Time::SetTimeScale(1.0);
    foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = false;
    foundation::OverrideDevContentProperties::ColorSchemeId().clear();
    // Frames and dispatched work run first, while the scenes and the content root they may refer
    // to are still in place.
    engine::FrameLoop::StepFrames(3);
    engine::MainThreadDispatcher::RunPending();
    engine::SceneManager::Reset();
    engine::SetContentRoot(previous_);
  }
  template <class T>
  std::shared_ptr<T> Prepare() {
    // Every prepared state shares this alias, while the follow-up state below gets a new number
    // each time: after_1, after_2 and so on.
    auto state = sequencer_->CreateState<T>("prepare");
    state->LevelManager = manager_;
    state->ChargesGate = gate_;
    state->ModeServiceOverride = mode_;
    // Passed by address, so all states prepared in one test draw from one running sequence. With
    // the fixed seed the draws repeat from run to run.
    state->Random = &random_;
    // The preparation closes inside its own entry, so its successor has to be attached before the
    // state is entered.
    state->GoesTo(sequencer_->CreateState("after_" + std::to_string(++made_)));
    return state;
  }
  template <class T>
  T Await(engine::Task<T> task) {
    // Steps ten frames at most, and none for a task that is already complete.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  // One battle with the look: created, optionally completed, destroyed.
  void PlayBattle(const std::shared_ptr<level::ILevelConfigData>& look, bool complete) {
    auto initData = std::make_shared<level::CommonLevelInitData>();
    initData->SetPreparedData(look, nullptr);
    Await(manager_->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(initData));
    // Completing has to come before the teardown, as it acts on the current level. Leaving it out
    // is how a test plays an exit: the manager then keeps no last result.
    if (complete) manager_->CompleteLevel(LevelResultType::Success);
    Await(manager_->DestroyCurrentLevel());
  }

  std::filesystem::path previous_;
  std::shared_ptr<LevelManager> manager_;
  std::shared_ptr<MemoryLevelPrefs> levelPrefs_ = std::make_shared<MemoryLevelPrefs>();
  std::shared_ptr<CountingGate> gate_ = std::make_shared<CountingGate>();
  std::shared_ptr<CountingModeService> mode_ = std::make_shared<CountingModeService>();
  std::shared_ptr<FakeTutorialModules> tutorial_ = std::make_shared<FakeTutorialModules>();
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  std::mt19937 random_{7};
  int made_ = 0;
};

TEST_F(LevelPreparationTest, VersusFriendTakesNoChargeAndEveryOtherModeOne) {
  auto enter = [&](const foundation::StatePtr& state) {
    // The difference is returned, not the total, because the counter runs on over the four modes:
    // it stands at 3 when versus friend is entered, and has to stay there.
    const int before = gate_->taken;
    sequencer_->SetState(state);
    EXPECT_FALSE(std::static_pointer_cast<PrepareLevelState>(state)->IsActive()) << "closes in its entry";
    return gate_->taken - before;
  };
  EXPECT_EQ(enter(Prepare<PrepareCommonLevelState>()), 1);
  EXPECT_EQ(enter(Prepare<PrepareCompetitionLevelState>()), 1);
  EXPECT_EQ(enter(Prepare<PrepareRandomInsanityLevelState>()), 1);
  EXPECT_EQ(enter(Prepare<PrepareVersusFriendLevelState>()), 0);
  auto prepare = Prepare<PrepareCommonLevelState>();
  sequencer_->SetState(prepare);
  ASSERT_NE(prepare->LevelConfigData, nullptr);
  EXPECT_TRUE(prepare->LevelConfigData->HasWind());
  // Compares addresses: the look must refer to the manager's own stored config, and an equal copy
  // would fail.
  EXPECT_EQ(prepare->LevelConfigData->TerrainsConfig(), &manager_->TerrainsStorage()->GetConfig(LevelType::Common));
}

TEST_F(LevelPreparationTest, EachBattleAvoidsTheLookOfTheLastCompletedOne) {
  // The same state is entered in each round. It moves on at once, so it can be entered again, and
  // each entry puts a new look in LevelConfigData.
  auto prepare = Prepare<PrepareCommonLevelState>();
  std::shared_ptr<level::ILevelConfigData> previous;
  for (int round = 0; round < 30; ++round) {
    sequencer_->SetState(prepare);
    auto look = prepare->LevelConfigData;
    ASSERT_NE(look, nullptr);
    // The first round has nothing to avoid. After that, with two terrains to choose from, avoiding
    // the last one forces a strict alternation: A, B, A, B.
    if (previous) {
      EXPECT_NE(look->CurrentTerrainId(), previous->CurrentTerrainId()) << round;
      EXPECT_NE(look->CurrentColorSchemeId(), previous->CurrentColorSchemeId()) << round;
    }
    // The battle has to be completed before the next entry, since the look to avoid is that of the
    // manager's last completed level.
    PlayBattle(look, true);
    previous = look;
  }
}

TEST_F(LevelPreparationTest, AfterAnExitNothingIsAvoided) {
  auto prepare = Prepare<PrepareCommonLevelState>();
  std::string previousTerrain;
  int repeats = 0;
  for (int round = 0; round < 30; ++round) {
    sequencer_->SetState(prepare);
    auto look = prepare->LevelConfigData;
    // The comparison adds 1 for a terrain equal to the one before and 0 otherwise. With even
    // draws, 29 pairs without a repeat would have a chance of 1 in 2^29, and the fixed seed makes
    // the outcome the same in every run.
    repeats += look->CurrentTerrainId() == previousTerrain;
    previousTerrain = look->CurrentTerrainId();
    PlayBattle(look, false);
    // An exit leaves no result data, which is why the next preparation finds no look to avoid.
    EXPECT_EQ(manager_->LastPlayedLevelResultData(), nullptr);
  }
  // Two terrains drawn freely 30 times repeat some time (never, were the last one avoided).
  EXPECT_GT(repeats, 0);
}

TEST_F(LevelPreparationTest, AKnownDeveloperColourSchemeWinsAndAnUnknownOneIsLogged) {
  // A single scheme with the flag false stands for one that was opened but not yet played. The
  // override below names another one, so the two choices can be told apart.
  levelPrefs_->schemes = {{"green_meadow", false}};
  foundation::OverrideDevContentProperties::ColorSchemeId() = "winter_snow";
  auto prepare = Prepare<PrepareCommonLevelState>();
  sequencer_->SetState(prepare);
  EXPECT_EQ(prepare->LevelConfigData->CurrentColorSchemeId(), "winter_snow");
  // The random choice still marked the newly opened scheme used.
  EXPECT_TRUE(levelPrefs_->schemes.at("green_meadow"));

  // The capture begins after the first half, so only the unknown id can produce the expected
  // message.
  testing::LogCapture log;
  // Now the newly opened scheme is the one whose flag is watched: the ordinary choice must still
  // mark it used when the override names nothing known.
  levelPrefs_->schemes = {{"winter_snow", false}};
  foundation::OverrideDevContentProperties::ColorSchemeId() = "nope";
  sequencer_->SetState(Prepare<PrepareCommonLevelState>());
  EXPECT_TRUE(log.Contains("No color scheme with id 'nope'"));
  EXPECT_TRUE(levelPrefs_->schemes.at("winter_snow"));
}

TEST_F(LevelPreparationTest, TheCampaignDrawsItsWindOnceForThePrematchAndTheLevel) {
  auto prepare = Prepare<PrepareCampaignLevelState>();
  // The campaign's look comes from the stage, so both ids are given up front and no terrain is
  // drawn for it.
  prepare->StageTerrainId = "twin_peaks";
  prepare->StageColorSchemeId = "winter_snow";
  sequencer_->SetState(prepare);
  // The state publishes its look through two fields, yet asks for wind once. Two questions could
  // give the prematch and the level different answers.
  EXPECT_EQ(mode_->draws, 1);
  // The same object, not two equal ones, so both readers see the same wind.
  EXPECT_EQ(prepare->LevelConfigData, prepare->CampaignLevelConfigData);
  EXPECT_EQ(prepare->LevelConfigData->CurrentTerrainId(), "twin_peaks");
  EXPECT_EQ(gate_->taken, 1);
}

TEST_F(LevelPreparationTest, CreationClosesATenthOfAScaledSecondAfterTheLevelRuns) {
  auto look = std::make_shared<level::LevelConfigData>("green_meadow", "twin_peaks", nullptr, nullptr, false);
  // The look is given as a callable, and the state fetches it when it creates the level.
  auto create = std::make_shared<CreateCommonLevelState>([look] { return look; }, [] { return nullptr; }, nullptr);
  create->LevelManager = manager_;
  sequencer_->RegisterState(create, "level_creation_common");
  auto next = sequencer_->CreateState("next");
  create->GoesTo(next);
  // Half speed separates the two clocks; at normal speed a delay in real time and one in game time
  // would end together.
  engine::Time::SetTimeScale(0.5);
  sequencer_->SetState(create);
  // Steps of one millisecond keep the wait for the level from using up the delay: all twenty add
  // up to 0.01 s of game time.
  for (int i = 0; i < 20 && !manager_->CurrentLevel(); ++i) engine::FrameLoop::Step(0.001);
  ASSERT_NE(manager_->CurrentLevel(), nullptr);
  EXPECT_EQ(manager_->CurrentLevelInitData()->GetLevelConfigData(), look);
  EXPECT_EQ(sequencer_->GetCurrentState(), create);
  // 0.15 s of real time is 0.075 s of game time at half speed.
  for (int i = 0; i < 15; ++i) engine::FrameLoop::Step(0.01);
  // A delay counted in real time would have ended by now, since 0.15 s is more than 0.1 s.
  EXPECT_EQ(sequencer_->GetCurrentState(), create);
  // Eight more steps make 23 in all, 0.23 s of real time or 0.115 s of game time, which is past
  // the tenth.
  for (int i = 0; i < 8; ++i) engine::FrameLoop::Step(0.01);
  EXPECT_EQ(sequencer_->GetCurrentState(), next);
  EXPECT_NE(create->CreatedLevel(), nullptr);
}

TEST_F(LevelPreparationTest, LeavingTheCreationFirstCancelsIt) {
  auto create = std::make_shared<CreateCommonLevelState>(nullptr, nullptr, nullptr);
  create->LevelManager = manager_;
  sequencer_->RegisterState(create, "level_creation_common");
  auto other = sequencer_->CreateState("other");
  sequencer_->SetState(create);
  // No frame runs between the two entries, so the creation is left before its loading can get
  // anywhere.
  sequencer_->SetState(other);
  // The five frames give a creation that was not cancelled time to show up as a current level.
  engine::FrameLoop::StepFrames(5);
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
  EXPECT_EQ(sequencer_->GetCurrentState(), other);
}

TEST_F(LevelPreparationTest, ClearingAPoolDestroysItsCopiesHandedOutOrNot) {
  auto templateObject = engine::GameObject::Create("Smoke");
  auto pool = framework::PoolManager::Instance().MakePool("MainMenuPool");
  auto copy = pool->TakeObject<engine::GameObject>(templateObject);
  ASSERT_NE(copy, nullptr);
  // A kept texture only the cache holds goes; one still in use stays kept.
  std::weak_ptr<engine::Texture> unused = engine::Texture::Get("shape:circle");
  auto used = engine::Texture::Get("shape:checker");
  auto clear = sequencer_->CreateState<ClearResourcesState>("clear_main_menu_pool_common");
  clear->ClearingPool = "MainMenuPool";
  clear->GoesTo(sequencer_->CreateState("after"));
  sequencer_->SetState(clear);
  // The clear waits past a frame boundary (a torn-down level's copies come back at its end).
  engine::FrameLoop::StepFrames(3);
  // The copy was never given back to the pool, and the test still holds its handle, so the handle
  // is not null but the object behind it is destroyed.
  EXPECT_FALSE(engine::IsAlive(copy));
  EXPECT_EQ(framework::PoolManager::Instance().GetPool("MainMenuPool"), nullptr);
  EXPECT_TRUE(unused.expired());
  // The same pointer shows that the cache kept its entry and did not load the texture again.
  EXPECT_EQ(engine::Texture::Get("shape:checker"), used);
}

TEST_F(LevelPreparationTest, TheLevelTypeOfAMode) {
  const std::pair<GameMode, LevelType> table[] = {{GameMode::Common, LevelType::Common},
                                                  {GameMode::RandomInsanity, LevelType::RandomInsanity},
                                                  {GameMode::Campaign, LevelType::Campaign},
                                                  {GameMode::Competition, LevelType::Competition},
                                                  {GameMode::VersusFriend, LevelType::VersusFriend}};
  for (const auto& [mode, type] : table) EXPECT_EQ(manager_->GetLevelType(mode), type);
  // The tutorial replaces the common level and no other: competition, checked next, keeps its own
  // type.
  tutorial_->loadTutorial = true;
  EXPECT_EQ(manager_->GetLevelType(GameMode::Common), LevelType::Tutorial);
  EXPECT_EQ(manager_->GetLevelType(GameMode::Competition), LevelType::Competition);
  // The tutorial flag is still on here, so Common reading as Common also shows that the emulator
  // outranks the tutorial.
  foundation::OverrideDevContentProperties::IsBattleEmulatorActive() = true;
  for (const auto& [mode, type] : table) EXPECT_EQ(manager_->GetLevelType(mode), LevelType::Common);
  try {
    // The emulator is still active, so the mode is checked even where the answer would be Common
    // for all real modes.
    manager_->GetLevelType(GameMode::None);
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("Unexpected game mode type: None"), std::string::npos);
  }
}

TEST_F(LevelPreparationTest, ADestroyRetriedAfterACancelledUnloadTearsTheLevelDownOnce) {
  int destroyed = 0;
  manager_->AddOnLevelDestroyed([&](level::ILevel&) { ++destroyed; });
  Await(manager_->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(
      std::make_shared<level::CommonLevelInitData>()));
  engine::CancellationTokenSource cancelled;
  // Cancelled before the call, so the first destroy meets a dead token at its first check.
  cancelled.Cancel();
  auto first = manager_->DestroyCurrentLevel(cancelled.GetToken());
  for (int i = 0; i < 5 && !first.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(first.IsCanceled());
  // The level has to stay current after the cancelled attempt, or the retry would have nothing to
  // destroy.
  EXPECT_NE(manager_->CurrentLevel(), nullptr);
  auto retry = manager_->DestroyCurrentLevel();
  for (int i = 0; i < 10 && !retry.IsCompleted(); ++i) engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(retry.IsCompletedSuccessfully());
  // Counted over both attempts: the cancelled one and the retry together notify once.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(manager_->CurrentLevel(), nullptr);
  EXPECT_EQ(manager_->CurrentLevelType(), LevelType::None);
}

TEST_F(LevelPreparationTest, ASavedModeThatIsNoModeReadsAsCommon) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  GameModeModule module(GameMode::Common);
  module.SetCurrentGameMode(GameMode::Competition);
  EXPECT_EQ(module.CurrentGameMode(), GameMode::Competition);
  for (const char* saved : {"0", "3", "None"}) {
    // Raw text goes in under the module's own key, past its setter, so that the reading side is
    // what has to cope with it.
    framework::CustomPlayerPrefs::SetString(GameModeModule::CurrentGameModeKey(), saved);
    // A new capture for each value, so that a message logged for one cannot satisfy the check of
    // the next.
    testing::LogCapture log;
    EXPECT_EQ(module.CurrentGameMode(), GameMode::Common) << saved;
    EXPECT_TRUE(log.Contains("is not a mode")) << saved;
  }
  // The store is a local of this test, so the static preferences must let go of it before it is
  // destroyed.
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

TEST_F(LevelPreparationTest, WaitingForTheBattleStartClosesAtItsStart) {
  auto level = Await(manager_->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(
      std::make_shared<level::CommonLevelInitData>()));
  auto wait = sequencer_->CreateState<WaitForLevelStartState>("wait_for_level_start");
  wait->LevelManager = manager_;
  auto next = sequencer_->CreateState("next");
  wait->GoesTo(next);
  sequencer_->SetState(wait);
  EXPECT_EQ(sequencer_->GetCurrentState(), wait);
  level->GetLevelFlowEvents()->StartLevel();
  // No frame is stepped in between: the state closes inside the StartLevel call itself.
  EXPECT_EQ(sequencer_->GetCurrentState(), next);
  // Left, it no longer listens.
  level->GetLevelFlowEvents()->StartLevel();
  EXPECT_EQ(sequencer_->GetCurrentState(), next);
  Await(manager_->DestroyCurrentLevel());
}

TEST_F(LevelPreparationTest, TheBattleStartAndFinishAreReported) {
  Await(manager_->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(
      std::make_shared<level::CommonLevelInitData>()));
  testing::LogCapture log;
  manager_->SendLevelStartAnalytics();
  manager_->SendLevelFinishAnalytics(LevelAnalyticsResult::Fail);
  EXPECT_TRUE(log.Contains("Analytics event match_start level_id=CommonLevel battles_count=0"));
  EXPECT_TRUE(log.Contains("Analytics event match_level_finish level_id=CommonLevel"));
  EXPECT_TRUE(log.Contains("status=Fail"));
  Await(manager_->DestroyCurrentLevel());
  // With the level destroyed there is nothing to describe, and the call throws instead of sending
  // an event without a level.
  EXPECT_THROW(manager_->SendLevelStartAnalytics(), std::logic_error);
}

TEST_F(LevelPreparationTest, ColourSchemeOperationsGoToTheLevelPrefs) {
  manager_->ApplyNewColorScheme("winter_snow");
  // Read back through the manager, which shows that it keeps no separate list: a new scheme
  // appears unused, then used after the next call.
  EXPECT_EQ(manager_->OpenedColorSchemes(), (std::map<std::string, bool>{{"winter_snow", false}}));
  manager_->SetColorSchemeAsUsed("winter_snow");
  EXPECT_TRUE(manager_->OpenedColorSchemes().at("winter_snow"));
}

TEST_F(LevelPreparationTest, BadStorageAndModeFilesNameTheFileAndTheField) {
  // The process id keeps test runs going on side by side out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("qm_level_preparation_content_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "flow");
  // Each stream is a temporary that closes at the end of its statement, so the file is complete on
  // disk before anything loads it.
  std::ofstream(dir / "storage.json") << R"({"configs": [
      {"levelType": "Common", "config": "common.json"}, {"levelType": "Common", "config": "common.json"}]})";
  std::ofstream(dir / "common.json") << R"({"colorSchemes": [{"id": "a", "path": "a.json"}]})";
  // 1.5 is more than a probability can be. Campaign has no entry at all, which the later check on
  // it relies on.
  std::ofstream(dir / "flow" / "game_mode_configs.json")
      << R"({"modes": {"Common": {"unlockBattlesCount": 0, "windProbability": 1.5}}})";
  engine::SetContentRoot(dir);
  try {
    terrain::ColorSchemesStorage::LoadFile("storage.json");
    FAIL() << "no error";
  } catch (const std::exception& error) {
    // Indices count from 0, so the second entry, the repeated one, is reported as configs[1].
    EXPECT_NE(std::string(error.what()).find("content/storage.json: configs[1].levelType Common is listed twice"),
              std::string::npos)
        << error.what();
  }
  try {
    GameModeConfig::Load(GameMode::Common);
    FAIL() << "no error";
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("modes.Common.windProbability"), std::string::npos) << error.what();
  }
  EXPECT_THROW(GameModeConfig::Load(GameMode::Campaign), engine::ContentError);
  // The root goes back before the directory is removed, and the checks of the shipped file below
  // need it too.
  engine::SetContentRoot(QM_CONTENT_DIR);
  std::filesystem::remove_all(dir);
  // The shipped file: every mode, and the wind drawn against its probability.
  std::mt19937 random(3);
  // At the two ends of the range luck plays no part, so the fifty draws have a certain outcome
  // whatever the seed.
  GameModeConfig never{0, 0.0f}, always{0, 1.0f};
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(never.DrawWind(random));
    EXPECT_TRUE(always.DrawWind(random));
  }
  for (auto mode : {GameMode::Common, GameMode::Competition, GameMode::Campaign, GameMode::VersusFriend,
                    GameMode::RandomInsanity})
    EXPECT_NO_THROW(GameModeConfig::Load(mode));
}

}  // namespace
}  // namespace quillmoor::flow
