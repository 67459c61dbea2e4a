#pragma once
// Smooth turning of an angle or a direction toward a target with the engine's critically
// damped smoothing, optionally faster for large differences. Stateless: the caller carries
// the speed between calls.

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace quillmoor::foundation {

struct SmoothTranslationConfig {
  float maxSpeed = 275.0f;
  bool useAcceleration = false;
  float minAngleDeltaForAcceleration = 20.0f;
  float maxAngleDeltaForAcceleration = 90.0f;
  float accelerationMultiplier = 3.25f;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SmoothTranslationConfig, maxSpeed, useAcceleration,
                                                minAngleDeltaForAcceleration, maxAngleDeltaForAcceleration,
                                                accelerationMultiplier)

class SmoothTranslationHelper {
 public:
  // The speed limit for a difference of `delta` degrees (the speed-up is not capped).
  static float MaxSpeedFor(const SmoothTranslationConfig& config, float delta);

  // `currentRotation` and `targetAngle` in degrees about z; returns the new rotation.
  static float CalculateAngle(float currentRotation, const SmoothTranslationConfig& config, float targetAngle,
                              float deltaTime, float& currentAngularSpeed);
  // Damped component-wise; the result is not renormalized.
  static engine::Vector3 CalculateDirection(engine::Vector3 currentDirection, const SmoothTranslationConfig& config,
                                            engine::Vector3 targetDirection, float deltaTime,
                                            engine::Vector3& currentVelocity);
  static engine::Vector2 CalculateDirection(engine::Vector2 currentDirection, const SmoothTranslationConfig& config,
                                            engine::Vector2 targetDirection, float deltaTime,
                                            engine::Vector2& currentVelocity);
};

}  // namespace quillmoor::foundation
