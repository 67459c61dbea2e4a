/*
 * Lets a weapon set things off outside itself: ground lines, haptics, the shooter's animation, a
 * colour scheme, and an event once the sub-weapons it counts are gone. Where a component needs an
 * event hub or shot data, Initialize takes it from WeaponComponentData and Deinitialize lets go of
 * it, ending or cancelling what is still open. The hubs are held as raw pointers, so they must
 * stay alive between those two calls. The colour scheme switcher stands apart: it has no such pair
 * and just forwards the scheme it is given.
 */
#include "battle/weapons/utility/weapon_starters.h"

#include "battle/terrain/decals/color_scheme_changers.h"
#include "battle/terrain/decals/decal_data.h"
#include "battle/terrain/decals/line_decal.h"
#include "battle/terrain/terrain_events.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::weapons {

// --- BeaconDestructor ---

void BeaconDestructor::Describe(engine::ComponentType<BeaconDestructor>& type) {
  type.Field("weaponFilter", &BeaconDestructor::weapon_filter_)
      .Field("onReadyToDestroy", &BeaconDestructor::on_ready_to_destroy_);
}

void BeaconDestructor::Initialize(const WeaponComponentData& data) {
  // Drops earlier subscriptions and the old count, so a second Initialize does not count each
  // weapon twice. It has to run before events_ is replaced, because the tokens belong to the
  // previous hub.
  Deinitialize();
  events_ = data.WeaponEvents;
  if (events_ == nullptr) return;
  created_token_ = events_->SubscribeOnCreateWeaponRequested([this](const ShotDataPtr& shot) {
    // CurrentIteration is asked for only when the shot has at least one iteration.
    if (!shot || shot->Iterations().empty()) return;
    const auto& weaponTemplate = shot->CurrentIteration().WeaponTemplate();
    // The count rises by the template's settings id but falls by the id of the weapon itself, so
    // the two must agree for the count to return to zero.
    if (weaponTemplate && weaponTemplate->ExternalSettingsId() == weapon_filter_) ++active_weapons_count_;
  });
  excluded_token_ = events_->SubscribeOnExcludeFromShotRequested([this](Weapon& weapon) {
    // Keeps the count from going negative: a matching weapon that was requested before Initialize
    // was never counted, and its exclusion is ignored when the count is already zero.
    if (weapon.ExternalSettingsId() != weapon_filter_ || active_weapons_count_ <= 0) return;
    // Raised on the step from one to zero: three requests followed by three exclusions run 3, 2,
    // 1, 0 and raise once. A later request starts a new count, which can raise again.
    if (--active_weapons_count_ == 0) on_ready_to_destroy_.Invoke();
  });
}

void BeaconDestructor::Deinitialize() {
  if (events_ != nullptr) {
    events_->UnsubscribeOnCreateWeaponRequested(created_token_);
    events_->UnsubscribeOnExcludeFromShotRequested(excluded_token_);
  }
  events_ = nullptr;
  created_token_ = excluded_token_ = 0;
  active_weapons_count_ = 0;
}

// --- LineDecalFollower ---

void LineDecalFollower::Describe(engine::ComponentType<LineDecalFollower>& type) {
  type.Field("lineDecalTemplate", &LineDecalFollower::line_decal_template_)
      .Field("anchor", &LineDecalFollower::anchor_)
      .Field("startLineOnInit", &LineDecalFollower::start_line_on_init_)
      .Operation("StartLineDecal", &LineDecalFollower::StartLineDecal)
      .Operation("EndLineDecal", &LineDecalFollower::EndLineDecal);
}

void LineDecalFollower::Initialize(const WeaponComponentData& data) {
  terrain_events_ = data.TerrainEvents;
  anchors_ = data.Anchors;
  // The start and end messages both carry this id, which ties the end to the line that was started
  // here.
  instance_id_ = GetInstanceId();
  if (start_line_on_init_) StartLineDecal();
}

void LineDecalFollower::StartLineDecal() {
  if (terrain_events_ == nullptr) return;
  const engine::Vector3 own = GetTransform().GetPosition();
  // Only the height comes from the anchor; x and y are the weapon's own. With no container, or no
  // such anchor in it, the weapon's own z is used.
  const float z = anchors_ != nullptr && anchors_->Contains(anchor_) ? anchors_->GetPositionZ(anchor_) : own.z;
  terrain_events_->StartLineDecal(terrain::LineDecalStartData(terrain::LineDecal::LoadTemplate(line_decal_template_),
                                                              {own.x, own.y, z}, instance_id_, GetTransform()));
  line_started_ = true;
}

void LineDecalFollower::EndLineDecal() {
  if (terrain_events_ == nullptr) return;
  terrain_events_->EndLineDecal(terrain::LineDecalEndData(instance_id_));
  line_started_ = false;
}

void LineDecalFollower::Deinitialize() {
  // A pooled weapon's line must not keep following it into its next flight.
  if (line_started_) EndLineDecal();
  // Cleared after EndLineDecal, which returns early without the hub and would never send the end.
  terrain_events_ = nullptr;
  anchors_ = nullptr;
}

// --- WeaponTaptic ---

void WeaponTaptic::Describe(engine::ComponentType<WeaponTaptic>& type) {
  type.Field("tapticId", &WeaponTaptic::taptic_id_)
      .Field("activateOnInit", &WeaponTaptic::activate_on_init_)
      .Operation("PlayTaptics", &WeaponTaptic::PlayTaptics);
}

void WeaponTaptic::Initialize(const WeaponComponentData&) {
  if (activate_on_init_) PlayTaptics();
}

void WeaponTaptic::PlayTaptics() {
  if (service_ != nullptr) {
    service_->Play(taptic_id_);
    return;
  }
  // Looked up on each call instead of being stored; when there is no service, nothing is played.
  if (const auto service = foundation::CachedServices::TapticService()) service->Play(taptic_id_);
}

// --- TankShootAnimationTrigger ---

void TankShootAnimationTrigger::Describe(engine::ComponentType<TankShootAnimationTrigger>& type) {
  type.Field("delayTime", &TankShootAnimationTrigger::delay_time_, engine::kNonNegative)
      .Field("activateOnInit", &TankShootAnimationTrigger::activate_on_init_)
      .Operation("TriggerTankShootAnimation", &TankShootAnimationTrigger::TriggerTankShootAnimation);
}

void TankShootAnimationTrigger::Initialize(const WeaponComponentData& data) {
  // Stored before the trigger runs, because the trigger takes its weak reference from this member.
  shot_data_ = data.ShotData;
  if (activate_on_init_) TriggerTankShootAnimation();
}

void TankShootAnimationTrigger::TriggerTankShootAnimation() {
  // The shot data outlives this use only through the call: held weakly, read when it fires.
  std::weak_ptr<IShotData> shot = shot_data_;
  // Even a delay of 0 goes through the tween system. The callback captures the shot and not this
  // component, and the id set below is what lets Deinitialize find the pending call.
  engine::Tweens::DelayedCall(
      delay_time_,
      [shot] {
        if (const auto data = shot.lock())
          if (IShooter* shooter = data->Shooter()) shooter->PlayShootAnimation();
      },
      false)
      .SetId(static_cast<const void*>(this));
}

void TankShootAnimationTrigger::Deinitialize() {
  // A weapon torn down before the delay is over, 0.05 s by default, therefore does not play the
  // animation.
  engine::Tweens::Kill(static_cast<const void*>(this));
  shot_data_.reset();
}

// --- WeaponColorSchemeSwitcher ---

void WeaponColorSchemeSwitcher::Describe(engine::ComponentType<WeaponColorSchemeSwitcher>& type) {
  type.Field("colorSchemeChanger", &WeaponColorSchemeSwitcher::color_scheme_changer_);
}

void WeaponColorSchemeSwitcher::ApplyColorScheme(const terrain::ColorScheme& colorScheme) {
  engine::Component* changer = color_scheme_changer_.Get();
  // The controller is tried first, so a changer that is both types is used as a controller. A null
  // changer fails both casts and the scheme is ignored.
  if (auto* controller = dynamic_cast<terrain::ColorSchemeChangersController*>(changer))
    controller->ApplyColorScheme(colorScheme);
  else if (auto* single = dynamic_cast<terrain::BaseColorSchemeChanger*>(changer))
    single->ApplyColorScheme(colorScheme);
}

}  // namespace quillmoor::weapons
