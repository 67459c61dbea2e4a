#pragma once
// The spawners that build each kind of affect against the ground. A zone spawner takes authored
// ranges or a circle whose ground ranges it asks the motion resolver for; an explosion spawner also
// catches the affectables whose colliders overlap its circle (through their collision reporters).

#include <optional>
#include <utility>
#include <vector>

#include "battle/weapons/affects/affect_zones.h"
#include "battle/weapons/affects/explosion_affects.h"
#include "engine/physics/physics_types.h"

namespace quillmoor::weapons {

class AffectZoneSpawner : public AffectSpawner {
 public:
  // Without both a centre and a radius (and no ranges) Spawn fails.
  AffectZoneSpawner(int level, int lifetimeRounds, std::optional<engine::Vector2> center, std::optional<float> radius);
  AffectZoneSpawner(int level, int lifetimeRounds, MinMaxFloatList rangesX);

  const std::optional<engine::Vector2>& Center() const noexcept { return center_; }
  const std::optional<float>& Radius() const noexcept { return radius_; }
  const std::optional<MinMaxFloatList>& RangesX() const noexcept { return ranges_x_; }

  AffectPtr Spawn(const terrain::IMotionResolver& motionResolver) override;

 protected:
  // The stored ranges, else the ground under the circle; throws AffectException when it has neither.
  MinMaxFloatList GetSpawnZones(const terrain::IMotionResolver& motionResolver) const;
  virtual AffectPtr CreateAffectZone(MinMaxFloatList rangesX) = 0;

 private:
  std::optional<engine::Vector2> center_;
  std::optional<float> radius_;
  std::optional<MinMaxFloatList> ranges_x_;
};

class ColdAffectSpawner final : public AffectZoneSpawner {
 public:
  ColdAffectSpawner(int level, int lifetimeRounds, std::optional<engine::Vector2> center, std::optional<float> radius,
                    float speedMultiplier)
      : AffectZoneSpawner(level, lifetimeRounds, center, radius), speed_multiplier_(speedMultiplier) {}
  ColdAffectSpawner(int level, int lifetimeRounds, MinMaxFloatList rangesX, float speedMultiplier)
      : AffectZoneSpawner(level, lifetimeRounds, std::move(rangesX)), speed_multiplier_(speedMultiplier) {}
  float SpeedMultiplier() const noexcept { return speed_multiplier_; }

 protected:
  AffectPtr CreateAffectZone(MinMaxFloatList rangesX) override;

 private:
  float speed_multiplier_;
};

// Fire, radiation and electricity spawners: damage per act and the vehicle that fired (may be null).
template <class Zone>
class DamageAffectSpawner final : public AffectZoneSpawner {
 public:
  DamageAffectSpawner(int level, int lifetimeRounds, std::optional<engine::Vector2> center, std::optional<float> radius,
                      int damage, IShooter* shooter)
      : AffectZoneSpawner(level, lifetimeRounds, center, radius), damage_(damage), shooter_(shooter) {}
  DamageAffectSpawner(int level, int lifetimeRounds, MinMaxFloatList rangesX, int damage, IShooter* shooter)
      : AffectZoneSpawner(level, lifetimeRounds, std::move(rangesX)), damage_(damage), shooter_(shooter) {}
  int Damage() const noexcept { return damage_; }
  IShooter* AffectShooter() const noexcept { return shooter_; }

 protected:
  AffectPtr CreateAffectZone(MinMaxFloatList rangesX) override {
    return std::make_shared<Zone>(std::move(rangesX), Level(), LifetimeRounds(), damage_, shooter_);
  }

 private:
  int damage_;
  IShooter* shooter_;
};

using FireAffectSpawner = DamageAffectSpawner<FireAffectZone>;
using RadiationAffectSpawner = DamageAffectSpawner<RadiationAffectZone>;
using ElectricityAffectSpawner = DamageAffectSpawner<ElectricityAffectZone>;

class ExplosionAffectSpawner : public AffectSpawner {
 public:
  static constexpr int OverlapResultsCapacity = 7;

  ExplosionAffectSpawner(engine::Vector2 center, float radius, int level, int lifetimeRounds,
                         engine::ContactFilter2D contactFilter);

  engine::Vector2 Center() const noexcept { return center_; }
  float Radius() const noexcept { return radius_; }
  const engine::ContactFilter2D& ContactFilter() const noexcept { return contact_filter_; }

  // Creates the affect over the ground under the circle and offers it every caught object, in order.
  AffectPtr Spawn(const terrain::IMotionResolver& motionResolver) override;

 protected:
  virtual std::shared_ptr<ExplosionAffect> CreateAffect(MinMaxFloatList spawnRangesX) = 0;
  // The affectables on the reporter targets of the colliders overlapping the circle, in query order.
  virtual std::vector<IAffectable*> GetAffectableObjects() const;

 private:
  engine::Vector2 center_;
  float radius_;
  engine::ContactFilter2D contact_filter_;
};

// Key: an opponent's affectable; value: that opponent is dead or ready to die.
using AffectablesChain = std::vector<std::pair<IAffectable*, bool>>;

class FrostAffectSpawner final : public ExplosionAffectSpawner {
 public:
  FrostAffectSpawner(engine::Vector2 center, float radius, int level, int lifetimeRounds,
                     engine::ContactFilter2D contactFilter, std::optional<AffectablesChain> additionalAffectablesChain);

 protected:
  std::shared_ptr<ExplosionAffect> CreateAffect(MinMaxFloatList spawnRangesX) override;
  // Catching one living opponent of the chain catches every living one.
  std::vector<IAffectable*> GetAffectableObjects() const override;

 private:
  std::optional<AffectablesChain> additional_affectables_chain_;
};

// Ranges of the ground within `radius` of `center`, as the range lists affects keep.
MinMaxFloatList GetGroundRangesX(const terrain::IMotionResolver& motionResolver, engine::Vector2 center, float radius);

}  // namespace quillmoor::weapons
