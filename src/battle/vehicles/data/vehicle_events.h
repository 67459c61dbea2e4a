#pragma once
// The hub of one battle vehicle, created and owned by its controller. The vehicle's own parts
// raise through IVehicleEvents, everyone else listens through IReadOnlyVehicleEvents. Each raise
// calls the event's subscribers synchronously in subscription order and does nothing without
// subscribers; a subscriber that (un)subscribes during a raise does not disturb that raise.
// Subscribe returns a token for the matching Unsubscribe. Main thread only.
//
// OnVehicleDamaged also carries heals, as negative damage values.

#include <functional>

#include "foundation/flow/event_hub.h"

namespace quillmoor::weapons {
class DamageData;
}
namespace quillmoor::terrain {
class TankGraveData;
}

namespace quillmoor::vehicles {

class VehicleController;

// In slot order of the listening side.
#define QM_VEHICLE_EVENTS(X)                              \
  X(MoveStarted)                                          \
  X(MoveFinished)                                         \
  X(FuelRefreshRequested)                                 \
  X(FuelRanOut)                                           \
  X(ShotReady, VehicleController&)                        \
  X(ActionFinished)                                       \
  X(VehicleDamaged, const weapons::DamageData&)           \
  X(LethalDamage)                                         \
  X(VehicleKilled, VehicleController&)                    \
  X(VehicleGraveRequested, const terrain::TankGraveData&) \
  X(VehicleDeathCompleted, VehicleController&)            \
  X(MovementBlockingChanged)                              \
  X(AimMoved, VehicleController&)                         \
  X(ControlsStateChanged, VehicleController&)

class IReadOnlyVehicleEvents {
 public:
  virtual ~IReadOnlyVehicleEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_VEHICLE_EVENTS)
};

class IVehicleEvents : public IReadOnlyVehicleEvents {
 public:
  virtual void StartMove() = 0;
  virtual void FinishMove() = 0;
  virtual void RefreshFuel() = 0;
  virtual void DispatchOnFuelRanOut() = 0;
  virtual void SendShotReady(VehicleController& vehicleController) = 0;
  virtual void SendVehicleDamaged(const weapons::DamageData& damageData) = 0;
  virtual void SendLethalDamage() = 0;
  virtual void KillVehicle(VehicleController& target) = 0;
  virtual void RequestVehicleGrave(const terrain::TankGraveData& data) = 0;
  virtual void CompleteVehicleDeath(VehicleController& target) = 0;
  virtual void SendMovementBlockingChanged() = 0;
  virtual void SendControlsStateChanged(VehicleController& target) = 0;
};

class VehicleEvents final : public IVehicleEvents {
 public:
  VehicleEvents() = default;
  VehicleEvents(const VehicleEvents&) = delete;
  VehicleEvents& operator=(const VehicleEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_VEHICLE_EVENTS)

  void StartMove() override { on_MoveStarted_.Raise(); }
  void FinishMove() override { on_MoveFinished_.Raise(); }
  void RefreshFuel() override { on_FuelRefreshRequested_.Raise(); }
  void DispatchOnFuelRanOut() override { on_FuelRanOut_.Raise(); }
  void SendShotReady(VehicleController& vehicleController) override { on_ShotReady_.Raise(vehicleController); }
  void SendVehicleDamaged(const weapons::DamageData& damageData) override { on_VehicleDamaged_.Raise(damageData); }
  void SendLethalDamage() override { on_LethalDamage_.Raise(); }
  void KillVehicle(VehicleController& target) override { on_VehicleKilled_.Raise(target); }
  void RequestVehicleGrave(const terrain::TankGraveData& data) override { on_VehicleGraveRequested_.Raise(data); }
  void CompleteVehicleDeath(VehicleController& target) override { on_VehicleDeathCompleted_.Raise(target); }
  void SendMovementBlockingChanged() override { on_MovementBlockingChanged_.Raise(); }
  void SendControlsStateChanged(VehicleController& target) override { on_ControlsStateChanged_.Raise(target); }
  // Raised only by the controller.
  void FinishAction() { on_ActionFinished_.Raise(); }
  // Every frame a vehicle aims or drives, mostly with no one listening: no call then.
  void SendAimMoved(VehicleController& vehicleController) {
    if (on_AimMoved_.Count() != 0) on_AimMoved_.Raise(vehicleController);
  }

 private:
  QM_HUB_DEFINE_LISTS(QM_VEHICLE_EVENTS)
};

}  // namespace quillmoor::vehicles

#undef QM_VEHICLE_EVENTS
