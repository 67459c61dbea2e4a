/*
 * Tracks borrowed camera wrappers in two lists, single cameras and groups with their targets.
 * Activation lowers a wrapper's priority, confines it and records it; targets then join a group by
 * its priority and get a callback that leads back to LeaveGroup. Wrappers and targets are held as
 * plain pointers, so one that goes away early must leave through Forget or that callback.
 */
#include "battle/level/weapon_camera_controller.h"

#include <algorithm>

namespace quillmoor::level {

void WeaponCameraController::Initialize(ConfinerSetupAction confinerSetupAction) {
  // Also switches CameraPriorityDecrement from the fixed step to the count of active cameras.
  confiner_setup_action_ = std::move(confinerSetupAction);
}

void WeaponCameraController::Deinitialize() {
  ReturnAllCameras();
  confiner_setup_action_ = nullptr;
}

void WeaponCameraController::ActivateCamera(IWeaponCameraWrapper& wrapper) {
  // A second activation would lower the priority again and track the wrapper twice.
  if (std::find(active_.begin(), active_.end(), &wrapper) != active_.end()) return;
  // Runs before the wrapper joins active_, so it does not count itself. With a set-up action, two
  // cameras of priority 2000 end at 2000 and 1999; with the fixed step of 1 both end at 1999.
  wrapper.SetCameraPriority(wrapper.CameraPriority() - CameraPriorityDecrement());
  if (confiner_setup_action_) {
    confiner_setup_action_(wrapper);
  } else {
    wrapper.SetConfiner(confiner_min_, confiner_max_);
  }
  active_.push_back(&wrapper);
}

void WeaponCameraController::ActivateGroupCamera(IWeaponGroupCameraWrapper& wrapper) {
  for (const auto& group : groups_)
    if (group.GroupWrapper == &wrapper) return;
  wrapper.SetCameraPriority(wrapper.CameraPriority() - CameraGroupPriorityDecrement());
  if (confiner_setup_action_) {
    confiner_setup_action_(wrapper);
  } else {
    wrapper.SetConfiner(confiner_min_, confiner_max_);
  }
  // The key is the priority read back after lowering, and AddToGroupTargets must be given that
  // value, not the one before.
  groups_.push_back({wrapper.CameraPriority(), &wrapper, {}});
}

void WeaponCameraController::AddToGroupTargets(IWeaponGroupTarget& target, int cameraPriority) {
  auto group = std::find_if(groups_.begin(), groups_.end(),
                            [cameraPriority](const WeaponGroup& g) { return g.Priority == cameraPriority; });
  if (group == groups_.end()) throw WeaponGroupNotExistException(cameraPriority);
  if (std::find(group->Targets.begin(), group->Targets.end(), &target) != group->Targets.end()) return;
  group->Targets.push_back(&target);
  group->GroupWrapper->AddTarget(target.TargetTransform());
  // The callback refers to the controller and the target without owning them, so LeaveGroup,
  // Forget and ReturnAllCameras clear it.
  target.SetOnDeinitialize([this, &target](engine::Transform& transform) { LeaveGroup(target, transform); });
}

void WeaponCameraController::LeaveGroup(IWeaponGroupTarget& target, engine::Transform& transform) {
  // Clears the very callback that may be running, so the rest works from the parameters, not from
  // its captures.
  target.SetOnDeinitialize(nullptr);
  for (auto& group : groups_) {
    if (std::find(group.Targets.begin(), group.Targets.end(), &target) == group.Targets.end()) continue;
    std::erase(group.Targets, &target);
    group.GroupWrapper->RemoveTarget(transform);
  }
}

void WeaponCameraController::Forget(IWeaponCameraWrapper& wrapper) {
  std::erase(active_, &wrapper);
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->GroupWrapper != &wrapper) {
      ++it;
      continue;
    }
    // The wrapper is going away, so nothing is called on it; only its targets are released.
    for (IWeaponGroupTarget* target : it->Targets) target->SetOnDeinitialize(nullptr);
    it = groups_.erase(it);
  }
}

void WeaponCameraController::ReturnAllCameras() {
  // A wrapper may forget itself while returning: work on copies.
  const auto returning = active_;
  active_.clear();
  for (IWeaponCameraWrapper* wrapper : returning) wrapper->ReturnCamera();
  // Taken after the single cameras have returned, so a group forgotten during that loop is no
  // longer here.
  const auto groups = std::move(groups_);
  groups_.clear();
  for (const auto& group : groups) {
    for (IWeaponGroupTarget* target : group.Targets) {
      // Members leave before the group camera is returned.
      group.GroupWrapper->RemoveTarget(target->TargetTransform());
      target->SetOnDeinitialize(nullptr);
    }
    group.GroupWrapper->ReturnCamera();
  }
}

std::size_t WeaponCameraController::GroupTargetsCount(int priority) const {
  for (const auto& group : groups_)
    if (group.Priority == priority) return group.Targets.size();
  return 0;
}

engine::Vector2 WeaponCameraController::LastActiveCameraPosition() const {
  // Last means latest activated among the single cameras; group cameras do not count.
  return active_.empty() ? engine::Vector2{} : active_.back()->VirtualCameraPosition();
}

}  // namespace quillmoor::level
