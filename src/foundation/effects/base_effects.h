#pragma once
// Particle effects registered under string ids, spawned, stopped and killed together by id.
//
// A BaseEffect holds one running instance at most (CreatedEffect), from its template through the
// particle service (CachedServices). Stop lets the particles finish; Kill hands the instance back to
// the service at once. A finishing instance stops its effect, which then forgets it; a later finish
// of an instance the effect has already let go never touches a newer one.
//
// BaseEffectsController is the registry: GetEffectsById throws BaseEffectException "Wrong effect
// type - " + id for an empty id; an id without effects does nothing. Main thread only.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"

namespace quillmoor::foundation {

class BaseEffectException : public std::runtime_error {
 public:
  explicit BaseEffectException(const std::string& message) : std::runtime_error(message) {}
};

class BaseEffect : public engine::Component {
 public:
  virtual std::vector<std::string> AllIDs() const = 0;
  virtual void Spawn() = 0;
  void Stop();
  void Kill();

  const std::string& EffectId() const noexcept { return effect_id_; }
  void SetEffectId(std::string id) { effect_id_ = std::move(id); }
  const std::shared_ptr<ParticleSystemWrapper>& EffectTemplate() const noexcept { return template_; }
  void SetEffectTemplate(std::shared_ptr<ParticleSystemWrapper> effectTemplate) {
    template_ = std::move(effectTemplate);
  }
  const std::shared_ptr<ParticleSystemWrapper>& CreatedEffect() const noexcept { return created_; }

 protected:
  template <class T>
  static void DescribeEffect(engine::ComponentType<T>& type) {
    type.Field("effectId", &BaseEffect::effect_id_).Field("effectTemplate", &BaseEffect::template_);
  }
  virtual void BeforeStop() {}
  virtual void BeforeKill() {}

  static std::shared_ptr<IParticleSystemsManager> ParticleService();
  // Spawns the template under `root` from the gameplay pool; the instance's finish stops this
  // effect. Null when the service refuses (spawning switched off) or is missing.
  std::shared_ptr<ParticleSystemWrapper> SpawnInstance(engine::Transform* root, bool isImportant);
  void SetCreatedEffect(std::shared_ptr<ParticleSystemWrapper> effect) { created_ = std::move(effect); }

 private:
  std::string effect_id_;
  std::shared_ptr<ParticleSystemWrapper> template_;
  std::shared_ptr<ParticleSystemWrapper> created_;
};

class BaseEffectsController : public engine::Component {
 public:
  // In authored order.
  virtual std::vector<std::shared_ptr<BaseEffect>> Effects() const = 0;
  // Collects the effects among the object's children (an authoring aid, usable at load).
  virtual void FillContainer() = 0;

  std::vector<std::shared_ptr<BaseEffect>> GetEffectsById(const std::string& effectId) const;
  void SpawnEffects(const std::string& effectId);
  void StopEffects(const std::string& effectId);
  void KillEffects(const std::string& effectId);
  void SpawnEffects(const std::vector<std::string>& effectIds);
  void StopEffects(const std::vector<std::string>& effectIds);
  void KillEffects(const std::vector<std::string>& effectIds);
};

}  // namespace quillmoor::foundation
