/*
 * Spawns the tank skin's effects through one shared sequence in TankSkinEffectBase, with
 * subclasses deciding importance and what happens to the instance before it plays.
 */
#include "battle/vehicles/effects/tank_skin_effects.h"

#include "battle/vehicles/effects/effect_exceptions.h"
#include "engine/scene/game_object.h"

namespace quillmoor::vehicles {

void TankSkinEffectBase::Spawn() {
  // Without a particle service (tools, headless tests of other parts) there is nothing to show;
  // only a service that refuses is a failure.
  if (!CreatedEffect() && !ParticleService()) return;
  if (!CreatedEffect()) {
    engine::Transform* transform = transform_.Get();
    // The transform is moved before spawning, so the instance starts at its layer's depth.
    if (transform != nullptr && Anchors() != nullptr) Anchors()->SetGlobalPositionZ(*transform, anchor_type_);
    SetCreatedEffect(SpawnInstance(transform, IsImportant()));
  }
  if (ColorScheme() != nullptr) TryApplyColorScheme(*ColorScheme());
  const auto instance = CreatedEffect();
  // Reached without an instance only when the service exists but gave none; a missing service
  // returned earlier.
  if (!instance) throw TankSkinEffectException("Effect can not be spawn");
  // Runs on every Spawn, also for a reused instance, so an override must bear repeated calls. It
  // comes before Play so that particles start with the final parent and rotation.
  AfterSpawn(*instance);
  instance->Play();
}

void TankSkinAnchorEffect::Describe(engine::ComponentType<TankSkinAnchorEffect>& type) {
  // All kinds store their transform in the same base member; only the template's field name
  // differs, "effectAnchor" here and "effectRoot" in the others.
  DescribeSkinEffect(type, "effectAnchor");
  type.Field("isImportant", &TankSkinAnchorEffect::is_important_);
}

void TankSkinAnchorEffect::AfterSpawn(foundation::ParticleSystemWrapper& instance) {
  instance.GetTransform().SetParent(nullptr, true);
}

void TankSkinRootEffect::Describe(engine::ComponentType<TankSkinRootEffect>& type) {
  DescribeSkinEffect(type, "effectRoot");
  type.Field("isImportant", &TankSkinRootEffect::is_important_);
}

void TankSkinBoosterEffect::Describe(engine::ComponentType<TankSkinBoosterEffect>& type) {
  DescribeSkinEffect(type, "effectRoot");
  type.Field("isRotationReset", &TankSkinBoosterEffect::is_rotation_reset_);
}

void TankSkinBoosterEffect::AfterSpawn(foundation::ParticleSystemWrapper& instance) {
  if (is_rotation_reset_) instance.GetTransform().SetRotation(0.0f);
}

}  // namespace quillmoor::vehicles
