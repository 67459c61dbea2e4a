/*
 * Settles how much damage a hit does after armour and health, then has the given factory build one
 * record that goes first to HandleDamageData and then to the receiver. Records of the shot factory
 * also carry the shot and its distance fraction.
 */
#include "battle/contracts/weapons/damage.h"

#include <algorithm>
#include <limits>

#include "battle/weapons/combat/combat_math.h"
#include "battle/weapons/core/shot_data.h"

namespace quillmoor::weapons {

// The base class is built before the members, so the shooter is read before the move empties
// shotData; a null shot gives a null shooter.
ShotDamageData::ShotDamageData(std::string damageSourceId, int clampedDamage, int fullDamage, float distanceFraction,
                               std::shared_ptr<IShotData> shotData)
    : DamageData(std::move(damageSourceId), shotData ? shotData->Shooter() : nullptr, clampedDamage, fullDamage),
      distance_fraction_(distanceFraction),
      shot_data_(std::move(shotData)) {}

DamageDataPtr BasicDamageDataFactory::CreateDamageData(int clampedDamage, int fullDamage) const {
  return std::make_shared<DamageData>(damage_source_id_, shooter_, clampedDamage, fullDamage);
}

DamageDataPtr ShotDamageDataFactory::CreateDamageData(int clampedDamage, int fullDamage) const {
  return std::make_shared<ShotDamageData>(damage_source_id_, clampedDamage, fullDamage, distance_fraction_, shot_data_);
}

void BasicDamageDealer::ApplyDamage(int fullDamage, IDamageReceiver& damageReceiver,
                                    const IDamageDataFactory& damageDataFactory) {
  if (const auto* armored = dynamic_cast<const IArmoredDamageReceiver*>(&damageReceiver)) {
    // 10 damage at multiplier 0.25 has 3 absorbed (2.5 rounded up) and leaves 7.
    const int absorbed = combat_detail::CeilToInt(armored->ArmorMultiplier() * static_cast<float>(fullDamage));
    // Saturating: a negative armour from remote data must not overflow.
    const long long reduced = static_cast<long long>(fullDamage) - absorbed;
    fullDamage = static_cast<int>(
        std::clamp<long long>(reduced, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  // 7 damage against 5 health gives a clamped 5, while the record keeps 7 as full damage. The
  // inner max stops the upper bound falling below 0, which std::clamp does not allow.
  const int clampedDamage = std::clamp(fullDamage, 0, std::max(0, damageReceiver.CurrentHealthPoints()));
  if (clampedDamage < 1) return;
  const DamageDataPtr record = damageDataFactory.CreateDamageData(clampedDamage, fullDamage);
  HandleDamageData(record);
  damageReceiver.ApplyDamage(record);
}

}  // namespace quillmoor::weapons
