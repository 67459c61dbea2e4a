#include "battle/level/weapon_camera_controller.h"

#include <algorithm>

namespace quillmoor::level {

void WeaponCameraController::ActivateCamera(IWeaponCameraWrapper& wrapper) {
  if (std::find(active_.begin(), active_.end(), &wrapper) != active_.end()) return;
  wrapper.SetCameraPriority(wrapper.CameraPriority() - priority_decrement_);
  wrapper.SetConfiner(confiner_min_, confiner_max_);
  active_.push_back(&wrapper);
}

void WeaponCameraController::Forget(IWeaponCameraWrapper& wrapper) { std::erase(active_, &wrapper); }

void WeaponCameraController::ReturnAllCameras() {
  // A wrapper may forget itself while returning: work on a copy.
  const auto returning = active_;
  active_.clear();
  for (IWeaponCameraWrapper* wrapper : returning) wrapper->ReturnCamera();
}

engine::Vector2 WeaponCameraController::LastActiveCameraPosition() const {
  return active_.empty() ? engine::Vector2{} : active_.back()->VirtualCameraPosition();
}

}  // namespace quillmoor::level
