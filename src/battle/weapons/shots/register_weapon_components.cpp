/*
 * Fills the engine's component registry with the types that weapon templates and battle scenes
 * name, partly through the register functions of other modules and partly by direct entries. A
 * last step binds one contact-taking operation to its method. It has to run before such a file is
 * loaded, since loading looks types up by these names.
 */
#include "battle/weapons/shots/register_weapon_components.h"

#include "battle/terrain/capsules/tank_capsules.h"
#include "battle/terrain/pebbles/pebbles_controller.h"

#include <typeindex>

#include "battle/terrain/explosion.h"
#include "battle/terrain/props/ground_props_spawner.h"
#include "battle/weapons/activators/activators.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/affects/affect_spawn_algorithms.h"
#include "battle/weapons/affects/affects_visualizer.h"
#include "battle/weapons/combat/register_combat_components.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/motion/register_motion_components.h"
#include "battle/weapons/shots/contact_positioner.h"
#include "battle/weapons/shots/shot_range.h"
#include "battle/weapons/shots/weapon_bounds_limit.h"
#include "battle/weapons/spawners/spawn_algorithms.h"
#include "battle/weapons/utility/weapon_sound_player.h"
#include "battle/weapons/utility/weapon_utility_components.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

void RegisterWeaponComponents() {
  RegisterWeaponsCoreComponents();
  RegisterMotionComponents();
  RegisterCombatComponents();
  terrain::RegisterExplosionComponents();
  engine::ComponentRegistry::RegisterOnce<AffectManager>("AffectManager");
  RegisterActivatorComponents();
  RegisterSpawnerComponents();
  RegisterAffectSpawnAlgorithmComponents();
  RegisterAffectsVisualizerComponents();
  RegisterWeaponUtilityComponents();
  RegisterWeaponSoundComponents();
  // The string is the type name written in template files, so changing it cuts off the templates
  // that use it.
  engine::ComponentRegistry::RegisterOnce<ContactPositioner>("ContactPositioner");
  engine::ComponentRegistry::RegisterOnce<WeaponBoundsLimit>("WeaponBoundsLimit");
  engine::ComponentRegistry::RegisterOnce<ShotRange>("ShotRange");
  // The shot range's scene places ground props.
  terrain::RegisterTerrainPropsComponents();
  // And pebbles along its surface, and the capsules it drops.
  terrain::RegisterPebblesComponents();
  terrain::RegisterTankCapsuleComponents();
  // Lets an event that carries a ContactData be wired to this method by name. ContactPositioner's
  // own Describe is empty, so the operation is entered here.
  ArgumentOperations<ContactData>::Register<ContactPositioner>("MoveToContact", &ContactPositioner::MoveToContact);
}

}  // namespace quillmoor::weapons
