/*
 * Draws random numbers from one generator shared by all callers behind a mutex. The int Range and
 * Value both draw through Below, and the float Range scales Value.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

namespace quillmoor::engine {
namespace {

// 2^24 steps keep every draw an exact float and make 1 reachable.
constexpr std::uint32_t kValueSteps = 1u << 24;

struct Engine {
  std::mutex mutex;
  // Seeded from the clock, so the sequence repeats between runs only after a call to Seed.
  std::mt19937 generator{static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

Engine& Shared() {
  static Engine engine;
  return engine;
}

// Uniform in [0, bound) without modulo bias; bound >= 1.
std::uint32_t Below(std::mt19937& generator, std::uint64_t bound) {
  const std::uint64_t range = std::uint64_t{1} << 32;
  // The largest multiple of `bound` within 2^32. For 10 it is 4294967290; the six draws from there
  // up are repeated, as they would favour the remainders 0 to 5.
  const std::uint64_t limit = range - range % bound;
  std::uint64_t draw;
  do {
    draw = generator();
  } while (draw >= limit);
  return static_cast<std::uint32_t>(draw % bound);
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
  Engine& engine = Shared();
  std::lock_guard lock(engine.mutex);
  engine.generator.seed(seed);
}

int Random::Range(int min, int max) {
  // Equal bounds use up no draw, so the sequence stays where it was.
  if (min == max) return min;
  Engine& engine = Shared();
  std::lock_guard lock(engine.mutex);
  if (min < max) {
    // Taken in 64 bits, since the distance between two ints can exceed an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(engine.generator, span)));
  }
  // With reversed bounds `min` is still included and `max` left out: Range(5, 2) gives 3, 4 or 5.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
  return static_cast<int>(max + 1 + static_cast<std::int64_t>(Below(engine.generator, span)));
}

float Random::Value() {
  Engine& engine = Shared();
  std::lock_guard lock(engine.mutex);
  return static_cast<float>(Below(engine.generator, kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

float Random::Range(float min, float max) {
  // Value takes the lock itself; holding it here as well would deadlock.
  const float t = Value();
  if (t >= 1.0f) return max;
  const float value = min + (max - min) * t;
  // Rounding must not carry the value past either bound.
  return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

}  // namespace quillmoor::engine
