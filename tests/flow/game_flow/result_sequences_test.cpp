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
#include "flow/game_flow/result_sequences.h"
#include "flow/game_flow/tutorial_level_sequence.h"
#include "flow/level/game_mode_module.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/services/cached_services.h"
#include "support/log_capture.h"
#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "ui/popups/common_popup.h"
#include "ui/popups/game_mode_selection_screen.h"

namespace quillmoor::flow {
namespace {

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
  std::string name_ = "test_level";
};

class FakeLevelManager final : public ILevelManager {
 public:
  int AddOnLevelFinished(LevelFinishedEvent handler) override {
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
    return engine::Task<std::shared_ptr<level::ILevel>>::FromResult(level);
  }
  engine::Task<void> DestroyCurrentLevel(engine::CancellationToken) override {
    log->push_back("destroyed");
    level.reset();
    return engine::Task<void>::CompletedTask();
  }
  void CompleteLevel(settings::LevelResultType result) override {
    completed.push_back(result);
    auto data = std::make_shared<level::CommonLevelResultData>(result, nullptr);
    data->SetRewards(rewards);
    resultData = data;
  }
  void ApplyNewColorScheme(const std::string&) override {}
  void SendLevelFinishAnalytics(LevelAnalyticsResult reason) override { finishAnalytics.push_back(reason); }

  // The battle raises its end.
  void Finish(LevelResultType result) {
    auto handlers = finished_;
    for (auto& [token, handler] : handlers) handler(*level, result);
  }

  std::shared_ptr<level::ILevel> level;
  std::shared_ptr<level::ILevelResultData> resultData;
  // What the next completed battle earned (none unless a test sets it).
  std::shared_ptr<level::ILevelResultRewards> rewards;
  mutable GameModeModule module{GameMode::Common};
  std::vector<LevelResultType> completed;
  std::vector<LevelAnalyticsResult> finishAnalytics;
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
    log->push_back("hide " + std::string(alias));
    active.erase(std::string(alias));
    if (hide) hide();
    if (hidden) hidden();
  }
  void HideLast(ui::UiCallback, ui::UiCallback) override {}
  bool HasActiveItem(std::string_view alias) const override { return active.contains(std::string(alias)); }
  std::shared_ptr<ui::IUiItem> ShowItem(std::string_view alias, std::shared_ptr<ui::IUiItemSettings> itemSettings,
                                        const ui::UiItemTypeCheck&, ui::UiCallback, ui::UiCallback) override {
    log->push_back("show " + std::string(alias));
    active.insert(std::string(alias));
    settings[std::string(alias)] = std::move(itemSettings);
    return nullptr;
  }
  std::set<std::string> active;
  std::map<std::string, std::shared_ptr<ui::IUiItemSettings>> settings;
  std::vector<std::string>* log = nullptr;
};

// A reward that writes down each grant as "<kind> <amount> <source>".
class RecordedReward final : public level::ILevelResultCommonReward {
 public:
  RecordedReward(level::CommonRewardType type, int value, std::vector<std::string>* grants)
      : type_(type), value_(value), grants_(grants) {}
  level::CommonRewardType Type() const override { return type_; }
  int Value() const override { return value_; }
  void Multiply(int multiplier) override { value_ *= multiplier; }
  void ApplyPrize(const std::string& source) override {
    grants_->push_back(engine::EnumToString(type_) + " " + std::to_string(value_) + " " + source);
  }
  std::string ToString() const override { return std::to_string(value_); }

 private:
  level::CommonRewardType type_;
  int value_;
  std::vector<std::string>* grants_;
};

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

class CommonMode final : public ICommonModeService {
 public:
  int stage = 1;
  bool HasWind() override { return false; }
  int UnlockBattlesCount() const override { return 0; }
  bool IsAvailable() const override { return true; }
  int CurrentStageIndex() const override { return stage; }
  void IncrementStage() override { ++stage; }
};

class Services final : public foundation::CachedServicesContainer {
 public:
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
    foundation::CachedServices::OverrideServicesContainer(services_);
    callbacks_ = LevelCallbackSettingsHelper::CreateSettings(
        GameMode::Common, [this](const std::string& alias) { sequencer_.ExecuteTransition(alias); }, nullptr);
    sequence_ = std::make_unique<CommonLevelSequence>(sequencer_, "MainMenuPool", "GameplayPool", callbacks_);
    sequencer_.OnEnterState().Subscribe([this](const foundation::StatePtr& state) { log_.push_back(state->GetStateAlias()); });
  }
  void TearDown() override {
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  }
  // A running battle under the gameplay state; the log starts after its entry.
  void EnterBattle() {
    services_->levels->level = std::make_shared<NoLevel>();
    sequencer_.SetState(sequence_->GameplayState());
    log_.clear();
  }
  // The pool clears wait past a frame boundary: run what they posted.
  static void Pump() {
    for (int i = 0; i < 4; ++i) engine::MainThreadDispatcher::RunPending();
  }
  std::vector<std::string> Taken() {
    Pump();
    auto taken = log_;
    log_.clear();
    return taken;
  }

  quillmoor::testing::LogCapture quiet_;
  std::shared_ptr<Services> services_ = std::make_shared<Services>();
  foundation::FlowSequencer sequencer_{"Game Flow"};
  std::shared_ptr<level::ILevelCallbackSettings> callbacks_;
  std::unique_ptr<CommonLevelSequence> sequence_;
  std::vector<std::string> log_;
};

TEST_F(ResultSequencesTest, EachOutcomeRunsItsChainInOrderAndTheScreenWaitsForThePlayer) {
  struct Case {
    LevelResultType result;
    std::vector<std::string> untilScreen;
    std::string screenState;
    LevelAnalyticsResult analytics;
  };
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
    EXPECT_EQ(Taken(), c.untilScreen);
    EXPECT_EQ(services_->levels->finishAnalytics, std::vector<LevelAnalyticsResult>{c.analytics});
    EXPECT_EQ(services_->levels->completed, std::vector<LevelResultType>{c.result});
    auto* screen = ResultScreenStateBase::Current();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsActive());
    auto settings = std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings[screen->UiItemAlias()]);
    ASSERT_TRUE(settings && settings->OnResultCompleted);
    EXPECT_EQ(settings->LevelResultData, services_->levels->resultData);
    settings->OnResultCompleted();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"hide " + screen->UiItemAlias(), "post_result_interstitial",
                                                 c.screenState, "result_tournament_state",
                                                 "post_tournament_interstitial", "common_level_exit"}));
  }
}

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
      EXPECT_EQ(left[0], "hide Multiple_Reward_Popup");
      EXPECT_EQ(left[1], "hide " + c.screen);
    } else {
      EXPECT_EQ(left[0], "hide " + c.screen);
    }
    EXPECT_FALSE(services_->ui->HasActiveItem("Multiple_Reward_Popup"));
    services_->levels->rewards.reset();
  }
  // The popup's own close hides it and leaves the screen up.
  std::vector<std::string> charges;
  services_->levels->rewards = std::make_shared<level::LevelResultRewards>(
      std::vector<std::shared_ptr<level::ILevelResultCommonReward>>{
          std::make_shared<RecordedReward>(CommonRewardType::Charges, 1, &charges)});
  EnterBattle();
  services_->levels->Finish(LevelResultType::Success);
  Taken();
  auto popup = std::dynamic_pointer_cast<ui::RewardPopupViewSettings>(services_->ui->settings["Multiple_Reward_Popup"]);
  ASSERT_TRUE(popup && popup->OnCloseRequested);
  popup->OnCloseRequested();
  EXPECT_EQ(Taken(), std::vector<std::string>{"hide Multiple_Reward_Popup"});
  EXPECT_TRUE(services_->ui->HasActiveItem("Result_Screen_Win"));
  EXPECT_EQ(charges, std::vector<std::string>{"Charges 1 common_level"});
}

TEST_F(ResultSequencesTest, ATutorialResultGrantsOnlyWhenAllowedAndOnlyAWinAdvancesTheCommonStage) {
  struct Case {
    std::string name;
    std::function<foundation::StatePtr(foundation::ISequencer&)> create;
    bool rewardsAllowed;
    bool completed;
    bool granted;
    int stage;
  };
  auto make = [](auto tag) {
    using State = typename decltype(tag)::type;
    return [](foundation::ISequencer& sequencer) -> foundation::StatePtr { return sequencer.CreateState<State>("pre"); };
  };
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
    services_->common->stage = 1;
    foundation::FlowSequencer sequencer{"Tutorial results"};
    sequencer.SetState(c.create(sequencer));
    EXPECT_EQ(services_->levels->completed.size(), c.completed ? 1u : 0u);
    EXPECT_EQ(grants, c.granted ? std::vector<std::string>{"Medals 12 tutorial_level"} : std::vector<std::string>{});
    EXPECT_EQ(services_->common->stage, c.stage);
  }
}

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
  popup = std::dynamic_pointer_cast<ui::CommonPopupSettings>(services_->ui->settings["Common_Exit_Confirmation_Popup"]);
  Taken();
  popup->OnConfirm();
  EXPECT_EQ(Taken(), (std::vector<std::string>{"hide Common_Exit_Confirmation_Popup", "hide In_Game_Screen",
                                               "level_exit_pre_exit_CommonPreExitLevelState", "block_banner",
                                               "exit_level_interstitial_state", "level_exit_destruction_fade_in",
                                               "level_exit_destroy", "destroyed", "level_exit_clear_gameplay_resources",
                                               "level_exit_destruction_fade_out", "common_level_exit"}));
  EXPECT_TRUE(services_->levels->finishAnalytics.empty());
  EXPECT_TRUE(services_->levels->completed.empty());
}

TEST_F(ResultSequencesTest, TheSkipFlagIsReadOnEveryWinAndAWinHidesAnOpenExitPopup) {
  services_->tutorial->module.skipResult = true;
  EnterBattle();
  services_->ui->active.insert("Common_Exit_Confirmation_Popup");
  services_->levels->Finish(LevelResultType::Success);
  auto taken = Taken();
  EXPECT_EQ(std::vector<std::string>(taken.begin(), taken.begin() + 4),
            (std::vector<std::string>{"hide In_Game_Screen", "update_result_screen_skip_state", "close_exit_popup",
                                      "hide Common_Exit_Confirmation_Popup"}));
  EXPECT_EQ(std::vector<std::string>(taken.end() - 5, taken.end()),
            (std::vector<std::string>{"won_level_destruction_fade_out", "post_win_result_CommonPostResultState",
                                      "result_tournament_state", "post_tournament_interstitial", "common_level_exit"}));
  EXPECT_FALSE(services_->ui->settings.contains("Result_Screen_Win"));

  services_->tutorial->module.skipResult = false;
  EnterBattle();
  services_->levels->Finish(LevelResultType::Success);
  EXPECT_EQ(Taken().back(), "show Result_Screen_Win");
}

TEST_F(ResultSequencesTest, ARestartSetsTheNextModeToTheScreensOwnAndLeavesTheScreen) {
  EnterBattle();
  services_->levels->Finish(LevelResultType::Fail);
  Pump();
  auto settings = std::dynamic_pointer_cast<ui::ResultScreenSettings>(services_->ui->settings["Result_Screen_Lose"]);
  ASSERT_TRUE(settings);
  EXPECT_EQ(services_->levels->module.NextGameMode(), GameMode::None);
  settings->OnRestartLevel();
  Pump();
  EXPECT_EQ(services_->levels->module.NextGameMode(), GameMode::Common);
  EXPECT_EQ(sequencer_.GetCurrentState()->GetStateAlias(), "common_level_exit");
}

TEST_F(ResultSequencesTest, ResultDataOfAnotherModeOrNoneIsRefusedNamingTheMode) {
  WinResultState state;
  state.LevelManager = services_->levels;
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

TEST_F(ResultSequencesTest, TheModeStateShowsThePopupRecordsThePickedModeAndHidesItOnExit) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  auto state = sequencer_.CreateState<GameModeScreenState>("game_mode");
  auto next = sequencer_.CreateState<EmptyState>("next");
  state->GoesTo(next, "to_common_level");
  std::vector<GameMode> picked;
  state->OnGameModeClicked = [&](GameMode mode) {
    picked.push_back(mode);
    sequencer_.ExecuteTransition("to_common_level");
  };
  sequencer_.SetState(state);
  auto settings = std::dynamic_pointer_cast<ui::GameModeSelectionScreenSettings>(
      services_->ui->settings[GameModeScreenState::kPopupAlias]);
  ASSERT_TRUE(settings && settings->OnGameModeClicked);
  log_.clear();
  settings->OnGameModeClicked(GameMode::Competition);
  EXPECT_EQ(picked, std::vector<GameMode>{GameMode::Competition});
  EXPECT_EQ(services_->levels->module.CurrentGameMode(), GameMode::Competition);
  EXPECT_EQ(log_, (std::vector<std::string>{"hide Game_Mode_Selection_Popup", "next"}));
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

TEST(GameplayStateTest, EveryResultButNoneHasItsAnalyticsResult) {
  EXPECT_EQ(BaseGameplayState::MapResult(LevelResultType::Success), LevelAnalyticsResult::Complete);
  EXPECT_EQ(BaseGameplayState::MapResult(LevelResultType::Draw), LevelAnalyticsResult::Fail);
  EXPECT_EQ(BaseGameplayState::MapResult(LevelResultType::Exit), LevelAnalyticsResult::Exit);
  EXPECT_THROW(BaseGameplayState::MapResult(LevelResultType::None), std::out_of_range);
}

}  // namespace
}  // namespace quillmoor::flow
