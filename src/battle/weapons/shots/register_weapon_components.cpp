#include "battle/weapons/shots/register_weapon_components.h"

#include <typeindex>

#include "battle/terrain/explosion.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/combat/register_combat_components.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/motion/register_motion_components.h"
#include "battle/weapons/shots/contact_affect_spawner.h"
#include "battle/weapons/shots/contact_positioner.h"
#include "battle/weapons/shots/shot_range.h"
#include "battle/weapons/shots/weapon_bounds_limit.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

namespace {
template <class T>
void RegisterOnce(const char* name) {
  if (engine::ComponentRegistry::Find(std::type_index(typeid(T))) == nullptr)
    engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterWeaponComponents() {
  RegisterWeaponsCoreComponents();
  RegisterMotionComponents();
  RegisterCombatComponents();
  terrain::RegisterExplosionComponents();
  RegisterOnce<AffectManager>("AffectManager");
  RegisterOnce<ContactAffectSpawner>("ContactAffectSpawner");
  RegisterOnce<ContactPositioner>("ContactPositioner");
  RegisterOnce<WeaponBoundsLimit>("WeaponBoundsLimit");
  RegisterOnce<ShotRange>("ShotRange");
  ArgumentOperations<ContactData>::Register<ContactAffectSpawner>("SpawnAffect", &ContactAffectSpawner::SpawnAffect);
  ArgumentOperations<ContactData>::Register<ContactPositioner>("MoveToContact", &ContactPositioner::MoveToContact);
}

}  // namespace quillmoor::weapons
