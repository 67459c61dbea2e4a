#pragma once
// Vector helpers; every operation returns a new vector.

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace quillmoor::framework {

class VectorExtension {
 public:
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  static constexpr Vector2 ToVector2(Vector3 v) noexcept { return {v.x, v.y}; }
  static constexpr Vector3 ToVector3(Vector2 v) noexcept { return {v.x, v.y, 0.0f}; }

  // On a 3D vector with a 2D one: x and y moved, z kept.
  static constexpr Vector3 Add(Vector3 v, Vector2 o) noexcept { return {v.x + o.x, v.y + o.y, v.z}; }
  static constexpr Vector3 Sub(Vector3 v, Vector2 o) noexcept { return {v.x - o.x, v.y - o.y, v.z}; }
  // On a 2D vector with a 3D one: its z ignored.
  static constexpr Vector2 Add(Vector2 v, Vector3 o) noexcept { return {v.x + o.x, v.y + o.y}; }
  static constexpr Vector2 Sub(Vector2 v, Vector3 o) noexcept { return {v.x - o.x, v.y - o.y}; }

  static constexpr Vector3 Translate(Vector3 v, float dx, float dy, float dz) noexcept {
    return {v.x + dx, v.y + dy, v.z + dz};
  }
  static constexpr Vector3 Translate(Vector3 v, Vector3 offset) noexcept { return v + offset; }
  static constexpr Vector3 Translate(Vector3 v, Vector2 offset) noexcept { return Add(v, offset); }
  static constexpr Vector2 Translate(Vector2 v, float dx, float dy) noexcept { return {v.x + dx, v.y + dy}; }
  static constexpr Vector2 Translate(Vector2 v, Vector2 offset) noexcept { return v + offset; }
  // A 2D vector moved by three deltas becomes (x + dx, y + dy, dz).
  static constexpr Vector3 Translate(Vector2 v, float dx, float dy, float dz) noexcept {
    return {v.x + dx, v.y + dy, dz};
  }

  static constexpr Vector3 SetX(Vector3 v, float x) noexcept { return {x, v.y, v.z}; }
  static constexpr Vector3 SetY(Vector3 v, float y) noexcept { return {v.x, y, v.z}; }
  static constexpr Vector3 SetZ(Vector3 v, float z) noexcept { return {v.x, v.y, z}; }
  static constexpr Vector2 SetX(Vector2 v, float x) noexcept { return {x, v.y}; }
  static constexpr Vector2 SetY(Vector2 v, float y) noexcept { return {v.x, y}; }

  static constexpr Vector3 FlipX(Vector3 v) noexcept { return {-v.x, v.y, v.z}; }
  static constexpr Vector3 FlipY(Vector3 v) noexcept { return {v.x, -v.y, v.z}; }
  static constexpr Vector3 FlipZ(Vector3 v) noexcept { return {v.x, v.y, -v.z}; }
  static constexpr Vector2 FlipX(Vector2 v) noexcept { return {-v.x, v.y}; }
  static constexpr Vector2 FlipY(Vector2 v) noexcept { return {v.x, -v.y}; }

  // Every coordinate's absolute difference strictly below epsilon.
  static bool CompareTo(Vector2 a, Vector2 b, float epsilon) noexcept {
    return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon;
  }
  static bool CompareTo(Vector3 a, Vector3 b, float epsilon) noexcept {
    return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon && std::fabs(a.z - b.z) < epsilon;
  }

  // Every coordinate clamped to [min, max].
  static Vector2 Clamp(Vector2 v, float min, float max) noexcept {
    return {ClampOne(v.x, min, max), ClampOne(v.y, min, max)};
  }
  static Vector3 Clamp(Vector3 v, float min, float max) noexcept {
    return {ClampOne(v.x, min, max), ClampOne(v.y, min, max), ClampOne(v.z, min, max)};
  }

 private:
  static float ClampOne(float value, float min, float max) noexcept {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
};

}  // namespace quillmoor::framework
