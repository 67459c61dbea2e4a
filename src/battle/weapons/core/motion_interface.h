#pragma once
// The projectile motion contract. A motion integrates its own velocity in the physics step; the
// weapon's holder calls, per fixed step and per motion: UpdateVelocity then UpdateTranslation
// (before the other fixed-step components), and after them UpdatePosition then UpdateRotation.

#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::terrain {
class TerrainSpline;
}

namespace quillmoor::weapons {

class ITeamMember;

// How a weapon's trajectory is previewed while aiming.
enum class TrajectoryViewType : std::int32_t { None = 0, Dotty = 1, Linear = 2, Side = 3 };

class IMotion {
 public:
  virtual ~IMotion() = default;

  virtual float InitialSpeed() const = 0;
  virtual engine::Vector2 Gravity() const = 0;
  // Units per second.
  virtual engine::Vector2 Velocity() const = 0;
  // Degrees.
  virtual float VelocityAngle() const = 0;
  // This step's displacement.
  virtual engine::Vector2 Translation() const = 0;
  virtual weapons::TrajectoryViewType TrajectoryViewType() const = 0;
  // The wired sleep event.
  virtual engine::WiredEvent& OnSleep() = 0;
  virtual bool IsRequireAiming() const = 0;

  // `direction` is the iteration's aim vector.
  virtual void Launch(engine::Vector2 direction) = 0;
  virtual void QueueVelocityChange(engine::Vector2 newVelocity) = 0;
  virtual void CorrectTranslation(engine::Vector2 newTranslation) = 0;
  virtual engine::Vector2 CalculateTranslation(engine::Vector2 targetVelocity) = 0;
  virtual void Sleep() = 0;

  virtual void UpdateVelocity(float deltaTime) = 0;
  virtual void UpdateTranslation(float deltaTime) = 0;
  virtual void UpdatePosition(float deltaTime) = 0;
  virtual void UpdateRotation(float deltaTime) = 0;
  virtual void ResetRotation() = 0;

  // The aim vector that brings this motion from startPosition onto targetPosition; false when
  // there is none. minAngleOverride is in degrees.
  virtual bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                               engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                               std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                               engine::Vector2& aimVector, float& trajectoryLength) = 0;
};

}  // namespace quillmoor::weapons
