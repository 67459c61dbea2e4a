#pragma once
// The component on the root of every particle effect: it drives the engine's particle
// systems and trails below its root system as one effect, tells whether any of them is still
// alive, and carries the owner's completion callback, the effect's kill tag and the pool its
// object goes back to. Scene file type "ParticleSystemWrapper", fields "rootSystem" (a
// reference to a ParticleSystem) and "infinite". Main thread only.
//
// EngineParticleSystemWrapper ("EngineParticleSystemWrapper") is the same for effects placed
// directly in a scene or template: it initializes itself without a pool and checks itself
// every frame, completing in each frame in which none of its systems is alive.

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/particles/particle_id.h"
#include "foundation/particles/trail_renderer.h"
#include "foundation/updater/updatable.h"
#include "framework/events/multicast_event.h"
#include "framework/pools/pool.h"

namespace quillmoor::foundation {

class ParticleSystemWrapper : public engine::Component, public IUpdatable {
 private:
  // First, beside the update's entry: the manager's frame check of every wrapper reads these
  // and nothing else of the wrapper, in one or two cache lines instead of three.
  bool infinite_ = false;
  bool is_alive_ = false;
  std::vector<std::shared_ptr<engine::ParticleSystem>> systems_;

 public:
  using CompleteCallbackType = std::function<void(ParticleSystemWrapper&)>;

  static void Describe(engine::ComponentType<ParticleSystemWrapper>& type);

  framework::MulticastEvent<ParticleSystemWrapper*> OnComplete;
  framework::MulticastEvent<ParticleSystemWrapper*> OnStartDestroying;

  // Remembers the pool and collects every particle system and trail below the root system
  // (inactive ones included). Without a root system set, the object's own system is the root.
  void Initialize(std::shared_ptr<framework::Pool> targetPool);

  void Play();
  void Stop();
  void Clear();
  void Pause();
  // Stop, Clear, Play.
  void Replay();

  // IsAlive becomes whether any collected system is alive on its own (children not counted);
  // false with no systems. The step is not used.
  void CustomUpdate(float deltaTime) override;

  // The owner's callback first, then OnComplete.
  void Complete();

  // Throws WrapperIdCannotBeNullException (with the object's name) for a null id.
  ParticleSystemWrapper& SetId(ParticleId id);
  void ResetId() { id_ = ParticleId(); }
  const ParticleId& GetId() const noexcept { return id_; }

  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  void MultiplyScale(float factor);

  bool IsAlive() const noexcept { return is_alive_; }
  bool IsInfinite() const noexcept { return infinite_; }
  void SetInfinite(bool infinite) noexcept { infinite_ = infinite; }
  const std::shared_ptr<framework::Pool>& GetTargetPool() const noexcept { return target_pool_; }
  const CompleteCallbackType& GetCompleteCallback() const noexcept { return complete_callback_; }
  void SetCompleteCallback(CompleteCallbackType callback) { complete_callback_ = std::move(callback); }
  engine::ParticleSystem* GetRootSystem() const noexcept { return root_system_.get(); }
  void SetRootSystem(std::shared_ptr<engine::ParticleSystem> root) { root_system_ = std::move(root); }
  const std::vector<std::shared_ptr<engine::ParticleSystem>>& GetSystems() const noexcept { return systems_; }
  const std::vector<std::shared_ptr<TrailRenderer>>& GetTrails() const noexcept { return trails_; }

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::ParticleSystem> root_system_;
  std::vector<std::shared_ptr<TrailRenderer>> trails_;
  CompleteCallbackType complete_callback_;
  ParticleId id_;
  std::shared_ptr<framework::Pool> target_pool_;
};

class EngineParticleSystemWrapper : public ParticleSystemWrapper {
 public:
  static void Describe(engine::ComponentType<EngineParticleSystemWrapper>& type);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace quillmoor::foundation
