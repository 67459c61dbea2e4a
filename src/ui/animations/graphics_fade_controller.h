#pragma once
// One alpha over every graphic under an object: at creation it lists the graphics of its object
// and all descendants (inactive ones included) and from then on writes its alpha into their
// alpha channel (replacing theirs, colour kept) once per frame when the alpha changed. Graphics
// added later are not faded. Scene file type "GraphicsFadeController": "alpha" (0..1).
// Main thread.

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"

namespace quillmoor::engine {
class Graphic;
}

namespace quillmoor::ui {

class GraphicsFadeController : public engine::Component {
 public:
  static constexpr float DefaultAlpha = 1.0f;

  static void Describe(engine::ComponentType<GraphicsFadeController>& type);

  float GetAlpha() const noexcept { return alpha_; }
  // Shown at the next frame's check.
  void SetAlpha(float value) noexcept { alpha_ = value; }
  // The alpha last written to the graphics.
  float CurrentAlpha() const noexcept { return current_alpha_; }
  const std::vector<engine::Handle<engine::Graphic>>& Graphics() const noexcept { return graphics_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ApplyAlpha();

  float alpha_ = DefaultAlpha;
  std::vector<engine::Handle<engine::Graphic>> graphics_;
  float current_alpha_ = DefaultAlpha;
};

// A tween of the controller's alpha from its current value to `endValue`; the controller is its
// target, so killing the controller's tweens stops it.
engine::Tween DoFade(GraphicsFadeController& target, float endValue, double duration);

void RegisterAnimationComponents();

}  // namespace quillmoor::ui
