#pragma once
// Registers the physics component types for scene and template files: "Rigidbody2D",
// "CircleCollider2D", "BoxCollider2D", "PolygonCollider2D", "EdgeCollider2D". Call once at
// start-up (again is harmless).

namespace quillmoor::engine {

void RegisterPhysicsComponents();

}  // namespace quillmoor::engine
