#pragma once
// The shared vocabulary of the battle's turn-based status effects: what an active affect is, what
// it acts on, what makes one, and the interfaces of each kind. Main thread only.
//
// Ownership: the affect manager owns the active affects (shared pointers). Affectables are not
// owned by anyone here: whoever registers one removes it (RemoveAffectable) before it is destroyed.
// An affectable that holds an affect (CurrentColdAffect, CurrentFrostAffect, CurrentDamageAffects)
// keeps a plain pointer; every affect releases its holders (Terminate) before it leaves the manager.
//
// Interfaces derive virtually from IAffect / IAffectable / IDamageAffectable so that one object
// (a vehicle's affect controller) can implement several kinds at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "foundation/ranges/min_max_float_boolean_operations.h"
#include "contracts/settings/enums.h"

namespace quillmoor::terrain {
class IMotionResolver;
}

namespace quillmoor::weapons {

class IDamageReceiver;

using foundation::MinMaxFloatList;
using settings::AffectType;

class IAffect;
class IAffectable;
using AffectPtr = std::shared_ptr<IAffect>;
using AffectList = std::vector<AffectPtr>;

// The error of the affect system.
class AffectException : public std::runtime_error {
 public:
  explicit AffectException(const std::string& message) : std::runtime_error(message) {}
};

// One destroying overlap: the active zone that is cut, the new affect that cuts, and where.
class IntersectionData {
 public:
  IntersectionData(AffectPtr intersectableAffect, AffectPtr intersectorAffect, MinMaxFloatList intersection)
      : intersectable_(std::move(intersectableAffect)),
        intersector_(std::move(intersectorAffect)),
        intersection_(std::move(intersection)) {}

  const AffectPtr& IntersectableAffect() const noexcept { return intersectable_; }
  const AffectPtr& IntersectorAffect() const noexcept { return intersector_; }
  const MinMaxFloatList& Intersection() const noexcept { return intersection_; }

 private:
  AffectPtr intersectable_;
  AffectPtr intersector_;
  MinMaxFloatList intersection_;
};

// An active affect.
class IAffect {
 public:
  virtual ~IAffect() = default;
  virtual settings::AffectType AffectType() const = 0;
  // The X ranges the affect covered when it was created.
  virtual const MinMaxFloatList& SpawnRangesX() const = 0;
  // The upgrade level of the weapon that made it; higher wins over lower of the same type.
  virtual int Level() const = 0;
  virtual int LifetimeRounds() const = 0;
  virtual int RemainingRounds() const = 0;
  virtual bool IsExpired() const = 0;
  // The overlaps with the active affects that this new affect destroys.
  virtual std::vector<IntersectionData> GetAllDestroyingIntersections(const AffectList& activeAffects) = 0;
  virtual bool Contains(IAffectable& affectable) const = 0;
  // Lets the affect release an affectable it no longer covers.
  virtual void PreprocessAffecting(IAffectable& affectable) = 0;
  // True when it did something to the affectable this call.
  virtual bool ProcessAffecting(IAffectable& affectable) = 0;
  // Once per act.
  virtual void ProcessActing() = 0;
  // After the expired affects were removed.
  virtual void PostProcessActing() = 0;
  // Releases everything the expired affect still holds.
  virtual void Terminate(const std::vector<IAffectable*>& affectables) = 0;
  virtual void ExpireForced() = 0;
  virtual std::string ToString() const = 0;
};

// What an affectable remembers of the current act.
class IActingAffectable {
 public:
  virtual ~IActingAffectable() = default;
  virtual void SetAffectedInCurrentActByType(AffectType type) = 0;
  virtual bool IsAffectedInCurrentActByType(AffectType type) const = 0;
  virtual void ResetAffectMemory() = 0;
};

// What affects act on: vehicles, ground objects, animals.
class IAffectable : public virtual IActingAffectable {
 public:
  using StateChangedCallback = std::function<void(IAffectable&)>;

  // Raised whenever the object wants to be processed again (a moving vehicle: every frame).
  // Returns a token for the matching unsubscribe.
  virtual int SubscribeOnAffectStateChanged(StateChangedCallback callback) = 0;
  virtual void UnsubscribeOnAffectStateChanged(int token) = 0;
  virtual engine::Vector2 WorldPosition2D() const = 0;
  // The object's width along X (0 for a point such as a vehicle).
  virtual float SizeX() const = 0;
  // Damage affects skip an affectable that answers false.
  virtual bool CanBeAffected() const = 0;
  // Whether an affect of the type currently holds the object.
  virtual bool IsAffectingByType(AffectType type) const = 0;
  virtual void SetIsAffectingByType(AffectType type, bool isAffecting) = 0;
};

// Builds an affect against the ground.
// Where affectables register to be acted on (the affect manager); terrain props use it.
class IAffectablesRegistry {
 public:
  virtual ~IAffectablesRegistry() = default;
  // No duplicate check: an affectable registered twice is processed twice.
  virtual void AddAffectable(IAffectable& affectable) = 0;
  // Its first registration.
  virtual void RemoveAffectable(IAffectable& affectable) = 0;
};

class IAffectSpawner {
 public:
  virtual ~IAffectSpawner() = default;
  virtual AffectPtr Spawn(const terrain::IMotionResolver& motionResolver) = 0;
};

class AffectSpawner : public IAffectSpawner {
 public:
  AffectSpawner(int level, int lifetimeRounds) : level_(level), lifetime_rounds_(lifetimeRounds) {}
  int Level() const noexcept { return level_; }
  int LifetimeRounds() const noexcept { return lifetime_rounds_; }

 private:
  int level_;
  int lifetime_rounds_;
};

// --- kinds: the affect side ---

// Covers ranges of the ground along X.
class IAffectZone : public virtual IAffect {
 public:
  virtual const MinMaxFloatList& RangesX() const = 0;
  virtual void SubtractRanges(const MinMaxFloatList& ranges) = 0;
};

// Caught its objects once, at a point; holds exactly those.
class IExplosionAffect : public virtual IAffect {
 public:
  virtual void StopAffectAffectable(IAffectable& affectable) = 0;
};

class IColdAffect : public virtual IAffectZone {
 public:
  virtual float AffectSpeedMultiplier() const = 0;
};

class IFrostAffect : public virtual IExplosionAffect {};

class IDamageAffect : public virtual IAffectZone {};
class IFireAffect : public virtual IDamageAffect {};
class IRadiationAffect : public virtual IDamageAffect {};
class IElectricityAffect : public virtual IDamageAffect {};

// --- kinds: the affectable side (an object is exposed to a kind only when it implements it) ---

class IColdAffectable : public virtual IAffectable {
 public:
  virtual bool IsColdAffected() const = 0;
  // Null when no cold zone holds the object.
  virtual IColdAffect* CurrentColdAffect() const = 0;
  virtual void SetColdAffected(IColdAffect& affect) = 0;
  virtual void StopCurrentColdAffect() = 0;
};

class IFrostAffectable : public virtual IAffectable {
 public:
  virtual bool IsFrostAffected() const = 0;
  // Null when not frozen.
  virtual IFrostAffect* CurrentFrostAffect() const = 0;
  virtual void SetFrostAffected(IFrostAffect& frostAffect) = 0;
  virtual void StopCurrentFrostAffect() = 0;
};

class IDamageAffectable : public virtual IAffectable {
 public:
  // Null when the object has nothing that takes damage (then no damage affect deals any).
  virtual IDamageReceiver* DamageReceiver() const = 0;
  virtual const std::vector<IDamageAffect*>& CurrentDamageAffects() const = 0;
  virtual void SetDamageAffected(IDamageAffect& affect) = 0;
  // Drops the first held damage affect of that type.
  virtual void StopCurrentDamageAffect(AffectType currentAffectType) = 0;
};

class IFireAffectable : public virtual IDamageAffectable {};
class IRadiationAffectable : public virtual IDamageAffectable {};
class IElectricityAffectable : public virtual IDamageAffectable {};

}  // namespace quillmoor::weapons
