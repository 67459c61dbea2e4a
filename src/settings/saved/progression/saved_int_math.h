#pragma once
// Sums of saved 32-bit counts taken in 64 bits and clamped, so they never overflow.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillmoor::settings::saved_math {

inline int Clamp(std::int64_t value, std::int64_t min, std::int64_t max) {
  if (value < min) return static_cast<int>(min);
  if (value > max) return static_cast<int>(max);
  return static_cast<int>(value);
}

inline int ClampToInt(std::int64_t value) {
  return Clamp(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

}  // namespace quillmoor::settings::saved_math
