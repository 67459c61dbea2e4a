#pragma once
// Holds the vehicle's health-dependent effects (smoke, fire) and passes the controller's calls on to
// them; without an effects controller every call does nothing.
//
// Template type "VehicleImpactsHelper", field "healthDependentEffectsController" (reference).
// Main thread only.

#include "battle/vehicles/effects/health_dependent_effects.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class ISkinEffects;

class VehicleImpactsHelper : public engine::Component {
 public:
  engine::Handle<HealthDependentEffectsController> healthDependentEffectsController;

  // `skin` must outlive the helper's use (until Deinitialize).
  void Initialize(ISkinEffects* skin);
  void Deinitialize();
  void TryShowHealthDependentEffects(float maxHealth, float currentHealth);
  void ResetHealthDependentEffects();

  static void Describe(engine::ComponentType<VehicleImpactsHelper>& type);
};

}  // namespace quillmoor::vehicles
