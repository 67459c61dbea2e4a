#pragma once
// The aim stick: while it steers a vehicle that shows controls, a drag on its area hands the
// pointer's movement (screen pixels, unchanged) to the vehicle's MoveAim, which scales and
// accumulates it into the aim; the knob only shows the drag, clamped to maxDistanceDifference
// from the centre. Pointer down/up set the animator flag "pressed"; up also recentres the knob.
// Without such a vehicle the button is not interactable and the relay is emptied and disabled.
//
// Scene file type "AimController", fields: "aimTrigger" (EventTrigger), "controlStick"
// (RectTransform), "maxDistanceDifference", "aimJoystickButton" (Button; its object's Animator,
// when it has a controller, takes "pressed"). Main thread only.

#include "engine/anim/animator.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/acting_vehicle_follower.h"

namespace quillmoor::ui {

// The unit vector of v times the smaller of |v| and maxLength; a zero (or non-finite) v gives
// zero instead of a NaN.
engine::Vector2 ClampKnobOffset(engine::Vector2 v, float maxLength);

// Sets "pressed" on the animator of the button's object when it has a controller to take it.
void SetPressedFlag(const engine::Handle<engine::Button>& button, bool pressed);

class AimController : public ActingVehicleFollower {
 public:
  void Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents);

  bool IsControlsEnabled() const noexcept { return controls_enabled_; }
  engine::EventTrigger* AimTrigger() const { return aim_trigger_.Get(); }
  engine::RectTransform* ControlStick() const { return control_stick_.Get(); }
  float MaxDistanceDifference() const noexcept { return max_distance_difference_; }

  static void Describe(engine::ComponentType<AimController>& type);

 protected:
  void OnVehicleTaken(vehicles::VehicleController* previous) override;

 private:
  void EnableControls();
  void DisableControls();
  void HandleDrag(engine::PointerEventData& data);

  engine::Handle<engine::EventTrigger> aim_trigger_;
  engine::Handle<engine::RectTransform> control_stick_;
  float max_distance_difference_ = 100.0f;
  engine::Handle<engine::Button> aim_joystick_button_;
  bool controls_enabled_ = false;
};

}  // namespace quillmoor::ui
