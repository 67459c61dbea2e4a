/*
 * Fades a group of graphics through one stored alpha: a tween or a caller only changes that value,
 * and the next Update pushes it to the graphics listed at Awake. current_alpha_ holds what was
 * last pushed, so frames without a change write nothing. The tween locks a handle on each call and
 * names the controller as its target, which is how OnDestroy can stop it.
 */
#include "ui/animations/graphics_fade_controller.h"

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "ui/animations/object_bouncer.h"

namespace quillmoor::ui {

void GraphicsFadeController::Describe(engine::ComponentType<GraphicsFadeController>& type) {
  type.Field("alpha", &GraphicsFadeController::alpha_);
}

void GraphicsFadeController::Awake() {
  graphics_.clear();
  for (const auto& graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>(true))
    graphics_.emplace_back(graphic);
  // Written without a comparison: current_alpha_ starts at 1, so with an alpha of 1 Update would
  // see no change and leave the graphics' own alphas in place.
  ApplyAlpha();
}

void GraphicsFadeController::Update() {
  if (!engine::Approximately(current_alpha_, alpha_)) ApplyAlpha();
}

void GraphicsFadeController::ApplyAlpha() {
  current_alpha_ = alpha_;
  for (const auto& handle : graphics_) {
    auto graphic = handle.Lock();
    if (!graphic) continue;
    engine::Color color = graphic->GetColor();
    color.a = alpha_;
    graphic->SetColor(color);
  }
}

void GraphicsFadeController::OnDestroy() { engine::Tweens::KillTarget(this); }

engine::Tween DoFade(GraphicsFadeController& target, float endValue, double duration) {
  engine::Handle<GraphicsFadeController> handle(
      std::static_pointer_cast<GraphicsFadeController>(target.shared_from_this()));
  auto tween = engine::Tweens::To<float>(
      [handle] {
        auto controller = handle.Lock();
        return controller ? controller->GetAlpha() : 0.0f;
      },
      [handle](float value) {
        if (auto controller = handle.Lock()) controller->SetAlpha(value);
      },
      endValue, duration);
  tween.SetTarget(&target);
  return tween;
}

void RegisterAnimationComponents() {
  static bool registered = false;
  // Later calls return here, so the names are registered once.
  if (registered) return;
  registered = true;
  engine::ComponentRegistry::Register<ObjectBouncer>("ObjectBouncer");
  engine::ComponentRegistry::Register<GraphicsFadeController>("GraphicsFadeController");
}

}  // namespace quillmoor::ui
