#pragma once
// How far the vehicle may still drive this turn. While spending is on (the move state of a normal
// move) every frame burns fuelReductionRatio × multiplier per second; once the tank is empty the
// controller raises OnFuelRanOut, which ends the move. A forced move and an infinite tank spend
// nothing. Registered with the updater between Initialize and Deinitialize.

#include <memory>

#include "battle/vehicles/data/vehicle_events.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/updater/updatable.h"
#include "foundation/updater/updater_service.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

class VehicleFuelController final : public engine::Component, public foundation::IUpdatable {
 public:
  static void Describe(engine::ComponentType<VehicleFuelController>& type);

  // The updater to register with; the game's updater service when none is set.
  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updater) { updater_ = std::move(updater); }

  // Full tank of `fuelAmount`, spending off, not infinite, multiplier 1. The hub and the motion
  // must outlive Deinitialize (either may be null: then nothing is raised / the top speed is 0).
  void Initialize(float fuelReduction, float fuelAmount, IVehicleEvents* vehicleEvents,
                  const VehicleMotionController* motionController);
  void Deinitialize();

  void CustomUpdate(float deltaTime) override;

  bool HasAvailableFuel() const noexcept { return CurrentAmount > 0.0f; }
  float FuelReductionRatio() const noexcept { return fuel_reduction_ratio_ * FuelReductionMultiplier; }
  float MovementSpeed() const;
  // How far the remaining fuel carries the vehicle at top speed. A vehicle that burns nothing per
  // second (a ratio not above 0) may cross the whole ground.
  float AvailableDistance() const;

  void RefreshFuel() noexcept { CurrentAmount = MaxAmount; }
  void FillFullTank() noexcept { CurrentAmount = MaxAmount; }
  // Current and maximum both (a kamikaze unit sets its fuel so).
  void SetAmount(float value) noexcept { CurrentAmount = MaxAmount = value; }
  // The garage's fuel bonus widens the tank and fills it; a missing bonus changes nothing.
  void ApplyBonus(const vehicles::IFuelBonus* fuelBonus);

  float CurrentAmount = 0.0f;
  float MaxAmount = 0.0f;
  float FuelReductionMultiplier = 1.0f;

  // True only while the move state of a normal move is active.
  bool IsReductionAvailable() const noexcept { return reduction_available_; }
  void SetReductionAvailable(bool available);
  bool IsInfiniteFuel() const noexcept { return infinite_fuel_; }
  void SetInfiniteFuel(bool infinite);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  bool Spends() const noexcept { return reduction_available_ && !infinite_fuel_; }
  // Sets one of the two switches Spends reads, waking the frame's call when spending starts.
  void SetSpendingSwitch(bool& field, bool value);

  bool reduction_available_ = false;
  bool infinite_fuel_ = false;
  float fuel_reduction_ratio_ = 0.0f;
  IVehicleEvents* vehicle_events_ = nullptr;
  const VehicleMotionController* motion_controller_ = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  std::shared_ptr<foundation::IUpdaterService> registered_with_;
};

}  // namespace quillmoor::vehicles
