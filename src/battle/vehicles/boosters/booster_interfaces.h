#pragma once
// What a booster asks of a vehicle. The level's booster manager hands a booster's settings to the
// vehicle's implementor, which passes them on to the vehicle's booster components: the activators
// (health, armour, glow) and the deactivators (what a booster undoes when it runs out).

namespace quillmoor::settings {
class IBoosterData;
}
namespace quillmoor::weapons {
class IShooter;
}

namespace quillmoor::vehicles {

class IBoosterActivator {
 public:
  virtual ~IBoosterActivator() = default;
  // `boosterActivator` is the vehicle whose turn it is (may be null); it must outlive the call.
  virtual void ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter* boosterActivator) = 0;
};

class IBoosterDeactivator {
 public:
  virtual ~IBoosterDeactivator() = default;
  virtual void DeactivateBooster(const settings::IBoosterData& settings) = 0;
};

// The vehicle as a whole. Kept apart from the two component faces so that the implementor is
// never one of its own components.
class IBoosterImplementor {
 public:
  virtual ~IBoosterImplementor() = default;
  virtual void ActivateBooster(const settings::IBoosterData& settings, weapons::IShooter* boosterActivator) = 0;
  virtual void DeactivateBooster(const settings::IBoosterData& settings) = 0;
};

}  // namespace quillmoor::vehicles
