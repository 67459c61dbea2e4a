#include "battle/terrain/motion/spline_path_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmoor::terrain {

void SplinePathMotion::Initialize(float speed, float splineTf, float worldPositionZ, IMotionResolver& motionResolver,
                                  ITerrainEvents* terrainEvents) {
  speed_ = speed;
  resolver_ = &motionResolver;
  world_position_z_ = worldPositionZ;
  events_ = terrainEvents;
  dynamic_speed_multiplier_ = 1.0f;
  last_translation_ = 0.0f;
  kept_spline_position_ = {};
  game_resolver_ = dynamic_cast<const MotionResolver*>(resolver_);
  spline_position_ = resolver_->GetSplinePosition(splineTf);
  SyncWorldPosition();
}

engine::Transform& SplinePathMotion::Target() const {
  if (auto* target = targetTransform.Get()) return *target;
  return GetTransform();
}

void SplinePathMotion::SyncWorldPosition() {
  // The game's resolver clamps and places from its ground alone: asked directly, as every moving
  // body and every re-seat comes here.
  if (const MotionResolver* game = game_resolver_; game != nullptr && game->Ground() != nullptr) {
    spline_position_ = game->ClampPosition(spline_position_);
    const engine::Vector2 p = game->Ground()->GetPositionFromDistance(spline_position_);
    Target().SetPosition({p.x, p.y, world_position_z_});
    return;
  }
  spline_position_ = resolver_->ClampPosition(spline_position_);
  Target().SetPosition(resolver_->ResolvePosition(spline_position_, world_position_z_));
}

void SplinePathMotion::SetPosition(float splinePosition) {
  spline_position_ = splinePosition;
  if (resolver_ != nullptr) SyncWorldPosition();
}

float SplinePathMotion::GetNextTranslation(float deltaTime) const {
  return TranslationAt(NextSpeedScale(deltaTime), deltaTime);
}

void SplinePathMotion::Travel(float translation, float deltaTime) {
  last_translation_ = translation;
  spline_position_ += translation;
  SyncWorldPosition();
  if (events_ != nullptr) events_->ProcessObjectMovement(Target().GetPosition(), deltaTime, terrainSmoothSettings);
}

void SplinePathMotion::Move() {
  is_moving_ = true;
  speed_scale_ = 0.0f;
}

void SplinePathMotion::Brake() { is_moving_ = false; }

void SplinePathMotion::AutoAdjustPosition() {
  if (resolver_ == nullptr) return;
  SeatAt(Target().GetPosition());
}

void SplinePathMotion::SeatAt(const engine::Vector3& worldPosition) {
  // World position: the body is placed in world space, so it is read back the same way.
  spline_position_ = resolver_->GetSplinePosition(resolver_->GetSplineTF(worldPosition));
  SyncWorldPosition();
}

void SplinePathMotion::AdjustAfterChange(const TerrainRefreshData& change) {
  if (resolver_ == nullptr) return;
  // Read again only after the target or one above it changed: a kept read gives the bits
  // GetPosition gives.
  const engine::Transform& target = Target();
  if (const std::uint64_t chain = target.ChainStamp(); &target != refresh_target_ || chain != refresh_chain_) {
    refresh_position_ = target.GetPosition();
    refresh_target_ = &target;
    refresh_chain_ = chain;
  }
  const engine::Vector3 position = refresh_position_;
  // The trip through the ground parameter and back rounds differently each time the ground's length
  // changes, so placing the body again would nudge a resting tank whenever anyone drove anywhere.
  float splinePosition = 0.0f;
  bool clamped = false;
  const MotionResolver* game = game_resolver_;
  if ((game == nullptr ||
       !game->KeptPairBesideChange(change, position.x, kept_spline_position_, splinePosition, clamped)) &&
      ((game != nullptr && game->KnownTouchedUnder(change, position.x)) ||
       !resolver_->SplinePositionAndClampBesideChange(change, position.x, kept_spline_position_, splinePosition,
                                                      clamped))) {
    SeatAt(position);
    return;
  }
  spline_position_ = splinePosition;
  if (clamped) SyncWorldPosition();
}

void SplinePathMotion::SetNearestSplinePosition() {
  if (resolver_ == nullptr) return;
  spline_position_ = resolver_->GetNearestSplinePosition(Target().GetPosition());
  SyncWorldPosition();
}

engine::Vector3 SplinePathMotion::GetMaxPosition(float maxSplinePosition) const {
  if (resolver_ == nullptr) return {};
  return resolver_->ResolvePosition(maxSplinePosition, world_position_z_);
}

float SplinePathMotion::LeftBoundaryDistance() const {
  return resolver_ == nullptr ? 0.0f : resolver_->GetLeftBoundaryDistance(spline_position_);
}

float SplinePathMotion::RightBoundaryDistance() const {
  return resolver_ == nullptr ? 0.0f : resolver_->GetRightBoundaryDistance(spline_position_);
}

}  // namespace quillmoor::terrain
