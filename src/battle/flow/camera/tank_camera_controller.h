#pragma once
// The controller of one tank camera: the player drags the live tank camera with one finger and
// pinches it with two; each frame the view's size springs back inside its soft range and the
// viewpoint drifts back inside the soft bounds (the view's edge a margin away from the level's
// bounds), clamped at the hard bounds with the follow damping off while it is beyond them.
// Sizes are corrected by the screen's height / width, so the same view shows on any screen.
//
// Component type "TankCameraController": "viewpoint" (the transform the tank camera follows),
// "baseCameraSize", "dragSensitivity", "softBoundRange", "softBoundLerpFactor", "zoomSensitivity",
// "minCameraSize", "maxCameraSize", "softSizeRange", "softSizeLerpFactor". Main thread only.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/touch/i_touch_service.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::level {

class TankCameraController : public engine::Component, public foundation::IUpdatable {
 public:
  static void Describe(engine::ComponentType<TankCameraController>& type);

  // Follows `virtualCamera` through the viewpoint within `colliderBounds`. The touch service and
  // the updater default to the game's (either may be missing: no touches, or the owner calls
  // CustomUpdate). A zero-size screen counts as square.
  void Initialize(engine::VirtualCamera* virtualCamera, const foundation::Bounds& colliderBounds,
                  engine::VirtualCameraBrain* brain, foundation::ITouchService* touchService = nullptr,
                  std::shared_ptr<foundation::IUpdaterService> updater = nullptr);
  void Deinitialize();
  bool IsInitialized() const noexcept { return camera_ != nullptr; }

  void SetupTankViewpoint(engine::Vector3 position);
  // First the size, then the viewpoint.
  void CustomUpdate(float deltaTime) override;
  // The size under the fingers: clamped to the hard limits; the spring aims inside the soft ones.
  void ModifyCameraSize(float delta);

  // True while this controller's camera is the brain's live camera (touches move it only then).
  bool IsCameraLive() const;

  engine::Transform* Viewpoint() const noexcept { return viewpoint.Get(); }
  engine::VirtualCamera* TankVirtualCamera() const noexcept { return camera_; }
  float CameraSize() const noexcept { return camera_size_; }
  float DesiredCameraSize() const noexcept { return desired_camera_size_; }
  float MinCameraSizeCorrected() const noexcept { return min_camera_size_corrected_; }
  float MaxCameraSizeCorrected() const noexcept { return max_camera_size_corrected_; }
  float BaseCameraSizeCorrected() const noexcept { return base_camera_size_corrected_; }
  float ScreenAspectRatio() const noexcept { return screen_aspect_ratio_; }
  engine::Vector3 ViewpointDesiredPosition() const noexcept { return viewpoint_desired_position_; }
  const engine::FramingBody& BaseFramingBodyDamping() const noexcept { return base_framing_body_damping_; }
  const foundation::Bounds& ColliderBounds() const noexcept { return collider_bounds_; }

  // Editor fields.
  engine::Handle<engine::Transform> viewpoint;
  float baseCameraSize = 57.0f;
  float dragSensitivity = 10.0f;
  float softBoundRange = 10.0f;
  float softBoundLerpFactor = 5.0f;
  float zoomSensitivity = 30.0f;
  float minCameraSize = 15.0f;
  float maxCameraSize = 65.0f;
  float softSizeRange = 5.0f;
  float softSizeLerpFactor = 5.0f;

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void OnTouchMove(int fingerId, const foundation::TouchInfo& touch);
  void Drag(const foundation::TouchInfo& touch);
  void Zoom();
  void UpdateSize(float deltaTime);
  void UpdateViewpoint(float deltaTime);

  engine::VirtualCamera* camera_ = nullptr;
  engine::Handle<engine::VirtualCamera> camera_handle_;
  engine::VirtualCameraBrain* brain_ = nullptr;
  engine::Handle<engine::VirtualCameraBrain> brain_handle_;
  foundation::ITouchService* touch_service_ = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  int touch_move_token_ = 0;
  foundation::Bounds collider_bounds_;
  engine::Vector3 viewpoint_desired_position_;
  float min_camera_size_corrected_ = 0.0f;
  float max_camera_size_corrected_ = 0.0f;
  float base_camera_size_corrected_ = 0.0f;
  float camera_size_ = 0.0f;
  float desired_camera_size_ = 0.0f;
  float screen_aspect_ratio_ = 1.0f;
  engine::FramingBody base_framing_body_damping_;
};

}  // namespace quillmoor::level
