/*
 * Reads the tournament settings and looks up strategies by index and rewards by place. The
 * container's ReadJson fills its members through the reader, then passes the strategies to
 * ValidateStrategies, which throws for one that could be walked without time moving on. The
 * lookups go through the checked getters, so an absent list fails before any search.
 */
#include "settings/tournament/tournament_settings_container.h"

#include "engine/core/format.h"

namespace quillmoor::settings {

namespace {

// An interval whose set values make it take no step at all. Unset values are left alone: reading
// them fails when the strategy is walked, which ends the walk.
bool TakesNoStep(const IntervalPreset& interval) {
  if (!interval.IntervalTypeJson) return false;
  switch (*interval.IntervalTypeJson) {
    case IntervalType::Loop: return interval.LoopsCountJson && *interval.LoopsCountJson <= 0;
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // counts as no step.
    case IntervalType::TimedLoop: return interval.LoopStopHoursJson && !(*interval.LoopStopHoursJson > 0.0f);
    // Types without a count or a time limit end here, None included, and count as taking a step.
    default: return false;
  }
}

void ValidateStrategies(const std::vector<StrategyPreset>& strategies) {
  for (std::size_t s = 0; s < strategies.size(); ++s) {
    const StrategyPreset& strategy = strategies[s];
    // An absent list is left to Intervals(), which fails when the strategy is used.
    if (!strategy.IntervalsJson) continue;
    const auto& intervals = *strategy.IntervalsJson;
    // Stays false for an empty list, so a repeating strategy without intervals is refused below.
    // One Loop with "LoopsCount" 0 is refused too; adding a Once interval with a wait of 1 makes
    // it pass.
    bool advances = false;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
      const auto& wait = intervals[i].WaitHoursJson;
      // Refuses 0, negative numbers and NaN, even in a strategy that does not repeat. The indexes
      // in the message count from 0.
      if (wait && !(*wait > 0.0f)) {
        throw ExternalSettingsException(engine::Format(
            "Tournament strategy {0} interval {1} has WaitHours {2}; the wait must be positive", s, i, *wait));
      }
      if (!TakesNoStep(intervals[i])) advances = true;
    }
    // An absent "Repeat" counts as false in this check, while Repeat() itself fails on it.
    if (strategy.RepeatJson.value_or(false) && !advances) {
      throw ExternalSettingsException(
          engine::Format("Tournament strategy {0} repeats without any interval that moves time forward", s));
    }
  }
}

}  // namespace

void IntervalPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("IntervalType", IntervalTypeJson);
  reader.Member("WaitHours", WaitHoursJson);  // must be positive: checked with the strategies
  reader.Member("MinPoints", MinPointsJson, engine::kNonNegative);
  reader.Member("MaxPoints", MaxPointsJson, engine::kNonNegative);
  // Compares the two fields just read, so it must follow both Member calls.
  reader.Ordered("MinPoints", MinPointsJson, "MaxPoints", MaxPointsJson);
  // Zero passes for the loop count and the stop hours; ValidateStrategies decides whether such an
  // interval is acceptable.
  reader.Member("LoopsCount", LoopsCountJson, engine::kNonNegative);
  reader.Member("LoopStopHours", LoopStopHoursJson, engine::kNonNegative);
}

void StrategyPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("Repeat", RepeatJson);
  reader.Member("Intervals", IntervalsJson);
}

void RewardPreset::ReadJson(const SettingsReader& reader) {
  // Places count from 1, so no preset read here matches a lookup for place 0.
  reader.Member("Place", PlaceJson, engine::AtLeast(1));
  reader.Member("ContentItemId", ContentItemIdJson);
  reader.Member("RewardCount", RewardCountJson, engine::kNonNegative);
}

void TournamentSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("TotalPlayers", TotalPlayersJson, engine::AtLeast(1));
  reader.Member("PlayedBattlesToUnlock", PlayedBattlesToUnlockJson, engine::kNonNegative);
  reader.Member("DurationHours", DurationHoursJson, engine::kNonNegative);
  reader.Member("RefreshHours", RefreshHoursJson, engine::kNonNegative);
  reader.Member("AdRewardPoints", AdRewardPointsJson, engine::kNonNegative);
  reader.Member("MaxAdRewardsCount", MaxAdRewardsCountJson, engine::kNonNegative);
  reader.Member("AdRewardsCooldownHours", AdRewardsCooldownHoursJson, engine::kNonNegative);
  reader.Member("Strategies", StrategyPresetsJson);
  reader.Member("Rewards", RewardPresetsJson);
  // Runs after the whole list is read, because the check needs every interval of a strategy.
  if (StrategyPresetsJson) ValidateStrategies(*StrategyPresetsJson);
}

const StrategyPreset& TournamentSettingsContainer::GetStrategyPreset(int index) const {
  const auto& strategies = StrategyPresets();
  // The sign is tested before the cast to an unsigned type. With three strategies 0 to 2 pass,
  // while -1 and 3 throw.
  if (index < 0 || static_cast<std::size_t>(index) >= strategies.size()) {
    throw ExternalSettingsException(engine::Format("Index {0} was out of range", index));
  }
  return strategies[static_cast<std::size_t>(index)];
}

const RewardPreset& TournamentSettingsContainer::GetRewardPreset(int place) const {
  // Places are read in list order up to the first match, so an earlier preset without "Place"
  // fails with its own member message.
  for (const RewardPreset& reward : RewardPresets()) {
    if (reward.Place() == place) return reward;
  }
  throw ExternalSettingsException(engine::Format("Rewards doesn't contain reward for {0} place", place));
}

}  // namespace quillmoor::settings
