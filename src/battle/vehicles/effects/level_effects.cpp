/*
 * Gives the battle's effects their shared colour scheme and anchors, and recolours an effect's
 * live instance. The controller stores both pointers in its effects at Initialize; the tank skin
 * effects read them back when they spawn.
 */
#include "battle/vehicles/effects/level_effects.h"

#include "battle/terrain/decals/color_scheme_changers.h"
#include "engine/scene/game_object.h"

namespace quillmoor::vehicles {

void LevelBaseEffect::TryApplyColorScheme(const terrain::ColorScheme& colorScheme) const {
  const auto& instance = CreatedEffect();
  if (!instance) return;
  engine::GameObject& object = instance->GetGameObject();
  // A changers controller on the top object takes over the whole recolouring; only without one are
  // the object's own changers called directly.
  if (const auto controller = object.GetComponent<terrain::ColorSchemeChangersController>()) {
    controller->ApplyColorScheme(colorScheme);
    return;
  }
  for (const auto& changer : object.GetComponents<terrain::BaseColorSchemeChanger>())
    changer->ApplyColorScheme(colorScheme);
}

void LevelEffectsController::Describe(engine::ComponentType<LevelEffectsController>& type) {
  type.Field("levelBaseEffects", &LevelEffectsController::effects_);
}

void LevelEffectsController::Initialize(const terrain::ColorScheme* colorScheme,
                                        const level::AnchorsContainer* anchors) {
  for (const auto& effect : effects_) {
    if (!effect) continue;
    effect->Initialize(colorScheme);
    // Null anchors leave whatever the effect had, whereas a null colour scheme above overwrites
    // the earlier one.
    if (anchors != nullptr) effect->SetAnchors(anchors);
  }
}

std::vector<std::shared_ptr<BaseEffect>> LevelEffectsController::Effects() const {
  // Builds a new list of base pointers, so changing it does not alter the registry. Empty entries
  // are passed on as they are.
  return {effects_.begin(), effects_.end()};
}

void LevelEffectsController::FillContainer() {
  // Replaces the list outright, dropping entries that were set before.
  effects_ = GetGameObject().GetComponentsInChildren<LevelBaseEffect>(true);
}

}  // namespace quillmoor::vehicles
