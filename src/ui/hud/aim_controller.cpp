/*
 * Feeds pointer drags to the held vehicle's aim and mirrors them on a knob. The base class's
 * OnVehicleTaken call switches the whole stick: EnableControls installs the pointer handlers and
 * DisableControls removes them. Initialize hands over the event source and starts the stick
 * disabled.
 */
#include "ui/hud/aim_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

engine::Vector2 ClampKnobOffset(engine::Vector2 v, float maxLength) {
  const float length = v.Magnitude();
  if (!(length > 0.0f) || !std::isfinite(length)) return {};
  // A negative limit counts as zero. With v (30, 40), whose length is 50, a limit of 25 gives (15,
  // 20) and a limit of 100 leaves v as it is.
  const float shown = std::min(length, std::max(0.0f, maxLength));
  return {v.x / length * shown, v.y / length * shown};
}

void SetPressedFlag(const engine::Handle<engine::Button>& button, bool pressed) {
  auto locked = button.Lock();
  if (!locked) return;
  if (auto animator = locked->GetComponent<engine::Animator>(); animator && animator->HasController())
    animator->SetBool("pressed", pressed);
}

void AimController::Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents) {
  SetFlowEvents(levelFlowEvents);
  DisableControls();
}

void AimController::OnVehicleTaken(vehicles::VehicleController*) {
  if (HeldShowsControls())
    EnableControls();
  else
    DisableControls();
}

void AimController::EnableControls() {
  controls_enabled_ = true;
  if (auto button = aim_joystick_button_.Lock()) button->SetInteractable(true);
  // DisableControls takes the pointer-up handler away too, so a drag it cuts short leaves the knob
  // off centre until this reset.
  if (auto stick = control_stick_.Lock()) stick->SetAnchoredPosition({});
  auto trigger = aim_trigger_.Lock();
  if (!trigger) return;
  trigger->SetEnabled(true);
  trigger->RemoveAllListeners();  // a second enable must not double the handlers
  trigger->AddListener(engine::EventTriggerType::Drag, [this](engine::PointerEventData& data) { HandleDrag(data); });
  trigger->AddListener(engine::EventTriggerType::PointerDown,
                       [this](engine::PointerEventData&) { SetPressedFlag(aim_joystick_button_, true); });
  trigger->AddListener(engine::EventTriggerType::PointerUp, [this](engine::PointerEventData&) {
    if (auto stick = control_stick_.Lock()) stick->SetAnchoredPosition({});
    SetPressedFlag(aim_joystick_button_, false);
  });
}

void AimController::DisableControls() {
  controls_enabled_ = false;
  if (auto button = aim_joystick_button_.Lock()) button->SetInteractable(false);
  if (auto trigger = aim_trigger_.Lock()) {
    trigger->RemoveAllListeners();
    trigger->SetEnabled(false);
  }
}

void AimController::HandleDrag(engine::PointerEventData& data) {
  // The vehicle gets the raw movement, so aiming goes on after the knob has reached its limit.
  if (auto* controller = ActingController()) controller->MoveAim(data.delta);
  // The clamp starts from the knob's shown position, so reversing moves it back at once: at (100,
  // 0) with a limit of 100, +20 in x stays at 100 and then -20 gives 80.
  if (auto stick = control_stick_.Lock())
    stick->SetAnchoredPosition(ClampKnobOffset(stick->GetAnchoredPosition() + data.delta, max_distance_difference_));
}

void AimController::Describe(engine::ComponentType<AimController>& type) {
  type.Field("aimTrigger", &AimController::aim_trigger_)
      .Field("controlStick", &AimController::control_stick_)
      .Field("maxDistanceDifference", &AimController::max_distance_difference_)
      .Field("aimJoystickButton", &AimController::aim_joystick_button_);
}

}  // namespace quillmoor::ui
