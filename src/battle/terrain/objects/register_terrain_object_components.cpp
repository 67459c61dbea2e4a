/*
 * Binds the concrete ground-object components to the string names under which the component
 * registry knows them. Everything happens in one function that keeps no state of its own.
 */
#include "battle/terrain/objects/register_terrain_object_components.h"

#include "battle/terrain/objects/affectable_terrain_object.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_jump_controller.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

void RegisterTerrainObjectComponents() {
  using engine::ComponentRegistry;
  // Each string is a key separate from the C++ type name: renaming a class leaves it unchanged,
  // while editing the string breaks templates that use the old one. The three collision shapes are
  // registered but their base TerrainObjectCollision is not, since its pure virtual methods mean
  // it cannot be instantiated.
  ComponentRegistry::Register<TerrainObjectBoxCollision>("TerrainObjectBoxCollision");
  ComponentRegistry::Register<TerrainObjectPolygonCollision>("TerrainObjectPolygonCollision");
  ComponentRegistry::Register<CircleTerrainObjectCollision>("CircleTerrainObjectCollision");
  ComponentRegistry::Register<TerrainObjectDamageReceiver>("TerrainObjectDamageReceiver");
  ComponentRegistry::Register<TerrainObjectPushReceiver>("TerrainObjectPushReceiver");
  ComponentRegistry::Register<AffectableTerrainObject>("AffectableTerrainObject");
  ComponentRegistry::Register<TerrainObjectMotionController>("TerrainObjectMotionController");
  ComponentRegistry::Register<TerrainObjectStaticMotionController>("TerrainObjectStaticMotionController");
  ComponentRegistry::Register<TerrainObjectJumpController>("TerrainObjectJumpController");
}

}  // namespace quillmoor::terrain
