#pragma once
// The battle's damage vocabulary: the record of one applied hit, the factories that make it once
// the dealt amount is known, what takes damage and push, and the dealer that applies one hit to
// one receiver (armour first, then the clamp to the remaining health). Main thread only.

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace quillmoor::weapons {

class IShooter;
class IShotData;

// One applied hit. Immutable; receivers may keep it (events, statistics).
class DamageData {
 public:
  DamageData(std::string damageSourceId, IShooter* shooter, int clampedDamage, int fullDamage)
      : damage_source_id_(std::move(damageSourceId)),
        shooter_(shooter),
        clamped_damage_(clampedDamage),
        full_damage_(fullDamage) {}
  virtual ~DamageData() = default;

  // The weapon id for weapon hits; empty for fatal, heal and booster damage.
  const std::string& DamageSourceId() const noexcept { return damage_source_id_; }
  // Not owned; null when nobody fired.
  IShooter* Shooter() const noexcept { return shooter_; }
  // What the receiver loses.
  int ClampedDamage() const noexcept { return clamped_damage_; }
  // After armour, before the clamp.
  int FullDamage() const noexcept { return full_damage_; }

 private:
  std::string damage_source_id_;
  IShooter* shooter_;
  int clamped_damage_;
  int full_damage_;
};

using DamageDataPtr = std::shared_ptr<const DamageData>;

// A hit of a weapon's splash. The shooter is the shot's.
class ShotDamageData final : public DamageData {
 public:
  ShotDamageData(std::string damageSourceId, int clampedDamage, int fullDamage, float distanceFraction,
                 std::shared_ptr<IShotData> shotData);

  // 1 at the explosion centre, 0 at the splash border.
  float DistanceFraction() const noexcept { return distance_fraction_; }
  const std::shared_ptr<IShotData>& ShotData() const noexcept { return shot_data_; }

 private:
  float distance_fraction_;
  std::shared_ptr<IShotData> shot_data_;
};

class IDamageDataFactory {
 public:
  virtual ~IDamageDataFactory() = default;
  virtual DamageDataPtr CreateDamageData(int clampedDamage, int fullDamage) const = 0;
};

class BasicDamageDataFactory final : public IDamageDataFactory {
 public:
  BasicDamageDataFactory(std::string damageSourceId, IShooter* shooter)
      : damage_source_id_(std::move(damageSourceId)), shooter_(shooter) {}
  DamageDataPtr CreateDamageData(int clampedDamage, int fullDamage) const override;

 private:
  std::string damage_source_id_;
  IShooter* shooter_;
};

class ShotDamageDataFactory final : public IDamageDataFactory {
 public:
  ShotDamageDataFactory(std::string damageSourceId, float distanceFraction, std::shared_ptr<IShotData> shotData)
      : damage_source_id_(std::move(damageSourceId)),
        distance_fraction_(distanceFraction),
        shot_data_(std::move(shotData)) {}
  DamageDataPtr CreateDamageData(int clampedDamage, int fullDamage) const override;

 private:
  std::string damage_source_id_;
  float distance_fraction_;
  std::shared_ptr<IShotData> shot_data_;
};

// Vehicles, ground objects, mines, animal perception zones.
class IDamageReceiver {
 public:
  virtual ~IDamageReceiver() = default;
  virtual bool IsEmptyHealthPoints() const = 0;
  virtual int CurrentHealthPoints() const = 0;
  virtual void ApplyDamage(const DamageDataPtr& damageData) = 0;
  virtual void ApplyFatalDamage() = 0;
};

class IArmoredDamageReceiver : public IDamageReceiver {
 public:
  // The fraction of a hit that the armour absorbs.
  virtual float ArmorMultiplier() const = 0;
};

class IPushReceiver {
 public:
  virtual ~IPushReceiver() = default;
  // pushForceFraction: 1 at the explosion centre, 0 at the splash border.
  virtual void RequestPush(float pushForce, engine::Vector2 hitPoint, float pushForceFraction) = 0;
};

class IDamageDealer {
 public:
  virtual ~IDamageDealer() = default;
  virtual void ApplyDamage(int fullDamage, IDamageReceiver& damageReceiver,
                           const IDamageDataFactory& damageDataFactory) = 0;
};

// Armour takes off CeilToInt(ArmorMultiplier × damage) (single precision), then the damage is
// clamped to [0, CurrentHealthPoints]; below 1 nothing happens and no record is made.
class BasicDamageDealer : public IDamageDealer {
 public:
  void ApplyDamage(int fullDamage, IDamageReceiver& damageReceiver,
                   const IDamageDataFactory& damageDataFactory) override;

 protected:
  // Called with the record before the receiver gets it.
  virtual void HandleDamageData(const DamageDataPtr& /*damageData*/) {}
};

}  // namespace quillmoor::weapons
