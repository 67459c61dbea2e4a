/*
 * Drives one weapon object through its uses by passing each stage of a use on to the components
 * holder found on the same object. The weapon itself keeps only the use's context, the exclusion,
 * destruction and step flags, and the collision filter value it must put back. Initialize opens a
 * use by resetting those flags and Deinitialize closes it, so Launch and the exclusion request
 * belong between the two. Motion, damage and aim queries go through the same holder lookup, which
 * is cached because trajectory previews repeat it many times a frame.
 */
#include "battle/weapons/core/weapon.h"

#include "battle/weapons/core/weapon_components_holder.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/core/weapons_manager.h"
#include "battle/weapons/motion/abstract_motion.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"

namespace quillmoor::weapons {

void Weapon::Describe(engine::ComponentType<Weapon>& type) {
  // These strings are the template's field names, so changing one cuts the field off from existing
  // templates. The per-use flags and the context are left out, as they never come from a template.
  type.Field("useDevExternalSettings", &Weapon::use_dev_external_settings_)
      .Field("externalSettingsId", &Weapon::external_settings_id_)
      .Field("anchorType", &Weapon::anchor_type_)
      .Field("spawnPointType", &Weapon::spawn_point_type_)
      .Field("isCanHarmAnimals", &Weapon::is_can_harm_animals_)
      .Field("isDelayedActionWeapon", &Weapon::is_delayed_action_weapon_)
      .Field("overrideAiConfig", &Weapon::override_ai_config_)
      .Operation("ExcludeFromShot", &Weapon::ExcludeFromShot)
      .Operation("PrepareToDestroy", &Weapon::PrepareToDestroy);
}

const ITrajectoryPredictable* Weapon::Predictor() const {
  auto motion = MainMotion();
  // The address alone is not enough: a new motion may be allocated where a destroyed one stood,
  // and the expired weak pointer reveals that. Without a motion the weak pointer is always
  // expired, so the cast runs again and yields null.
  if (motion.get() != predicted_motion_seen_ || predicted_motion_.expired()) {
    predicted_motion_ = motion;
    predicted_motion_seen_ = motion.get();
    predictable_ = dynamic_cast<const ITrajectoryPredictable*>(motion.get());
  }
  return predictable_;
}

engine::Vector3 Weapon::PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                                engine::Vector2 additionalForce) const {
  const ITrajectoryPredictable* predictable = Predictor();
  return predictable != nullptr ? predictable->PredictTrajectoryAtTime(time, aimVector, additionalForce)
                                : engine::Vector3{};
}

std::shared_ptr<const ITrajectoryPredictable> Weapon::TrajectoryPreview(const settings::ExternalWeaponSettings& settings,
                                                                        const IWeaponBonus& bonus) const {
  const auto* motion = dynamic_cast<const AbstractMotion*>(MainMotion().get());
  return motion != nullptr ? motion->PreviewWith(settings, bonus) : nullptr;
}

void Weapon::ValidateExternalSettingsInfo() const {
  const std::string& name = TryGetGameObject() != nullptr ? GetGameObject().GetName() : GetName();
  // The id is checked first, so a template with both problems reports the missing id.
  if (external_settings_id_.empty())
    throw WeaponException("External settings weapon ID not set (object name: " + name + ").");
  if (use_dev_external_settings_) {
    throw WeaponException(
        "Dev external settings is not available for release build (ENGINE_EDITOR || DEVELOPMENT_BUILD || UA_BUILD "
        "only) (object name: " +
        name + ").");
  }
}

void Weapon::Prepare() { ComponentsHolder().Prepare(); }

void Weapon::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  ComponentsHolder().SetExternalSettings(settings);
}

void Weapon::ApplyBonus(const IWeaponBonus& bonus) { ComponentsHolder().ApplyBonus(bonus); }

void Weapon::ApplyColorScheme(const terrain::ColorScheme& colorScheme) {
  ComponentsHolder().ApplyColorScheme(colorScheme);
}

void Weapon::Initialize(const WeaponComponentData& data) {
  // Deinitialize leaves these flags as they were, so a pooled weapon arrives with those of its
  // last use. A leftover ready flag would make Launch throw, and a leftover exclusion flag would
  // swallow the next request.
  is_fixed_update_disabled_ = false;
  is_already_excluded_from_shot_ = false;
  is_ready_to_destroy_ = false;
  weapon_data_ = data;
  if (data.ShotData && data.ShotData->IgnoreShooterCollider()) {
    if (auto detection = CastCollisionDetection()) {
      // Restored at Deinitialize, so a pooled weapon's next shot starts from the authored filter.
      if (!authored_ignore_shooter_collider_) authored_ignore_shooter_collider_ = detection->IgnoreShooterCollider();
      // The saved value is taken only while none is held. If Initialize ran twice before
      // Deinitialize, a second reading would record the switched true in place of an authored
      // false.
      detection->SetIgnoreShooterCollider(true);
    }
  }
  // Passes the member copy, not the argument, so what components receive does not depend on the
  // caller's object staying alive.
  ComponentsHolder().Initialize(*weapon_data_);
}

void Weapon::Launch(const IShotData& shotData) {
  if (is_ready_to_destroy_) throw WeaponException("Can't launch after IsReadyToDestroy has already been set to true");
  ComponentsHolder().Launch(shotData);
}

void Weapon::CustomFixedUpdate(float fixedDeltaTime) { ComponentsHolder().CustomFixedUpdate(fixedDeltaTime); }

void Weapon::ExcludeFromShot() {
  if (is_already_excluded_from_shot_) return;
  // Set before the request, so a handler that calls back into ExcludeFromShot returns at once.
  // Without a context the flag is still set, and no request follows later in that use.
  is_already_excluded_from_shot_ = true;
  if (weapon_data_ && weapon_data_->WeaponEvents != nullptr)
    weapon_data_->WeaponEvents->RequestWeaponExclusionFromShot(*this);
}

void Weapon::PrepareToDestroy() {
  // Exclusion goes first, so handlers of the request still see this call's ready flag unset. A
  // weapon already excluded skips the request and is only marked ready.
  ExcludeFromShot();
  is_ready_to_destroy_ = true;
}

void Weapon::Deinitialize() {
  weapon_data_.reset();
  ComponentsHolder().Deinitialize();
  // Tests whether a value was saved, not the value itself: a saved false is restored too.
  if (authored_ignore_shooter_collider_) {
    if (auto detection = CastCollisionDetection())
      detection->SetIgnoreShooterCollider(*authored_ignore_shooter_collider_);
    authored_ignore_shooter_collider_.reset();
  }
}

bool Weapon::CanReturnToPool() const { return ComponentsHolder().CanReturnToPool(); }

std::shared_ptr<engine::GameObject> Weapon::SceneObject() const { return GetGameObjectPtr(); }

WeaponComponentsHolder& Weapon::ComponentsHolder() const {
  // A component leaves its object, and a kept one goes, only as some object ends: while none has
  // since the last look, the kept holder is still alive and on this object, and neither the
  // holder's count nor its object (both out of cache at most steps) need be read again.
  const std::uint64_t endings = engine::object_detail::Endings();
  // For example, a holder confirmed at count 7 is returned here until the count becomes 8; the
  // full check below then runs once and stores 8.
  if (holder_seen_ != nullptr && holder_checked_at_ == endings) return *holder_seen_;
  // Expiry is tested before the raw pointer is followed, since the holder may already be
  // destroyed.
  if (holder_seen_ != nullptr && !holder_.expired() && holder_seen_->TryGetGameObject() == TryGetGameObject() &&
      TryGetGameObject() != nullptr) {
    holder_checked_at_ = endings;
    return *holder_seen_;
  }
  auto holder = GetComponent<WeaponComponentsHolder>();
  holder_ = holder;
  holder_seen_ = holder.get();
  // Cleared until the new holder is confirmed on this object, so a stamp from the previous holder
  // never vouches for this one.
  holder_checked_at_ = 0;
  if (!holder) {
    throw WeaponException("Weapon has no components holder (object name: " + GetGameObject().GetName() + ").");
  }
  if (holder->TryGetGameObject() == TryGetGameObject() && TryGetGameObject() != nullptr) holder_checked_at_ = endings;
  return *holder;  // owned by the object, which outlives the call
}

// Throws, rather than answering false, when the object has no holder.
bool Weapon::CanDealDamage() const { return !DamageDealers().empty(); }

const std::vector<std::shared_ptr<ISplashDamageDealer>>& Weapon::DamageDealers() const {
  return ComponentsHolder().DamageDealers();
}

std::shared_ptr<IMotion> Weapon::MainMotion() const { return ComponentsHolder().MainMotion(); }

std::shared_ptr<IAiAimCorrection> Weapon::AiAimCorrection() const { return ComponentsHolder().AiAimCorrection(); }

std::shared_ptr<ICastCollisionDetection> Weapon::CastCollisionDetection() const {
  return ComponentsHolder().CastCollisionDetection();
}

weapons::TrajectoryViewType Weapon::TrajectoryViewType() const {
  auto motion = MainMotion();
  return motion ? motion->TrajectoryViewType() : weapons::TrajectoryViewType::None;
}

void RegisterWeaponsCoreComponents() {
  engine::ComponentRegistry::Register<Weapon>("Weapon");
  engine::ComponentRegistry::Register<WeaponComponentsHolder>("WeaponComponentsHolder");
  // The manager is registered here as well, beside the weapon and its holder.
  engine::ComponentRegistry::Register<WeaponsManager>("WeaponsManager");
}

}  // namespace quillmoor::weapons
