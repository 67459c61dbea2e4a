/*
 * Switches a weapon's virtual camera on and off and keeps the weapon out of its pool while the
 * camera is lent to the battle's camera controller. ActivateCamera lends it, ReturnCamera takes it
 * back, and OnDestroy withdraws it if the weapon dies in between. The flag is_activated_ records
 * the loan. The virtual camera is optional: the methods here check the handle before using it.
 */
#include "battle/weapons/utility/weapon_camera_wrapper.h"

#include "engine/scene/game_object.h"

namespace quillmoor::weapons {

void WeaponCameraWrapper::Describe(engine::ComponentType<WeaponCameraWrapper>& type) {
  type.Field("activateOnInitialization", &WeaponCameraWrapper::activate_on_initialization_)
      .Field("virtualCamera", &WeaponCameraWrapper::virtual_camera_)
      .Operation("ActivateCamera", &WeaponCameraWrapper::ActivateCamera);
}

void WeaponCameraWrapper::Initialize(const WeaponComponentData& data) {
  // Both must be stored before ActivateCamera runs below, as it reads them.
  controller_ = data.WeaponCameraController;
  shot_data_ = data.ShotData;
  if (activate_on_initialization_) {
    ActivateCamera();
  } else {
    SetCameraActive(false);
    SetCameraPriority(InactivePriority);
  }
}

void WeaponCameraWrapper::ActivateCamera() {
  // A second call during a loan does nothing. Without a controller the flag stays false, so each
  // call sets the camera up again.
  if (is_activated_) return;
  SetCameraActive(true);
  // Set before the hand-over, because the controller lowers this value by its decrement. Without
  // shot data the first camera priority is used.
  SetCameraPriority(shot_data_ ? shot_data_->CurrentIteration().CameraPriority()
                               : ShotIterationData::FirstCameraPriority);
  if (controller_ != nullptr) controller_->ActivateCamera(*this);
  // Only a controller gives the camera back: without one the weapon is not held out of its pool.
  is_activated_ = controller_ != nullptr;
}

// Ends the loan: with the flag cleared, CanReturnToPool lets the weapon go.
void WeaponCameraWrapper::ReturnCamera() {
  is_activated_ = false;
  SetCameraPriority(InactivePriority);
  SetCameraActive(false);
}

// Leaves the camera object switched on or off as it was, and keeps controller_, which OnDestroy
// may still need.
void WeaponCameraWrapper::Deinitialize() { ResetCameraPriority(); }

void WeaponCameraWrapper::ResetCameraPriority() { SetCameraPriority(ResetPriority); }

void WeaponCameraWrapper::OnDestroy() {
  // Torn down with its weapon before the controller returned it: the controller must not call back.
  if (is_activated_ && controller_ != nullptr) controller_->Forget(*this);
  is_activated_ = false;
}

int WeaponCameraWrapper::CameraPriority() const {
  const auto* camera = virtual_camera_.Get();
  return camera != nullptr ? camera->priority : InactivePriority;
}

void WeaponCameraWrapper::SetCameraPriority(int priority) {
  if (auto* camera = virtual_camera_.Get()) camera->priority = priority;
}

// Also turns confining on; nothing in this class turns it off again.
void WeaponCameraWrapper::SetConfiner(engine::Vector2 min, engine::Vector2 max) {
  if (auto* camera = virtual_camera_.Get()) {
    camera->useConfiner = true;
    camera->confinerMin = min;
    camera->confinerMax = max;
  }
}

// Without a camera the weapon's own position stands in.
engine::Vector2 WeaponCameraWrapper::VirtualCameraPosition() const {
  const auto* camera = virtual_camera_.Get();
  return camera != nullptr ? camera->DesiredPosition() : GetTransform().GetPosition().XY();
}

void WeaponCameraWrapper::SetCameraActive(bool active) {
  // Switches the whole game object, not just the camera component, so whatever shares that object
  // goes on and off with it.
  if (auto* camera = virtual_camera_.Get()) camera->GetGameObject().SetActive(active);
}

}  // namespace quillmoor::weapons
