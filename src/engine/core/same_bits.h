#pragma once
// Bit-for-bit equality of float values, for kept answers: a kept value is reused only when what it
// was made from is exactly the same, so -0 differs from +0 and a NaN equals only its own bits.

#include <bit>
#include <cstdint>

#include "engine/core/math.h"

namespace quillmoor::engine {

inline bool SameBits(float a, float b) noexcept {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline bool SameBits(Vector2 a, Vector2 b) noexcept { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

inline bool SameBits(Vector3 a, Vector3 b) noexcept {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

}  // namespace quillmoor::engine
