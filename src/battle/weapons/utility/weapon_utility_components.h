#pragma once
// Small weapon components that reach the battle's feedback hub.
//
// ShakeInitiator ("shakeStrength" 1, "activateOnInit" true; operation "RequestShake") asks for a
// camera shake. WeaponAudioAnnouncer ("announcerSoundType", "activateOnInit" true; operation
// "RequestAnnounce") asks the battle's announcer for a sound id. Whoever listens on the hub (the
// camera, the announcer) acts on it. Main thread only.

#include <string>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

// The computer opponent's hints for aiming this weapon (template fields "shouldCorrectSplinePosition",
// "splinePositionCorrection", "shouldCorrectYPosition", "yPositionCorrection", "shouldOverrideMinAngle",
// "minAngle"); the weapon itself never reads them.
class AiAimCorrection final : public engine::Component, public IAiAimCorrection {
 public:
  static void Describe(engine::ComponentType<AiAimCorrection>& type);
  bool ShouldCorrectSplinePosition() const override { return should_correct_spline_position_; }
  float SplinePositionCorrection() const override { return spline_position_correction_; }
  bool ShouldCorrectYPosition() const override { return should_correct_y_position_; }
  float YPositionCorrection() const override { return y_position_correction_; }
  bool ShouldOverrideMinAngle() const override { return should_override_min_angle_; }
  float MinAngle() const override { return min_angle_; }

  bool should_correct_spline_position_ = false;
  float spline_position_correction_ = 0.0f;
  bool should_correct_y_position_ = false;
  float y_position_correction_ = 0.0f;
  bool should_override_min_angle_ = false;
  float min_angle_ = 0.0f;
};

class ShakeInitiator : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ShakeInitiator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override { feedback_ = nullptr; }
  void RequestShake();

 private:
  float shake_strength_ = 1.0f;
  bool activate_on_init_ = true;
  level::IFeedbackEvents* feedback_ = nullptr;
};

class WeaponAudioAnnouncer : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<WeaponAudioAnnouncer>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override { feedback_ = nullptr; }
  void RequestAnnounce();

 private:
  bool activate_on_init_ = true;
  std::string announcer_sound_type_;
  level::IFeedbackEvents* feedback_ = nullptr;
};

void RegisterWeaponUtilityComponents();

}  // namespace quillmoor::weapons
