#pragma once
// The battle camera: one virtual camera per purpose, made live by raising it to its activation
// priority and dropped at the lowest priority; the two tank cameras take turns so a player switch
// blends from one viewpoint to the next; projectile cameras are kept by the weapon camera
// controller; feedback requests shake the view. The turn states decide which camera is live.
//
// Component type "CameraController" (the level's camera rig, content/templates/level/camera_rig.json):
// "cameraBrain" (VirtualCameraBrain on the output camera), "cameraConfig" (name of the settings
// asset under content/configs/camera, default "Camera_Config"), "twoAxisNoiseSettings",
// "verticalNoiseSettings" (noise profiles), "introViewport" (transform), "mainVehicleCameraController",
// "additionalVehicleCameraController" (TankCameraController), "confinerController"
// (ConfinerController), "virtualCameraInfos" ([{"cameraType", "virtualCamera", "activatedPriority"}]),
// "impulseSource" (CameraImpulseSource). Main thread only.

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/level/weapon_camera_controller.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_enum.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::engine {
class Camera;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::foundation {
class ITouchService;
}

namespace quillmoor::level {

class IReadOnlyFeedbackEvents;

enum class InGameCameraType {
  None = 0,
  Vehicle_Main = 1,
  Vehicle_Additional = 2,
  Weapon = 3,
  Death = 4,
  Intro_Level = 5,
  Bonus_Box = 6,
  Tank_Capsule = 7,
};

// The settings asset "Camera_Config": heights and delays of the intro and viewpoints.
struct CameraConfig {
  float introStartCameraHeight = 88.0f;
  float introFirstPlayerViewpointHeight = 10.0f;
  float firstPlayerViewpointPositionLerpCoefficient = 0.5f;
  float introStartDelay = 0.5f;
  float introEndDelay = 2.2f;
  float switchPlayerViewpointPositionLerpCoefficient = 0.2f;

  // content/configs/camera/<name>.json; a missing field keeps its default, a bad one fails
  // naming the file and field.
  static CameraConfig Load(const std::string& name = "Camera_Config");
  static CameraConfig FromJson(const nlohmann::json& json, const std::string& source);
};

class VirtualCameraNotExistException : public std::runtime_error {
 public:
  explicit VirtualCameraNotExistException(InGameCameraType type);
  InGameCameraType Type() const noexcept { return type_; }

 private:
  InGameCameraType type_;
};

struct VirtualCameraInfo {
  InGameCameraType CameraType = InGameCameraType::None;
  engine::Handle<engine::VirtualCamera> VirtualCamera;
  int ActivatedPriority = 0;
};

class CameraController : public engine::Component {
 public:
  // A dropped camera's priority.
  static constexpr int DroppedPriority = INT_MIN;

  static void Describe(engine::ComponentType<CameraController>& type);
  // Registers "CameraController", "TankCameraController", "ConfinerController".
  static void Register();

  // With the terrain's visible bounds, right after the terrain. The feedback hub may be null
  // (no shakes). Throws std::invalid_argument for a type listed twice.
  void Initialize(IReadOnlyFeedbackEvents* feedbackEvents, const foundation::Bounds& visibleBounds);
  void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }

  // Raises the camera of that type to its activation priority; a tank camera also turns
  // CurrentTankCameraType to the other tank camera. Throws VirtualCameraNotExistException.
  void ActivateCamera(InGameCameraType type);
  // Drops the camera of that type. Throws VirtualCameraNotExistException.
  void ResetCamera(InGameCameraType type);
  // Null clears the follow target. Throws VirtualCameraNotExistException.
  void SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target);
  // Moves the viewpoint of the tank camera named by CurrentTankCameraType.
  void SetupTankViewpoint(engine::Vector3 position);
  // Moves the intro viewport there and makes it that camera's follow target.
  void SetupIntroViewport(InGameCameraType type, engine::Vector3 position);
  void GenerateShake(float strengthMultiplier);
  void GenerateVerticalShake(float strengthMultiplier);
  // Throws VirtualCameraNotExistException.
  engine::VirtualCamera* GetVirtualCameraByType(InGameCameraType type) const;

  InGameCameraType CurrentTankCameraType() const noexcept { return current_tank_camera_type_; }
  const CameraConfig& GetCameraConfig() const noexcept { return camera_config_; }
  engine::VirtualCameraBrain* CameraBrain() const noexcept { return camera_brain_.Get(); }
  // The output camera the renderer draws (null without a brain).
  engine::Camera* MainCamera() const;
  WeaponCameraController& GetWeaponCameraController() noexcept { return weapon_camera_controller_; }
  TankCameraController* MainVehicleCameraController() const noexcept { return main_vehicle_camera_.Get(); }
  TankCameraController* AdditionalVehicleCameraController() const noexcept {
    return additional_vehicle_camera_.Get();
  }
  ConfinerController* GetConfinerController() const noexcept { return confiner_controller_.Get(); }
  engine::Transform* IntroViewport() const noexcept { return intro_viewport_.Get(); }
  // The cameras by type, built at Initialize.
  const std::vector<std::pair<InGameCameraType, engine::VirtualCamera*>>& VirtualCameras() const noexcept {
    return virtual_cameras_;
  }
  // The activation priority listed for that type (DroppedPriority for none).
  int ActivatedPriority(InGameCameraType type) const;

  // Screen height / width in pixels, the factor of the viewpoint heights; 1 while the screen has
  // no size (headless before a window, a minimised window).
  static float ScreenHeightToWidthRatio();
  float ScreenAspect() const { return ScreenHeightToWidthRatio(); }

  // The touch service the tank cameras listen to (default: the game's); set before Initialize.
  void SetTouchService(foundation::ITouchService* touchService) noexcept { touch_service_ = touchService; }
  // Uses this config instead of loading the named asset at Initialize.
  void SetCameraConfig(const CameraConfig& config) {
    camera_config_ = config;
    config_loaded_ = true;
  }

  // Raised each time the camera brain has finished its update (Subscribe / Unsubscribe; raising
  // never allocates, it runs every frame).
  foundation::CallbackList<> OnCameraUpdated;

  // Rig fields (the template sets them; tests may set them directly).
  engine::Handle<engine::VirtualCameraBrain> camera_brain_;
  std::string camera_config_name_ = "Camera_Config";
  engine::CameraNoiseSettings two_axis_noise_settings_;
  engine::CameraNoiseSettings vertical_noise_settings_;
  engine::Handle<engine::Transform> intro_viewport_;
  engine::Handle<TankCameraController> main_vehicle_camera_;
  engine::Handle<TankCameraController> additional_vehicle_camera_;
  engine::Handle<ConfinerController> confiner_controller_;
  std::vector<VirtualCameraInfo> virtual_camera_infos_;
  engine::Handle<engine::CameraImpulseSource> impulse_source_;

 protected:
  // Destroyed without Deinitialize: the listeners that outlive the level are removed.
  void OnDestroy() override;

 private:
  engine::VirtualCamera* Find(InGameCameraType type) const;
  engine::VirtualCamera& Require(InGameCameraType type) const;
  // The developer's background colour, when one is set.
  void ApplyDevColor();

  std::vector<std::pair<InGameCameraType, engine::VirtualCamera*>> virtual_cameras_;
  CameraConfig camera_config_;
  WeaponCameraController weapon_camera_controller_;
  IReadOnlyFeedbackEvents* feedback_events_ = nullptr;
  foundation::ITouchService* touch_service_ = nullptr;
  InGameCameraType current_tank_camera_type_ = InGameCameraType::Vehicle_Main;
  int shake_token_ = 0;
  int vertical_shake_token_ = 0;
  int brain_updated_token_ = 0;
  int camera_color_token_ = 0;
  bool config_loaded_ = false;
  bool initialized_ = false;
};

}  // namespace quillmoor::level

QM_ENUM_NAMES(quillmoor::level::InGameCameraType, None, Vehicle_Main, Vehicle_Additional, Weapon, Death, Intro_Level,
              Bonus_Box, Tank_Capsule);
