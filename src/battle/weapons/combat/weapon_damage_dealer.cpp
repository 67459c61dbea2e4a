/*
 * Turns a point into splash hits, using settings built up beforehand: Prepare resets them,
 * SetExternalSettings and ApplyBonus adjust them, and Initialize adds the upgrade data and the
 * shot's multipliers. Both damage operations meet in TryApplyDamageToOverlappingObjects, which
 * overlaps a circle, merges the colliders by target, then applies damage and push to the targets
 * that remain. Outside Initialize and Deinitialize that method returns without effect.
 */
#include "battle/weapons/combat/weapon_damage_dealer.h"

#include <cmath>
#include <optional>

#include "battle/weapons/combat/combat_math.h"
#include "battle/weapons/combat/friendly_fire.h"
#include "battle/weapons/combat/reporter_lookup.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace quillmoor::weapons {
namespace {

// A reporter target with the closest point and distance of its nearest collider. The target
// pointer is raw; the keepAlive list beside the entries keeps it valid.
struct SplashTarget {
  engine::Component* target;
  engine::Vector2 closestPoint;
  float distance;
};

}  // namespace

void WeaponDamageDealer::Describe(engine::ComponentType<WeaponDamageDealer>& type) {
  type.Field("isActive", &WeaponDamageDealer::is_active_)
      .Field("contactFilter", &WeaponDamageDealer::contact_filter_)
      .Operation("ApplyDamage", &WeaponDamageDealer::ApplyDamage)
      .Operation("SetIsActive", &WeaponDamageDealer::SetIsActive);
}

void WeaponDamageDealer::Prepare() {
  // Reset in place: the level tables keep their storage, and the same tables are not copied again.
  if (settings_)
    settings_->Reset();
  else
    settings_ = std::make_unique<DefaultDamageSettings>();
}

void WeaponDamageDealer::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  // Prepares only when no settings exist yet, because a Prepare at this stage would reset values
  // already set.
  if (!settings_) Prepare();
  settings_->SetExternalSettings(settings);
}

void WeaponDamageDealer::ApplyBonus(const IWeaponBonus& bonus) {
  if (!settings_) Prepare();
  settings_->ApplyBonus(bonus);
}

void WeaponDamageDealer::Initialize(const WeaponComponentData& data) {
  if (!settings_) Prepare();
  shot_data_ = data.ShotData;
  upgrade_data_ = data.UpgradeData;
  initialized_ = true;
  splash_overlap_results_.clear();
  std::optional<float> weaponMultiplier;
  std::optional<float> vehicleMultiplier;
  if (shot_data_) {
    weaponMultiplier = shot_data_->WeaponDamageMultiplier();
    vehicleMultiplier = shot_data_->VehicleDamageMultiplier();
  }
  settings_->Initialize(upgrade_data_, weaponMultiplier, vehicleMultiplier);
  damage_dealer_ = std::make_unique<BasicDamageDealer>();
  // Read once here, so switching friendly fire takes effect at the next Initialize and not during
  // a shot in progress.
  ignore_shooter_team_ = !IsFriendlyFireEnabled();
}

// Leaves settings_ in place so the next Prepare can reset it without allocating. With initialized_
// false, a late damage event is dropped.
void WeaponDamageDealer::Deinitialize() {
  is_active_ = true;
  shot_data_.reset();
  upgrade_data_ = {};
  initialized_ = false;
  ignore_shooter_team_ = false;
  splash_overlap_results_.clear();
}

void WeaponDamageDealer::ApplyDamage() {
  const engine::Vector3 position = GetTransform().GetPosition();
  TryApplyDamageToOverlappingObjects({position.x, position.y});
}

void WeaponDamageDealer::ApplyDamageAtContact(const ContactData& contactData) {
  TryApplyDamageToOverlappingObjects(contactData.Point());
}

// Needs settings_ to exist. The falloff runs from 1 at the centre to the border share at the edge,
// bent by the power factor. With radius 4, distance 2, power factor 1 and border 50 percent, f is
// 0.5 and k is 0.75; with both multipliers 1, base damage 100 and bonus 5 the result is 80. The
// bonus is added last, so neither falloff nor multipliers scale it.
int WeaponDamageDealer::CalculateDamage(float distance) const {
  const float radius = settings_->SplashRadius();
  // A zero radius would divide 0 by 0: what touches the centre takes the centre damage.
  const float f = radius > 0.0f ? combat_detail::Clamp01(distance / radius) : (distance > 0.0f ? 1.0f : 0.0f);
  const float k =
      combat_detail::Lerp(1.0f, settings_->BorderPercent() * PercentMultiplier, std::pow(f, settings_->PowerFactor()));
  const float baseDamage = shot_data_ ? static_cast<float>(shot_data_->BaseVehicleDamage()) : 0.0f;
  return combat_detail::CeilToInt(((k * settings_->WeaponDamageMultiplier()) * settings_->VehicleDamageMultiplier()) *
                                      baseDamage +
                                  settings_->WeaponDamageBonusValue());
}

void WeaponDamageDealer::TryApplyDamageToOverlappingObjects(engine::Vector2 point) {
  if (!is_active_ || !initialized_ || !settings_ || !settings_->EnableSplashDamage()) return;
  const float radius = settings_->SplashRadius();

  // Stays empty, sparing nobody, when friendly fire is on, the shooter is gone or the shooter is
  // not a team member.
  std::optional<std::int32_t> sparedTeam;
  IShooter* shooter = shot_data_ ? shot_data_->Shooter() : nullptr;
  if (ignore_shooter_team_) {
    if (const ITeamMember* member = shooter != nullptr ? shooter->AsTeamMember() : nullptr) sparedTeam = member->TeamId();
  }

  const int count = engine::PhysicsWorld::OverlapCircle(point, radius, contact_filter_, splash_overlap_results_);

  // One entry per reporter target, at its collider nearest to the point, in result order.
  std::vector<SplashTarget> targets;
  // An earlier hit may destroy a later target. Holding the targets keeps their pointers usable, so
  // the damage loop can test IsDestroyed and skip them.
  std::vector<std::shared_ptr<engine::Object>> keepAlive;
  for (int i = 0; i < count; ++i) {
    engine::Collider2D* collider = splash_overlap_results_[i];
    engine::Component* target = combat_detail::ReporterTarget(collider);
    if (target == nullptr) continue;
    const engine::Vector2 closest = collider->ClosestPoint(point);
    const float distance = combat_detail::Distance(closest, point);
    bool merged = false;
    for (auto& entry : targets) {
      if (entry.target != target) continue;
      // Two colliders of one target at distances 3 and 1.5 leave a single entry at 1.5, in the
      // place where the target was first found.
      if (distance < entry.distance) {
        entry.closestPoint = closest;
        entry.distance = distance;
      }
      merged = true;
      break;
    }
    if (!merged) {
      targets.push_back({target, closest, distance});
      keepAlive.push_back(target->shared_from_this());
    }
  }

  const std::string weaponId = shot_data_ ? shot_data_->WeaponId() : std::string();
  for (const auto& entry : targets) {
    if (entry.target->IsDestroyed()) continue;
    const int damage = CalculateDamage(entry.distance);
    const float f =
        radius > 0.0f ? combat_detail::Clamp01(entry.distance / radius) : (entry.distance > 0.0f ? 1.0f : 0.0f);
    // Linear closeness without the power factor: distance 1 in radius 4 gives 0.75. Both the
    // damage data and the push receive it.
    const float distanceFraction = 1.0f - f;

    const auto [receiver, receiverComponent] = combat_detail::FindWithComponentOnTarget<IDamageReceiver>(*entry.target);
    if (sparedTeam) {
      // The receiver is the team member; a target without one answers for itself. (The receiver's
      // component is the same object, so its kept cast is the receiver's cross-cast.)
      const ITeamMember* member = engine::component_cast::TryCast<ITeamMember>(receiverComponent);
      if (member == nullptr) member = combat_detail::FindOnTarget<ITeamMember>(*entry.target).get();
      // Skips the push as well as the damage for a spared team.
      if (member != nullptr && member->TeamId() == *sparedTeam) continue;
    }
    if (receiver) {
      const ShotDamageDataFactory factory(weaponId, distanceFraction, shot_data_);
      damage_dealer_->ApplyDamage(damage, *receiver, factory);
    }
    // Health is read after the damage, so a target this hit has emptied is not pushed. A target
    // without a damage receiver can still be pushed.
    if ((!receiver || !receiver->IsEmptyHealthPoints()) && settings_->IsPushEnabled()) {
      if (const auto push = combat_detail::FindOnTarget<IPushReceiver>(*entry.target)) {
        push->RequestPush(settings_->PushForce(), entry.closestPoint, distanceFraction);
      }
    }
  }
}

}  // namespace quillmoor::weapons
