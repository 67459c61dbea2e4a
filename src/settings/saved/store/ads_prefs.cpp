/*
 * Implements the advertisement-related saved values as thin reads and writes of the preferences
 * store. The popup class resolves its keys in its constructor, while the classes without fields
 * fetch theirs through one shared lookup, Plain. Most values have a key of their own; the reward
 * probabilities share one key and are loaded and saved together. Setters store what they are given
 * without checking its range.
 */
#include "settings/saved/store/ads_prefs.h"

#include <map>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

using engine::DateTime;
using framework::CustomPlayerPrefs;
using Probabilities = std::map<std::string, int>;

// Resolves a key root the first time it is asked for and reuses the result for the rest of the
// process. The returned reference stays good when further keys are added, because a std::map does
// not move its elements.
const std::string& Plain(std::string_view root) {
  // The transparent comparator lets find take the string_view directly, without building a string
  // on each lookup. The map is shared and unlocked, which relies on the main-thread rule.
  static std::map<std::string, std::string, std::less<>> keys;
  auto it = keys.find(root);
  if (it == keys.end()) it = keys.emplace(std::string(root), PlayerPrefsHelper::GetFinalKey(root)).first;
  return it->second;
}

}  // namespace

AdsPopupPrefs::AdsPopupPrefs()
    : last_rewards_refresh_date_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastRewardsRefreshDate)),
      last_all_rewards_taken_date_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastAllRewardsTakenDate)),
      received_rewards_count_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ReceivedRewardsCount)),
      last_rewards_refresh_player_rank_key_(
          PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastRewardsRefreshPlayerRank)),
      last_date_timer_skipped_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastDateTimerSkipped)) {}

// Falls back to the minimum date, so before the first refresh it compares as earlier than any real
// one.
DateTime AdsPopupPrefs::LastRewardsRefreshDate() const {
  return CustomPlayerPrefs::GetDateTime(last_rewards_refresh_date_key_, DateTime::MinValue());
}
void AdsPopupPrefs::SetLastRewardsRefreshDate(DateTime value) {
  CustomPlayerPrefs::SetDateTime(last_rewards_refresh_date_key_, value);
}
std::optional<DateTime> AdsPopupPrefs::LastAllRewardsTakenDate() const {
  // Asks for the key first, so that "never taken" comes back as no value instead of a default date
  // a caller could mistake for a real one.
  if (!CustomPlayerPrefs::HasKey(last_all_rewards_taken_date_key_)) return std::nullopt;
  return CustomPlayerPrefs::GetDateTime(last_all_rewards_taken_date_key_);
}
void AdsPopupPrefs::SetLastAllRewardsTakenDate(std::optional<DateTime> value) {
  if (value) {
    CustomPlayerPrefs::SetDateTime(last_all_rewards_taken_date_key_, *value);
  } else {
    // Removing the key is what makes the getter return no value again; writing a placeholder date
    // would not.
    CustomPlayerPrefs::DeleteKey(last_all_rewards_taken_date_key_);
  }
}
int AdsPopupPrefs::ReceivedRewardsCount() const { return CustomPlayerPrefs::GetInt(received_rewards_count_key_, 0); }
void AdsPopupPrefs::SetReceivedRewardsCount(int value) {
  CustomPlayerPrefs::SetInt(received_rewards_count_key_, value);
}
// The default lies below every other int, so a comparison with the player's rank can tell that no
// refresh has been recorded.
int AdsPopupPrefs::LastRewardsRefreshPlayerRank() const {
  return CustomPlayerPrefs::GetInt(last_rewards_refresh_player_rank_key_, kDefaultPlayerRank);
}
void AdsPopupPrefs::SetLastRewardsRefreshPlayerRank(int value) {
  CustomPlayerPrefs::SetInt(last_rewards_refresh_player_rank_key_, value);
}
DateTime AdsPopupPrefs::LastDateTimerSkipped() const {
  return CustomPlayerPrefs::GetDateTime(last_date_timer_skipped_key_, DateTime::MinValue());
}
void AdsPopupPrefs::SetLastDateTimerSkipped(DateTime value) {
  CustomPlayerPrefs::SetDateTime(last_date_timer_skipped_key_, value);
}

// Writes only true, so repeated calls change nothing and this class offers no way back to false.
void AdsPrefs::SetRewardWatcher() { CustomPlayerPrefs::SetBool(Plain(PlayerPrefsKeys::RvWatcher), true); }
bool AdsPrefs::IsRewardWatcher() const { return CustomPlayerPrefs::GetBool(Plain(PlayerPrefsKeys::RvWatcher), false); }

// The three chest counters are independent: setting one does not adjust or reset the others, so
// callers keep them consistent.
int AdChestPrefs::RegisteredAdViews() const {
  return CustomPlayerPrefs::GetInt(Plain(PlayerPrefsKeys::ChestRegisteredAdViews), 0);
}
void AdChestPrefs::SetRegisteredAdViews(int value) {
  CustomPlayerPrefs::SetInt(Plain(PlayerPrefsKeys::ChestRegisteredAdViews), value);
}
int AdChestPrefs::AdViewsGivenRewardsCount() const {
  return CustomPlayerPrefs::GetInt(Plain(PlayerPrefsKeys::AdViewsChestGivenRewardsCount), 0);
}
void AdChestPrefs::SetAdViewsGivenRewardsCount(int value) {
  CustomPlayerPrefs::SetInt(Plain(PlayerPrefsKeys::AdViewsChestGivenRewardsCount), value);
}
int AdChestPrefs::AdChestGivenRewardsCount() const {
  return CustomPlayerPrefs::GetInt(Plain(PlayerPrefsKeys::AdChestGivenRewardsCount), 0);
}
void AdChestPrefs::SetAdChestGivenRewardsCount(int value) {
  CustomPlayerPrefs::SetInt(Plain(PlayerPrefsKeys::AdChestGivenRewardsCount), value);
}

int ResultScreenPrefs::RvWatchesCount() const {
  return CustomPlayerPrefs::GetInt(Plain(PlayerPrefsKeys::RvWatchesCount), 0);
}
void ResultScreenPrefs::SetRvWatchesCount(int value) {
  CustomPlayerPrefs::SetInt(Plain(PlayerPrefsKeys::RvWatchesCount), value);
}
// The date and the watch count are stored separately. Nothing here clears the count once the date
// has passed; that is up to the caller.
DateTime ResultScreenPrefs::LastRvWatchesExpirationDate() const {
  return CustomPlayerPrefs::GetDateTime(Plain(PlayerPrefsKeys::LastRvWatchesExpirationDate), DateTime::MinValue());
}
void ResultScreenPrefs::SetLastRvWatchesExpirationDate(DateTime value) {
  CustomPlayerPrefs::SetDateTime(Plain(PlayerPrefsKeys::LastRvWatchesExpirationDate), value);
}

int RewardPoolPrefs::GetProbability(std::string_view rewardId, int defaultValue) const {
  const auto probabilities =
      CustomPlayerPrefs::GetObjectValue<Probabilities>(Plain(PlayerPrefsKeys::RewardProbabilities), {});
  const auto it = probabilities.find(std::string(rewardId));
  // The default applies only to an id that has no entry. A stored 0 is returned as 0.
  return it == probabilities.end() ? defaultValue : it->second;
}
void RewardPoolPrefs::SetProbability(std::string_view rewardId, int newValue) {
  // Loads the full dictionary first so the other rewards keep their values: with a=10 stored,
  // setting b to 5 saves a=10 and b=5. Writing only the new entry would erase the rest.
  auto probabilities =
      CustomPlayerPrefs::GetObjectValue<Probabilities>(Plain(PlayerPrefsKeys::RewardProbabilities), {});
  // Replaces an existing entry as well as adding a new one; a plain insert would keep the old
  // number.
  probabilities.insert_or_assign(std::string(rewardId), newValue);
  CustomPlayerPrefs::SetObjectValue(Plain(PlayerPrefsKeys::RewardProbabilities), probabilities);
}

}  // namespace quillmoor::settings
