#pragma once
// The turn states' camera in a level: the level's CameraController when the scene has one (its
// config's tuning, its brain's blend), else a fixed view that only returns the weapon cameras.
// Borrowed pieces outlive it. Main thread only.

#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/flow/states/turn_camera.h"

namespace quillmoor::level {

class CameraController;
class WeaponCameraController;

class LevelTurnCamera final : public ITurnCamera {
 public:
  // `controller` may be null; `weaponCameras` is the one the weapons were given.
  LevelTurnCamera(CameraController* controller, WeaponCameraController& weaponCameras)
      : controller_(controller), weapon_cameras_(weaponCameras) {}

  void ActivateCamera(InGameCameraType type) override;
  void ResetCamera(InGameCameraType type) override;
  void SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target) override;
  void SetupTankViewpoint(engine::Vector3 position) override;
  void SetupIntroViewport(InGameCameraType type, engine::Vector3 position) override;
  InGameCameraType CurrentTankCameraType() const override;
  TurnCameraTuning Tuning() const override;
  float ScreenAspectRatio() const override;
  std::optional<double> RemainingBlendSeconds() const override;
  void ReturnAllWeaponCameras() override;

 private:
  CameraController* controller_;
  WeaponCameraController& weapon_cameras_;
};

}  // namespace quillmoor::level
