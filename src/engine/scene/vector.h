#pragma once
// Placement types of the 2D world live in core; z is depth (drawing order), never a third
// axis of rotation.

#include "engine/core/math.h"

namespace quillmoor::engine {

// Component-wise product (scales).
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace quillmoor::engine
