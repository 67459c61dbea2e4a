/*
 * Builds up a weapon's damage numbers in steps that depend on order: Reset, SetExternalSettings,
 * ApplyBonus, Initialize. The remote settings overwrite the weapon multiplier that the bonus then
 * adds to, and Initialize reads the stored tables and the radius bonus to settle splash and push
 * for one level.
 */
#include "battle/weapons/combat/damage_settings.h"

#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

void DamageSettings::KeptTable::Assign(const std::map<int, float>& values) {
  table.Assign(values);
  set = true;
}

const level::ValueByLevel<float>& DamageSettings::KeptTable::Get() const noexcept {
  static const level::ValueByLevel<float> empty;
  // The flag hides values left in the table after Reset; one shared empty table stands in for
  // them.
  return set ? table : empty;
}

void DamageSettings::Reset() noexcept {
  splash_radius_by_level_.set = false;
  push_force_by_level_.set = false;
  values_ = Values{};
}

void DamageSettings::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  values_.border_percent = settings.BorderPercent();
  values_.power_factor = settings.PowerFactor();
  values_.weapon_damage_multiplier = settings.BaseDamageMultiplier();
  values_.vehicle_damage_multiplier = 1.0f;
  splash_radius_by_level_.Assign(SplashRadiusTable(settings));
  push_force_by_level_.Assign(PushForceTable(settings));
}

void DamageSettings::ApplyBonus(const IWeaponBonus& bonus) {
  // The multiplier adds up while the two values below are replaced: base 1.5 with bonus 0.2 gives
  // 1.7, and a second call would add again.
  values_.weapon_damage_multiplier += bonus.DamageBonusMultiplier();
  values_.weapon_damage_bonus_value = bonus.DamageBonusValue();
  values_.splash_radius_bonus_value = bonus.SplashRadiusBonusValue();
}

void DamageSettings::Initialize(const level::UpgradeData& upgradeData,
                                std::optional<float> overrideWeaponDamageMultiplier,
                                std::optional<float> overrideVehicleDamageMultiplier) {
  // Cleared first, so a level for which the lookup finds no value ends with both effects off, not
  // with an earlier level's numbers.
  values_.enable_splash_damage = false;
  values_.splash_radius = 0.0f;
  values_.is_push_enabled = false;
  values_.push_force = 0.0f;
  if (overrideWeaponDamageMultiplier) values_.weapon_damage_multiplier = *overrideWeaponDamageMultiplier;
  if (overrideVehicleDamageMultiplier) values_.vehicle_damage_multiplier = *overrideVehicleDamageMultiplier;

  float radius = 0.0f;
  if (level::TryGetValueByLevel(splash_radius_by_level_.Get(), upgradeData, radius)) {
    // Zero still counts as on. A radius of 3 with bonus 0.5 gives 3.5; -1 leaves splash off and
    // the radius at 0, whatever the bonus.
    values_.enable_splash_damage = radius >= 0.0f;
    if (values_.enable_splash_damage) values_.splash_radius = radius + values_.splash_radius_bonus_value;
  }
  float force = 0.0f;
  if (level::TryGetValueByLevel(push_force_by_level_.Get(), upgradeData, force)) {
    values_.is_push_enabled = force >= 0.0f;
    if (values_.is_push_enabled) values_.push_force = force;
  }
}

const std::map<int, float>& DefaultDamageSettings::SplashRadiusTable(const settings::ExternalWeaponSettings& settings) {
  return settings.SplashRadius();
}

const std::map<int, float>& DefaultDamageSettings::PushForceTable(const settings::ExternalWeaponSettings& settings) {
  return settings.PushForce();
}

}  // namespace quillmoor::weapons
