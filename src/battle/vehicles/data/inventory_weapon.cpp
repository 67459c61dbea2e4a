/*
 * Runs the turn countdown that can hold a weapon back. EnableCooldown has to come first, since
 * reducing or resetting without a countdown throws. After that TryReduceCooldown steps the count
 * down, and ResetCooldown starts the shot cooldown once the count has run out.
 */
#include "battle/vehicles/data/inventory_weapon.h"

#include "battle/vehicles/data/vehicle_exceptions.h"

namespace quillmoor::vehicles {

void CooldownController::Reset() {
  // With start 2 and shot 3, two reductions reach 0 and this call then sets 3; after one reduction
  // it throws and the count stays 1.
  if (CurrentCooldown > 0) throw WeaponCooldownException("Cooldown is still in progress");
  CurrentCooldown = shot_cooldown_;
}

const std::string& InventoryWeapon::ConfigId() const {
  // Static, because the returned reference must outlive the call.
  static const std::string empty;
  return weapon_data_ && weapon_data_->Config() ? weapon_data_->Config()->Id() : empty;
}

std::string InventoryWeapon::ToString() const { return "weapon - id: " + ConfigId(); }

// Calling this again replaces the countdown, so the weapon waits its start cooldown anew.
void InventoryWeapon::EnableCooldown() {
  if (!weapon_data_ || !weapon_data_->Config()) throw WeaponCooldownException("Weapon config is not set");
  const weapons::WeaponConfig& config = *weapon_data_->Config();
  if (game_mode_ == settings::GameMode::RandomInsanity) {
    cooldown_controller_ = std::make_unique<vehicles::CooldownController>(config.RandomInsanityStartCooldown(),
                                                                          config.RandomInsanityShotCooldown());
  } else {
    cooldown_controller_ =
        std::make_unique<vehicles::CooldownController>(config.CommonStartCooldown(), config.CommonShotCooldown());
  }
}

void InventoryWeapon::TryReduceCooldown() {
  if (!cooldown_controller_) throw WeaponCooldownException("Cooldown is not prepared");
  cooldown_controller_->TryReduce();
}

void InventoryWeapon::ResetCooldown() {
  if (!cooldown_controller_) throw WeaponCooldownException("Cooldown is not prepared");
  cooldown_controller_->Reset();
}

}  // namespace quillmoor::vehicles
