#include "flow/game_flow/gui_helpers.h"

#include "engine/core/log.h"

namespace quillmoor::flow {
namespace {
int validations = 0;
}

void GuiHelper::ShowMainSettingsPopup() { engine::LogInfo("Main settings popup requested"); }

std::string GuiHelper::GetExitConfirmationPopupType(GameMode gameMode) {
  return gameMode == GameMode::VersusFriend ? "Versus_Friend_Exit_Confirmation_Popup"
                                            : "Common_Exit_Confirmation_Popup";
}

void GuiHelper::ShowNoInternetPopup() { engine::LogInfo("No internet popup requested"); }

bool GuiHelper::TryShowRateUs() { return false; }

void ChargesGuiHelper::ValidateCharges(std::function<void()> onValidated, std::function<void()>) {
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
    default:
      return true;
  }
}

void GameModesGuiHelper::TryLoadMode(GameMode, std::function<void()> onCompleted, std::function<void()>) {
  if (onCompleted) onCompleted();
}

}  // namespace quillmoor::flow
