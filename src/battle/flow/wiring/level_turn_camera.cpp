/*
 * Forwards the turn states' camera requests to the level's camera controller and answers their
 * questions about tuning and blending. Requests to move or switch the view are dropped while the
 * controller is missing or not initialized, so the states can run without one. Weapon cameras go
 * through a separate object and are returned either way.
 */
#include "battle/flow/wiring/level_turn_camera.h"

#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/flow/camera/camera_controller.h"
#include "battle/level/weapon_camera_controller.h"
#include "engine/core/log.h"
#include "engine/render/virtual_camera.h"

namespace quillmoor::level {

namespace {

// A rig without a camera of that type would end the turn; the view only stays where it was.
template <class Action>
void Guarded(Action&& action) {
  // Swallows only the missing-camera exception; any other one still reaches the caller.
  try {
    action();
  } catch (const VirtualCameraNotExistException& error) {
    engine::LogWarning(std::string("battle camera: ") + error.what());
  }
}

}  // namespace

void LevelTurnCamera::ActivateCamera(InGameCameraType type) {
  if (controller_ != nullptr && controller_->IsInitialized()) Guarded([&] { controller_->ActivateCamera(type); });
}

void LevelTurnCamera::ResetCamera(InGameCameraType type) {
  if (controller_ != nullptr && controller_->IsInitialized()) Guarded([&] { controller_->ResetCamera(type); });
}

void LevelTurnCamera::SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target) {
  if (controller_ != nullptr && controller_->IsInitialized())
    Guarded([&] { controller_->SetVirtualCameraFollowTarget(type, target); });
}

void LevelTurnCamera::SetupTankViewpoint(engine::Vector3 position) {
  if (controller_ != nullptr && controller_->IsInitialized()) controller_->SetupTankViewpoint(position);
}

void LevelTurnCamera::SetupIntroViewport(InGameCameraType type, engine::Vector3 position) {
  if (controller_ != nullptr && controller_->IsInitialized()) controller_->SetupIntroViewport(type, position);
}

InGameCameraType LevelTurnCamera::CurrentTankCameraType() const {
  // Needs only a controller, not an initialized one, unlike the calls that change the view.
  return controller_ != nullptr ? controller_->CurrentTankCameraType() : InGameCameraType::Vehicle_Main;
}

TurnCameraTuning LevelTurnCamera::Tuning() const {
  // Without a controller every tuning value is value-initialized. The list below is positional, so
  // its order must follow the fields of TurnCameraTuning.
  if (controller_ == nullptr) return {};
  const CameraConfig& config = controller_->GetCameraConfig();
  return {config.introStartCameraHeight,
          config.introFirstPlayerViewpointHeight,
          config.firstPlayerViewpointPositionLerpCoefficient,
          config.introStartDelay,
          config.introEndDelay,
          config.switchPlayerViewpointPositionLerpCoefficient};
}

float LevelTurnCamera::ScreenAspectRatio() const { return CameraController::ScreenHeightToWidthRatio(); }

// Empty means that no blend is running or there is no brain to ask, so a caller has nothing to
// wait for. During a blend it is the duration minus the elapsed time: 2.0 s with 0.5 s elapsed
// gives 1.5.
std::optional<double> LevelTurnCamera::RemainingBlendSeconds() const {
  const engine::VirtualCameraBrain* brain = controller_ != nullptr ? controller_->CameraBrain() : nullptr;
  if (brain == nullptr || !brain->IsBlending()) return std::nullopt;
  return static_cast<double>(brain->ActiveBlendDuration() - brain->ActiveBlendElapsed());
}

void LevelTurnCamera::ReturnAllWeaponCameras() { weapon_cameras_.ReturnAllCameras(); }

}  // namespace quillmoor::level
