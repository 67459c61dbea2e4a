#pragma once
// The bonuses of one weapon for a shot, and the interface of the components that take them.

#include <stdexcept>
#include <string>

#include "settings/economy/bonus_data.h"

namespace quillmoor::weapons {

// A bonus that cannot be read or summed.
class BonusException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IWeaponBonus {
 public:
  virtual ~IWeaponBonus() = default;
  virtual const std::string& WeaponId() const = 0;
  // Added to the crater radius.
  virtual float CutoutRadiusBonusValue() const = 0;
  // Added to the weapon damage multiplier.
  virtual float DamageBonusMultiplier() const = 0;
  // Added to each hit.
  virtual float DamageBonusValue() const = 0;
  // Added to the splash radius.
  virtual float SplashRadiusBonusValue() const = 0;
  // Launch speeds, maximum distances and activation distances grow by this fraction.
  virtual float ShotDistanceRangeBonusMultiplier() const = 0;
  // Added to the count of sub-weapons (truncated toward zero).
  virtual float SpawnCountBonusValue() const = 0;
  // The value of one of the six weapon kinds; throws BonusException "Invalid weapon bonus type"
  // for any other kind.
  float GetBonusByType(settings::BonusType type) const {
    switch (type) {
      case settings::BonusType::BonusWeaponRange: return ShotDistanceRangeBonusMultiplier();
      case settings::BonusType::BonusWeaponDmg: return DamageBonusValue();
      case settings::BonusType::PercentBonusWeaponDmg: return DamageBonusMultiplier();
      case settings::BonusType::BonusWeaponSpawnCount: return SpawnCountBonusValue();
      case settings::BonusType::BonusWeaponSplashRadius: return SplashRadiusBonusValue();
      case settings::BonusType::BonusWeaponCutoutRadius: return CutoutRadiusBonusValue();
      default: throw BonusException("Invalid weapon bonus type");
    }
  }
  std::string ToString() const;
};

// A record with only the weapon id set carries no bonus.
class WeaponBonus final : public IWeaponBonus {
 public:
  WeaponBonus() = default;
  explicit WeaponBonus(std::string weaponId) : weapon_id_(std::move(weaponId)) {}

  const std::string& WeaponId() const override { return weapon_id_; }
  float CutoutRadiusBonusValue() const override { return cutout_radius_bonus_value_; }
  float DamageBonusMultiplier() const override { return damage_bonus_multiplier_; }
  float DamageBonusValue() const override { return damage_bonus_value_; }
  float SplashRadiusBonusValue() const override { return splash_radius_bonus_value_; }
  float ShotDistanceRangeBonusMultiplier() const override { return shot_distance_range_bonus_multiplier_; }
  float SpawnCountBonusValue() const override { return spawn_count_bonus_value_; }

  void SetCutoutRadiusBonusValue(float value) noexcept { cutout_radius_bonus_value_ = value; }
  void SetDamageBonusMultiplier(float value) noexcept { damage_bonus_multiplier_ = value; }
  void SetDamageBonusValue(float value) noexcept { damage_bonus_value_ = value; }
  void SetSplashRadiusBonusValue(float value) noexcept { splash_radius_bonus_value_ = value; }
  void SetShotDistanceRangeBonusMultiplier(float value) noexcept { shot_distance_range_bonus_multiplier_ = value; }
  void SetSpawnCountBonusValue(float value) noexcept { spawn_count_bonus_value_ = value; }

 private:
  std::string weapon_id_;
  float cutout_radius_bonus_value_ = 0.0f;
  float damage_bonus_multiplier_ = 0.0f;
  float damage_bonus_value_ = 0.0f;
  float splash_radius_bonus_value_ = 0.0f;
  float shot_distance_range_bonus_multiplier_ = 0.0f;
  float spawn_count_bonus_value_ = 0.0f;
};

template <class TBonus>
class IBonusApplier {
 public:
  virtual ~IBonusApplier() = default;
  virtual void ApplyBonus(const TBonus& bonus) = 0;
};

}  // namespace quillmoor::weapons
