#include "battle/weapons/motion/arc_trajectory.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/motion/ground_profile.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// The look-back used to tell whether the arc is already falling at the target column.
constexpr float kDescentProbeTime = 0.1f;

float Height(Vector2 start, Vector2 velocity, float gravityY, float t) {
  return start.y + velocity.y * t + 0.5f * gravityY * t * t;
}

// The samples strictly between the start and target columns, walked from the start side, over the
// ground's profile. Found once per solve: the columns and the ground are the same for every angle.
class GroundWalk {
 public:
  void Build(const terrain::TerrainSpline& spline, Vector2 start, Vector2 target) {
    profile_ = &GroundProfile::Of(spline);
    empty_ = true;
    if (spline.SplinePointsCount() == 0) return;
    const bool startOnLeft = start.x <= target.x;
    const auto startColumn = spline.GetPointIndicesFromPositionX(start.x);
    const auto targetColumn = spline.GetPointIndicesFromPositionX(target.x);
    const int first = startOnLeft ? startColumn.second : targetColumn.second;
    const int last = startOnLeft ? targetColumn.first : startColumn.first;
    if (first > last) return;
    begin_ = startOnLeft ? first : last;
    end_ = startOnLeft ? last : first;
    empty_ = false;
  }

  // Whether the arc stays above every local height plus the margin; trajectoryLength is the
  // ground walked (up to the blocking sample).
  bool Check(Vector2 velocity, Vector2 gravity, Vector2 start, float& trajectoryLength) const {
    trajectoryLength = 0.0f;
    if (empty_) return true;
    return profile_->Check(begin_, end_, velocity, gravity, start, trajectoryLength);
  }

 private:
  const GroundProfile* profile_ = nullptr;
  bool empty_ = true;
  int begin_ = 0;
  int end_ = 0;
};

}  // namespace

Vector3 ArcTrajectory::PredictTrajectoryAtTime(float time, Vector2 aim, float maxSpeed, Vector2 gravity) {
  return PredictTrajectoryAtTime(time, aim, maxSpeed, gravity, Vector2{});
}

bool ArcTrajectory::TryGetAimVector(terrain::TerrainSpline& terrainSpline, std::optional<float> minAngleOverride,
                                    float initialSpeed, Vector2 gravity, Vector2 /*tankNormal*/, Vector2 startPosition,
                                    Vector2 targetPosition, Vector2 additionalForce, Vector2& aimVector,
                                    float& trajectoryLength) {
  trajectoryLength = 0.0f;
  // Every flight time below divides by the launch speed.
  if (!(initialSpeed > 0.0f) || !std::isfinite(initialSpeed)) return false;

  const float dx = targetPosition.x - startPosition.x;
  GroundWalk walk;
  bool walkBuilt = false;
  float angle = minAngleOverride.value_or(MinAngle);
  for (int attempt = 1;; ++attempt) {
    const float radians = angle * kDegToRad;
    const Vector2 direction{dx > 0.0f ? std::cos(radians) : -std::cos(radians), std::sin(radians)};
    aimVector = direction;
    if (attempt > MaxAngleIterations) return false;
    angle += AngleIncrement;

    Vector2 launchVelocity;
    if (!TryFindDirectAim(direction, initialSpeed, gravity, startPosition, targetPosition, additionalForce,
                          launchVelocity)) {
      return false;
    }
    if (!walkBuilt) {
      walk.Build(terrainSpline, startPosition, targetPosition);
      walkBuilt = true;
    }
    // The length describes the accepted (or last) arc's ground only, not the angles before it.
    const bool clear = walk.Check(launchVelocity, gravity, startPosition, trajectoryLength);
    aimVector = launchVelocity / initialSpeed;
    if (clear) return true;
    if (angle > MaxAngle) return false;
  }
}

bool ArcTrajectory::TryFindDirectAim(Vector2 direction, float initialSpeed, Vector2 gravity, Vector2 startPosition,
                                     Vector2 targetPosition, Vector2 additionalForce, Vector2& launchVelocity) {
  const float dx = targetPosition.x - startPosition.x;
  launchVelocity = direction * initialSpeed;

  // The horizontal speed is taken as constant: only vertical forces bend the arc here.
  float t = std::fabs(dx / launchVelocity.x);
  const float deviation = Height(startPosition, launchVelocity, gravity.y, t) - targetPosition.y;
  const bool descending = Height(startPosition, launchVelocity, gravity.y, t) -
                              Height(startPosition, launchVelocity, gravity.y, t - kDescentProbeTime) <
                          0.0f;
  if (descending && deviation < 0.0f && std::fabs(deviation) > TargetPositionBiasY) return false;
  if (std::fabs(deviation) <= TargetPositionBiasY) return true;

  const float verticalForce = gravity.y + additionalForce.y;
  float low = DefaultMinStrengthMultiplier;
  float high = DefaultMaxStrengthMultiplier;
  for (int i = 0; i < MaxStrengthIterations; ++i) {
    if (high - low < StrengthMultiplierBias) return false;
    const float k = (low + high) * 0.5f;
    launchVelocity = direction * (k * initialSpeed);
    t = std::fabs(dx / launchVelocity.x);
    const float d = startPosition.y + launchVelocity.y * t + verticalForce * (t * (t * 0.5f)) - targetPosition.y;
    if (std::fabs(d) <= TargetPositionBiasY) return true;
    if (d > 0.0f) {
      high = k;
    } else {
      low = k;
    }
  }
  return false;
}

bool ArcTrajectory::CheckTerrainForArc(terrain::TerrainSpline& terrainSpline, Vector2 launchVelocity, Vector2 gravity,
                                       Vector2 startPosition, Vector2 targetPosition, float& trajectoryLength) {
  GroundWalk walk;
  walk.Build(terrainSpline, startPosition, targetPosition);
  return walk.Check(launchVelocity, gravity, startPosition, trajectoryLength);
}

}  // namespace quillmoor::weapons
