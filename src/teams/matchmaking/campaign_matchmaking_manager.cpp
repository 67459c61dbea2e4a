/*
 * A stage becomes one list of waves: GetMatchmakingData builds the player's side, then the
 * enemies', and joins the two. An enemy entry takes either the tank path or the custom vehicle
 * path; both pick weapons first, derive bonuses, base values and power from the config, and then
 * fill in a description. A MatchmakingException raised inside one entry costs that entry's wave,
 * while an enemy side left with no waves ends the preparation with an exception. The enemy
 * generator keeps a reference to the manager's own weapons generator, so it must not outlive the
 * manager.
 */
#include "teams/matchmaking/campaign_matchmaking_manager.h"

#include <algorithm>

#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/special/unit_configs.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/utils/list_utils.h"
#include "teams/services/custom_vehicles_service.h"

namespace quillmoor::teams {

namespace {

// The developer's side switches (who drives each side and at which difficulty), as in the common
// line-up: the computer battles play the player's side too.
void OverrideSide(vehicles::VehicleCreationData& data, TeamType team) {
  data.ActorType = MatchmakingTeamsHelper::OverrideActorType(team, data.ActorType);
  using Overrides = foundation::OverrideDevContentProperties;
  // A team other than Right reads the left side's switch. An unset switch leaves the difficulty
  // the generator chose.
  const auto& difficulty = team == TeamType::Right ? Overrides::RightAiDifficulty() : Overrides::LeftAiDifficulty();
  if (difficulty) data.AiDifficulty = *difficulty;
}
}  // namespace

VehicleCreationDataList CampaignAiVehicleCreationDataGenerator::GenerateTeamData(
    const settings::EnemyTankPreset& tankPreset) {
  // The description is built once per entry, so the weapons and skin picked for it are shared by
  // the whole wave.
  const auto data = GenerateData(tankPreset);
  VehicleCreationDataList wave;
  // The count means turrets here, not vehicles: a fort entry with count 4 gives a wave of one fort
  // with four turrets. The test is on the type of the created data, so the config's
  // MakeCreationData decides it.
  if (auto* fort = dynamic_cast<vehicles::FortCreationData*>(data.get())) {
    fort->TurretsCount = tankPreset.Count();
    wave.push_back(data);
    return wave;
  }
  // Copies keep the vehicles independent of each other. A count of 0 gives an empty wave, which
  // CreateEnemyTeam skips.
  for (int i = 0; i < tankPreset.Count(); ++i) wave.push_back(data->GetCopy());
  return wave;
}

std::shared_ptr<vehicles::VehicleCreationData> CampaignAiVehicleCreationDataGenerator::GenerateData(
    const settings::EnemyTankPreset& tankPreset) {
  // Tanks are looked up first, so an id known to both sources resolves to the tank.
  if (auto config = services_.tanks->GetTankConfig(tankPreset.Id())) return GenerateTankCreationData(tankPreset, *config);
  // The custom vehicle service is optional: without it the lookup counts as a miss and the error
  // names the storage as 'none'.
  const CustomVehiclesService* custom = services_.customVehicles;
  auto config = custom != nullptr ? custom->GetCustomVehicleConfig(tankPreset.Id()) : nullptr;
  if (!config)
    throw MatchmakingException("Config '" + tankPreset.Id() + "' from storage '" +
                               (custom != nullptr ? custom->StorageName() : std::string("none")) + "' not found!");
  return GenerateCustomVehicleCreationData(tankPreset, *config);
}

std::shared_ptr<vehicles::VehicleCreationData> CampaignAiVehicleCreationDataGenerator::GenerateCustomVehicleCreationData(
    const settings::EnemyTankPreset& tankPreset, const vehicles::CustomVehicleConfig& customVehicleConfig) {
  // Weapons come first because the bonus data is built from them; they are moved into the
  // description only afterwards.
  auto weapons = weapons_.GenerateWeapons(customVehicleConfig);
  // Forts and kamikaze units have no commander (their entries say level 0): they count as level 1,
  // as a locked commander does.
  const auto [promotionBonus, commanderBonus] = MatchmakingTeamsHelper::GetBaseUpgradeBonuses(
      *services_.bonuses, tankPreset.Promotion(), std::max(1, tankPreset.CommanderLevel()));
  // The bonus data is made for exactly these weapons, so a change to the weapons has to happen
  // before this call.
  auto bonusData = services_.bonuses->GetEmptyBonusData(weapons);
  const auto [health, damage] = MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
      *services_.power, customVehicleConfig, *promotionBonus, *commanderBonus, nullptr);
  const int power =
      services_.power->CalculatePower(customVehicleConfig, *promotionBonus, *commanderBonus, nullptr);
  const auto& skins = customVehicleConfig.AllSkinIds();
  // Checked before the random pick below, which takes the front of the result and needs at least
  // one skin.
  if (skins.empty()) throw MatchmakingException("Custom vehicle config has no skins: " + customVehicleConfig.Id());

  // A plain carrier for the entry's values: MakeCreationData turns it into the config's own kind
  // of data, which is how a fort comes to be recognised in GenerateTeamData.
  vehicles::VehicleCreationData overriding;
  overriding.Level = tankPreset.Level();
  // The entry's own level is stored, not the raised one: a kamikaze with level 0 gets the bonuses
  // of level 1 but still carries 0 here.
  overriding.CommanderLevel = tankPreset.CommanderLevel();
  overriding.Promotion = tankPreset.Promotion();
  overriding.Weapons = std::move(weapons);
  overriding.Id = tankPreset.Id();
  overriding.SkinId = foundation::ListUtils::RandomObjects(skins, 1).front();
  overriding.TankRarity = customVehicleConfig.Rarity();
  overriding.TankType = customVehicleConfig.TankType();
  overriding.ActorType = vehicles::ActorType::Ai;
  overriding.AiDifficulty = tankPreset.AiDifficulty();
  overriding.Power = power;
  overriding.BaseHealth = health;
  overriding.BaseDamage = damage;
  overriding.BonusData = std::move(bonusData);
  overriding.Rank = std::nullopt;
  overriding.HealthMultiplier = tankPreset.HealthMultiplier();
  overriding.DamageMultiplier = tankPreset.DamageMultiplier();
  overriding.ArmorMultiplier = tankPreset.ArmorMultiplier();
  return customVehicleConfig.MakeCreationData(overriding);
}

std::shared_ptr<vehicles::TankCreationData> CampaignAiVehicleCreationDataGenerator::GenerateTankCreationData(
    const settings::EnemyTankPreset& tankPreset, const vehicles::TankConfig& tankConfig) {
  auto weapons = weapons_.GenerateWeapons(tankConfig);
  // The commander level is passed on unchanged, without the minimum of 1 that custom vehicles get.
  const auto [promotionBonus, commanderBonus] = MatchmakingTeamsHelper::GetBaseUpgradeBonuses(
      *services_.bonuses, tankPreset.Promotion(), tankPreset.CommanderLevel());
  auto bonusData = services_.bonuses->GetEmptyBonusData(weapons);
  const auto [health, damage] = MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
      *services_.power, tankConfig, *promotionBonus, *commanderBonus, nullptr);
  const int power = services_.power->CalculatePower(tankConfig, *promotionBonus, *commanderBonus, nullptr);

  const auto& skins = tankConfig.AllSkinIds();
  if (skins.empty()) throw MatchmakingException("Tank config has no skins: " + tankConfig.Id());
  // A missing skin id and an empty one are treated alike: both take the first skin without a
  // report.
  std::string skinId = tankPreset.SkinId().value_or(std::string());
  if (skinId.empty()) {
    skinId = skins.front();
  } else if (std::find(skins.begin(), skins.end(), skinId) == skins.end()) {
    // Reported, not thrown: the stage still plays with the tank's first skin.
    engine::LogException(MatchmakingException("[Campaign MM] Invalid tank skin id ('" + tankPreset.Id() + "' - '" +
                                              skinId + "')"));
    skinId = skins.front();
  }

  auto data = std::make_shared<vehicles::TankCreationData>();
  data->Level = tankPreset.Level();
  data->CommanderLevel = tankPreset.CommanderLevel();
  data->Promotion = tankPreset.Promotion();
  data->Weapons = std::move(weapons);
  data->Id = tankPreset.Id();
  data->SkinId = skinId;
  data->TankRarity = tankConfig.Rarity();
  data->TankType = tankConfig.TankType();
  data->ActorType = vehicles::ActorType::Ai;
  data->AiDifficulty = tankPreset.AiDifficulty();
  data->Power = power;
  data->BaseHealth = health;
  data->BaseDamage = damage;
  data->BonusData = std::move(bonusData);
  data->Rank = std::nullopt;
  data->HealthMultiplier = tankPreset.HealthMultiplier();
  data->DamageMultiplier = tankPreset.DamageMultiplier();
  data->ArmorMultiplier = tankPreset.ArmorMultiplier();
  data->SetCanUseLockedWeapons(true);
  return data;
}

// The order of the members matters: RequireTanks runs for the player's weapons before the next
// initialiser dereferences the tanks pointer, and both weapons generators exist before the
// generators that receive them. The player generator gets no rank here, unlike in the common
// battle.
CampaignMatchmakingManager::CampaignMatchmakingManager(settings::CampaignLevelConfig levelConfig,
                                                       MatchmakingServices services, MatchmakingLogger logger)
    : level_config_(std::move(levelConfig)),
      services_(services),
      logger_(logger),
      player_weapons_(services.RequireTanks()),
      ai_weapons_(*services.tanks),
      player_generator_(services_, player_weapons_, std::nullopt),
      ai_generator_(services_, ai_weapons_) {}

std::vector<MatchmakingWaveDataPtr> CampaignMatchmakingManager::CreatePlayerTeam(TeamType team) {
  const auto player = player_generator_.GenerateData();
  // Applied before copying, so all five tanks inherit the switched driver and difficulty.
  OverrideSide(*player, team);
  VehicleCreationDataList vehicles;
  for (int i = 0; i < kLeftTeamSize; ++i) vehicles.push_back(player->GetCopy());
  return {std::make_shared<const MatchmakingWaveData>(0, team, std::move(vehicles))};
}

std::vector<MatchmakingWaveDataPtr> CampaignMatchmakingManager::CreateEnemyTeam(TeamType team) {
  std::vector<MatchmakingWaveDataPtr> waves;
  for (const auto& enemy : level_config_.Enemies()) {
    VehicleCreationDataList vehicles;
    // Only MatchmakingException is handled here; any other exception leaves the loop and ends the
    // whole preparation.
    try {
      vehicles = ai_generator_.GenerateTeamData(enemy);
    } catch (const MatchmakingException& error) {
      // The rest of the stage still plays; the missing wave is in the log.
      engine::LogError(error.what());
      continue;
    }
    if (vehicles.empty()) continue;
    for (const auto& vehicle : vehicles) OverrideSide(*vehicle, team);
    // The index is the number of waves kept so far, not the entry's position, so it has no gaps:
    // if the second of three entries fails, the first and third become waves 0 and 1.
    waves.push_back(
        std::make_shared<const MatchmakingWaveData>(static_cast<int>(waves.size()), team, std::move(vehicles)));
  }
  if (waves.empty()) throw MatchmakingException("Enemies data not found for team " + engine::EnumToString(team));
  return waves;
}

std::shared_ptr<MatchmakingData> CampaignMatchmakingManager::GetMatchmakingData() {
  auto data = CreatePlayerTeam(TeamType::Left);
  const auto enemies = CreateEnemyTeam(TeamType::Right);
  auto count = [](const std::vector<MatchmakingWaveDataPtr>& waves) {
    int total = 0;
    for (const auto& wave : waves) total += wave->VehiclesCount();
    return total;
  };
  // Both totals are taken before the lists are joined, since afterwards the player's list also
  // holds the enemy waves.
  const int left = count(data), right = count(enemies);
  // Wave numbers start at 0 on both sides, so a wave is identified by its team together with its
  // index.
  data.insert(data.end(), enemies.begin(), enemies.end());
  auto matchmaking = std::make_shared<MatchmakingData>(std::move(data), left, right);
  logger_.LogMatchmakingData(*matchmaking);
  return matchmaking;
}

}  // namespace quillmoor::teams
