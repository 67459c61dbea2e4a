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

WeaponCreationDataList MatchmakingPlayerWeaponsGenerator::GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) {
  WeaponCreationDataList weapons;
  for (const auto& weapon : tanks_.GetInstalledWeapons(vehicleConfig.Id()))
    weapons.push_back({weapon.weaponId, weapon.level, weapon.rarity});
  return weapons;
}

WeaponCreationDataList MatchmakingAiWeaponsGenerator::GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) {
  const auto playerWeapons = tanks_.GetInstalledWeapons(tanks_.CurrentPlayerVehicleId());
  if (playerWeapons.empty()) throw MatchmakingException("Player has no installed weapons");
  const auto ids = foundation::ListUtils::RandomObjects(vehicleConfig.AllWeaponIds(),
                                                        static_cast<int>(playerWeapons.size()));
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
  auto bonusData = services.bonuses->GetBonusData(commanderLevel, *config, weapons, &equipment);
  const auto [health, damage] = MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
      *services.power, *config, *promotionBonus, *commanderBonus, bonusData.get());
  const int power = services.power->CalculatePower(*config, *promotionBonus, *commanderBonus, bonusData.get());

  auto data = std::make_shared<vehicles::TankCreationData>();
  data->Weapons = std::move(weapons);
  data->Id = tankId;
  data->Level = level;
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
  data->Rank = rank;
  data->RankCounter = services.progress->EndlessLevelCounter();
  data->SetCanUseLockedWeapons(false);
  return data;
}

std::shared_ptr<vehicles::TankCreationData> PlayerTankCreationDataGenerator::GenerateData() {
  services_.Require();
  return GeneratePlayerTankData(services_, weapons_, services_.tanks->CurrentPlayerVehicleId(), current_rank_);
}

std::shared_ptr<vehicles::TankCreationData> EmulatorTankCreationDataGenerator::GenerateData() {
  services_.Require();
  const auto& overrides = MatchmakingDevOverrides::Current();
  const auto& configured = team_ == TeamType::Right ? overrides.EmulatorRightTankId : overrides.EmulatorLeftTankId;
  std::string tankId = configured.value_or(services_.tanks->CurrentPlayerVehicleId());
  if (!services_.tanks->GetTankConfig(tankId)) {
    engine::LogWarning("Matchmaking: no emulator tank '" + tankId + "', the player's current tank instead");
    tankId = services_.tanks->CurrentPlayerVehicleId();
  }
  auto data = GeneratePlayerTankData(services_, weapons_, tankId, std::nullopt);
  data->ActorType = vehicles::ActorType::Ai;
  data->SetCanUseLockedWeapons(true);
  return data;
}

}  // namespace quillmoor::teams
