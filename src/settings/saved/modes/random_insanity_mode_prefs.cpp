#include "settings/saved/modes/random_insanity_mode_prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {
namespace {

// 64-bit sum, then the range; never wraps.
int AddClamped(int value, int impact, const foundation::MinMaxInt& range) {
  const std::int64_t sum = std::int64_t{value} + impact;
  return static_cast<int>(std::max<std::int64_t>(range.MinValue(), std::min<std::int64_t>(sum, range.MaxValue())));
}

}  // namespace

RandomInsanityModePrefs::RandomInsanityModePrefs()
    : plainKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::RandomInsanityTankBattleDataKeyPrefix)) {}

void RandomInsanityModePrefs::IncrementBattle(const RandomInsanityAiDifficultyParameters& parameters,
                                              LevelResultType levelResultType) {
  RandomInsanityTankBattleData data = GetBattleData(parameters.PlayerTankId);
  const auto& range = parameters.AiDifficultyRange;
  if (levelResultType == LevelResultType::Success) {
    data.AiDifficulty = AddClamped(data.AiDifficulty, parameters.WinAiDifficultyImpact, range);
    data.LoseStreak = 0;
  } else {
    if (data.LoseStreak < std::numeric_limits<int>::max()) ++data.LoseStreak;
    data.AiDifficulty = data.LoseStreak < parameters.LoseStreakForResetDifficulty
                            ? AddClamped(data.AiDifficulty, parameters.LoseAiDifficultyImpact, range)
                            : range.MinValue();
  }
  framework::CustomPlayerPrefs::SetObjectValue(TankKey(parameters.PlayerTankId), data);
}

RandomInsanityTankBattleData RandomInsanityModePrefs::GetBattleData(const std::string& tankId) {
  return framework::CustomPlayerPrefs::GetObjectValue(TankKey(tankId),
                                                      RandomInsanityTankBattleData(DefaultAiDifficulty, 0));
}

const std::string& RandomInsanityModePrefs::TankKey(const std::string& tankId) { return keys_.Get(plainKey_, tankId); }

}  // namespace quillmoor::settings
