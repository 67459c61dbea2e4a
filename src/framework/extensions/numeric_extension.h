#pragma once
// Small numeric helpers.

#include <cmath>
#include <concepts>

#include "engine/core/math.h"
#include "framework/extensions/compare.h"

namespace quillmoor::framework {

class NumericExtension {
 public:
  // min when value orders below min, value when it orders at most max, else max (NaN orders
  // below every number, so a NaN float gives min).
  template <class T>
  static T Clamp(const T& value, const T& min, const T& max) {
    if (CompareTo(value, min) < 0) return min;
    if (CompareTo(value, max) <= 0) return value;
    return max;
  }

  // Truncated toward zero to `tail` decimal places (1.23456, 2 -> 1.23; -1.239, 2 -> -1.23).
  // The scaled value is clamped to the 32-bit integer range first (NaN gives 0).
  static float Cut(float value, int tail) {
    const float scale = std::pow(10.0f, static_cast<float>(tail));
    return static_cast<float>(engine::TruncateToInt(value * scale)) / scale;
  }

  template <std::integral T>
  static constexpr bool IsEven(T n) noexcept {
    return (n & 1) == 0;
  }
  // The lowest bit, so -3 is odd.
  template <std::integral T>
  static constexpr bool IsOdd(T n) noexcept {
    return (n & 1) != 0;
  }
};

}  // namespace quillmoor::framework
