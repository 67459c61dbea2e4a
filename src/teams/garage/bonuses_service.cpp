/*
 * Turns commander, weapon and equipment bonus settings into the totals a tank is built with. The
 * GetBonusData overloads that take inventory or creation records convert them to plain id, rarity
 * and level items and pass them to the first one, which gathers the entries the tank has earned
 * into one flat list. The aggregator then sums that list into fresh health, damage, armour, fuel
 * and per-weapon records, so nothing carries over between calls. Settings are read through the
 * garage links, which have to be connected before the calls that need them. Unusable input ends in
 * a BonusException rather than a partial result.
 */
#include "teams/garage/bonuses_service.h"

#include "battle/vehicles/data/vehicle_config.h"
#include "battle/weapons/core/weapon_records.h"
#include "engine/core/format.h"
#include "settings/saved/garage/inventory_records.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::teams {

namespace {

using settings::BonusType;

// The kinds that belong to one weapon and so need a weapon id. BonusAllWeaponsRange is left out
// because the aggregator handles it before asking here. A kind added to this list also needs a
// case in AddToWeapon, whose default would drop its value without an error.
bool IsWeaponKind(BonusType type) {
  switch (type) {
    case BonusType::BonusWeaponRange:
    case BonusType::BonusWeaponDmg:
    case BonusType::PercentBonusWeaponDmg:
    case BonusType::BonusWeaponSpawnCount:
    case BonusType::BonusWeaponSplashRadius:
    case BonusType::BonusWeaponCutoutRadius: return true;
    default: return false;
  }
}

// Adds to what the record already holds, so repeated bonuses sum and do not compound: range
// entries of 0.1 and 0.2 raise the multiplier by 0.3 in total.
void AddToWeapon(weapons::WeaponBonus& bonus, BonusType type, float value) {
  switch (type) {
    case BonusType::BonusWeaponRange:
    // Both range kinds end in the same multiplier; they differ only in how many weapons the caller
    // passes in.
    case BonusType::BonusAllWeaponsRange:
      bonus.SetShotDistanceRangeBonusMultiplier(bonus.ShotDistanceRangeBonusMultiplier() + value);
      break;
    case BonusType::BonusWeaponDmg: bonus.SetDamageBonusValue(bonus.DamageBonusValue() + value); break;
    case BonusType::PercentBonusWeaponDmg: bonus.SetDamageBonusMultiplier(bonus.DamageBonusMultiplier() + value); break;
    case BonusType::BonusWeaponSpawnCount: bonus.SetSpawnCountBonusValue(bonus.SpawnCountBonusValue() + value); break;
    case BonusType::BonusWeaponSplashRadius:
      bonus.SetSplashRadiusBonusValue(bonus.SplashRadiusBonusValue() + value);
      break;
    case BonusType::BonusWeaponCutoutRadius:
      bonus.SetCutoutRadiusBonusValue(bonus.CutoutRadiusBonusValue() + value);
      break;
    default: break;
  }
}

std::string TypeText(BonusType type) {
  const auto value = static_cast<std::int32_t>(type);
  // Numbers outside the named range are printed as digits, so the error for an unknown type still
  // tells which value came in.
  if (value >= 0 && value <= static_cast<std::int32_t>(BonusType::BonusWeaponCutoutRadius))
    return engine::EnumToString(type);
  return std::to_string(value);
}

}  // namespace

AggregateBonusData AggregateBonusData::FromRarity(const settings::RarityBonusData& entry,
                                                  const std::string& relatedWeaponId) {
  return AggregateBonusData(entry.Type(), entry.Value(), relatedWeaponId);
}

AggregateBonusData AggregateBonusData::FromLevel(const settings::LevelBonusData& entry) {
  return AggregateBonusData(entry.Type(), entry.Value());
}

// The level scales the value linearly: a base of 10 with an upgrade of 2.5 gives 20 at level 4,
// and level 0 gives the base alone.
AggregateBonusData AggregateBonusData::FromEquipmentLevel(const settings::EquipmentLevelBonusData& entry, int level) {
  return AggregateBonusData(entry.Type(), entry.BaseValue() + entry.UpgradeValue() * static_cast<float>(level));
}

std::string AggregateBonusData::ToString() const {
  return engine::Format("({0} : {1}, ", "Type", TypeText(Type)) + engine::Format("{0} : {1}, ", "Value", Value) +
         "RelatedWeaponId : " + RelatedWeaponId + ")";
}

// The result holds one weapon record per id, in the order of `weaponIds`, including weapons that
// got no bonus. Since everything is summed, the order of the entries has no meaning. A single bad
// entry throws and discards the whole result.
std::shared_ptr<vehicles::BonusData> BonusesAggregator::AggregateBonuses(const std::vector<AggregateBonusData>& entries,
                                                                         const std::vector<std::string>& weaponIds) const {
  auto health = std::make_shared<vehicles::HealthBonus>();
  auto damage = std::make_shared<vehicles::DamageBonus>();
  auto armor = std::make_shared<vehicles::ArmorBonus>();
  auto fuel = std::make_shared<vehicles::FuelBonus>();
  std::vector<std::shared_ptr<weapons::WeaponBonus>> weaponBonuses;
  for (const auto& id : weaponIds) weaponBonuses.push_back(std::make_shared<weapons::WeaponBonus>(id));
  for (const auto& entry : entries) {
    switch (entry.Type) {
      case BonusType::BonusHP: health->Value += entry.Value; break;
      case BonusType::PercentBonusHP: health->Multiplier += entry.Value; break;
      case BonusType::BonusDmg: damage->Value += entry.Value; break;
      case BonusType::PercentBonusDmg: damage->Multiplier += entry.Value; break;
      case BonusType::BonusArmor: armor->Multiplier += entry.Value; break;
      case BonusType::BonusFuel: fuel->Value += entry.Value; break;
      // Goes to every weapon and ignores the entry's weapon id; with no weapons it does nothing.
      case BonusType::BonusAllWeaponsRange:
        for (auto& bonus : weaponBonuses) AddToWeapon(*bonus, entry.Type, entry.Value);
        break;
      default: {
        // Checked before the weapon id, so an unsupported type is reported as such and not as a
        // missing weapon.
        if (!IsWeaponKind(entry.Type)) throw BonusException(engine::Format("Invalid bonus type {0}", TypeText(entry.Type)));
        if (entry.RelatedWeaponId.empty()) throw BonusException("Can not aggregate bonus weapon");
        weapons::WeaponBonus* target = nullptr;
        // The first record with the id takes the bonus. An entry for a weapon outside `weaponIds`
        // is an error, not skipped.
        for (auto& bonus : weaponBonuses) {
          if (bonus->WeaponId() == entry.RelatedWeaponId) {
            target = bonus.get();
            break;
          }
        }
        if (target == nullptr) throw BonusException("Can not aggregate bonus weapon for " + entry.RelatedWeaponId);
        AddToWeapon(*target, entry.Type, entry.Value);
      }
    }
  }
  std::vector<std::shared_ptr<const weapons::IWeaponBonus>> finished(weaponBonuses.begin(), weaponBonuses.end());
  return std::make_shared<vehicles::BonusData>(health, damage, armor, fuel, std::move(finished));
}

std::shared_ptr<weapons::IWeaponBonus> BonusesAggregator::AggregateWeaponBonus(
    const std::vector<AggregateBonusData>& entries, const std::string& weaponId) const {
  const auto data = AggregateBonuses(entries, {weaponId});
  // Exactly one id went in, so front() exists. Casting const away is valid because the aggregator
  // created the object as a non-const WeaponBonus.
  return std::const_pointer_cast<weapons::IWeaponBonus>(data->WeaponBonuses.front());
}

std::shared_ptr<vehicles::BonusData> BonusesService::GetBonusData(int commanderLevel,
                                                                  const vehicles::IVehicleConfig& config,
                                                                  const std::vector<InventoryItemData>& weapons,
                                                                  const std::vector<InventoryItemData>& equipments) {
  if (weapons.empty()) throw BonusException("Weapons collection is null or empty");
  std::vector<AggregateBonusData> entries;
  if (const auto& commander = config.CommanderLevelBonuses(); commander && !commander->empty()) {
    for (const auto& entry : *commander) {
      // Levels accumulate: with entries at levels 1, 3 and 5, a commander of level 3 gets the
      // first two.
      if (entry.Level() <= commanderLevel) entries.push_back(AggregateBonusData::FromLevel(entry));
    }
  }
  std::vector<std::string> weaponIds;
  auto& weaponsService = links_.Require(&GarageLinks::weapons, "weapons");
  for (const auto& weapon : weapons) {
    // Pushed in step with the weapons, which keeps the resulting records in the caller's weapon
    // order.
    weaponIds.push_back(weapon.Id);
    const auto weaponConfig = weaponsService.GetConfig(weapon.Id);
    if (!weaponConfig) throw BonusException("Weapon config not found: " + weapon.Id);
    for (const auto& entry : weaponConfig->RarityBonuses()) {
      // Rarities compare by their number and accumulate, so a weapon also keeps the bonuses of the
      // rarities below its own. The id ties the entry to this weapon for the aggregator.
      if (static_cast<int>(entry.Rarity()) <= weapon.Rarity)
        entries.push_back(AggregateBonusData::FromRarity(entry, weapon.Id));
    }
  }
  // The settings link is required only when there is equipment, so a tank without any can be
  // computed without it.
  if (!equipments.empty()) {
    const auto& container = links_.Require(&GarageLinks::settings, "settings").EquipmentConfigsContainer();
    for (const auto& item : equipments) {
      const auto& external = container.GetConfig(item.Id);
      if (const auto& levels = external.LevelBonuses()) {
        // No entry is filtered by level here; the item's level sets the size of each bonus
        // instead.
        for (const auto& entry : *levels) entries.push_back(AggregateBonusData::FromEquipmentLevel(entry, item.Level));
      }
      if (const auto& rarities = external.RarityBonuses()) {
        for (const auto& entry : *rarities) {
          // Equipment belongs to no weapon, hence the empty id. A kind meant for a single weapon
          // would therefore make the aggregator throw, while the range bonus for all weapons
          // works.
          if (static_cast<int>(entry.Rarity()) <= item.Rarity) entries.push_back(AggregateBonusData::FromRarity(entry, {}));
        }
      }
    }
  }
  return aggregator_.AggregateBonuses(entries, weaponIds);
}

std::shared_ptr<vehicles::BonusData> BonusesService::GetBonusData(int commanderLevel,
                                                                  const vehicles::IVehicleConfig& config,
                                                                  const InventoryWeapons& weapons,
                                                                  const InventoryEquipments& equipments) {
  std::vector<InventoryItemData> weaponItems;
  // The braces fill by position: id, then rarity, then level. The other conversions use the same
  // order.
  for (const auto& weapon : weapons) weaponItems.push_back({weapon.weaponId, weapon.rarity, weapon.level});
  std::vector<InventoryItemData> equipmentItems;
  for (const auto& item : equipments) equipmentItems.push_back({item.equipmentId, item.rarity, item.level});
  return GetBonusData(commanderLevel, config, weaponItems, equipmentItems);
}

std::shared_ptr<vehicles::BonusData> BonusesService::GetBonusData(
    int commanderLevel, const vehicles::IVehicleConfig& config,
    const std::vector<vehicles::WeaponCreationData>& weapons, const InventoryEquipments* equipments) {
  std::vector<InventoryItemData> weaponItems;
  for (const auto& weapon : weapons) weaponItems.push_back({weapon.WeaponId, weapon.WeaponRarity, weapon.WeaponLevel});
  std::vector<InventoryItemData> equipmentItems;
  // A null pointer means no equipment and gives the same result as an empty list.
  if (equipments != nullptr) {
    for (const auto& item : *equipments) equipmentItems.push_back({item.equipmentId, item.rarity, item.level});
  }
  return GetBonusData(commanderLevel, config, weaponItems, equipmentItems);
}

// Needs no garage links and, unlike GetBonusData, does not reject an empty weapon list itself.
std::shared_ptr<vehicles::BonusData> BonusesService::GetEmptyBonusData(
    const std::vector<vehicles::WeaponCreationData>& weapons) {
  std::vector<std::string> ids;
  for (const auto& weapon : weapons) ids.push_back(weapon.WeaponId);
  return vehicles::BonusData::CreateEmpty(ids);
}

// The rarity bonuses of one weapon alone, by the same rule as in GetBonusData; commander and
// equipment range bonuses are not part of it.
std::shared_ptr<weapons::IWeaponBonus> BonusesService::GetWeaponBonus(const std::string& weaponId, int rarity) {
  const auto config = links_.Require(&GarageLinks::weapons, "weapons").GetConfig(weaponId);
  if (!config) throw BonusException("Weapon config not found: " + weaponId);
  std::vector<AggregateBonusData> entries;
  for (const auto& entry : config->RarityBonuses()) {
    if (static_cast<int>(entry.Rarity()) <= rarity) entries.push_back(AggregateBonusData::FromRarity(entry, weaponId));
  }
  // Nothing earned at this rarity: a fresh record, the same one the aggregator starts its sums
  // from.
  if (entries.empty()) return std::make_shared<weapons::WeaponBonus>(weaponId);
  return aggregator_.AggregateWeaponBonus(entries, weaponId);
}

std::shared_ptr<vehicles::IUpgradeBonus> BonusesService::GetTankPromotionBonus(int tankPromotion) {
  const auto& config = links_.Require(&GarageLinks::settings, "settings")
                           .TankPromotionUpgradeMultiplierContainer()
                           .GetUpgradeMultiplierConfig(tankPromotion);
  // Only the total percentage goes into the new bonus, so the result does not refer back to the
  // settings entry.
  return std::make_shared<vehicles::UpgradeBonus>(config.TotalPercent());
}

// Separate from the commander entries GetBonusData gathers: this percentage comes from its own
// settings container and is not included in that total.
std::shared_ptr<vehicles::IUpgradeBonus> BonusesService::GetCommanderLevelBonus(int commanderLevel) {
  const auto& config = links_.Require(&GarageLinks::settings, "settings")
                           .CommanderLevelUpgradeMultiplierContainer()
                           .GetUpgradeMultiplierConfig(commanderLevel);
  return std::make_shared<vehicles::UpgradeBonus>(config.TotalPercent());
}

}  // namespace quillmoor::teams
