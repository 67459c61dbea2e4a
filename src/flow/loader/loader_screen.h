#pragma once
// The first scene's loader view: a full-screen background, a splash picture that slowly grows,
// a progress bar and an optional spinner; it fades in when shown and out when hidden, then
// raises OnLoaderHide. Its manager (LoaderScreenManager) finds it on its object or below.
//
// Scene file type "LoaderScreen", fields: "loaderImage", "backImage", "spinner" (Image
// references), "progressBar" (an ImageFillProgressBar: its fill spans the value's share of the
// bar), "label" (optional Text, fades with the background), "fadeInDuration", "fadeOutDuration" (seconds; 0 means no
// fade), "fadeCurve" (curve keys; none means linear), "scaleMultiplier" (1.5), "scaleDuration" (10 s), "hideSpinner",
// "destroyOnHide".
//
// "LoaderScreenLayout" ("layout": a content/ui name) puts that UI layout under its object when
// it awakes; listed before the manager, the manager then finds the layout's view. Main thread.

#include <limits>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"
#include "flow/startup/loader_screen_manager.h"
#include "foundation/components/animation_curve.h"
#include "framework/events/multicast_event.h"
#include "ui/common/image_fill_progress_bar.h"

namespace quillmoor::engine {
class UiImage;
class Text;
class Graphic;
}  // namespace quillmoor::engine

namespace quillmoor::flow {

class LoaderScreen : public engine::Component, public ILoaderScreenView {
 public:
  static void Describe(engine::ComponentType<LoaderScreen>& type);

  void Show() override;
  void Hide() override;
  // Clamped to 0..1 (NaN reads as 0); the log line keeps the value as given.
  void SetProgressValue(float value) override;
  framework::MulticastEvent<>& OnLoaderHide() override { return on_loader_hide_; }

  float ProgressValue() const noexcept { return progress_; }
  bool IsHidden() const noexcept { return hidden_; }

 protected:
  virtual void CreateShowSequence();
  virtual void OnComplete();
  void OnDestroy() override;

 private:
  engine::Tween FadeTo(const engine::Handle<engine::Graphic>& graphic, float alpha, float duration) const;
  engine::EaseFunction FadeEase() const;
  void SetActive(const engine::Handle<engine::GameObject>& object, bool active) const;
  template <class T>
  void SetActive(const engine::Handle<T>& component, bool active) const;

  framework::MulticastEvent<> on_loader_hide_;
  engine::Handle<engine::UiImage> loader_image_;
  engine::Handle<engine::UiImage> back_image_;
  engine::Handle<engine::UiImage> spinner_;
  engine::Handle<ui::ImageFillProgressBar> progress_bar_;
  engine::Handle<engine::Text> label_;
  float fade_in_duration_ = 0;
  float fade_out_duration_ = 0;
  foundation::AnimationCurve fade_curve_;
  float scale_multiplier_ = 1.5f;
  float scale_duration_ = 10.0f;
  bool hide_spinner_ = false;
  bool destroy_on_hide_ = false;

  engine::Sequence show_sequence_;
  float progress_ = 0;
  bool hiding_ = false;
  bool hidden_ = false;
};

class LoaderScreenLayout : public engine::Component {
 public:
  static void Describe(engine::ComponentType<LoaderScreenLayout>& type);

 protected:
  void Awake() override;

 private:
  std::string layout_;
};

void RegisterLoaderComponents();

}  // namespace quillmoor::flow
