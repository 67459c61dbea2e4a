#include "battle/weapons/utility/weapon_vfx_spawner.h"

#include <cmath>

#include "battle/terrain/motion_resolver.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/particles/particle_exceptions.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::weapons {
namespace {

constexpr float kRadToDeg = 57.29577951f;

// The signed angle from up to `direction`, in degrees (counter-clockwise positive).
float AngleFromUp(engine::Vector2 direction) {
  if (direction.x == 0.0f && direction.y == 0.0f) return 0.0f;
  return std::atan2(direction.y, direction.x) * kRadToDeg - 90.0f;
}

}  // namespace

void WeaponVfxSpawner::Describe(engine::ComponentType<WeaponVfxSpawner>& type) {
  type.Field("vfxTemplate", &WeaponVfxSpawner::vfx_template_)
      .Field("startDelay", &WeaponVfxSpawner::start_delay_, engine::kNonNegative)
      .Field("spawnOnInit", &WeaponVfxSpawner::spawn_on_init_)
      .Field("stopOnDeinitialize", &WeaponVfxSpawner::stop_on_deinitialize_)
      .Field("isImportant", &WeaponVfxSpawner::is_important_)
      .Field("createAsChild", &WeaponVfxSpawner::create_as_child_)
      .Field("alignmentType", &WeaponVfxSpawner::alignment_type_)
      .Field("customDirection", &WeaponVfxSpawner::custom_direction_)
      .Operation("Spawn", static_cast<void (WeaponVfxSpawner::*)()>(&WeaponVfxSpawner::Spawn))
      .Operation("StopVfx", &WeaponVfxSpawner::StopVfx);
}

void WeaponVfxSpawner::Initialize(const WeaponComponentData& data) {
  weapon_data_ = &data;
  if (spawn_on_init_ && data.ShotData) StartSpawn(data.ShotData->CurrentIteration().SpawnPosition());
}

void WeaponVfxSpawner::Spawn() { StartSpawn(GetTransform().GetPosition().XY()); }

void WeaponVfxSpawner::Spawn(const ContactData& contactData) { StartSpawn(contactData.Point()); }

void WeaponVfxSpawner::StartSpawn(engine::Vector2 point) {
  if (start_delay_ > 0.0f) {
    engine::Tweens::DelayedCall(
        start_delay_, [this, point] { SpawnVfx(point); }, false)
        .SetId(static_cast<const void*>(this));
  } else {
    SpawnVfx(point);
  }
}

void WeaponVfxSpawner::SpawnVfx(engine::Vector2 spawnPosition) {
  foundation::IParticleSystemsManager* manager = manager_;
  std::shared_ptr<foundation::IParticleSystemsManager> cached;
  if (manager == nullptr) {
    cached = foundation::CachedServices::ParticleSystemsManager();
    manager = cached.get();
  }
  // Effects switched off (or no effect service at all): nothing to show, and nothing wrong.
  if (manager == nullptr || !manager->IsParticlesSpawnEnabled()) return;
  const auto object = engine::LoadTemplate(vfx_template_);
  const auto wrapperTemplate = object ? object->GetComponent<foundation::ParticleSystemWrapper>() : nullptr;
  if (!wrapperTemplate) throw foundation::TemplateIsNotParticleEffectException(vfx_template_);
  vfx_wrapper_ =
      manager->Spawn(wrapperTemplate, &GetTransform(), foundation::PoolHolder::GameplayPool(), nullptr, is_important_);
  if (!vfx_wrapper_) return;  // the service's cap on ordinary effects dropped it
  engine::Transform& effect = vfx_wrapper_->GetTransform();
  if (!create_as_child_ && weapon_data_ != nullptr && weapon_data_->WeaponParent != nullptr)
    effect.SetParent(weapon_data_->WeaponParent, true);
  float angle = effect.GetRotation();
  switch (alignment_type_) {
    case AlignmentType::CustomDirection: angle = AngleFromUp(custom_direction_); break;
    case AlignmentType::WeaponDirection:
      if (create_as_child_)
        angle = GetTransform().GetRotation();
      else if (weapon_data_ != nullptr && weapon_data_->ShotData)
        angle = AngleFromUp(weapon_data_->ShotData->CurrentIteration().AimVector());
      break;
    case AlignmentType::TerrainNormal:
      if (weapon_data_ != nullptr && weapon_data_->MotionResolver != nullptr) {
        const auto* resolver = weapon_data_->MotionResolver;
        angle = resolver->ResolveRotation(resolver->GetNearestSplinePosition({spawnPosition.x, spawnPosition.y, 0.0f}));
      }
      break;
    case AlignmentType::None: break;
  }
  effect.SetPositionAndRotation({spawnPosition.x, spawnPosition.y, GetTransform().GetPosition().z}, angle);
}

void WeaponVfxSpawner::StopVfx() {
  if (vfx_wrapper_) vfx_wrapper_->Stop();
}

void WeaponVfxSpawner::Deinitialize() {
  is_active_ = true;
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (vfx_wrapper_) {
    if (create_as_child_ && weapon_data_ != nullptr && weapon_data_->WeaponParent != nullptr)
      vfx_wrapper_->GetTransform().SetParent(weapon_data_->WeaponParent, true);
    if (stop_on_deinitialize_) vfx_wrapper_->Stop();
  }
  vfx_wrapper_.reset();
  weapon_data_ = nullptr;
}

}  // namespace quillmoor::weapons
