#pragma once
// Smoke and fire as health falls: the first authored entry whose health fraction lies above the
// vehicle's current fraction is shown (any earlier one killed first); with none above it nothing
// changes. The vehicle calls TryShowEffects after every damage and KillEffects then TryShowEffects
// after every heal. Template type "HealthDependentEffectsController", field
// "healthDependentEffects": [{"effectRatio": float, "effectId": text}]. Main thread only.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/vehicles/effects/skin_effects.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

struct HealthDependentEffect {
  float effectRatio = 0.0f;
  std::string effectId;
};
void to_json(nlohmann::json& json, const HealthDependentEffect& value);
void from_json(const nlohmann::json& json, HealthDependentEffect& value);

class HealthDependentEffectsController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<HealthDependentEffectsController>& type);

  // `tankSkin` must outlive the controller's use (until Deinitialize).
  void Initialize(ISkinEffects* tankSkin);
  void Deinitialize() noexcept { current_skin_ = nullptr; }
  void TryShowEffects(float maxHealth, float currentHealth);
  void KillEffects();
  bool IsShowing() const noexcept { return is_showing_; }

  const std::vector<HealthDependentEffect>& Entries() const noexcept { return entries_; }
  void SetEntries(std::vector<HealthDependentEffect> entries) { entries_ = std::move(entries); }

 private:
  std::vector<HealthDependentEffect> entries_;
  ISkinEffects* current_skin_ = nullptr;
  bool is_showing_ = false;
};

}  // namespace quillmoor::vehicles
