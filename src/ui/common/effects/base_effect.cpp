/*
 * Ends created particle effects and passes spawn, stop and kill requests on to effects chosen by
 * id. Stop and Kill run their hook while created_ is still set and then clear it, so a repeated
 * call runs the hook but finds no effect to end.
 */
#include "ui/common/effects/base_effect.h"

#include "engine/scene/game_object.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::ui {

void BaseEffect::Stop() {
  BeforeStop();
  if (created_) created_->Stop();
  created_.reset();
}

void BaseEffect::Kill() {
  BeforeKill();
  // Taken out of the member first, so CreatedEffect() is already null while the manager or Destroy
  // deals with the effect.
  auto effect = std::move(created_);
  created_.reset();
  if (!effect) return;
  if (auto manager = foundation::CachedServices::ParticleSystemsManager()) {
    manager->Kill(effect);
    return;
  }
  if (auto* object = effect->TryGetGameObject(); object != nullptr && !object->IsDestroyed()) engine::Destroy(*object);
}

template <class F>
void BaseEffectsController::ForEach(const std::string& effectId, F action) {
  if (effectId.empty()) throw BaseEffectException("Wrong effect type - " + effectId);
  // Effects() returns its list by value, so an action that alters the controller's list does not
  // disturb this loop.
  for (const auto& effect : Effects())
    if (effect && effect->EffectId() == effectId) action(*effect);
}

void BaseEffectsController::SpawnEffects(const std::string& effectId) {
  ForEach(effectId, [](BaseEffect& effect) { effect.Spawn(); });
}

void BaseEffectsController::StopEffects(const std::string& effectId) {
  ForEach(effectId, [](BaseEffect& effect) { effect.Stop(); });
}

void BaseEffectsController::KillEffects(const std::string& effectId) {
  ForEach(effectId, [](BaseEffect& effect) { effect.Kill(); });
}

}  // namespace quillmoor::ui
