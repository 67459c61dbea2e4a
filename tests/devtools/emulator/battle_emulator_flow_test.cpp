// The emulator's flow graph: its inputs, its states and transitions in order, the battle loop and
// the configure step's overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "devtools/emulator/battle_emulator_flow.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/loader_screen_manager.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "framework/datastate/data_state_service.h"
#include "teams/garage/garage_fixture.h"

namespace quillmoor::devtools {
namespace {

// Fixture for the flow tests that need no garage. The scene manager, the dev content overrides and
// the time scale are process-wide state, so a value left behind by one test would reach the next
// one; both ends of a test therefore reset them.
class BattleEmulatorFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the loader and the dev content objects are created, so they belong to
    // the fresh scene state.
    engine::SceneManager::Reset();
    foundation::OverrideDevContentProperties::ResetForTests();
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Game Flow");
    loader_ = engine::GameObject::Create("Loader")->AddComponent<flow::LoaderScreenManager>();
    devContent_ = engine::GameObject::Create("CustomDevContent");
  }
  void TearDown() override {
    foundation::OverrideDevContentProperties::ResetForTests();
    // The configure step writes the config's time scale into the global clock (4 in one test
    // here), so normal speed is put back for later tests.
    engine::Time::SetTimeScale(1.0);
    engine::SceneManager::Reset();
  }
  // Hands over the four inputs Build insists on. Call it before Build, which throws
  // GameFlowBuilderNotPreparedException while one of them is missing.
  void Prepare(BattleEmulatorFlowBuilder& builder) {
    builder.SetSequencer(sequencer_);
    builder.SetDataStateService(std::make_shared<framework::DataStateService>());
    builder.SetLoaderScreenManager(loader_);
    builder.SetDevContentTemplate(devContent_);
  }
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  std::shared_ptr<flow::LoaderScreenManager> loader_;
  std::shared_ptr<engine::GameObject> devContent_;
};

TEST_F(BattleEmulatorFlowTest, BuildNamesTheFirstMissingInput) {
  BattleEmulatorFlowBuilder builder{BattleEmulatorConfig{}};
  std::vector<std::string> messages;
  // Turns each Build into one text, the error message or "built", so a single comparison at the
  // end checks the whole sequence. An exception of another type is not caught and fails the test.
  auto attempt = [&] {
    try {
      builder.Build();
      messages.push_back("built");
    } catch (const flow::GameFlowBuilderNotPreparedException& error) {
      messages.push_back(error.what());
    }
  };
  // The same builder is used for all five attempts, with one more input before each retry. This
  // also proves that a refused Build leaves the builder usable.
  attempt();
  builder.SetSequencer(sequencer_);
  attempt();
  builder.SetDataStateService(std::make_shared<framework::DataStateService>());
  attempt();
  builder.SetLoaderScreenManager(loader_);
  attempt();
  builder.SetDevContentTemplate(devContent_);
  attempt();
  // The messages pin the order of the checks as well as their wording: with several inputs
  // missing, only the first is reported. The first text carries a literal dollar sign.
  EXPECT_EQ(messages, (std::vector<std::string>{"$Sequencer is not set for GameFlowBuilder.",
                                                "DataStateService is not set for GameFlowBuilder.",
                                                "LoaderScreenManager is not set for GameFlowBuilder.",
                                                "DevContentTemplate is not set for GameFlowBuilder.", "built"}));
}

TEST_F(BattleEmulatorFlowTest, TheGraphRunsBattleAfterBattleUntilTheCountThenQuits) {
  BattleEmulatorFlowBuilder builder{BattleEmulatorConfig{}};
  Prepare(builder);
  builder.Build();
  std::vector<std::string> aliases;
  // The states are expected in creation order, and the loop further down relies on it: index i
  // here must be index i in CreatedStates().
  for (const auto& state : builder.CreatedStates()) aliases.push_back(state->GetStateAlias());
  EXPECT_EQ(aliases, (std::vector<std::string>{"app_launch", "hide_loader", "dev_content_init", "post_launch",
                                               "configure_emulator_state", "prepare_level_state_emulator",
                                               "level_creation", "initialize_emulator_state", "gameplay",
                                               "level_exit_destroy", "clear_gameplay_resources", "quit_state"}));
  // Each state leads to the next; the pool clearing loops back to the level creation or quits.
  for (std::size_t i = 0; i + 2 < aliases.size(); ++i) {
    // With 12 states the index runs from 0 to 9, which leaves out clear_gameplay_resources (10)
    // with its two ways out and quit_state (11). The bound adds 2 to i because subtracting from an
    // unsigned size would wrap around on a short list.
    const auto& transitions = builder.CreatedStates()[i]->GetTransitions();
    // A fatal check, because the next line reads element 0 and an empty list would make that
    // undefined behaviour.
    ASSERT_EQ(transitions.size(), 1u) << aliases[i];
    EXPECT_EQ(transitions[0]->GetTo()->GetStateAlias(), aliases[i + 1]) << aliases[i];
  }
  // The order of the two transitions is part of the contract: going back to the level creation is
  // listed before quitting.
  const auto& loop = builder.State("clear_gameplay_resources")->GetTransitions();
  ASSERT_EQ(loop.size(), 2u);
  EXPECT_EQ(loop[0]->GetTo()->GetStateAlias(), "level_creation");
  EXPECT_EQ(loop[1]->GetTo()->GetStateAlias(), "quit_state");
  // A transition holds when each of its predicates returns true, so one without predicates holds
  // at once.
  auto holds = [](const foundation::TransitionPtr& t) {
    for (const auto& p : t->GetPredicates())
      if (!p()) return false;
    return true;
  };
  // The count is asked only after a battle: with none configured (0) one battle is still played,
  // and then the run quits.
  EXPECT_FALSE(holds(loop[0]));
  EXPECT_TRUE(holds(loop[1]));
}

TEST_F(BattleEmulatorFlowTest, ConfigureMakesBothSidesComputerDrivenWithTheConfiguredTanks) {
  BattleEmulatorConfig config;
  config.terrainName = "twin_peaks";
  config.leftTankId = "vask";
  config.rightTankId = "bruno";
  // Left and right get different values throughout, so an implementation that swapped the sides
  // would be caught.
  config.rightAiDifficulty = 6;
  config.leftTankPromotion = 2;
  config.timeScale = 4.0f;
  auto state = std::make_shared<ConfigureEmulatorState>();
  // The state gets a new manager and no garage services, which is what makes OnEnter throw below.
  state->Initialize(config, std::make_shared<BattleEmulatorManager>());
  // Without the garage services the step fails, after the overrides are set.
  EXPECT_THROW(state->OnEnter(), std::runtime_error);
  using Overrides = foundation::OverrideDevContentProperties;
  // The getters return optionals. Comparing with an optional that holds false tells "set to
  // computer control" apart from "never set", which a plain truth test would mix up.
  EXPECT_EQ(Overrides::isPlayerControlledLeftTank(), std::optional<bool>(false));
  EXPECT_EQ(Overrides::isPlayerControlledRightTank(), std::optional<bool>(false));
  EXPECT_EQ(Overrides::PreAssembledTerrainId(), "twin_peaks");
  EXPECT_EQ(Overrides::LeftTankId(), "vask");
  EXPECT_EQ(Overrides::RightTankId(), "bruno");
  EXPECT_EQ(Overrides::RightAiDifficulty(), std::optional<int>(6));
  EXPECT_EQ(Overrides::LeftTankPromotion(), std::optional<int>(2));
  EXPECT_TRUE(Overrides::IsBattleEmulatorActive());
  // The time scale is a float in the config and a double in the clock; 4 is exact in both, so the
  // comparison loses nothing.
  EXPECT_DOUBLE_EQ(engine::Time::GetTimeScale(), 4.0);
}

TEST_F(BattleEmulatorFlowTest, TheCommandLineOverridesCountAndTimeScaleOnly) {
  BattleEmulatorConfig config;
  BattleEmulatorRunOptions options;
  // The time scale option is left unset at first, so ApplyTo has to keep the config's own 1.0.
  // Once it is set to 8, a second ApplyTo on the same config replaces it.
  options.battles = 100;
  options.ApplyTo(config);
  EXPECT_EQ(config.battlesCount, 100);
  EXPECT_FLOAT_EQ(config.timeScale, 1.0f);
  options.timeScale = 8.0f;
  options.ApplyTo(config);
  EXPECT_FLOAT_EQ(config.timeScale, 8.0f);
}

// The real battle loop with no level manager behind it: every level creation fails, as a level
// that cannot load does in the game.
class BattleEmulatorFailureTest : public teams::testing::GarageTest {
 protected:
  // The garage fixture starts first because the battle manager is later given its tanks_, power_
  // and bonuses_. TearDown runs the other way round and ends with the base class.
  void SetUp() override {
    GarageTest::SetUp();
    StartGarage();
    engine::SceneManager::Reset();
    foundation::OverrideDevContentProperties::ResetForTests();
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Game Flow");
    loader_ = engine::GameObject::Create("Loader")->AddComponent<flow::LoaderScreenManager>();
    devContent_ = engine::GameObject::Create("CustomDevContent");
    // The process id keeps test processes that run at the same time out of each other's logs. Ids
    // get reused, so a folder left by an aborted run is deleted before the test starts.
    folder_ = std::filesystem::temp_directory_path() / ("qm_emulator_flow_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    foundation::OverrideDevContentProperties::ResetForTests();
    engine::SceneManager::Reset();
    GarageTest::TearDown();
  }
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  std::shared_ptr<flow::LoaderScreenManager> loader_;
  std::shared_ptr<engine::GameObject> devContent_;
  std::filesystem::path folder_;
};

TEST_F(BattleEmulatorFailureTest, AFailingBattleIsLoggedWithItsCauseTornDownAndTheNextOneStarts) {
  BattleEmulatorConfig config;
  config.battlesCount = 2;
  config.leftTankId = "vask";
  config.rightTankId = "bruno";
  BattleEmulatorFlowBuilder builder{config, 11u};
  builder.SetSequencer(sequencer_);
  builder.SetDataStateService(std::make_shared<framework::DataStateService>());
  builder.SetLoaderScreenManager(loader_);
  builder.SetDevContentTemplate(devContent_);
  builder.Build();
  // The builder owns the manager its states work with, so the test sets up that one and does not
  // create its own.
  auto& manager = *builder.Manager();
  // The data folder is set before Initialize, because the log file's path is built under it.
  manager.SetDataFolder(folder_);
  manager.Initialize(*tanks_, *power_, *bonuses_, nullptr, config);
  // -1 stands for "not quit yet": the frame loop below runs while the code is negative, and a run
  // that never quits leaves -1 for the expectation to report.
  int exitCode = -1;
  // The callback records the exit code so the test can check it. The cast is unchecked, so the
  // state behind this alias has to be a QuitState.
  std::static_pointer_cast<QuitState>(builder.State("quit_state"))->Quit = [&](int code) { exitCode = code; };
  std::vector<std::string> entered;
  // Subscribed before SetState, or the first level_creation would be missing from the list.
  sequencer_->OnEnterState().Subscribe(
      [&](const foundation::StatePtr& state) { entered.push_back(state->GetStateAlias()); });

  // Two failures are expected, so their log output is kept off standard error during the run and
  // switched on again afterwards.
  engine::SetLogToStandardError(false);
  // The run starts at the level creation and skips the launch and configure states, which is why
  // the manager was initialized by hand above.
  sequencer_->SetState(builder.State("level_creation"), nullptr);
  // The limit of 60 frames turns a stuck flow into failed expectations instead of a hanging test.
  for (int frame = 0; frame < 60 && exitCode < 0; ++frame) {
    engine::FrameLoop::StepFrames(1);
    // Work queued for the main thread is run after each frame, so the flow can go on with it in
    // the next one.
    engine::MainThreadDispatcher::RunPending();
  }
  engine::SetLogToStandardError(true);

  EXPECT_EQ(exitCode, 1) << "a failed battle makes the run fail";
  // Failed battles use up the configured count: two battles, both failed, give 2 for the counter
  // and 2 for the failures.
  EXPECT_EQ(manager.BattleCounter(), 2);
  EXPECT_EQ(manager.FailedBattles(), 2);
  EXPECT_FALSE(manager.IsBattleInProgress());
  // Each failure tore the level down and went on: the second battle started, then the run quit.
  EXPECT_EQ(entered, (std::vector<std::string>{"level_creation", "level_exit_destroy", "clear_gameplay_resources",
                                               "level_creation", "level_exit_destroy", "clear_gameplay_resources",
                                               "quit_state"}));
  std::ifstream in(manager.Logger().Path());
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Both failures are in the log, each with its cause on its line.
  std::vector<std::string> failures;
  std::istringstream lines(log);
  // getline cuts the text at line ends, so a cause written on a line of its own would not be found
  // next to its prefix. rfind with position 0 can match only at the start, which makes it a
  // starts-with test.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Battle failed: \"", 0) == 0) failures.push_back(line);
  ASSERT_EQ(failures.size(), 2u) << log;
  for (const auto& line : failures) EXPECT_NE(line.find("CreateLevelState: no level manager"), std::string::npos) << line;
  // The summary stands at the very top of the file and counts the two failed battles too.
  EXPECT_EQ(log.rfind("Fight result.\nBattles: 2\n", 0), 0u) << log;
}

}  // namespace
}  // namespace quillmoor::devtools
