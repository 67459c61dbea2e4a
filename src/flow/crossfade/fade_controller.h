#pragma once
// A cover of the same shape as TextureScaleController that fades a group of graphics by alpha: the
// root's alpha runs to 1 to cover the screen (the image catching input, so nothing underneath is
// touched) and back to 0 to uncover it (the root then deactivated). Nothing in the game's cross-fade
// uses it; it is there for flows that want a plain fade.
//
// Every operation first ends the running animation: a cover jumps to its end (its callback runs) and
// an uncovering still running is stopped without its end, so its late end never deactivates a cover
// asked for since.
//
// Template fields: "targetImage" (the graphic that catches input), "imageRoot" (a
// GraphicsFadeController), "fadeInSettings" / "fadeOutSettings" ({"duration", "delay"}).

#include <functional>

#include "engine/core/type_id.h"

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "flow/crossfade/texture_scale_controller.h"

namespace quillmoor::engine {
class Graphic;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine
namespace quillmoor::ui {
class GraphicsFadeController;
}

namespace quillmoor::flow {

class FadeController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<FadeController>& type);

  void Initialize();
  void AnimateIn(std::function<void()> callback);
  void AnimateOut(std::function<void()> callback);
  void AnimateInOut(std::function<void()> inCallback, std::function<void()> outCallback);
  void AnimateInForced();
  void AnimateOutForced();

  void Setup(const std::shared_ptr<engine::Graphic>& targetImage,
             const std::shared_ptr<ui::GraphicsFadeController>& imageRoot, CoverTweenSettings fadeIn,
             CoverTweenSettings fadeOut);
  bool IsCatchingInput() const;
  bool IsRootActive() const;
  float RootAlpha() const;

 protected:
  void OnDestroy() override;

 private:
  void Kill();
  void SetCatching(bool catching);
  engine::Tween Fade(float endValue, const CoverTweenSettings& settings);

  engine::Handle<engine::Graphic> target_image_;
  engine::Handle<ui::GraphicsFadeController> image_root_;
  CoverTweenSettings fade_in_settings_;
  CoverTweenSettings fade_out_settings_;
  bool catching_ = false;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::FadeController, "Quillmoor.Flow", "FadeController");
