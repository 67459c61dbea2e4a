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

  bool EnableSplashDamage() const noexcept { return values_.enable_splash_damage; }
  float SplashRadius() const noexcept { return values_.splash_radius; }
  float BorderPercent() const noexcept { return values_.border_percent; }
  float PowerFactor() const noexcept { return values_.power_factor; }
  bool IsPushEnabled() const noexcept { return values_.is_push_enabled; }
  float PushForce() const noexcept { return values_.push_force; }
  float WeaponDamageMultiplier() const noexcept { return values_.weapon_damage_multiplier; }
  float VehicleDamageMultiplier() const noexcept { return values_.vehicle_damage_multiplier; }
  float WeaponDamageBonusValue() const noexcept { return values_.weapon_damage_bonus_value; }
  float SplashRadiusBonusValue() const noexcept { return values_.splash_radius_bonus_value; }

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
  // Everything else, as newly made: Reset puts it back in one assignment.
  struct Values {
    bool enable_splash_damage = false;
    float splash_radius = 0.0f;
    float border_percent = 0.0f;
    float power_factor = 0.0f;
    bool is_push_enabled = false;
    float push_force = 0.0f;
    float weapon_damage_multiplier = 0.0f;
    float vehicle_damage_multiplier = 1.0f;
    float weapon_damage_bonus_value = 0.0f;
    float splash_radius_bonus_value = 0.0f;
  };
  Values values_;
};

// The remote tables "SplashRadius" and "PushForce".
class DefaultDamageSettings final : public DamageSettings {
 protected:
  const std::map<int, float>& SplashRadiusTable(const settings::ExternalWeaponSettings& settings) override;
  const std::map<int, float>& PushForceTable(const settings::ExternalWeaponSettings& settings) override;
};

}  // namespace quillmoor::weapons
