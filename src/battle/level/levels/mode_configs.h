#pragma once
// One settings asset per game mode (content/modes/<mode>_mode_config.json): when the mode opens
// and how likely wind is, and for random insanity its tanks, levels, weapon draft, soft-coin
// bonuses and AI difficulty. Loaded strictly: a wrong field fails naming the file and field.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/settings/enums.h"

namespace quillmoor::level {

using settings::GameMode;
using settings::LevelResultType;
using settings::TeamType;

// A failure tied to a game mode: "<mode>: <message>".
class GameModeException : public std::runtime_error {
 public:
  GameModeException(GameMode targetMode, const std::string& message);
  GameMode TargetMode() const noexcept { return mode_; }

 private:
  GameMode mode_;
};

class BaseModeConfig {
 public:
  virtual ~BaseModeConfig() = default;
  int unlockBattlesCount = 0;
  // 0 to 1.
  float windProbability = 0.0f;

  int UnlockBattlesCount() const noexcept { return unlockBattlesCount; }
  // A new roll at every read: a whole number n in [0, 100), wind when probability × 100 > n.
  bool HasWind() const;
  // The same rule for a given draw.
  static bool HasWindForDraw(float windProbability, int draw);

 protected:
  void ReadBase(const nlohmann::json& json, const std::string& source);
};

class CommonModeConfig final : public BaseModeConfig {
 public:
  static CommonModeConfig Load();
  static CommonModeConfig FromJson(const nlohmann::json& json, const std::string& source);
};

// The campaign's and versus friend's assets hold only the shared fields.
class PlainModeConfig final : public BaseModeConfig {
 public:
  static PlainModeConfig FromJson(const nlohmann::json& json, const std::string& source);
};

// The competition's failure of its reroll prices.
class CompetitionException : public std::runtime_error {
 public:
  explicit CompetitionException(const std::string& message) : std::runtime_error(message) {}
};

// The hard-currency prices of the revival screen's rerolls: the 1st, 2nd, ... reroll; their number
// is also the most rerolls one showing of the screen allows.
class TanksRerollSettings {
 public:
  std::vector<int> rerollCosts;

  int RerollCount() const noexcept { return static_cast<int>(rerollCosts.size()); }
  // Throws CompetitionException "Cost for reroll {n} not found" outside the list.
  int GetRerollCost(int currentReroll) const;
};

class CompetitionModeConfig final : public BaseModeConfig {
 public:
  static CompetitionModeConfig FromJson(const nlohmann::json& json, const std::string& source);
  // How often each side may be revived in one battle.
  int revivalsCount = 0;
  // "rerollSettings": {"rerollCosts": [whole numbers, 0 or more]}.
  TanksRerollSettings rerollSettings;
  // "matchmakingConfig": {"defaultWavesCount": at least 1}: the most opponent waves, and the most
  // tanks the player may lose.
  int defaultWavesCount = 3;
  // The length of a turn of the time-limited player action.
  int turnDurationSeconds = 30;
};

// The content asset of a mode: content/modes/<common|campaign|competition|versus_friend|
// random_insanity>_mode_config.json. Throws GameModeException for None.
std::unique_ptr<BaseModeConfig> LoadModeConfig(GameMode mode);

struct RandomInsanityAiDifficultyParameters {
  std::string PlayerTankId;
  int AiDifficultyMin = 1;
  int AiDifficultyMax = 1;
  int WinAiDifficultyImpact = 0;
  int LoseAiDifficultyImpact = 0;
  int LoseStreakForResetDifficulty = 0;
};

class RandomInsanityModeConfig final : public BaseModeConfig {
 public:
  static constexpr int TeamSize = 1;

  static RandomInsanityModeConfig Load();
  static RandomInsanityModeConfig FromJson(const nlohmann::json& json, const std::string& source);

  int referenceTankWeaponCount = 5;
  std::string playerTankId = "random_insanity_player";
  std::string aiTankId = "random_insanity_ai";
  int defaultTankLevel = 1;
  int defaultCommanderLevel = 1;
  int defaultTankPromotion = 0;
  // Content name of the spawn layouts.
  std::string vehiclesSpawnConfig = "matchmaking/vehicles_spawn_config";
  std::vector<float> boxWeaponsAppearProbabilities;
  std::vector<float> straightWeaponsAppearProbabilities;
  std::vector<int> winSoftCurrencyBonus;
  std::vector<int> loseSoftCurrencyBonus;
  int aiDifficultyMin = 1;
  int aiDifficultyMax = 1;
  int winAiDifficultyImpact = 0;
  int loseAiDifficultyImpact = 0;
  int loseStreakForResetDifficulty = 0;

  // Right: the AI tank, Left: the player's; else GameModeException "Wrong acting team : {0}".
  const std::string& GetTankId(TeamType team) const;
  // Win, lose (fail or draw) list entry at the clamped rank; Exit answers 0 at once; None throws
  // "Unexpected level result passed: {0}", an empty list "Soft currency bonus list is empty".
  int TryGetSoftCurrencyBonus(LevelResultType levelResult, int currentRank) const;
  const RandomInsanityAiDifficultyParameters& AiDifficultyParameters() const;

 private:
  mutable std::optional<RandomInsanityAiDifficultyParameters> ai_difficulty_parameters_;
};

}  // namespace quillmoor::level
