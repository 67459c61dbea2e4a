#pragma once
// Critically damped smoothing toward a moving target (the well-known game-engine formula:
// a spring with smoothing time `smoothTime`, speed limited to `maxSpeed`, never overshooting
// the target), its angle form along the shortest way, and angle helpers. Angles in degrees.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace quillmoor::engine {

// `t` wrapped into [0, length).
inline float Repeat(float t, float length) noexcept {
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// The signed shortest difference from `current` to `target`, in (-180, 180].
inline float DeltaAngle(float current, float target) noexcept {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Moves `current` toward `target`; `currentVelocity` is carried by the caller between calls.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) noexcept {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // No overshoot past the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

// The same for angles: turns along the shortest way (350 → 10 passes through 0).
inline float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) noexcept {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// The unsigned angle between two vectors, in [0, 180]; 0 when either is (nearly) zero.
inline float Angle(Vector3 from, Vector3 to) noexcept {
  const double lengths = std::sqrt(static_cast<double>(from.x * from.x + from.y * from.y + from.z * from.z) *
                                   static_cast<double>(to.x * to.x + to.y * to.y + to.z * to.z));
  if (lengths < 1e-15) return 0.0f;
  const double dot =
      static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y + static_cast<double>(from.z) * to.z;
  return static_cast<float>(std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * 180.0 / 3.14159265358979323846);
}
inline float Angle(Vector2 from, Vector2 to) noexcept { return Angle(Vector3(from), Vector3(to)); }

}  // namespace quillmoor::engine
