#pragma once
// The cover of the cross-fade: a full-screen picture whose material value "_TextureScale" runs down
// to 0 to cover the screen and back up to the target scale (5 by default) to uncover it. While it
// covers or is covered the picture is active and catches input, so nothing underneath is touched.
//
// Every operation first ends the running animation: a cover animation jumps to its end (its callback
// runs), and an uncovering still running is stopped without its end, so its late end never hides a
// cover asked for since (it is tagged like the cover animation).
//
// Template fields: "targetImage" (the picture's renderer), "inputBlocker" (an optional UI graphic that
// catches input while covered), "animateInSettings" / "animateOutSettings" ({"duration", "delay"}),
// "targetScale".

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/tween/tween.h"

namespace quillmoor::engine {
class Renderer;
class Graphic;
class Material;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine

namespace quillmoor::flow {

struct CoverTweenSettings {
  double duration = 0.3;
  double delay = 0.0;
};

class TextureScaleController : public engine::Component {
 public:
  static constexpr const char* kTextureScaleShaderProperty = "_TextureScale";
  static constexpr double kScaleTweenStartDelay = 0.05;
  static constexpr double kScaleTweenCompleteDelay = 0.05;

  static void Describe(engine::ComponentType<TextureScaleController>& type);
  static void Register();

  // The picture's own copy of its material, the picture hidden, uncovered.
  void Initialize();
  void AnimateIn(std::function<void()> callback);
  void AnimateOut(std::function<void()> callback);
  void AnimateInOut(std::function<void()> inCallback, std::function<void()> outCallback);
  void AnimateInForced();
  void AnimateOutForced();

  float TextureScale() const;
  void SetTextureScale(float scale);
  float TargetScale() const noexcept { return target_scale_; }
  bool IsCatchingInput() const noexcept { return catching_input_; }
  bool IsImageActive() const;
  const std::shared_ptr<engine::Material>& ImageMaterial() const noexcept { return image_material_; }
  engine::Renderer* TargetImage() const { return target_image_.Get(); }

  // Tests and code-built covers.
  void SetTargetImage(const std::shared_ptr<engine::Renderer>& image);
  void SetSettings(CoverTweenSettings in, CoverTweenSettings out, float targetScale);

 protected:
  void OnDestroy() override;

 private:
  void Kill();
  void SetCovering(bool covering);
  engine::Sequence ScaleTween(float endValue, const CoverTweenSettings& settings, bool pauseBefore, bool pauseAfter);

  engine::Handle<engine::Renderer> target_image_;
  engine::Handle<engine::Graphic> input_blocker_;
  CoverTweenSettings animate_in_settings_;
  CoverTweenSettings animate_out_settings_;
  float target_scale_ = 5.0f;
  std::shared_ptr<engine::Material> image_material_;
  bool catching_input_ = false;
  float fallback_scale_ = 5.0f;  // without a picture (headless covers made in code)
};

void from_json(const nlohmann::json& json, CoverTweenSettings& settings);
void to_json(nlohmann::json& json, const CoverTweenSettings& settings);

}  // namespace quillmoor::flow
