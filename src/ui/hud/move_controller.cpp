/*
 * Turns joystick gestures into movement of the acting vehicle. The joystick relays pointer events
 * as drag and release callbacks; MoveController listens to them while shown, starts a move on the
 * vehicle and finishes it on release, on reversal or when the player action ends. It also watches
 * whether the held vehicle's movement is blocked, and Refresh turns that into the joystick's and
 * the freeze overlay's state. The drag and release subscriptions follow show and hide, while the
 * blocking subscription follows the vehicle.
 */
#include "ui/hud/move_controller.h"

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "ui/hud/aim_controller.h"

namespace quillmoor::ui {

void MotionJoystickController::Enable() {
  if (auto button = joystick_button_.Lock()) button->SetInteractable(true);
  auto trigger = target_event_trigger_.Lock();
  if (!trigger) return;
  trigger->RemoveAllListeners();  // a second enable must not double the handlers
  trigger->AddListener(engine::EventTriggerType::PointerDown,
                       [this](engine::PointerEventData&) { SetPressedFlag(joystick_button_, true); });
  trigger->AddListener(engine::EventTriggerType::PointerUp, [this](engine::PointerEventData&) {
    // The knob is recentred before the event goes out, so release listeners already find the
    // joystick at rest.
    ResetState();
    OnControlReleased.Raise();
  });
  trigger->AddListener(engine::EventTriggerType::Drag, [this](engine::PointerEventData& data) { HandleDrag(data); });
}

void MotionJoystickController::Disable() {
  if (auto button = joystick_button_.Lock()) button->SetInteractable(false);
  if (auto trigger = target_event_trigger_.Lock()) trigger->RemoveAllListeners();
}

void MotionJoystickController::ResetState() {
  if (auto control = target_control_.Lock()) control->SetAnchoredPosition({});
  SetPressedFlag(joystick_button_, false);
}

bool MotionJoystickController::IsEnabled() const {
  // The button's interactable state is the only record of being enabled, so a lost button reads as
  // disabled.
  auto button = joystick_button_.Lock();
  return button && button->GetInteractable();
}

void MotionJoystickController::HandleDrag(const engine::PointerEventData& data) {
  auto control = target_control_.Lock();
  if (!control) return;
  const engine::Vector2 knob = control->GetAnchoredPosition();
  // The delta is added to the knob's present position, so a drag accumulates over events. With the
  // knob at x = 80, a delta of 50 and a limit of 100, the sum of 130 is clamped to 100.
  const engine::Vector2 offset = ClampKnobOffset({knob.x + data.delta.x, knob.y}, max_motion_distance_);
  control->SetAnchoredPosition(offset);
  const float length = offset.Magnitude();
  // An offset of (-30, 0) has length 30 and gives -1, so a level knob reports its side and not how
  // far it was pulled. The length test avoids a division by zero at the centre.
  const float direction = length > 0.0f ? offset.x / length : 0.0f;
  if (engine::Approximately(direction, 0.0f)) return;
  OnControlDrag.Raise(direction);
}

void MotionJoystickController::Describe(engine::ComponentType<MotionJoystickController>& type) {
  type.Field("targetEventTrigger", &MotionJoystickController::target_event_trigger_)
      .Field("targetControl", &MotionJoystickController::target_control_)
      .Field("joystickButton", &MotionJoystickController::joystick_button_)
      .Field("maxMotionDistance", &MotionJoystickController::max_motion_distance_);
}

void MoveController::Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents) {
  SetFlowEvents(levelFlowEvents);
  Refresh();
}

void MoveController::OnShow() {
  ActingVehicleFollower::OnShow();
  // A nonzero drag token means both callbacks are already subscribed, so a repeated show does not
  // double them.
  if (auto joystick = joystick_controller_.Lock(); joystick && drag_token_ == 0) {
    drag_token_ = joystick->OnControlDrag.Subscribe([this](float direction) { HandleDrag(direction); });
    released_token_ = joystick->OnControlReleased.Subscribe([this] { FinishMove(); });
  }
}

void MoveController::OnHidden() {
  if (auto joystick = joystick_controller_.Lock()) {
    joystick->OnControlDrag.Unsubscribe(drag_token_);
    joystick->OnControlReleased.Unsubscribe(released_token_);
  }
  // Cleared even when the joystick is gone, since OnShow subscribes only while the drag token is
  // zero.
  drag_token_ = released_token_ = 0;
  ActingVehicleFollower::OnHidden();
  UnsubscribeBlocking();
}

vehicles::MovementDirection MoveController::GetMovementDirection() const {
  auto* controller = ActingController();
  return controller != nullptr ? controller->MovementDirection() : vehicles::MovementDirection::Still;
}

void MoveController::UnsubscribeBlocking() {
  if (auto source = blocking_source_.Lock()) source->ReadOnlyVehicleEvents().UnsubscribeOnMovementBlockingChanged(blocking_token_);
  blocking_source_ = {};
  blocking_token_ = 0;
}

void MoveController::OnVehicleTaken(vehicles::VehicleController*) {
  // Must run before blocking_source_ is overwritten, because the old vehicle could not be
  // unsubscribed afterwards.
  UnsubscribeBlocking();
  if (HeldShowsControls()) {
    auto* controller = ActingController();
    blocking_source_ = engine::Handle<vehicles::VehicleController>(
        std::dynamic_pointer_cast<vehicles::VehicleController>(controller->shared_from_this()));
    blocking_token_ = controller->ReadOnlyVehicleEvents().SubscribeOnMovementBlockingChanged([this] { Refresh(); });
  }
  Refresh();
}

void MoveController::Refresh() {
  const bool live = HeldShowsControls();
  // Testing live first keeps ActingController from being dereferenced with no vehicle held. A free
  // vehicle gives joystick on and overlay off, a blocked one the reverse, and no vehicle turns
  // both off.
  const bool blocked = live && ActingController()->IsMovementBlocked();
  if (auto joystick = joystick_controller_.Lock()) joystick->SetIsEnabled(live && !blocked);
  if (auto overlay = freeze_overlay_.Lock()) overlay->GetGameObject().SetActive(live && blocked);
}

void MoveController::HandleDrag(float direction) {
  auto* controller = ActingController();
  if (controller == nullptr) return;
  if (!was_move_started_ && controller->TryToStartMove(direction)) was_move_started_ = true;
  // Read after the start attempt, so the comparison sees the state left by a move that this same
  // drag began.
  const auto current = controller->MovementDirection();
  if ((direction <= 0.0f && current == vehicles::MovementDirection::Right) ||
      (direction >= 0.0f && current == vehicles::MovementDirection::Left))
    FinishMove();
}

void MoveController::FinishMove() {
  auto* controller = ActingController();
  if (controller == nullptr) return;
  controller->FinishMove();
  was_move_started_ = false;
}

void MoveController::OnPlayerActionCompleted() {
  // ResetState raises no release event, so the move has to be finished explicitly below.
  if (auto joystick = joystick_controller_.Lock()) joystick->ResetState();
  FinishMove();
}

void MoveController::Describe(engine::ComponentType<MoveController>& type) {
  type.Field("joystickController", &MoveController::joystick_controller_)
      .Field("freezeOverlay", &MoveController::freeze_overlay_);
}

}  // namespace quillmoor::ui
