/*
 * Passes each camera request from the turn states to one CameraController, held by plain
 * reference, so the adapter keeps no state of its own. Requests change priorities, targets and
 * viewpoints there, queries read its current values, and exceptions from the controller reach the
 * caller unchanged.
 */
#include "battle/flow/builders/turn_camera_adapter.h"

#include "battle/flow/camera/camera_controller.h"
#include "engine/render/virtual_camera.h"

namespace quillmoor::level {
namespace {

class CameraControllerTurnCamera final : public ITurnCamera {
 public:
  explicit CameraControllerTurnCamera(CameraController& camera) : camera_(camera) {}

  void ActivateCamera(InGameCameraType type) override { camera_.ActivateCamera(type); }
  void ResetCamera(InGameCameraType type) override { camera_.ResetCamera(type); }
  void SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target) override {
    camera_.SetVirtualCameraFollowTarget(type, target);
  }
  void SetupTankViewpoint(engine::Vector3 position) override { camera_.SetupTankViewpoint(position); }
  void SetupIntroViewport(InGameCameraType type, engine::Vector3 position) override {
    camera_.SetupIntroViewport(type, position);
  }
  InGameCameraType CurrentTankCameraType() const override { return camera_.CurrentTankCameraType(); }
  TurnCameraTuning Tuning() const override { return camera_.GetCameraConfig(); }
  // The value is height divided by width, so a 1920 by 1080 screen gives 0.5625, not 1.78.
  float ScreenAspectRatio() const override { return camera_.ScreenAspect(); }
  std::optional<double> RemainingBlendSeconds() const override {
    const auto* brain = camera_.CameraBrain();
    // Empty means there is no blend to wait for; a 2.0 second blend that has run for 0.5 gives
    // 1.5.
    if (!brain || !brain->IsBlending()) return std::nullopt;
    return static_cast<double>(brain->ActiveBlendDuration() - brain->ActiveBlendElapsed());
  }
  void ReturnAllWeaponCameras() override { camera_.GetWeaponCameraController().ReturnAllCameras(); }

 private:
  CameraController& camera_;
};

}  // namespace

std::unique_ptr<ITurnCamera> MakeTurnCameraAdapter(CameraController& cameraController) {
  return std::make_unique<CameraControllerTurnCamera>(cameraController);
}

}  // namespace quillmoor::level
