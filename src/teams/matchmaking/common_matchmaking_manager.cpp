/*
 * One description is generated for each side and copied to fill it, and the two sides become the
 * two waves of the battle. GenerateTankData picks the source: the battle emulator's generators by
 * team when it is active, otherwise the player or opponent generator by actor type. Developer
 * overrides are then laid over the result, whichever source it came from, before the copies are
 * made. The generators are created once in the constructor and work on the manager's own services,
 * logger and weapons generators.
 */
#include "teams/matchmaking/common_matchmaking_manager.h"

#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"

namespace quillmoor::teams {

CommonMatchmakingManager::CommonMatchmakingManager(MatchmakingServices services,
                                                   const settings::IExternalGameSettingsService& settingsService,
                                                   settings::IBattleStatisticPrefs& statistics,
                                                   settings::IMatchmakingPrefs& matchmakingPrefs,
                                                   const MatchmakingConfig& config, MatchmakingLogger logger)
    : services_(services),
      statistics_(statistics),
      logger_(logger),
      player_weapons_(services.RequireTanks()),
      ai_weapons_(*services.tanks) {
  // The player generator keeps the rank of this moment, so a rank gained later does not reach it.
  // The generators are made in the body, when all the members they are given have been
  // constructed.
  player_generator_ =
      std::make_unique<PlayerTankCreationDataGenerator>(services_, player_weapons_, services_.progress->Rank());
  // The logger passed on is the member, not the constructor's parameter: the opponent generator
  // holds it by reference and would otherwise be left with a dead object.
  ai_generator_ = std::make_unique<AiTankCreationDataGenerator>(services_, settingsService, statistics, matchmakingPrefs,
                                                                logger_, config, ai_weapons_,
                                                                settings::LevelType::Common);
  emulator_left_ = std::make_unique<EmulatorLeftTankCreationDataGenerator>(services_, default_weapons_);
  emulator_right_ = std::make_unique<EmulatorRightTankCreationDataGenerator>(services_, default_weapons_);
}

// The sides are sized independently: an override of 3 on the left alone gives three against five.
// An override of 0 counts as set and gives an empty side.
int CommonMatchmakingManager::LeftTeamSize() const {
  return foundation::OverrideDevContentProperties::LeftTeamSize().value_or(kDefaultTeamSize);
}
int CommonMatchmakingManager::RightTeamSize() const {
  return foundation::OverrideDevContentProperties::RightTeamSize().value_or(kDefaultTeamSize);
}

std::shared_ptr<MatchmakingData> CommonMatchmakingManager::GetMatchmakingData() {
  // These statistics are read here for the log alone; the opponent generator is handed the
  // statistics object itself.
  const auto statistics = statistics_.GetLevelStatistics(LevelType());
  logger_.LogPlayerStats(services_.progress->Rank(), statistics.WinRate(), statistics.WinStreak(),
                         statistics.LoseStreak());
  auto left = GenerateTeam(TeamType::Left, vehicles::ActorType::Player, LeftTeamSize());
  auto right = GenerateTeam(TeamType::Right, vehicles::ActorType::Ai, RightTeamSize());
  // The sizes are taken before the vectors are moved into the waves, because a moved-from vector
  // no longer tells them.
  const int leftCount = static_cast<int>(left.size());
  const int rightCount = static_cast<int>(right.size());
  std::vector<MatchmakingWaveDataPtr> waves{
      std::make_shared<MatchmakingWaveData>(0, TeamType::Left, std::move(left)),
      std::make_shared<MatchmakingWaveData>(0, TeamType::Right, std::move(right))};
  auto data = std::make_shared<MatchmakingData>(std::move(waves), leftCount, rightCount);
  logger_.LogMatchmakingData(*data);
  return data;
}

VehicleCreationDataList CommonMatchmakingManager::GenerateTeam(TeamType team, vehicles::ActorType actorType,
                                                               int teamSize) {
  // Generated once whatever the size, so teammates share the same tank, weapons and upgrades.
  const auto generated = GenerateTankData(team, actorType);
  VehicleCreationDataList vehicles;
  // Separate copies: placing one vehicle must not move its teammates.
  for (int i = 0; i < teamSize; ++i) vehicles.push_back(generated->GetCopy());
  return vehicles;
}

std::shared_ptr<vehicles::TankCreationData> CommonMatchmakingManager::GenerateTankData(TeamType team,
                                                                                       vehicles::ActorType actorType) {
  logger_.LogMessage(engine::Format("Generating {0} tank data for team {1}", engine::EnumToString(actorType),
                                    engine::EnumToString(team)));
  std::shared_ptr<vehicles::TankCreationData> data;
  // The emulator replaces both generators and goes by the team alone; the requested actor type
  // matters here only for the log line and is not passed on.
  if (foundation::OverrideDevContentProperties::IsBattleEmulatorActive()) {
    switch (team) {
      case TeamType::Left: data = emulator_left_->GenerateData(); break;
      case TeamType::Right: data = emulator_right_->GenerateData(); break;
      default:
        throw MatchmakingException(
            engine::Format("Unexpected acting team type passed {0}", engine::EnumToString(team)));
    }
    OverrideCreationData(*data, team);
    return data;
  }
  // Outside the emulator the actor type decides and the team does not: GetMatchmakingData pairs
  // Left with Player and Right with Ai.
  switch (actorType) {
    case vehicles::ActorType::Ai: data = ai_generator_->GenerateData(); break;
    case vehicles::ActorType::Player: data = player_generator_->GenerateData(); break;
    default:
      throw MatchmakingException(
          engine::Format("Unexpected actor type passed {0}", engine::EnumToString(actorType)));
  }
  OverrideCreationData(*data, team);
  return data;
}

void CommonMatchmakingManager::OverrideCreationData(vehicles::VehicleCreationData& data, TeamType team) {
  // This runs after the generator was chosen, so a switched actor type changes who drives the
  // vehicle, not how its tank was picked.
  data.ActorType = MatchmakingTeamsHelper::OverrideActorType(team, data.ActorType);
  using Overrides = foundation::OverrideDevContentProperties;
  // Any team but Right takes the left side's overrides.
  const bool right = team == TeamType::Right;
  const auto& level = right ? Overrides::RightTankUpgradesLevel() : Overrides::LeftTankUpgradesLevel();
  const auto& difficulty = right ? Overrides::RightAiDifficulty() : Overrides::LeftAiDifficulty();
  const auto& promotion = right ? Overrides::RightTankPromotion() : Overrides::LeftTankPromotion();
  const std::string side = right ? "Right" : "Left";
  // Each override is independent, and an unset one keeps the generated value. Only the field
  // itself is replaced; nothing is recalculated from it here. On the right side this one logs
  // "Cheat override RightTankUpgradesLevel".
  if (level) {
    data.Level = *level;
    MatchmakingLogger::WrapAndLogMessage("Cheat override " + side + "TankUpgradesLevel");
  }
  if (difficulty) {
    data.AiDifficulty = *difficulty;
    MatchmakingLogger::WrapAndLogMessage("Cheat override " + side + "AiDifficulty");
  }
  if (promotion) {
    data.Promotion = *promotion;
    MatchmakingLogger::WrapAndLogMessage("Cheat override " + side + "TankPromotion");
  }
}

}  // namespace quillmoor::teams
