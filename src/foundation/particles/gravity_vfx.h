#pragma once
// Gravity effects: a burst of particles that flies to a target and vanishes into it. Each
// gravity particle system of the effect's template carries a GravityVfxController with its
// three companions: the bursts controller (how many burst cycles fire, by abundance), the
// forces controller (adds the target's force field) and the triggers controller (makes the
// target's collider the system's trigger). GravityVfxSpawner copies the template straight
// (no manager, no pool), aims every gravity system at the target and destroys the copy when
// its self-updating wrapper completes. Main thread only.
//
// Scene file types: "GravityVfxTarget" ("forceField", "triggerCollider"), "GravityVfxController"
// ("targetSystem", "burstsController", "forcesController", "triggersController"),
// "ParticleSystemBurstsController" ("targetSystem", "dynamicAbundance", "minBurstCycles",
// "maxBurstCycles"), "ParticleSystemForcesController" and "ParticleSystemTriggersController"
// ("targetSystem"), "GravityVfxSpawner", "PredefinedGravityVfxSpawner" ("spawnData": see
// SerializableGravityVfxSpawnData) and "GravityVfxExample" ("spawner"; operations "Spawn",
// "KillAll"). References left empty are taken from the component's own object at creation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/particles/particle_system_wrapper.h"

namespace quillmoor::foundation {

class GravityVfxTarget : public engine::Component {
 public:
  static void Describe(engine::ComponentType<GravityVfxTarget>& type);
  const std::shared_ptr<engine::ParticleSystemForceField>& ForceField() const noexcept { return forceField; }
  const std::shared_ptr<engine::Collider2D>& TriggerCollider() const noexcept { return triggerCollider; }

  std::shared_ptr<engine::ParticleSystemForceField> forceField;
  std::shared_ptr<engine::Collider2D> triggerCollider;

 protected:
  void Awake() override;
};

class IGravityVfxSpawnData {
 public:
  using Callback = std::function<void()>;
  virtual ~IGravityVfxSpawnData() = default;
  virtual std::shared_ptr<ParticleSystemWrapper> VfxTemplate() const = 0;
  virtual engine::Transform* SpawnRoot() const = 0;
  virtual engine::Transform* SpawnPoint() const = 0;
  virtual std::shared_ptr<GravityVfxTarget> Target() const = 0;
  // 0 gives the fewest burst cycles, 1 the most.
  virtual float RewardAbundance() const = 0;
  virtual const Callback& OnAnimationComplete() const = 0;
};

struct GravityVfxSpawnData final : IGravityVfxSpawnData {
  std::shared_ptr<ParticleSystemWrapper> vfxTemplate;
  engine::Handle<engine::Transform> spawnRoot;
  engine::Handle<engine::Transform> spawnPoint;
  std::shared_ptr<GravityVfxTarget> target;
  float rewardAbundance = 1.0f;
  Callback onAnimationComplete;

  std::shared_ptr<ParticleSystemWrapper> VfxTemplate() const override { return vfxTemplate; }
  engine::Transform* SpawnRoot() const override { return spawnRoot.Get(); }
  engine::Transform* SpawnPoint() const override { return spawnPoint.Get(); }
  std::shared_ptr<GravityVfxTarget> Target() const override { return target; }
  float RewardAbundance() const override { return rewardAbundance; }
  const Callback& OnAnimationComplete() const override { return onAnimationComplete; }
};

// Spawn data authored in a scene: the abundance is `abundance` when set, else the default.
class SerializableGravityVfxSpawnData final : public IGravityVfxSpawnData {
 public:
  std::shared_ptr<ParticleSystemWrapper> vfxTemplate;
  engine::Handle<engine::Transform> spawnRoot;
  engine::Handle<engine::Transform> spawnPoint;
  std::shared_ptr<GravityVfxTarget> target;
  float defaultAbundance = 1.0f;
  std::optional<float> abundance;
  Callback onAnimationComplete;

  std::shared_ptr<ParticleSystemWrapper> VfxTemplate() const override { return vfxTemplate; }
  engine::Transform* SpawnRoot() const override { return spawnRoot.Get(); }
  engine::Transform* SpawnPoint() const override { return spawnPoint.Get(); }
  std::shared_ptr<GravityVfxTarget> Target() const override { return target; }
  float RewardAbundance() const override { return abundance.value_or(defaultAbundance); }
  void SetRewardAbundance(float value) { abundance = value; }
  void ResetAbundance() { abundance.reset(); }
  const Callback& OnAnimationComplete() const override { return onAnimationComplete; }
  // Everything but the completion callback.
  SerializableGravityVfxSpawnData Clone() const;
};

class ParticleSystemBurstsController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ParticleSystemBurstsController>& type);
  bool IsDynamicAbundanceEnabled() const noexcept { return dynamicAbundance; }
  // Every burst gets floor((max − min) × abundance + min) cycles; ParticleSystemException
  // "Dynamic abundance disabled." when the flag is off.
  void SetAbundance(float abundance);

  std::shared_ptr<engine::ParticleSystem> targetSystem;
  bool dynamicAbundance = false;
  std::int32_t minBurstCycles = 1;
  std::int32_t maxBurstCycles = 1;

 protected:
  void Awake() override;
};

class ParticleSystemForcesController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ParticleSystemForcesController>& type);
  void SetForceField(const std::shared_ptr<engine::ParticleSystemForceField>& forceField);
  std::shared_ptr<engine::ParticleSystem> targetSystem;

 protected:
  void Awake() override;
};

class ParticleSystemTriggersController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ParticleSystemTriggersController>& type);
  void SetTriggerCollider(int index, const std::shared_ptr<engine::Collider2D>& collider);
  std::shared_ptr<engine::ParticleSystem> targetSystem;

 protected:
  void Awake() override;
};

class GravityVfxController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<GravityVfxController>& type);
  std::shared_ptr<engine::ParticleSystem> targetSystem;
  std::shared_ptr<ParticleSystemBurstsController> burstsController;
  std::shared_ptr<ParticleSystemForcesController> forcesController;
  std::shared_ptr<ParticleSystemTriggersController> triggersController;

  // Fills the empty references from the own object (the template's copy at its creation).
  void TakeOwnComponents();

 protected:
  void Awake() override { TakeOwnComponents(); }
};

class GravityVfxSpawner : public engine::Component {
 public:
  static void Describe(engine::ComponentType<GravityVfxSpawner>& type);

  // The effect's wrapper; null without a template.
  virtual std::shared_ptr<ParticleSystemWrapper> Spawn(const IGravityVfxSpawnData& spawnData);
  // Completes every live effect (each is then destroyed and its callback runs).
  virtual void KillAllSystems();

  const std::vector<std::shared_ptr<ParticleSystemWrapper>>& GetActiveSystems() const noexcept {
    return activeSystems;
  }

 protected:
  virtual void ConfigureTransform(ParticleSystemWrapper& wrapper, const IGravityVfxSpawnData& spawnData);
  virtual void ConfigureGravityParticleSystems(ParticleSystemWrapper& wrapper, const IGravityVfxSpawnData& spawnData);
  virtual void SubscribeOnComplete(const std::shared_ptr<ParticleSystemWrapper>& wrapper,
                                   const IGravityVfxSpawnData& spawnData);

  std::vector<std::shared_ptr<ParticleSystemWrapper>> activeSystems;
};

class PredefinedGravityVfxSpawner : public GravityVfxSpawner {
 public:
  static void Describe(engine::ComponentType<PredefinedGravityVfxSpawner>& type);
  using GravityVfxSpawner::Spawn;
  void Spawn() { GravityVfxSpawner::Spawn(SpawnData); }
  SerializableGravityVfxSpawnData SpawnData;
};

// Two buttons' worth of example: one spawns, the other kills everything.
class GravityVfxExample : public engine::Component {
 public:
  static void Describe(engine::ComponentType<GravityVfxExample>& type);
  void Spawn() {
    if (spawner) spawner->Spawn();
  }
  void KillAll() {
    if (spawner) spawner->KillAllSystems();
  }
  std::shared_ptr<PredefinedGravityVfxSpawner> spawner;
};

// Registers the gravity effect components; safe to call again.
void RegisterGravityVfxComponents();

}  // namespace quillmoor::foundation
