#pragma once
// The least form of the game's effects controller base (owned by the vehicles subsystem, which
// does not exist yet): an effect component that spawns a particle effect from its template and
// stops or kills it, and a controller that spawns, stops and kills its effects by id. The
// vehicles subsystem takes these over when it arrives.
//
// Scene file fields of every effect: "effectId" (text), "effectTemplate" (a
// ParticleSystemWrapper reference). Main thread.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/particles/particle_system_wrapper.h"

namespace quillmoor::ui {

class BaseEffectException : public std::runtime_error {
 public:
  explicit BaseEffectException(const std::string& message) : std::runtime_error(message) {}
};

class BaseEffect : public engine::Component {
 public:
  const std::string& EffectId() const noexcept { return effect_id_; }
  void SetEffectId(std::string id) { effect_id_ = std::move(id); }
  const std::shared_ptr<foundation::ParticleSystemWrapper>& EffectTemplate() const noexcept { return template_; }
  void SetEffectTemplate(std::shared_ptr<foundation::ParticleSystemWrapper> effectTemplate) {
    template_ = std::move(effectTemplate);
  }
  const std::shared_ptr<foundation::ParticleSystemWrapper>& CreatedEffect() const noexcept { return created_; }

  virtual void Spawn() = 0;
  // BeforeStop, then stops the created effect and forgets it.
  void Stop();
  // BeforeKill, then hands the created effect back to the particle systems manager (destroys it
  // when there is none) and forgets it.
  void Kill();

  template <class T>
  static void DescribeEffect(engine::ComponentType<T>& type) {
    type.Field("effectId", &BaseEffect::effect_id_).Field("effectTemplate", &BaseEffect::template_);
  }

 protected:
  virtual void BeforeStop() {}
  virtual void BeforeKill() {}
  void SetCreatedEffect(std::shared_ptr<foundation::ParticleSystemWrapper> effect) { created_ = std::move(effect); }

 private:
  std::string effect_id_;
  std::shared_ptr<foundation::ParticleSystemWrapper> template_;
  std::shared_ptr<foundation::ParticleSystemWrapper> created_;
};

class BaseEffectsController : public engine::Component {
 public:
  // The effects it controls, in order; the derived controller owns the list.
  virtual std::vector<std::shared_ptr<BaseEffect>> Effects() const = 0;
  // Authoring: fills the list from the effects under the controller.
  virtual void FillContainer() = 0;

  // Each acts on every listed effect whose id equals `effectId`, in list order; an empty id
  // throws BaseEffectException "Wrong effect type - <id>".
  void SpawnEffects(const std::string& effectId);
  void StopEffects(const std::string& effectId);
  void KillEffects(const std::string& effectId);

 private:
  template <class F>
  void ForEach(const std::string& effectId, F action);
};

}  // namespace quillmoor::ui
