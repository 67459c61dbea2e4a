/*
 * Rejects weapon settings whose per-level sub-weapon count is out of range, before a weapon uses
 * them.
 */
#include "battle/weapons/core/weapon_settings_validation.h"

#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/format.h"

namespace quillmoor::weapons {

void WeaponSettingsValidation::Validate(const settings::ExternalWeaponSettings& settings) {
  if (!settings.CountJson) return;
  for (const auto& [level, count] : *settings.CountJson) {
    // Both ends pass: 1 and 64 are accepted, 0 and 65 throw. The first bad level ends the check.
    if (count < 1 || count > MaxCount) {
      throw WeaponDataException(
          engine::Format("Weapon settings '{0}': \"Count\" of level {1} is {2}; it must be from 1 to {3}.",
                         settings.IdField().value_or(""), level, count, MaxCount));
    }
  }
}

}  // namespace quillmoor::weapons
