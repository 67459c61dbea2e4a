/*
 * Opens the main settings popup from the saved preferences and answers what the road into a game
 * mode asks: which exit popup to use, whether charges are checked and whether the mode may load.
 * The charge check and the mode loading call their first callback before returning, so the road
 * continues inside the call; their second callback is not used.
 */
#include "flow/game_flow/gui_helpers.h"

#include "contracts/settings/player_prefs_service.h"
#include "contracts/ui/ui_manager.h"
#include "engine/core/log.h"
#include "flow/game_flow/settings_helper.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "settings/saved/common/common_prefs.h"
#include "ui/popups/main_settings_popup.h"

namespace quillmoor::flow {
namespace {
// Counts for the whole process and is not reset, so compare readings taken before and after a
// step.
int validations = 0;
}

void GuiHelper::ShowMainSettingsPopup() {
  auto uiManager = foundation::CachedServices::UiManager();
  if (!uiManager) {
    engine::LogError("GuiHelper: no UI manager to show " + std::string(kMainSettingsPopup));
    return;
  }
  if (uiManager->HasActiveItem(kMainSettingsPopup)) return;
  auto settings = std::make_shared<ui::MainSettingsPopupSettings>();
  auto prefs = foundation::CachedServices::PlayerPrefs();
  // Without saved preferences the popup still opens, with the switches at the defaults of its
  // settings type.
  if (auto common = prefs ? prefs->Common() : nullptr) {
    settings->IsVibrationEnabled = common->IsVibrationEnabled();
    settings->IsMusicEnabled = common->IsMusicEnabled();
    settings->IsSoundEnabled = common->IsSoundEnabled();
  }
  settings->IsPrivacyButtonAvailable = SettingsHelper::HasPrivacyManager();
  settings->OnVibrationSwitched = [](bool value) { SettingsHelper::SwitchVibration(value); };
  settings->OnMusicSwitched = [](bool value) { SettingsHelper::SwitchMusic(value); };
  settings->OnSoundSwitched = [](bool value) { SettingsHelper::SwitchSound(value); };
  settings->OnPrivacyClicked = [] { SettingsHelper::OpenTermsAndPolicy(); };
  // Held weakly because the manager is handed these settings; a strong pointer could keep both
  // alive in a cycle.
  std::weak_ptr<ui::IUiManager> weak = uiManager;
  settings->OnCloseRequested = [weak] {
    if (auto manager = weak.lock(); manager && manager->HasActiveItem(kMainSettingsPopup)) manager->Hide(kMainSettingsPopup);
  };
  uiManager->ShowItem(kMainSettingsPopup, settings, {}, {}, {});
}

std::string GuiHelper::GetExitConfirmationPopupType(GameMode gameMode) {
  return gameMode == GameMode::VersusFriend ? "Versus_Friend_Exit_Confirmation_Popup"
                                            : "Common_Exit_Confirmation_Popup";
}

void GuiHelper::ShowNoInternetPopup() { engine::LogInfo("No internet popup requested"); }

bool GuiHelper::TryShowRateUs() { return false; }

void ChargesGuiHelper::ValidateCharges(std::function<void()> onValidated, std::function<void()>) {
  // Counted even when the callback is empty.
  ++validations;
  if (onValidated) onValidated();
}

int ChargesGuiHelper::ValidationsCount() { return validations; }

bool GameModesGuiHelper::ShouldValidateCharges(GameMode gameMode, bool isCampaignMapDisabled) {
  switch (gameMode) {
    case GameMode::Campaign:
      return isCampaignMapDisabled;
    case GameMode::VersusFriend:
      return false;
    // A mode added later is checked for charges unless it gets its own case.
    default:
      return true;
  }
}

void GameModesGuiHelper::TryLoadMode(GameMode, std::function<void()> onCompleted, std::function<void()>) {
  if (onCompleted) onCompleted();
}

}  // namespace quillmoor::flow
