// A battle's way out through the common sequence: the four result chains state by state, the
// win's skip flag read on every win, the exit popup on the way out, the restart's next mode, the
// analytics of each outcome and the result data of another mode.

#include <gtest/gtest.h>

#include "engine/async/main_thread_dispatcher.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/flow/levels/level.h"
#include "battle/flow/rewards/level_reward_generators.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/game_flow/mode_level_sequences.h"
#include "flow/game_flow/prematch_states.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "ui/popups/prematch_screen.h"
#include "flow/game_flow/advertising_manager_stand_in.h"
#include "flow/game_flow/result_doubling.h"
#include "settings/saved/store/ads_prefs.h"
#include "flow/game_flow/result_sequences.h"
#include "flow/game_flow/tutorial_level_sequence.h"
#include "flow/level/game_mode_module.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/services/cached_services.h"
#include "support/log_capture.h"
#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/container/services.h"
#include "engine/scene/serialization.h"
#include "settings/saved/modes/mode_stage_prefs.h"
#include "settings/saved/modes/random_insanity_mode_prefs.h"
#include "contracts/settings/player_prefs_service.h"
#include "settings/saved/garage/tank_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "ui/popups/common_popup.h"
#include "ui/popups/game_mode_selection_screen.h"

namespace quillmoor::flow {
namespace {

// Drives the result part of the common level sequence, and the pre-result and post-result states
// of other modes, against fakes for the level manager, the UI and the services. The fixture
// installs the fakes as the global service container and gives them one shared log, to which
// entered states add their aliases, so a single list shows states, shows, hides and the level's
// destruction in order. A battle test calls EnterBattle, raises the end with Finish, reads the log
// with Taken, and then plays the player by invoking callbacks found in the settings the UI was
// shown with. Tests that touch saved state install a local preferences store first and remove it
// at the end.
class NoLevel final : public level::ILevel {
 public:
  level::ILevelFlowEvents* GetLevelFlowEvents() const override { return nullptr; }
  const std::string& Type() const override { return name_; }
  const std::string& LevelName() const override { return name_; }
  teams::TeamManager* GetTeamManager() const override { return nullptr; }
  engine::Camera* MainCamera() const override { return nullptr; }
  terrain::TerrainController* Terrain() const override { return nullptr; }
  level::IBaseLevelEvents* BaseLevelFlowEvents() const override { return nullptr; }
  weapons::IExternalAffectEvents* AffectEvents() const override { return nullptr; }
  level::IReadOnlyPerfectEvents* PerfectEvents() const override { return nullptr; }
  vehicles::IBoosterEvents* BoosterEvents() const override { return nullptr; }
  level::IBonusBoxEvents* BonusBoxEvents() const override { return nullptr; }
  std::string CurrentColorSchemeId() const override { return {}; }
  const terrain::ColorScheme* CurrentColorScheme() const override { return nullptr; }
  int TotalTerrainObjectsDestroyed() const override { return 0; }
  std::string TerrainId() const override { return {}; }
  level::WindPowerCalculator* GetWindPowerCalculator() const override { return nullptr; }
  void Deinitialize() override {}
  std::shared_ptr<level::ILevelResultData> GetResultData(LevelResultType) override { return nullptr; }
  void InitializeUntyped(const std::shared_ptr<level::ILevelInitData>&) override {}

 private:
  // Type and LevelName return references, so the string has to live as long as the level and can't
  // be a temporary.
  std::string name_ = "test_level";
};

// Stands in for the battle's owner. A test places the level, the flow takes it away through
// DestroyCurrentLevel, and CompleteLevel builds the result data that the result screen later
// receives. The public vectors record what the flow asked for, and tests clear them between cases
// because one manager serves a whole test.
class FakeLevelManager final : public ILevelManager {
 public:
  int AddOnLevelFinished(LevelFinishedEvent handler) override {
    // Tokens start at 1 because the counter is raised before use: the first subscriber gets 1, the
    // second 2. The 0 returned by the other Add methods therefore can't match a finished handler.
    finished_[++next_] = std::move(handler);
    return next_;
  }
  void RemoveOnLevelFinished(int token) override { finished_.erase(token); }
  int AddOnLevelCreated(LevelEvent) override { return 0; }
  void RemoveOnLevelCreated(int) override {}
  int AddOnLevelDestroyed(LevelEvent) override { return 0; }
  void RemoveOnLevelDestroyed(int) override {}
  std::shared_ptr<level::ILevel> CurrentLevel() const override { return level; }
  settings::LevelType CurrentLevelType() const override { return settings::LevelType::Common; }
  std::shared_ptr<level::ILevelInitData> CurrentLevelInitData() const override { return nullptr; }
  std::shared_ptr<level::ILevelResultData> LastPlayedLevelResultData() const override { return resultData; }
  GameModeModule* GetGameModeModule() const override { return &module; }
  engine::Task<std::shared_ptr<level::ILevel>> CreateLevelWith(std::shared_ptr<level::ILevelInitData>, LevelFinder,
                                                               engine::CancellationToken) override {
    // An already finished task, so a state awaiting the level isn't held up here. It hands back
    // whatever level the test has placed, which may be null.
    return engine::Task<std::shared_ptr<level::ILevel>>::FromResult(level);
  }
  engine::Task<void> DestroyCurrentLevel(engine::CancellationToken) override {
    log->push_back("destroyed");
    // After this CurrentLevel returns null, so a test has to place a new level before it raises
    // the end of another battle.
    level.reset();
    return engine::Task<void>::CompletedTask();
  }
  void CompleteLevel(settings::LevelResultType result) override {
    completed.push_back(result);
    auto data = std::make_shared<level::CommonLevelResultData>(result, nullptr);
    // The data shares the test's reward list instead of building its own. A test that keeps its
    // pointer to the list can therefore see later changes, such as medals raised from 12 to 24 by
    // a video.
    data->SetRewards(rewards);
    resultData = data;
  }
  void ApplyNewColorScheme(const std::string&) override {}
  void SendLevelFinishAnalytics(LevelAnalyticsResult reason) override { finishAnalytics.push_back(reason); }

  // The battle raises its end.
  void Finish(LevelResultType result) {
    // Iterates over a copy, since a handler can move the flow out of the battle, and a state that
    // then unsubscribes would erase from the map during the loop. The level must be set before
    // this is called, because the handlers receive a reference to it.
    auto handlers = finished_;
    for (auto& [token, handler] : handlers) handler(*level, result);
  }

  std::shared_ptr<level::ILevel> level;
  std::shared_ptr<level::ILevelResultData> resultData;
  // What the next completed battle earned (none unless a test sets it).
  std::shared_ptr<level::ILevelResultRewards> rewards;
  // Mutable because the const getter hands out a non-const pointer, through which the states
  // change the current and next mode.
  mutable GameModeModule module{GameMode::Common};
  std::vector<LevelResultType> completed;
  std::vector<LevelAnalyticsResult> finishAnalytics;
  // Points at the fixture's log and isn't owned. SetUp fills it in before a flow can run, and
  // DestroyCurrentLevel uses it without a null check.
  std::vector<std::string>* log = nullptr;

 private:
  std::map<int, LevelFinishedEvent> finished_;
  int next_ = 0;
};

// Shows nothing; records shows and hides and calls the hidden callbacks at once.
class RecordingUi final : public ui::IUiManager {
 public:
  std::shared_ptr<engine::Camera> UiCamera() const override { return nullptr; }
  void Hide(std::string_view alias, ui::UiCallback hide, ui::UiCallback hidden) override {
    // The entry is written and the item removed before the callbacks run. A hidden callback may
    // move the flow on at once, so "hide Result_Screen_Win" has to be in the log ahead of the
    // aliases of the states that follow it.
    log->push_back("hide " + std::string(alias));
    active.erase(std::string(alias));
    if (hide) hide();
    if (hidden) hidden();
  }
  void HideLast(ui::UiCallback, ui::UiCallback) override {}
  bool HasActiveItem(std::string_view alias) const override { return active.contains(std::string(alias)); }
  std::shared_ptr<ui::IUiItem> ShowItem(std::string_view alias, std::shared_ptr<ui::IUiItemSettings> itemSettings,
                                        const ui::UiItemTypeCheck&, ui::UiCallback, ui::UiCallback) override {
    // The two callbacks passed to ShowItem are dropped, and no item is returned. A state that
    // waits for its screen to appear is released by the test through a callback inside the
    // settings, such as OnShown.
    log->push_back("show " + std::string(alias));
    active.insert(std::string(alias));
    settings[std::string(alias)] = std::move(itemSettings);
    return nullptr;
  }
  std::set<std::string> active;
  // Entries outlive Hide, which touches only the active set. Tests can still reach the callbacks
  // of a closed item, but a test that checks an item was not shown again has to erase the old
  // entry first.
  std::map<std::string, std::shared_ptr<ui::IUiItemSettings>> settings;
  std::vector<std::string>* log = nullptr;
};

// A reward that writes down each grant as "<kind> <amount> <source>".
class RecordedReward final : public level::ILevelResultCommonReward {
 public:
  // The grants vector belongs to the test and has to outlive every grant made through this reward.
  RecordedReward(level::CommonRewardType type, int value, std::vector<std::string>* grants)
      : type_(type), value_(value), grants_(grants) {}
  level::CommonRewardType Type() const override { return type_; }
  int Value() const override { return value_; }
  void Multiply(int multiplier) override { value_ *= multiplier; }
  void ApplyPrize(const std::string& source) override {
    // Writes the amount held at the moment of the grant. With 12 medals, a grant before
    // Multiply(2) reads "Medals 12 common_level", and one after it reads "Medals 24 ads".
    grants_->push_back(engine::EnumToString(type_) + " " + std::to_string(value_) + " " + source);
  }
  std::string ToString() const override { return std::to_string(value_); }

 private:
  level::CommonRewardType type_;
  int value_;
  std::vector<std::string>* grants_;
};

// By default the tutorial changes nothing: results are shown and rewards are granted. Tests flip
// the two public flags between battles, and the getters pass on the value of that moment.
class TutorialModule final : public IIntroduceGameTutorialModule {
 public:
  bool skipResult = false;
  bool applyRewards = true;
  bool ShouldApplyRewards() const override { return applyRewards; }
  bool ShouldSkipStartScreen() const override { return false; }
  bool ShouldSkipResultScreen() const override { return skipResult; }
  bool ShouldIncrementBattleStatisticsOnFailOrExit() const override { return false; }
};
class Tutorial final : public ITutorialService {
 public:
  TutorialModule module;
  const IIntroduceGameTutorialModule& IntroduceGameTutorialModule() const override { return module; }
};

// Counts stages in plain memory, so a test can tell whether a result moved the common mode on. The
// count carries over between cases unless the test sets it back to 1.
class CommonMode final : public ICommonModeService {
 public:
  int stage = 1;
  bool HasWind() override { return false; }
  int UnlockBattlesCount() const override { return 0; }
  bool IsAvailable() const override { return true; }
  int CurrentStageIndex() const override { return stage; }
  void IncrementStage() override { ++stage; }
};

class RecordingAnalytics final : public analytics::ICustomAnalyticsService {
 public:
  // Keeps the event name and drops the parameters, so comparisons against this list check which
  // events were sent and in what order, not what they carried.
  void SendEvent(const std::string& eventName, const EventParameters&) override { events.push_back(eventName); }
  std::vector<std::string> events;
};

class CountingExperienceBonus final : public meta::IExperienceBonusService {
 public:
  void RegisterLevelAction(std::shared_ptr<const meta::IProgressionAction>) override {}
  void ResetLevelExperienceBonus() override { ++resets; }
  int resets = 0;
};

// Not started by default, so result_tournament_state passes straight on in the ordinary result
// tests. A test that sets the flag gets the screen, and the fixed 42 becomes its "42 points"
// message.
class RunningTournament final : public meta::ITournamentService {
 public:
  bool started = false;
  void AddPointsDelayed(int) override {}
  bool HasStarted() const override { return started; }
  int PointsCount() const override { return 42; }
};

// The saved state the result states read and write, over the test's store.
class NoPrefs : public settings::IPlayerPrefsService {
 public:
// The slot list macro applies this one to its entries, giving a getter that returns null for each.
// A slot added to that list gets its null getter without a change here.
#define QM_NO_PREFS(Name, Type) \
  std::shared_ptr<Type> Name() const override { return nullptr; }
  QM_PLAYER_PREFS_SLOTS(QM_NO_PREFS)
#undef QM_NO_PREFS
};
// Overrides the six slots used by the result tests and leaves the others null. The fields keep the
// concrete types while the getters return interfaces. Both tests that create one install the
// preferences store beforehand.
class ResultPrefs final : public NoPrefs {
 public:
  std::shared_ptr<settings::IBattleStatisticPrefs> BattleStatistic() const override { return statistics; }
  std::shared_ptr<settings::ICampaignModePrefs> CampaignModePrefs() const override { return campaign; }
  std::shared_ptr<settings::ICompetitionModePrefs> CompetitionModePrefs() const override { return competition; }
  std::shared_ptr<settings::IRandomInsanityModePrefs> RandomInsanityModePrefs() const override { return randomInsanity; }
  std::shared_ptr<settings::IResultScreenPrefs> ResultScreen() const override { return resultScreen; }
  std::shared_ptr<settings::ITankPrefs> Tank() const override { return tank; }
  std::shared_ptr<settings::BattleStatisticPrefs> statistics = std::make_shared<settings::BattleStatisticPrefs>();
  std::shared_ptr<settings::CampaignModePrefs> campaign = std::make_shared<settings::CampaignModePrefs>();
  std::shared_ptr<settings::CompetitionModePrefs> competition = std::make_shared<settings::CompetitionModePrefs>();
  std::shared_ptr<settings::RandomInsanityModePrefs> randomInsanity =
      std::make_shared<settings::RandomInsanityModePrefs>();
  std::shared_ptr<settings::ResultScreenPrefs> resultScreen = std::make_shared<settings::ResultScreenPrefs>();
  std::shared_ptr<settings::TankPrefs> tank = std::make_shared<settings::TankPrefs>();
};

// Hands the fakes out through the container's interface getters, while the public fields keep
// their concrete types so tests can reach flags and records. Getter and field share one object, so
// a flag set by a test is what the flow sees.
class Services final : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<meta::ITournamentService> TournamentService() override { return tournament; }
  std::shared_ptr<RunningTournament> tournament = std::make_shared<RunningTournament>();
  std::shared_ptr<analytics::ICustomAnalyticsService> CustomAnalyticsService() override { return analytics; }
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<meta::IExperienceBonusService> ExperienceBonusService() override { return experience; }
  std::shared_ptr<CountingExperienceBonus> experience = std::make_shared<CountingExperienceBonus>();
  // None unless a test starts the saved state.
  std::shared_ptr<settings::IPlayerPrefsService> PlayerPrefs() override {
    // Falls back to the base container when no saved state was set, so tests that don't care about
    // preferences run with the base behaviour.
    return prefs ? prefs : CachedServicesContainer::PlayerPrefs();
  }
  std::shared_ptr<settings::IPlayerPrefsService> prefs;
  std::shared_ptr<ICommonModeService> CommonModeService() override { return common; }
  std::shared_ptr<CommonMode> common = std::make_shared<CommonMode>();
  std::shared_ptr<ILevelManager> LevelManager() override { return levels; }
  std::shared_ptr<ui::IUiManager> UiManager() override { return ui; }
  std::shared_ptr<ITutorialService> TutorialService() override { return tutorial; }
  std::shared_ptr<FakeLevelManager> levels = std::make_shared<FakeLevelManager>();
  std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
  std::shared_ptr<Tutorial> tutorial = std::make_shared<Tutorial>();
};

class ResultSequencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_->levels->log = &log_;
    services_->ui->log = &log_;
    // Replaced before the sequence is built, so whatever its states look up, during creation or
    // later, comes from the fakes.
    foundation::CachedServices::OverrideServicesContainer(services_);
    callbacks_ = LevelCallbackSettingsHelper::CreateSettings(
        GameMode::Common, [this](const std::string& alias) { sequencer_.ExecuteTransition(alias); }, nullptr);
    sequence_ = std::make_unique<CommonLevelSequence>(sequencer_, "MainMenuPool", "GameplayPool", callbacks_);
    // Entered states write to the same log as the UI and the level manager. That is what lets a
    // test check, for example, that "destroyed" falls between won_level_destroy and
    // won_level_clear_gameplay_pool.
    sequencer_.OnEnterState().Subscribe([this](const foundation::StatePtr& state) { log_.push_back(state->GetStateAlias()); });
  }
  void TearDown() override {
    // The container is global, so a plain one is put back. Otherwise the next test would start
    // with this test's fakes.
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  }
  // A running battle under the gameplay state; the log starts after its entry.
  void EnterBattle() {
    // A new level for each battle, since the previous one was dropped when its chain destroyed it.
    // Clearing the log last removes the gameplay state's own entry, so expectations start with
    // what the battle's end causes.
    services_->levels->level = std::make_shared<NoLevel>();
    sequencer_.SetState(sequence_->GameplayState());
    log_.clear();
  }
  // The pool clears wait past a frame boundary: run what they posted.
  static void Pump() {
    // Work run in one pass may post more, so four passes follow a chain of up to four such steps.
    // If the flow gains further frame waits, the count has to grow, or the log will stop short of
    // the screen.
    for (int i = 0; i < 4; ++i) engine::MainThreadDispatcher::RunPending();
  }
  std::vector<std::string> Taken() {
    // Pumps before copying, so steps still waiting for a frame are included. Clearing afterwards
    // means the next call returns only what has happened since this one.
    Pump();
    auto taken = log_;
    log_.clear();
    return taken;
  }

  quillmoor::testing::LogCapture quiet_;
  std::shared_ptr<Services> services_ = std::make_shared<Services>();
  foundation::FlowSequencer sequencer_{"Game Flow"};
  std::shared_ptr<level::ILevelCallbackSettings> callbacks_;
  // Declared after the sequencer it was built on, so it is destroyed first.
  std::unique_ptr<CommonLevelSequence> sequence_;
  std::vector<std::string> log_;
};

// All three outcomes run one after another on the same sequencer and sequence, which also shows
// that the sequence can be entered again after a full way out. Whole logs are compared, so an
// extra, missing or reordered state fails the test.
TEST_F(ResultSequencesTest, EachOutcomeRunsItsChainInOrderAndTheScreenWaitsForThePlayer) {
  // One row follows a battle in two halves. The first list runs from Finish to the screen's show
  // entry, and screenState is the post-result state expected once the player has left the screen.
  struct Case {
    LevelResultType result;
    std::vector<std::string> untilScreen;
    std::string screenState;
    LevelAnalyticsResult analytics;
  };
  // The chains differ on purpose of the expectation, not just in their prefixes. A win alone
  // updates the skip state and closes the exit popup. A win and a draw clear the pool or resources
  // after the level is destroyed, while a fail clears them before.
  const std::vector<Case> cases = {
      {LevelResultType::Success,
       {"hide In_Game_Screen", "update_result_screen_skip_state", "close_exit_popup",
        "pre_win_result_CommonPreWinResultState", "block_banner", "won_level_destruction_fade_in", "won_level_destroy",
        "destroyed", "won_level_clear_gameplay_pool", "won_level_destruction_fade_out", "pre_result_interstitial",
        "win_result", "show Result_Screen_Win"},
       "post_win_result_CommonPostResultState",
       LevelAnalyticsResult::Complete},
      {LevelResultType::Fail,
       {"hide In_Game_Screen", "pre_fail_result_CommonPreFailResultState", "block_banner",
        "failed_level_destruction_fade_in", "failed_level_clear_gameplay_resources", "failed_level_destroy",
        "destroyed", "failed_level_destruction_fade_out", "pre_result_interstitial", "level_fail",
        "show Result_Screen_Lose"},
       "post_fail_result_CommonPostResultState",
       LevelAnalyticsResult::Fail},
      // A draw goes to analytics as a failure.
      {LevelResultType::Draw,
       {"hide In_Game_Screen", "pre_draw_result_CommonPreDrawResultState", "block_banner",
        "draw_level_destruction_fade_in", "draw_level_destroy", "destroyed", "draw_clear_gameplay_resources",
        "draw_level_destruction_fade_out", "pre_result_interstitial", "draw_result", "show Result_Screen_Draw"},
       "post_draw_result_CommonPostResultState",
       LevelAnalyticsResult::Fail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumToString(c.result));
    EnterBattle();
    services_->levels->finishAnalytics.clear();
    services_->levels->completed.clear();
    services_->levels->Finish(c.result);
    // Has to come before the screen is examined: the pump inside Taken completes the pool clears,
    // and the screen is shown after them.
    EXPECT_EQ(Taken(), c.untilScreen);
    EXPECT_EQ(services_->levels->finishAnalytics, std::vector<LevelAnalyticsResult>{c.analytics});
    EXPECT_EQ(services_->levels->completed, std::vector<LevelResultType>{c.result});
    auto* screen = ResultScreenStateBase::Current();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsActive());
    // A missing alias makes operator[] insert a null entry, the cast then yields null, and the
    // assertion below stops the test before a callback is used.
    auto settings = std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings[screen->UiItemAlias()]);
    ASSERT_TRUE(settings && settings->OnResultCompleted);
    // The same object that CompleteLevel created, so the level has to be completed before the
    // screen state builds its settings.
    EXPECT_EQ(settings->LevelResultData, services_->levels->resultData);
    settings->OnResultCompleted();
    // With no tournament running, the tournament state and its interstitial go by without a screen
    // and the flow reaches the exit.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"hide " + screen->UiItemAlias(), "post_result_interstitial",
                                                 c.screenState, "result_tournament_state",
                                                 "post_tournament_interstitial", "common_level_exit"}));
  }
}

// Follows one reward list through both of its uses: the grants made for the battle's result, and
// the lines of the popup that a win puts over its screen. A fail grants in the same way but opens
// no popup.
TEST_F(ResultSequencesTest, ABattlesRewardsAreGrantedOnItsResultAndAWinShowsThemOverItsScreenUntilContinue) {
  using level::CommonRewardType;
  struct Case {
    LevelResultType result;
    std::string screen;
    bool showsRewards;
  };
  for (const auto& c : std::vector<Case>{{LevelResultType::Success, "Result_Screen_Win", true},
                                         {LevelResultType::Fail, "Result_Screen_Lose", false}}) {
    SCOPED_TRACE(engine::EnumToString(c.result));
    std::vector<std::string> grants;
    // The zero amount separates the two uses. TournamentPoints 0 is still granted and appears in
    // the grants, but it gets no line in the popup, which lists "Medals +12" and "SoftCurrency
    // +100".
    services_->levels->rewards = std::make_shared<level::LevelResultRewards>(
        std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
            std::make_shared<RecordedReward>(CommonRewardType::Medals, 12, &grants),
            std::make_shared<RecordedReward>(CommonRewardType::TournamentPoints, 0, &grants),
            std::make_shared<RecordedReward>(CommonRewardType::SoftCurrency, 100, &grants)});
    EnterBattle();
    services_->levels->Finish(c.result);
    const auto taken = Taken();
    EXPECT_EQ(grants, (std::vector<std::string>{"Medals 12 common_level", "TournamentPoints 0 common_level",
                                                "SoftCurrency 100 common_level"}));
    const auto shown = std::find(taken.begin(), taken.end(), "show " + c.screen);
    ASSERT_NE(shown, taken.end());
    // The popup has to be the very next entry after the screen. The end check comes first because
    // on a fail the screen is the last entry, and reading past it would be out of bounds.
    const bool popupNext = shown + 1 != taken.end() && *(shown + 1) == "show Multiple_Reward_Popup";
    EXPECT_EQ(popupNext, c.showsRewards);
    auto* screen = ResultScreenStateBase::Current();
    ASSERT_NE(screen, nullptr);
    if (c.showsRewards) {
      // The kinds that earned something, in order; without translations the kind and amount.
      auto popup = std::dynamic_pointer_cast<ui::RewardPopupViewSettings>(services_->ui->settings["Multiple_Reward_Popup"]);
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->Lines, (std::vector<std::string>{"Medals +12", "SoftCurrency +100"}));
      EXPECT_EQ(popup->Title, "Battle rewards");
    }
    // Continue with the popup still open hides it with the screen.
    std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings[screen->UiItemAlias()])->OnResultCompleted();
    const auto left = Taken();
    ASSERT_FALSE(left.empty());
    if (c.showsRewards) {
      // The popup lies over the screen, so it has to go first.
      EXPECT_EQ(left[0], "hide Multiple_Reward_Popup");
      EXPECT_EQ(left[1], "hide " + c.screen);
    } else {
      EXPECT_EQ(left[0], "hide " + c.screen);
    }
    EXPECT_FALSE(services_->ui->HasActiveItem("Multiple_Reward_Popup"));
    // These rewards write into this pass's grants vector, so they aren't left set for a later
    // battle.
    services_->levels->rewards.reset();
  }
  // The popup's own close hides it and leaves the screen up.
  std::vector<std::string> charges;
  services_->levels->rewards = std::make_shared<level::LevelResultRewards>(
      std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
          std::make_shared<RecordedReward>(CommonRewardType::Charges, 1, &charges)});
  EnterBattle();
  services_->levels->Finish(LevelResultType::Success);
  // Throws away the log up to the open popup, so the next comparison sees nothing but the effect
  // of closing it.
  Taken();
  auto popup = std::dynamic_pointer_cast<ui::RewardPopupViewSettings>(services_->ui->settings["Multiple_Reward_Popup"]);
  ASSERT_TRUE(popup && popup->OnCloseRequested);
  popup->OnCloseRequested();
  EXPECT_EQ(Taken(), std::vector<std::string>{"hide Multiple_Reward_Popup"});
  EXPECT_TRUE(services_->ui->HasActiveItem("Result_Screen_Win"));
  // A single entry: closing the popup grants nothing a second time.
  EXPECT_EQ(charges, std::vector<std::string>{"Charges 1 common_level"});
}

// Enters the tutorial's pre-result states on their own, without the sequence around them, and
// checks three separate effects: whether the level was completed, whether rewards were granted and
// whether the common stage moved.
TEST_F(ResultSequencesTest, ATutorialResultGrantsOnlyWhenAllowedAndOnlyAWinAdvancesTheCommonStage) {
  struct Case {
    std::string name;
    std::function<foundation::StatePtr(foundation::ISequencer&)> create;
    bool rewardsAllowed;
    bool completed;
    bool granted;
    int stage;
  };
  // Turns a state type into a factory, so the table can hold different types in one column. The
  // type travels as a type_identity argument because it has to be deduced from a parameter.
  auto make = [](auto tag) {
    using State = typename decltype(tag)::type;
    return [](foundation::ISequencer& sequencer) -> foundation::StatePtr { return sequencer.CreateState<State>("pre"); };
  };
  // Starting from stage 1, both wins end at 2, including the one without grants, while fail and
  // draw stay at 1. The exit neither completes nor grants, although rewards are allowed in its
  // row.
  const std::vector<Case> cases = {
      {"win", make(std::type_identity<TutorialPreWinResultState>{}), true, true, true, 2},
      // A win whose rewards are withheld still completes its level.
      {"withheld win", make(std::type_identity<TutorialPreWinResultState>{}), false, true, false, 2},
      {"fail", make(std::type_identity<TutorialPreFailResultState>{}), true, true, true, 1},
      {"draw", make(std::type_identity<TutorialPreDrawResultState>{}), true, true, true, 1},
      {"exit", make(std::type_identity<TutorialPreExitResultState>{}), true, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> grants;
    services_->levels->rewards = std::make_shared<level::LevelResultRewards>(
        std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
            std::make_shared<RecordedReward>(level::CommonRewardType::Medals, 12, &grants)});
    services_->levels->level = std::make_shared<NoLevel>();
    services_->levels->completed.clear();
    services_->tutorial->module.applyRewards = c.rewardsAllowed;
    // The service lives for the whole test, so without this reset the second win would end at
    // stage 3.
    services_->common->stage = 1;
    // A new sequencer for each case, so the alias "pre" can be used again and the fixture's
    // sequence stays out of it.
    foundation::FlowSequencer sequencer{"Tutorial results"};
    sequencer.SetState(c.create(sequencer));
    EXPECT_EQ(services_->levels->completed.size(), c.completed ? 1u : 0u);
    EXPECT_EQ(grants, c.granted ? std::vector<std::string>{"Medals 12 tutorial_level"} : std::vector<std::string>{});
    EXPECT_EQ(services_->common->stage, c.stage);
  }
}

// Checks each mode's states for what they change and for what they must leave alone. Every row
// states the full set of counters, so a state that also writes another mode's record fails.
TEST_F(ResultSequencesTest, EveryModesResultGrantsUnderItsSourceAndKeepsItsOwnRecords) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  engine::SetContentRoot(QM_CONTENT_DIR);
  struct Case {
    std::string name;
    std::function<foundation::StatePtr(foundation::ISequencer&)> create;
    bool granted;  // completed and granted under `source`
    std::string source;
    std::vector<std::string> events;
    // Names the one battle count that has to rise to 1. With None, both checked counts have to
    // stay at 0.
    settings::LevelType countedAs;  // None: the general statistics untouched
    int campaignStage, competitionStage;
    int experienceResets;
    int randomInsanityDifficulty;  // the player's record after the battle (1: untouched)
  };
  auto make = [](auto tag) {
    using State = typename decltype(tag)::type;
    return [](foundation::ISequencer& sequencer) -> foundation::StatePtr { return sequencer.CreateState<State>("pre"); };
  };
  using settings::LevelType;
  const std::vector<std::string> finish = {"match_finish"};
  // Starting values are 1 for both stages and for the difficulty. A campaign win moves the
  // campaign stage to 2 and leaves the competition stage at 1; a competition win does the reverse.
  // A random insanity win raises its difficulty to 2, sends no events and leaves the general
  // counts at 0.
  const std::vector<Case> cases = {
      {"campaign win", make(std::type_identity<CampaignLevelPreWinResult>{}), true, "campaign_mode",
       {"match_finish", "match_finish_campaign"}, LevelType::Common, 2, 1, 0, 1},
      {"campaign exit", make(std::type_identity<CampaignLevelPreExitState>{}), false, "",
       {"match_finish", "match_finish_campaign"}, LevelType::None, 1, 1, 0, 1},
      {"competition win", make(std::type_identity<CompetitionPreWinResultState>{}), true, "competition_mode", finish,
       LevelType::Common, 1, 2, 0, 1},
      {"competition fail", make(std::type_identity<CompetitionPreFailResultState>{}), true, "competition_mode", finish,
       LevelType::None, 1, 1, 0, 1},
      {"versus friend win", make(std::type_identity<VersusFriendPreWinResultState>{}), true, "versus_friend_mode",
       finish, LevelType::VersusFriend, 1, 1, 0, 1},
      {"versus friend draw", make(std::type_identity<VersusFriendPreDrawResultState>{}), true, "versus_friend_mode",
       finish, LevelType::None, 1, 1, 0, 1},
      // The mode's own record instead of the general one; its exit and post states reset the bonus.
      {"random insanity win", make(std::type_identity<RandomInsanityPreWinResultState>{}), true, "shell_draft_mode",
       {}, LevelType::None, 1, 1, 0, 2},
      {"random insanity exit", make(std::type_identity<RandomInsanityPreExitResultState>{}), false, "", {},
       LevelType::None, 1, 1, 1, 1},
      {"random insanity post", make(std::type_identity<RandomInsanityPostResultState>{}), false, "", {},
       LevelType::None, 1, 1, 1, 1},
      {"campaign post", make(std::type_identity<CampaignPostResultState>{}), false, "", {}, LevelType::None, 1, 1, 0, 1},
      {"common win", make(std::type_identity<CommonPreWinResultState>{}), true, "common_level", finish,
       LevelType::Common, 1, 1, 0, 1},
      {"common exit", make(std::type_identity<CommonPreExitLevelState>{}), false, "", finish, LevelType::None, 1, 1, 0,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the store and building new preference objects keeps one row's counts out of the
    // next. Both stages are then forced to 1, so the expected numbers don't depend on defaults.
    store.DeleteAll();
    auto prefs = std::make_shared<ResultPrefs>();
    services_->prefs = prefs;
    prefs->CampaignModePrefs()->SetStageForced(1);
    prefs->CompetitionModePrefs()->SetStageForced(1);
    std::vector<std::string> grants;
    services_->levels->rewards = std::make_shared<level::LevelResultRewards>(
        std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
            std::make_shared<RecordedReward>(level::CommonRewardType::Medals, 12, &grants)});
    services_->levels->level = std::make_shared<NoLevel>();
    services_->levels->completed.clear();
    services_->analytics->events.clear();
    services_->experience->resets = 0;
    foundation::FlowSequencer sequencer{"Mode results"};
    sequencer.SetState(c.create(sequencer));
    // In this table a result that grants also completes its level, so one flag serves both checks.
    EXPECT_EQ(services_->levels->completed.size(), c.granted ? 1u : 0u);
    EXPECT_EQ(grants, c.granted ? std::vector<std::string>{"Medals 12 " + c.source} : std::vector<std::string>{});
    EXPECT_EQ(services_->analytics->events, c.events);
    // For a versus friend win the loop expects Common 0 and VersusFriend 1, so a battle counted
    // under the wrong type fails twice.
    for (auto type : {LevelType::Common, LevelType::VersusFriend})
      EXPECT_EQ(prefs->BattleStatistic()->GetTotalBattlesCountByLevelType(type), type == c.countedAs ? 1 : 0)
          << engine::EnumToString(type);
    EXPECT_EQ(prefs->CampaignModePrefs()->CurrentStage(), c.campaignStage);
    EXPECT_EQ(prefs->CompetitionModePrefs()->CurrentStage(), c.competitionStage);
    EXPECT_EQ(services_->experience->resets, c.experienceResets);
    // The difficulty is read from the record of the player's own side, found by this key.
    EXPECT_EQ(prefs->RandomInsanityModePrefs()->GetBattleData("random_insanity_player").AiDifficulty,
              c.randomInsanityDifficulty);
  }
  services_->prefs.reset();
  // The store is a local object, so the global pointer to it has to be cleared before the test
  // returns.
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

// Walks the offer through its whole cycle with a clock the test moves by hand. The watch count and
// the date live in the preferences, not in the offer, so separate offer objects over the same
// preferences see the same state.
TEST(ResultDoublingOfferTest, FiveWatchesInARowThenSixHoursOfRestForPlayersPastFourBattles) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  auto prefs = std::make_shared<settings::ResultScreenPrefs>();
  engine::DateTime now(2026, 12, 28, 12, 0, 0);
  // Captures the time by reference, so assigning to now moves the clock of the offers already
  // built.
  auto clock = [&now] { return now; };
  // The second argument is the number of battles played: 4 isn't enough, and 5 is the first count
  // that gets the offer.
  EXPECT_FALSE(ResultDoublingOffer(prefs, 4, clock).IsAvailable());
  ResultDoublingOffer offer(prefs, 5, clock);
  // Four watches leave the offer open. The fifth, after the loop, brings the count to 5, stores
  // the current time and starts the rest.
  for (int watch = 1; watch <= 4; ++watch) {
    ASSERT_TRUE(offer.IsAvailable()) << watch;
    offer.CountWatch();
  }
  EXPECT_TRUE(offer.IsAvailable());
  offer.CountWatch();
  EXPECT_EQ(prefs->RvWatchesCount(), 5);
  EXPECT_EQ(prefs->LastRvWatchesExpirationDate(), now);
  EXPECT_FALSE(offer.IsAvailable());
  offer.CountWatch();
  EXPECT_EQ(prefs->RvWatchesCount(), 5) << "no watch counts while resting";
  // Tests both sides of the six hours: at 5.99 the reset does nothing, and at 5.99 + 0.02 = 6.01
  // it clears the count.
  now = now.AddHours(5.99);
  offer.ResetIfRested();
  EXPECT_FALSE(offer.IsAvailable());
  now = now.AddHours(0.02);
  // The rest is over: the count starts again, even for a player below the battles needed.
  ResultDoublingOffer(prefs, 0, clock).ResetIfRested();
  EXPECT_EQ(prefs->RvWatchesCount(), 0);
  // The reset was made through another offer object, yet this one is available again because it
  // reads the shared preferences.
  EXPECT_TRUE(offer.IsAvailable());
  // Without preferences there is nowhere to keep the count, so ten battles still give no offer.
  EXPECT_FALSE(ResultDoublingOffer(nullptr, 10, clock).IsAvailable());
  for (auto [result, placement] : std::vector<std::pair<LevelResultType, std::string>>{
           {LevelResultType::Success, "success_result_screen_rv_button"},
           {LevelResultType::Fail, "fail_result_screen_rv_button"},
           {LevelResultType::Draw, "draw_result_screen_rv_button"}})
    EXPECT_EQ(ResultDoublingOffer::Placement(result), placement);
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

TEST_F(ResultSequencesTest, AWatchedVideoOnTheResultScreenDoublesTheMedalsAndGrantsOnlyTheIncrease) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  auto prefs = std::make_shared<ResultPrefs>();
  // Five battles bring the player past the minimum for the offer; with four, IsDoublingAvailable
  // would answer false.
  for (int i = 0; i < 5; ++i)
    prefs->BattleStatistic()->IncrementBattleStatistics("tank", LevelResultType::Success, settings::LevelType::Common);
  services_->prefs = prefs;
  auto ads = std::make_shared<AdvertisingManagerStandIn>();
  struct Case {
    LevelResultType result;
    std::shared_ptr<ResultScreenStateBase> screen;
    analytics::AdActionResultType answer;
    std::vector<std::string> grantsAfterVideo;
    std::string placement;
  };
  const std::vector<Case> cases = {
      {LevelResultType::Success, sequence_->WinResult(), analytics::AdActionResultType::Success,
       {"Medals 24 ads"}, "success_result_screen_rv_button"},
      {LevelResultType::Draw, sequence_->DrawResult(), analytics::AdActionResultType::Success,
       {"Medals 24 ads"}, "draw_result_screen_rv_button"},
      // A video not watched to its end changes nothing.
      {LevelResultType::Fail, sequence_->FailResult(), analytics::AdActionResultType::Skip, {},
       "fail_result_screen_rv_button"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumToString(c.result));
    // Set before the battle, so the state already has this manager when its screen is shown and
    // the video is requested.
    c.screen->AdvertisingManager = ads;
    ads->SetRewardedVideoAnswer(c.answer);
    std::vector<std::string> grants;
    auto rewards = std::make_shared<level::LevelResultRewards>(std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
        std::make_shared<RecordedReward>(level::CommonRewardType::Medals, 12, &grants),
        std::make_shared<RecordedReward>(level::CommonRewardType::SoftCurrency, 50, &grants)});
    services_->levels->rewards = rewards;
    EnterBattle();
    services_->levels->Finish(c.result);
    Taken();
    // Drops the grants made for the result itself, 12 medals and 50 soft currency, so what follows
    // comes from the video alone.
    grants.clear();
    auto settings = std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings[c.screen->UiItemAlias()]);
    ASSERT_TRUE(settings && settings->IsDoublingAvailable && settings->OnDoublingRequested);
    EXPECT_TRUE(settings->IsDoublingAvailable());
    settings->OnDoublingRequested();
    EXPECT_EQ(ads->RequestedPlacements().back(), c.placement);
    // Only the medals: their second half under "ads".
    EXPECT_EQ(grants, c.grantsAfterVideo);
    // The reward list itself changes: after a video watched to its end the medals read 24, after a
    // skipped one still 12. The soft currency stays at 50 in both cases.
    EXPECT_EQ(rewards->GetCommonRewardValue(level::CommonRewardType::Medals), c.grantsAfterVideo.empty() ? 12 : 24);
    EXPECT_EQ(rewards->GetCommonRewardValue(level::CommonRewardType::SoftCurrency), 50);
    settings->OnResultCompleted();
    Taken();
  }
  // The win and the draw each counted a watch. The skipped video did not.
  EXPECT_EQ(prefs->ResultScreen()->RvWatchesCount(), 2);
  // A battle that earned no medals has no offer.
  std::vector<std::string> none;
  services_->levels->rewards = std::make_shared<level::LevelResultRewards>(
      std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
          std::make_shared<RecordedReward>(level::CommonRewardType::Medals, 0, &none)});
  EnterBattle();
  services_->levels->Finish(LevelResultType::Success);
  Taken();
  auto settings = std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings["Result_Screen_Win"]);
  ASSERT_TRUE(settings);
  // Checks that the callback is unset, not that it returns false. With 0 medals the screen gets no
  // offer to ask about.
  EXPECT_FALSE(settings->IsDoublingAvailable);
  settings->OnResultCompleted();
  Taken();
  services_->prefs.reset();
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

TEST_F(ResultSequencesTest, ARunningTournamentShowsItsScreenAfterEveryResultButTheExitUntilThePlayerLeavesIt) {
  // One flag serves all battles of this test, so the exit at the end runs with the tournament
  // still on, and its missing screen can't be explained by a stopped one.
  services_->tournament->started = true;
  for (auto result : {LevelResultType::Success, LevelResultType::Fail, LevelResultType::Draw}) {
    SCOPED_TRACE(engine::EnumToString(result));
    EnterBattle();
    services_->levels->Finish(result);
    Taken();
    auto* screen = ResultScreenStateBase::Current();
    ASSERT_NE(screen, nullptr);
    std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings[screen->UiItemAlias()])->OnResultCompleted();
    auto taken = Taken();
    // Guards the step back by two from the end in the comparison that follows.
    ASSERT_GE(taken.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(taken.end() - 2, taken.end()),
              (std::vector<std::string>{"result_tournament_state", "show Tournament_Screen"}));
    auto tournament = std::dynamic_pointer_cast<ui::TournamentScreenSettings>(services_->ui->settings["Tournament_Screen"]);
    ASSERT_TRUE(tournament && tournament->OnCloseRequested);
    EXPECT_EQ(tournament->LevelResultData, services_->levels->resultData);
    EXPECT_EQ(tournament->PointsCount, 42);
    EXPECT_EQ(tournament->Message, "42 points");
    tournament->OnCloseRequested();
    // A second close, as from a double press, has to do nothing. The log below holds one hide and
    // one pass through the exit states.
    tournament->OnCloseRequested();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"hide Tournament_Screen", "post_tournament_interstitial",
                                                 "common_level_exit"}));
    // Settings stay in the map after a hide. Erasing them makes the next pass find a newly shown
    // screen, and lets the exit check below prove that none was shown.
    services_->ui->settings.erase("Tournament_Screen");
  }
  EnterBattle();
  callbacks_->OnExitLevelRequested();
  std::dynamic_pointer_cast<ui::CommonPopupSettings>(services_->ui->settings["Common_Exit_Confirmation_Popup"])->OnConfirm();
  const auto taken = Taken();
  EXPECT_EQ(taken.back(), "common_level_exit");
  EXPECT_FALSE(services_->ui->settings.contains("Tournament_Screen"));
}

// Runs the prematch pair in a small flow of its own, show, create, hide, gameplay, once with the
// common alias and once with the random insanity one. Plain states stand at the places where the
// level would be created and played.
TEST_F(ResultSequencesTest, ThePrematchScreenShowsTheFirstWavesAndHoldsTheRoadUntilShownAndUntilHidden) {
  auto vehicle = [](const std::string& id, int power) {
    auto data = std::make_shared<vehicles::VehicleCreationData>();
    data->Id = id;
    data->Power = power;
    return data;
  };
  using settings::TeamType;
  // Two teams share wave 0, and wave 1 adds one more opponent. The screen has to list bruno
  // against vask and mole, and leave out "late" from wave 1.
  auto lineUp = std::make_shared<teams::MatchmakingData>(
      std::vector<teams::MatchmakingWaveDataPtr>{
          std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left,
                                                       teams::VehicleCreationDataList{vehicle("bruno", 120)}),
          std::make_shared<teams::MatchmakingWaveData>(
              0, TeamType::Right, teams::VehicleCreationDataList{vehicle("vask", 90), vehicle("mole", 80)}),
          // Only the first wave is shown.
          std::make_shared<teams::MatchmakingWaveData>(1, TeamType::Right,
                                                       teams::VehicleCreationDataList{vehicle("late", 10)})},
      1, 2);
  for (const std::string alias : {CreatePrematchScreenState::kCommonAlias, CreatePrematchScreenState::kRandomInsanityAlias}) {
    SCOPED_TRACE(alias);
    foundation::FlowSequencer sequencer{"Prematch"};
    auto show = std::make_shared<CreatePrematchScreenState>(alias);
    sequencer.RegisterState(show, "show");
    // Both inputs are passed as functions, not values, and the configuration may be null: the
    // lines come from the matchmaking data.
    show->Initialize([] { return std::shared_ptr<level::ILevelConfigData>(); },
                     [lineUp]() -> std::shared_ptr<IMatchmakingData> { return lineUp; });
    auto create = sequencer.CreateState("create");
    auto hide = std::make_shared<HidePrematchScreenState>(alias);
    sequencer.RegisterState(hide, "hide");
    auto gameplay = sequencer.CreateState("gameplay");
    show->GoesTo(create);
    create->GoesTo(hide);
    hide->GoesTo(gameplay);
    sequencer.SetState(show);
    auto settings = std::dynamic_pointer_cast<ui::PrematchScreenSettings>(services_->ui->settings[alias]);
    ASSERT_TRUE(settings && settings->OnShown);
    // Compares two booleans, so it works in both directions: the random insanity alias must get
    // the specialised settings, and the common alias must not.
    EXPECT_EQ(alias == CreatePrematchScreenState::kRandomInsanityAlias,
              std::dynamic_pointer_cast<ui::RandomInsanityPrematchScreenSettings>(settings) != nullptr);
    // The line is the vehicle's id, two spaces and its power.
    EXPECT_EQ(settings->ActingLines, std::vector<std::string>{"bruno  120"});
    EXPECT_EQ(settings->OpponentLines, (std::vector<std::string>{"vask  90", "mole  80"}));
    // The level is created only once the screen is up.
    EXPECT_EQ(sequencer.GetCurrentState(), show);
    // The test reports the screen as shown, since the fake UI doesn't do so itself. This is the
    // step that releases the flow.
    settings->OnShown();
    EXPECT_EQ(sequencer.GetCurrentState(), create);
    // Ends the plain create state by hand. The hide state then runs through at once, because the
    // fake UI calls the hidden callback immediately, and gameplay is reached.
    sequencer.CloseState(create);
    EXPECT_EQ(sequencer.GetCurrentState(), gameplay);
    EXPECT_FALSE(services_->ui->HasActiveItem(alias));
  }
  // The common sequence has its pair.
  EXPECT_NE(sequencer_.GetState("common_show_prematch_screen"), nullptr);
  EXPECT_NE(sequencer_.GetState("common_hide_prematch_screen"), nullptr);
}

// Goes through the popup twice, first staying and then leaving. Asking for the exit doesn't move
// the flow by itself: the gameplay state remains current until OnConfirm.
TEST_F(ResultSequencesTest, TheExitAsksThroughItsPopupAndLeavesWithoutScreenOrFinishAnalytics) {
  EnterBattle();
  callbacks_->OnExitLevelRequested();
  EXPECT_EQ(Taken(), std::vector<std::string>{"show Common_Exit_Confirmation_Popup"});
  auto popup = std::dynamic_pointer_cast<ui::CommonPopupSettings>(services_->ui->settings["Common_Exit_Confirmation_Popup"]);
  ASSERT_TRUE(popup);
  // Staying closes the popup and the battle goes on.
  popup->OnCloseRequested();
  EXPECT_EQ(Taken(), std::vector<std::string>{"hide Common_Exit_Confirmation_Popup"});
  EXPECT_EQ(sequencer_.GetCurrentState(), sequence_->GameplayState());
  callbacks_->OnExitLevelRequested();
  // The second request brought new settings, so they are fetched again instead of confirming
  // through those of the closed popup.
  popup = std::dynamic_pointer_cast<ui::CommonPopupSettings>(services_->ui->settings["Common_Exit_Confirmation_Popup"]);
  Taken();
  popup->OnConfirm();
  // Unlike the result chains, this one runs its interstitial before the level is destroyed, and it
  // goes to the exit state without a post-result state or a tournament.
  EXPECT_EQ(Taken(), (std::vector<std::string>{"hide Common_Exit_Confirmation_Popup", "hide In_Game_Screen",
                                               "level_exit_pre_exit_CommonPreExitLevelState", "block_banner",
                                               "exit_level_interstitial_state", "level_exit_destruction_fade_in",
                                               "level_exit_destroy", "destroyed", "level_exit_clear_gameplay_resources",
                                               "level_exit_destruction_fade_out", "common_level_exit"}));
  EXPECT_TRUE(services_->levels->finishAnalytics.empty());
  // CompleteLevel isn't called on this way out, so no new result data is made and there are no
  // rewards to grant.
  EXPECT_TRUE(services_->levels->completed.empty());
}

TEST_F(ResultSequencesTest, TheSkipFlagIsReadOnEveryWinAndAWinHidesAnOpenExitPopup) {
  services_->tutorial->module.skipResult = true;
  EnterBattle();
  // Marks the popup as open directly, without a show entry in the log. The closing state hides it
  // because HasActiveItem now answers true; in an ordinary win no such hide appears.
  services_->ui->active.insert("Common_Exit_Confirmation_Popup");
  services_->levels->Finish(LevelResultType::Success);
  auto taken = Taken();
  EXPECT_EQ(std::vector<std::string>(taken.begin(), taken.begin() + 4),
            (std::vector<std::string>{"hide In_Game_Screen", "update_result_screen_skip_state", "close_exit_popup",
                                      "hide Common_Exit_Confirmation_Popup"}));
  // The tail goes from the fade-out straight to the post-result state, so the win screen and the
  // interstitials on both sides of it are left out together.
  EXPECT_EQ(std::vector<std::string>(taken.end() - 5, taken.end()),
            (std::vector<std::string>{"won_level_destruction_fade_out", "post_win_result_CommonPostResultState",
                                      "result_tournament_state", "post_tournament_interstitial", "common_level_exit"}));
  EXPECT_FALSE(services_->ui->settings.contains("Result_Screen_Win"));

  // The same sequence has to show the screen again once the flag is off. A value kept from the
  // first win would fail here.
  services_->tutorial->module.skipResult = false;
  EnterBattle();
  services_->levels->Finish(LevelResultType::Success);
  EXPECT_EQ(Taken().back(), "show Result_Screen_Win");
}

TEST_F(ResultSequencesTest, ARestartSetsTheNextModeToTheScreensOwnAndLeavesTheScreen) {
  EnterBattle();
  services_->levels->Finish(LevelResultType::Fail);
  // The screen appears after the pool clears, which need the pump. The log isn't of interest here,
  // so it isn't taken.
  Pump();
  auto settings = std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings["Result_Screen_Lose"]);
  ASSERT_TRUE(settings);
  // No next mode is set while the screen is up, so the Common found afterwards comes from the
  // restart.
  EXPECT_EQ(services_->levels->module.NextGameMode(), GameMode::None);
  settings->OnRestartLevel();
  Pump();
  EXPECT_EQ(services_->levels->module.NextGameMode(), GameMode::Common);
  // A restart leaves through the same exit state as Continue; what tells them apart is the next
  // mode left in the module.
  EXPECT_EQ(sequencer_.GetCurrentState()->GetStateAlias(), "common_level_exit");
}

TEST_F(ResultSequencesTest, ResultDataOfAnotherModeOrNoneIsRefusedNamingTheMode) {
  // Used without a sequencer: reading the result data needs just the level manager, which is
  // injected by hand.
  WinResultState state;
  state.LevelManager = services_->levels;
  // Two refusals, missing data and data of another mode's type, have to give the same message. The
  // second carries a Success, so it is turned down for its type and not for its result.
  for (auto data : {std::shared_ptr<level::ILevelResultData>(),
                    std::shared_ptr<level::ILevelResultData>(
                        std::make_shared<level::VersusFriendLevelResultData>(LevelResultType::Success, nullptr))}) {
    services_->levels->resultData = data;
    try {
      (void)state.LevelResultData();
      FAIL() << "no error";
    } catch (const ResultStateException& error) {
      EXPECT_STREQ(error.what(), "Result data is not for Common");
    }
  }
}

// The state's own handler stands between the screen and the flow: the screen reports a click, the
// module records the mode, and the callback set here moves the sequencer on.
TEST_F(ResultSequencesTest, TheModeStateShowsThePopupRecordsThePickedModeAndHidesItOnExit) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  auto state = sequencer_.CreateState<GameModeScreenState>("game_mode");
  auto next = sequencer_.CreateState<EmptyState>("next");
  state->GoesTo(next, "to_common_level");
  std::vector<GameMode> picked;
  // Set before the state is entered. It takes the one registered transition whichever mode was
  // picked, so the test can choose Competition and still reach next.
  state->OnGameModeClicked = [&](GameMode mode) {
    picked.push_back(mode);
    sequencer_.ExecuteTransition("to_common_level");
  };
  sequencer_.SetState(state);
  auto settings = std::dynamic_pointer_cast<ui::GameModeSelectionScreenSettings>(
      services_->ui->settings[GameModeScreenState::kPopupAlias]);
  ASSERT_TRUE(settings && settings->OnGameModeClicked);
  // Removes the entries made while the state opened its popup, leaving just those caused by the
  // click.
  log_.clear();
  settings->OnGameModeClicked(GameMode::Competition);
  EXPECT_EQ(picked, std::vector<GameMode>{GameMode::Competition});
  EXPECT_EQ(services_->levels->module.CurrentGameMode(), GameMode::Competition);
  // The hide comes first because the popup is closed as its state is left, before the next one is
  // entered.
  EXPECT_EQ(log_, (std::vector<std::string>{"hide Game_Mode_Selection_Popup", "next"}));
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

// The mapping turns a draw into a failure and refuses None with an exception, so a battle without
// a result can't be reported under a default value. Exit has its own value here, although the
// confirmed exit through the popup sends no finish analytics.
TEST(GameplayStateTest, EveryResultButNoneHasItsAnalyticsResult) {
  EXPECT_EQ(BaseGameplayState::MapResult(LevelResultType::Success), LevelAnalyticsResult::Complete);
  EXPECT_EQ(BaseGameplayState::MapResult(LevelResultType::Draw), LevelAnalyticsResult::Fail);
  EXPECT_EQ(BaseGameplayState::MapResult(LevelResultType::Exit), LevelAnalyticsResult::Exit);
  EXPECT_THROW(BaseGameplayState::MapResult(LevelResultType::None), std::out_of_range);
}

}  // namespace
}  // namespace quillmoor::flow
