#pragma once
// The simulated tournament leaderboard: contestants, timing, advertisement rewards, the point
// strategies of the computer contestants and the prizes by place.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_enum.h"
#include "settings/conventions/base_external_settings_container.h"
#include "settings/conventions/settings_member.h"
#include "settings/conventions/settings_reader.h"

namespace quillmoor::settings {

enum class IntervalType { None = 0, Once = 1, Loop = 2, TimedLoop = 3, EndlessLoop = 4 };
QM_ENUM_NAMES(IntervalType, None, Once, Loop, TimedLoop, EndlessLoop);

class IntervalPreset {
 public:
  static constexpr std::string_view kClassName = "IntervalPreset";

  std::optional<settings::IntervalType> IntervalTypeJson;  // "IntervalType"
  std::optional<float> WaitHoursJson;                      // "WaitHours"
  std::optional<int> MinPointsJson;                        // "MinPoints"
  std::optional<int> MaxPointsJson;                        // "MaxPoints"
  std::optional<int> LoopsCountJson;                       // "LoopsCount", read only by Loop intervals
  std::optional<float> LoopStopHoursJson;                  // "LoopStopHours", read only by TimedLoop intervals

  settings::IntervalType IntervalType() const {
    return RequireMember(IntervalTypeJson, "IntervalTypeJson", kClassName);
  }
  float WaitHours() const { return RequireMember(WaitHoursJson, "WaitHoursJson", kClassName); }
  int MinPoints() const { return RequireMember(MinPointsJson, "MinPointsJson", kClassName); }
  int MaxPoints() const { return RequireMember(MaxPointsJson, "MaxPointsJson", kClassName); }
  int LoopsCount() const { return RequireMember(LoopsCountJson, "LoopsCountJson", kClassName); }
  float LoopStopHours() const { return RequireMember(LoopStopHoursJson, "LoopStopHoursJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class StrategyPreset {
 public:
  static constexpr std::string_view kClassName = "StrategyPreset";

  std::optional<bool> RepeatJson;                            // "Repeat"
  std::optional<std::vector<IntervalPreset>> IntervalsJson;  // "Intervals"

  bool Repeat() const { return RequireMember(RepeatJson, "RepeatJson", kClassName); }
  const std::vector<IntervalPreset>& Intervals() const {
    return RequireMember(IntervalsJson, "IntervalsJson", kClassName);
  }

  void ReadJson(const SettingsReader& reader);
};

class RewardPreset {
 public:
  static constexpr std::string_view kClassName = "RewardPreset";

  std::optional<int> PlaceJson;                  // "Place"
  std::optional<std::string> ContentItemIdJson;  // "ContentItemId"
  std::optional<int> RewardCountJson;            // "RewardCount"

  int Place() const { return RequireMember(PlaceJson, "PlaceJson", kClassName); }
  const std::string& ContentItemId() const { return RequireMember(ContentItemIdJson, "ContentItemIdJson", kClassName); }
  int RewardCount() const { return RequireMember(RewardCountJson, "RewardCountJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class TournamentSettingsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "TournamentSettingsContainer";

  std::optional<int> TotalPlayersJson;                             // "TotalPlayers"
  std::optional<int> PlayedBattlesToUnlockJson;                    // "PlayedBattlesToUnlock"
  std::optional<float> DurationHoursJson;                          // "DurationHours"
  std::optional<float> RefreshHoursJson;                           // "RefreshHours"
  std::optional<int> AdRewardPointsJson;                           // "AdRewardPoints"
  std::optional<int> MaxAdRewardsCountJson;                        // "MaxAdRewardsCount"
  std::optional<int> AdRewardsCooldownHoursJson;                   // "AdRewardsCooldownHours"
  std::optional<std::vector<StrategyPreset>> StrategyPresetsJson;  // "Strategies"
  std::optional<std::vector<RewardPreset>> RewardPresetsJson;      // "Rewards"

  std::string_view TypeName() const override { return kClassName; }

  int TotalPlayers() const { return RequireMember(TotalPlayersJson, "TotalPlayersJson", kClassName); }
  int PlayedBattlesToUnlock() const {
    return RequireMember(PlayedBattlesToUnlockJson, "PlayedBattlesToUnlockJson", kClassName);
  }
  float DurationHours() const { return RequireMember(DurationHoursJson, "DurationHoursJson", kClassName); }
  float RefreshHours() const { return RequireMember(RefreshHoursJson, "RefreshHoursJson", kClassName); }
  int AdRewardPoints() const { return RequireMember(AdRewardPointsJson, "AdRewardPointsJson", kClassName); }
  int MaxAdRewardsCount() const { return RequireMember(MaxAdRewardsCountJson, "MaxAdRewardsCountJson", kClassName); }
  int AdRewardsCooldownHours() const {
    return RequireMember(AdRewardsCooldownHoursJson, "AdRewardsCooldownHoursJson", kClassName);
  }
  const std::vector<StrategyPreset>& StrategyPresets() const {
    return RequireMember(StrategyPresetsJson, "StrategyPresetsJson", kClassName);
  }
  const std::vector<RewardPreset>& RewardPresets() const {
    return RequireMember(RewardPresetsJson, "RewardPresetsJson", kClassName);
  }

  // Throws "Index {0} was out of range" for an index outside "Strategies".
  const StrategyPreset& GetStrategyPreset(int index) const;
  // The first preset of "Rewards" for the place; throws "Rewards doesn't contain reward for {0} place".
  const RewardPreset& GetRewardPreset(int place) const;

  // Reads the members, then refuses any strategy the leaderboard could walk for ever: an interval
  // whose "WaitHours" is zero or negative never moves time forward, nor does a repeating strategy
  // without intervals. Both throw ExternalSettingsException naming the strategy.
  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
