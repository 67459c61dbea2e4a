#pragma once
// The rule by which the aim stick and the move joystick pick the vehicle they steer: a player
// action started hands its vehicle over (whether or not it shows controls); a change of the
// acting entity is taken only when the held vehicle belongs to that side, and an absent entity
// always drops it; the end of the player action drops it. Taking the vehicle already held does
// nothing. Subscribes to the flow hub between the screen's show and hidden; hidden drops the
// vehicle. Main thread only.

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/scene/component.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::ui {

class ActingVehicleFollower : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  void OnShow() override;
  void OnHidden() override;

  // True exactly when the object is inactive.
  bool IsHidden() const;
  void SetIsHidden(bool hidden);

  vehicles::VehicleEntity* ActingVehicleEntity() const noexcept { return acting_entity_; }
  // The held vehicle's controller while it still exists.
  vehicles::VehicleController* ActingController() const { return acting_controller_.Get(); }

 protected:
  void SetFlowEvents(level::IReadOnlyLevelFlowEvents* events) noexcept { level_flow_events_ = events; }
  // Takes `entity` (null drops) unless it is the one held; then OnVehicleTaken.
  void TakeVehicle(vehicles::VehicleEntity* entity);
  virtual void OnVehicleTaken(vehicles::VehicleController* previous) = 0;
  // Before the vehicle is dropped at the player action's end.
  virtual void OnPlayerActionCompleted() {}
  // Presentation settings of the held vehicle say it shows controls.
  bool HeldShowsControls() const;

 private:
  void Unsubscribe();

  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  vehicles::VehicleEntity* acting_entity_ = nullptr;
  engine::Handle<vehicles::VehicleController> acting_controller_;
  int started_token_ = 0, changed_token_ = 0, completed_token_ = 0;
  bool subscribed_ = false;
};

}  // namespace quillmoor::ui
