/*
 * Moves an angle or a direction one step toward its target. Each call measures the remaining
 * difference, returns the current value if practically none is left, and otherwise takes a speed
 * limit from MaxSpeedFor for one damping step. The speed argument is both read and updated, so the
 * caller needs one variable per moving value and must pass it again on the next step.
 */
#include "foundation/effects/smooth_translation_helper.h"

#include <cmath>
#include <limits>

#include "engine/core/math_smooth.h"

namespace quillmoor::foundation {

float SmoothTranslationHelper::MaxSpeedFor(const SmoothTranslationConfig& config, float delta) {
  float maxSpeed = config.maxSpeed;
  // With the defaults, a delta of 55 gives progress 35 / 70 = 0.5, a factor of 1 + 2.25 * 0.5 =
  // 2.125 and a limit of 584.375. At 20 or below the limit stays 275; at 160 progress is 2 and the
  // limit 1512.5.
  if (config.useAcceleration && delta > config.minAngleDeltaForAcceleration) {
    const float span = std::fabs(config.maxAngleDeltaForAcceleration - config.minAngleDeltaForAcceleration);
    // An empty range would divide by zero: take the full multiplier at once.
    const float progress = span > 0.0f ? (delta - config.minAngleDeltaForAcceleration) / span : 1.0f;
    maxSpeed *= 1.0f + (config.accelerationMultiplier - 1.0f) * progress;
  }
  return maxSpeed;
}

float SmoothTranslationHelper::CalculateAngle(float currentRotation, const SmoothTranslationConfig& config,
                                              float targetAngle, float deltaTime, float& currentAngularSpeed) {
  const float delta = std::fabs(engine::DeltaAngle(currentRotation, targetAngle));
  // This exit leaves currentAngularSpeed untouched, so the next step toward a moved target starts
  // with the speed of the last damped one.
  if (delta <= std::numeric_limits<float>::epsilon()) return currentRotation;
  const float maxSpeed = MaxSpeedFor(config, delta);
  return engine::SmoothDampAngle(currentRotation, targetAngle, currentAngularSpeed, deltaTime, maxSpeed, deltaTime);
}

engine::Vector3 SmoothTranslationHelper::CalculateDirection(engine::Vector3 currentDirection,
                                                            const SmoothTranslationConfig& config,
                                                            engine::Vector3 targetDirection, float deltaTime,
                                                            engine::Vector3& currentVelocity) {
  const float delta = engine::Angle(currentDirection, targetDirection);
  if (delta <= std::numeric_limits<float>::epsilon()) return currentDirection;
  const float maxSpeed = MaxSpeedFor(config, delta);
  // Each axis is damped on its own with the same limit, so the limit holds per component and not
  // for the length of the combined velocity.
  return {engine::SmoothDamp(currentDirection.x, targetDirection.x, currentVelocity.x, deltaTime, maxSpeed, deltaTime),
          engine::SmoothDamp(currentDirection.y, targetDirection.y, currentVelocity.y, deltaTime, maxSpeed, deltaTime),
          engine::SmoothDamp(currentDirection.z, targetDirection.z, currentVelocity.z, deltaTime, maxSpeed, deltaTime)};
}

engine::Vector2 SmoothTranslationHelper::CalculateDirection(engine::Vector2 currentDirection,
                                                            const SmoothTranslationConfig& config,
                                                            engine::Vector2 targetDirection, float deltaTime,
                                                            engine::Vector2& currentVelocity) {
  engine::Vector3 velocity(currentVelocity);
  const engine::Vector3 result = CalculateDirection(engine::Vector3(currentDirection), config,
                                                    engine::Vector3(targetDirection), deltaTime, velocity);
  // The 3D version worked on a local copy; without this write-back the caller's velocity would not
  // carry over to the next step.
  currentVelocity = {velocity.x, velocity.y};
  return {result.x, result.y};
}

}  // namespace quillmoor::foundation
