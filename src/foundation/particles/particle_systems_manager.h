#pragma once
// The particle effects service: creates effects from wrapper templates, plays them, checks
// them every frame through the updater and recycles each one once all its systems have died.
// At most `maxParticlesCount` ordinary effects live at once (the oldest is killed to make
// room); important effects are never cut. Killing an effect always stops it, runs its
// callbacks once and hands its object back to its pool (or destroys it).
//
// With spawning switched off Spawn returns null and creates nothing: callers take null as
// "no effect", never as an error. Made from its template (content/templates/services/
// particles_manager.json, type "ParticleSystemsManager", field "maxParticlesCount", 30 when
// the template does not set it) by the start-up queue. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/particles/particle_id.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/updater/updatable.h"
#include "framework/pools/pool.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::foundation {

class IParticleSystemsManager {
 public:
  using FinishCallback = ParticleSystemWrapper::CompleteCallbackType;

  virtual ~IParticleSystemsManager() = default;
  virtual bool IsParticlesSpawnEnabled() const = 0;
  virtual void SetParticlesSpawnEnabled(bool enabled) = 0;
  // A copy of the template's object under `root` (through `pool` when given), playing; null
  // while spawning is off or for a null template.
  virtual std::shared_ptr<ParticleSystemWrapper> Spawn(const std::shared_ptr<ParticleSystemWrapper>& wrapperTemplate,
                                                       engine::Transform* root = nullptr,
                                                       const std::shared_ptr<framework::Pool>& pool = nullptr,
                                                       FinishCallback finishCallback = nullptr,
                                                       bool isImportant = false) = 0;
  virtual void Kill(const std::shared_ptr<ParticleSystemWrapper>& particleSystemWrapper) = 0;
  // Every listed effect tagged `id`; std::invalid_argument for a null id.
  virtual void Kill(const ParticleId& id) = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::IParticleSystemsManager, "Quillmoor.Foundation", "IParticleSystemsManager");

namespace quillmoor::foundation {

class ParticleSystemsManager final : public engine::Component,
                                     public IParticleSystemsManager,
                                     public framework::IInitializableService,
                                     public IUpdatable {
 public:
  QM_INIT_QUEUE_SERVICE(100, IParticleSystemsManager);
  static constexpr std::int32_t kDefaultMaxParticlesCount = 30;

  static void Describe(engine::ComponentType<ParticleSystemsManager>& type);

  // Enables spawning, registers with the updater service and completes; never fails.
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  bool IsParticlesSpawnEnabled() const override { return spawn_enabled_; }
  void SetParticlesSpawnEnabled(bool enabled) override { spawn_enabled_ = enabled; }
  std::shared_ptr<ParticleSystemWrapper> Spawn(const std::shared_ptr<ParticleSystemWrapper>& wrapperTemplate,
                                               engine::Transform* root = nullptr,
                                               const std::shared_ptr<framework::Pool>& pool = nullptr,
                                               FinishCallback finishCallback = nullptr,
                                               bool isImportant = false) override;
  void Kill(const std::shared_ptr<ParticleSystemWrapper>& particleSystemWrapper) override;
  void Kill(const ParticleId& id) override;

  // Ordinary then important effects, each list from its newest to its oldest: effects that
  // are not infinite and no longer alive are killed.
  void CustomUpdate(float deltaTime) override;

  std::int32_t GetMaxParticlesCount() const noexcept { return max_particles_count_; }
  void SetMaxParticlesCount(std::int32_t count) noexcept { max_particles_count_ = count; }
  // Oldest first.
  const std::vector<std::shared_ptr<ParticleSystemWrapper>>& GetActiveParticleSystems() const noexcept {
    return active_;
  }
  const std::vector<std::shared_ptr<ParticleSystemWrapper>>& GetImportantParticleSystems() const noexcept {
    return important_;
  }

 protected:
  void OnDestroy() override;

 private:
  void Subscribe(ParticleSystemWrapper& wrapper);
  void Unsubscribe(ParticleSystemWrapper& wrapper);
  // Removes the wrapper from whichever list holds it; false when neither does.
  bool RemoveFromLists(const ParticleSystemWrapper& wrapper);
  void OnWrapperDestroying(ParticleSystemWrapper* wrapper);
  void UpdateList(std::vector<std::shared_ptr<ParticleSystemWrapper>>& list, float deltaTime);

  std::int32_t max_particles_count_ = kDefaultMaxParticlesCount;
  std::vector<std::shared_ptr<ParticleSystemWrapper>> active_;
  std::vector<std::shared_ptr<ParticleSystemWrapper>> important_;
  std::unordered_map<const ParticleSystemWrapper*, int> destroy_tokens_;
  bool spawn_enabled_ = true;
  bool registered_ = false;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::ParticleSystemsManager, "Quillmoor.Foundation", "ParticleSystemsManager");
