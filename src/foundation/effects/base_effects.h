#pragma once
// Particle effects registered under string ids, spawned, stopped and killed together by id.
//
// A BaseEffect holds one running instance at most (CreatedEffect), from its template through the
// particle service (CachedServices). Stop lets the particles finish; Kill hands the instance back to
// the service at once. A finishing instance stops its effect, which then forgets it; a later finish
// of an instance the effect has already let go never touches a newer one.
//
// BaseEffectsController is the registry: GetEffectsById throws BaseEffectException "Wrong effect
// type - " + id for an empty id; an id without effects does nothing. LevelEffectsController is the
// battle's registry (template type "LevelEffectsController", field "levelBaseEffects": references),
// handing its effects the battle's colour scheme and depth anchors. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"

namespace quillmoor::terrain {
class ColorScheme;
}

namespace quillmoor::vehicles {

class BaseEffect : public engine::Component {
 public:
  virtual std::vector<std::string> AllIDs() const = 0;
  virtual void Spawn() = 0;
  void Stop();
  void Kill();

  const std::string& EffectId() const noexcept { return effect_id_; }
  void SetEffectId(std::string id) { effect_id_ = std::move(id); }
  const std::shared_ptr<foundation::ParticleSystemWrapper>& EffectTemplate() const noexcept { return template_; }
  void SetEffectTemplate(std::shared_ptr<foundation::ParticleSystemWrapper> effectTemplate) {
    template_ = std::move(effectTemplate);
  }
  const std::shared_ptr<foundation::ParticleSystemWrapper>& CreatedEffect() const noexcept { return created_; }

 protected:
  template <class T>
  static void DescribeEffect(engine::ComponentType<T>& type) {
    type.Field("effectId", &BaseEffect::effect_id_).Field("effectTemplate", &BaseEffect::template_);
  }
  virtual void BeforeStop() {}
  virtual void BeforeKill() {}

  static std::shared_ptr<foundation::IParticleSystemsManager> ParticleService();
  // Spawns the template under `root` from the gameplay pool; the instance's finish stops this
  // effect. Null when the service refuses (spawning switched off) or is missing.
  std::shared_ptr<foundation::ParticleSystemWrapper> SpawnInstance(engine::Transform* root, bool isImportant);
  void SetCreatedEffect(std::shared_ptr<foundation::ParticleSystemWrapper> effect) { created_ = std::move(effect); }

 private:
  std::string effect_id_;
  std::shared_ptr<foundation::ParticleSystemWrapper> template_;
  std::shared_ptr<foundation::ParticleSystemWrapper> created_;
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

class LevelBaseEffect : public BaseEffect {
 public:
  void Initialize(const terrain::ColorScheme* colorScheme) noexcept { color_scheme_ = colorScheme; }
  // Recolours the live instance from the scheme through its colour-scheme changers, if it has any.
  void TryApplyColorScheme(const terrain::ColorScheme& colorScheme) const;

  const terrain::ColorScheme* ColorScheme() const noexcept { return color_scheme_; }
  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  const level::AnchorsContainer* Anchors() const noexcept { return anchors_; }

 private:
  const terrain::ColorScheme* color_scheme_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
};

class LevelEffectsController : public BaseEffectsController {
 public:
  static void Describe(engine::ComponentType<LevelEffectsController>& type);

  // Every listed effect takes the scheme and, when given, the depth anchors; both must outlive it.
  void Initialize(const terrain::ColorScheme* colorScheme, const level::AnchorsContainer* anchors = nullptr);

  std::vector<std::shared_ptr<BaseEffect>> Effects() const override;
  void FillContainer() override;

  const std::vector<std::shared_ptr<LevelBaseEffect>>& LevelBaseEffects() const noexcept { return effects_; }
  void SetLevelBaseEffects(std::vector<std::shared_ptr<LevelBaseEffect>> effects) { effects_ = std::move(effects); }

 private:
  std::vector<std::shared_ptr<LevelBaseEffect>> effects_;
};

}  // namespace quillmoor::vehicles
