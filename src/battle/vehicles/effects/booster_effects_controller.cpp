/*
 * Passes a booster's id on to the skin as the effect id; before Initialize and after Deinitialize
 * there is no skin, and both calls do nothing.
 */
#include "battle/vehicles/effects/booster_effects_controller.h"

#include "settings/boosters/booster_settings_container.h"

namespace quillmoor::vehicles {

void BoosterEffectsController::ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter*) {
  if (current_skin_ != nullptr) current_skin_->SpawnEffects(settings.Id());
}

void BoosterEffectsController::DeactivateBooster(const settings::IBoosterData& settings) {
  if (current_skin_ != nullptr) current_skin_->StopEffects(settings.Id());
}

}  // namespace quillmoor::vehicles
