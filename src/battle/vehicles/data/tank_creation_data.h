/*
 * Carries a tank's creation data in two types that can be copied through the base interface
 * without losing their concrete type.
 */
#pragma once
// The matchmaking's description of one tank.

#include <memory>

#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

class TankCreationData : public vehicles::VehicleCreationData, public vehicles::ITankCreationData {
 public:
  TankCreationData() = default;
  TankCreationData(const TankCreationData&) = default;
  TankCreationData& operator=(const TankCreationData&) = default;

  // CustomTankCreationData inherits this and also reports Tank, so the value does not tell the two
  // types apart.
  settings::VehicleType VehicleType() const override { return settings::VehicleType::Tank; }
  std::shared_ptr<vehicles::VehicleCreationData> GetCopy() const override {
    return std::make_shared<TankCreationData>(*this);
  }
  bool CanUseLockedWeapons() const override { return can_use_locked_weapons_; }
  void SetCanUseLockedWeapons(bool value) noexcept { can_use_locked_weapons_ = value; }

 private:
  // Off until set; the defaulted copy operations, and so GetCopy, carry the value along.
  bool can_use_locked_weapons_ = false;
};

class CustomTankCreationData final : public TankCreationData {
 public:
  CustomTankCreationData() = default;
  CustomTankCreationData(const CustomTankCreationData&) = default;
  CustomTankCreationData& operator=(const CustomTankCreationData&) = default;

  // Without this override the inherited GetCopy would build a plain TankCreationData, and a cast
  // of the copy to the custom type would fail.
  std::shared_ptr<vehicles::VehicleCreationData> GetCopy() const override {
    return std::make_shared<CustomTankCreationData>(*this);
  }
};

}  // namespace quillmoor::vehicles
