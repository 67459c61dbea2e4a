#pragma once
// The competition's line-up: every tank the player owns is one wave of the player's side (the
// current tank first), and the opponent brings as many one-tank waves as the player owns tanks, at
// most `defaultWavesCount`, each generated on its own. The player may lose at most that many tanks.
// The opponents are drawn as in the common battle (against the current tank's power).

#include <memory>

#include "teams/matchmaking/ai_generators.h"
#include "teams/matchmaking/player_generators.h"

namespace quillmoor::teams {

class CompetitionMatchmakingManager final : public IMatchmakingManager {
 public:
  static constexpr int kTeamSize = 1;

  // All borrowed; throws MatchmakingException for a missing service or a waves count below 1.
  CompetitionMatchmakingManager(MatchmakingServices services, const settings::IExternalGameSettingsService& settingsService,
                                settings::IBattleStatisticPrefs& statistics, settings::IMatchmakingPrefs& matchmakingPrefs,
                                const MatchmakingConfig& config, int defaultWavesCount,
                                MatchmakingLogger logger = MatchmakingLogger());

  settings::LevelType LevelType() const noexcept { return settings::LevelType::Competition; }
  std::shared_ptr<MatchmakingData> GetMatchmakingData() override;
  std::vector<MatchmakingWaveDataPtr> GeneratePlayerTeam(TeamType team, int waveSize);
  std::vector<MatchmakingWaveDataPtr> GenerateEnemyTeam(TeamType team, int waveSize);

 private:
  MatchmakingServices services_;
  MatchmakingConfig config_;
  int default_waves_count_;
  MatchmakingLogger logger_;
  MatchmakingPlayerWeaponsGenerator player_weapons_;
  MatchmakingAiWeaponsGenerator ai_weapons_;
  std::unique_ptr<AiTankCreationDataGenerator> ai_generator_;
};

}  // namespace quillmoor::teams
