/*
 * Reads and writes each common setting straight through to the saved prefs, with no copy held in
 * the object, so a getter reflects what is stored now. Key names are built once in the
 * constructor, which also settles the first launch flag. The three switch setters save first and
 * then pass the value to the statistics manager, if there is one.
 */
#include "settings/saved/common/common_prefs.h"

#include "framework/module_services/statistics_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

// The statistics manager reads the same switch under its own key: one default for a fresh player.
static_assert(CommonPrefs::IsVibrationEnabledByDefault == framework::StatisticsManager::IsVibrationEnabledByDefault);

CommonPrefs::CommonPrefs(std::shared_ptr<framework::IStatisticsManager> statisticsManager)
    : statistics_manager_(std::move(statisticsManager)),
      is_first_launch_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsFirstLaunch)),
      last_battle_completed_date_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastBattleCompletedDate)),
      current_loader_index_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::CurrentLoaderIndex)),
      is_vibration_enabled_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsVibrationEnabled)),
      is_music_enabled_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsMusicEnabled)),
      is_sound_enabled_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsSoundEnabled)) {
  // The key's absence is tested before the write creates it. The first run saves true; the next
  // finds the key and saves false. Constructing a second object in the same run would also save
  // false, so build this once per launch.
  CustomPlayerPrefs::SetBool(is_first_launch_key_, !CustomPlayerPrefs::HasKey(is_first_launch_key_));
}

// The constructor has already written the key, so the default matters only if it is deleted
// afterwards.
bool CommonPrefs::IsFirstLaunch() const { return CustomPlayerPrefs::GetBool(is_first_launch_key_, true); }

engine::DateTime CommonPrefs::LastBattleCompletedDate() const {
  // The minimum date stands for no battle date saved yet.
  return CustomPlayerPrefs::GetDateTime(last_battle_completed_date_key_, engine::DateTime::MinValue());
}
void CommonPrefs::SetLastBattleCompletedDate(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(last_battle_completed_date_key_, value);
}

std::uint32_t CommonPrefs::CurrentLoaderIndex() const {
  // Kept as the int of the same bits.
  return static_cast<std::uint32_t>(
      CustomPlayerPrefs::GetInt(current_loader_index_key_, static_cast<int>(DefaultLoaderIndex)));
}
void CommonPrefs::SetCurrentLoaderIndex(std::uint32_t value) {
  // For example 4294967295 is kept as -1 and read back as 4294967295.
  CustomPlayerPrefs::SetInt(current_loader_index_key_, static_cast<int>(value));
}

bool CommonPrefs::IsVibrationEnabled() const {
  return CustomPlayerPrefs::GetBool(is_vibration_enabled_key_, IsVibrationEnabledByDefault);
}
void CommonPrefs::SetIsVibrationEnabled(bool value) {
  CustomPlayerPrefs::SetBool(is_vibration_enabled_key_, value);
  // The manager may be null; the switch is then still saved, only not passed on.
  if (statistics_manager_) statistics_manager_->SetIsVibrationEnabled(value);
}
bool CommonPrefs::IsMusicEnabled() const {
  // The default applies only until a value is saved; a saved false is returned as false.
  return CustomPlayerPrefs::GetBool(is_music_enabled_key_, IsMusicEnabledByDefault);
}
void CommonPrefs::SetIsMusicEnabled(bool value) {
  CustomPlayerPrefs::SetBool(is_music_enabled_key_, value);
  if (statistics_manager_) statistics_manager_->SetIsMusicEnabled(value);
}
bool CommonPrefs::IsSoundEnabled() const {
  return CustomPlayerPrefs::GetBool(is_sound_enabled_key_, IsSoundEnabledByDefault);
}
void CommonPrefs::SetIsSoundEnabled(bool value) {
  CustomPlayerPrefs::SetBool(is_sound_enabled_key_, value);
  if (statistics_manager_) statistics_manager_->SetIsSoundEnabled(value);
}

}  // namespace quillmoor::settings
