#pragma once
// The one service through which the flows cover the screen (fade in) and uncover it (fade out). It
// drives the cover's texture-scale animation and the clear-buffer camera, which is on exactly from
// the start of a fade-in (animated or forced) to the end of the following fade-out (at its end when
// animated, at once when forced). The loader settings are accepted and not read.
//
// Template fields: "animationController", "cameraController".

#include <functional>
#include <optional>

#include "contracts/flow/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "flow/crossfade/clear_buffer_camera_controller.h"
#include "flow/crossfade/texture_scale_controller.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}

namespace quillmoor::flow {


class CrossFadeService final : public engine::Component,
                               public ICrossFadeService,
                               public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-300, ICrossFadeService);

  static void Describe(engine::ComponentType<CrossFadeService>& type);
  // Registers "CrossFadeService", "TextureScaleController" and "ClearBufferCameraController".
  static void Register();

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  void FadeIn(std::optional<LoaderSettings> loaderSettings, std::function<void()> callback) override;
  void FadeOut(std::function<void()> callback) override;
  void FadeInOut(std::optional<LoaderSettings> loaderSettings, std::function<void()> inCallback,
                 std::function<void()> outCallback) override;
  void FadeInForced(std::optional<LoaderSettings> loaderSettings) override;
  void FadeOutForced() override;

  TextureScaleController* AnimationController() const { return animation_controller_.Get(); }
  ClearBufferCameraController* CameraController() const { return camera_controller_.Get(); }
  void SetControllers(const std::shared_ptr<TextureScaleController>& animation,
                      const std::shared_ptr<ClearBufferCameraController>& camera);

 private:
  void SetCamera(bool enabled);
  std::function<void()> CameraOffThen(std::function<void()> callback);

  engine::Handle<TextureScaleController> animation_controller_;
  engine::Handle<ClearBufferCameraController> camera_controller_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::CrossFadeService, "Quillmoor.Flow", "CrossFadeService");
