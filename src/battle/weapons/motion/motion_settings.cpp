/*
 * Stops a bad remote speed with an exception that names the setting, before it can reach a
 * division.
 */
#include "battle/weapons/motion/motion_settings.h"

#include <cmath>

#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/format.h"

namespace quillmoor::weapons::motion_settings {

float RequirePositiveSpeed(float value, std::string_view name, const std::string& settingsId) {
  // NaN fails the comparison and infinity fails isfinite, so both throw, as do zero and negatives.
  if (value > 0.0f && std::isfinite(value)) return value;
  throw WeaponException(engine::Format("Weapon settings '{0}': {1} must be a positive number (got {2}).", settingsId,
                                       std::string(name), value));
}

}  // namespace quillmoor::weapons::motion_settings
