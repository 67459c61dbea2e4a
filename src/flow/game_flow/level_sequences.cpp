#include "flow/game_flow/level_sequences.h"

#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "flow/crossfade/fade_states.h"
#include "flow/game_flow/menu_states.h"
#include "flow/level/interstitial_states.h"
#include "foundation/services/cached_services.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/level_hud_settings.h"

namespace quillmoor::flow {

std::string TypeConverter::GetTransitionForGameMode(GameMode gameMode) {
  switch (gameMode) {
    case GameMode::Common:
      return "to_common_level";
    case GameMode::RandomInsanity:
      return "to_random_insanity_level";
    case GameMode::Campaign:
      return "to_campaign_mode";
    case GameMode::Competition:
      return "to_competition_level";
    case GameMode::VersusFriend:
      return "to_versus_friend_level";
    default:
      throw std::out_of_range("gameMode: no transition for the game mode " + engine::EnumToString(gameMode));
  }
}

std::string TypeConverter::GetTransitionForResult(LevelResultType levelResult) {
  switch (levelResult) {
    case LevelResultType::Success:
      return "to_level_win_result";
    case LevelResultType::Fail:
      return "to_level_fail_result";
    case LevelResultType::Draw:
      return "to_level_draw_result";
    case LevelResultType::Exit:
      return "to_level_exit";
    default:
      throw std::out_of_range("levelResult: no transition for the level result " + engine::EnumToString(levelResult));
  }
}

std::shared_ptr<level::ILevelCallbackSettings> LevelCallbackSettingsHelper::CreateSettings(
    GameMode, std::function<void(const std::string&)> executeTransition, std::function<void()> hideLoaderScreen) {
  auto settings = std::make_shared<level::LevelCallbackSettings>();
  settings->FinishRequested = [executeTransition](LevelResultType result) {
    // A battle that ends without a result has no transition; throwing here would stop the level
    // hub's raise for every later listener.
    if (result == LevelResultType::None) {
      engine::LogError("FinishLevel(None): the battle ended without a result, no transition fired");
      return;
    }
    if (executeTransition) executeTransition(TypeConverter::GetTransitionForResult(result));
  };
  // The exit confirmation popup comes with the popups; until then the exit is confirmed at once.
  settings->ExitLevelRequested = [executeTransition] {
    if (executeTransition) executeTransition("to_level_exit");
  };
  settings->InGameScreenShown = std::move(hideLoaderScreen);
  return settings;
}

BaseLevelSequence::BaseLevelSequence(foundation::ISequencer& sequencer, const std::string& name,
                                     std::shared_ptr<level::ILevelCallbackSettings> callbacks)
    : callbacks_(std::move(callbacks)) {
  start_ = sequencer.CreateState(name + "_level_start");
  final_ = sequencer.CreateState(name + "_level_exit");
}

// Gameplay and outcomes.

std::shared_ptr<ILevelManager> GameplayStateStandIn::Manager() const {
  return LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
}

void GameplayStateStandIn::OnEnter() {
  SequencerState::OnEnter();
  auto manager = Manager();
  if (!manager || !manager->CurrentLevel()) {
    engine::LogError("GameplayState: no running level");
    return;
  }
  subscribed_ = manager;
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  token_ = manager->AddOnLevelFinished([weak](level::ILevel&, LevelResultType result) {
    auto self = std::static_pointer_cast<GameplayStateStandIn>(weak.lock());
    if (!self || !self->IsActive()) return;
    if (self->subscribed_)
      self->subscribed_->SendLevelFinishAnalytics(result == LevelResultType::Success ? LevelAnalyticsResult::Complete
                                                  : result == LevelResultType::Exit  ? LevelAnalyticsResult::Exit
                                                                                     : LevelAnalyticsResult::Fail);
    if (self->callbacks_) self->callbacks_->OnFinishRequested(result);
  });
  manager->SendLevelStartAnalytics();
  ShowInGameScreen(*manager);
  if (callbacks_) callbacks_->OnInGameScreenShown();
  OnBattleShown().Invoke();
}

void GameplayStateStandIn::ShowInGameScreen(ILevelManager& manager) {
  auto uiManager = foundation::CachedServices::UiManager();
  auto level = manager.CurrentLevel();
  if (!uiManager || !level) return;
  auto initData = manager.CurrentLevelInitData();
  auto settings = ui::MakeInGameScreenSettings(*level, initData ? initData->Mode() : settings::GameMode::Common,
                                               manager.CurrentLevelType());
  std::weak_ptr<level::ILevelCallbackSettings> callbacks = callbacks_;
  settings->OnExitButtonClicked = [callbacks] {
    if (auto live = callbacks.lock()) live->OnExitLevelRequested();
  };
  settings->OnMenuButtonClicked = [callbacks] {
    if (auto live = callbacks.lock()) live->OnSettingsRequested();
  };
  auto shown = uiManager->ShowAsync<ui::InGameScreen>(kInGameScreenAlias, {}, settings);
  // The battle goes on without its screen rather than stopping on a broken template.
  if (shown.IsFaulted()) {
    try {
      std::rethrow_exception(shown.Exception());
    } catch (const std::exception& error) {
      engine::LogError(std::string("GameplayState: the battle screen could not be shown: ") + error.what());
    }
    return;
  }
  screen_shown_ = true;
  engine::LogInfo("GameplayState: the battle screen is shown");
}

framework::MulticastEvent<>& GameplayStateStandIn::OnBattleShown() {
  static framework::MulticastEvent<> event;
  return event;
}

void GameplayStateStandIn::OnExit() {
  if (screen_shown_)
    if (auto uiManager = foundation::CachedServices::UiManager()) uiManager->Hide(kInGameScreenAlias);
  screen_shown_ = false;
  if (subscribed_) subscribed_->RemoveOnLevelFinished(token_);
  subscribed_.reset();
  token_ = 0;
  SequencerState::OnExit();
}

void PreResultStateStandIn::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  if (ResultType != LevelResultType::Exit && ResultType != LevelResultType::None && manager && manager->CurrentLevel())
    manager->CompleteLevel(ResultType);
  CloseState();
}

std::shared_ptr<ClearResourcesState> BaseStartLevelSequence::CreateClearResourcesState(foundation::ISequencer& sequencer,
                                                                                      const std::string& mainMenuPool,
                                                                                      const std::string& id) {
  auto state = sequencer.CreateState<ClearResourcesState>("clear_main_menu_pool_" + id);
  state->ClearingPool = mainMenuPool;
  return state;
}

void BaseStartLevelSequence::CreatePrematchlessSequence(const foundation::StatePtr& prepareLevelState,
                                                        const foundation::StatePtr& clearMainMenuResourcesState,
                                                        const foundation::StatePtr& createLevelState,
                                                        const foundation::StatePtr& gameplayState) {
  prepareLevelState->GoesTo(clearMainMenuResourcesState);
  clearMainMenuResourcesState->GoesTo(createLevelState);
  createLevelState->GoesTo(gameplayState);
}

CommonLevelSequence::CommonLevelSequence(foundation::ISequencer& sequencer, std::string mainMenuPool,
                                         std::string gameplayPool,
                                         std::shared_ptr<level::ILevelCallbackSettings> callbacks)
    : BaseLevelSequence(callbacks) {
  auto interstitial = sequencer.CreateState<StartLevelInterstitialState>("start_level_interstitial_state");
  prepare_ = sequencer.CreateState<PrepareCommonLevelState>("prepare_level_state_common");
  auto clear = BaseStartLevelSequence::CreateClearResourcesState(sequencer, mainMenuPool, "common");
  std::weak_ptr<PrepareCommonLevelState> prepare = prepare_;
  create_ = std::make_shared<CreateCommonLevelState>(
      [prepare]() -> std::shared_ptr<level::ILevelConfigData> {
        auto state = prepare.lock();
        return state ? state->LevelConfigData : nullptr;
      },
      [prepare]() -> std::shared_ptr<IMatchmakingData> {
        auto state = prepare.lock();
        return state ? state->MatchmakingData : nullptr;
      },
      callbacks);
  sequencer.RegisterState(create_, "level_creation_common");
  gameplay_ = sequencer.CreateState<GameplayStateStandIn>("gameplay_common");
  gameplay_->Initialize(callbacks);
  interstitial->GoesTo(prepare_);
  BaseStartLevelSequence::CreatePrematchlessSequence(prepare_, clear, create_, gameplay_);

  auto exit = sequencer.CreateState<EmptyState>("common_level_exit");
  const std::pair<LevelResultType, const char*> outcomes[] = {{LevelResultType::Exit, "level_exit"},
                                                             {LevelResultType::Success, "win_result"},
                                                             {LevelResultType::Fail, "fail_result"},
                                                             {LevelResultType::Draw, "draw_result"}};
  for (const auto& [result, name] : outcomes) {
    const std::string suffix = std::string(name) + "_common";
    auto pre = sequencer.CreateState<PreResultStateStandIn>("pre_" + suffix);
    pre->ResultType = result;
    auto fadeIn = sequencer.CreateState<FadeInState>(suffix + "_fade_in");
    auto destroy = sequencer.CreateState<DestroyLevelState>(suffix + "_destroy_level");
    auto clearGameplay = sequencer.CreateState<ClearResourcesState>(suffix + "_clear_gameplay_pool");
    clearGameplay->ClearingPool = gameplayPool;
    auto fadeOut = sequencer.CreateState<FadeOutState>(suffix + "_fade_out");
    gameplay_->GoesTo(pre, TypeConverter::GetTransitionForResult(result));
    pre->GoesTo(fadeIn);
    fadeIn->GoesTo(destroy);
    destroy->GoesTo(clearGameplay);
    clearGameplay->GoesTo(fadeOut);
    fadeOut->GoesTo(exit);
  }
  SetStates(interstitial, exit);
}

TutorialLevelSequence::TutorialLevelSequence(foundation::ISequencer& sequencer, std::string, std::string,
                                             std::shared_ptr<level::ILevelCallbackSettings> callbacks)
    : BaseLevelSequence(std::move(callbacks)) {
  auto start = sequencer.CreateState<EmptyState>("tutorial_level_start");
  auto final = sequencer.CreateState<EmptyState>("tutorial_level_exit");
  start->GoesTo(final);
  SetStates(start, final);
}

void GameModesTransitionsConfigurator::Configure() {
  const std::pair<GameMode, const BaseLevelSequence*> roads[] = {
      {GameMode::Common, targets_.common},
      {GameMode::RandomInsanity, targets_.randomInsanity},
      {GameMode::Campaign, targets_.campaign},
      {GameMode::Competition, targets_.competition},
      {GameMode::VersusFriend, targets_.versusFriend}};
  for (const auto& from : {targets_.mainScreen, targets_.gameMode, targets_.restartLevel}) {
    if (!from) continue;
    for (const auto& [mode, sequence] : roads)
      if (sequence) from->GoesTo(sequence->GetStartState(), TypeConverter::GetTransitionForGameMode(mode));
  }
}

}  // namespace quillmoor::flow
