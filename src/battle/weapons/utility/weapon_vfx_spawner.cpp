/*
 * Spawns a particle effect for a weapon, at once or after a delay, and places it by anchor, aim or
 * terrain. Every request goes through StartSpawn, which fixes the point, and then SpawnVfx, which
 * gets the effect from the particle service, parents it and sets its position and rotation. The
 * weapon data is kept as a pointer from Initialize to Deinitialize, so it must outlive that span;
 * the placement code copes with its absence. The screen-centred variant only moves the point
 * before the same steps run.
 */
#include "battle/weapons/utility/weapon_vfx_spawner.h"

#include <cmath>

#include "battle/level/weapon_camera_controller.h"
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
  // A zero vector has no direction; without this test, atan2(0, 0) would give 0 and the result
  // would be -90.
  if (direction.x == 0.0f && direction.y == 0.0f) return 0.0f;
  // Up (0, 1) gives 90 - 90 = 0, right (1, 0) gives -90 and left (-1, 0) gives 90. The result is
  // not wrapped to -180..180: (-1, -1) gives -135 - 90 = -225, the same rotation as 135.
  return std::atan2(direction.y, direction.x) * kRadToDeg - 90.0f;
}

}  // namespace

void WeaponVfxSpawner::Describe(engine::ComponentType<WeaponVfxSpawner>& type) { DescribeSpawner(type); }

float SpawnPlacement::Angle(float current, engine::Vector2 point, const engine::Transform& spawner,
                            const WeaponComponentData* data) const {
  switch (alignmentType) {
    case AlignmentType::CustomDirection: return AngleFromUp(customDirection);
    case AlignmentType::WeaponDirection:
      // A child effect follows the spawner's rotation; a free one is turned along the shot's aim.
      // With no shot data the rotation stays as it was.
      if (createAsChild) return spawner.GetRotation();
      if (data != nullptr && data->ShotData) return AngleFromUp(data->ShotData->CurrentIteration().AimVector());
      return current;
    case AlignmentType::TerrainNormal:
      if (data != nullptr && data->MotionResolver != nullptr) {
        const auto* resolver = data->MotionResolver;
        // The rotation is taken at the spline position nearest to the point, so the point need not
        // lie on the terrain.
        return resolver->ResolveRotation(resolver->GetNearestSplinePosition({point.x, point.y, 0.0f}));
      }
      return current;
    case AlignmentType::None: break;
  }
  return current;
}

engine::Vector3 SpawnPlacement::Position(engine::Vector2 point, const engine::Transform& spawner,
                                         const WeaponComponentData* data) const {
  if (useCustomAnchor && data != nullptr && data->Anchors != nullptr && data->Anchors->Contains(customAnchorType))
    return {point.x, point.y, data->Anchors->GetPositionZ(customAnchorType)};
  return {point.x, point.y, spawner.GetPosition().z};
}

void WeaponVfxSpawner::Initialize(const WeaponComponentData& data) {
  weapon_data_ = &data;
  // Uses the shot's spawn position and not this object's transform; without shot data nothing is
  // spawned here.
  if (spawn_on_init_ && data.ShotData) StartSpawn(data.ShotData->CurrentIteration().SpawnPosition());
}

void WeaponVfxSpawner::Spawn() { StartSpawn(GetTransform().GetPosition().XY()); }

void WeaponVfxSpawner::Spawn(const ContactData& contactData) { StartSpawn(contactData.Point()); }

void WeaponVfxSpawner::StartSpawn(engine::Vector2 point) {
  if (start_delay_ > 0.0f) {
    // The point is fixed now, but the spawner's height and rotation are read when the call fires.
    // The callback captures this, so Deinitialize has to kill it by the id set below.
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
    // The shared pointer is held in a local for the whole call, so the service cannot go away
    // while the raw pointer is in use.
    cached = foundation::CachedServices::ParticleSystemsManager();
    manager = cached.get();
  }
  // Effects switched off (or no effect service at all): nothing to show, and nothing wrong.
  if (manager == nullptr || !manager->IsParticlesSpawnEnabled()) return;
  const auto object = engine::LoadTemplate(vfx_template_);
  const auto wrapperTemplate = object ? object->GetComponent<foundation::ParticleSystemWrapper>() : nullptr;
  // Thrown both when the template does not load and when it has no particle wrapper. It comes
  // after the test above, so a wrong name goes unnoticed while effects are switched off.
  if (!wrapperTemplate) throw foundation::TemplateIsNotParticleEffectException(vfx_template_);
  vfx_wrapper_ =
      manager->Spawn(wrapperTemplate, &GetTransform(), foundation::PoolHolder::GameplayPool(), nullptr, is_important_);
  if (!vfx_wrapper_) return;  // the service's cap on ordinary effects dropped it
  engine::Transform& effect = vfx_wrapper_->GetTransform();
  // An effect that is not a child moves to the weapon's parent, so it does not travel with the
  // spawner. Position and rotation are set after this, once the final parent is in place.
  if (!create_as_child_ && weapon_data_ != nullptr && weapon_data_->WeaponParent != nullptr)
    effect.SetParent(weapon_data_->WeaponParent, true);
  const SpawnPlacement placement = Placement();
  effect.SetPositionAndRotation(placement.Position(spawnPosition, GetTransform(), weapon_data_),
                                placement.Angle(effect.GetRotation(), spawnPosition, GetTransform(), weapon_data_));
}

void WeaponVfxSpawner::StopVfx() {
  if (vfx_wrapper_) vfx_wrapper_->Stop();
}

void WeaponVfxSpawner::Deinitialize() {
  is_active_ = true;
  // Comes first, so a delayed spawn cannot fire after the weapon data is gone.
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (vfx_wrapper_) {
    // A child effect is moved off the spawner before the weapon goes; with stopOnDeinitialize off
    // it can then play on under the weapon's parent. This reads weapon_data_, which is why that is
    // cleared last.
    if (create_as_child_ && weapon_data_ != nullptr && weapon_data_->WeaponParent != nullptr)
      vfx_wrapper_->GetTransform().SetParent(weapon_data_->WeaponParent, true);
    if (stop_on_deinitialize_) vfx_wrapper_->Stop();
  }
  vfx_wrapper_.reset();
  weapon_data_ = nullptr;
}

void ScreenCenteredVfxSpawner::Describe(engine::ComponentType<ScreenCenteredVfxSpawner>& type) {
  DescribeSpawner(type);
  type.Field("centerOnScreenVertically", &ScreenCenteredVfxSpawner::center_on_screen_vertically_)
      .Field("centerOnScreenHorizontally", &ScreenCenteredVfxSpawner::center_on_screen_horizontally_);
}

engine::Vector2 ScreenCenteredVfxSpawner::CenteredPoint(engine::Vector2 point) const {
  const WeaponComponentData* data = Data();
  const level::WeaponCameraController* cameras = data != nullptr ? data->WeaponCameraController : nullptr;
  // With no active camera there is no view to centre on, and the point is returned unchanged.
  if (cameras == nullptr || cameras->ActiveCameras().empty()) return point;
  const engine::Vector2 view = cameras->LastActiveCameraPosition();
  // Each switch replaces one axis: for a point (3, 1) and a view at (10, 5), vertical alone gives
  // (3, 5), and both give (10, 5).
  if (center_on_screen_vertically_) point.y = view.y;
  if (center_on_screen_horizontally_) point.x = view.x;
  return point;
}

void ScreenCenteredVfxSpawner::SpawnVfx(engine::Vector2 spawnPosition) {
  // The class name in the call is needed, as a plain SpawnVfx would call this method again without
  // end. The base also uses the moved point to find the terrain rotation.
  WeaponVfxSpawner::SpawnVfx(CenteredPoint(spawnPosition));
}

}  // namespace quillmoor::weapons
