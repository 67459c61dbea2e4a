#pragma once
// The glow of each active booster: the skin effects registered under the booster's id are spawned
// when it is activated and stopped (left to fade) when it is deactivated. The vehicle's booster
// components call it. Template type "BoosterEffectsController". Main thread only.

#include "battle/vehicles/boosters/booster_interfaces.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class BoosterEffectsController : public engine::Component, public IBoosterActivator, public IBoosterDeactivator {
 public:
  // `tankSkin` must outlive the controller's use (until Deinitialize).
  void Initialize(ISkinEffects* tankSkin) noexcept { current_skin_ = tankSkin; }
  void Deinitialize() noexcept { current_skin_ = nullptr; }

  void ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter* boosterActivator) override;
  void DeactivateBooster(const settings::IBoosterData& settings) override;

 private:
  ISkinEffects* current_skin_ = nullptr;
};

}  // namespace quillmoor::vehicles
