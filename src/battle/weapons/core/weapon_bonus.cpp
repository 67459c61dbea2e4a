/*
 * Builds the one-line text form of a weapon bonus through the interface's virtual getters, so it
 * works for any implementation.
 */
#include "battle/weapons/core/weapon_bonus.h"

#include "engine/core/format.h"

namespace quillmoor::weapons {

std::string IWeaponBonus::ToString() const {
  // Each middle piece brings its own trailing separator and the last one closes the bracket, so a
  // new value belongs before the last piece.
  return "(WeaponId : " + WeaponId() + ", " + engine::Format("{0} : {1}, ", "DamageBonusValue", DamageBonusValue()) +
         engine::Format("{0} : {1}, ", "SpawnCountBonusValue", SpawnCountBonusValue()) +
         engine::Format("{0} : {1}, ", "DamageBonusMultiplier", DamageBonusMultiplier()) +
         engine::Format("{0} : {1}, ", "ShotDistanceRangeBonusMultiplier", ShotDistanceRangeBonusMultiplier()) +
         engine::Format("{0} : {1}, ", "SplashRadiusBonusValue", SplashRadiusBonusValue()) +
         engine::Format("{0} : {1})", "CutoutRadiusBonusValue", CutoutRadiusBonusValue());
}

}  // namespace quillmoor::weapons
