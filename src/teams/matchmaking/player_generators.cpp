/*
 * Fills a TankCreationData record by one of two paths: from what the services hold for a player's
 * tank, or from the developer overrides of one emulator side. Both paths look up the tank config,
 * ask the injected weapons generator for a loadout, then derive base health, damage and power from
 * one promotion and one commander level. The getters of the left and right emulator classes differ
 * only in which overrides they read and which message they throw. A missing service, config or
 * override ends in a MatchmakingException, so a caller gets a filled record or none.
 */
#include "teams/matchmaking/player_generators.h"

#include <algorithm>

#include "battle/vehicles/data/vehicle_config.h"
#include "contracts/teams/service_interfaces.h"
#include "foundation/utils/list_utils.h"
#include "settings/saved/garage/inventory_records.h"
#include "engine/core/log.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/matchmaking/matchmaking_utilities.h"

namespace quillmoor::teams {

// The chain stops at the first null pointer, in the order tested: with commanders and power both
// null, the message names the commanders. customVehicles is not tested, so code that uses it must
// check it itself.
void MatchmakingServices::Require() const {
  const char* missing = tanks == nullptr          ? "tanks"
                        : commanders == nullptr   ? "commanders"
                        : power == nullptr        ? "power"
                        : bonuses == nullptr      ? "bonuses"
                        : tanksUpgrade == nullptr ? "tanks upgrade"
                        : progress == nullptr     ? "progression"
                                                  : nullptr;
  if (missing != nullptr) throw MatchmakingException(std::string("Matchmaking needs the ") + missing + " service");
}

// Only the config's id is used. A tank with nothing installed gives an empty list here, where the
// AI generator throws.
WeaponCreationDataList MatchmakingPlayerWeaponsGenerator::GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) {
  WeaponCreationDataList weapons;
  for (const auto& weapon : tanks_.GetInstalledWeapons(vehicleConfig.Id()))
    weapons.push_back({weapon.weaponId, weapon.level, weapon.rarity});
  return weapons;
}

WeaponCreationDataList MatchmakingAiWeaponsGenerator::GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) {
  // Levels and rarities come from the player's current vehicle, while the config passed in
  // supplies only the weapon ids.
  const auto playerWeapons = tanks_.GetInstalledWeapons(tanks_.CurrentPlayerVehicleId());
  if (playerWeapons.empty()) throw MatchmakingException("Player has no installed weapons");
  const auto ids = foundation::ListUtils::RandomObjects(vehicleConfig.AllWeaponIds(),
                                                        static_cast<int>(playerWeapons.size()));
  // The loop below indexes playerWeapons by the position in ids, so more ids than player weapons
  // would read past the end. Fewer is accepted: player levels 5, 4 and 2 with two ids give weapons
  // of levels 5 and 4, and the third level goes unused.
  if (playerWeapons.size() < ids.size()) throw MatchmakingException("Wrong weapons count");
  WeaponCreationDataList weapons;
  for (std::size_t i = 0; i < ids.size(); ++i)
    weapons.push_back({ids[i], playerWeapons[i].level, playerWeapons[i].rarity});
  return weapons;
}

WeaponCreationDataList MatchmakingDefaultWeaponsGenerator::GenerateWeapons(
    const vehicles::IVehicleConfig& vehicleConfig) {
  WeaponCreationDataList weapons;
  for (const auto& id : vehicleConfig.DefaultWeaponIds()) weapons.push_back({id, 1, 1});
  return weapons;
}

// Level, commander, promotion, equipment and skin are all looked up by tankId, so the tank need
// not be the player's current one.
std::shared_ptr<vehicles::TankCreationData> GeneratePlayerTankData(const MatchmakingServices& services,
                                                                   IMatchmakingWeaponsGenerator& weaponsGenerator,
                                                                   const std::string& tankId,
                                                                   std::optional<int> rank) {
  services.Require();
  const int level = services.tanks->GetLevel(tankId);
  // A locked commander counts as level 1, as the garage's power figure has it.
  const int commanderLevel = std::max(1, services.commanders->GetCommanderLevel(tankId));
  const int promotion = services.tanksUpgrade->GetTankPromotion(tankId);
  const auto config = services.tanks->GetTankConfig(tankId);
  if (!config) throw MatchmakingException("No tank config for the player's tank " + tankId);
  auto weapons = weaponsGenerator.GenerateWeapons(*config);
  const auto equipment = services.tanks->GetInstalledEquipments(tankId);
  const auto [promotionBonus, commanderBonus] =
      MatchmakingTeamsHelper::GetBaseUpgradeBonuses(*services.bonuses, promotion, commanderLevel);
  // Needs the finished weapons, so it runs after the generator and before the list is moved into
  // the record. The two calculations below only borrow the result; the record takes ownership at
  // the end.
  auto bonusData = services.bonuses->GetBonusData(commanderLevel, *config, weapons, &equipment);
  const auto [health, damage] = MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
      *services.power, *config, *promotionBonus, *commanderBonus, bonusData.get());
  const int power = services.power->CalculatePower(*config, *promotionBonus, *commanderBonus, bonusData.get());

  auto data = std::make_shared<vehicles::TankCreationData>();
  data->Weapons = std::move(weapons);
  data->Id = tankId;
  data->Level = level;
  // This is the raised level that the bonuses were computed with: a commander level of 0 from the
  // service is stored as 1.
  data->CommanderLevel = commanderLevel;
  data->Promotion = promotion;
  data->SkinId = services.tanks->GetCurrentSkinId(tankId);
  data->ActorType = vehicles::ActorType::Player;
  data->TankRarity = config->Rarity();
  data->TankType = config->TankType();
  data->Power = power;
  data->BaseHealth = health;
  data->BaseDamage = damage;
  data->BonusData = std::move(bonusData);
  // An absent rank is stored as absent, not turned into 0.
  data->Rank = rank;
  data->RankCounter = services.progress->EndlessLevelCounter();
  data->SetCanUseLockedWeapons(false);
  return data;
}

std::shared_ptr<vehicles::TankCreationData> PlayerTankCreationDataGenerator::GenerateData() {
  // Must come before the next line, which dereferences tanks to form an argument; the check inside
  // GeneratePlayerTankData would run too late for that.
  services_.Require();
  return GeneratePlayerTankData(services_, weapons_, services_.tanks->CurrentPlayerVehicleId(), current_rank_);
}

// The derived class supplies the values through its virtual getters. Promotion and commander level
// are read before the calculations that need them; tank level, AI difficulty and rank are read
// while the record is filled, so an unset one throws late and the partly filled record is
// released.
std::shared_ptr<vehicles::TankCreationData> BaseEmulatorTankCreationDataGenerator::GenerateData() {
  // The id first: an unset tank fails before any service is asked.
  const std::string tankId = TankId();
  services_.Require();
  const auto config = services_.tanks->GetTankConfig(tankId);
  if (!config) throw MatchmakingException("No tank config for the emulator's tank " + tankId);
  const int promotion = TankPromotion();
  const int commanderLevel = CommanderLevel();
  auto weapons = weapons_.GenerateWeapons(*config);
  const auto [promotionBonus, commanderBonus] =
      MatchmakingTeamsHelper::GetBaseUpgradeBonuses(*services_.bonuses, promotion, commanderLevel);
  // The record carries this empty bonus data, while the calculations below get null, so no weapon
  // or equipment bonus data enters the emulator tank's health, damage or power.
  auto bonusData = services_.bonuses->GetEmptyBonusData(weapons);
  const auto [health, damage] = MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
      *services_.power, *config, *promotionBonus, *commanderBonus, nullptr);
  const int power = services_.power->CalculatePower(*config, *promotionBonus, *commanderBonus, nullptr);

  auto data = std::make_shared<vehicles::TankCreationData>();
  data->Id = tankId;
  data->SkinId = TankSkinId();
  data->Level = TankLevel();
  data->CommanderLevel = commanderLevel;
  data->Promotion = promotion;
  data->Weapons = std::move(weapons);
  data->TankRarity = config->Rarity();
  data->TankType = config->TankType();
  data->Power = power;
  data->BaseHealth = health;
  data->BaseDamage = damage;
  data->BonusData = std::move(bonusData);
  data->ActorType = vehicles::ActorType::Ai;
  data->AiDifficulty = AiDifficulty();
  data->Rank = AiRank();
  data->SetCanUseLockedWeapons(true);
  return data;
}

// Can be called on its own, so it repeats the service check. Here the services are checked before
// the tank id, the reverse of GenerateData.
std::string BaseEmulatorTankCreationDataGenerator::TankSkinId() const {
  services_.Require();
  return services_.tanks->GetCurrentSkinId(TankId());
}

namespace {

using Overrides = foundation::OverrideDevContentProperties;

// Only an absent value fails. An override set to 0 is returned as 0, and no range is checked.
int Required(const std::optional<int>& value, const char* message) {
  if (!value) throw MatchmakingException(message);
  return *value;
}

// A plain string has no absent state, so an empty id counts as unset.
std::string RequiredId(const std::string& id, const char* message) {
  if (id.empty()) throw MatchmakingException(message);
  return id;
}

}  // namespace

// Like the other getters, reads the override anew on each call and caches nothing, so a later
// change shows in the next generated tank.
int EmulatorLeftTankCreationDataGenerator::AiDifficulty() const {
  return Required(Overrides::LeftAiDifficulty(), "Left Ai difficulty was not set");
}
int EmulatorLeftTankCreationDataGenerator::AiRank() const {
  return Required(Overrides::LeftAiRank(), "Left Ai rank was not set");
}
int EmulatorLeftTankCreationDataGenerator::TankLevel() const {
  return Required(Overrides::LeftTankUpgradesLevel(), "Left Ai tank upgrade level was not set");
}
// Not raised to 1 as on the player's path: an override of 0 reaches the bonus lookup and the
// record as 0.
int EmulatorLeftTankCreationDataGenerator::CommanderLevel() const {
  return Required(Overrides::LeftCommanderLevel(), "Left commander level was not set");
}
int EmulatorLeftTankCreationDataGenerator::TankPromotion() const {
  return Required(Overrides::LeftTankPromotion(), "Left Ai tank promotion was not set");
}
std::string EmulatorLeftTankCreationDataGenerator::TankId() const {
  return RequiredId(Overrides::LeftTankId(), "Left tank id is null");
}

// The right side has its own overrides and never falls back to the left ones, so each side must be
// set in full.
int EmulatorRightTankCreationDataGenerator::AiDifficulty() const {
  return Required(Overrides::RightAiDifficulty(), "Right Ai difficulty was not set");
}
int EmulatorRightTankCreationDataGenerator::AiRank() const {
  return Required(Overrides::RightAiRank(), "Right Ai rank was not set");
}
int EmulatorRightTankCreationDataGenerator::TankLevel() const {
  return Required(Overrides::RightTankUpgradesLevel(), "Right Ai tank upgrade level was not set");
}
int EmulatorRightTankCreationDataGenerator::CommanderLevel() const {
  return Required(Overrides::RightCommanderLevel(), "Right commander level was not set");
}
int EmulatorRightTankCreationDataGenerator::TankPromotion() const {
  return Required(Overrides::RightTankPromotion(), "Right Ai tank promotion was not set");
}
std::string EmulatorRightTankCreationDataGenerator::TankId() const {
  return RequiredId(Overrides::RightTankId(), "Right tank id is null");
}

}  // namespace quillmoor::teams
