#pragma once
// The batch of one effect look: at creation it turns every active child particle system of
// its object (with emission on) into a BatchedParticleSystem, builds a mirror of its child
// tree under "<name> (Batched Emitter Source)" with one BatchedParticleEmitter per batched
// system (at the source system's rate over time), and prewarms a pool of copies of that
// mirror. GetEmitter hands out a copy whose emitters feed the shared systems; move it where
// the particles should come from and give it back with ReturnEmitter. Any number of emitters
// costs one particle system per kind of particle.
//
// Scene file type "ParticleSystemBatcher", field "poolInitCapacity" (default 20). The source
// systems keep their own emission; a template whose systems should emit only through the
// emitters sets their "playOnAwake" to false. Main thread only.
//
// VfxBatcherTester ("VfxBatcherTester", fields "batcher", "emitterRootsRoot") and
// VfxEmitterRoot ("VfxEmitterRoot", fields "radius", "color") are the small test scene's parts.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/particles/batched_particles.h"
#include "framework/pools/pool.h"

namespace quillmoor::foundation {

class ParticleSystemBatcher : public engine::Component {
 public:
  static constexpr std::int32_t kDefaultPoolInitCapacity = 20;

  static void Describe(engine::ComponentType<ParticleSystemBatcher>& type);

  // A copy of the source emitter from the pool (reset transform, no parent), its emitters
  // added to their batched systems. Null before the batch is built.
  std::shared_ptr<BatchedParticleSystemEmitter> GetEmitter();
  // Takes its emitters off the batched systems and gives the object back to the pool
  // (destroyed when the pool refuses it).
  void ReturnEmitter(const std::shared_ptr<BatchedParticleSystemEmitter>& emitter);

  std::int32_t poolInitCapacity = kDefaultPoolInitCapacity;

  const std::shared_ptr<BatchedParticleSystemEmitter>& GetSourceEmitter() const noexcept { return sourceEmitter; }
  const std::shared_ptr<framework::Pool>& GetEmittersPool() const noexcept { return emittersPool; }
  // By the instance id of the batched system's object.
  const std::unordered_map<std::int32_t, std::shared_ptr<BatchedParticleSystem>>& GetParticleSystems() const noexcept {
    return particleSystems;
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Mirror(engine::GameObject& source, engine::GameObject& mirrorParent, BatchedParticleSystemEmitter& aggregator);
  void ForEachSystem(const BatchedParticleSystemEmitter& emitter, bool add);

  std::shared_ptr<BatchedParticleSystemEmitter> sourceEmitter;
  std::shared_ptr<framework::Pool> emittersPool;
  std::unordered_map<std::int32_t, std::shared_ptr<BatchedParticleSystem>> particleSystems;
};

class VfxEmitterRoot : public engine::Component {
 public:
  static void Describe(engine::ComponentType<VfxEmitterRoot>& type);
  // Only marks a spot; the radius and colour are for authoring views.
  float radius = 2.5f;
  engine::Color color = engine::Color::Red();
};

class VfxBatcherTester : public engine::Component {
 public:
  static void Describe(engine::ComponentType<VfxBatcherTester>& type);

  // One more emitter, placed under the tester.
  void GetEmitter();
  void ReturnEmitter(const std::shared_ptr<BatchedParticleSystemEmitter>& emitter);

  std::shared_ptr<ParticleSystemBatcher> batcher;
  std::shared_ptr<engine::GameObject> emitterRootsRoot;

  const std::vector<std::shared_ptr<BatchedParticleSystemEmitter>>& GetEmitters() const noexcept { return emitters_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<std::shared_ptr<VfxEmitterRoot>> roots_;
  std::vector<std::shared_ptr<BatchedParticleSystemEmitter>> emitters_;
};

// Registers the batching components; safe to call again.
void RegisterParticleBatchingComponents();

}  // namespace quillmoor::foundation
