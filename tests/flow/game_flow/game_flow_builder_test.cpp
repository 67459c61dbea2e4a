// The game flow graph: its inputs, its states and transitions in their order, the start-up road with
// and without the tutorial and a queued tank unlock, and the mode and store roads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/log_capture.h"
#include "engine/core/type_enum.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/preferences_store.h"
#include "flow/game_flow/advertising_manager_stand_in.h"
#include "flow/game_flow/game_flow_builder.h"
#include "flow/game_flow/gui_helpers.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/launch_states.h"
#include "flow/startup/loader_screen_manager.h"
#include "foundation/flow/flow_sequencer.h"
#include "framework/datastate/data_state_service.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/garage/tank_prefs.h"
#include "support/log_capture.h"

namespace quillmoor::flow {
namespace {

// Answers the one question the tests vary, whether the start screen is skipped; the result screen
// is never skipped.
class FakeTutorialModule : public IIntroduceGameTutorialModule {
 public:
  bool skipStartScreen = false;
  bool ShouldSkipStartScreen() const override { return skipStartScreen; }
  bool ShouldSkipResultScreen() const override { return false; }
};

// Hands out its public `module` by reference, so a test can change the answer after the builder
// has been given the service.
class FakeTutorialService : public ITutorialService {
 public:
  FakeTutorialModule module;
  const IIntroduceGameTutorialModule& IntroduceGameTutorialModule() const override { return module; }
};

// A store that starts closed and that a test can open half-way through.
class FakeStore : public meta::IStoreService {
 public:
  bool available = false;
  bool IsStoreAvailable() const override { return available; }
};

// A builder with its required inputs set and no level manager, so the menu states run in full
// while a battle's preparation ends in an exception. Tests either enter the graph and read the
// visited aliases, or look at the built transitions without entering it.
class GameFlowBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    // The preferences keep a plain pointer to this fixture's own store. GoogleTest makes a new
    // fixture for each test, so a tank queued in one test is not found by the next.
    framework::CustomPlayerPrefs::SetStore(&store_);
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Game Flow");
    loader_ = engine::GameObject::Create("Loader")->AddComponent<LoaderScreenManager>();
    devContent_ = engine::GameObject::Create("CustomDevContent");
    builder_.SetSequencer(sequencer_);
    builder_.SetDataStateService(std::make_shared<framework::DataStateService>());
    builder_.SetLoaderScreenManager(loader_);
    builder_.SetDevContentTemplate(devContent_);
    builder_.SetTutorialService(tutorial_);
    builder_.SetStoreService(store_service_);
    builder_.SetTankPrefs(tanks_);
    // Subscribed before any state is entered, so `visited_` holds each entry in order, repeats
    // included. Entries made before an exception stay in it, which the battle tests rely on.
    sequencer_->OnEnterState().Subscribe([this](const foundation::StatePtr& state) {
      visited_.push_back(state->GetStateAlias());
    });
  }
  void TearDown() override {
    // The store dies with the fixture, so the static pointer to it must be dropped first.
    framework::CustomPlayerPrefs::SetStore(nullptr);
    engine::SceneManager::Reset();
  }
  // The road from "post_launch" once the launcher and the states before it have closed.
  void RunFromPostLaunch() {
    // The states do not exist until Build has made them, so the lookup below depends on this call.
    builder_.Build();
    // No frame is stepped afterwards: a state that closes during its own entry passes control
    // straight on, so by the time this call returns the sequencer has walked as far as a state
    // that waits, such as "main_screen".
    sequencer_->SetState(builder_.State("post_launch"));
  }

  engine::PreferencesStore store_;
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  std::shared_ptr<LoaderScreenManager> loader_;
  std::shared_ptr<engine::GameObject> devContent_;
  // These are kept under their concrete types as well as being given to the builder, so a test can
  // still change the answers of the very objects the builder holds.
  std::shared_ptr<FakeTutorialService> tutorial_ = std::make_shared<FakeTutorialService>();
  std::shared_ptr<FakeStore> store_service_ = std::make_shared<FakeStore>();
  std::shared_ptr<settings::TankPrefs> tanks_ = std::make_shared<settings::TankPrefs>();
  GameFlowBuilder builder_;
  std::vector<std::string> visited_;
};

TEST_F(GameFlowBuilderTest, BuildNamesTheFirstMissingInputAndBuildsNothing) {
  // A second builder with no inputs; the fixture's own one already has them.
  GameFlowBuilder empty;
  std::vector<std::string> messages;
  // Adds exactly one entry per attempt, either the message or "built", so the position in
  // `messages` tells which inputs had been set by then. Another type of exception is not caught
  // and fails the test.
  auto attempt = [&] {
    try {
      empty.Build();
      messages.push_back("built");
    } catch (const GameFlowBuilderNotPreparedException& error) {
      messages.push_back(error.what());
    }
  };
  auto sequencer = std::make_shared<foundation::FlowSequencer>("Game Flow");
  attempt();
  empty.SetSequencer(sequencer);
  attempt();
  empty.SetDataStateService(std::make_shared<framework::DataStateService>());
  attempt();
  auto loaderObject = engine::GameObject::Create("Gone");
  empty.SetLoaderScreenManager(loaderObject->AddComponent<LoaderScreenManager>());
  // The builder still holds a shared pointer to this component, so a test for null alone would
  // accept it. The fourth message therefore has to repeat the third.
  engine::DestroyImmediate(*loaderObject);  // a destroyed loader counts as missing
  attempt();
  empty.SetLoaderScreenManager(loader_);
  attempt();
  // Five attempts with none, one, two, three and again three inputs set, the destroyed loader
  // being the third at first. The dollar sign belongs to the first message and is compared as
  // written.
  EXPECT_EQ(messages, (std::vector<std::string>{"$Sequencer is not set for GameFlowBuilder.",
                                                "DataStateService is not set for GameFlowBuilder.",
                                                "LoaderScreenManager is not set for GameFlowBuilder.",
                                                "LoaderScreenManager is not set for GameFlowBuilder.",
                                                "DevContentTemplate is not set for GameFlowBuilder."}));
  // The inputs are checked before the first state is made, so a failed Build leaves the sequencer
  // as it was.
  EXPECT_TRUE(sequencer->GetStates().empty());
  EXPECT_THROW(empty.Run(), GameFlowBuilderNotPreparedException);
  EXPECT_STREQ(GameFlowBuilderNotPreparedException().what(), "GameFlowBuilder necessary properties not set.");
}

TEST_F(GameFlowBuilderTest, StatesAndTransitionsAreMadeInTheirOrder) {
  builder_.Build();
  std::vector<std::string> aliases;
  // This is the order of creation, not the order in which the flow runs: "dev_content_create" is
  // made first, yet the flow starts at "app_launch". States inside the mode sequences, such as
  // "start_level_interstitial_state", are not in this list.
  for (const auto& state : builder_.CreatedStates()) aliases.push_back(state->GetStateAlias());
  EXPECT_EQ(aliases, (std::vector<std::string>{
                         "dev_content_create", "app_launch", "block_banner", "dev_content_init", "post_launch",
                         "pre_main_screen_state", "try_unlock_tank", "store_main_screen", "store_upgrade_main_screen",
                         "store_upgrade_tank_selection", "upgrade_main_screen", "main_screen", "game_mode",
                         "upgrade_tank_selection", "tank_selection", "progression", "tournament",
                         "main_screen_campaign_map_state", "game_mode_screen_campaign_map_state",
                         "main_screen_versus_friend_selection", "game_mode_screen_versus_friend_selection",
                         "restart_level_state", "restart_tutorial_level"}));
  EXPECT_NE(std::dynamic_pointer_cast<LauncherState>(builder_.State("app_launch")), nullptr);
  EXPECT_EQ(builder_.FirstState(), builder_.State("app_launch"));
  EXPECT_EQ(builder_.GetLauncherState(), builder_.State("app_launch"));

  // The 29 transitions, each as (from, to, alias); the mode roads come after them.
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"app_launch", "block_banner", ""},
      {"block_banner", "dev_content_create", ""},
      {"dev_content_create", "dev_content_init", ""},
      {"dev_content_init", "post_launch", ""},
      {"post_launch", "pre_main_screen_state", ""},
      {"post_launch", "start_level_interstitial_state", ""},
      {"main_screen", "tank_selection", "to_tank_selection"},
      {"main_screen", "progression", "to_progression"},
      {"main_screen", "store_main_screen", "to_store"},
      {"main_screen", "game_mode", "to_game_mode_select"},
      {"main_screen", "tournament", "to_tournament"},
      {"main_screen", "upgrade_main_screen", "to_upgrade"},
      {"game_mode", "pre_main_screen_state", "to_main_menu"},
      {"tank_selection", "pre_main_screen_state", ""},
      {"tank_selection", "upgrade_tank_selection", "to_upgrade"},
      {"upgrade_tank_selection", "pre_main_screen_state", ""},
      {"upgrade_tank_selection", "tank_selection", "to_tank_selection"},
      {"upgrade_tank_selection", "store_upgrade_tank_selection", "to_store"},
      {"upgrade_main_screen", "pre_main_screen_state", ""},
      {"upgrade_main_screen", "pre_main_screen_state", "to_main_menu"},
      {"upgrade_main_screen", "store_upgrade_main_screen", "to_store"},
      {"store_upgrade_main_screen", "upgrade_main_screen", ""},
      {"store_upgrade_tank_selection", "upgrade_tank_selection", ""},
      {"progression", "pre_main_screen_state", ""},
      {"store_main_screen", "pre_main_screen_state", ""},
      {"tournament", "pre_main_screen_state", ""},
      {"try_unlock_tank", "pre_main_screen_state", ""},
      {"pre_main_screen_state", "try_unlock_tank", ""},
      {"pre_main_screen_state", "main_screen", ""}};
  ASSERT_EQ(expected.size(), 29u);
  // Counts the rows already seen for each source state, starting from 0. Rows of different states
  // may thus be mixed freely, but those of one state must stand in the order of its transitions:
  // "pre_main_screen_state" has "try_unlock_tank" at index 0 and "main_screen" at index 1, and
  // both have an empty alias.
  std::map<std::string, std::size_t> next;
  for (const auto& [from, to, alias] : expected) {
    const auto& transitions = builder_.State(from)->GetTransitions();
    const std::size_t index = next[from]++;
    // Must stop the test here, as the lines below index the vector without a check of their own.
    ASSERT_LT(index, transitions.size()) << from;
    EXPECT_EQ(transitions[index]->GetTo()->GetStateAlias(), to) << from << " #" << index;
    EXPECT_EQ(transitions[index]->GetAlias(), alias) << from << " #" << index;
    EXPECT_EQ(transitions[index]->GetPriority(), foundation::TransitionPriority::Medium);
  }
  // Only the mode roads follow, on the three states that have them.
  for (const auto& [from, count] : next) {
    const std::size_t total = builder_.State(from)->GetTransitions().size();
    const bool hasModeRoads = from == "main_screen" || from == "game_mode";
    // "main_screen" has 6 rows above and 5 mode roads, 11 in all; "game_mode" has 1 + 5 = 6. The
    // third state with mode roads is "restart_level_state", which is not a source in the table, so
    // this loop does not reach it.
    EXPECT_EQ(total, count + (hasModeRoads ? 5u : 0u)) << from;
  }
}

TEST_F(GameFlowBuilderTest, WithoutTheTutorialSkipTheStartGoesToTheMainScreen) {
  RunFromPostLaunch();
  // Nothing is queued in the fresh store, so "pre_main_screen_state" passes over "try_unlock_tank"
  // and goes straight on.
  EXPECT_EQ(visited_, (std::vector<std::string>{"post_launch", "pre_main_screen_state", "main_screen"}));
}

TEST_F(GameFlowBuilderTest, WhileTheTutorialSkipsTheStartScreenTheStartGoesIntoTheTutorial) {
  // Set before the run, because "post_launch" chooses its road while RunFromPostLaunch is still
  // working.
  tutorial_->module.skipStartScreen = true;
  // This graph has no level manager, so the tutorial battle's preparation fails past the interstitial.
  try {
    RunFromPostLaunch();
  } catch (const std::exception&) {
  }
  // An assertion that stops the test, since the two entries are read by index next. How many more
  // states were entered before the exception is left open.
  ASSERT_GE(visited_.size(), 2u);
  EXPECT_EQ(visited_[0], "post_launch");
  EXPECT_EQ(visited_[1], "start_level_interstitial_state");
  // After the tutorial: the menu, or the tutorial again when a restart of the same mode was asked.
  const auto* tutorial = builder_.GetTutorialSequence();
  ASSERT_NE(tutorial, nullptr);
  // The restart is listed ahead of the menu, and the order is checked by index because neither
  // road is looked up by alias.
  const auto& after = tutorial->GetFinalState()->GetTransitions();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]->GetTo()->GetStateAlias(), "restart_tutorial_level");
  EXPECT_EQ(after[1]->GetTo()->GetStateAlias(), "pre_main_screen_state");
  // The restart state leads to the sequence's own start state, compared by pointer, so an equal
  // alias on another state would not pass.
  EXPECT_EQ(builder_.State("restart_tutorial_level")->GetTransitions().front()->GetTo(), tutorial->GetStartState());
}

TEST_F(GameFlowBuilderTest, AQueuedTankUnlockIsShownBeforeTheMainScreen) {
  tanks_->QueueUnlockedTank("tank_2");
  tanks_->QueueUnlockedTank("tank_3");
  RunFromPostLaunch();
  // Two tanks are queued but "try_unlock_tank" is entered once, so a single visit empties the
  // queue. It then returns to "pre_main_screen_state", which finds nothing left and goes on to the
  // menu; a tank still queued would send the flow round again.
  EXPECT_EQ(visited_, (std::vector<std::string>{"post_launch", "pre_main_screen_state", "try_unlock_tank",
                                                "pre_main_screen_state", "main_screen"}));
  EXPECT_FALSE(tanks_->TryGetNextQueuedUnlockedTank().has_value());
}

TEST_F(GameFlowBuilderTest, VersusFriendAsksNoChargeAndTheOtherModesAskOne) {
  RunFromPostLaunch();
  // The counter is static and may already have been raised by an earlier test, so only the
  // difference from this value means anything.
  const int before = ChargesGuiHelper::ValidationsCount();
  // Through its selection state into the mode's own start; without a level manager the preparation
  // stops with the cause.
  EXPECT_THROW(builder_.GoToGameMode(GameMode::VersusFriend, nullptr), std::runtime_error);
  EXPECT_EQ(ChargesGuiHelper::ValidationsCount(), before);
  // Searching for the preparation from this position onwards, rather than from the beginning,
  // proves that it came after the selection screen.
  const auto selection = std::find(visited_.begin(), visited_.end(), "main_screen_versus_friend_selection");
  ASSERT_NE(selection, visited_.end());
  EXPECT_NE(std::find(selection, visited_.end(), "prepare_versus_friend_level_state"), visited_.end());
  visited_.clear();
  // The exception left the sequencer inside the versus friend road, so it is put back on the menu
  // before the second mode is tried. The list was cleared so that the check below sees the second
  // road alone.
  sequencer_->SetState(builder_.State("main_screen"));
  // The common road enters the start of its battle; without a level manager the preparation stops
  // with the cause.
  EXPECT_THROW(builder_.GoToGameMode(GameMode::Common, nullptr), std::runtime_error);
  // The charge is asked for before the battle is prepared, so it counts although the preparation
  // then fails.
  EXPECT_EQ(ChargesGuiHelper::ValidationsCount(), before + 1);
  EXPECT_NE(std::find(visited_.begin(), visited_.end(), "start_level_interstitial_state"), visited_.end());
  // For the campaign the answer depends on the second argument, so both values are tried.
  EXPECT_FALSE(GameModesGuiHelper::ShouldValidateCharges(GameMode::Campaign, false));
  EXPECT_TRUE(GameModesGuiHelper::ShouldValidateCharges(GameMode::Campaign, true));
  // None is a value of the enum without a road, so asking for it is an error rather than a silent
  // stay on the current state.
  EXPECT_THROW(builder_.GoToGameMode(GameMode::None, nullptr), std::out_of_range);
}

// The mode roads: each menu reaches the campaign through its own map copy and versus friend through
// its own selection copy; a copy that starts no battle returns where it came from; every mode's
// sequence ends in a restart only when a restart of that mode was asked.
TEST_F(GameFlowBuilderTest, TheModeRoadsGoThroughTheMenusOwnMapAndSelectionAndBackAndEndInARestartOrTheMenu) {
  builder_.Build();
  // Returns the target of the first transition with that alias. A missing road gives "none", which
  // then shows up in the failure message.
  auto to = [this](const std::string& from, const std::string& alias) {
    for (const auto& transition : builder_.State(from)->GetTransitions())
      if (transition->GetAlias() == alias) return transition->GetTo()->GetStateAlias();
    return std::string("none");
  };
  // Targets are compared by alias, not by object: random insanity and common both start at a state
  // named "start_level_interstitial_state", so these rows do not show which sequence it belongs
  // to. A restart goes through the main screen's copies even when the battle was begun from
  // "game_mode".
  const std::tuple<std::string, std::string, std::string> roads[] = {
      {"main_screen", "to_campaign_mode", "main_screen_campaign_map_state"},
      {"game_mode", "to_campaign_mode", "game_mode_screen_campaign_map_state"},
      {"restart_level_state", "to_campaign_mode", "main_screen_campaign_map_state"},
      {"main_screen", "to_versus_friend_level", "main_screen_versus_friend_selection"},
      {"game_mode", "to_versus_friend_level", "game_mode_screen_versus_friend_selection"},
      {"restart_level_state", "to_versus_friend_level", "main_screen_versus_friend_selection"},
      {"main_screen", "to_competition_level", "start_level_interstitial_state_dummy"},
      {"restart_level_state", "to_random_insanity_level", "start_level_interstitial_state"},
      {"game_mode", "to_common_level", "start_level_interstitial_state"}};
  for (const auto& [from, alias, target] : roads) EXPECT_EQ(to(from, alias), target) << from << " " << alias;

  // A copy closing without a battle: back to its menu (checked with the flag both ways).
  const std::tuple<std::string, std::string, std::string> copies[] = {
      {"main_screen_campaign_map_state", "start_level_interstitial_state", "pre_main_screen_state"},
      {"game_mode_screen_campaign_map_state", "start_level_interstitial_state", "game_mode"},
      {"main_screen_versus_friend_selection", "start_level_interstitial_state", "pre_main_screen_state"},
      {"game_mode_screen_versus_friend_selection", "start_level_interstitial_state", "game_mode"}};
  for (const auto& [from, battle, back] : copies) {
    SCOPED_TRACE(from);
    auto state = builder_.State(from);
    // Each state in the table is of one of these two types, so one cast succeeds and the other
    // gives null and is passed over.
    auto setFlag = [&state](bool value) {
      if (auto map = std::dynamic_pointer_cast<CampaignMapScreenState>(state)) map->ShouldStartLevel = value;
      if (auto selection = std::dynamic_pointer_cast<VersusFriendSelectionScreenState>(state))
        selection->ShouldStartLevel = value;
    };
    // Works out which road a closing state would take without entering it, which would need a
    // level manager for the battle. Transitions with an alias are left out, as they are fired by
    // name; of the others, the first whose predicates hold is taken.
    auto taken = [&state] {
      for (const auto& transition : state->GetTransitions())
        if (transition->GetAlias().empty() && transition->CheckPredicates()) return transition->GetTo()->GetStateAlias();
      return std::string("none");
    };
    // Trying both values shows that the flag alone decides: for
    // "game_mode_screen_campaign_map_state", true leads to the battle and false to "game_mode".
    setFlag(true);
    EXPECT_EQ(taken(), battle);
    setFlag(false);
    EXPECT_EQ(taken(), back);
  }

  // The ends: the restart only when the next mode equals the current one.
  for (GameMode mode : {GameMode::Campaign, GameMode::Competition, GameMode::VersusFriend, GameMode::RandomInsanity}) {
    SCOPED_TRACE(engine::EnumToString(mode));
    const auto& ends = builder_.Sequence(mode)->GetFinalState()->GetTransitions();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0]->GetTo()->GetStateAlias(), "restart_level_state");
    EXPECT_EQ(ends[1]->GetTo()->GetStateAlias(), "pre_main_screen_state");
    // No level manager here: no restart can be asked, so the menu.
    EXPECT_FALSE(ends[0]->CheckPredicates());
    EXPECT_TRUE(ends[1]->CheckPredicates());
  }
}

TEST_F(GameFlowBuilderTest, TheStoreBeforeItOpensIsLoggedAndTheMainScreenStays) {
  RunFromPostLaunch();
  auto main = std::dynamic_pointer_cast<MainScreenState>(builder_.State("main_screen"));
  {
    // Captures the log for the closed store only; the block ends before the store opens.
    testing::LogCapture log;
    main->OnStoreClicked(meta::StoreTabType::Hard);
    EXPECT_TRUE(log.Contains("Store isn't available but GameFlowBuilder trying to perform transition to_store"));
    EXPECT_EQ(sequencer_->GetCurrentState(), main);
  }
  // Opened long after Build, so the click below passes only if the builder asks the service at the
  // time of the click and does not keep an earlier answer.
  store_service_->available = true;
  main->OnStoreClicked(meta::StoreTabType::Hard);
  auto store = std::dynamic_pointer_cast<StoreState>(builder_.State("store_main_screen"));
  EXPECT_EQ(sequencer_->GetCurrentState(), store);
  EXPECT_EQ(store->OpeningTabType, meta::StoreTabType::Hard);
  // Closing leads through "pre_main_screen_state", and with no tank queued that state passes on to
  // the main screen within this call.
  store->CloseState();
  EXPECT_EQ(visited_.back(), "main_screen");
}

TEST_F(GameFlowBuilderTest, TheUpgradeOpenedFromTheTankSelectionReturnsThere) {
  RunFromPostLaunch();
  auto main = std::dynamic_pointer_cast<MainScreenState>(builder_.State("main_screen"));
  main->OnTankSelectionClicked();
  // The chosen id has to travel with the transition into the upgrade state, which is checked
  // below.
  std::dynamic_pointer_cast<TankSelectionState>(builder_.State("tank_selection"))->OnSelected("tank_4");
  auto upgrade = std::dynamic_pointer_cast<UpgradeState>(builder_.State("upgrade_tank_selection"));
  EXPECT_EQ(sequencer_->GetCurrentState(), upgrade);
  EXPECT_EQ(upgrade->NotValidatedTankId, "tank_4");
  // The upgrade screen exists as two states, one per menu. This one has its own
  // "to_tank_selection" road; "upgrade_main_screen" has none and leads back to the main menu.
  upgrade->OnCloseRequested();
  EXPECT_EQ(visited_.back(), "tank_selection");
}

TEST_F(GameFlowBuilderTest, TheBannerLockKeepsItsReason) {
  auto ads = std::make_shared<AdvertisingManagerStandIn>();
  builder_.Build();
  auto block = std::dynamic_pointer_cast<ChangeAdsBlockingState>(builder_.State("block_banner"));
  // Given to the state after Build has made it and before it is entered, since the lock is taken
  // on entry.
  block->AdvertisingManager = ads;
  sequencer_->SetState(block);
  EXPECT_EQ(ads->LockReasons(analytics::AdModule::Banner), std::set<std::string>{"GUI"});
  EXPECT_FALSE(ads->IsBannerVisible());
  // A lock is held under a reason, and the banner shows again once the set of reasons is empty.
  // "GUI" is the only one here, so removing it is enough; under another reason the lock would
  // stay.
  ads->UnlockAd(analytics::AdModule::Banner, "GUI");
  EXPECT_TRUE(ads->IsBannerVisible());
  // The developer menu was made from its template and kept across scene loads.
  auto created = builder_.GetCreateDevContentState()->DevContentInstance();
  // The instance exists because entering "block_banner" did not stop there: the state closed and
  // the flow went on into "dev_content_create".
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetScene(), &engine::SceneManager::GetPersistentScene());
}

TEST_F(GameFlowBuilderTest, ABattleFinishFiresTheTransitionOfItsResult) {
  std::vector<std::string> fired;
  auto callbacks = LevelCallbackSettingsHelper::CreateSettings(
      GameMode::Common, [&](const std::string& alias) { fired.push_back(alias); }, nullptr);
  // Four results and one direct exit give five entries. The last two are equal, because leaving
  // the level fires the same alias as a finish with Exit.
  for (auto result : {LevelResultType::Success, LevelResultType::Fail, LevelResultType::Draw, LevelResultType::Exit})
    callbacks->OnFinishRequested(result);
  callbacks->OnExitLevelRequested();
  EXPECT_EQ(fired, (std::vector<std::string>{"to_level_win_result", "to_level_fail_result", "to_level_draw_result",
                                             "to_level_exit", "to_level_exit"}));
  // The converter itself throws for None, while the callback below catches this case and turns it
  // into a log entry.
  EXPECT_THROW(TypeConverter::GetTransitionForResult(LevelResultType::None), std::out_of_range);
  // A finish without a result is logged and fires nothing, inside the level hub's raise too.
  quillmoor::testing::LogCapture log;
  EXPECT_NO_THROW(callbacks->OnFinishRequested(LevelResultType::None));
  // Still the five from above, so the finish without a result added none.
  EXPECT_EQ(fired.size(), 5u);
  EXPECT_TRUE(log.Contains("FinishLevel(None)"));
}

}  // namespace
}  // namespace quillmoor::flow
