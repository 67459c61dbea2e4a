#include "battle/weapons/motion/arc_trajectory.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/terrain/terrain_spline.h"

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

// The sample indices (lower, upper) of the ground's column at x.
std::pair<int, int> ColumnIndices(terrain::TerrainSpline& spline, float x) {
  const auto [lower, upper] = spline.GetPointsFromPositionX(x);
  const terrain::SplinePoint* first = spline.SplinePoints().data();
  return {static_cast<int>(lower - first), static_cast<int>(upper - first)};
}

// The samples strictly between the start and target columns, from the start side, with each one's
// local ground height (the highest sample within SplinePointsToCheck on either side). Built once
// per solve: the columns and the ground are the same for every angle tried.
class GroundWalk {
 public:
  void Build(terrain::TerrainSpline& spline, Vector2 start, Vector2 target) {
    samples_.clear();
    const auto& points = spline.SplinePoints();
    const int count = static_cast<int>(points.size());
    if (count == 0) return;
    const bool startOnLeft = start.x <= target.x;
    const auto startColumn = ColumnIndices(spline, start.x);
    const auto targetColumn = ColumnIndices(spline, target.x);
    const int first = startOnLeft ? startColumn.second : targetColumn.second;
    const int last = startOnLeft ? targetColumn.first : startColumn.first;
    if (first > last) return;
    const int begin = startOnLeft ? first : last;
    const int end = startOnLeft ? last : first;
    const int step = startOnLeft ? 1 : -1;
    const auto at = [&points](int i) { return points[static_cast<std::size_t>(i)].Position; };
    for (int i = begin;; i += step) {
      Sample sample;
      sample.x = at(i).x;
      sample.length = i == begin ? 0.0f : (at(i) - at(i - step)).Magnitude();
      sample.ground = at(i).y;
      const int from = std::max(i - ArcTrajectory::SplinePointsToCheck, 0);
      const int to = std::min(i + ArcTrajectory::SplinePointsToCheck, count);
      for (int j = from; j < to; ++j) sample.ground = std::max(sample.ground, at(j).y);
      samples_.push_back(sample);
      if (i == end) break;
    }
  }

  // Whether the arc stays above every local height plus the margin; trajectoryLength is the
  // ground walked (up to the blocking sample).
  bool Check(Vector2 velocity, Vector2 gravity, Vector2 start, float& trajectoryLength) const {
    trajectoryLength = 0.0f;
    for (const Sample& sample : samples_) {
      trajectoryLength += sample.length;
      const float along =
          std::clamp(std::fabs(start.x - sample.x) / ArcTrajectory::ProjectileSizeCorrectionLength, 0.0f, 1.0f);
      const float margin = ArcTrajectory::MinProjectileSizeBias +
                           (ArcTrajectory::MaxProjectileSizeBias - ArcTrajectory::MinProjectileSizeBias) * along;
      const float tp = std::fabs((sample.x - start.x) / velocity.x);
      const float arc = start.y + velocity.y * tp + tp * (gravity.y * 0.5f * tp);
      if (arc < sample.ground + margin) return false;
    }
    return true;
  }

 private:
  struct Sample {
    float x;
    float length;  // from the previous sample of the walk
    float ground;
  };
  std::vector<Sample> samples_;
};

}  // namespace

Vector3 ArcTrajectory::PredictTrajectoryAtTime(float time, Vector2 aim, float maxSpeed, Vector2 gravity) {
  return PredictTrajectoryAtTime(time, aim, maxSpeed, gravity, Vector2{});
}

Vector3 ArcTrajectory::PredictTrajectoryAtTime(float time, Vector2 aim, float maxSpeed, Vector2 gravity,
                                               Vector2 additionalForce) {
  const Vector2 offset = aim * (time * maxSpeed) + (gravity + additionalForce) * (0.5f * time * time);
  return Vector3{offset.x, offset.y, 0.0f};
}

bool ArcTrajectory::TryGetAimVector(terrain::TerrainSpline& terrainSpline, std::optional<float> minAngleOverride,
                                    float initialSpeed, Vector2 gravity, Vector2 /*tankNormal*/, Vector2 startPosition,
                                    Vector2 targetPosition, Vector2 additionalForce, Vector2& aimVector,
                                    float& trajectoryLength) {
  trajectoryLength = 0.0f;
  // Every flight time below divides by the launch speed.
  if (!(initialSpeed > 0.0f) || !std::isfinite(initialSpeed)) return false;

  const float dx = targetPosition.x - startPosition.x;
  // Main thread only, so one buffer serves every solve.
  static GroundWalk walk;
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
