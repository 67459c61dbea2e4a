/*
 * Covers and uncovers the screen by pairing the fades of the animation controller with the
 * switching of the clear-buffer camera. A fade-in turns the camera on before the animation starts;
 * an animated fade-out turns it off on completion, through a wrapper around the caller's callback.
 * Without an animation controller the callbacks run at once, inside the call, so a flow waiting on
 * them still moves on.
 */
#include "flow/crossfade/cross_fade_service.h"

#include "engine/scene/component_registry.h"
#include "flow/crossfade/clear_buffer_camera_controller.h"
#include "flow/crossfade/texture_scale_controller.h"

namespace quillmoor::flow {

void CrossFadeService::Describe(engine::ComponentType<CrossFadeService>& type) {
  type.Field("animationController", &CrossFadeService::animation_controller_)
      .Field("cameraController", &CrossFadeService::camera_controller_);
}

void CrossFadeService::Register() {
  TextureScaleController::Register();
  ClearBufferCameraController::Register();
  engine::ComponentRegistry::Register<CrossFadeService>("CrossFadeService");
}

void CrossFadeService::SetControllers(const std::shared_ptr<TextureScaleController>& animation,
                                      const std::shared_ptr<ClearBufferCameraController>& camera) {
  animation_controller_ = engine::Handle<TextureScaleController>(animation);
  camera_controller_ = engine::Handle<ClearBufferCameraController>(camera);
}

// Finishes within the call, with or without the controllers. The camera starts off; its Initialize
// also copies the cover's colour, which SetCamera does not do.
void CrossFadeService::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                         ErrorCallback) {
  if (auto animation = animation_controller_.Lock()) animation->Initialize();
  if (auto camera = camera_controller_.Lock()) camera->Initialize(false);
  if (onCompleteCallback) onCompleteCallback();
}

void CrossFadeService::SetCamera(bool enabled) {
  if (auto camera = camera_controller_.Lock()) camera->SetEnabled(enabled);
}

// Needs the service to be owned by a shared_ptr, as shared_from_this requires. The camera goes off
// before the callback, so a callback that starts another fade-in leaves it on. If the service is
// gone by then, the callback still runs.
std::function<void()> CrossFadeService::CameraOffThen(std::function<void()> callback) {
  engine::Handle<CrossFadeService> self(std::static_pointer_cast<CrossFadeService>(shared_from_this()));
  return [self, callback = std::move(callback)] {
    if (auto service = self.Lock()) service->SetCamera(false);
    if (callback) callback();
  };
}

void CrossFadeService::FadeIn(std::optional<LoaderSettings>, std::function<void()> callback) {
  SetCamera(true);
  if (auto animation = animation_controller_.Lock())
    animation->AnimateIn(std::move(callback));
  else if (callback)
    callback();
}

void CrossFadeService::FadeOut(std::function<void()> callback) {
  auto done = CameraOffThen(std::move(callback));
  if (auto animation = animation_controller_.Lock())
    animation->AnimateOut(std::move(done));
  else
    done();
}

void CrossFadeService::FadeInOut(std::optional<LoaderSettings>, std::function<void()> inCallback,
                                 std::function<void()> outCallback) {
  SetCamera(true);
  auto done = CameraOffThen(std::move(outCallback));
  if (auto animation = animation_controller_.Lock()) {
    animation->AnimateInOut(std::move(inCallback), std::move(done));
  } else {
    // Keeps the order of the animated path: inCallback, then the camera off, then outCallback.
    if (inCallback) inCallback();
    done();
  }
}

void CrossFadeService::FadeInForced(std::optional<LoaderSettings>) {
  SetCamera(true);
  if (auto animation = animation_controller_.Lock()) animation->AnimateInForced();
}

void CrossFadeService::FadeOutForced() {
  if (auto animation = animation_controller_.Lock()) animation->AnimateOutForced();
  // Comes last, so the camera stays on until the cover has been told to go.
  SetCamera(false);
}

}  // namespace quillmoor::flow
