#pragma once
// Float helpers of the damage and collision code.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace quillmoor::weapons::combat_detail {

// Ceil as an int, saturated at the int range (NaN gives 0): remote multipliers may be large and
// an out-of-range conversion is undefined.
inline int CeilToInt(float value) noexcept {
  if (std::isnan(value)) return 0;
  const float ceiled = std::ceil(value);
  if (ceiled <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (ceiled >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(ceiled);
}

inline float Clamp01(float value) noexcept { return std::clamp(value, 0.0f, 1.0f); }

inline float Lerp(float a, float b, float t) noexcept { return a + (b - a) * Clamp01(t); }

inline float Length(engine::Vector2 v) noexcept { return std::sqrt(v.SqrMagnitude()); }

inline float Distance(engine::Vector2 a, engine::Vector2 b) noexcept { return Length(a - b); }

inline float Dot(engine::Vector2 a, engine::Vector2 b) noexcept { return a.x * b.x + a.y * b.y; }

// The unit vector, or zero for a (near) zero vector.
inline engine::Vector2 Normalized(engine::Vector2 v) noexcept {
  const float length = Length(v);
  return length > 1e-5f ? v / length : engine::Vector2::Zero();
}

// v reflected about the unit normal n.
inline engine::Vector2 Reflect(engine::Vector2 v, engine::Vector2 n) noexcept {
  const float factor = -2.0f * Dot(n, v);
  return {factor * n.x + v.x, factor * n.y + v.y};
}

}  // namespace quillmoor::weapons::combat_detail
