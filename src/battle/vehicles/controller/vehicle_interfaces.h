#pragma once
// The narrow faces of a battle vehicle that other parts of the battle hold instead of the whole
// controller: a health bar, a bonus box, the follower of a multi-vehicle team and the vehicle it
// follows. The vehicle controller answers them all from its own members. Main thread only.

#include <memory>

#include "engine/core/math.h"

namespace quillmoor::engine {
class Transform;
}
namespace quillmoor::weapons {
class WeaponData;
}

namespace quillmoor::vehicles {

class BaseWeaponsInventory;
class IReadOnlyVehicleEvents;

// What a health bar reads.
class IHealthInfoSource {
 public:
  virtual ~IHealthInfoSource() = default;
  virtual engine::Transform& Transform() const = 0;
  virtual IReadOnlyVehicleEvents& ReadOnlyVehicleEvents() const = 0;
  virtual int MaxHealthPoints() const = 0;
  virtual int CurrentHealthPoints() const = 0;
};

// What a bonus box hands its weapon to.
class IWeaponInventoryHolder {
 public:
  virtual ~IWeaponInventoryHolder() = default;
  virtual bool CanReceiveWeapons() const = 0;
  virtual bool IsBoxWeaponsEmpty() const = 0;
  virtual BaseWeaponsInventory* WeaponsInventory() const = 0;
  virtual void AddBoxWeapon(const std::shared_ptr<weapons::WeaponData>& weaponData) = 0;
};

// What the follower of a multi-vehicle team drives.
class IVehicleFollower {
 public:
  virtual ~IVehicleFollower() = default;
  virtual float CurrentFuelAmount() const = 0;
  virtual float LeftBoundaryDistance() const = 0;
  virtual float RightBoundaryDistance() const = 0;
  virtual bool IsMovementBlocked() const = 0;
  virtual bool IsAlive() const = 0;
  virtual float LastMoveTranslation() const = 0;
  // The vehicle's pending shot request (the controller keeps it in its HasShootRequest field).
  virtual bool IsShootRequested() const = 0;
  // Below 0 left, above 0 right; false when the move is refused.
  virtual bool TryToStartMove(float direction) = 0;
  virtual void FinishMove() = 0;
  virtual void SetAim(engine::Vector2 worldAimVector) = 0;
  virtual float GetNextSplineTranslation(float deltaTime) const = 0;
};

// What a follower reads of the vehicle it follows.
class IReadonlyVehicleController {
 public:
  virtual ~IReadonlyVehicleController() = default;
  virtual float SplinePosition() const = 0;
  virtual engine::Vector2 AimVector() const = 0;
};

// Marks a vehicle that others may follow.
class IFollowingVehicle : public IReadonlyVehicleController {};

}  // namespace quillmoor::vehicles
