#pragma once
// The numbers of a weapon's splash, filled per use from the weapon's remote settings, the shot's
// bonus and multipliers and the weapon's upgrade level. A negative per-level entry switches the
// splash (or the push) off for that level. Main thread only.

#include <map>
#include <optional>

#include "battle/level/upgrade_data.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/core/weapon_component_interfaces.h"

namespace quillmoor::weapons {

class DamageSettings : public IExternalSettingsReceiver, public IBonusApplier<IWeaponBonus> {
 public:
  // As newly made, but the level tables keep their storage (read as empty until set again): a
  // pooled weapon is prepared at every shot.
  void Reset() noexcept;
  // Missing remote members throw the settings record's ExternalSettingsException.
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  // A present override replaces its multiplier (the weapon one: base and bonus together). A table that cannot serve the level throws level::UpgradeValueException.
  void Initialize(const level::UpgradeData& upgradeData, std::optional<float> overrideWeaponDamageMultiplier,
                  std::optional<float> overrideVehicleDamageMultiplier);

  bool EnableSplashDamage() const noexcept { return enable_splash_damage_; }
  float SplashRadius() const noexcept { return splash_radius_; }
  float BorderPercent() const noexcept { return border_percent_; }
  float PowerFactor() const noexcept { return power_factor_; }
  bool IsPushEnabled() const noexcept { return is_push_enabled_; }
  float PushForce() const noexcept { return push_force_; }
  float WeaponDamageMultiplier() const noexcept { return weapon_damage_multiplier_; }
  float VehicleDamageMultiplier() const noexcept { return vehicle_damage_multiplier_; }
  float WeaponDamageBonusValue() const noexcept { return weapon_damage_bonus_value_; }
  float SplashRadiusBonusValue() const noexcept { return splash_radius_bonus_value_; }

 protected:
  // The remote tables the level tables are copies of.
  virtual const std::map<int, float>& SplashRadiusTable(const settings::ExternalWeaponSettings& settings) = 0;
  virtual const std::map<int, float>& PushForceTable(const settings::ExternalWeaponSettings& settings) = 0;

 private:
  // A level table with whether it was set since the last Reset (else it reads as empty).
  struct KeptTable {
    level::ValueByLevel<float> table;
    bool set = false;
    void Assign(const std::map<int, float>& values);
    const level::ValueByLevel<float>& Get() const noexcept;
  };
  KeptTable splash_radius_by_level_;
  KeptTable push_force_by_level_;
  bool enable_splash_damage_ = false;
  float splash_radius_ = 0.0f;
  float border_percent_ = 0.0f;
  float power_factor_ = 0.0f;
  bool is_push_enabled_ = false;
  float push_force_ = 0.0f;
  float weapon_damage_multiplier_ = 0.0f;
  float vehicle_damage_multiplier_ = 1.0f;
  float weapon_damage_bonus_value_ = 0.0f;
  float splash_radius_bonus_value_ = 0.0f;
};

// The remote tables "SplashRadius" and "PushForce".
class DefaultDamageSettings final : public DamageSettings {
 protected:
  const std::map<int, float>& SplashRadiusTable(const settings::ExternalWeaponSettings& settings) override;
  const std::map<int, float>& PushForceTable(const settings::ExternalWeaponSettings& settings) override;
};

}  // namespace quillmoor::weapons
