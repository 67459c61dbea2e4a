/*
 * Runs the game flow's menu stage: small steps that do their work on entry and close at once, and
 * screens that stay until a handler moves the flow on. On its first entry the main screen runs its
 * tutorial flow, then loads the battle scene behind the cross-fade, while the mode screen hands
 * its clicks to handlers through a popup. Function-local statics hold what outlives a single state
 * object: the scene name, the events, the last entered screens and the session's win flag. The
 * progress helper reads and writes the saved prefs through the cached services, looked up at each
 * call, and mostly skips its work when one is absent.
 */
#include "flow/game_flow/menu_states.h"

#include "battle/level/levels/level_data.h"
#include "battle/level/levels/mode_configs.h"
#include "contracts/device/game_service_interfaces.h"
#include "contracts/flow/service_interfaces.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/game_flow/gui_helpers.h"
#include "flow/level/game_mode_module.h"
#include "flow/tutorial/tutorial_menu_states.h"
#include "flow/tutorial/tutorial_service.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "settings/saved/garage/tank_prefs.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/modes/random_insanity_mode_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "settings/saved/service/player_prefs_service.h"
#include "ui/popups/game_mode_selection_screen.h"

#include <optional>

namespace quillmoor::flow {

void EmptyState::OnEnter() {
  SequencerState::OnEnter();
  CloseState();
}

void ChangeAdsBlockingState::OnEnter() {
  SequencerState::OnEnter();
  // A manager set on the state wins over the services' one. With neither, nothing is locked or
  // unlocked, but the state still closes so the flow goes on.
  auto manager = AdvertisingManager ? AdvertisingManager : framework::Services::AdvertisingManager();
  if (manager) {
    if (IsBlocking)
      manager->LockAd(Module, Placement);
    else
      manager->UnlockAd(Module, Placement);
  }
  CloseState();
}

void CreateDevContentState::OnEnter() {
  SequencerState::OnEnter();
  // The instance is kept between entries, so entering again makes no second copy. Without a
  // template it stays null and the state just closes.
  if (!instance_ && DevContentTemplate) {
    instance_ = engine::Instantiate(*DevContentTemplate);
    if (instance_) engine::DontDestroyOnLoad(*instance_);
  }
  CloseState();
}

void InitializeDevContentState::OnEnter() {
  SequencerState::OnEnter();
  // The developer menu has no tabs yet: there is nothing to start in its instance.
  if (InstanceCallback) (void)InstanceCallback();
  CloseState();
}

namespace {
// A function-local static is built at its first use, so setting the scene early in the start-up
// cannot reach an unbuilt string. The one slot is shared by all main screen states.
std::string& SceneToOpenSlot() {
  static std::string scene;
  return scene;
}
}  // namespace

void MainScreenState::SetSceneToOpen(std::string scene) { SceneToOpenSlot() = std::move(scene); }
const std::string& MainScreenState::SceneToOpen() { return SceneToOpenSlot(); }

framework::MulticastEvent<const std::string&>& MainScreenState::OnSceneOpenFailed() {
  static framework::MulticastEvent<const std::string&> event;
  return event;
}

framework::MulticastEvent<>& MainScreenState::OnSceneOpened() {
  static framework::MulticastEvent<> event;
  return event;
}

void MainScreenState::OpenScene() {
  // Works on a copy, so the name used for the load and in the error message stays the same even if
  // the slot is changed meanwhile.
  const std::string scene = SceneToOpen();
  if (scene.empty()) return;
  try {
    engine::SceneManager::LoadSceneStrict(scene, engine::LoadSceneMode::Additive);
  } catch (const std::exception& error) {
    const std::string message = "scene '" + scene + "' cannot be loaded: " + error.what();
    // The log is only the fallback for when nobody listens; with a subscriber, reporting is left
    // to it. A scene "arena" failing with "not found" gives "scene 'arena' cannot be loaded: not
    // found". OnSceneOpened is not raised on this path.
    if (OnSceneOpenFailed().Count() == 0) engine::LogError(message);
    OnSceneOpenFailed().Invoke(message);
    return;
  }
  OnSceneOpened().Invoke();
}

framework::MulticastEvent<MainScreenState&>& MainScreenState::OnEntered() {
  static framework::MulticastEvent<MainScreenState&> event;
  return event;
}

namespace {
// Weak, so the slot does not keep a state alive after its owners let it go.
std::weak_ptr<foundation::SequencerState>& CurrentMainScreen() {
  static std::weak_ptr<foundation::SequencerState> current;
  return current;
}
}  // namespace

MainScreenState* MainScreenState::Current() {
  // The unchecked cast holds because only MainScreenState::OnEnter writes this slot; storing
  // another state type there would break it. The locked pointer is released on return, so the raw
  // result is valid only while someone else owns the state. Use it at once rather than keeping it.
  return static_cast<MainScreenState*>(CurrentMainScreen().lock().get());
}

// The request works once: the flag is cleared with the settings, so settings handed over later
// survive the next exit unless the drop is asked for again.
void ScreenStateStandIn::DropTutorialSettingsIfAsked() {
  if (!reset_tutorial_settings_on_exit_) return;
  tutorial_settings_.reset();
  reset_tutorial_settings_on_exit_ = false;
}

void ScreenStateStandIn::OnExit() {
  DropTutorialSettingsIfAsked();
  SequencerState::OnExit();
}

void MainScreenState::SetTutorialScreenStates(ITutorialScreenState* progression, ITutorialScreenState* gameMode,
                                              ITutorialScreenState* upgrade) {
  progression_state_ = progression;
  game_mode_state_ = gameMode;
  upgrade_state_ = upgrade;
}

void MainScreenState::SetTutorialSettings(std::shared_ptr<ITutorialSettings> settings) {
  // Stored first because the controller is built from this member. While the screen's own flow
  // runs, storing is all that happens, and RunScreenFlow builds the controller once from whatever
  // settings the flow left.
  tutorial_settings_ = std::move(settings);
  // A main screen already on display takes new settings at once (its own flow's are taken at its end).
  if (IsActive() && !running_screen_flow_) {
    tutorial_controller_ = UiTutorialControllerInitializer::Initialize(tutorial_settings_);
    tutorial_controller_->OnShow();
  }
}

void MainScreenState::RunScreenFlow() {
  // A service set on the state comes first. The cast gives null when the cached service is absent
  // or of another class; the flow is then skipped and only the controller below is made.
  auto service = tutorial_service_
                     ? tutorial_service_
                     : std::dynamic_pointer_cast<TutorialService>(foundation::CachedServices::TutorialService());
  // Cleared before the attempt, so a skipped or failed flow leaves an empty list and not the
  // aliases of the previous entry.
  last_screen_flow_.clear();
  if (service && service->UiModule()) {
    try {
      MainScreenFlow flow({this, progression_state_, game_mode_state_, upgrade_state_}, service);
      // Tells SetTutorialSettings not to start a controller for settings the flow hands out
      // midway. Both the normal path and the catch must clear it, or later settings would no
      // longer be taken at once on a shown screen.
      running_screen_flow_ = true;
      // The progression tutorial's state hides the loader (a no-op once hidden).
      flow.Run([this] {
        if (OnMainScreenShown) OnMainScreenShown();
      });
      running_screen_flow_ = false;
      last_screen_flow_ = flow.Entered();
    } catch (const std::exception& error) {
      running_screen_flow_ = false;
      // A broken tutorial must not keep the player out of the menu.
      engine::LogException(error, "MainScreenState: the main screen's flow");
    }
  }
  // Reached whether the flow ran, was skipped or threw, so each entry replaces the previous
  // entry's controller.
  tutorial_controller_ = UiTutorialControllerInitializer::Initialize(tutorial_settings_);
  try {
    tutorial_controller_->OnShow();
  } catch (const std::exception& error) {
    engine::LogException(error, "MainScreenState: the main screen's tutorial");
  }
}

void MainScreenState::PressPlay() {
  ReportTutorialTrigger(UiTutorialElementAliases::MainScreenPlay);
  if (OnGameModeClicked) OnGameModeClicked();
}

void MainScreenState::ReportTutorialTrigger(const std::string& uiElementAlias) {
  try {
    // A failing trigger is logged and swallowed, so PressPlay still goes on to its click handler.
    tutorial_controller_->ReportTrigger(uiElementAlias);
  } catch (const std::exception& error) {
    engine::LogException(error, "MainScreenState: tutorial trigger " + uiElementAlias);
  }
}

void MainScreenState::OnExit() {
  // The same one-time drop as in ScreenStateStandIn, repeated because this class does not derive
  // from it and keeps its own settings and flag.
  if (reset_tutorial_settings_on_exit_) {
    tutorial_settings_.reset();
    reset_tutorial_settings_on_exit_ = false;
  }
  SequencerState::OnExit();
}

void MainScreenState::OnEnter() {
  SequencerState::OnEnter();
  // Recorded before any handler runs, so code called from the shown callback, the tutorial flow or
  // OnEntered already finds this state through Current().
  CurrentMainScreen() = shared_from_this();
  if (OnMainScreenShown) OnMainScreenShown();
  RunScreenFlow();
  // The battle scene is opened once per run, behind the cover when there is one.
  if (opened_) {
    OnEntered().Invoke(*this);
    return;
  }
  // Set before the attempt, so a scene that fails to load is not tried again when this object is
  // next entered. Later entries still run the tutorial flow and raise OnEntered, but touch neither
  // the scene nor the fade.
  opened_ = true;
  // Covered at once, the scene built behind the cover in this frame, then uncovered with the animation.
  auto crossFade = foundation::CachedServices::CrossFade();
  if (crossFade) crossFade->FadeInForced(std::nullopt);
  OpenScene();
  // Also reached after a failed load, because OpenScene turns the exception into an event. Letting
  // it escape there would leave the cover up.
  if (crossFade) crossFade->FadeOut(nullptr);
  OnEntered().Invoke(*this);
}

bool UserProgressHelper::ShouldTryUnlockingTank(const settings::ITankPrefs* tankPrefs) {
  // Declared outside the branch so that it owns the loaded prefs for as long as the raw pointer
  // below is used.
  std::shared_ptr<settings::ITankPrefs> saved;
  if (tankPrefs == nullptr) {
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) saved = prefs->Tank();
    tankPrefs = saved.get();
  }
  return tankPrefs != nullptr && tankPrefs->TryGetNextQueuedUnlockedTank().has_value();
}

namespace {
// Lives as long as the process and is not saved. It is only ever set to true here, so one counted
// win holds for the rest of the run.
bool& WonBattleInThisSession() {
  static bool won = false;
  return won;
}
std::string CurrentTankId(const settings::IPlayerPrefsService& prefs) {
  auto tanks = prefs.Tank();
  return tanks ? tanks->GetCurrentTankId("") : std::string();
}
}  // namespace

framework::MulticastEvent<GameModeScreenState&>& GameModeScreenState::OnEntered() {
  static framework::MulticastEvent<GameModeScreenState&> event;
  return event;
}

namespace {
std::weak_ptr<foundation::SequencerState>& CurrentModeScreen() {
  static std::weak_ptr<foundation::SequencerState> current;
  return current;
}
}  // namespace

GameModeScreenState* GameModeScreenState::Current() {
  // The cast relies on GameModeScreenState::OnEnter being the slot's only writer, and the result
  // needs another owner to stay valid, as with the main screen.
  return static_cast<GameModeScreenState*>(CurrentModeScreen().lock().get());
}

void GameModeScreenState::SelectGameMode(GameMode mode) {
  if (!IsActive()) return;
  // The module gets the mode before the handler is called, so a battle road started by that
  // handler finds it already current. Without a manager or module the handler still runs.
  if (auto manager = foundation::CachedServices::LevelManager())
    if (auto* module = manager->GetGameModeModule()) module->SetCurrentGameMode(mode);
  if (OnGameModeClicked) OnGameModeClicked(mode);
}

void GameModeScreenState::OnEnter() {
  SequencerState::OnEnter();
  CurrentModeScreen() = shared_from_this();
  auto uiManager = foundation::CachedServices::UiManager();
  // The state stays entered here with shown_ false, so its exit goes straight to the base class
  // instead of hiding a popup that was not shown.
  if (!uiManager) {
    engine::LogError("GameModeScreenState: no UI manager, the mode popup cannot be shown");
    return;
  }
  auto settings = std::make_shared<ui::GameModeSelectionScreenSettings>();
  // The callbacks travel with the popup's settings, which may outlive this state. A weak pointer
  // avoids keeping the state alive through them, and each callback checks that it still exists
  // before acting.
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  auto self = [weak] { return std::static_pointer_cast<GameModeScreenState>(weak.lock()); };
  settings->OnGameModeClicked = [self](GameMode mode) {
    if (auto state = self()) state->SelectGameMode(mode);
  };
  settings->OnCloseButtonClicked = [self] {
    if (auto state = self(); state && state->IsActive() && state->OnCloseRequested) state->OnCloseRequested();
  };
  settings->OnSettingsClicked = [self] {
    auto state = self();
    if (!state || !state->IsActive()) return;
    if (state->OnSettingsClicked)
      state->OnSettingsClicked();
    else
      GuiHelper::ShowMainSettingsPopup();
  };
  settings->CommonModeService = foundation::CachedServices::CommonModeService();
  settings->CompetitionModeService = foundation::CachedServices::CompetitionModeService();
  settings->VersusFriendModeService = foundation::CachedServices::VersusFriendModeService();
  settings->CampaignModeService = foundation::CachedServices::CampaignModeService();
  // The cast gives null when no settings were handed over or when they do not implement the
  // popup's interface.
  settings->TutorialSettings = std::dynamic_pointer_cast<ui::ITutorialSettings>(GetTutorialSettings());
  if (auto prefs = foundation::CachedServices::PlayerPrefs()) settings->BattleStatisticPrefs = prefs->BattleStatistic();
  settings->LocalizationService = foundation::CachedServices::Localization();
  settings->OnShow = [] {
    if (auto music = foundation::CachedServices::MusicManager()) music->SwitchToRadioVersion(kMusicReason);
  };
  settings->OnHidden = [] {
    if (auto music = foundation::CachedServices::MusicManager()) music->SwitchToNormalVersion(kMusicReason);
  };
  uiManager->Show<ui::GameModeSelectionScreen>(kPopupAlias, settings);
  // The popup goes up before shown_ is set and OnEntered is raised, so listeners can rely on it
  // having been requested.
  shown_ = true;
  OnEntered().Invoke(*this);
}

void GameModeScreenState::OnExit() {
  DropTutorialSettingsIfAsked();
  auto uiManager = foundation::CachedServices::UiManager();
  if (!shown_ || !uiManager) {
    SequencerState::OnExit();
    return;
  }
  // Cleared before the hide is asked for, so another exit call during the hide takes the short
  // path above and does not hide the popup twice.
  shown_ = false;
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  // The base exit waits for the popup to be hidden. The qualified call runs the base version
  // directly and not this override again; if the state is gone by then, nothing runs.
  uiManager->Hide(kPopupAlias, {}, [weak] {
    if (auto self = std::static_pointer_cast<GameModeScreenState>(weak.lock())) self->SequencerState::OnExit();
  });
}

void CampaignMapScreenState::OnEnter() {
  SequencerState::OnEnter();
  // Must be set before CloseState, so that a transition condition evaluated on closing already
  // sees that the battle should start.
  ShouldStartLevel = true;
  CloseState();
}

void VersusFriendSelectionScreenState::OnEnter() {
  SequencerState::OnEnter();
  ShouldStartLevel = true;
  CloseState();
}

bool UserProgressHelper::HasWonBattleInThisSession() { return WonBattleInThisSession(); }

void UserProgressHelper::TryIncrementBattleStatistics(settings::LevelResultType levelResultType,
                                                      settings::LevelType levelType) {
  using settings::LevelResultType;
  // Only these three outcomes can be held back. With a tutorial service that answers false, a Fail
  // returns before any prefs are touched, while a Success skips the question and is counted.
  const bool lostOrLeft = levelResultType == LevelResultType::Fail || levelResultType == LevelResultType::Draw ||
                          levelResultType == LevelResultType::Exit;
  if (lostOrLeft) {
    auto tutorial = foundation::CachedServices::TutorialService();
    // Without the introduction tutorial nothing holds these back.
    if (tutorial && !tutorial->IntroduceGameTutorialModule().ShouldIncrementBattleStatisticsOnFailOrExit()) return;
  }
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto statistics = prefs ? prefs->BattleStatistic() : nullptr;
  if (!statistics) return;
  statistics->IncrementBattleStatistics(CurrentTankId(*prefs), levelResultType, levelType);
  // Comes after the null check and the count, so a win that could not be recorded does not set the
  // session flag.
  if (levelResultType == LevelResultType::Success) WonBattleInThisSession() = true;
}

void UserProgressHelper::TryIncrementUnlockTankModeBattle() {
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto matchmaking = prefs ? prefs->MatchmakingPrefs() : nullptr;
  if (!matchmaking) return;
  const std::string tankId = CurrentTankId(*prefs);
  auto& unlockMode = matchmaking->UnlockTankMode();
  // Counts only while the mode is active for this tank; battles fought with another tank do not
  // advance it.
  if (unlockMode.GetData(tankId).IsActive) unlockMode.IncrementBattle(tankId);
}

void UserProgressHelper::ApplyRewards(const std::string& eventSourceType,
                                      const std::shared_ptr<ILevelManager>& levelManager) {
  // Each step of this lookup passes null on, so a missing manager, result or rewards all end in
  // the same error and nothing is granted.
  auto manager = levelManager ? levelManager : foundation::CachedServices::LevelManager();
  auto result = manager ? manager->LastPlayedLevelResultData() : nullptr;
  auto rewards = result ? result->Rewards() : nullptr;
  if (!rewards) {
    engine::LogError("UserProgressHelper: no rewards of a completed battle to apply (" + eventSourceType + ")");
    return;
  }
  rewards->ApplyCommonRewards(eventSourceType);
  engine::LogInfo("Battle rewards applied (" + eventSourceType + "): " + rewards->ToString());
}

void UserProgressHelper::TryIncrementRandomInsanityStats(settings::LevelResultType levelResultType,
                                                         const level::RandomInsanityModeConfig* config) {
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto record = prefs ? prefs->RandomInsanityModePrefs() : nullptr;
  if (!record) {
    engine::LogError("UserProgressHelper: no random insanity prefs to count the battle in");
    return;
  }
  // Lives at function scope because config may point into it until the record is updated; inside
  // the branch it would be destroyed too early.
  std::optional<level::RandomInsanityModeConfig> loaded;
  if (!config) {
    try {
      loaded = level::RandomInsanityModeConfig::Load();
    } catch (const std::exception& error) {
      // A config that cannot be loaded leaves the saved record untouched, and the exception does
      // not reach the flow.
      engine::LogError(std::string("UserProgressHelper: the random insanity battle is not counted: ") + error.what());
      return;
    }
    config = &*loaded;
  }
  const auto& source = config->AiDifficultyParameters();
  // The values are copied into the settings' own type, since the saved record takes that and not
  // the level config. A new difficulty parameter has to be added here as well to reach it.
  settings::RandomInsanityAiDifficultyParameters parameters;
  parameters.PlayerTankId = source.PlayerTankId;
  parameters.AiDifficultyRange = foundation::MinMaxInt(source.AiDifficultyMin, source.AiDifficultyMax);
  parameters.WinAiDifficultyImpact = source.WinAiDifficultyImpact;
  parameters.LoseAiDifficultyImpact = source.LoseAiDifficultyImpact;
  parameters.LoseStreakForResetDifficulty = source.LoseStreakForResetDifficulty;
  record->IncrementBattle(parameters, levelResultType);
}

void TryUnlockTankState::OnEnter() {
  SequencerState::OnEnter();
  if (OnMainScreenShown) OnMainScreenShown();
  if (auto crossFade = foundation::CachedServices::CrossFade()) crossFade->FadeOut(nullptr);
  TryUnlockNextTank();
}

void TryUnlockTankState::TryUnlockNextTank() {
  std::shared_ptr<settings::ITankPrefs> prefs = TankPrefs;
  if (!prefs)
    if (auto service = foundation::CachedServices::PlayerPrefs()) prefs = service->Tank();
  // Until the unlock popup exists, each queued tank is taken off the queue as if its popup was left.
  while (prefs) {
    // This only looks at the queue, so the loop ends because each pass dequeues what it found.
    // With two tanks queued, two passes remove them and the third finds none and breaks.
    auto next = prefs->TryGetNextQueuedUnlockedTank();
    if (!next) break;
    engine::LogInfo("Tank unlocked: " + *next);
    prefs->DequeueUnlockedTank(*next);
  }
  // The method is public and can be called outside an entry, so it closes the state only while it
  // is active.
  if (IsActive()) CloseState();
}

void RestartLevelState::OnEnter() {
  SequencerState::OnEnter();
  // Stays None when there is no manager or module, and is handed to the callback all the same,
  // which then decides what to do with it.
  GameMode next = GameMode::None;
  if (auto manager = foundation::CachedServices::LevelManager()) {
    if (auto* module = manager->GetGameModeModule()) {
      // Read before the reset, which would otherwise lose the request. Clearing it here keeps one
      // restart request from being used for a later one too.
      next = module->NextGameMode();
      module->ResetNextGameMode();
    }
  }
  auto self = std::static_pointer_cast<RestartLevelState>(shared_from_this());
  // The abort handler holds a strong pointer, so the state lives until the callback lets go of it.
  // The active check covers an abort that arrives after the flow has already left this state.
  if (try_go_to_game_mode_) try_go_to_game_mode_(next, [self] {
      if (self->IsActive()) self->CloseState();
    });
  if (auto crossFade = foundation::CachedServices::CrossFade()) crossFade->FadeOut(nullptr);
}

void RestartTutorialLevelState::OnEnter() {
  SequencerState::OnEnter();
  // Drops a pending next mode without reading it, so it cannot steer a later restart. The state
  // closes even when there is no manager.
  if (auto manager = foundation::CachedServices::LevelManager())
    if (auto* module = manager->GetGameModeModule()) module->ResetNextGameMode();
  if (auto crossFade = foundation::CachedServices::CrossFade()) crossFade->FadeOut(nullptr);
  CloseState();
}

}  // namespace quillmoor::flow
