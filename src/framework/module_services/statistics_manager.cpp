/*
 * Reads and writes player switches and counters straight through the preferences store, with a
 * default for each switch and number. Switches and the country code are written on each set, while
 * the counters skip a write that would change nothing. Only the level number also raises an event.
 */
#include "framework/module_services/statistics_manager.h"

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::framework {

namespace {
void SetIntIfChanged(std::string_view key, int defaultValue, int value) {
  // An unset key reads as its default, so setting soft currency to 0 on a fresh store writes
  // nothing and leaves the key absent.
  if (CustomPlayerPrefs::GetInt(key, defaultValue) == value) return;
  CustomPlayerPrefs::SetInt(key, value);
}
}  // namespace

bool StatisticsManager::IsVibrationEnabled() const {
  return CustomPlayerPrefs::GetBool(SettingsVibrationState, IsVibrationEnabledByDefault);
}
void StatisticsManager::SetIsVibrationEnabled(bool value) { CustomPlayerPrefs::SetBool(SettingsVibrationState, value); }
bool StatisticsManager::IsMusicEnabled() const {
  return CustomPlayerPrefs::GetBool(SettingsMusicState, IsMusicEnabledByDefault);
}
void StatisticsManager::SetIsMusicEnabled(bool value) { CustomPlayerPrefs::SetBool(SettingsMusicState, value); }
bool StatisticsManager::IsSoundEnabled() const {
  return CustomPlayerPrefs::GetBool(SettingsSoundState, IsSoundEnabledByDefault);
}
void StatisticsManager::SetIsSoundEnabled(bool value) { CustomPlayerPrefs::SetBool(SettingsSoundState, value); }

int StatisticsManager::CurrentLevelNumber() const {
  return CustomPlayerPrefs::GetInt(CurrentLevelNumberKey, CurrentLevelNumberByDefault);
}
void StatisticsManager::SetCurrentLevelNumber(int value) {
  // On a fresh store level 1 equals the default, so setting it neither stores nor announces
  // anything; setting 2 does both.
  if (CurrentLevelNumber() == value) return;
  CustomPlayerPrefs::SetInt(CurrentLevelNumberKey, value);
  // Raised after the store is written, so a handler that calls CurrentLevelNumber reads the new
  // value.
  on_current_level_changed_.Invoke(value);
}
int StatisticsManager::CurrentKeysCount() const {
  return CustomPlayerPrefs::GetInt(CurrentKeysCountKey, CurrentKeysCountByDefault);
}
void StatisticsManager::SetCurrentKeysCount(int value) {
  SetIntIfChanged(CurrentKeysCountKey, CurrentKeysCountByDefault, value);
}
int StatisticsManager::CurrentStarsCount() const {
  return CustomPlayerPrefs::GetInt(CurrentStarsCountKey, CurrentStarsCountByDefault);
}
void StatisticsManager::SetCurrentStarsCount(int value) {
  SetIntIfChanged(CurrentStarsCountKey, CurrentStarsCountByDefault, value);
}
int StatisticsManager::SoftCurrency() const { return CustomPlayerPrefs::GetInt(SoftCurrencyKey, SoftCurrencyDefault); }
void StatisticsManager::SetSoftCurrency(int value) { SetIntIfChanged(SoftCurrencyKey, SoftCurrencyDefault, value); }

std::string StatisticsManager::CountryCode() const { return CustomPlayerPrefs::GetString(CountryCodeKey); }
void StatisticsManager::SetCountryCode(std::string_view value) { CustomPlayerPrefs::SetString(CountryCodeKey, value); }
// Worked out from the store on each call, so a newly saved country code counts at once.
bool StatisticsManager::IsLocatedInChina() const { return CountryCode() == ChinaCountryCode; }

}  // namespace quillmoor::framework
