#pragma once
// One weapon in a vehicle's weapons inventory, and the turn countdown a cooldown inventory gives it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/weapons/core/weapon_records.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::vehicles {

// Counts in turns of the vehicle's team.
class CooldownController {
 public:
  CooldownController(std::int32_t startCooldown, std::int32_t shotCooldown)
      : CurrentCooldown(startCooldown), start_cooldown_(startCooldown), shot_cooldown_(shotCooldown) {}

  std::int32_t CurrentCooldown;
  std::int32_t StartCooldown() const noexcept { return start_cooldown_; }
  std::int32_t ShotCooldown() const noexcept { return shot_cooldown_; }
  bool CooldownExpired() const noexcept { return CurrentCooldown < 1; }

  // One turn closer, unless already at 0.
  void TryReduce() noexcept {
    if (CurrentCooldown != 0) --CurrentCooldown;
  }
  // Throws WeaponCooldownException "Cooldown is still in progress" while above 0; else starts the
  // shot cooldown.
  void Reset();

 private:
  std::int32_t start_cooldown_;
  std::int32_t shot_cooldown_;
};

class InventoryWeapon {
 public:
  InventoryWeapon(std::shared_ptr<weapons::WeaponData> weaponData, bool isBoxWeapon, settings::GameMode gameMode)
      : weapon_data_(std::move(weaponData)), is_box_weapon_(isBoxWeapon), game_mode_(gameMode) {}
  // Data, box flag and game mode; no cached index, no cooldown.
  InventoryWeapon(const InventoryWeapon& other)
      : weapon_data_(other.weapon_data_), is_box_weapon_(other.is_box_weapon_), game_mode_(other.game_mode_) {}
  InventoryWeapon& operator=(const InventoryWeapon&) = delete;

  std::shared_ptr<InventoryWeapon> Clone() const { return std::make_shared<InventoryWeapon>(*this); }

  const std::shared_ptr<weapons::WeaponData>& Data() const noexcept { return weapon_data_; }
  bool IsBox() const noexcept { return is_box_weapon_; }
  settings::GameMode GameMode() const noexcept { return game_mode_; }
  const std::optional<std::int32_t>& CachedIndex() const noexcept { return cached_index_; }
  void CacheIndex(std::int32_t index) noexcept { cached_index_ = index; }
  // The weapon config's id; empty without data.
  const std::string& ConfigId() const;
  // "weapon - id: " and the config id.
  std::string ToString() const;

  // Null outside a cooldown inventory.
  const std::unique_ptr<vehicles::CooldownController>& CooldownController() const noexcept {
    return cooldown_controller_;
  }
  std::int32_t CurrentCooldown() const noexcept {
    return cooldown_controller_ ? cooldown_controller_->CurrentCooldown : 0;
  }
  bool IsAvailableToUse() const noexcept { return !cooldown_controller_ || cooldown_controller_->CooldownExpired(); }

  // Installs a countdown from the weapon config's pair for the game mode (the random insanity
  // pair in that mode, the common pair otherwise): the weapon waits its start cooldown.
  void EnableCooldown();
  // Both throw WeaponCooldownException "Cooldown is not prepared" without a countdown.
  void TryReduceCooldown();
  void ResetCooldown();

 private:
  std::shared_ptr<weapons::WeaponData> weapon_data_;
  bool is_box_weapon_;
  settings::GameMode game_mode_;
  std::optional<std::int32_t> cached_index_;
  std::unique_ptr<vehicles::CooldownController> cooldown_controller_;
};

using InventoryWeaponPtr = std::shared_ptr<InventoryWeapon>;
using InventoryWeaponList = std::vector<InventoryWeaponPtr>;

}  // namespace quillmoor::vehicles
