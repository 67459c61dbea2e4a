#include "battle/terrain/explosion_vfx_spawner.h"

#include <exception>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::terrain {

std::shared_ptr<foundation::ParticleSystemWrapper> ExplosionVfxSpawner::ResolveTemplate() {
  if (vfxTemplate || vfxTemplateName.empty()) return vfxTemplate;
  std::shared_ptr<foundation::ParticleSystemWrapper> wrapper;
  std::string why = "its root has no ParticleSystemWrapper";
  try {
    wrapper = engine::LoadTemplate(vfxTemplateName)->GetComponent<foundation::ParticleSystemWrapper>();
  } catch (const std::exception& error) {
    why = error.what();
  }
  if (!wrapper && failed_name_ != vfxTemplateName) {
    failed_name_ = vfxTemplateName;
    engine::LogError("Blast effect \"" + vfxTemplateName + "\" is not usable: " + why);
  }
  return wrapper;
}

std::shared_ptr<foundation::ParticleSystemWrapper> ExplosionVfxSpawner::Spawn() {
  auto wrapperTemplate = ResolveTemplate();
  if (!wrapperTemplate) return nullptr;
  auto manager = manager_ ? manager_ : foundation::CachedServices::ParticleSystemsManager();
  if (!manager) return nullptr;
  auto effect = manager->Spawn(wrapperTemplate);
  if (!effect) return nullptr;
  auto position = GetTransform().GetPosition();
  if (anchors_ != nullptr && anchors_->Contains(anchorType)) position.z = anchors_->GetPositionZ(anchorType);
  effect->GetTransform().SetPosition(position);
  return effect;
}

void ExplosionVfxSpawner::Describe(engine::ComponentType<ExplosionVfxSpawner>& type) {
  type.Field("vfxTemplate", &ExplosionVfxSpawner::vfxTemplate)
      .Field("anchorType", &ExplosionVfxSpawner::anchorType)
      .Field("vfxTemplateName", &ExplosionVfxSpawner::vfxTemplateName)
      .Operation("Spawn", &ExplosionVfxSpawner::SpawnWired);
}

void RegisterExplosionVfxSpawner() {
  engine::ComponentRegistry::RegisterOnce<ExplosionVfxSpawner>("ExplosionVfxSpawner");
}

}  // namespace quillmoor::terrain
