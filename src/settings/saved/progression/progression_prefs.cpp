/*
 * Adds medals to a main count up to a limit and moves what doesn't fit to an endless count, from
 * which a level counter is worked out. Counts, collected reward ids and the last ad reward time
 * are read from and written to CustomPlayerPrefs on each call; only the limits, the keys and the
 * last added count live in the object. CollectEndlessReward takes the price of a reward from the
 * endless count, and AddMedals adds the price of collected rewards back when it works out the
 * level.
 */
#include "settings/saved/progression/progression_prefs.h"

#include <cstdint>
#include <limits>

#include "engine/core/format.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/meta_records/progression_records.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/saved/progression/saved_int_math.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

ProgressionPrefs::ProgressionPrefs(int maxMedalsCount, int maxEndlessLevelCounter, int maxEndlessMedalsCount,
                                   int endlessMedalsCountForReward)
    : maxMedalsCount_(maxMedalsCount),
      maxEndlessLevelCounter_(maxEndlessLevelCounter),
      maxEndlessMedalsCount_(maxEndlessMedalsCount),
      endlessMedalsCountForReward_(endlessMedalsCountForReward),
      medalsCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ProgressionMedalsCount)),
      rewardsKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ProgressionRewards)),
      endlessMedalsCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ProgressionEndlessMedalsCount)),
      endlessLevelCounterKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ProgressionEndlessLevelCounter)),
      endlessRewardsCollectedKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ProgressionEndlessRewardsCollected)),
      lastAdRewardTimeKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastAdProgressionRewardTimeKey)) {}

ProgressionPrefs::ProgressionPrefs(const ProgressionSettingsContainer& settings)
    : ProgressionPrefs(settings.MaxMedalsCount(), settings.EndlessConfig().MaxCounter(),
                       settings.EndlessConfig().MaxMedalsCount(), settings.EndlessConfig().MedalsCountForReward()) {}

int ProgressionPrefs::MedalsCount() const { return CustomPlayerPrefs::GetInt(medalsCountKey_); }
int ProgressionPrefs::EndlessMedalsCount() const { return CustomPlayerPrefs::GetInt(endlessMedalsCountKey_); }
int ProgressionPrefs::EndlessLevelCounter() const { return CustomPlayerPrefs::GetInt(endlessLevelCounterKey_); }
int ProgressionPrefs::EndlessRewardsCollected() const { return CustomPlayerPrefs::GetInt(endlessRewardsCollectedKey_); }

engine::DateTime ProgressionPrefs::LastAdProgressionRewardAppliedTime() const {
  return CustomPlayerPrefs::GetDateTime(lastAdRewardTimeKey_, engine::DateTime::MinValue());
}
void ProgressionPrefs::SetLastAdProgressionRewardAppliedTime(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(lastAdRewardTimeKey_, value);
}

int ProgressionPrefs::AddMedals(int count, bool cacheLastAddedCount) {
  if (count < 0) throw settings::ProgressionException(engine::Format("Can't add negative medals. Value: {0}", count));
  // The full count is cached, including medals that the limits below cut off.
  if (cacheLastAddedCount) {
    lastAddedPointsCount_ = saved_math::ClampToInt(std::int64_t{lastAddedPointsCount_} + count);
  }

  // With a limit of 100, 90 saved medals and 25 added, the total is 115, so 100 is saved and 15
  // overflow. The sum is 64-bit, so large counts don't wrap before the clamp.
  const std::int64_t total = std::int64_t{MedalsCount()} + count;
  const int result = saved_math::Clamp(total, 0, maxMedalsCount_);
  CustomPlayerPrefs::SetInt(medalsCountKey_, result);

  const std::int64_t overflow = total - result;
  // Without overflow the endless count and the level stay as they are saved.
  if (overflow <= 0) return result;

  const int endless = saved_math::Clamp(std::int64_t{EndlessMedalsCount()} + overflow, 0, maxEndlessMedalsCount_);
  CustomPlayerPrefs::SetInt(endlessMedalsCountKey_, endless);

  std::int64_t counter = 0;
  // A reward size of 0 gives level 0 instead of a division by zero.
  if (endlessMedalsCountForReward_ != 0) {
    // Medals already spent on endless rewards count too, so collecting doesn't lower the level.
    // With 25 endless medals, 2 rewards collected and 20 medals a reward, 25 + 40 = 65, and 65 /
    // 20 gives level 3.
    const std::int64_t all =
        endless + std::int64_t{EndlessRewardsCollected()} * std::int64_t{endlessMedalsCountForReward_};
    counter = all / endlessMedalsCountForReward_;
  }
  CustomPlayerPrefs::SetInt(endlessLevelCounterKey_, saved_math::Clamp(counter, 0, maxEndlessLevelCounter_));
  return result;
}

int ProgressionPrefs::CollectedLoopRewardsCount() const { return static_cast<int>(CollectedRewards().size()); }

void ProgressionPrefs::CollectReward(const std::string& id) {
  // Checked before the write, since inserting an id twice into a set would pass in silence.
  if (IsRewardCollected(id)) throw settings::ProgressionException("Reward " + id + " is already collected");
  auto rewards = CollectedRewards();
  rewards.insert(id);
  CustomPlayerPrefs::SetObjectValue(rewardsKey_, rewards);
}

bool ProgressionPrefs::IsRewardCollected(const std::string& id) const { return CollectedRewards().contains(id); }

void ProgressionPrefs::CollectEndlessReward() {
  // Taking 20 from 25 leaves 5 while the collected count goes from 2 to 3, so the sum in AddMedals
  // stays 5 + 60 = 65. With fewer medals than a reward costs, the count stops at 0.
  CustomPlayerPrefs::SetInt(
      endlessMedalsCountKey_,
      saved_math::Clamp(std::int64_t{EndlessMedalsCount()} - endlessMedalsCountForReward_, 0, maxEndlessMedalsCount_));
  CustomPlayerPrefs::SetInt(endlessRewardsCollectedKey_, saved_math::Clamp(std::int64_t{EndlessRewardsCollected()} + 1,
                                                                           0, std::numeric_limits<int>::max()));
}

void ProgressionPrefs::Reset() {
  CustomPlayerPrefs::DeleteKey(medalsCountKey_);
  CustomPlayerPrefs::DeleteKey(rewardsKey_);
  CustomPlayerPrefs::DeleteKey(endlessMedalsCountKey_);
  CustomPlayerPrefs::DeleteKey(endlessLevelCounterKey_);
}

std::set<std::string> ProgressionPrefs::CollectedRewards() const {
  return CustomPlayerPrefs::GetObjectValue<std::set<std::string>>(rewardsKey_);
}

}  // namespace quillmoor::settings
