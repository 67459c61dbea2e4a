#pragma once
// What the matchmaking tells a battle about one vehicle, the garage bonuses it carries and the
// numbers the power calculation reads of a vehicle config.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/weapons/core/weapon_bonus.h"
#include "contracts/settings/enums.h"

namespace quillmoor::vehicles {
enum class ActorType : std::int32_t;
enum class VehicleDirection : std::int32_t;
}  // namespace quillmoor::vehicles

namespace quillmoor::vehicles {

class IHealthBonus {
 public:
  virtual ~IHealthBonus() = default;
  virtual float HealthBonusValue() const = 0;
  virtual float HealthBonusMultiplier() const = 0;
};

class IDamageBonus {
 public:
  virtual ~IDamageBonus() = default;
  virtual float DamageBonusValue() const = 0;
  virtual float DamageBonusMultiplier() const = 0;
};

class IFuelBonus {
 public:
  virtual ~IFuelBonus() = default;
  virtual float FuelBonusValue() const = 0;
};

class IArmorBonus {
 public:
  virtual ~IArmorBonus() = default;
  virtual float ArmorBonusMultiplier() const = 0;
};

// What a tank promotion or commander level multiplies the base stats by.
class IUpgradeBonus {
 public:
  virtual ~IUpgradeBonus() = default;
  virtual float TotalUpgradeMultiplier() const = 0;
};

struct HealthBonus final : IHealthBonus {
  explicit HealthBonus(float value = 0.0f, float multiplier = 0.0f) : Value(value), Multiplier(multiplier) {}
  float HealthBonusValue() const override { return Value; }
  float HealthBonusMultiplier() const override { return Multiplier; }
  float Value;
  float Multiplier;
};

struct DamageBonus final : IDamageBonus {
  explicit DamageBonus(float value = 0.0f, float multiplier = 0.0f) : Value(value), Multiplier(multiplier) {}
  float DamageBonusValue() const override { return Value; }
  float DamageBonusMultiplier() const override { return Multiplier; }
  float Value;
  float Multiplier;
};

struct FuelBonus final : IFuelBonus {
  explicit FuelBonus(float value = 0.0f) : Value(value) {}
  float FuelBonusValue() const override { return Value; }
  float Value;
};

struct ArmorBonus final : IArmorBonus {
  explicit ArmorBonus(float multiplier = 0.0f) : Multiplier(multiplier) {}
  float ArmorBonusMultiplier() const override { return Multiplier; }
  float Multiplier;
};

struct UpgradeBonus final : IUpgradeBonus {
  explicit UpgradeBonus(float multiplier = 0.0f) : Multiplier(multiplier) {}
  float TotalUpgradeMultiplier() const override { return Multiplier; }
  float Multiplier;
};

// The garage bonuses of one vehicle for a battle: one weapon bonus per weapon, in weapon order.
// A null part counts as zero.
struct BonusData {
  BonusData() = default;
  BonusData(std::shared_ptr<const IHealthBonus> health, std::shared_ptr<const IDamageBonus> damage,
            std::shared_ptr<const IArmorBonus> armor, std::shared_ptr<const IFuelBonus> fuel,
            std::vector<std::shared_ptr<const weapons::IWeaponBonus>> weaponBonuses)
      : HealthBonus(std::move(health)),
        DamageBonus(std::move(damage)),
        ArmorBonus(std::move(armor)),
        FuelBonus(std::move(fuel)),
        WeaponBonuses(std::move(weaponBonuses)) {}

  // Zero bonuses and one zero weapon bonus per id, in order.
  static std::shared_ptr<BonusData> CreateEmpty(const std::vector<std::string>& weaponIds);
  // Throws weapons::BonusException "Invalid weapons bonus data" for an empty list.
  void ModifyWeaponBonusesCollection(std::vector<std::shared_ptr<const weapons::IWeaponBonus>> weaponBonuses);
  std::string ToString() const;

  std::shared_ptr<const IHealthBonus> HealthBonus;
  std::shared_ptr<const IDamageBonus> DamageBonus;
  std::shared_ptr<const IArmorBonus> ArmorBonus;
  std::shared_ptr<const IFuelBonus> FuelBonus;
  std::vector<std::shared_ptr<const weapons::IWeaponBonus>> WeaponBonuses;
};

// One weapon of a vehicle as the matchmaking chose it.
struct WeaponCreationData {
  std::string WeaponId;
  std::int32_t WeaponLevel = 1;
  std::int32_t WeaponRarity = 1;

  // "(WeaponId: <id>, WeaponLevel: <level>, WeaponRarity: <rarity>)", for the matchmaking log.
  std::string ToString() const;
};

class IPowerCalculateConfig {
 public:
  virtual ~IPowerCalculateConfig() = default;
  virtual const std::string& Id() const = 0;
  virtual int BaseTankHealth() const = 0;
  virtual int BaseCommanderHealth() const = 0;
  virtual int BaseTankDamage() const = 0;
  virtual int BaseCommanderDamage() const = 0;
  virtual float ArmorMultiplier() const = 0;
};

class VehicleCreationData {
 public:
  VehicleCreationData() = default;
  VehicleCreationData(const VehicleCreationData&) = default;
  VehicleCreationData& operator=(const VehicleCreationData&) = default;
  virtual ~VehicleCreationData() = default;

  virtual settings::VehicleType VehicleType() const { return settings::VehicleType::None; }
  virtual std::shared_ptr<VehicleCreationData> GetCopy() const { return std::make_shared<VehicleCreationData>(*this); }
  // Any of the four optional multipliers is set.
  bool UsesLevelMultipliers() const noexcept {
    return HealthMultiplier.has_value() || DamageMultiplier.has_value() || ArmorMultiplier.has_value() ||
           LevelMultiplier.has_value();
  }
  bool HasMutualTeamDamage() const noexcept { return false; }
  // Every field as "Name: value, ", for the matchmaking log; the rank, AI level and level
  // multiplier only when set.
  std::string ToString() const;

  std::int32_t Level = 1;
  std::int32_t CommanderLevel = 1;
  std::int32_t Promotion = 0;
  std::string Id;
  std::string SkinId;
  settings::TankRarity TankRarity = settings::TankRarity::None;
  settings::TankType TankType = settings::TankType::None;
  vehicles::ActorType ActorType{0};              // None
  vehicles::VehicleDirection SpawnDirection{1};  // Right
  std::vector<WeaponCreationData> Weapons;
  std::int32_t Power = 0;
  std::int32_t BaseHealth = 0;
  std::int32_t BaseDamage = 0;
  std::shared_ptr<const vehicles::BonusData> BonusData;
  std::optional<std::int32_t> Rank;
  std::int32_t RankCounter = 0;
  float SpawnSplinePositionNormalized = 0.0f;
  std::int32_t AiDifficulty = 0;
  std::optional<float> LevelMultiplier;
  std::optional<float> HealthMultiplier;
  std::optional<float> DamageMultiplier;
  std::optional<float> ArmorMultiplier;
};

class ITankCreationData {
 public:
  virtual ~ITankCreationData() = default;
  virtual bool CanUseLockedWeapons() const = 0;
};

}  // namespace quillmoor::vehicles
