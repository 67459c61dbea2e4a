/*
 * Keeps the debug tanks override as three states in one saved key: no key means no override,
 * otherwise the key holds true or false. The constructor builds the key names once, and the getter
 * and setter share the same one.
 */
#include "settings/saved/common/cheats_prefs.h"

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

CheatsPrefs::CheatsPrefs()
    : can_show_debug_tanks_key_(PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::CanShowDebugTanks)),
      is_ads_disabled_key_(PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::IsAdsDisabled)),
      is_campaign_fort_levels_override_key_(
          PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::IsCampaignFortLevelsOverride)),
      is_unlimited_fuel_key_(PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::IsUnlimitedFuel)),
      is_all_weapons_unlocked_key_(PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::IsAllWeaponsUnlocked)),
      is_all_modes_available_key_(PlayerPrefsHelper::GetDevOverrideKey(PlayerPrefsKeys::IsAllModesAvailableCheat)) {}

std::optional<bool> CheatsPrefs::CanShowDebugTanks() const {
  // Checked first, because a plain bool read could not tell a saved false from nothing saved.
  if (!CustomPlayerPrefs::HasKey(can_show_debug_tanks_key_)) return std::nullopt;
  return CustomPlayerPrefs::GetBool(can_show_debug_tanks_key_);
}

void CheatsPrefs::SetCanShowDebugTanks(std::optional<bool> value) {
  if (value) {
    CustomPlayerPrefs::SetBool(can_show_debug_tanks_key_, *value);
  } else {
    // Deleting the key, rather than saving false, brings the getter back to nothing.
    CustomPlayerPrefs::DeleteKey(can_show_debug_tanks_key_);
  }
}

}  // namespace quillmoor::settings
