/*
 * Relays calls to the effects controller wired in the template and keeps no state of its own
 * besides that reference.
 */
#include "battle/vehicles/parts/vehicle_impacts_helper.h"

namespace quillmoor::vehicles {

void VehicleImpactsHelper::Initialize(ISkinEffects* skin) {
  // The handle is resolved anew in each call and no pointer is kept, so a missing controller is
  // simply skipped.
  if (auto* effects = healthDependentEffectsController.Get()) effects->Initialize(skin);
}

void VehicleImpactsHelper::Deinitialize() {
  if (auto* effects = healthDependentEffectsController.Get()) effects->Deinitialize();
}

void VehicleImpactsHelper::TryShowHealthDependentEffects(float maxHealth, float currentHealth) {
  if (auto* effects = healthDependentEffectsController.Get()) effects->TryShowEffects(maxHealth, currentHealth);
}

void VehicleImpactsHelper::ResetHealthDependentEffects() {
  if (auto* effects = healthDependentEffectsController.Get()) effects->KillEffects();
}

void VehicleImpactsHelper::Describe(engine::ComponentType<VehicleImpactsHelper>& type) {
  // The string is the key in template files and has to stay in step with them.
  type.Field("healthDependentEffectsController", &VehicleImpactsHelper::healthDependentEffectsController);
}

}  // namespace quillmoor::vehicles
