#include "battle/weapons/combat/damage_settings.h"

#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

void DamageSettings::KeptTable::Assign(const std::map<int, float>& values) {
  if (!table.Holds(values)) table = level::ValueByLevel<float>(values);
  set = true;
}

const level::ValueByLevel<float>& DamageSettings::KeptTable::Get() const noexcept {
  static const level::ValueByLevel<float> empty;
  return set ? table : empty;
}

void DamageSettings::Reset() noexcept {
  splash_radius_by_level_.set = false;
  push_force_by_level_.set = false;
  enable_splash_damage_ = false;
  splash_radius_ = 0.0f;
  border_percent_ = 0.0f;
  power_factor_ = 0.0f;
  is_push_enabled_ = false;
  push_force_ = 0.0f;
  weapon_damage_multiplier_ = 0.0f;
  vehicle_damage_multiplier_ = 1.0f;
  weapon_damage_bonus_value_ = 0.0f;
  splash_radius_bonus_value_ = 0.0f;
}

void DamageSettings::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  border_percent_ = settings.BorderPercent();
  power_factor_ = settings.PowerFactor();
  weapon_damage_multiplier_ = settings.BaseDamageMultiplier();
  vehicle_damage_multiplier_ = 1.0f;
  splash_radius_by_level_.Assign(SplashRadiusTable(settings));
  push_force_by_level_.Assign(PushForceTable(settings));
}

void DamageSettings::ApplyBonus(const IWeaponBonus& bonus) {
  weapon_damage_multiplier_ += bonus.DamageBonusMultiplier();
  weapon_damage_bonus_value_ = bonus.DamageBonusValue();
  splash_radius_bonus_value_ = bonus.SplashRadiusBonusValue();
}

void DamageSettings::Initialize(const level::UpgradeData& upgradeData,
                                std::optional<float> overrideWeaponDamageMultiplier,
                                std::optional<float> overrideVehicleDamageMultiplier) {
  enable_splash_damage_ = false;
  splash_radius_ = 0.0f;
  is_push_enabled_ = false;
  push_force_ = 0.0f;
  if (overrideWeaponDamageMultiplier) weapon_damage_multiplier_ = *overrideWeaponDamageMultiplier;
  if (overrideVehicleDamageMultiplier) vehicle_damage_multiplier_ = *overrideVehicleDamageMultiplier;

  float radius = 0.0f;
  if (level::TryGetValueByLevel(splash_radius_by_level_.Get(), upgradeData, radius)) {
    enable_splash_damage_ = radius >= 0.0f;
    if (enable_splash_damage_) splash_radius_ = radius + splash_radius_bonus_value_;
  }
  float force = 0.0f;
  if (level::TryGetValueByLevel(push_force_by_level_.Get(), upgradeData, force)) {
    is_push_enabled_ = force >= 0.0f;
    if (is_push_enabled_) push_force_ = force;
  }
}

const std::map<int, float>& DefaultDamageSettings::SplashRadiusTable(const settings::ExternalWeaponSettings& settings) {
  return settings.SplashRadius();
}

const std::map<int, float>& DefaultDamageSettings::PushForceTable(const settings::ExternalWeaponSettings& settings) {
  return settings.PushForce();
}

}  // namespace quillmoor::weapons
