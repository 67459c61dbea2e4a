/*
 * Covers and uncovers the screen by tweening the alpha of a root fade controller while the target
 * image catches input. A cover's tween is tagged with the controller's own address and an
 * uncovering's with the address of the fade-out settings, so the two can be ended differently. The
 * animated and forced methods call Kill first, and then set the input flag and the root's active
 * state and alpha. An uncovering hides the root and releases input at its end.
 */
#include "flow/crossfade/fade_controller.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "ui/animations/graphics_fade_controller.h"

namespace quillmoor::flow {

void FadeController::Describe(engine::ComponentType<FadeController>& type) {
  type.Field("targetImage", &FadeController::target_image_)
      .Field("imageRoot", &FadeController::image_root_)
      .Field("fadeInSettings", &FadeController::fade_in_settings_)
      .Field("fadeOutSettings", &FadeController::fade_out_settings_);
}

void FadeController::Setup(const std::shared_ptr<engine::Graphic>& targetImage,
                           const std::shared_ptr<ui::GraphicsFadeController>& imageRoot, CoverTweenSettings fadeIn,
                           CoverTweenSettings fadeOut) {
  target_image_ = engine::Handle<engine::Graphic>(targetImage);
  image_root_ = engine::Handle<ui::GraphicsFadeController>(imageRoot);
  fade_in_settings_ = fadeIn;
  fade_out_settings_ = fadeOut;
}

bool FadeController::IsCatchingInput() const { return catching_; }

bool FadeController::IsRootActive() const {
  auto* root = image_root_.Get();
  return root && root->GetGameObject().IsActiveSelf();
}

float FadeController::RootAlpha() const {
  auto* root = image_root_.Get();
  return root ? root->GetAlpha() : 0.0f;
}

// The flag is kept even without an image, so IsCatchingInput reports what was last asked for.
void FadeController::SetCatching(bool catching) {
  catching_ = catching;
  if (auto* image = target_image_.Get()) image->SetRaycastTarget(catching);
}

void FadeController::Kill() {
  // The cover completes (its callback runs); the uncovering, tagged apart, is only stopped, so its
  // end cannot hide a cover asked for after it.
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(&fade_out_settings_)), false);
  // The callback of an unfinished cover runs inside this call, before the caller goes on to set
  // its own state.
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)), true);
}

// The getter gives the root's present alpha, so a cover asked for when an uncovering was stopped
// at 0.4 rises from 0.4 to 1 instead of starting at 0. The lambdas hold a handle to the root and
// not this controller; without a root the getter gives 0 and the setter does nothing.
engine::Tween FadeController::Fade(float endValue, const CoverTweenSettings& settings) {
  engine::Handle<ui::GraphicsFadeController> root = image_root_;
  auto tween = engine::Tweens::To<float>([root] { return root ? root->GetAlpha() : 0.0f; },
                                         [root](float value) {
                                           if (auto controller = root.Lock()) controller->SetAlpha(value);
                                         },
                                         endValue, settings.duration);
  tween.SetDelay(settings.delay);
  return tween;
}

void FadeController::Initialize() {
  SetCatching(false);
  if (auto* root = image_root_.Get()) {
    root->GetGameObject().SetActive(false);
    root->SetAlpha(0.0f);
  }
}

void FadeController::AnimateIn(std::function<void()> callback) {
  Kill();
  // Input is caught from the call on, not after the delay or the fade.
  SetCatching(true);
  if (auto* root = image_root_.Get()) root->GetGameObject().SetActive(true);
  auto tween = Fade(1.0f, fade_in_settings_);
  tween.SetId(engine::TweenId(static_cast<const void*>(this)));
  tween.OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
}

void FadeController::AnimateOut(std::function<void()> callback) {
  Kill();
  engine::Handle<FadeController> self(std::static_pointer_cast<FadeController>(shared_from_this()));
  auto tween = Fade(0.0f, fade_out_settings_);
  tween.SetId(engine::TweenId(static_cast<const void*>(&fade_out_settings_)));
  // Input stays caught until the fade ends. The root is hidden before the callback runs, so a
  // callback that starts a new cover does not have its root switched off afterwards.
  tween.OnComplete([self, callback = std::move(callback)] {
    if (auto controller = self.Lock()) {
      controller->SetCatching(false);
      if (auto* root = controller->image_root_.Get()) root->GetGameObject().SetActive(false);
    }
    if (callback) callback();
  });
}

void FadeController::AnimateInOut(std::function<void()> inCallback, std::function<void()> outCallback) {
  Kill();
  engine::Handle<FadeController> self(std::static_pointer_cast<FadeController>(shared_from_this()));
  // The lambda is mutable so that outCallback can be moved on; in a const one std::move would copy
  // it.
  AnimateIn([self, inCallback = std::move(inCallback), outCallback = std::move(outCallback)]() mutable {
    if (inCallback) inCallback();
    if (auto controller = self.Lock()) controller->AnimateOut(std::move(outCallback));
  });
}

void FadeController::AnimateInForced() {
  Kill();
  SetCatching(true);
  if (auto* image = target_image_.Get()) {
    auto color = image->GetColor();
    // Only the alpha changes and the tint stays: (0.2, 0.3, 0.4, 0) becomes (0.2, 0.3, 0.4, 1).
    color.a = 1.0f;
    image->SetColor(color);
  }
  if (auto* root = image_root_.Get()) {
    root->GetGameObject().SetActive(true);
    root->SetAlpha(1.0f);
  }
}

void FadeController::AnimateOutForced() {
  Kill();
  if (auto* image = target_image_.Get()) {
    auto color = image->GetColor();
    color.a = 0.0f;
    image->SetColor(color);
  }
  if (auto* root = image_root_.Get()) {
    root->SetAlpha(0.0f);
    root->GetGameObject().SetActive(false);
  }
  SetCatching(false);
}

// Unlike in Kill, a running cover is stopped without completing, so its callback does not run
// during destruction.
void FadeController::OnDestroy() {
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(&fade_out_settings_)), false);
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)), false);
}

}  // namespace quillmoor::flow
