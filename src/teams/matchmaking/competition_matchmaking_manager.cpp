/*
 * The player's side gets a wave for every unlocked tank with the current one in front, and the
 * enemy side gets separately generated opponents, one per wave. The number of enemy waves is
 * limited both by the configured count and by how many tanks the player has unlocked.
 * GetMatchmakingData joins the sides, player first, and logs the result.
 */
#include "teams/matchmaking/competition_matchmaking_manager.h"

#include <algorithm>

#include "contracts/teams/service_interfaces.h"
#include "engine/core/format.h"

namespace quillmoor::teams {

CompetitionMatchmakingManager::CompetitionMatchmakingManager(
    MatchmakingServices services, const settings::IExternalGameSettingsService& settingsService,
    settings::IBattleStatisticPrefs& statistics, settings::IMatchmakingPrefs& matchmakingPrefs,
    const MatchmakingConfig& config, int defaultWavesCount, MatchmakingLogger logger)
    : services_(services),
      config_(config),
      default_waves_count_(defaultWavesCount),
      logger_(logger),
      player_weapons_(services.RequireTanks()),
      ai_weapons_(*services.tanks) {
  // A count below 1 is refused early, because it caps both the enemy waves and the left side's
  // figure in GetMatchmakingData.
  if (defaultWavesCount < 1)
    throw MatchmakingException(engine::Format("Competition waves count must be at least 1, not {0}", defaultWavesCount));
  ai_generator_ = std::make_unique<AiTankCreationDataGenerator>(services_, settingsService, statistics, matchmakingPrefs,
                                                                logger_, config_, ai_weapons_, LevelType());
}

std::vector<MatchmakingWaveDataPtr> CompetitionMatchmakingManager::GeneratePlayerTeam(TeamType team, int waveSize) {
  auto ids = services_.tanks->GetAllUnlockedTankIds(false);
  const std::string current = services_.tanks->CurrentPlayerVehicleId();
  // Removing the current tank before putting it in front avoids a duplicate wave and keeps the
  // order of the rest: A, B, C with B current becomes B, A, C. A current tank absent from the list
  // is still added.
  ids.erase(std::remove(ids.begin(), ids.end(), current), ids.end());
  ids.insert(ids.begin(), current);
  const auto rank = services_.progress->Rank();
  std::vector<MatchmakingWaveDataPtr> waves;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto generated = GeneratePlayerTankData(services_, player_weapons_, ids[i], rank);
    VehicleCreationDataList vehicles;
    for (int v = 0; v < waveSize; ++v) vehicles.push_back(generated->GetCopy());
    waves.push_back(std::make_shared<MatchmakingWaveData>(static_cast<int>(i), team, std::move(vehicles)));
  }
  return waves;
}

std::vector<MatchmakingWaveDataPtr> CompetitionMatchmakingManager::GenerateEnemyTeam(TeamType team, int waveSize) {
  // With a configured count of 3, two unlocked tanks give two enemy waves and seven give three.
  const int count = std::min(services_.tanks->GetAllUnlockedTankCount(false), default_waves_count_);
  std::vector<MatchmakingWaveDataPtr> waves;
  for (int i = 0; i < count; ++i) {
    // Each wave its own draw.
    const auto generated = ai_generator_->GenerateData();
    VehicleCreationDataList vehicles;
    for (int v = 0; v < waveSize; ++v) vehicles.push_back(generated->GetCopy());
    waves.push_back(std::make_shared<MatchmakingWaveData>(i, team, std::move(vehicles)));
  }
  return waves;
}

std::shared_ptr<MatchmakingData> CompetitionMatchmakingManager::GetMatchmakingData() {
  auto waves = GeneratePlayerTeam(TeamType::Left, kTeamSize);
  // Counted before the enemy waves are appended to the same list.
  const int playerWaves = static_cast<int>(waves.size());
  auto enemy = GenerateEnemyTeam(TeamType::Right, kTeamSize);
  int enemyVehicles = 0;
  for (const auto& wave : enemy) enemyVehicles += wave->VehiclesCount();
  waves.insert(waves.end(), enemy.begin(), enemy.end());
  // All the player's waves stay in the list; just the figure is capped. Seven unlocked tanks with
  // a configured count of 3 give seven waves and a figure of 3.
  auto data = std::make_shared<MatchmakingData>(std::move(waves), std::min(playerWaves, default_waves_count_),
                                                enemyVehicles);
  logger_.LogMatchmakingData(*data);
  return data;
}

}  // namespace quillmoor::teams
