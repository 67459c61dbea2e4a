#pragma once
// The camera that paints the whole screen in the cover's colour while the cross-fade covers it, so
// nothing of the scenes being swapped shows through. It sits below the scenes' cameras (it paints
// what no other camera covers); an optional "overlayCamera" (drawing nothing but the cover's layer,
// over every other camera, without clearing) is switched with it, so the cover picture shows over
// the world exactly while the screen is covered or being covered. Template fields: "targetCamera",
// "targetImage" (the cover picture whose colour it takes), "overlayCamera".

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
class Camera;
class SpriteRenderer;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine

namespace quillmoor::flow {

class ClearBufferCameraController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ClearBufferCameraController>& type);
  static void Register();

  // Switches the camera and gives it the cover's current colour.
  void Initialize(bool isEnabled);
  void SetEnabled(bool enabled);
  bool IsCameraEnabled() const;
  engine::Camera* TargetCamera() const { return target_camera_.Get(); }

  void SetTargets(const std::shared_ptr<engine::Camera>& camera, const std::shared_ptr<engine::SpriteRenderer>& image);
  void SetOverlayCamera(const std::shared_ptr<engine::Camera>& camera);
  engine::Camera* OverlayCamera() const { return overlay_camera_.Get(); }

 private:
  engine::Handle<engine::Camera> target_camera_;
  engine::Handle<engine::SpriteRenderer> target_image_;
  engine::Handle<engine::Camera> overlay_camera_;
  bool enabled_ = false;
};

}  // namespace quillmoor::flow
