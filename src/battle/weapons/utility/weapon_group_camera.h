#pragma once
// The camera that frames a group of sub-weapons, and the part by which a sub-weapon joins it.
//
// WeaponGroupCameraWrapper ("activateOnInitialization" false, "virtualCamera"; operation
// "ActivateCamera"): a spawner's algorithm activates it (once, however often asked) before the
// sub-weapons fly; it takes the shot iteration's camera priority and is handed to the weapon
// camera controller, which opens a group of the resulting priority. Every sub-weapon carrying a
// WeaponGroupTarget joins the group of its iteration's priority (weight 1, radius 5) and leaves it
// when torn down. Until the controller returns the camera the carrier stays out of its pool.
// Main thread only.

#include <climits>
#include <memory>

#include "battle/level/weapon_camera_controller.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/spawners/spawn_algorithms.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class WeaponGroupCameraWrapper : public engine::Component,
                                 public IInitializable,
                                 public IDeinitializable,
                                 public IPoolBlockerComponent,
                                 public IGroupCameraWrapper,
                                 public level::IWeaponGroupCameraWrapper {
 public:
  static constexpr int InactivePriority = INT_MIN;
  static constexpr int ResetPriority = 500;
  static constexpr float DefaultTargetWeight = 1.0f;
  static constexpr float DefaultTargetRadius = 5.0f;

  static void Describe(engine::ComponentType<WeaponGroupCameraWrapper>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override { ResetCameraPriority(); }
  bool CanReturnToPool() const override { return !is_activated_; }

  void ActivateCamera() override;
  void ResetCameraPriority() { SetCameraPriority(ResetPriority); }
  bool IsActivated() const noexcept { return is_activated_; }
  void SetVirtualCamera(const std::shared_ptr<engine::VirtualCamera>& camera) { virtual_camera_ = camera; }
  engine::VirtualCamera* VirtualCamera() const { return virtual_camera_.Get(); }

  // level::IWeaponGroupCameraWrapper
  int CameraPriority() const override;
  void SetCameraPriority(int priority) override;
  void SetConfiner(engine::Vector2 min, engine::Vector2 max) override;
  engine::Vector2 VirtualCameraPosition() const override;
  void ReturnCamera() override;
  engine::VirtualCamera* GetVirtualCamera() const override { return virtual_camera_.Get(); }
  void AddTarget(engine::Transform& target) override;
  void RemoveTarget(engine::Transform& target) override;

 protected:
  void OnDestroy() override;

 private:
  void SetCameraActive(bool active);

  bool activate_on_initialization_ = false;
  engine::Handle<engine::VirtualCamera> virtual_camera_;
  bool is_activated_ = false;
  level::WeaponCameraController* controller_ = nullptr;
  ShotDataPtr shot_data_;
};

class WeaponGroupTarget : public engine::Component,
                          public IInitializable,
                          public IDeinitializable,
                          public level::IWeaponGroupTarget {
 public:
  static void Describe(engine::ComponentType<WeaponGroupTarget>&) {}

  // Joins the group of the current iteration's camera priority (none open: the controller's
  // WeaponGroupNotExistException).
  void Initialize(const WeaponComponentData& data) override;
  // Leaves the group.
  void Deinitialize() override;

  engine::Transform& TargetTransform() override { return GetTransform(); }
  void SetOnDeinitialize(LeaveGroup callback) override { on_deinitialize_ = std::move(callback); }
  bool IsInGroup() const noexcept { return static_cast<bool>(on_deinitialize_); }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  LeaveGroup on_deinitialize_;
};

}  // namespace quillmoor::weapons
