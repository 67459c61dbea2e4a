/*
 * Ties each vehicle effect component type to the name that templates use for it.
 */
#include "battle/vehicles/effects/register_effects_components.h"

#include "battle/vehicles/effects/level_effects.h"
#include "battle/vehicles/effects/booster_effects_controller.h"
#include "battle/vehicles/effects/freeze_overlay.h"
#include "battle/vehicles/effects/health_dependent_effects.h"
#include "battle/vehicles/effects/particle_color_changers.h"
#include "battle/vehicles/effects/tank_skin_effects.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

// The names are the contract with the content: renaming one here leaves templates that use the old
// name without their type. TankSkinEffectBase and ParticleColorSchemeChanger are abstract, so only
// their concrete subclasses are listed. A new effect component needs its own line here before a
// template can name it.
void RegisterEffectsComponents() {
  engine::ComponentRegistry::Register<LevelEffectsController>("LevelEffectsController");
  engine::ComponentRegistry::Register<TankSkinAnchorEffect>("TankSkinAnchorEffect");
  engine::ComponentRegistry::Register<TankSkinRootEffect>("TankSkinRootEffect");
  engine::ComponentRegistry::Register<TankSkinBoosterEffect>("TankSkinBoosterEffect");
  engine::ComponentRegistry::Register<HealthDependentEffectsController>("HealthDependentEffectsController");
  engine::ComponentRegistry::Register<BoosterEffectsController>("BoosterEffectsController");
  engine::ComponentRegistry::Register<FreezeOverlay>("FreezeOverlay");
  engine::ComponentRegistry::Register<FreezeOverlayController>("FreezeOverlayController");
  engine::ComponentRegistry::Register<DustColorChanger>("DustColorChanger");
  engine::ComponentRegistry::Register<RockColorChanger>("RockColorChanger");
}

}  // namespace quillmoor::vehicles
