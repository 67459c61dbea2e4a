#pragma once
// Throws the vehicle through the air after a blast: a ballistic flight stepped in the physics step
// (the fixed delta time, so window and headless runs fly the same path) that ends when the landing
// circle around the cast point touches a collider of the landing layers. The circle is swept from
// one step to the next, so a fast fall cannot pass through a thin ground between two steps. A
// vehicle that misses the ground (through a hole, or off the end of the ground) ends its push once
// it drops below the motion bounds, and a flight that never comes down (no gravity) ends after
// maxPushDuration; either way the push completes and its owner seats the vehicle on the nearest
// ground point. Outside the motion bounds' x range the vehicle keeps no horizontal speed.
// Registered with the updater between Initialize and Deinitialize.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/updater/updatable.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::vehicles {

// How the last push ended.
enum class PushEnd : std::int32_t {
  None = 0,
  // The landing circle touched the landing layers.
  Landed = 1,
  // Fell below the motion bounds without touching them.
  BelowBounds = 2,
  // Still in the air after maxPushDuration.
  TimedOut = 3,
};

class VehiclePushController final : public engine::Component, public foundation::IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<VehiclePushController>& type);

  // Template values. An empty target moves this component's own object; an empty cast point
  // tests around the target.
  engine::Handle<engine::Transform> targetTransform;
  float gravityMultiplier = 9.81f;
  // The upward share of the push direction before it is normalised.
  float pushVelocityY = 1.0f;
  // Layer mask (bit n = layer n) of what the vehicle lands on.
  std::uint32_t targetCastLayer = 0;
  engine::Handle<engine::Transform> castPoint;
  float circleCastRadius = 0.5f;
  // Seconds a push may last before it ends where the vehicle is.
  float maxPushDuration = 10.0f;

  // The updater to register with; the game's updater service when none is set.
  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updater) { updater_ = std::move(updater); }

  // Keeps the x range and the bottom of the motion bounds; no push pending.
  void Initialize(const foundation::Bounds& motionBounds);
  void Deinitialize();

  // Gravity straight down times gravityMultiplier; velocity pushForce along (+1 when the hit is
  // left of the vehicle, else −1; pushVelocityY), normalised.
  void ApplyConfiguration(float pushForce, engine::Vector2 hitPoint);
  // Starts the configured flight; `onCompleted` is called once when it ends.
  void Push(std::function<void()> onCompleted);

  // One step of the flight (the physics step calls it with the fixed delta time).
  void CustomFixedUpdate(float fixedDeltaTime) override;

  bool IsPushAvailable() const noexcept { return is_push_available_; }
  engine::Vector2 CurrentVelocity() const noexcept { return current_velocity_; }
  engine::Vector2 Gravity() const noexcept { return gravity_; }
  PushEnd LastPushEnd() const noexcept { return last_push_end_; }
  float LeftBoundPositionX() const noexcept { return left_bound_position_x_; }
  float RightBoundPositionX() const noexcept { return right_bound_position_x_; }

  engine::Transform& Target() const;
  // The centre of the landing circle in the world.
  engine::Vector2 CastPointPosition() const;

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  // Whether the landing circle touches the landing layers at `to` or on its way from `from`; a
  // touch on the way moves the vehicle back to where the circle first touched.
  bool TouchesLandingLayers(engine::Vector2 from, engine::Vector2 to);
  void Complete(PushEnd end);

  engine::Vector2 gravity_;
  std::function<void()> on_push_completed_;
  bool is_push_available_ = false;
  // Unbounded until Initialize.
  float left_bound_position_x_ = std::numeric_limits<float>::lowest();
  float right_bound_position_x_ = std::numeric_limits<float>::max();
  float bottom_bound_position_y_ = std::numeric_limits<float>::lowest();
  engine::Vector2 current_velocity_;
  engine::Vector2 last_cast_point_;
  float flight_time_ = 0.0f;
  PushEnd last_push_end_ = PushEnd::None;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  std::shared_ptr<foundation::IUpdaterService> registered_with_;
};

}  // namespace quillmoor::vehicles
