/*
 * Ties five component classes to fixed name strings that are separate from the C++ names, so
 * renaming a class leaves files that use its string readable.
 */
#include "engine/physics/register_physics_components.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace quillmoor::engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
}

}  // namespace quillmoor::engine
