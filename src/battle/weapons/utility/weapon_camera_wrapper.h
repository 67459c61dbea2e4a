#pragma once
// A weapon's follow camera. Live, it takes the shot iteration's camera priority and is handed to
// the battle's weapon camera controller, which lowers it by its decrement and keeps it until the
// player's action phase ends; then the camera goes back to the wrapper, switched off at the lowest
// priority. Until that return the weapon stays out of its pool (a pool blocker), so the view can
// rest on where the weapon ended. After Deinitialize the camera sits at priority 500.
//
// Template type "WeaponCameraWrapper": "activateOnInitialization" (true), "virtualCamera" (a
// VirtualCamera, usually on a child). Operation "ActivateCamera". Main thread only.

#include <climits>

#include "battle/level/weapon_camera_controller.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class WeaponCameraWrapper : public engine::Component,
                            public IInitializable,
                            public IDeinitializable,
                            public IPoolBlockerComponent,
                            public level::IWeaponCameraWrapper {
 public:
  static constexpr int InactivePriority = INT_MIN;
  static constexpr int ResetPriority = 500;

  static void Describe(engine::ComponentType<WeaponCameraWrapper>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  bool CanReturnToPool() const override { return !is_activated_; }

  void ActivateCamera();
  void ResetCameraPriority();
  bool IsActivated() const noexcept { return is_activated_; }
  void SetVirtualCamera(const std::shared_ptr<engine::VirtualCamera>& camera) { virtual_camera_ = camera; }
  void SetActivateOnInitialization(bool value) noexcept { activate_on_initialization_ = value; }

  // level::IWeaponCameraWrapper
  int CameraPriority() const override;
  void SetCameraPriority(int priority) override;
  void SetConfiner(engine::Vector2 min, engine::Vector2 max) override;
  engine::Vector2 VirtualCameraPosition() const override;
  void ReturnCamera() override;
  engine::VirtualCamera* GetVirtualCamera() const override { return virtual_camera_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  void SetCameraActive(bool active);

  bool activate_on_initialization_ = true;
  engine::Handle<engine::VirtualCamera> virtual_camera_;
  bool is_activated_ = false;
  level::WeaponCameraController* controller_ = nullptr;
  ShotDataPtr shot_data_;
};

}  // namespace quillmoor::weapons
