/*
 * Tests the weapon's position against bounds copied at initialization and, on the first fixed
 * update outside them, tells the parent Weapon to prepare for destruction. Initialize arms the
 * test; Deinitialize disarms it.
 */
#include "battle/weapons/shots/weapon_bounds_limit.h"

#include "battle/weapons/core/weapon.h"

namespace quillmoor::weapons {

void WeaponBoundsLimit::Describe(engine::ComponentType<WeaponBoundsLimit>& type) {
  type.Field("isActive", &WeaponBoundsLimit::is_active_)
      .Field("endAboveTop", &WeaponBoundsLimit::end_above_top_)
      .Operation("SetIsActive", &WeaponBoundsLimit::SetIsActive);
}

bool WeaponBoundsLimit::IsOutside(const foundation::Bounds& bounds, engine::Vector3 position, bool aboveTop) {
  const engine::Vector3 size = bounds.Size();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  return position.x < bounds.min.x || position.x > bounds.max.x || position.y < bounds.min.y ||
         (aboveTop && position.y > bounds.max.y);
}

void WeaponBoundsLimit::Initialize(const WeaponComponentData& data) {
  // SetIsActive may change the flag during play, so the starting value is kept for Deinitialize to
  // restore.
  authored_active_ = is_active_;
  bounds_ = data.WeaponBounds;
  in_use_ = true;
}

void WeaponBoundsLimit::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!in_use_ || !is_active_ || !IsOutside(bounds_, GetTransform().GetPosition(), end_above_top_)) return;
  // Cleared before the call, so one Initialize leads to at most one PrepareToDestroy.
  in_use_ = false;
  if (const auto weapon = GetComponentInParent<Weapon>(true)) weapon->PrepareToDestroy();
}

void WeaponBoundsLimit::Deinitialize() {
  is_active_ = authored_active_;
  in_use_ = false;
}

}  // namespace quillmoor::weapons
