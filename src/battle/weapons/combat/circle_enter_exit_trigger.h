#pragma once
// Reports the objects that enter and leave a circle around the weapon, once each: every physics
// step while active it overlaps the circle and raises "onEnteredTrigger" with the collision
// reporters of the colliders that came in, then "onExitedTrigger" with those of the colliders
// that left. Switching it off reports every covered collider as exited (also when there is none).
// Scene file type "CircleEnterExitTrigger", fields "isActive" (true), "triggerRadius",
// "contactFilter", "onEnteredTrigger", "onExitedTrigger". Main thread only.

#include <memory>
#include <vector>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::weapons {

using TriggerReporters = std::vector<std::shared_ptr<foundation::CollisionReporter2D>>;
using EngineEventTriggerData = WiredArgumentEvent<TriggerReporters>;

class CircleEnterExitTrigger : public engine::Component,
                               public IInitializable,
                               public IDeinitializable,
                               public IFixedUpdatable,
                               public IActivatable {
 public:
  static constexpr int InitialCapacity = 5;

  static void Describe(engine::ComponentType<CircleEnterExitTrigger>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void CustomFixedUpdate(float fixedDeltaTime) override;

  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override;

  float TriggerRadius() const noexcept { return trigger_radius_; }
  void SetTriggerRadius(float radius) noexcept { trigger_radius_ = radius; }
  engine::ContactFilter2D& ContactFilter() noexcept { return contact_filter_; }
  EngineEventTriggerData& OnEnteredTrigger() noexcept { return on_entered_trigger_; }
  EngineEventTriggerData& OnExitedTrigger() noexcept { return on_exited_trigger_; }
  int CoveredCount() const noexcept { return static_cast<int>(covered_colliders_.size()); }

 private:
  void Step();
  static void AddReporter(engine::Collider2D* collider, TriggerReporters& reporters);

  bool is_active_ = true;
  float trigger_radius_ = 0.0f;
  engine::ContactFilter2D contact_filter_ = [] {
    engine::ContactFilter2D filter;
    filter.useTriggers = false;
    return filter;
  }();
  EngineEventTriggerData on_entered_trigger_;
  EngineEventTriggerData on_exited_trigger_;
  std::vector<engine::Handle<engine::Collider2D>> covered_colliders_;
  std::vector<engine::Collider2D*> unfiltered_cast_results_;
  std::vector<engine::Collider2D*> entered_colliders_;
  std::vector<engine::Handle<engine::Collider2D>> exited_colliders_;
  int number_of_cast_results_ = 0;
  TriggerReporters entered_collision_reporters_;
  TriggerReporters exited_collision_reporters_;
  bool initial_active_state_ = true;
};

}  // namespace quillmoor::weapons
