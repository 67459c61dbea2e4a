#pragma once
// The main settings popup's switches and links: vibration, music and sound are saved in the common
// prefs (music and sound also set on the sound manager), and the terms and privacy page opens in
// the system browser. The page's address comes from the privacy manager and is opened only when it
// is a plain https address, handed to the browser as one argument; anything else shows the error
// message popup. Offline, the no-internet popup shows and the privacy manager is not asked.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace quillmoor::device {
class IPrivacyManager;
}

namespace quillmoor::flow {

class SettingsHelper {
 public:
  static constexpr const char* kTermsPrivacyErrorKey = "UI/Message_Popup/Terms_Privacy_Error";

  static void SwitchVibration(bool value);
  static void SwitchMusic(bool value);
  static void SwitchSound(bool value);
  static void OpenTermsAndPolicy();
  // The localized text of the key in "Message_Popup" (the key itself without a translation).
  static void ShowMessagePopup(const std::string& messageLocalizationKey);

  // An https address with a host and no spaces or control characters.
  static bool IsSafeWebAddress(const std::string& url);
  // Tests replace the browser; null: the system browser.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  // Tests set their own; null: the registered one (none: the link does nothing).
  static void SetPrivacyManager(std::shared_ptr<device::IPrivacyManager> privacyManager);
  // Whether the terms link has a privacy manager to ask.
  static bool HasPrivacyManager();
};

}  // namespace quillmoor::flow
