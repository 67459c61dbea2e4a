#pragma once
// Spawn algorithms that turn a hit into a status effect. Point algorithms (plugged into a
// WeaponSpawner like any spawn algorithm) ask the affect hub for one affect around the contact:
// a fire, radiation, electricity or cold zone over the ground within the affect radius, or a
// frost explosion. The tracing pair lays fire or cold along a crawler's path: AffectTraceSpawner,
// wired to the crawler's "onSplineMoved" ("Move") and its end ("Complete"), closes one range per
// "checkpointDistance" of ground travelled, at each reversal and at the end.
//
// Remote tables, by weapon level: "AffectRadius", "AffectLifetimeRounds", "AffectDamage" (the
// damage kinds, times the shot's weapon and vehicle damage multipliers, halves to even),
// "AffectSpeedMultiplier" (cold). Template types "FireAffectSpawnAlgorithm",
// "RadiationAffectSpawnAlgorithm", "ElectricityAffectSpawnAlgorithm", "ColdAffectSpawnAlgorithm",
// "FrostAffectSpawnAlgorithm" ("frostContactFilter"), "FireTracingAffectSpawnAlgorithm",
// "ColdTracingAffectSpawnAlgorithm" ("checkpointDistance"), "AffectTraceSpawner"
// ("spawnAlgorithm"). Main thread only.

#include <functional>
#include <memory>

#include "battle/level/upgrade_data.h"
#include "battle/weapons/spawners/spawn_algorithms.h"
#include "engine/physics/physics_types.h"
#include "foundation/ranges/min_max_float_boolean_operations.h"

namespace quillmoor::weapons {

class IAffectSpawner;

class AffectSpawnAlgorithm : public BaseSpawnAlgorithm {
 public:
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  // Throws WeaponException "The dictionary does not contain a given key …" for a missing level.
  void Initialize(const SpawnSettings& spawnSettings) override;
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;

  float Radius() const noexcept { return radius_; }
  int LifetimeRounds() const noexcept { return lifetime_rounds_; }
  int Level() const;
  IShooter* Shooter() const;

 protected:
  virtual std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 contactPoint) = 0;

  level::ValueByLevel<float> radius_by_level_;
  float radius_ = 0.0f;
  level::ValueByLevel<int> lifetime_rounds_by_level_;
  int lifetime_rounds_ = 0;
};

// Fire, radiation and electricity: a damage per act.
class DamageAffectSpawnAlgorithm : public AffectSpawnAlgorithm {
 public:
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void Initialize(const SpawnSettings& spawnSettings) override;
  int Damage() const noexcept { return damage_; }

 protected:
  level::ValueByLevel<int> damage_by_level_;
  int damage_ = 0;
};

class FireAffectSpawnAlgorithm final : public DamageAffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<FireAffectSpawnAlgorithm>&) {}

 protected:
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 contactPoint) override;
};

class RadiationAffectSpawnAlgorithm final : public DamageAffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<RadiationAffectSpawnAlgorithm>&) {}

 protected:
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 contactPoint) override;
};

class ElectricityAffectSpawnAlgorithm final : public DamageAffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<ElectricityAffectSpawnAlgorithm>&) {}

 protected:
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 contactPoint) override;
};

class ColdAffectSpawnAlgorithm final : public AffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<ColdAffectSpawnAlgorithm>&) {}
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void Initialize(const SpawnSettings& spawnSettings) override;
  float SpeedMultiplier() const noexcept { return speed_multiplier_; }

 protected:
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 contactPoint) override;

 private:
  level::ValueByLevel<float> speed_multiplier_by_level_;
  float speed_multiplier_ = 1.0f;
};

class FrostAffectSpawnAlgorithm final : public AffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<FrostAffectSpawnAlgorithm>& type);

 protected:
  // With the chain of opponents: a dead or dying one maps to true and is never frozen.
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(engine::Vector2 contactPoint) override;

 private:
  engine::ContactFilter2D frost_contact_filter_ = engine::ContactFilter2D::NoFilter();
};

class TracingAffectSpawnAlgorithm : public engine::Component, public IInitializable, public IExternalSettingsReceiver {
 public:
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void Initialize(const WeaponComponentData& data) override;
  // Lays one range through the affect hub.
  void Spawn(const foundation::MinMaxFloatPtr& rangeX);

  float CheckpointDistance() const noexcept { return checkpoint_distance_; }
  void SetCheckpointDistance(float distance) noexcept { checkpoint_distance_ = distance; }
  int LifetimeRounds() const noexcept { return lifetime_rounds_; }
  int Level() const;
  IShooter* Shooter() const;

 protected:
  template <class T>
  static void DescribeTracing(engine::ComponentType<T>& type) {
    type.Field("checkpointDistance", &TracingAffectSpawnAlgorithm::checkpoint_distance_, engine::kNonNegative);
  }
  virtual std::unique_ptr<IAffectSpawner> CreateAffectSpawner(const foundation::MinMaxFloatPtr& rangeX) = 0;

  float checkpoint_distance_ = 1.0f;
  level::ValueByLevel<int> lifetime_rounds_by_level_;
  int lifetime_rounds_ = 0;
  const WeaponComponentData* component_data_ = nullptr;
};

class FireTracingAffectSpawnAlgorithm final : public TracingAffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<FireTracingAffectSpawnAlgorithm>& type) { DescribeTracing(type); }
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void Initialize(const WeaponComponentData& data) override;
  int Damage() const noexcept { return damage_; }

 protected:
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(const foundation::MinMaxFloatPtr& rangeX) override;

 private:
  level::ValueByLevel<int> damage_by_level_;
  int damage_ = 0;
};

class ColdTracingAffectSpawnAlgorithm final : public TracingAffectSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<ColdTracingAffectSpawnAlgorithm>& type) { DescribeTracing(type); }
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void Initialize(const WeaponComponentData& data) override;

 protected:
  std::unique_ptr<IAffectSpawner> CreateAffectSpawner(const foundation::MinMaxFloatPtr& rangeX) override;

 private:
  level::ValueByLevel<float> speed_multiplier_by_level_;
  float speed_multiplier_ = 1.0f;
};

class AffectTraceSpawner final : public engine::Component, public IInitializable {
 public:
  static void Describe(engine::ComponentType<AffectTraceSpawner>& type);
  void Initialize(const WeaponComponentData& data) override;
  // The carrier reached `splinePosition` along the ground.
  void Move(const float& splinePosition);
  // The carrier's movement ended: the last stretch is laid.
  void Complete();

  void SetAlgorithm(const std::shared_ptr<TracingAffectSpawnAlgorithm>& algorithm) {
    spawn_algorithm_ = std::static_pointer_cast<engine::Component>(algorithm);
  }

 private:
  void MoveTo(float splinePosition, bool ignoreCheckpoints);
  void CheckStretch(int direction, float splinePosition, bool ignoreCheckpoints);
  void LayRange(float minX, float maxX);

  engine::Handle<engine::Component> spawn_algorithm_;
  const terrain::IMotionResolver* motion_resolver_ = nullptr;
  float min_checkpoint_distance_ = 0.0f;
  float last_start_position_x_ = 0.0f;
  float last_start_spline_position_ = 0.0f;
  float last_processed_spline_position_ = 0.0f;
  int last_direction_ = 1;
};

void RegisterAffectSpawnAlgorithmComponents();

}  // namespace quillmoor::weapons
