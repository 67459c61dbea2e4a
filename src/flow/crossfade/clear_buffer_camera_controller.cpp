/*
 * Switches a target camera and an optional overlay camera together, and gives the target the
 * colour of a cover image as its background. The references come from the template fields or the
 * setters and are locked at each use, so a missing camera or image just skips its step.
 */
#include "flow/crossfade/clear_buffer_camera_controller.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::flow {

void ClearBufferCameraController::Describe(engine::ComponentType<ClearBufferCameraController>& type) {
  type.Field("targetCamera", &ClearBufferCameraController::target_camera_)
      .Field("targetImage", &ClearBufferCameraController::target_image_)
      .Field("overlayCamera", &ClearBufferCameraController::overlay_camera_);
}

void ClearBufferCameraController::Register() {
  engine::ComponentRegistry::Register<ClearBufferCameraController>("ClearBufferCameraController");
}

void ClearBufferCameraController::SetTargets(const std::shared_ptr<engine::Camera>& camera,
                                             const std::shared_ptr<engine::SpriteRenderer>& image) {
  target_camera_ = engine::Handle<engine::Camera>(camera);
  target_image_ = engine::Handle<engine::SpriteRenderer>(image);
}

void ClearBufferCameraController::SetOverlayCamera(const std::shared_ptr<engine::Camera>& camera) {
  overlay_camera_ = engine::Handle<engine::Camera>(camera);
}

// The colour is copied once here. SetEnabled does not read the image, so a later change of its
// colour reaches the camera with the next Initialize.
void ClearBufferCameraController::Initialize(bool isEnabled) {
  SetEnabled(isEnabled);
  auto camera = target_camera_.Lock();
  auto image = target_image_.Lock();
  if (camera && image) camera->SetBackgroundColor(image->GetColor());
}

void ClearBufferCameraController::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (auto camera = target_camera_.Lock()) camera->SetEnabled(enabled);
  if (auto overlay = overlay_camera_.Lock()) overlay->SetEnabled(enabled);
}

// The camera's own state wins while there is one; the stored flag answers when it is missing.
bool ClearBufferCameraController::IsCameraEnabled() const {
  auto camera = target_camera_.Lock();
  return camera ? camera->IsEnabled() : enabled_;
}

}  // namespace quillmoor::flow
