#pragma once
// Numeric helpers of the game toolkit: optional factors and increments, ceiling division,
// double clamping and approximate 2D vector equality.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/math.h"

namespace quillmoor::foundation {

class NumericExtensions {
 public:
  static float NullableMultiply(float target, std::optional<float> multiplier) noexcept {
    return multiplier ? target * *multiplier : target;
  }
  // The product rounded with halves to even (3 x 0.5 -> 2, 5 x 0.5 -> 2), clamped to the int range.
  static int NullableMultiply(int target, std::optional<float> multiplier) noexcept {
    if (!multiplier) return target;
    return engine::RoundToInt(static_cast<float>(target) * *multiplier);
  }
  // The sum saturates at the int range instead of overflowing.
  static int NullableAdd(int target, std::optional<int> increment) noexcept {
    if (!increment) return target;
    const std::int64_t sum = std::int64_t{target} + *increment;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
  }
};

class IntExtensions {
 public:
  // The quotient rounded up (7/2 -> 4, 6/2 -> 3, -7/2 -> -3): the truncated quotient plus 1
  // when the exact quotient lies above it, which also holds for a negative divider. Throws std::domain_error for a zero
  // divider and std::overflow_error for int-min / -1.
  static int CeilDivideBy(int dividend, int divider) {
    if (divider == 0) throw std::domain_error("Attempted to divide by zero.");
    if (divider == -1 && dividend == std::numeric_limits<int>::min())
      throw std::overflow_error("Arithmetic operation resulted in an overflow.");
    const int quotient = dividend / divider;
    const int remainder = dividend % divider;
    return remainder != 0 && (remainder > 0) == (divider > 0) ? quotient + 1 : quotient;
  }
};

class MathUtils {
 public:
  static double Clamp(double value, double min, double max) noexcept {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
};

class Vector2Extensions {
 public:
  // Both the x and the y difference are at most `precision` in magnitude.
  static bool ApproximatelyEquals(engine::Vector2 first, engine::Vector2 second, float precision) noexcept {
    return std::fabs(first.x - second.x) <= precision && std::fabs(first.y - second.y) <= precision;
  }
};

}  // namespace quillmoor::foundation
