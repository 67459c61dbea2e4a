#pragma once
// Ballistic aiming for the computer opponent and the trajectory preview. The solver walks launch
// angles upwards from 45 degrees, bisects the launch strength at each until the arc passes within
// one unit of the target height at the target's column, and accepts the first angle whose arc
// clears the ground in between by a margin that grows with the distance from the start.
// The solver never throws: a failed solve answers false and leaves the last attempt's values in
// the out parameters. Main thread only (it reads the live ground; the ground is taken mutable only
// because its column look-up hands out its samples).

#include <optional>

#include "engine/core/math.h"

namespace quillmoor::terrain {
class TerrainSpline;
}

namespace quillmoor::weapons {

class ArcTrajectory {
 public:
  static constexpr int MaxAngleIterations = 30;
  static constexpr int MaxStrengthIterations = 15;
  static constexpr float TargetPositionBiasY = 1.0f;
  static constexpr float StrengthMultiplierBias = 0.0001f;
  static constexpr float MinAngle = 45.0f;
  static constexpr float MaxAngle = 89.0f;
  static constexpr float AngleIncrement = 3.0f;
  static constexpr float DefaultMinStrengthMultiplier = 0.2f;
  static constexpr float DefaultMaxStrengthMultiplier = 1.0f;
  static constexpr float MaxProjectileSizeBias = 2.0f;
  static constexpr float MinProjectileSizeBias = 0.5f;
  static constexpr float ProjectileSizeCorrectionLength = 5.0f;
  static constexpr int SplinePointsToCheck = 5;
  static constexpr bool DebugAiming = false;

  // aim × (time × maxSpeed) + ½ time² × (gravity + additionalForce), z = 0.
  static engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aim, float maxSpeed,
                                                 engine::Vector2 gravity);
  // Inline: a preview's run of points calls it once a point.
  static engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aim, float maxSpeed,
                                                 engine::Vector2 gravity, engine::Vector2 additionalForce) {
    const engine::Vector2 offset = aim * (time * maxSpeed) + (gravity + additionalForce) * (0.5f * time * time);
    return engine::Vector3{offset.x, offset.y, 0.0f};
  }

  // The aim vector (direction × strength, strength at most 1) that brings an arc launched at
  // aim × initialSpeed from startPosition onto targetPosition over the ground. Only the vertical
  // part of additionalForce enters the strength search; tankNormal plays no part. An initial
  // speed that is not a positive finite number fails at once (it would divide by zero).
  // trajectoryLength is the length of the ground walked between the two columns for the last
  // angle tried.
  static bool TryGetAimVector(terrain::TerrainSpline& terrainSpline, std::optional<float> minAngleOverride,
                              float initialSpeed, engine::Vector2 gravity, engine::Vector2 tankNormal,
                              engine::Vector2 startPosition, engine::Vector2 targetPosition,
                              engine::Vector2 additionalForce, engine::Vector2& aimVector, float& trajectoryLength);

  // Step 4 of the solve for one launch direction: the full-strength or bisected launch velocity.
  // Answers false when the full-strength arc falls short below the target or no strength of
  // [0.2, 1] reaches the target height; either ends the whole solve.
  static bool TryFindDirectAim(engine::Vector2 direction, float initialSpeed, engine::Vector2 gravity,
                               engine::Vector2 startPosition, engine::Vector2 targetPosition,
                               engine::Vector2 additionalForce, engine::Vector2& launchVelocity);

  // Step 5: whether the arc of launchVelocity stays above the ground (plus margin) over every
  // sample between the two columns; trajectoryLength = the ground walked (up to a blocking sample).
  static bool CheckTerrainForArc(terrain::TerrainSpline& terrainSpline, engine::Vector2 launchVelocity,
                                 engine::Vector2 gravity, engine::Vector2 startPosition, engine::Vector2 targetPosition,
                                 float& trajectoryLength);
};

}  // namespace quillmoor::weapons
