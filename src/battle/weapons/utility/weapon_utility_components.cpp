/*
 * Sends a weapon's shake and announcer requests to the feedback hub, holds aiming hints for the
 * computer opponent, and registers the weapon utility components by name. The two senders work
 * alike: Initialize stores the hub and may send at once, the operation sends again on demand, and
 * Deinitialize clears the hub so that later calls do nothing. The registration function covers the
 * types of the other utility headers included here as well, and adds the operations that take an
 * argument.
 */
#include "battle/weapons/utility/weapon_utility_components.h"

#include "battle/level/feedback_events.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/utility/weapon_camera_wrapper.h"
#include "battle/weapons/utility/weapon_counters.h"
#include "battle/weapons/utility/weapon_group_camera.h"
#include "battle/weapons/utility/weapon_holder_spawner.h"
#include "battle/weapons/utility/weapon_motion_helpers.h"
#include "battle/weapons/utility/weapon_starters.h"
#include "battle/weapons/utility/weapon_vfx_spawner.h"

namespace quillmoor::weapons {

void ShakeInitiator::Describe(engine::ComponentType<ShakeInitiator>& type) {
  type.Field("shakeStrength", &ShakeInitiator::shake_strength_, engine::kNonNegative)
      .Field("activateOnInit", &ShakeInitiator::activate_on_init_)
      .Operation("RequestShake", &ShakeInitiator::RequestShake);
}

void ShakeInitiator::Initialize(const WeaponComponentData& data) {
  // Stored before the request below, which reads this member and silently does nothing while it is
  // null.
  feedback_ = data.FeedbackEvents;
  if (activate_on_init_) RequestShake();
}

void ShakeInitiator::RequestShake() {
  // Each call sends one request with the full configured strength; repeated calls are neither
  // merged nor limited here.
  if (feedback_ != nullptr) feedback_->RequestCameraShake(shake_strength_);
}

void WeaponAudioAnnouncer::Describe(engine::ComponentType<WeaponAudioAnnouncer>& type) {
  type.Field("activateOnInit", &WeaponAudioAnnouncer::activate_on_init_)
      .Field("announcerSoundType", &WeaponAudioAnnouncer::announcer_sound_type_)
      .Operation("RequestAnnounce", &WeaponAudioAnnouncer::RequestAnnounce);
}

void WeaponAudioAnnouncer::Initialize(const WeaponComponentData& data) {
  feedback_ = data.FeedbackEvents;
  if (activate_on_init_) RequestAnnounce();
}

void WeaponAudioAnnouncer::RequestAnnounce() {
  // The sound type is empty until a template fills it in. An empty one is held back here, so this
  // component never asks the hub for a sound without an id, even with activateOnInit left on.
  if (feedback_ != nullptr && !announcer_sound_type_.empty()) feedback_->RequestAudioAnnounce(announcer_sound_type_);
}

void AiAimCorrection::Describe(engine::ComponentType<AiAimCorrection>& type) {
  // Each correction is a switch paired with a value, and the getters return both as they are. A
  // value has no effect on its switch: a splinePositionCorrection of 2 with
  // shouldCorrectSplinePosition off is still returned as 2, so the reader has to test the switch
  // first.
  type.Field("shouldCorrectSplinePosition", &AiAimCorrection::should_correct_spline_position_)
      .Field("splinePositionCorrection", &AiAimCorrection::spline_position_correction_, engine::kAnyFinite)
      .Field("shouldCorrectYPosition", &AiAimCorrection::should_correct_y_position_)
      .Field("yPositionCorrection", &AiAimCorrection::y_position_correction_, engine::kAnyFinite)
      .Field("shouldOverrideMinAngle", &AiAimCorrection::should_override_min_angle_)
      .Field("minAngle", &AiAimCorrection::min_angle_, engine::Between(0, 90));
}

void RegisterWeaponUtilityComponents() {
  using engine::ComponentRegistry;
  // The string is the name templates use for the component. It is separate from the C++ class
  // name, so renaming the class is harmless to templates, while changing the string breaks those
  // that use it.
  ComponentRegistry::RegisterOnce<WeaponCameraWrapper>("WeaponCameraWrapper");
  ComponentRegistry::RegisterOnce<ShakeInitiator>("ShakeInitiator");
  ComponentRegistry::RegisterOnce<WeaponAudioAnnouncer>("WeaponAudioAnnouncer");
  ComponentRegistry::RegisterOnce<WeaponVfxSpawner>("WeaponVfxSpawner");
  ComponentRegistry::RegisterOnce<TurnsCountdown>("TurnsCountdown");
  ComponentRegistry::RegisterOnce<BoundsChecker>("BoundsChecker");
  ComponentRegistry::RegisterOnce<GroundedObject>("GroundedObject");
  ComponentRegistry::RegisterOnce<ScreenCenteredVfxSpawner>("ScreenCenteredVfxSpawner");
  ComponentRegistry::RegisterOnce<WeaponComponentsHolderSpawner>("WeaponComponentsHolderSpawner");
  ComponentRegistry::RegisterOnce<WeaponGroupCameraWrapper>("WeaponGroupCameraWrapper");
  ComponentRegistry::RegisterOnce<WeaponGroupTarget>("WeaponGroupTarget");
  ComponentRegistry::RegisterOnce<MuzzleRotator>("MuzzleRotator");
  ComponentRegistry::RegisterOnce<TankTow>("TankTow");
  ComponentRegistry::RegisterOnce<TankMover>("TankMover");
  ComponentRegistry::RegisterOnce<ContactDataAimer>("ContactDataAimer");
  ComponentRegistry::RegisterOnce<ShooterMover>("ShooterMover");
  ComponentRegistry::RegisterOnce<ShooterKiller>("ShooterKiller");
  ComponentRegistry::RegisterOnce<TransformRotator>("TransformRotator");
  ComponentRegistry::RegisterOnce<SpriteVisuals>("SpriteVisuals");
  ComponentRegistry::RegisterOnce<ObjectScaler>("ObjectScaler");
  // The components of weapon_starters.h start here. A new one needs its own line in this function,
  // as its Describe does not register it.
  ComponentRegistry::RegisterOnce<BeaconDestructor>("BeaconDestructor");
  ComponentRegistry::RegisterOnce<LineDecalFollower>("LineDecalFollower");
  ComponentRegistry::RegisterOnce<WeaponTaptic>("WeaponTaptic");
  ComponentRegistry::RegisterOnce<TankShootAnimationTrigger>("TankShootAnimationTrigger");
  ComponentRegistry::RegisterOnce<WeaponColorSchemeSwitcher>("WeaponColorSchemeSwitcher");
  ComponentRegistry::RegisterOnce<AiAimCorrection>("AiAimCorrection");
  // Operations with an argument are registered here and not in Describe. Spawn also has a version
  // without arguments, and the cast picks the one that takes the contact, which spawns at the
  // contact point and not at the spawner's own position.
  ArgumentOperations<ContactData>::Register<WeaponVfxSpawner>(
      "Spawn", static_cast<void (WeaponVfxSpawner::*)(const ContactData&)>(&WeaponVfxSpawner::Spawn));
  ArgumentOperations<ContactData>::Register<WeaponComponentsHolderSpawner>(
      "Spawn", static_cast<void (WeaponComponentsHolderSpawner::*)(const ContactData&)>(
                   &WeaponComponentsHolderSpawner::Spawn));
  ArgumentOperations<ContactData>::Register<MuzzleRotator>("SetTarget", &MuzzleRotator::SetTarget);
  ArgumentOperations<ContactData>::Register<ContactDataAimer>("SetVelocityTowards",
                                                              &ContactDataAimer::SetVelocityTowards);
  // Registered under TriggerReporters and not ContactData: the template argument has to match the
  // type the operation takes.
  ArgumentOperations<TriggerReporters>::Register<TankMover>("MoveTanks", &TankMover::MoveTanks);
  ArgumentOperations<TriggerReporters>::Register<TankMover>("StopTanks", &TankMover::StopTanks);
}

}  // namespace quillmoor::weapons
