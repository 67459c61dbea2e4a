/*
 * Tweens one material value between 0 (covered) and the target scale (uncovered), and switches the
 * picture and the input blocker along with it. Each animation runs under one of two tween ids: the
 * controller's own address for a cover, the address of animate_out_settings_ for an uncovering,
 * which lets Kill end the two differently. Initialize fetches the material; until then, or without
 * a picture, the scale is kept in fallback_scale_.
 */
#include "flow/crossfade/texture_scale_controller.h"

#include <nlohmann/json.hpp>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace quillmoor::flow {

// A missing key keeps the value settings already has, so a template may give only one of the two.
// Zero is accepted. The check follows both assignments, so settings already holds the refused
// numbers when it throws.
void from_json(const nlohmann::json& json, CoverTweenSettings& settings) {
  settings.duration = json.value("duration", settings.duration);
  settings.delay = json.value("delay", settings.delay);
  if (settings.duration < 0 || settings.delay < 0) throw std::invalid_argument("duration and delay must be >= 0");
}

void to_json(nlohmann::json& json, const CoverTweenSettings& settings) {
  json = nlohmann::json{{"duration", settings.duration}, {"delay", settings.delay}};
}

void TextureScaleController::Describe(engine::ComponentType<TextureScaleController>& type) {
  type.Field("targetImage", &TextureScaleController::target_image_)
      .Field("inputBlocker", &TextureScaleController::input_blocker_)
      .Field("animateInSettings", &TextureScaleController::animate_in_settings_)
      .Field("animateOutSettings", &TextureScaleController::animate_out_settings_)
      .Field("targetScale", &TextureScaleController::target_scale_);
}

void TextureScaleController::Register() {
  engine::ComponentRegistry::Register<TextureScaleController>("TextureScaleController");
}

void TextureScaleController::SetTargetImage(const std::shared_ptr<engine::Renderer>& image) {
  target_image_ = engine::Handle<engine::Renderer>(image);
}

void TextureScaleController::SetSettings(CoverTweenSettings in, CoverTweenSettings out, float targetScale) {
  animate_in_settings_ = in;
  animate_out_settings_ = out;
  target_scale_ = targetScale;
}

float TextureScaleController::TextureScale() const {
  return image_material_ ? image_material_->GetFloat(kTextureScaleShaderProperty) : fallback_scale_;
}

void TextureScaleController::SetTextureScale(float scale) {
  if (image_material_)
    image_material_->SetFloat(kTextureScaleShaderProperty, scale);
  else
    fallback_scale_ = scale;
}

// Without a picture the input flag stands in for its active state, since SetCovering changes both
// together.
bool TextureScaleController::IsImageActive() const {
  auto image = target_image_.Lock();
  return image ? image->GetGameObject().IsActiveSelf() : catching_input_;
}

void TextureScaleController::SetCovering(bool covering) {
  catching_input_ = covering;
  if (auto blocker = input_blocker_.Lock()) blocker->SetRaycastTarget(covering);
  if (auto image = target_image_.Lock()) image->GetGameObject().SetActive(covering);
}

// The material is fetched before AnimateOutForced, so that the target scale is written to it and
// not to fallback_scale_.
void TextureScaleController::Initialize() {
  if (auto image = target_image_.Lock()) image_material_ = image->GetMaterial();
  SetCovering(false);
  AnimateOutForced();
}

void TextureScaleController::Kill() {
  // Completes a cover animation (its callback runs); an uncovering is only stopped.
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(&animate_out_settings_)), false);
  // The second argument decides the ending: true completes the tween and so runs its OnComplete,
  // false drops it. The ids are only addresses; the settings' contents play no part in the match.
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)), true);
}

// Returns the sequence without an id or an end handler; the caller must set the id, or Kill cannot
// find it. The accessors hold a handle, so a controller destroyed in mid-tween is no longer
// touched. With the default settings and pauseAfter, a cover takes 0.3 + 0.05 = 0.35 seconds, plus
// any delay, before its end handler runs.
engine::Sequence TextureScaleController::ScaleTween(float endValue, const CoverTweenSettings& settings,
                                                     bool pauseBefore, bool pauseAfter) {
  auto sequence = engine::Tweens::CreateSequence();
  if (pauseBefore) sequence.AppendInterval(kScaleTweenStartDelay);
  engine::Handle<TextureScaleController> self(std::static_pointer_cast<TextureScaleController>(shared_from_this()));
  sequence.Append(engine::Tweens::To<float>(
      [self] { return self ? self->TextureScale() : 0.0f; },
      [self](float value) {
        if (auto controller = self.Lock()) controller->SetTextureScale(value);
      },
      endValue, settings.duration));
  if (pauseAfter) sequence.AppendInterval(kScaleTweenCompleteDelay);
  sequence.SetDelay(settings.delay);
  return sequence;
}

void TextureScaleController::AnimateIn(std::function<void()> callback) {
  Kill();
  // Done before the tween starts, so input is already caught during the delay and while the scale
  // still runs down.
  SetCovering(true);
  auto sequence = ScaleTween(0.0f, animate_in_settings_, false, true);
  sequence.SetId(engine::TweenId(static_cast<const void*>(this)));
  sequence.OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
}

void TextureScaleController::AnimateOut(std::function<void()> callback) {
  Kill();
  engine::Handle<TextureScaleController> self(std::static_pointer_cast<TextureScaleController>(shared_from_this()));
  auto sequence = ScaleTween(target_scale_, animate_out_settings_, false, false);
  sequence.SetId(engine::TweenId(static_cast<const void*>(&animate_out_settings_)));
  sequence.OnComplete([self, callback = std::move(callback)] {
    // Hidden before the callback runs: a callback that starts a new cover would otherwise have it
    // switched off right after.
    if (auto controller = self.Lock()) controller->SetCovering(false);
    if (callback) callback();
  });
}

// inCallback runs while the screen is still covered, which is the moment to swap what lies
// underneath; only then does the uncovering start. The lambda is mutable because it moves
// outCallback on, so it can serve one run only. If the controller is gone by then, outCallback is
// not run.
void TextureScaleController::AnimateInOut(std::function<void()> inCallback, std::function<void()> outCallback) {
  Kill();
  engine::Handle<TextureScaleController> self(std::static_pointer_cast<TextureScaleController>(shared_from_this()));
  AnimateIn([self, inCallback = std::move(inCallback), outCallback = std::move(outCallback)]() mutable {
    if (inCallback) inCallback();
    if (auto controller = self.Lock()) controller->AnimateOut(std::move(outCallback));
  });
}

void TextureScaleController::AnimateInForced() {
  Kill();
  SetCovering(true);
  SetTextureScale(0.0f);
}

// Kill comes first, or a tween still running would write its own scale over the one set here.
void TextureScaleController::AnimateOutForced() {
  Kill();
  SetTextureScale(target_scale_);
  SetCovering(false);
}

// Unlike Kill, this drops a running cover too, so its callback does not run while the component is
// being destroyed.
void TextureScaleController::OnDestroy() {
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(&animate_out_settings_)), false);
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)), false);
}

}  // namespace quillmoor::flow
