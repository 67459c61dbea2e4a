/*
 * Drives one virtual camera that frames a set of weapon parts, and lets such parts join and leave
 * its group. Activation switches the camera object on, sets its priority and hands the wrapper to
 * the controller, which later gives the camera back through ReturnCamera. A group target registers
 * with the same controller during its Initialize and leaves through a stored callback. Camera
 * access goes through a handle that is checked on each use, so a missing camera turns these calls
 * into no-ops or fallback values.
 */
#include "battle/weapons/utility/weapon_group_camera.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace quillmoor::weapons {

void WeaponGroupCameraWrapper::Describe(engine::ComponentType<WeaponGroupCameraWrapper>& type) {
  type.Field("activateOnInitialization", &WeaponGroupCameraWrapper::activate_on_initialization_)
      .Field("virtualCamera", &WeaponGroupCameraWrapper::virtual_camera_)
      .Operation("ActivateCamera", &WeaponGroupCameraWrapper::ActivateCamera);
}

void WeaponGroupCameraWrapper::Initialize(const WeaponComponentData& data) {
  controller_ = data.WeaponCameraController;
  shot_data_ = data.ShotData;
  if (activate_on_initialization_) {
    ActivateCamera();
  } else {
    SetCameraActive(false);
    SetCameraPriority(InactivePriority);
  }
}

void WeaponGroupCameraWrapper::ActivateCamera() {
  // Several algorithms of one weapon may ask: the group opens once.
  if (is_activated_) return;
  SetCameraActive(true);
  // The priority is set before the controller receives the wrapper, so CameraPriority already
  // reports the shot's value during that call.
  SetCameraPriority(shot_data_ ? shot_data_->CurrentIteration().CameraPriority()
                               : ShotIterationData::FirstCameraPriority);
  if (controller_ != nullptr) controller_->ActivateGroupCamera(*this);
  // Only a controller gives the camera back: without one the weapon is not held out of its pool.
  is_activated_ = controller_ != nullptr;
}

void WeaponGroupCameraWrapper::ReturnCamera() {
  is_activated_ = false;
  if (auto* camera = virtual_camera_.Get()) camera->group.clear();
  SetCameraPriority(InactivePriority);
  SetCameraActive(false);
}

// Duplicates are not filtered: adding a target twice gives it two entries, and one RemoveTarget
// call erases both.
void WeaponGroupCameraWrapper::AddTarget(engine::Transform& target) {
  auto* camera = virtual_camera_.Get();
  if (camera == nullptr) return;
  engine::VirtualCamera::GroupMember member;
  member.target = engine::Handle<engine::Transform>(target.GetGameObject().GetComponent<engine::Transform>());
  member.weight = DefaultTargetWeight;
  member.radius = DefaultTargetRadius;
  camera->group.push_back(member);
}

void WeaponGroupCameraWrapper::RemoveTarget(engine::Transform& target) {
  auto* camera = virtual_camera_.Get();
  if (camera == nullptr) return;
  std::erase_if(camera->group, [&target](const engine::VirtualCamera::GroupMember& member) {
    // Members whose transform is gone are dropped in the same pass, so dead entries do not pile
    // up.
    const engine::Transform* held = member.target.Get();
    return held == nullptr || held == &target;
  });
}

void WeaponGroupCameraWrapper::OnDestroy() {
  // The controller holds a reference to this wrapper only after activation, so only then must it
  // be told to let go.
  if (is_activated_ && controller_ != nullptr) controller_->Forget(*this);
  is_activated_ = false;
}

int WeaponGroupCameraWrapper::CameraPriority() const {
  const auto* camera = virtual_camera_.Get();
  return camera != nullptr ? camera->priority : InactivePriority;
}

void WeaponGroupCameraWrapper::SetCameraPriority(int priority) {
  if (auto* camera = virtual_camera_.Get()) camera->priority = priority;
}

void WeaponGroupCameraWrapper::SetConfiner(engine::Vector2 min, engine::Vector2 max) {
  if (auto* camera = virtual_camera_.Get()) {
    camera->useConfiner = true;
    camera->confinerMin = min;
    camera->confinerMax = max;
  }
}

engine::Vector2 WeaponGroupCameraWrapper::VirtualCameraPosition() const {
  const auto* camera = virtual_camera_.Get();
  return camera != nullptr ? camera->DesiredPosition() : GetTransform().GetPosition().XY();
}

void WeaponGroupCameraWrapper::SetCameraActive(bool active) {
  if (auto* camera = virtual_camera_.Get()) camera->GetGameObject().SetActive(active);
}

void WeaponGroupTarget::Initialize(const WeaponComponentData& data) {
  if (data.WeaponCameraController == nullptr || !data.ShotData) return;
  data.WeaponCameraController->AddToGroupTargets(*this, data.ShotData->CurrentIteration().CameraPriority());
}

void WeaponGroupTarget::Deinitialize() {
  if (!on_deinitialize_) return;
  // The callback is moved out before it runs. Deinitialize is also called from OnDestroy, and a
  // repeated or nested call then finds nothing left to do.
  auto leave = std::move(on_deinitialize_);
  on_deinitialize_ = nullptr;
  leave(GetTransform());
}

}  // namespace quillmoor::weapons
