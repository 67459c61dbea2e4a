#pragma once
// The failures of the weapon frame and of the weapon data records.

#include <stdexcept>
#include <string>

#include "engine/core/format.h"

namespace quillmoor::weapons {

class WeaponException : public std::runtime_error {
 public:
  explicit WeaponException(const std::string& message) : std::runtime_error(message) {}

  // A per-level table of the weapon's remote settings lacks the current level.
  template <class UpgradeDataT>
  [[noreturn]] static void ThrowExternalSettingsKeyNotFound(const UpgradeDataT& data) {
    throw WeaponException(engine::Format("The dictionary does not contain a given key {0},", data.CurrentLevel) +
                          "(id : " + data.Id + ").");
  }
};

class WeaponDataException : public std::runtime_error {
 public:
  WeaponDataException() : std::runtime_error("Weapon data error") {}
  explicit WeaponDataException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillmoor::weapons
