#pragma once
// Checks of the remote numbers of a weapon that size loops and allocations, made when the settings
// are fetched for a use, so a corrupt or hostile bundle fails with a clear error instead of
// hanging or exhausting the battle.

#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

struct WeaponSettingsValidation {
  // The largest sub-weapon "Count" a level may hold.
  static constexpr int MaxCount = 64;

  // Throws WeaponDataException naming the weapon, the member and the level when a "Count" entry
  // lies outside 1 … MaxCount. Settings without "Count" pass.
  static void Validate(const settings::ExternalWeaponSettings& settings);
};

}  // namespace quillmoor::weapons
