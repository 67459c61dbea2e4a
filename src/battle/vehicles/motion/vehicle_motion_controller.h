#pragma once
// The vehicle's drive along the ground as the vehicle controller and its flow use it: start, brake,
// forced moves towards a target, the reach of the remaining fuel, and the ground adjustment that a
// push switches off for its flight. Concrete kinds: the tank's (TankMotionController), the kamikaze
// unit's. Driven by the controller's update (CustomUpdate each frame).

#include <functional>

#include "battle/level/anchors.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_smoother.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/weapons/utility/weapon_motion_helpers.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {

// Lets the vehicle's current aim handler correct its aim (so the aim follows the tilt). The
// controller hands one that looks its current handler up at each call; it may be empty.
using CorrectAimCallback = std::function<void()>;

class VehicleMotionController : public engine::Component,
                                public terrain::ITerrainMotion,
                                public weapons::ITowableMotion {
 public:
  virtual vehicles::MovementDirection MovementDirection() const = 0;
  virtual float LeftBoundaryDistance() const = 0;
  virtual float RightBoundaryDistance() const = 0;
  // The place and both boundary distances at once, as the three getters answer them.
  virtual void SplinePlace(float& position, float& left, float& right) const {
    position = SplinePosition();
    left = LeftBoundaryDistance();
    right = RightBoundaryDistance();
  }
  // Off while the vehicle flies (a push): then nothing moves and ground refreshes are ignored.
  virtual bool IsAdjustmentAllowed() const = 0;
  virtual void SetIsAdjustmentAllowed(bool allowed) = 0;
  virtual bool IsForcedMovement() const = 0;
  virtual void SetIsForcedMovement(bool forced) = 0;
  virtual const terrain::TerrainSmoothSettings& TerrainSmoothSettings() const = 0;
  virtual float TopSpeed() const = 0;
  // The cold status effect lowers it.
  virtual float DynamicSpeedMultiplier() const = 0;
  virtual void SetDynamicSpeedMultiplier(float multiplier) = 0;
  virtual bool IsTowed() const { return is_towed_; }
  void SetIsTowed(bool towed) override { is_towed_ = towed; }
  virtual float LastTranslation() const = 0;

  // `startPosition` is the normalised ground parameter (0 … 1). The vehicle stands at the z of
  // `anchorType` in `anchors` (z 0 without anchors; an unregistered anchor throws
  // level::AnchorsNotSetUpException). The resolver and the hub must outlive Deinitialize;
  // `terrainEvents` may be null (no smoother reports, no re-seating on ground changes).
  virtual void Initialize(float speed, float startPosition, terrain::IMotionResolver& motionResolver,
                          level::AnchorType anchorType, const level::AnchorsContainer* anchors,
                          terrain::ITerrainEvents* terrainEvents, CorrectAimCallback correctAim) = 0;
  virtual void Move() = 0;
  // Drives towards `target` whatever fuel, blocking and direction checks say.
  virtual void StartForcedMove(engine::Handle<engine::Transform> target) = 0;
  virtual void StopForcedMove() = 0;
  // The signed direction of travel: below 0 left, else right.
  virtual void SetSpeedDirection(float direction) = 0;
  virtual void Brake() = 0;
  // The ground point `availableDistance` away along the ground (towards the left for Left).
  virtual engine::Vector3 CalculateMaxPosition(float availableDistance,
                                               vehicles::MovementDirection movementDirection) const = 0;
  virtual void Deinitialize() = 0;
  virtual void CustomUpdate(float deltaTime) = 0;
  virtual float GetNextSplineTranslation(float deltaTime) const = 0;

  // Where the moved vehicle is in the world.
  virtual engine::Vector3 WorldPosition() const = 0;

  // Whether this is the tank's drive: the calls a vehicle's frame and its follower make every frame
  // then go to it directly, with this flag read beside the drive's own first fields instead of the
  // vtable pointer on a line of its own.
  bool IsTankDrive() const noexcept { return is_tank_drive_; }

 protected:
  VehicleMotionController() = default;
  explicit VehicleMotionController(bool tankDrive) : is_tank_drive_(tankDrive) {}

 private:
  bool is_towed_ = false;
  bool is_tank_drive_ = false;
};

}  // namespace quillmoor::vehicles
