/*
 * Burns fuel while spending is on and works out how far the remainder reaches. The two switches
 * decide Spends(); when it is false CustomUpdate puts itself to rest, and SetSpendingSwitch wakes
 * it once spending begins.
 */
#include "battle/vehicles/motion/vehicle_fuel_controller.h"

#include "foundation/services/cached_services.h"

namespace quillmoor::vehicles {

void VehicleFuelController::Initialize(float fuelReduction, float fuelAmount, IVehicleEvents* vehicleEvents,
                                       const VehicleMotionController* motionController) {
  Deinitialize();
  fuel_reduction_ratio_ = fuelReduction;
  vehicle_events_ = vehicleEvents;
  motion_controller_ = motionController;
  CurrentAmount = MaxAmount = fuelAmount;
  reduction_available_ = false;
  infinite_fuel_ = false;
  FuelReductionMultiplier = 1.0f;
  // The updater in use is remembered separately, so Deinitialize unregisters from the right one
  // even if SetUpdaterService has since changed updater_.
  registered_with_ = updater_ ? updater_ : foundation::CachedServices::Updater();
  if (registered_with_)
    registered_with_->Register(std::dynamic_pointer_cast<VehicleFuelController>(shared_from_this()));
}

void VehicleFuelController::Deinitialize() {
  if (registered_with_)
    registered_with_->Unregister(std::dynamic_pointer_cast<VehicleFuelController>(shared_from_this()));
  registered_with_.reset();
}

void VehicleFuelController::SetReductionAvailable(bool available) { SetSpendingSwitch(reduction_available_, available); }

void VehicleFuelController::SetInfiniteFuel(bool infinite) { SetSpendingSwitch(infinite_fuel_, infinite); }

void VehicleFuelController::SetSpendingSwitch(bool& field, bool value) {
  const bool spent = Spends();
  field = value;
  // Wakes only on the change from not spending to spending. Allowing reduction on an infinite tank
  // changes nothing in Spends(), so there is no wake.
  if (!spent && Spends() && registered_with_) registered_with_->Wake(static_cast<foundation::IUpdatable*>(this));
}

void VehicleFuelController::CustomUpdate(float deltaTime) {
  if (!Spends()) {
    // Nothing is spent until a setter turns spending on, which wakes the call again.
    if (registered_with_) registered_with_->Rest(static_cast<foundation::IUpdatable*>(this));
    return;
  }
  // Checked before spending, so a full drive ends slightly below 0; anything not above 0 is empty.
  if (CurrentAmount <= 0.0f && vehicle_events_ != nullptr) vehicle_events_->DispatchOnFuelRanOut();
  // With ratio 2, multiplier 1.5 and a 0.1 s frame this burns 0.3. From 0.1 left the amount falls
  // to -0.2, and the next spending frame raises the event.
  CurrentAmount -= FuelReductionRatio() * deltaTime;
}

float VehicleFuelController::MovementSpeed() const {
  return motion_controller_ != nullptr ? motion_controller_->TopSpeed() : 0.0f;
}

float VehicleFuelController::AvailableDistance() const {
  const float ratio = FuelReductionRatio();
  if (ratio <= 0.0f) {
    // A remote ratio of 0 must not turn into an infinite reach: the whole ground is far enough.
    if (CurrentAmount <= 0.0f || motion_controller_ == nullptr) return 0.0f;
    // The distances to both ends add up to the length of the ground.
    return motion_controller_->LeftBoundaryDistance() + motion_controller_->RightBoundaryDistance();
  }
  // Fuel 30 at ratio 2 lasts 15 seconds; at top speed 4 that is a distance of 60.
  return CurrentAmount / ratio * MovementSpeed();
}

void VehicleFuelController::ApplyBonus(const vehicles::IFuelBonus* fuelBonus) {
  if (fuelBonus == nullptr) return;
  // A tank at 20 of 100 with a bonus of 25 ends at 125 of 125.
  MaxAmount += fuelBonus->FuelBonusValue();
  CurrentAmount = MaxAmount;
}

}  // namespace quillmoor::vehicles
