/*
 * Ties the type names used in weapon templates to component classes, then ties operation names to
 * methods that take an argument. The first half lets a template name a component; the second lets
 * an event carrying ContactData or CollisionData call a method on one. Operations are registered
 * per argument type and component class, which is how four resolvers can share the name
 * "ResolveCollisions".
 */
#include "battle/weapons/combat/register_combat_components.h"

#include "battle/weapons/combat/cast_collision_detection.h"
#include "battle/weapons/combat/circle_enter_exit_trigger.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/weapons/combat/explosion_initializer.h"
#include "battle/weapons/combat/mine_damage_receiver.h"
#include "battle/weapons/combat/shooter_collision_detection.h"
#include "battle/weapons/combat/weapon_damage_dealer.h"
#include "battle/weapons/core/wired_argument_event.h"

namespace quillmoor::weapons {

void RegisterCombatComponents() {
  using engine::ComponentRegistry;
  // These strings are what template files refer to, so changing one breaks the templates that use
  // it even if the C++ class keeps its name.
  ComponentRegistry::Register<WeaponDamageDealer>("WeaponDamageDealer");
  ComponentRegistry::Register<MineDamageReceiver>("MineDamageReceiver");
  ComponentRegistry::Register<CircleCastCollisionDetection>("CircleCastCollisionDetection");
  ComponentRegistry::Register<BoxCastCollisionDetection>("BoxCastCollisionDetection");
  ComponentRegistry::Register<BasicCollisionResolver>("BasicCollisionResolver");
  ComponentRegistry::Register<BounceCollisionResolver>("BounceCollisionResolver");
  ComponentRegistry::Register<MineCollisionResolver>("MineCollisionResolver");
  ComponentRegistry::Register<ShooterCollisionResolver>("ShooterCollisionResolver");
  ComponentRegistry::Register<CircleEnterExitTrigger>("CircleEnterExitTrigger");
  ComponentRegistry::Register<ShooterCollisionDetection>("ShooterCollisionDetection");
  ComponentRegistry::Register<ExplosionInitializer>("ExplosionInitializer");

  // Describe also publishes an "ApplyDamage" without an argument, which splashes at the dealer's
  // own position. This one shares the name but centres the splash on the contact's point.
  ArgumentOperations<ContactData>::Register<WeaponDamageDealer>("ApplyDamage",
                                                                &WeaponDamageDealer::ApplyDamageAtContact);
  ArgumentOperations<ContactData>::Register<BounceCollisionResolver>(
      "InitializeTargetDirection", &BounceCollisionResolver::InitializeTargetDirection);
  // CollisionData only points at a list the detection reuses, so the resolvers must read the hits
  // during the call.
  ArgumentOperations<CollisionData>::Register<BasicCollisionResolver>("ResolveCollisions",
                                                                      &BasicCollisionResolver::ResolveCollisions);
  ArgumentOperations<CollisionData>::Register<BounceCollisionResolver>("ResolveCollisions",
                                                                       &BounceCollisionResolver::ResolveCollisions);
  ArgumentOperations<CollisionData>::Register<MineCollisionResolver>("ResolveCollisions",
                                                                     &MineCollisionResolver::ResolveCollisions);
  ArgumentOperations<CollisionData>::Register<ShooterCollisionResolver>("ResolveCollisions",
                                                                        &ShooterCollisionResolver::ResolveCollisions);
}

}  // namespace quillmoor::weapons
