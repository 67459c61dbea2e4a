#pragma once
// The common quick battle's line-up: the player's selected tank copied into the left side against
// one generated opponent copied into the right side, five of each unless a developer override sets
// a side's size. Built for one battle preparation and dropped after GetMatchmakingData; the same
// manager serves the introduction tutorial battles.

#include <memory>

#include "teams/matchmaking/ai_generators.h"
#include "teams/matchmaking/player_generators.h"

namespace quillmoor::teams {

class CommonMatchmakingManager final : public IMatchmakingManager {
 public:
  static constexpr int kDefaultTeamSize = 5;

  // The rank is read now. All borrowed; throws MatchmakingException for a missing service.
  CommonMatchmakingManager(MatchmakingServices services, const settings::IExternalGameSettingsService& settingsService,
                           settings::IBattleStatisticPrefs& statistics, settings::IMatchmakingPrefs& matchmakingPrefs,
                           const MatchmakingConfig& config, MatchmakingLogger logger = MatchmakingLogger());

  int LeftTeamSize() const;
  int RightTeamSize() const;
  settings::LevelType LevelType() const noexcept { return settings::LevelType::Common; }

  // Waves (0, Left) of the player's tank and (0, Right) of the opponent, each side's count its
  // maximum of battle vehicles.
  std::shared_ptr<MatchmakingData> GetMatchmakingData() override;

  AiTankCreationDataGenerator& AiGenerator() noexcept { return *ai_generator_; }

 private:
  VehicleCreationDataList GenerateTeam(TeamType team, vehicles::ActorType actorType, int teamSize);
  std::shared_ptr<vehicles::TankCreationData> GenerateTankData(TeamType team, vehicles::ActorType actorType);
  static void OverrideCreationData(vehicles::VehicleCreationData& data, TeamType team);

  MatchmakingServices services_;
  settings::IBattleStatisticPrefs& statistics_;
  MatchmakingLogger logger_;
  MatchmakingPlayerWeaponsGenerator player_weapons_;
  MatchmakingAiWeaponsGenerator ai_weapons_;
  std::unique_ptr<PlayerTankCreationDataGenerator> player_generator_;
  std::unique_ptr<AiTankCreationDataGenerator> ai_generator_;
  MatchmakingDefaultWeaponsGenerator default_weapons_;
  std::unique_ptr<BaseEmulatorTankCreationDataGenerator> emulator_left_;
  std::unique_ptr<BaseEmulatorTankCreationDataGenerator> emulator_right_;
};

}  // namespace quillmoor::teams
