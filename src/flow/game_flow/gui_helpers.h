#pragma once
// The popups on the road from a chosen game mode into its level sequence, and the main settings
// popup ("Main_Settings_Popup": the saved switches, each carried out by SettingsHelper, and the
// terms link while a privacy manager is registered). Least stand-ins until the popups exist: the
// charge check lets every road pass (there are no charges yet), and the competition's network and
// matchmaking popups pass too.

#include <functional>
#include <string>

#include "contracts/settings/enums.h"

namespace quillmoor::flow {

using settings::GameMode;

class GuiHelper {
 public:
  static constexpr const char* kMainSettingsPopup = "Main_Settings_Popup";
  // Once: a second request while it is up does nothing.
  static void ShowMainSettingsPopup();
  // "Versus_Friend_Exit_Confirmation_Popup" for the versus-friend mode, else "Common_Exit_Confirmation_Popup".
  static std::string GetExitConfirmationPopupType(GameMode gameMode);
  // Shows "No_Internet_Popup" (logged while its template is missing).
  static void ShowNoInternetPopup();
  // Reads the battle count and shows nothing: false.
  static bool TryShowRateUs();
};

class ChargesGuiHelper {
 public:
  // With a charge the road goes on at once; without one the no-charges popup decides.
  static void ValidateCharges(std::function<void()> onValidated, std::function<void()> onAborted);
  // Calls so far (tests).
  static int ValidationsCount();
};

class GameModesGuiHelper {
 public:
  // Campaign: only while its map is disabled; versus friend: never; the others: always.
  static bool ShouldValidateCharges(GameMode gameMode, bool isCampaignMapDisabled);
  static void TryLoadMode(GameMode gameMode, std::function<void()> onCompleted, std::function<void()> onAborted);
};

}  // namespace quillmoor::flow
