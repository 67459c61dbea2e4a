/*
 * Runs one battle as a sequencer state. Entry subscribes to the level manager's finish event,
 * reports the start and requests the battle screen; a finish goes to analytics and then to the
 * level callbacks; exit drops the subscription, cancels the screen task and hides the screen. The
 * callbacks given to Initialize are what moves the flow on, as nothing here picks the next state.
 * The manager found on entry is kept, so that the finish report and the unsubscription reach the
 * same object.
 */
#include "flow/game_flow/gameplay_states.h"

#include <stdexcept>

#include "battle/flow/levels/level.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/currency/currency_prefs.h"
#include "contracts/settings/player_prefs_service.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/level_hud_settings.h"

namespace quillmoor::flow {

const std::map<LevelResultType, LevelAnalyticsResult>& BaseGameplayState::LevelResultByLevelResult() {
  // Built on the first call and shared by later ones. A new level result needs an entry here, or
  // MapResult throws for it.
  static const std::map<LevelResultType, LevelAnalyticsResult> map{
      {LevelResultType::Success, LevelAnalyticsResult::Complete},
      {LevelResultType::Fail, LevelAnalyticsResult::Fail},
      {LevelResultType::Draw, LevelAnalyticsResult::Fail},
      {LevelResultType::Exit, LevelAnalyticsResult::Exit}};
  return map;
}

LevelAnalyticsResult BaseGameplayState::MapResult(LevelResultType result) {
  const auto& map = LevelResultByLevelResult();
  auto found = map.find(result);
  if (found == map.end())
    throw std::out_of_range("result: no analytics result for the level result " + engine::EnumToString(result));
  return found->second;
}

// One event for all battle states: listeners subscribe without an instance and stay subscribed
// from battle to battle until they are removed.
framework::MulticastEvent<>& BaseGameplayState::OnBattleShown() {
  static framework::MulticastEvent<> event;
  return event;
}

std::shared_ptr<ILevelManager> BaseGameplayState::Manager() const {
  return LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
}

void BaseGameplayState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = Manager();
  // The state stays entered without a battle: nothing is subscribed and no token source exists,
  // which is why OnExit tests both for null.
  if (!manager || !manager->CurrentLevel()) {
    engine::LogError("GameplayState: no running level");
    return;
  }
  subscribed_ = manager;
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  finished_token_ = manager->AddOnLevelFinished([weak](level::ILevel&, LevelResultType result) {
    auto self = std::static_pointer_cast<BaseGameplayState>(weak.lock());
    // A finish raised while the state is not active is dropped, so it is neither reported nor
    // turned into a transition.
    if (self && self->IsActive()) self->HandleLevelFinished(result);
  });
  manager->SendLevelStartAnalytics();
  if (auto prefs = foundation::CachedServices::PlayerPrefs())
    if (auto soft = prefs->SoftCurrency()) soft->InvalidateCurrency();
  RunScreenTask();
}

void BaseGameplayState::RunScreenTask() {
  // Each entry gets its own token source. The completion handler checks the token it captured, so
  // a late completion from an earlier entry is ignored even when the state is active again.
  cancellation_ = std::make_shared<engine::CancellationTokenSource>();
  auto token = cancellation_->GetToken();
  auto task = CreateInGameScreen(token);
  // Only a screen that came up is hidden on exit.
  screen_requested_ = !task.IsFaulted();
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  task.OnCompleted([weak, task, token] {
    auto self = std::static_pointer_cast<BaseGameplayState>(weak.lock());
    // Left before the screen came up: the music and the loader stay as they are.
    if (!self || !self->IsActive() || token.IsCancellationRequested() || task.IsCanceled()) return;
    if (task.IsFaulted()) {
      // The battle goes on without its screen rather than stopping on a broken template.
      try {
        std::rethrow_exception(task.Exception());
      } catch (const std::exception& error) {
        engine::LogError(std::string("GameplayState: the battle screen could not be shown: ") + error.what());
      }
    } else {
      engine::LogInfo("GameplayState: the battle screen is shown");
    }
    // Reached whether the screen came up or failed. LevelCallbackSettingsHelper puts the hiding of
    // the loader screen behind this callback, so a broken screen does not leave the loader over
    // the battle.
    if (self->level_callback_settings_) self->level_callback_settings_->OnInGameScreenShown();
    OnBattleShown().Invoke();
  });
}

void BaseGameplayState::FillInGameScreenSettings(ui::InGameScreenSettings& settings) {
  // The screen's buttons hold the callbacks weakly: a click after they are gone does nothing.
  std::weak_ptr<level::ILevelCallbackSettings> callbacks = level_callback_settings_;
  settings.OnExitButtonClicked = [callbacks] {
    if (auto live = callbacks.lock()) live->OnExitLevelRequested();
  };
  settings.OnMenuButtonClicked = [callbacks] {
    if (auto live = callbacks.lock()) live->OnSettingsRequested();
  };
  if (ShouldShowExitButton) {
    settings.ShouldShowExitButton = ShouldShowExitButton();
  } else {
    // The exit is offered once the introduction's menu tutorials have begun (or without them).
    auto tutorial = foundation::CachedServices::TutorialService();
    const auto* uiModule = tutorial ? tutorial->IntroduceUiTutorialModule() : nullptr;
    settings.ShouldShowExitButton = uiModule == nullptr || uiModule->IsIntroduceTutorialWasCompleted();
  }
}

void BaseGameplayState::HandleLevelFinished(LevelResultType result) {
  const LevelAnalyticsResult analytics = MapResult(result);
  // Analytics go first, because the callback may fire a transition that leaves this state, and
  // OnExit resets the manager used here. A Draw is sent as Fail, yet the callback still receives
  // Draw.
  if (subscribed_) subscribed_->SendLevelFinishAnalytics(analytics);
  if (level_callback_settings_) level_callback_settings_->OnFinishRequested(result);
}

void BaseGameplayState::OnExit() {
  if (subscribed_) subscribed_->RemoveOnLevelFinished(finished_token_);
  subscribed_.reset();
  finished_token_ = 0;
  if (cancellation_) {
    cancellation_->Cancel();
    cancellation_->Dispose();
    cancellation_.reset();
  }
  auto uiManager = foundation::CachedServices::UiManager();
  if (!screen_requested_ || !uiManager) {
    SequencerState::OnExit();
    return;
  }
  screen_requested_ = false;
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  uiManager->Hide(InGameScreenAlias(), {}, [weak] {
    // The base exit is named explicitly, as a plain OnExit call would enter this override again.
    if (auto self = std::static_pointer_cast<BaseGameplayState>(weak.lock())) self->SequencerState::OnExit();
  });
}

engine::Task<void> DefaultGameplayState::CreateInGameScreen(engine::CancellationToken token) {
  auto manager = Manager();
  auto uiManager = foundation::CachedServices::UiManager();
  auto level = manager ? manager->CurrentLevel() : nullptr;
  // Missing services come back as a faulted task instead of a throw, so RunScreenTask can log them
  // and let the battle continue.
  if (!uiManager || !level)
    return engine::Task<void>::FromException(
        std::make_exception_ptr(std::runtime_error("no UI manager or no running level")));
  auto initData = manager->CurrentLevelInitData();
  auto settings = ui::MakeInGameScreenSettings(*level, initData ? initData->Mode() : settings::GameMode::Common);
  FillInGameScreenSettings(*settings);
  auto shown = uiManager->ShowAsync<ui::InGameScreen>(InGameScreenAlias(), token, settings);
  if (shown.IsFaulted()) return engine::Task<void>::FromException(shown.Exception());
  return engine::Task<void>::CompletedTask();
}

}  // namespace quillmoor::flow
