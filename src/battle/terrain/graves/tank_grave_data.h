#pragma once
// What a dying vehicle hands the graves module with its grave request: its death config and the
// vehicle itself, whose death the grave completes when its fatality animation has finished. Both
// are borrowed and outlive the request's handling.

namespace quillmoor::vehicles {
class VehicleController;
class VehicleDeathConfig;
}  // namespace quillmoor::vehicles

namespace quillmoor::terrain {

class TankGraveData {
 public:
  TankGraveData(const vehicles::VehicleDeathConfig& deathConfig, vehicles::VehicleController& targetVehicle)
      : death_config_(&deathConfig), target_vehicle_(&targetVehicle) {}

  const vehicles::VehicleDeathConfig& DeathConfig() const noexcept { return *death_config_; }
  vehicles::VehicleController& TargetVehicle() const noexcept { return *target_vehicle_; }

 private:
  const vehicles::VehicleDeathConfig* death_config_;
  vehicles::VehicleController* target_vehicle_;
};

}  // namespace quillmoor::terrain
