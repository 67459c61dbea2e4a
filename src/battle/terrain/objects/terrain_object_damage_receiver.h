#pragma once
// The hit points of a ground object. Weapons and damage zones take them through IDamageReceiver;
// the owning object hears of every hit through OnDamaged and decides what a hit means (break, die,
// explode). No clamp here: the damage dealers never give more than the current hit points. File
// type "TerrainObjectDamageReceiver", wired operations "ApplyFatalDamage" and "ProcessDamage".
// Main thread only.

#include <cstdint>
#include <functional>

#include "battle/contracts/weapons/damage.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::terrain {

class TerrainObjectDamageReceiver : public engine::Component, public weapons::IDamageReceiver {
 public:
  static void Describe(engine::ComponentType<TerrainObjectDamageReceiver>& type);

  // Both counts become `maxHealthPoints`.
  void Initialize(std::int32_t maxHealthPoints);

  // Below 1.
  bool IsEmptyHealthPoints() const override { return current_health_points_ < 1; }
  int CurrentHealthPoints() const override { return current_health_points_; }
  std::int32_t MaxHealthPoints() const noexcept { return max_health_points_; }
  // A record of 0 (or none) does nothing; otherwise the hit points drop by the clamped damage and
  // OnDamaged is raised.
  void ApplyDamage(const weapons::DamageDataPtr& damageData) override;
  // 0 hit points and OnDamaged, even at 0 already.
  void ApplyFatalDamage() override;
  // OnDamaged only.
  void ProcessDamage();

  int SubscribeOnDamaged(std::function<void()> callback) { return on_damaged_.Subscribe(std::move(callback)); }
  void UnsubscribeOnDamaged(int token) { on_damaged_.Unsubscribe(token); }

 private:
  std::int32_t max_health_points_ = 0;
  std::int32_t current_health_points_ = 1;
  foundation::CallbackList<> on_damaged_;
};

}  // namespace quillmoor::terrain
