#pragma once
// The adaptive AI difficulty of the random insanity mode, saved per player tank.

#include <string>

#include "foundation/ranges/min_max_value.h"
#include "framework/prefs/json_object_mapper.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::settings {

// What the battle level flow hands over after a random insanity battle.
struct RandomInsanityAiDifficultyParameters {
  std::string PlayerTankId;
  foundation::MinMaxInt AiDifficultyRange;  // both ends inclusive
  int WinAiDifficultyImpact = 0;
  int LoseAiDifficultyImpact = 0;
  int LoseStreakForResetDifficulty = 0;
};

struct RandomInsanityTankBattleData {
  static constexpr int DefaultAiDifficulty = 1;

  RandomInsanityTankBattleData() = default;
  RandomInsanityTankBattleData(int aiDifficulty, int loseStreak) : AiDifficulty(aiDifficulty), LoseStreak(loseStreak) {}

  int AiDifficulty = DefaultAiDifficulty;
  int LoseStreak = 0;
};
QM_JSON_OBJECT(RandomInsanityTankBattleData, AiDifficulty, LoseStreak)

class IRandomInsanityModePrefs {
 public:
  virtual ~IRandomInsanityModePrefs() = default;
  virtual void IncrementBattle(const RandomInsanityAiDifficultyParameters& parameters,
                               LevelResultType levelResultType) = 0;
  // The saved record, or a fresh one (difficulty 1, no lose streak) that is not saved.
  virtual RandomInsanityTankBattleData GetBattleData(const std::string& tankId) = 0;
};

class RandomInsanityModePrefs : public IRandomInsanityModePrefs {
 public:
  static constexpr int DefaultAiDifficulty = RandomInsanityTankBattleData::DefaultAiDifficulty;

  RandomInsanityModePrefs();

  void IncrementBattle(const RandomInsanityAiDifficultyParameters& parameters,
                       LevelResultType levelResultType) override;
  RandomInsanityTankBattleData GetBattleData(const std::string& tankId) override;

 private:
  const std::string& TankKey(const std::string& tankId);

  std::string plainKey_;
  PerIdKeyCache keys_;
};

}  // namespace quillmoor::settings
