/*
 * Fills and reads the per-battle vehicle record. Preset multipliers are optional: a health preset
 * scales the base health, and an armour preset replaces the config's value. The tank types hold
 * their config both as the general and as the typed pointer, and SetConfig sets the two together
 * so that they name the same object.
 */
#include "battle/vehicles/data/vehicle_data.h"

#include <cmath>

#include "battle/vehicles/data/vehicle_exceptions.h"

namespace quillmoor::vehicles {

void VehicleData::SetWeapons(std::vector<std::shared_ptr<weapons::WeaponData>> loadedWeapons) {
  weapons_ = std::move(loadedWeapons);
}

const std::vector<std::shared_ptr<weapons::WeaponData>>& VehicleData::Weapons() const {
  // An empty list given to SetWeapons counts as initialized; only a list that was never set
  // throws.
  if (!weapons_) throw VehicleDataException("Weapons are not initialized");
  return *weapons_;
}

void VehicleData::SetBaseParameters(std::int32_t baseHealth, std::int32_t baseDamage,
                                    std::shared_ptr<const vehicles::BonusData> bonusData) {
  BaseHealth = baseHealth;
  BaseDamage = baseDamage;
  BonusData = std::move(bonusData);
}

void VehicleData::SetMultipliers(std::optional<float> healthMultiplier, std::optional<float> armorMultiplier,
                                 std::optional<float> damageMultiplier) {
  PresetHealthMultiplier = healthMultiplier;
  PresetArmorMultiplier = armorMultiplier;
  PresetDamageMultiplier = damageMultiplier;
}

// A base of 5 with multiplier 0.5 gives 2.5 and so 2, while 7 with 0.5 gives 3.5 and so 4.
std::int32_t VehicleData::MaxHealthPoints() const {
  if (!PresetHealthMultiplier) return BaseHealth;
  // rint rounds halves to even in the default rounding mode.
  return static_cast<std::int32_t>(std::rint(static_cast<float>(BaseHealth) * *PresetHealthMultiplier));
}

void TankData::SetConfig(std::shared_ptr<IVehicleConfig> config) {
  auto typed = std::dynamic_pointer_cast<TankConfig>(config);
  if (!typed) throw VehicleDataException("Invalid config");
  // Both pointers are assigned only after the cast succeeds, so a null or wrong config throws and
  // leaves the earlier one in place.
  tank_config_ = std::move(typed);
  config_ = std::move(config);
}

float TankData::ArmorMultiplier() const {
  // Presence alone decides, so a preset of 0 still wins. With a preset, neither the config nor its
  // settings service is needed.
  if (PresetArmorMultiplier) return *PresetArmorMultiplier;
  if (!tank_config_) throw VehicleDataException("Invalid config");
  return tank_config_->ArmorMultiplier();
}

void CustomTankData::SetConfig(std::shared_ptr<IVehicleConfig> config) {
  auto typed = std::dynamic_pointer_cast<CustomTankConfig>(config);
  if (!typed) throw VehicleDataException("Invalid config");
  custom_tank_config_ = std::move(typed);
  config_ = std::move(config);
}

float CustomTankData::ArmorMultiplier() const {
  if (PresetArmorMultiplier) return *PresetArmorMultiplier;
  // Reached only without a preset, so a record that has one can be read before SetConfig.
  if (!custom_tank_config_) throw VehicleDataException("Invalid config");
  return custom_tank_config_->ArmorMultiplier();
}

}  // namespace quillmoor::vehicles
