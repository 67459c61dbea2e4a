#pragma once
// An arc that slides sideways off its path: it flies the arc of an unshifted twin and sits a
// growing offset along its own right axis away from it. When the current iteration carries a
// ShiftPayload, Initialize tweens the offset from 0 to MaxShiftValue over ShiftTime seconds
// (in-out sine, the tween's id being this motion); without one the offset stays 0.
//
// Template type "ShiftedArcMotion", the fields of "ArcMotion". Main thread only.

#include "battle/weapons/motion/arc_motion.h"

namespace quillmoor::weapons {

class ShiftedArcMotion : public ArcMotion {
 public:
  static void Describe(engine::ComponentType<ShiftedArcMotion>& type);

  void Initialize(const WeaponComponentData& data) override;
  // The arc's, then the shift tween is killed.
  void Deinitialize() override;

  float Shift() const noexcept { return shift_; }
  // Where the unshifted twin is.
  engine::Vector2 UnshiftedPosition() const noexcept { return position_; }

 protected:
  // position += Translation; the object goes to position + right axis × shift, at depth 0.
  void UpdatePositionInternal(float deltaTime) override;
  void OnDestroy() override;

 private:
  float shift_ = 0.0f;
  engine::Vector2 position_;
};

}  // namespace quillmoor::weapons
