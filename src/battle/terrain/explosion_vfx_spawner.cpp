#include "battle/terrain/explosion_vfx_spawner.h"

#include <typeindex>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::terrain {

std::shared_ptr<foundation::ParticleSystemWrapper> ExplosionVfxSpawner::Spawn() {
  if (!vfxTemplate) return nullptr;
  auto manager = manager_ ? manager_ : foundation::CachedServices::ParticleSystemsManager();
  if (!manager) return nullptr;
  auto effect = manager->Spawn(vfxTemplate);
  if (!effect) return nullptr;
  auto position = GetTransform().GetPosition();
  if (anchors_ != nullptr && anchors_->Contains(anchorType)) position.z = anchors_->GetPositionZ(anchorType);
  effect->GetTransform().SetPosition(position);
  return effect;
}

void ExplosionVfxSpawner::Describe(engine::ComponentType<ExplosionVfxSpawner>& type) {
  type.Field("vfxTemplate", &ExplosionVfxSpawner::vfxTemplate)
      .Field("anchorType", &ExplosionVfxSpawner::anchorType)
      .Operation("Spawn", &ExplosionVfxSpawner::SpawnWired);
}

void RegisterExplosionVfxSpawner() {
  engine::ComponentRegistry::RegisterOnce<ExplosionVfxSpawner>("ExplosionVfxSpawner");
}

}  // namespace quillmoor::terrain
