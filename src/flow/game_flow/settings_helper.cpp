/*
 * Applies the vibration, music and sound switches, opens the terms and privacy page and shows
 * message popups. Music and sound go both to the saved prefs and to the running sound manager. The
 * page's address comes from a privacy manager and must pass the address check before it is opened;
 * a failure on the way ends in a message popup. The opener and privacy manager set here live in
 * function-local statics, shared by all callers, and replace the system ones until an empty value
 * is set.
 */
#include "flow/game_flow/settings_helper.h"

#include <memory>

#include "contracts/device/game_service_interfaces.h"
#include "contracts/device/services.h"
#include "contracts/settings/player_prefs_service.h"
#include "contracts/ui/ui_manager.h"
#include "engine/core/log.h"
#include "engine/platform/browser.h"
#include "flow/game_flow/gui_helpers.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "framework/module_services/reachability_handler.h"
#include "settings/saved/common/common_prefs.h"
#include "ui/popups/common_popup.h"

namespace quillmoor::flow {

namespace {
// Returned by reference, so the setter and OpenSafely work on the same object; empty means the
// system browser.
std::function<bool(const std::string&)>& UrlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

std::shared_ptr<device::IPrivacyManager>& OverriddenPrivacyManager() {
  static std::shared_ptr<device::IPrivacyManager> manager;
  return manager;
}

// Null is logged here, so callers just skip the saving; the music and sound switches still reach
// the sound manager.
std::shared_ptr<settings::ICommonPrefs> CommonPrefs() {
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto common = prefs ? prefs->Common() : nullptr;
  if (!common) engine::LogError("SettingsHelper: no saved settings to store the switch in");
  return common;
}

void OpenSafely(const std::string& url) {
  if (!SettingsHelper::IsSafeWebAddress(url)) {
    engine::LogError("SettingsHelper: the terms and privacy address is not a plain https address; not opened");
    SettingsHelper::ShowMessagePopup(SettingsHelper::kTermsPrivacyErrorKey);
    return;
  }
  // A set opener's answer counts like the browser's: false leads to the error popup.
  const bool opened = UrlOpener() ? UrlOpener()(url) : engine::OpenUrlInBrowser(url);
  if (!opened) {
    engine::LogError("SettingsHelper: the system browser did not open the terms and privacy page");
    SettingsHelper::ShowMessagePopup(SettingsHelper::kTermsPrivacyErrorKey);
  }
}
}  // namespace

void SettingsHelper::SetUrlOpener(std::function<bool(const std::string&)> opener) { UrlOpener() = std::move(opener); }

void SettingsHelper::SetPrivacyManager(std::shared_ptr<device::IPrivacyManager> privacyManager) {
  OverriddenPrivacyManager() = std::move(privacyManager);
}

bool SettingsHelper::HasPrivacyManager() {
  // Looks in the same two places as OpenTermsAndPolicy, so true means that call will find a
  // manager.
  return OverriddenPrivacyManager() != nullptr || framework::Services::PrivacyManager() != nullptr;
}

bool SettingsHelper::IsSafeWebAddress(const std::string& url) {
  static constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
  // Unsigned matters: as a negative char, a byte above 0x7f would pass for a control character and
  // be refused.
  for (const unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  // The host runs to the first '/', '?' or '#'; it must be there and carry no user part.
  const std::string rest = url.substr(kScheme.size());
  // With no delimiter the whole rest is the host. "host/@me" gives "host" and passes, since the
  // '@' is in the path; "user@host" is refused.
  const std::string host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.find('@') == std::string::npos && host.front() != '.' && host.front() != ':';
}

void SettingsHelper::SwitchVibration(bool value) {
  if (auto common = CommonPrefs()) common->SetIsVibrationEnabled(value);
}

void SettingsHelper::SwitchMusic(bool value) {
  if (auto common = CommonPrefs()) common->SetIsMusicEnabled(value);
  if (auto sound = foundation::CachedServices::SoundManager()) sound->SetMusicEnabled(value);
}

void SettingsHelper::SwitchSound(bool value) {
  if (auto common = CommonPrefs()) common->SetIsSoundEnabled(value);
  if (auto sound = foundation::CachedServices::SoundManager()) sound->SetSoundEnabled(value);
}

void SettingsHelper::OpenTermsAndPolicy() {
  // Checked first, so an offline player sees the no-internet popup instead of the general error.
  if (framework::ReachabilityHandler::Instance().Status() == framework::NetworkReachability::NotReachable) {
    GuiHelper::ShowNoInternetPopup();
    return;
  }
  auto privacy = OverriddenPrivacyManager() ? OverriddenPrivacyManager() : framework::Services::PrivacyManager();
  if (!privacy) return;
  // Neither callback captures anything, so they do not depend on this call still running.
  privacy->GetTermsAndPolicyUrl([](const std::string& url) { OpenSafely(url); },
                                [] { ShowMessagePopup(kTermsPrivacyErrorKey); });
}

void SettingsHelper::ShowMessagePopup(const std::string& messageLocalizationKey) {
  // The key itself is the fallback text, so the popup is never left without a message by a failed
  // lookup.
  std::string text = messageLocalizationKey;
  if (auto localization = foundation::CachedServices::Localization()) {
    try {
      text = localization->GetTextForKey(messageLocalizationKey);
    } catch (const std::exception& error) {
      engine::LogWarning(std::string("Message popup: ") + error.what());
    }
  }
  // Logged before the UI manager is checked, so the message leaves a trace even when no popup can
  // be shown.
  engine::LogInfo("Message popup: " + text);
  auto uiManager = foundation::CachedServices::UiManager();
  if (!uiManager) return;
  auto settings = std::make_shared<ui::CommonPopupSettings>();
  settings->Message = text;
  // Weak, so the settings handed to the UI manager do not keep it alive.
  std::weak_ptr<ui::IUiManager> weak = uiManager;
  settings->OnCloseRequested = [weak] {
    if (auto manager = weak.lock()) manager->Hide("Message_Popup");
  };
  uiManager->ShowItem("Message_Popup", settings, {}, {}, {});
}

}  // namespace quillmoor::flow
