/*
 * Holds handles to a set of UI effects, gives them one shared anchor and supplies them to the base
 * controller, whose requests by id run over Effects().
 */
#include "ui/common/effects/ui_effects.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

void UiEffectsController::Initialize(const std::shared_ptr<engine::RectTransform>& uiEffectAnchor) {
  for (const auto& handle : ui_base_effects_)
    if (auto effect = handle.Lock()) effect->Initialize(uiEffectAnchor);
}

std::vector<std::shared_ptr<BaseEffect>> UiEffectsController::Effects() const {
  std::vector<std::shared_ptr<BaseEffect>> effects;
  effects.reserve(ui_base_effects_.size());
  // A handle that no longer locks adds a null entry, so the result keeps the length and order of
  // the list and its readers must check each pointer.
  for (const auto& handle : ui_base_effects_) effects.push_back(handle.Lock());
  return effects;
}

void UiEffectsController::FillContainer() {
  ui_base_effects_.clear();
  for (const auto& effect : GetGameObject().GetComponentsInChildren<UiBaseEffect>(true))
    ui_base_effects_.emplace_back(effect);
}

void UiEffectsController::Describe(engine::ComponentType<UiEffectsController>& type) {
  type.Field("uiBaseEffects", &UiEffectsController::ui_base_effects_);
}

}  // namespace quillmoor::ui
