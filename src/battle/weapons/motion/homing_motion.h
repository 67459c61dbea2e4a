#pragma once
// A missile that turns toward its target: launched like an arc (gravity, wind and the remote
// "Gravity" and "MaxSpeed" with the distance bonus), it keeps the speed gravity and wind give it
// and turns only its direction toward the target, smoothly by "rotationConfig" each step. The
// target comes from the current iteration's payload: a live collider (its bounds' centre) or a
// fixed point; any other payload is refused at Initialize.
//
// Template type "HomingMotion"; the fields of "ArcMotion" plus "rotationConfig". Its preview type
// is refused: a homing weapon serves as a secondary motion or without a preview. Main thread only.

#include <memory>

#include "battle/weapons/motion/arc_motion.h"
#include "battle/weapons/motion/homing_target.h"
#include "foundation/effects/smooth_translation_helper.h"

namespace quillmoor::weapons {

class HomingMotion : public ArcMotion {
 public:
  static void Describe(engine::ComponentType<HomingMotion>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  weapons::TrajectoryViewType TrajectoryViewType() const override;
  void Launch(engine::Vector2 direction) override;

  const IHomingTarget* Target() const noexcept { return target_.get(); }
  void SetRotationConfig(const foundation::SmoothTranslationConfig& config) noexcept { rotation_config_ = config; }

 protected:
  void UpdateVelocityInternal(float deltaTime) override;
  // Along the velocity whenever velocity rotation is on, translation or not.
  void UpdateRotationInternal(float deltaTime) override;

 private:
  foundation::SmoothTranslationConfig rotation_config_;
  engine::Vector2 current_angular_velocity_;
  std::unique_ptr<IHomingTarget> target_;
};

}  // namespace quillmoor::weapons
