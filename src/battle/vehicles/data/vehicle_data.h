#pragma once
// A vehicle as one battle knows it: what every vehicle shares (motion box, ground resolver, level
// root) and the per-vehicle record the controller reads when it is prepared. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/vehicles/data/custom_vehicle_config.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/weapons/core/weapon_records.h"
#include "foundation/components/transform_extensions.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "battle/vehicles/entities/vehicle_data_loader.h"

namespace quillmoor::engine {
class GameObject;
class Transform;
}  // namespace quillmoor::engine
namespace quillmoor::terrain {
class IMotionResolver;
}

namespace quillmoor::vehicles {

// Built once per battle; read only.
struct VehicleCommonData {
  foundation::Bounds MotionBounds;
  terrain::IMotionResolver* MotionResolver = nullptr;  // borrowed
  engine::Transform* LevelRoot = nullptr;              // borrowed
};

class VehicleData {
 public:
  virtual ~VehicleData() = default;

  std::string Id;
  std::string SkinId;
  // Normalised spawn position along the ground.
  float StartPosition = 0.0f;
  VehicleDirection Direction = VehicleDirection::Right;
  std::shared_ptr<const VehicleCommonData> CommonData;
  std::shared_ptr<engine::GameObject> SkinTemplate;

  virtual const std::shared_ptr<IVehicleConfig>& Config() const { return config_; }
  virtual void SetConfig(std::shared_ptr<IVehicleConfig> config) { config_ = std::move(config); }

  std::int32_t BaseDamage = 0;
  std::shared_ptr<const vehicles::BonusData> BonusData;
  std::optional<float> PresetArmorMultiplier;
  std::int32_t BaseHealth = 0;
  std::optional<float> PresetHealthMultiplier;
  std::optional<float> PresetDamageMultiplier;

  void SetWeapons(std::vector<std::shared_ptr<weapons::WeaponData>> loadedWeapons);
  // Throws VehicleDataException "Weapons are not initialized" before SetWeapons.
  const std::vector<std::shared_ptr<weapons::WeaponData>>& Weapons() const;

  void SetBaseParameters(std::int32_t baseHealth, std::int32_t baseDamage,
                         std::shared_ptr<const vehicles::BonusData> bonusData);
  // Stored unchanged: absent values stay absent.
  void SetMultipliers(std::optional<float> healthMultiplier, std::optional<float> armorMultiplier,
                      std::optional<float> damageMultiplier);

  // BaseHealth, or its product with the health multiplier rounded to the nearest integer (halves
  // to even).
  std::int32_t MaxHealthPoints() const;
  // The preset armour multiplier, or 0 when it is absent.
  virtual float ArmorMultiplier() const { return PresetArmorMultiplier.value_or(0.0f); }
  std::optional<float> DamageMultiplier() const { return PresetDamageMultiplier; }

 protected:
  std::shared_ptr<IVehicleConfig> config_;

 private:
  std::optional<std::vector<std::shared_ptr<weapons::WeaponData>>> weapons_;
};

class TankData : public VehicleData {
 public:
  // Accepts only a TankConfig; anything else throws VehicleDataException "Invalid config".
  void SetConfig(std::shared_ptr<IVehicleConfig> config) override;
  const std::shared_ptr<TankConfig>& TypedConfig() const noexcept { return tank_config_; }
  // The preset armour multiplier when set, else the config's.
  float ArmorMultiplier() const override;

 private:
  std::shared_ptr<TankConfig> tank_config_;
};

class CustomTankData : public VehicleData {
 public:
  // Accepts only a CustomTankConfig; anything else throws VehicleDataException "Invalid config".
  void SetConfig(std::shared_ptr<IVehicleConfig> config) override;
  const std::shared_ptr<CustomTankConfig>& TypedConfig() const noexcept { return custom_tank_config_; }
  float ArmorMultiplier() const override;

 private:
  std::shared_ptr<CustomTankConfig> custom_tank_config_;
};

class TankDataLoader final : public vehicles::VehicleDataLoader<TankData> {
 public:
  using VehicleDataLoader::VehicleDataLoader;

 protected:
  std::string TypeName() const override { return "TankDataLoader"; }
};

class CustomTankDataLoader final : public vehicles::VehicleDataLoader<CustomTankData> {
 public:
  using VehicleDataLoader::VehicleDataLoader;

 protected:
  std::string TypeName() const override { return "CustomTankDataLoader"; }
};

}  // namespace quillmoor::vehicles
