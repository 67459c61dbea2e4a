#pragma once
// The engine's one seedable random source, shared by all game code that asks for "a random
// value". Seeded from the clock at first use until Seed() is called. Safe from any thread.

#include <cstdint>

namespace quillmoor::engine {

class Random {
 public:
  // Restarts the sequence; the same seed gives the same draws.
  static void Seed(std::uint32_t seed);

  // An integer in [min, max): the upper bound is excluded. Equal bounds give min; reversed
  // bounds (max < min) give a value in (max, min].
  static int Range(int min, int max);
  // A float between the bounds, both ends possible (either order).
  static float Range(float min, float max);
  // A float in [0, 1], both ends possible.
  static float Value();
};

}  // namespace quillmoor::engine
