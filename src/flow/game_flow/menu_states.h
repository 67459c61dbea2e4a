#pragma once
// The states of "Game Flow" around its launch and main menu. Until their screens exist, the menu
// states are least stand-ins under their own classes: each holds the handlers the game flow builder
// sets and closes or stays as its screen would (a screen state with no screen stays until a flow
// callback fires one of its transitions).
//
// - ChangeAdsBlockingState ("block_banner"): locks (or unlocks) an ad module with its reason, closes.
// - CreateDevContentState / InitializeDevContentState: make and start the developer menu, close.
// - EmptyState: closes on entry, so it only picks the next state.
// - MainScreenState ("main_screen"): on entry raises OnMainScreenShown (the builder hides the loader)
//   and opens the battle scene behind the cross-fade; a scene that cannot load is reported through
//   OnSceneOpenFailed.
// - TryUnlockTankState: raises OnMainScreenShown, uncovers, shows the queued unlocks one by one
//   (dequeued at once until its popup exists) and closes when the queue is empty.
// - RestartLevelState: takes and resets the next game mode and asks for that mode's road, closing
//   when it is refused; RestartTutorialLevelState resets it and closes.

#include <functional>
#include <memory>
#include <string>

#include "contracts/analytics/services.h"
#include "contracts/flow/service_interfaces.h"
#include "contracts/meta/store_tab_type.h"
#include "contracts/settings/enums.h"
#include "flow/tutorial/ui_tutorials.h"
#include "foundation/flow/sequencer_state.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::level {
class RandomInsanityModeConfig;
}
namespace quillmoor::engine {
class GameObject;
}
namespace quillmoor::settings {
class ITankPrefs;
}
namespace quillmoor::ui {
class ITutorialSettings;
}

namespace quillmoor::flow {

using settings::GameMode;

class EmptyState : public foundation::SequencerState {
 public:
  void OnEnter() override;
};

class ChangeAdsBlockingState : public foundation::SequencerState {
 public:
  analytics::AdModule Module = analytics::AdModule::Banner;
  std::string Placement;
  bool IsBlocking = true;
  // Null: the advertising manager of the services.
  std::shared_ptr<analytics::IAdvertisingManager> AdvertisingManager;

  void OnEnter() override;
};

class CreateDevContentState : public foundation::SequencerState {
 public:
  std::shared_ptr<engine::GameObject> DevContentTemplate;
  // The instance made on entry (kept across scene loads); null before.
  const std::shared_ptr<engine::GameObject>& DevContentInstance() const noexcept { return instance_; }
  void OnEnter() override;

 private:
  std::shared_ptr<engine::GameObject> instance_;
};

class InitializeDevContentState : public foundation::SequencerState {
 public:
  std::function<std::shared_ptr<engine::GameObject>()> InstanceCallback;
  void OnEnter() override;
};

// A menu screen state until its screen exists: it stays until a transition is fired. It keeps the
// menu tutorial settings handed to it for the screen to come.
class ScreenStateStandIn : public foundation::SequencerState, public ITutorialScreenState {
 public:
  std::function<void()> OnSettingsClicked;
  std::function<void()> OnCloseRequested;

  void SetTutorialSettings(std::shared_ptr<ITutorialSettings> settings) override {
    tutorial_settings_ = std::move(settings);
  }
  void SetIsNeedResetTutorialSettingsOnExit(bool value) override { reset_tutorial_settings_on_exit_ = value; }
  const std::shared_ptr<ITutorialSettings>& GetTutorialSettings() const noexcept { return tutorial_settings_; }
  bool IsNeedResetTutorialSettingsOnExit() const noexcept { return reset_tutorial_settings_on_exit_; }
  void OnExit() override;

 protected:
  // Drops the settings when asked to on exit, and clears the flag.
  void DropTutorialSettingsIfAsked();

 private:
  std::shared_ptr<ITutorialSettings> tutorial_settings_;
  bool reset_tutorial_settings_on_exit_ = false;
};

class StoreState : public ScreenStateStandIn {
 public:
  meta::StoreTabType OpeningTabType = meta::StoreTabType::Default;
};

class UpgradeState : public ScreenStateStandIn {
 public:
  std::function<void(meta::StoreTabType)> OnShopRequested;
  std::string NotValidatedTankId;
};

// "game_mode": shows "Game_Mode_Selection_Popup" with the four mode services, the saved battle
// statistics and the menu tutorial's settings handed to the state; a picked mode
// becomes the current game mode and goes to OnGameModeClicked, the close button to
// OnCloseRequested. Leaving hides the popup and raises the state's exit once it is hidden.
class GameModeScreenState : public ScreenStateStandIn {
 public:
  static constexpr const char* kPopupAlias = "Game_Mode_Selection_Popup";
  // The music's radio version while the popup is up.
  static constexpr const char* kMusicReason = "GameModeSelectionPopup";
  std::function<void(GameMode)> OnGameModeClicked;
  // Raised at every entry once the popup is up.
  static framework::MulticastEvent<GameModeScreenState&>& OnEntered();
  // The state last entered, while it lives (null before).
  static GameModeScreenState* Current();
  // What the popup's mode panels call.
  void SelectGameMode(GameMode mode);
  void OnEnter() override;
  void OnExit() override;

 private:
  bool shown_ = false;
};

class TankSelectionState : public ScreenStateStandIn {
 public:
  std::function<void(const std::string&)> OnSelected;
};

class ProgressionState : public ScreenStateStandIn {};
class TournamentState : public ScreenStateStandIn {};
// The campaign map and the versus-friend selection: until their screens exist, entering either
// starts its battle at once (ShouldStartLevel true, closed), as the map does while it is disabled.
class CampaignMapScreenState : public ScreenStateStandIn {
 public:
  bool ShouldStartLevel = false;
  void OnEnter() override;
};
class VersusFriendSelectionScreenState : public ScreenStateStandIn {
 public:
  bool ShouldStartLevel = false;
  void OnEnter() override;
};

// The main screen until it exists: on entry it runs its own flow, which hands out the menu
// tutorials (MainScreenFlow), and starts its controller; the play button (PressPlay) reports its
// trigger to it before opening the mode popup.
class MainScreenState : public foundation::SequencerState, public ITutorialScreenState {
 public:
  std::function<void()> OnMainScreenShown;
  std::function<void()> OnSettingsClicked;
  std::function<void()> OnGameModeClicked;
  std::function<void(GameMode)> OnPlayClicked;
  std::function<void()> OnUpgradeClicked;
  std::function<void()> OnTankSelectionClicked;
  std::function<void()> OnProgressionClicked;
  std::function<void(meta::StoreTabType)> OnStoreClicked;
  std::function<void()> OnTournamentClicked;

  // The scene opened behind the cross-fade on entry (the battle until the main screen exists);
  // empty opens none. Set once by the game's start.
  static void SetSceneToOpen(std::string scene);
  static const std::string& SceneToOpen();
  // Raised with the message when that scene cannot be loaded; after it loaded, OnSceneOpened.
  static framework::MulticastEvent<const std::string&>& OnSceneOpenFailed();
  static framework::MulticastEvent<>& OnSceneOpened();
  // Raised at every entry, after the scene is opened.
  static framework::MulticastEvent<MainScreenState&>& OnEntered();
  // The state last entered, while it lives (null before).
  static MainScreenState* Current();

  void OnEnter() override;
  void OnExit() override;

  // Menu tutorials: the other screen states its flow prepares (any may be null) and the service
  // (null: the services').
  void SetTutorialScreenStates(ITutorialScreenState* progression, ITutorialScreenState* gameMode,
                               ITutorialScreenState* upgrade);
  void SetTutorialService(std::shared_ptr<TutorialService> service) { tutorial_service_ = std::move(service); }
  void SetTutorialSettings(std::shared_ptr<ITutorialSettings> settings) override;
  void SetIsNeedResetTutorialSettingsOnExit(bool value) override { reset_tutorial_settings_on_exit_ = value; }
  const std::shared_ptr<ITutorialSettings>& GetTutorialSettings() const noexcept { return tutorial_settings_; }
  // The controller of the shown main screen (an empty one before the first entry).
  const std::shared_ptr<IUiTutorialController>& TutorialController() const noexcept { return tutorial_controller_; }
  // The aliases of the states its flow entered at the last entry.
  const std::vector<std::string>& LastScreenFlow() const noexcept { return last_screen_flow_; }
  // The play button: reported to the tutorial, then OnGameModeClicked.
  void PressPlay();
  // A main-screen button's tutorial trigger.
  void ReportTutorialTrigger(const std::string& uiElementAlias);

 private:
  void OpenScene();
  void RunScreenFlow();
  bool opened_ = false;
  ITutorialScreenState* progression_state_ = nullptr;
  ITutorialScreenState* game_mode_state_ = nullptr;
  ITutorialScreenState* upgrade_state_ = nullptr;
  std::shared_ptr<TutorialService> tutorial_service_;
  std::shared_ptr<ITutorialSettings> tutorial_settings_;
  std::shared_ptr<IUiTutorialController> tutorial_controller_ = std::make_shared<EmptyUiController>();
  bool reset_tutorial_settings_on_exit_ = false;
  bool running_screen_flow_ = false;
  std::vector<std::string> last_screen_flow_;
};

class TryUnlockTankState : public foundation::SequencerState {
 public:
  std::function<void()> OnMainScreenShown;
  // Null: the saved tank prefs.
  std::shared_ptr<settings::ITankPrefs> TankPrefs;
  void OnEnter() override;
  void TryUnlockNextTank();
};

class RestartLevelState : public foundation::SequencerState {
 public:
  using TryGoToGameMode = std::function<void(GameMode, std::function<void()> onAborted)>;
  void Initialize(TryGoToGameMode tryGoToGameMode) { try_go_to_game_mode_ = std::move(tryGoToGameMode); }
  const TryGoToGameMode& TryGoToGameModeCallback() const noexcept { return try_go_to_game_mode_; }
  void OnEnter() override;

 private:
  TryGoToGameMode try_go_to_game_mode_;
};

class RestartTutorialLevelState : public foundation::SequencerState {
 public:
  void OnEnter() override;
};

// Saved progress the game flow asks about.
class UserProgressHelper {
 public:
  // A queued tank unlock is waiting (`tankPrefs` null: the saved prefs; none: false).
  static bool ShouldTryUnlockingTank(const settings::ITankPrefs* tankPrefs = nullptr);
  // Counts the battle for the current tank unless it ended as Fail, Draw or Exit and the
  // introduction tutorial does not count those; a counted win sets HasWonBattleInThisSession.
  static void TryIncrementBattleStatistics(settings::LevelResultType levelResultType, settings::LevelType levelType);
  // One battle more for the current tank's running unlock-tank mode.
  static void TryIncrementUnlockTankModeBattle();
  // Grants the last completed battle's rewards with the event source (`levelManager` null: the
  // cached one). A battle with no result or no rewards is logged as an error.
  static void ApplyRewards(const std::string& eventSourceType, const std::shared_ptr<ILevelManager>& levelManager = nullptr);
  // One random insanity battle more in the mode's saved record for the player's tank, moving its
  // computer difficulty by the mode config's parameters (`config` null: the mode's content).
  static void TryIncrementRandomInsanityStats(settings::LevelResultType levelResultType,
                                              const level::RandomInsanityModeConfig* config = nullptr);
  static bool HasWonBattleInThisSession();
};

}  // namespace quillmoor::flow
