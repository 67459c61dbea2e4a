/*
 * Steps a pushed vehicle's flight and decides when it is over. ApplyConfiguration sets gravity and
 * launch velocity and has to run before Push, which arms the flight without touching either. Each
 * CustomFixedUpdate then moves the target, and TouchesLandingLayers sweeps from the last step's
 * cast point to the new one. Complete clears the state and calls back.
 */
#include "battle/vehicles/motion/vehicle_push_controller.h"

#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::vehicles {

namespace {

// Below this a step is too short to sweep.
constexpr float kMinSweepLength = 1e-6f;

}  // namespace

void VehiclePushController::Initialize(const foundation::Bounds& motionBounds) {
  // Leaves the service of an earlier Initialize first, so a repeated call does not leave two
  // registrations.
  Deinitialize();
  left_bound_position_x_ = motionBounds.min.x;
  right_bound_position_x_ = motionBounds.max.x;
  bottom_bound_position_y_ = motionBounds.min.y;
  on_push_completed_ = nullptr;
  is_push_available_ = false;
  current_velocity_ = {};
  flight_time_ = 0.0f;
  last_push_end_ = PushEnd::None;
  // Remembered apart from updater_, so Deinitialize leaves the service that was joined even if
  // SetUpdaterService has run since.
  registered_with_ = updater_ ? updater_ : foundation::CachedServices::Updater();
  if (registered_with_)
    registered_with_->Register(std::dynamic_pointer_cast<VehiclePushController>(shared_from_this()));
}

void VehiclePushController::Deinitialize() {
  if (registered_with_)
    registered_with_->Unregister(std::dynamic_pointer_cast<VehiclePushController>(shared_from_this()));
  registered_with_.reset();
}

engine::Transform& VehiclePushController::Target() const {
  if (auto* target = targetTransform.Get()) return *target;
  return GetTransform();
}

engine::Vector2 VehiclePushController::CastPointPosition() const {
  if (const auto* point = castPoint.Get()) return point->GetPosition().XY();
  return Target().GetPosition().XY();
}

void VehiclePushController::ApplyConfiguration(float pushForce, engine::Vector2 hitPoint) {
  gravity_ = engine::Vector2{0.0f, -1.0f} * gravityMultiplier;
  // A hit exactly under the vehicle pushes it left.
  const engine::Vector2 direction{hitPoint.x < Target().GetPosition().x ? 1.0f : -1.0f, pushVelocityY};
  // The x part is 1 or −1, so the length is never zero. Force 10 with a hit on the left and
  // pushVelocityY 1 gives about (7.07, 7.07).
  current_velocity_ = direction / direction.Magnitude() * pushForce;
}

void VehiclePushController::Push(std::function<void()> onCompleted) {
  on_push_completed_ = std::move(onCompleted);
  // The step rests only while no push is pending, so a push during a flight needs no wake.
  if (registered_with_ && !is_push_available_) registered_with_->Wake(static_cast<foundation::IFixedUpdatable*>(this));
  is_push_available_ = true;
  flight_time_ = 0.0f;
  last_push_end_ = PushEnd::None;
  // Without this the first sweep would start where the previous flight ended.
  last_cast_point_ = CastPointPosition();
}

void VehiclePushController::CustomFixedUpdate(float fixedDeltaTime) {
  if (!is_push_available_) {
    // Still until the next push, which wakes the step again.
    if (registered_with_) registered_with_->Rest(static_cast<foundation::IFixedUpdatable*>(this));
    return;
  }
  engine::Transform& target = Target();
  const float x = target.GetPosition().x;
  // Gravity has no x part, so horizontal speed lost here stays lost for the rest of the flight.
  if (x < left_bound_position_x_ || x > right_bound_position_x_) current_velocity_.x = 0.0f;

  engine::Vector3 local = target.GetLocalPosition();
  local.x += current_velocity_.x * fixedDeltaTime;
  local.y += current_velocity_.y * fixedDeltaTime;
  target.SetLocalPosition(local);
  // Comes after the move, which uses the old velocity: at 5 upwards, gravity 9.81 and a step of
  // 0.02, the vehicle rises 0.1 and keeps about 4.8.
  current_velocity_ += gravity_ * fixedDeltaTime;
  flight_time_ += fixedDeltaTime;

  const engine::Vector2 castFrom = last_cast_point_;
  const engine::Vector2 castTo = CastPointPosition();
  last_cast_point_ = castTo;
  // Tested first: a step that both lands and runs out of time counts as Landed.
  if (TouchesLandingLayers(castFrom, castTo)) {
    Complete(PushEnd::Landed);
  } else if (target.GetPosition().y < bottom_bound_position_y_) {
    Complete(PushEnd::BelowBounds);
  } else if (flight_time_ >= maxPushDuration) {
    Complete(PushEnd::TimedOut);
  }
}

bool VehiclePushController::TouchesLandingLayers(engine::Vector2 from, engine::Vector2 to) {
  const engine::ContactFilter2D filter = engine::ContactFilter2D::Layers(targetCastLayer);
  static std::vector<engine::Collider2D*> overlaps;
  // An overlap at the end point leaves the vehicle where it is; only a touch on the way moves it.
  if (engine::PhysicsWorld::OverlapCircle(to, circleCastRadius, filter, overlaps) > 0) return true;

  const engine::Vector2 step = to - from;
  const float length = step.Magnitude();
  if (length < kMinSweepLength) return false;
  // Colliders the circle already touched where the step began are the ones it is leaving.
  static std::vector<engine::RaycastHit2D> hits;
  engine::PhysicsWorld::CircleCastAll(from, circleCastRadius, step / length, length, filter, hits);
  const engine::RaycastHit2D* first = nullptr;
  // Takes the first hit that qualifies, so it relies on the hits being ordered nearest first.
  for (const auto& hit : hits)
    if (hit.distance > 0.0f) {
      first = &hit;
      break;
    }
  if (first == nullptr) return false;
  engine::Transform& target = Target();
  // Shifts by the difference because the cast point may sit off the target: a circle now at y −1
  // that touched at 0.5 lifts the vehicle by 1.5.
  const engine::Vector2 back = first->centroid - to;
  target.SetPosition(target.GetPosition() + engine::Vector3(back));
  return true;
}

void VehiclePushController::Complete(PushEnd end) {
  // State first: a push started from the callback must not be wiped after it.
  auto callback = std::exchange(on_push_completed_, nullptr);
  is_push_available_ = false;
  current_velocity_ = {};
  last_push_end_ = end;
  if (callback) callback();
}

}  // namespace quillmoor::vehicles
