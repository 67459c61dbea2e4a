/*
 * Picks one damage effect from the authored list by the vehicle's health fraction and shows it
 * through the skin. The list's order decides between several matches, so entries should run from
 * the lowest ratio to the highest.
 */
#include "battle/vehicles/effects/health_dependent_effects.h"

namespace quillmoor::vehicles {

void to_json(nlohmann::json& json, const HealthDependentEffect& value) {
  json = {{"effectRatio", value.effectRatio}, {"effectId", value.effectId}};
}

void from_json(const nlohmann::json& json, HealthDependentEffect& value) {
  // A missing ratio becomes 0, which lies above no fraction of zero or more, so such an entry
  // never shows.
  value.effectRatio = json.value("effectRatio", 0.0f);
  value.effectId = json.value("effectId", std::string());
}

void HealthDependentEffectsController::Describe(engine::ComponentType<HealthDependentEffectsController>& type) {
  type.Field("healthDependentEffects", &HealthDependentEffectsController::entries_);
}

void HealthDependentEffectsController::Initialize(ISkinEffects* tankSkin) {
  current_skin_ = tankSkin;
  is_showing_ = false;
}

void HealthDependentEffectsController::TryShowEffects(float maxHealth, float currentHealth) {
  const float ratio = currentHealth / maxHealth;
  for (const auto& entry : entries_) {
    // With ratios 0.3 and 0.6 and health 50 of 100, 0.3 is skipped and 0.6 shows; at 20 of 100,
    // 0.3 wins. A 0/0 fraction is NaN and matches nothing.
    if (!(entry.effectRatio > ratio)) continue;
    KillEffects();
    if (current_skin_ != nullptr) current_skin_->SpawnEffects(entry.effectId);
    is_showing_ = true;
    return;
  }
}

void HealthDependentEffectsController::KillEffects() {
  if (current_skin_ != nullptr)
    for (const auto& entry : entries_) current_skin_->KillEffects(entry.effectId);
  is_showing_ = false;
}

}  // namespace quillmoor::vehicles
