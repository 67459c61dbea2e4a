#include "battle/weapons/utility/weapon_utility_components.h"

#include "battle/level/feedback_events.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/utility/weapon_camera_wrapper.h"
#include "battle/weapons/utility/weapon_counters.h"
#include "battle/weapons/utility/weapon_vfx_spawner.h"

namespace quillmoor::weapons {

void ShakeInitiator::Describe(engine::ComponentType<ShakeInitiator>& type) {
  type.Field("shakeStrength", &ShakeInitiator::shake_strength_, engine::kNonNegative)
      .Field("activateOnInit", &ShakeInitiator::activate_on_init_)
      .Operation("RequestShake", &ShakeInitiator::RequestShake);
}

void ShakeInitiator::Initialize(const WeaponComponentData& data) {
  feedback_ = data.FeedbackEvents;
  if (activate_on_init_) RequestShake();
}

void ShakeInitiator::RequestShake() {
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
  if (feedback_ != nullptr && !announcer_sound_type_.empty()) feedback_->RequestAudioAnnounce(announcer_sound_type_);
}

void RegisterWeaponUtilityComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<WeaponCameraWrapper>("WeaponCameraWrapper");
  ComponentRegistry::RegisterOnce<ShakeInitiator>("ShakeInitiator");
  ComponentRegistry::RegisterOnce<WeaponAudioAnnouncer>("WeaponAudioAnnouncer");
  ComponentRegistry::RegisterOnce<WeaponVfxSpawner>("WeaponVfxSpawner");
  ComponentRegistry::RegisterOnce<TurnsCountdown>("TurnsCountdown");
  ComponentRegistry::RegisterOnce<BoundsChecker>("BoundsChecker");
  ComponentRegistry::RegisterOnce<GroundedObject>("GroundedObject");
  ArgumentOperations<ContactData>::Register<WeaponVfxSpawner>(
      "Spawn", static_cast<void (WeaponVfxSpawner::*)(const ContactData&)>(&WeaponVfxSpawner::Spawn));
}

}  // namespace quillmoor::weapons
