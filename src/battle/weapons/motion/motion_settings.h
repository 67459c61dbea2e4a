#pragma once
// Checks of the remote numbers that motions divide by.

#include <string>
#include <string_view>

namespace quillmoor::weapons::motion_settings {

// Throws WeaponException "Weapon settings '<id>': <name> must be a positive number (got <value>)."
// unless `value` is positive and finite; returns it.
float RequirePositiveSpeed(float value, std::string_view name, const std::string& settingsId);

}  // namespace quillmoor::weapons::motion_settings
