#pragma once
// Weapon components that count and watch.
//
// TurnsCountdown ("turnsToActivate" 4, "onActivate"): the given number of turn starts after the
// weapon started, it raises once (a countdown of 1 fires at the first turn start).
// BoundsChecker ("isActive" true, "checkInterval" 0.1 s, "onOutOfBounds"): every interval, raises
// while the weapon stands outside the level's box.
// GroundedObject ("activateOnInit", "onActivated"; operations "Activate", "Stick"): stays on the
// ground, turned to its slope, and follows every crater cut under it.
// Main thread only.

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::weapons {

class TurnsCountdown : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<TurnsCountdown>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void SetTurnsToActivate(int turns) noexcept { turns_to_activate_ = turns; }
  int Counter() const noexcept { return counter_; }
  engine::WiredEvent& OnActivate() noexcept { return on_activate_; }

 private:
  void Unsubscribe();

  int turns_to_activate_ = 4;
  engine::WiredEvent on_activate_;
  level::IReadOnlyLevelFlowEvents* flow_ = nullptr;
  int token_ = 0;
  int counter_ = 0;
};

class BoundsChecker : public engine::Component,
                      public IInitializable,
                      public IFixedUpdatable,
                      public IActivatable,
                      public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<BoundsChecker>& type);
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  engine::WiredEvent& OnOutOfBounds() noexcept { return on_out_of_bounds_; }

 private:
  bool is_active_ = true;
  float check_interval_ = 0.1f;
  engine::WiredEvent on_out_of_bounds_;
  float current_check_interval_ = 0.0f;
  foundation::Bounds weapon_bounds_;
};

class GroundedObject : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<GroundedObject>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void Activate();
  void Stick();
  bool IsActive() const noexcept { return is_active_; }

 private:
  bool activate_on_init_ = false;
  engine::WiredEvent on_activated_;
  bool is_active_ = false;
  const WeaponComponentData* data_ = nullptr;
  int token_ = 0;
};

}  // namespace quillmoor::weapons
