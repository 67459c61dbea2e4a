#pragma once
// What the turn states ask of the battle camera, and the viewpoint they place between the acting
// vehicle and its opponent. The level's CameraController answers through an adapter the builders
// make (builders/turn_camera_adapter.h); tests hand the states a recorder.

#include <algorithm>
#include <optional>

#include "battle/flow/camera/camera_controller.h"
#include "engine/core/math.h"

namespace quillmoor::engine {
class Transform;
}

namespace quillmoor::level {

// The camera tuning the turn states read (the level's "Camera_Config"); coefficients are clamped
// to 0..1 where used.
using TurnCameraTuning = CameraConfig;

class ITurnCamera {
 public:
  virtual ~ITurnCamera() = default;
  virtual void ActivateCamera(InGameCameraType type) = 0;
  virtual void ResetCamera(InGameCameraType type) = 0;
  // Null clears the follow target.
  virtual void SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target) = 0;
  virtual void SetupTankViewpoint(engine::Vector3 position) = 0;
  virtual void SetupIntroViewport(InGameCameraType type, engine::Vector3 position) = 0;
  virtual InGameCameraType CurrentTankCameraType() const = 0;
  virtual TurnCameraTuning Tuning() const = 0;
  // Screen height / width, never a division by a zero width.
  virtual float ScreenAspectRatio() const = 0;
  // Seconds left of the running blend between virtual cameras; none while no blend runs.
  virtual std::optional<double> RemainingBlendSeconds() const = 0;
  // The projectile cameras of the last shot go back to their weapons.
  virtual void ReturnAllWeaponCameras() = 0;
};

// a + (b - a) * k (k clamped to 0..1), lifted by height * aspect ratio.
inline engine::Vector3 ViewpointBetween(engine::Vector3 a, engine::Vector3 b, float k, float height,
                                        float aspectRatio) {
  const float share = std::clamp(k, 0.0f, 1.0f);
  engine::Vector3 point = a + (b - a) * share;
  point.y += height * aspectRatio;
  return point;
}

}  // namespace quillmoor::level
