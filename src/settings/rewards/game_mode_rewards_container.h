#pragma once
// Battle rewards by game mode and battle result.

#include <optional>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/levels/level_reward.h"
#include "settings/rewards/enum_keyed_map.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::settings {

class GameModeReward : public EnumKeyedMap<LevelResultType, int> {};
class GameModeContentReward : public EnumKeyedMap<LevelResultType, LevelReward> {};

class GameModeRewardsContainer : public BaseExternalSettingsContainer {
 public:
  // Read without the members' check: a missing table fails at its lookup.
  std::optional<EnumKeyedMap<GameMode, GameModeReward>> MedalRewards;               // "Medals"
  std::optional<EnumKeyedMap<GameMode, GameModeReward>> TournamentPointsRewards;    // "TournamentPoints"
  std::optional<EnumKeyedMap<GameMode, GameModeReward>> SoftCurrencyRewards;        // "SoftCurrency"
  std::optional<std::vector<LevelReward>> RewardsJson;                              // "Rewards"
  std::optional<EnumKeyedMap<GameMode, GameModeContentReward>> ContentRewardsJson;  // "ContentRewards"

  std::string_view TypeName() const override { return "GameModeRewardsContainer"; }

  // 0 when the mode has no entry for the result; throws "modeRewards is null" when the table is
  // absent and "Unexpected game mode: {0}" when the mode has no entry.
  int TryGetMedals(GameMode mode, LevelResultType result) const;
  int TryGetTournamentPoints(GameMode mode, LevelResultType result) const;
  int TryGetSoftCurrency(GameMode mode, LevelResultType result) const;
  // Nothing when the mode has no entry for the result; the same failures.
  std::optional<LevelReward> TryGetContentReward(GameMode mode, LevelResultType result) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Medals", MedalRewards, engine::kNonNegative);
    reader.Member("TournamentPoints", TournamentPointsRewards, engine::kNonNegative);
    reader.Member("SoftCurrency", SoftCurrencyRewards, engine::kNonNegative);
    reader.Member("Rewards", RewardsJson);
    reader.Member("ContentRewards", ContentRewardsJson);
  }
};

}  // namespace quillmoor::settings
