#pragma once
// The settings of matchmaking: how the opponent's preset search range and AI level follow the
// player's rank, win rate and streaks (content/matchmaking/matchmaking_config.json), and where each
// side's vehicles stand for each team size (content/matchmaking/vehicles_spawn_config.json).
// Loaded strictly: a wrong field fails naming the file and the field's path.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/vehicles/data/vehicle_enums.h"

namespace quillmoor::teams {

using settings::TeamType;

struct FloatRange {
  float Min = 0.0f;
  float Max = 0.0f;
};
struct IntRange {
  int Min = 0;
  int Max = 0;
};

struct ImpactData {
  // Added to the preset search multipliers.
  FloatRange PresetRangeImpact;
  // Added to the AI level.
  int AiLevelImpact = 0;
};

struct ImpactDataByRate {
  FloatRange Rate;
  ImpactData Impact;
};
struct ImpactDataByBattleRange {
  IntRange BattleRange;
  ImpactData Impact;
};
struct RankByAiLevel {
  int AiLevel = 0;
  int Rank = 0;
};

class MatchmakingConfig {
 public:
  static constexpr const char* kContentName = "matchmaking_config";

  // The content's config (content/matchmaking/matchmaking_config.json).
  static MatchmakingConfig Load();
  // `source` names the text in errors.
  static MatchmakingConfig FromJson(const nlohmann::json& json, const std::string& source);

  FloatRange basePresetsRange;
  // Entry i applies to rank i (streak i); the labels in the file are for the author only.
  std::vector<ImpactData> ranksImpact;
  std::vector<ImpactData> winStreaksImpact;
  std::vector<ImpactData> loseStreaksImpact;
  // Ascending by the rate's maximum; rates are fractions 0 to 1.
  std::vector<ImpactDataByRate> winRatesImpact;
  std::vector<ImpactDataByBattleRange> introBattlePresetsImpact;
  // Entry i applies after i battles with a newly unlocked tank.
  std::vector<FloatRange> tankUnlockImpactData;
  int maxPlayerRankDelta = 1;
  IntRange aiLevelRange{1, 15};
  std::vector<RankByAiLevel> ranksByAiLevel;

  const FloatRange& BasePresetsRange() const noexcept { return basePresetsRange; }
  int MaxPlayerRankDelta() const noexcept { return maxPlayerRankDelta; }
  const IntRange& AiLevelRange() const noexcept { return aiLevelRange; }
  // The largest battle-range maximum of the introduction battles (0 without any).
  int IntroBattlesCount() const;
  int TankUnlockImpactBattlesCount() const { return static_cast<int>(tankUnlockImpactData.size()); }

  // Positional look-ups: below 0 the first entry, beyond the end the last. An empty list throws
  // MatchmakingException naming it.
  FloatRange GetRankPresetRangeImpact(int rank) const;
  int GetRankAiLevelImpact(int rank) const;
  FloatRange GetWinStreakPresetRangeImpact(int winStreak) const;
  int GetWinStreakAiLevelImpact(int winStreak) const;
  FloatRange GetLoseStreakPresetRangeImpact(int loseStreak) const;
  int GetLoseStreakAiLevelImpact(int loseStreak) const;
  FloatRange GetTankUnlockImpact(int playedBattleCount) const;

  // The first entry whose rate maximum admits the win rate. A rate above every entry (a player
  // who won every battle against a table ending below 1) takes the last entry; an empty table
  // throws "Couldn't find matching win rate: {0}".
  FloatRange GetWinRatePresetRangeImpact(float winRate) const;
  int GetWinRateAiLevelImpact(float winRate) const;
  // The first entry whose battle-range maximum is at least the battle number; none throws
  // "Couldn't find matching battle: {0}".
  FloatRange GetIntroBattlePresetRange(int currentBattleNumber) const;
  int GetIntroBattleAiLevel(int currentBattleNumber) const;
  // Throws "Couldn't find rank by ai level: {0}" for a level without an entry.
  int GetRankByAiLevel(int aiLevel) const;

 private:
  const ImpactDataByRate& WinRateEntry(float winRate) const;
  const ImpactDataByBattleRange& IntroBattleEntry(int battleNumber) const;
};

struct VehicleSpawnTransform {
  // Normalised position along the ground.
  float position = 0.0f;
  vehicles::VehicleDirection direction = vehicles::VehicleDirection::Right;
};

class VehiclesSpawnConfig {
 public:
  static constexpr const char* kContentName = "vehicles_spawn_config";

  static VehiclesSpawnConfig Load();
  static VehiclesSpawnConfig FromJson(const nlohmann::json& json, const std::string& source);

  // Per team, one layout per team size.
  struct TeamSpawnTransforms {
    TeamType team = TeamType::None;
    std::vector<std::vector<VehicleSpawnTransform>> layouts;
  };
  std::vector<TeamSpawnTransforms> spawnTransforms;

  // The first entry of the team, its first layout of that size; shuffled on request. Throws
  // MatchmakingException naming the team and size when the asset has none.
  std::vector<VehicleSpawnTransform> GetTransformsByTeamSize(TeamType team, int teamSize, bool shuffle) const;
  // Every entry's team, in entry order.
  std::vector<TeamType> Teams() const;
  // The first transform of each team's one-vehicle layout (the first entry of a team wins).
  std::map<TeamType, VehicleSpawnTransform> Transforms1to1() const;
};

}  // namespace quillmoor::teams
