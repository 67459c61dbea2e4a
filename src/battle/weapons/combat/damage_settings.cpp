#include "battle/weapons/combat/damage_settings.h"

#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

void DamageSettings::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  border_percent_ = settings.BorderPercent();
  power_factor_ = settings.PowerFactor();
  weapon_damage_multiplier_ = settings.BaseDamageMultiplier();
  vehicle_damage_multiplier_ = 1.0f;
  splash_radius_by_level_ = CreateSplashRadiusSettings(settings);
  push_force_by_level_ = CreatePushForceSettings(settings);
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
  if (level::TryGetValueByLevel(splash_radius_by_level_, upgradeData, radius)) {
    enable_splash_damage_ = radius >= 0.0f;
    if (enable_splash_damage_) splash_radius_ = radius + splash_radius_bonus_value_;
  }
  float force = 0.0f;
  if (level::TryGetValueByLevel(push_force_by_level_, upgradeData, force)) {
    is_push_enabled_ = force >= 0.0f;
    if (is_push_enabled_) push_force_ = force;
  }
}

level::ValueByLevel<float> DefaultDamageSettings::CreateSplashRadiusSettings(
    const settings::ExternalWeaponSettings& settings) {
  return level::ValueByLevel<float>(settings.SplashRadius());
}

level::ValueByLevel<float> DefaultDamageSettings::CreatePushForceSettings(
    const settings::ExternalWeaponSettings& settings) {
  return level::ValueByLevel<float>(settings.PushForce());
}

}  // namespace quillmoor::weapons
