/*
 * Moves a weapon by advancing one number, its position along the ground spline, and asking the
 * motion resolver for the matching world point and slope angle. Initialize has to run first, since
 * it stores the resolver and projects the object onto the spline; Launch then picks a side and
 * fixes a signed speed. After that the position hook advances the number, the translation hook
 * places the object and raises the events, and the rotation hook eases the angle. Both motions
 * share the placing, turning and facing helpers and differ in how they measure distance and what
 * they do at its end.
 */
#include "battle/weapons/motion/spline_motions.h"

#include <cmath>

#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/scene/transform.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

// Zero counts as positive, so a perfectly vertical launch still crawls to the right instead of
// getting a speed of zero.
float SignOf(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// Checked at every use, not just in Initialize, so an update that comes before Initialize throws
// instead of dereferencing null.
const terrain::IMotionResolver& RequireResolver(const terrain::IMotionResolver* resolver) {
  if (resolver == nullptr) throw WeaponException("A ground motion needs the motion resolver");
  return *resolver;
}

// Faces the launch side: mirrored in X when moving left.
void FaceSide(engine::Transform& transform, float side) {
  // Replaces the whole local scale, so a size set on the object before launch is not kept.
  transform.SetLocalScale({side > 0.0f ? 1.0f : -1.0f, 1.0f, 1.0f});
}

void PlaceOnGround(engine::Transform& transform, const terrain::IMotionResolver& resolver, float splinePosition,
                   float yOffset) {
  const float z = transform.GetPosition().z;
  engine::Vector3 position = resolver.ResolvePosition(splinePosition, z);
  // The offset is added along world Y after the lookup, not along the ground's normal, so on a
  // slope it is still a purely vertical lift.
  position.y += yOffset;
  transform.SetPosition(position);
}

// angularSpeed is the smoothing's state between steps. Each motion passes its own field and clears
// it in Initialize, so a reused object does not start with the turn rate of its previous flight.
void TurnToGround(engine::Transform& transform, const terrain::IMotionResolver& resolver, float splinePosition,
                  const foundation::SmoothTranslationConfig& config, float deltaTime, float& angularSpeed) {
  const float target = resolver.ResolveRotation(splinePosition);
  transform.SetLocalRotation(foundation::SmoothTranslationHelper::CalculateAngle(transform.GetLocalRotation(), config,
                                                                                 target, deltaTime, angularSpeed));
}

}  // namespace

// ---- SplineMotion

void SplineMotion::Describe(engine::ComponentType<SplineMotion>& type) {
  DescribeMotion(type);
  type.Field("isNeedInverseDirection", &SplineMotion::is_need_inverse_direction_)
      .Field("speed", &SplineMotion::speed_, engine::kNonNegative)
      .Field("distance", &SplineMotion::distance_, engine::kNonNegative)
      .Field("positionYOffset", &SplineMotion::position_y_offset_)
      .Field("rotationConfig", &SplineMotion::rotation_config_)
      .Field("onDistanceReached", &SplineMotion::on_distance_reached_)
      .Field("onSplineMoved", &SplineMotion::on_spline_moved_);
}

void SplineMotion::SetExternalSettings(const settings::ExternalWeaponSettings& /*settings*/) {
  current_distance_ = distance_;
}

void SplineMotion::ApplyBonus(const IWeaponBonus& bonus) {
  // Computed from distance_, not from the running value, so applying a bonus twice does not
  // compound: a distance of 20 with a multiplier of 0.25 gives 25 each time.
  current_distance_ = distance_ + distance_ * bonus.ShotDistanceRangeBonusMultiplier();
}

// Leaves current_distance_ alone. A reused object gets its distance back from SetExternalSettings,
// ApplyBonus or SetDistance, not from here.
void SplineMotion::Initialize(const WeaponComponentData& data) {
  AbstractMotion::Initialize(data);
  resolver_ = data.MotionResolver;
  directional_speed_ = 0.0f;
  current_angular_speed_ = 0.0f;
  spline_position_ = RequireResolver(resolver_).GetNearestSplinePosition(GetTransform().GetPosition());
}

// Takes just the sign of direction.x; its length and Y play no part. With speed 12, a direction of
// (-0.3, 0.9) gives -12, or 12 when inverted. The speed is read here, so a later SetSpeed waits
// for the next launch.
void SplineMotion::Launch(engine::Vector2 direction) {
  float side = SignOf(direction.x);
  if (is_need_inverse_direction_) side = -side;
  FaceSide(GetTransform(), side);
  WakeUp();
  directional_speed_ = side * speed_;
}

void SplineMotion::UpdateTranslationInternal(float /*deltaTime*/) {
  engine::Transform& transform = GetTransform();
  PlaceOnGround(transform, RequireResolver(resolver_), spline_position_, position_y_offset_);
  on_spline_moved_.Invoke(spline_position_);
  // Runs after the placement, so the contact holds this step's point, Y offset included. Nothing
  // here stops the crawl; ending it is up to the listeners.
  if (current_distance_ <= 0.0f) on_distance_reached_.Invoke(ContactData(transform.GetPosition().XY()));
}

void SplineMotion::UpdatePositionInternal(float deltaTime) {
  spline_position_ += directional_speed_ * deltaTime;
  // The absolute value makes a crawl to the left use up distance too. At speed -12 and a step of
  // 0.5 the position drops by 6 and so does the distance; 10 left becomes 4, then -2, which is why
  // the check in UpdateTranslationInternal is "at or below zero".
  current_distance_ -= std::fabs(directional_speed_ * deltaTime);
}

void SplineMotion::UpdateRotationInternal(float deltaTime) {
  TurnToGround(GetTransform(), RequireResolver(resolver_), spline_position_, rotation_config_, deltaTime,
               current_angular_speed_);
}

engine::Vector3 SplineMotion::PredictTrajectoryAtTime(float, engine::Vector2, engine::Vector2) const {
  throw WeaponException("Spline motion trajectory prediction is not implemented");
}

// Compares positions measured along the ground, not through the air. A start at 30 and a target at
// 18 give a delta of -12, an aim of (-1, 0), and success while at least 12 of the current distance
// is left. Both outputs are written on failure as well, and equal positions give a zero aim.
bool SplineMotion::TryGetAimVector(const ITeamMember& /*shooter*/, engine::Vector2 /*tankNormal*/,
                                   engine::Vector2 startPosition, engine::Vector2 targetPosition,
                                   terrain::TerrainSpline& terrainSpline, std::optional<float> /*minAngleOverride*/,
                                   engine::Vector2 /*additionalForce*/, engine::Vector2& aimVector,
                                   float& trajectoryLength) {
  const float a = terrainSpline.GetNearestSplinePointDistance({startPosition.x, startPosition.y, 0.0f});
  const float b = terrainSpline.GetNearestSplinePointDistance({targetPosition.x, targetPosition.y, 0.0f});
  const float delta = b - a;
  aimVector = {delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f), 0.0f};
  trajectoryLength = 1.0f;
  return current_distance_ >= std::fabs(delta);
}

// ---- CyclicSplineMotion

void CyclicSplineMotion::Describe(engine::ComponentType<CyclicSplineMotion>& type) {
  DescribeMotion(type);
  type.Field("followWeaponTrajectoryFirst", &CyclicSplineMotion::follow_weapon_trajectory_first_)
      .Field("speed", &CyclicSplineMotion::speed_, engine::kNonNegative)
      .Field("iterationDistances", &CyclicSplineMotion::iteration_distances_)
      .Field("rotationConfig", &CyclicSplineMotion::rotation_config_)
      .Field("onMotionCompleted", &CyclicSplineMotion::on_motion_completed_)
      .Field("onSplineMoved", &CyclicSplineMotion::on_spline_moved_);
}

void CyclicSplineMotion::Initialize(const WeaponComponentData& data) {
  // Tested before any state changes. With no legs the check in UpdateTranslationInternal could not
  // pass, and on_motion_completed_ would never be raised.
  if (iteration_distances_.empty()) throw WeaponException("No iteration distances were set");
  AbstractMotion::Initialize(data);
  resolver_ = data.MotionResolver;
  directional_speed_ = 0.0f;
  current_angular_speed_ = 0.0f;
  spline_position_ = RequireResolver(resolver_).GetNearestSplinePosition(GetTransform().GetPosition());
  start_spline_position_ = spline_position_;
  current_move_iteration_ = 0;
}

TrajectoryViewType CyclicSplineMotion::TrajectoryViewType() const {
  throw WeaponException("Motion is not predictable");
}

// The side chosen here is that of the first leg; later legs alternate from it. Facing is set here
// only, while the turns between legs just negate the speed.
void CyclicSplineMotion::Launch(engine::Vector2 direction) {
  float side = SignOf(direction.x);
  if (!follow_weapon_trajectory_first_) side = -side;
  FaceSide(GetTransform(), side);
  WakeUp();
  directional_speed_ = side * speed_;
}

void CyclicSplineMotion::UpdateTranslationInternal(float /*deltaTime*/) {
  PlaceOnGround(GetTransform(), RequireResolver(resolver_), spline_position_, 0.0f);
  on_spline_moved_.Invoke(spline_position_);
  const int legs = static_cast<int>(iteration_distances_.size());
  // The index test comes first: it keeps the lookup in range after the last leg and lets
  // completion be raised once per Initialize.
  if (current_move_iteration_ < legs &&
      std::fabs(spline_position_ - start_spline_position_) > iteration_distances_[current_move_iteration_]) {
    ++current_move_iteration_;
    if (current_move_iteration_ == legs) {
      on_motion_completed_.Invoke();
    } else {
      directional_speed_ = -directional_speed_;
      // The next leg is measured from where the turn really happened, overshoot included. With
      // legs 10 and 20 from 100, a step landing on 110.5 turns the crawl, and the second leg ends
      // below 90.5.
      start_spline_position_ = spline_position_;
    }
  }
}

void CyclicSplineMotion::UpdatePositionInternal(float deltaTime) { spline_position_ += directional_speed_ * deltaTime; }

void CyclicSplineMotion::UpdateRotationInternal(float deltaTime) {
  TurnToGround(GetTransform(), RequireResolver(resolver_), spline_position_, rotation_config_, deltaTime,
               current_angular_speed_);
}

engine::Vector3 CyclicSplineMotion::PredictTrajectoryAtTime(float, engine::Vector2, engine::Vector2) const {
  throw WeaponException("Cyclic spline motion trajectory prediction is not implemented");
}

bool CyclicSplineMotion::TryGetAimVector(const ITeamMember&, engine::Vector2, engine::Vector2, engine::Vector2,
                                         terrain::TerrainSpline&, std::optional<float>, engine::Vector2,
                                         engine::Vector2&, float&) {
  throw WeaponException("Cyclic spline motion aiming is not implemented");
}

}  // namespace quillmoor::weapons
