/*
 * Takes an effect's particle instance from spawning to stopping or killing, and lets a controller
 * do the same for the effects that share an id. The instance is held in created_, and both ways of
 * ending it empty that field before touching the instance, so a finish callback arriving during
 * the call finds nothing to act on. Instances use the shared gameplay pool.
 */
#include "foundation/effects/base_effects.h"

#include "engine/scene/game_object.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::foundation {

std::shared_ptr<IParticleSystemsManager> BaseEffect::ParticleService() {
  return CachedServices::ParticleSystemsManager();
}

std::shared_ptr<ParticleSystemWrapper> BaseEffect::SpawnInstance(engine::Transform* root, bool isImportant) {
  const auto service = ParticleService();
  if (!service) return nullptr;
  // The callback captures a handle and checks it, so it copes with an effect that is gone when the
  // particles finish.
  const engine::Handle<BaseEffect> self(std::static_pointer_cast<BaseEffect>(shared_from_this()));
  return service->Spawn(
      template_, root, PoolHolder::GameplayPool(),
      [self](ParticleSystemWrapper& finished) {
        // Only the instance this effect still holds: an old one finishing late must not stop a new one.
        if (BaseEffect* effect = self.Get(); effect != nullptr && effect->created_.get() == &finished) effect->Stop();
      },
      isImportant);
}

void BaseEffect::Stop() {
  BeforeStop();
  // With created_ already empty, a finish callback run by this call fails its identity check and
  // does not enter Stop again.
  if (auto instance = std::move(created_)) instance->Stop();
}

void BaseEffect::Kill() {
  BeforeKill();
  // Forgotten first: the kill runs the finish callback.
  auto instance = std::move(created_);
  if (!instance) return;
  if (const auto service = ParticleService()) {
    service->Kill(instance);
    return;
  }
  // Without the service nobody takes the instance back: it must not stay in the scene.
  if (auto* object = instance->TryGetGameObject(); object != nullptr && !object->IsDestroyed())
    engine::Destroy(*object);
}

std::vector<std::shared_ptr<BaseEffect>> BaseEffectsController::GetEffectsById(const std::string& effectId) const {
  // An empty id is an error, but an id that matches nothing gives an empty list, and the group
  // calls then do nothing.
  if (effectId.empty()) throw BaseEffectException("Wrong effect type - " + effectId);
  std::vector<std::shared_ptr<BaseEffect>> result;
  for (const auto& effect : Effects())
    if (effect && effect->EffectId() == effectId) result.push_back(effect);
  return result;
}

void BaseEffectsController::SpawnEffects(const std::string& effectId) {
  // The loop runs over a separate list of shared pointers, so a spawn that changes the
  // controller's effects does not disturb it.
  for (const auto& effect : GetEffectsById(effectId)) effect->Spawn();
}

void BaseEffectsController::StopEffects(const std::string& effectId) {
  for (const auto& effect : GetEffectsById(effectId)) effect->Stop();
}

void BaseEffectsController::KillEffects(const std::string& effectId) {
  for (const auto& effect : GetEffectsById(effectId)) effect->Kill();
}

void BaseEffectsController::SpawnEffects(const std::vector<std::string>& effectIds) {
  // Ids run in list order: a repeated id spawns its effects again, and an empty one throws after
  // the earlier ids have already run.
  for (const auto& id : effectIds) SpawnEffects(id);
}

void BaseEffectsController::StopEffects(const std::vector<std::string>& effectIds) {
  for (const auto& id : effectIds) StopEffects(id);
}

void BaseEffectsController::KillEffects(const std::vector<std::string>& effectIds) {
  for (const auto& id : effectIds) KillEffects(id);
}

}  // namespace quillmoor::foundation
