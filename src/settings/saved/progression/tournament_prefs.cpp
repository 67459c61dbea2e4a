/*
 * Keeps tournament points, the contestants, the finish time and reward state in saved prefs, each
 * under a key of its own. AddPoints changes the points within limits and can also sum up the
 * change in memory, while SetPointsCount writes the value as given. The best place moves only to
 * lower numbers, and a pending place counts as present as long as its key exists.
 */
#include "settings/saved/progression/tournament_prefs.h"

#include <cstdint>
#include <limits>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/saved/progression/saved_int_math.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

TournamentPrefs::TournamentPrefs()
    : pointsKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentPointsCount)),
      finishTimeKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentTimerFinishTime)),
      contestantsKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentContestants)),
      adRewardsKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentAdGivenRewardsCount)),
      pendingRewardsCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentPendingRewardsCount)),
      pendingRewardsPlaceKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentPendingRewardsPlaceKey)),
      maxPlaceKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TournamentMaxPlace)) {}

int TournamentPrefs::PointsCount() const { return CustomPlayerPrefs::GetInt(pointsKey_); }
void TournamentPrefs::SetPointsCount(int value) { CustomPlayerPrefs::SetInt(pointsKey_, value); }
int TournamentPrefs::AdGivenRewardsCount() const { return CustomPlayerPrefs::GetInt(adRewardsKey_); }
void TournamentPrefs::SetAdGivenRewardsCount(int value) { CustomPlayerPrefs::SetInt(adRewardsKey_, value); }
int TournamentPrefs::PendingRewardsCount() const { return CustomPlayerPrefs::GetInt(pendingRewardsCountKey_); }
void TournamentPrefs::SetPendingRewardsCount(int value) { CustomPlayerPrefs::SetInt(pendingRewardsCountKey_, value); }
int TournamentPrefs::PendingRewardsPlace() const { return CustomPlayerPrefs::GetInt(pendingRewardsPlaceKey_); }
void TournamentPrefs::SetPendingRewardsPlace(int value) { CustomPlayerPrefs::SetInt(pendingRewardsPlaceKey_, value); }

int TournamentPrefs::MaxPlace() const { return CustomPlayerPrefs::GetInt(maxPlaceKey_, DefaultMaxPlace); }
void TournamentPrefs::SetMaxPlace(int value) {
  // On a fresh store place 5 is below the default and is saved; after that 7 is ignored and 3
  // replaces it.
  if (value < MaxPlace()) CustomPlayerPrefs::SetInt(maxPlaceKey_, value);
}

engine::DateTime TournamentPrefs::TimerFinishTime() const {
  // A finish time that isn't saved reads as the earliest date.
  return CustomPlayerPrefs::GetDateTime(finishTimeKey_, engine::DateTime::MinValue());
}
void TournamentPrefs::SetTimerFinishTime(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(finishTimeKey_, value);
}

std::vector<settings::TournamentContestant> TournamentPrefs::Contestants() const {
  return CustomPlayerPrefs::GetObjectValue<std::vector<settings::TournamentContestant>>(contestantsKey_);
}
void TournamentPrefs::SetContestants(const std::vector<settings::TournamentContestant>& value) {
  CustomPlayerPrefs::SetObjectValue(contestantsKey_, value);
}

int TournamentPrefs::AddPoints(int count, bool cacheAddedCount) {
  const int points = PointsCount();
  // Added in 64 bits, so 2147483647 points plus 1 doesn't wrap to a negative sum that the clamp
  // would turn into 0.
  const std::int64_t sum = std::int64_t{count} + points;
  if (cacheAddedCount) {
    // Only what was there can be lost.
    const std::int64_t change = sum < 0 ? -std::int64_t{points} : std::int64_t{count};
    // With 30 points and a count of -50 the sum is -20, so -30 is cached and the points end at 0.
    // The cached sum can itself go below 0.
    lastAddedPointsCount_ = saved_math::ClampToInt(lastAddedPointsCount_ + change);
  }
  const int result = saved_math::Clamp(sum, 0, std::numeric_limits<int>::max());
  CustomPlayerPrefs::SetInt(pointsKey_, result);
  return result;
}

void TournamentPrefs::Reset() {
  // The best place and the pending reward keys aren't touched, so a pending reward outlasts the
  // points it was won with.
  CustomPlayerPrefs::DeleteKey(pointsKey_);
  CustomPlayerPrefs::DeleteKey(finishTimeKey_);
  CustomPlayerPrefs::DeleteKey(contestantsKey_);
}

// Asks for the key and not the value, so even a saved 0 counts as a pending place.
bool TournamentPrefs::HasPendingRewardsPlace() const { return CustomPlayerPrefs::HasKey(pendingRewardsPlaceKey_); }
void TournamentPrefs::ResetPendingRewardsPlace() { CustomPlayerPrefs::DeleteKey(pendingRewardsPlaceKey_); }

}  // namespace quillmoor::settings
