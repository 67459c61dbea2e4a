#pragma once
// The move joystick and the controller that turns it into moves of the steered vehicle.
//
// MotionJoystickController: while enabled, a drag moves the knob horizontally only (clamped to
// maxMotionDistance) and raises OnControlDrag with the x of the knob offset's unit vector (−1 or
// +1 with the knob level); an offset that is approximately 0 raises nothing. Pointer up recentres
// the knob, clears "pressed" and raises OnControlReleased. Disable empties the relay (it stays
// enabled) and makes the button non-interactable.
//
// MoveController: the joystick is live exactly when a vehicle that shows controls is held and
// its movement is not blocked; the freeze overlay shows exactly when such a vehicle is blocked.
// The first accepted drag of a gesture starts a move (TryToStartMove); dragging back across the
// centre finishes it, and the next drag starts the other way; release and the player action's
// end finish it. A refused start (blocked, dead, empty fuel — the vehicle then raises its
// fuel-ran-out event) leaves the move unstarted, so every further drag tries again.
//
// Scene file types "MotionJoystickController": "targetEventTrigger", "targetControl",
// "joystickButton", "maxMotionDistance"; "MoveController": "joystickController",
// "freezeOverlay" (RectTransform). Main thread only.

#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/callback_list.h"
#include "ui/hud/acting_vehicle_follower.h"

namespace quillmoor::ui {

class MotionJoystickController : public engine::Component {
 public:
  foundation::CallbackList<float> OnControlDrag;
  foundation::CallbackList<> OnControlReleased;

  void Enable();
  void Disable();
  // Knob to the centre, "pressed" cleared.
  void ResetState();
  bool IsEnabled() const;
  void SetIsEnabled(bool enabled) { enabled ? Enable() : Disable(); }

  engine::EventTrigger* TargetEventTrigger() const { return target_event_trigger_.Get(); }
  engine::RectTransform* TargetControl() const { return target_control_.Get(); }

  static void Describe(engine::ComponentType<MotionJoystickController>& type);

 private:
  void HandleDrag(const engine::PointerEventData& data);

  engine::Handle<engine::EventTrigger> target_event_trigger_;
  engine::Handle<engine::RectTransform> target_control_;
  engine::Handle<engine::Button> joystick_button_;
  float max_motion_distance_ = 100.0f;
};

class MoveController : public ActingVehicleFollower {
 public:
  void Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents);
  void OnShow() override;
  void OnHidden() override;

  // The held vehicle's direction; Still without one.
  vehicles::MovementDirection GetMovementDirection() const;
  bool WasMoveStarted() const noexcept { return was_move_started_; }
  MotionJoystickController* Joystick() const { return joystick_controller_.Get(); }
  engine::RectTransform* FreezeOverlay() const { return freeze_overlay_.Get(); }

  static void Describe(engine::ComponentType<MoveController>& type);

 protected:
  void OnVehicleTaken(vehicles::VehicleController* previous) override;
  void OnPlayerActionCompleted() override;

 private:
  void Refresh();
  void HandleDrag(float direction);
  void FinishMove();
  void UnsubscribeBlocking();

  engine::Handle<MotionJoystickController> joystick_controller_;
  engine::Handle<engine::RectTransform> freeze_overlay_;
  engine::Handle<vehicles::VehicleController> blocking_source_;
  int blocking_token_ = 0;
  int drag_token_ = 0, released_token_ = 0;
  bool was_move_started_ = false;
};

}  // namespace quillmoor::ui
