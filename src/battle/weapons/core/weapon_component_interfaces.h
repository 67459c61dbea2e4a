#pragma once
// The interfaces by which a weapon's components holder sorts the template's components, and the
// calls of one use in their order: Prepare → SetExternalSettings → ApplyBonus → ApplyColorScheme
// → Initialize → Launch (motions) → fixed steps → Deinitialize. Deinitialize restores the
// component's authored state, so a pooled weapon serves every use alike.

#include <memory>
#include <span>

#include "battle/weapons/core/weapon_bonus.h"
#include "contracts/device/deinitializable.h"
#include "engine/core/math.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::settings {
class ExternalWeaponSettings;
}
namespace quillmoor::terrain {
class ColorScheme;
}
namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::weapons {

struct WeaponComponentData;

// Once per use, first.
class IPreparable {
 public:
  virtual ~IPreparable() = default;
  virtual void Prepare() = 0;
};

// Once per use, with the weapon's remote settings.
class IExternalSettingsReceiver {
 public:
  virtual ~IExternalSettingsReceiver() = default;
  virtual void SetExternalSettings(const settings::ExternalWeaponSettings& settings) = 0;
};

// Once per use, with the battle's colour scheme.
class IColorSchemeChanger {
 public:
  virtual ~IColorSchemeChanger() = default;
  virtual void ApplyColorScheme(const terrain::ColorScheme& colorScheme) = 0;
};

// Once per use, after the four above, with the use's context (valid until Deinitialize).
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize(const WeaponComponentData& data) = 0;
};

// Every fixed step while the weapon is live.
using foundation::IFixedUpdatable;
// Once per use, when the weapon is removed or the level ends.
using device::IDeinitializable;

// Holds its weapon back from the pool while it answers false.
class IPoolBlockerComponent {
 public:
  virtual ~IPoolBlockerComponent() = default;
  virtual bool CanReturnToPool() const = 0;
};

// Switched by wired events of other components.
class IActivatable {
 public:
  virtual ~IActivatable() = default;
  virtual bool IsActive() const = 0;
  virtual void SetIsActive(bool value) = 0;
};

// Components carrying this marker are never collected by a holder.
class IHolderIgnorableComponent {
 public:
  virtual ~IHolderIgnorableComponent() = default;
};

// A splash damage dealer: a weapon carrying one can deal damage.
class ISplashDamageDealer {
 public:
  virtual ~ISplashDamageDealer() = default;
};

// The weapon's cast collision detection, as far as the weapon switches it.
class ICastCollisionDetection {
 public:
  virtual ~ICastCollisionDetection() = default;
  // The detection's filter option: casts never hit the shooter's own colliders.
  virtual bool IgnoreShooterCollider() const = 0;
  virtual void SetIgnoreShooterCollider(bool value) = 0;
};

// The computer opponent's aim correction of a weapon template.
class IAiAimCorrection {
 public:
  virtual ~IAiAimCorrection() = default;
  // Aim this far along the ground beyond the target, as seen from the shooter.
  virtual bool ShouldCorrectSplinePosition() const { return false; }
  virtual float SplinePositionCorrection() const { return 0.0f; }
  // Aim this much higher.
  virtual bool ShouldCorrectYPosition() const { return false; }
  virtual float YPositionCorrection() const { return 0.0f; }
  // The solver's lowest launch angle, in degrees.
  virtual bool ShouldOverrideMinAngle() const { return false; }
  virtual float MinAngle() const { return 0.0f; }
};

// A finished weapon that may have to wait before going back to its pool.
class IPoolBlocker {
 public:
  virtual ~IPoolBlocker() = default;
  virtual bool CanReturnToPool() const = 0;
  virtual std::shared_ptr<engine::GameObject> SceneObject() const = 0;
};

class ITrajectoryPredictable {
 public:
  virtual ~ITrajectoryPredictable() = default;
  virtual engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                                  engine::Vector2 additionalForce) const = 0;
  // PredictTrajectoryAtTime at each of `times`, in order, into `points` (as many): one call for a
  // caller that asks for a run of points, such as a dotted preview every frame.
  virtual void PredictTrajectoryAtTimes(std::span<const float> times, engine::Vector2 aimVector,
                                        engine::Vector2 additionalForce, engine::Vector3* points) const {
    for (const float time : times) *points++ = PredictTrajectoryAtTime(time, aimVector, additionalForce);
  }
  // What answers PredictTrajectoryAtTime now, for a caller asking for many points at once (null:
  // every point is zero). Valid while the object's components stay as they are.
  virtual const ITrajectoryPredictable* Predictor() const { return this; }
};

}  // namespace quillmoor::weapons
