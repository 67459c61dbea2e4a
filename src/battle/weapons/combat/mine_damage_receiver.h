#pragma once
// Lets a mine react to any damage: every hit, fatal or not, raises the template-wired
// "onDamaged" event (the mine's detonation). It never runs out of health and takes at most 1 per
// hit. Scene file type "MineDamageReceiver". Main thread only.

#include "battle/contracts/weapons/damage.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::weapons {

class MineDamageReceiver : public engine::Component, public IDamageReceiver {
 public:
  static void Describe(engine::ComponentType<MineDamageReceiver>& type);

  bool IsEmptyHealthPoints() const override { return false; }
  int CurrentHealthPoints() const override { return 1; }
  void ApplyDamage(const DamageDataPtr& damageData) override;
  void ApplyFatalDamage() override;
  void ProcessDamage();

  engine::WiredEvent& OnDamaged() noexcept { return on_damaged_; }

 private:
  engine::WiredEvent on_damaged_;
};

}  // namespace quillmoor::weapons
