#pragma once
// A campaign stage's line-up: the player's current tank five times in one wave on the left against
// the stage's enemies on the right, one wave per enemy entry in the stage's order, each entry's
// count of copies of its tank. Built for one battle preparation.
//
// An entry that names no tank names a custom vehicle: a kamikaze entry's wave is `Count` units, a
// fort entry's wave one fort with `Count` turrets. An entry naming neither is left out with an
// error naming it (a stage left without any enemy fails as one without enemies).

#include <memory>
#include <string>

#include "settings/campaign/campaign_level_configs_container.h"
#include "teams/matchmaking/matchmaking_utilities.h"
#include "teams/matchmaking/player_generators.h"

namespace quillmoor::vehicles {
class CustomVehicleConfig;
}

namespace quillmoor::teams {

// Turns one enemy entry into the vehicles of its wave.
class CampaignAiVehicleCreationDataGenerator {
 public:
  CampaignAiVehicleCreationDataGenerator(MatchmakingServices services, IMatchmakingWeaponsGenerator& weaponsGenerator)
      : services_(services), weapons_(weaponsGenerator) {}

  // `Count` copies of the entry's vehicle (the generated description itself is not in the list),
  // or one fort with `Count` turrets. Throws MatchmakingException "Config '<id>' from storage
  // '<storage>' not found!" for an id that names neither a tank nor a custom vehicle.
  VehicleCreationDataList GenerateTeamData(const settings::EnemyTankPreset& tankPreset);
  std::shared_ptr<vehicles::VehicleCreationData> GenerateData(const settings::EnemyTankPreset& tankPreset);
  // The config's own kind of creation data with the entry's numbers and a random skin of the config.
  std::shared_ptr<vehicles::VehicleCreationData> GenerateCustomVehicleCreationData(
      const settings::EnemyTankPreset& tankPreset, const vehicles::CustomVehicleConfig& customVehicleConfig);
  std::shared_ptr<vehicles::TankCreationData> GenerateTankCreationData(const settings::EnemyTankPreset& tankPreset,
                                                                       const vehicles::TankConfig& tankConfig);

 private:
  MatchmakingServices services_;
  IMatchmakingWeaponsGenerator& weapons_;
};

class CampaignMatchmakingManager final : public IMatchmakingManager {
 public:
  static constexpr int kLeftTeamSize = 5;

  // All borrowed; throws MatchmakingException for a missing service.
  CampaignMatchmakingManager(settings::CampaignLevelConfig levelConfig, MatchmakingServices services,
                             MatchmakingLogger logger = MatchmakingLogger());

  // Throws MatchmakingException "Enemies data not found for team Right" when no enemy wave is left.
  std::shared_ptr<MatchmakingData> GetMatchmakingData() override;
  std::vector<MatchmakingWaveDataPtr> CreatePlayerTeam(TeamType team);
  std::vector<MatchmakingWaveDataPtr> CreateEnemyTeam(TeamType team);

 private:
  settings::CampaignLevelConfig level_config_;
  MatchmakingServices services_;
  MatchmakingLogger logger_;
  MatchmakingPlayerWeaponsGenerator player_weapons_;
  MatchmakingAiWeaponsGenerator ai_weapons_;
  PlayerTankCreationDataGenerator player_generator_;
  CampaignAiVehicleCreationDataGenerator ai_generator_;
};

}  // namespace quillmoor::teams
