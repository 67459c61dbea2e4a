/*
 * Builds the record of a shot and the chain of iterations in it. A ShotData starts with an empty
 * list, so AddIteration must run before Iterations, CurrentIteration or
 * IsCurrentIterationFirstDamaging, which otherwise throw. The newest iteration is the current one,
 * and the number of the first that can deal damage is remembered as the list grows.
 */
#include "battle/weapons/core/shot_data.h"

#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/physics/collider2d.h"

namespace quillmoor::weapons {

ColliderPayload::ColliderPayload(const std::shared_ptr<engine::Collider2D>& targetCollider)
    : target_collider_(targetCollider) {}

engine::Collider2D* ColliderPayload::TargetCollider() const { return target_collider_.Get(); }

ShotIterationData::ShotIterationData(std::shared_ptr<Weapon> weaponTemplate, engine::Vector2 spawnPosition,
                                     engine::Vector2 aimVector, std::int32_t iterationNumber,
                                     std::int32_t cameraPriority, PayloadPtr payload)
    : iteration_number_(iterationNumber),
      weapon_template_(std::move(weaponTemplate)),
      spawn_position_(spawnPosition),
      aim_vector_(aimVector),
      payload_(std::move(payload)),
      camera_priority_(cameraPriority) {}

// Copies the camera priority as it is now; a later SetCameraPriority on the previous record does
// not reach this one.
ShotIterationData::ShotIterationData(std::shared_ptr<Weapon> weaponTemplate, engine::Vector2 spawnPosition,
                                     engine::Vector2 aimVector, const ShotIterationData& previous, PayloadPtr payload)
    : ShotIterationData(std::move(weaponTemplate), spawnPosition, aimVector, previous.IterationNumber() + 1,
                        previous.CameraPriority(), std::move(payload)) {}

// The default bonus reads the member weapon_id_ because the parameter has been moved from by then.
// This relies on weapon_id_ being declared before weapon_bonus_, since members are initialized in
// declaration order.
ShotData::ShotData(const std::shared_ptr<IShooter>& shooter, std::string weaponId, std::int32_t weaponLevel,
                   std::shared_ptr<const IWeaponBonus> weaponBonus, std::int32_t baseVehicleDamage,
                   std::optional<float> weaponDamageMultiplier, std::optional<float> vehicleDamageMultiplier,
                   bool ignoreShooterCollider)
    : shooter_(shooter),
      weapon_id_(std::move(weaponId)),
      weapon_level_(weaponLevel),
      weapon_bonus_(weaponBonus ? std::move(weaponBonus) : std::make_shared<const weapons::WeaponBonus>(weapon_id_)),
      base_vehicle_damage_(baseVehicleDamage),
      weapon_damage_multiplier_(weaponDamageMultiplier),
      vehicle_damage_multiplier_(vehicleDamageMultiplier),
      ignore_shooter_collider_(ignoreShooterCollider) {}

const std::vector<ShotIterationPtr>& ShotData::Iterations() const {
  if (iterations_.empty()) throw WeaponDataException(weapon_id_ + " shot data has no iterations");
  return iterations_;
}

ShotIterationData& ShotData::CurrentIteration() const { return *Iterations().back(); }

// Compares iteration numbers, not records, and gives false while no damaging iteration has been
// added.
bool ShotData::IsCurrentIterationFirstDamaging() const {
  const auto& current = CurrentIteration();
  return first_damaging_shot_iteration_ && *first_damaging_shot_iteration_ == current.IterationNumber();
}

void ShotData::AddIteration(ShotIterationPtr iteration) {
  if (!iteration) throw WeaponDataException(weapon_id_ + " shot data cannot take an empty iteration");
  const bool canDealDamage = iteration->WeaponTemplate() && iteration->WeaponTemplate()->CanDealDamage();
  // The number and the damage flag are read before the push, which moves the pointer away. If
  // iterations 1, 2 and 3 arrive and only 2 and 3 can deal damage, 2 is recorded and 3 does not
  // replace it.
  const std::int32_t number = iteration->IterationNumber();
  iterations_.push_back(std::move(iteration));
  if (!first_damaging_shot_iteration_ && canDealDamage) first_damaging_shot_iteration_ = number;
}

// Iterations added to the copy do not appear in the source, but the records are shared, so a
// camera priority changed through one shows in both.
std::shared_ptr<IShotData> ShotData::Clone() const {
  // The same eight values and the same iteration records in a list of its own.
  return std::make_shared<ShotData>(*this);
}

}  // namespace quillmoor::weapons
