#pragma once
// Ends a weapon that has left the level: once its object is beyond the left or right edge of the
// weapon bounds, or below their floor, the weapon leaves its shot and is removed, so a shot that
// misses everything still completes. Above the bounds is allowed (a high arc comes back down),
// except for a weapon that never falls (a beam, a straight strike): with "endAboveTop" it ends there
// too, or a shot fired upwards would fly for ever. Bounds of zero size mean none. Template type
// "WeaponBoundsLimit", fields "isActive" (true), "endAboveTop" (false). Main thread only.

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class WeaponBoundsLimit : public engine::Component,
                          public IInitializable,
                          public IFixedUpdatable,
                          public IActivatable,
                          public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<WeaponBoundsLimit>& type);

  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void Deinitialize() override;

  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  // Whether a point lies outside the sides or below the floor of non-empty bounds (or above their
  // top, with `aboveTop`).
  static bool IsOutside(const foundation::Bounds& bounds, engine::Vector3 position, bool aboveTop = false);

 private:
  bool is_active_ = true;
  bool end_above_top_ = false;
  bool authored_active_ = true;
  bool in_use_ = false;
  foundation::Bounds bounds_;
};

}  // namespace quillmoor::weapons
