/*
 * Builds zeroed garage bonuses for a vehicle and renders its creation data as text for the log.
 * The text is nested: the vehicle's string embeds each weapon's string and the bonus string, which
 * in turn embeds one string per weapon bonus. Rendering changes no field, and an absent bonus part
 * comes out as the word null.
 */
#include "battle/vehicles/entities/vehicle_creation_data.h"

#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/core/format.h"
#include "engine/core/type_enum.h"

namespace quillmoor::vehicles {

// Two ids give two weapon bonuses, a repeated id gets one for each occurrence, and an empty list
// gives an empty collection without throwing.
std::shared_ptr<BonusData> BonusData::CreateEmpty(const std::vector<std::string>& weaponIds) {
  std::vector<std::shared_ptr<const weapons::IWeaponBonus>> weaponBonuses;
  weaponBonuses.reserve(weaponIds.size());
  for (const auto& id : weaponIds) weaponBonuses.push_back(std::make_shared<weapons::WeaponBonus>(id));
  // The namespace qualifier is needed: inside BonusData the bare names HealthBonus, DamageBonus,
  // ArmorBonus and FuelBonus mean its fields, not the structs.
  return std::make_shared<BonusData>(std::make_shared<vehicles::HealthBonus>(), std::make_shared<vehicles::DamageBonus>(),
                                     std::make_shared<vehicles::ArmorBonus>(), std::make_shared<vehicles::FuelBonus>(),
                                     std::move(weaponBonuses));
}

void BonusData::ModifyWeaponBonusesCollection(std::vector<std::shared_ptr<const weapons::IWeaponBonus>> weaponBonuses) {
  // Checked before the assignment, so a refused list leaves the old bonuses in place. Only
  // emptiness is checked; keeping one bonus per weapon, in weapon order, is up to the caller.
  if (weaponBonuses.empty()) throw weapons::BonusException("Invalid weapons bonus data");
  WeaponBonuses = std::move(weaponBonuses);
}

std::string BonusData::ToString() const {
  // The first format opens the parenthesis and the second closes it, so both halves must stay
  // together.
  const auto pair = [](const char* valueName, float value, const char* multiplierName, float multiplier) {
    return engine::Format("({0} : {1}, ", valueName, value) + engine::Format("{0} : {1})", multiplierName, multiplier);
  };
  const std::string health =
      HealthBonus ? pair("HealthBonusValue", HealthBonus->HealthBonusValue(), "HealthBonusMultiplier",
                         HealthBonus->HealthBonusMultiplier())
                  : "null";
  const std::string damage =
      DamageBonus ? pair("DamageBonusValue", DamageBonus->DamageBonusValue(), "DamageBonusMultiplier",
                         DamageBonus->DamageBonusMultiplier())
                  : "null";
  const std::string armor =
      ArmorBonus ? engine::Format("({0} : {1})", "ArmorBonusMultiplier", ArmorBonus->ArmorBonusMultiplier()) : "null";
  const std::string fuel =
      FuelBonus ? engine::Format("({0} : {1})", "FuelBonusValue", FuelBonus->FuelBonusValue()) : "null";
  std::string weapons;
  // The comma depends on the text gathered so far, not on an index. A null entry still takes its
  // place in the list, so positions keep matching the weapon order.
  for (const auto& bonus : WeaponBonuses) weapons += (weapons.empty() ? "" : ",") + (bonus ? bonus->ToString() : "null");
  return engine::Format("({0} - {1}, ", "HealthBonus", health) + engine::Format("{0} - {1}, ", "DamageBonus", damage) +
         engine::Format("{0} - {1}, ", "ArmorBonus", armor) + engine::Format("{0} - {1}, ", "FuelBonus", fuel) +
         "WeaponBonuses - " + weapons + ")";
}

std::string WeaponCreationData::ToString() const {
  return "(WeaponId: " + WeaponId + ", " + engine::Format("{0}: {1}, ", "WeaponLevel", WeaponLevel) +
         engine::Format("{0}: {1})", "WeaponRarity", WeaponRarity);
}

std::string VehicleCreationData::ToString() const {
  // Each field brings its own trailing separator, so the optional fields below can simply be
  // appended; the finished text therefore ends with a comma and a space.
  const auto field = [](const char* name, const auto& value) { return engine::Format("{0}: {1}, ", name, value); };
  std::string weapons;
  for (const auto& weapon : Weapons) weapons += (weapons.empty() ? "" : ",") + weapon.ToString();
  std::string text = field("Level", Level) + field("CommanderLevel", CommanderLevel) + field("Weapons", weapons) +
                     field("Id", Id) + field("SkinId", SkinId) + field("TankRarity", engine::EnumToString(TankRarity)) +
                     field("TankType", engine::EnumToString(TankType)) +
                     field("ActorType", engine::EnumToString(ActorType)) +
                     field("SpawnSplinePositionNormalized", SpawnSplinePositionNormalized) +
                     field("SpawnDirection", engine::EnumToString(SpawnDirection)) + field("Power", Power) +
                     field("BaseHealth", BaseHealth) + field("BaseDamage", BaseDamage) +
                     field("BonusData", BonusData ? BonusData->ToString() : std::string("null"));
  // A rank of 3 with a counter of 2 gives "Rank: 3-2, ". A rank of 0 is still printed, since only
  // an unset one is skipped, whereas AiDifficulty uses 0 itself as unset.
  if (Rank) text += engine::Format("{0}: {1}-{2}, ", "Rank", *Rank, RankCounter);
  if (AiDifficulty != 0) text += field("AiDifficulty", AiDifficulty);
  // Any of the four multipliers brings this field in, so a zero can also mean that only another
  // one, such as HealthMultiplier, is set.
  if (UsesLevelMultipliers()) text += field("LevelMultiplier", LevelMultiplier ? *LevelMultiplier : 0.0f);
  return text;
}

}  // namespace quillmoor::vehicles
