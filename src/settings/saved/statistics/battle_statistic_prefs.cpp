/*
 * Keeps the player's battle counters in the preferences store, each as one overall value and one
 * value per level type, plus a map of per-tank records saved as a single object.
 * IncrementBattleStatistics is the one public method that writes: it loads the tank map, advances
 * the counters, raises the two count events on the way and saves the map last. The other public
 * getters read the store again on each call, so there is no cached count to keep in step. Win
 * rates are worked out on demand from the stored wins and totals.
 */
#include "settings/saved/statistics/battle_statistic_prefs.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "framework/logging/custom_debug.h"
#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// Counters stop at the int range rather than overflowing.
int PlusOne(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

// A fraction from wins and battles: 3 of 4 gives 0.75. The casts keep the division from being done
// in ints, and a total of zero gives 0 instead of dividing by it.
float Rate(int won, int total) { return total == 0 ? 0.0f : static_cast<float>(won) / static_cast<float>(total); }

// Marked noreturn because the getters below dereference their optional right after the check and
// rely on never coming back from here.
[[noreturn]] void ThrowUnset(std::string_view member) {
  throw PlayerPrefsException("TankBattleData's member " + std::string(member) + " is null");
}

// Puts a time of day on the calendar day of the given date. Only hours, minutes and seconds are
// added, so a fraction of a second in timeOfDay is dropped.
engine::DateTime TimeOfDayOn(engine::DateTime day, engine::TimeSpan timeOfDay) {
  return day.Date().AddTicks(timeOfDay.Hours() * engine::kTicksPerHour + timeOfDay.Minutes() * engine::kTicksPerMinute +
                             timeOfDay.Seconds() * engine::kTicksPerSecond);
}

}  // namespace

int TankBattleData::Wins() const {
  if (!WinsJson) ThrowUnset("Wins");
  return *WinsJson;
}

int TankBattleData::BattlesCount() const {
  if (!BattlesCountJson) ThrowUnset("BattlesCount");
  return *BattlesCountJson;
}

engine::DateTime TankBattleData::LastVictoryDate() const {
  if (!LastVictoryDateJson) ThrowUnset("LastVictoryDate");
  return *LastVictoryDateJson;
}

// Fills all three members, so IsValid holds and no getter throws afterwards. The minimum date
// stands for "never won" and makes the reward check treat the tank as ready.
void TankBattleData::Reset() {
  WinsJson = 0;
  BattlesCountJson = 0;
  LastVictoryDateJson = engine::DateTime::MinValue();
}

// The plain keys are resolved once here; the per-level-type keys are built from them later,
// through LevelKey.
BattleStatisticPrefs::BattleStatisticPrefs()
    : totalBattlesCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticTotalBattlesCount)),
      completedBattlesCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticCompletedBattlesCount)),
      totalBattlesWonKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticTotalBattlesWon)),
      winStreakKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticWinStreak)),
      loseStreakKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticLoseStreak)),
      tanksDataKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BattleStatisticTanksData)) {}

int BattleStatisticPrefs::SubscribeOnTotalBattlesCountChanged(TotalBattlesCountChanged handler) {
  return onTotalBattlesCountChanged_.Subscribe(std::move(handler));
}
void BattleStatisticPrefs::UnsubscribeOnTotalBattlesCountChanged(int token) {
  onTotalBattlesCountChanged_.Unsubscribe(token);
}
int BattleStatisticPrefs::SubscribeOnCompletedBattlesCountChanged(CompletedBattlesCountChanged handler) {
  return onCompletedBattlesCountChanged_.Subscribe(std::move(handler));
}
void BattleStatisticPrefs::UnsubscribeOnCompletedBattlesCountChanged(int token) {
  onCompletedBattlesCountChanged_.Unsubscribe(token);
}

int BattleStatisticPrefs::TotalBattlesCount() const { return CustomPlayerPrefs::GetInt(totalBattlesCountKey_); }
int BattleStatisticPrefs::CompletedBattlesCount() const { return CustomPlayerPrefs::GetInt(completedBattlesCountKey_); }
// Counts the battle about to be played: with 0 battles stored this is 1. At the int maximum it
// equals the total.
int BattleStatisticPrefs::CurrentBattleNumber() const { return PlusOne(TotalBattlesCount()); }
int BattleStatisticPrefs::TotalBattlesWon() const { return CustomPlayerPrefs::GetInt(totalBattlesWonKey_); }
// Divides by all battles, including those the player left, so an exit lowers the rate just as a
// defeat does.
float BattleStatisticPrefs::WinRate() const { return Rate(TotalBattlesWon(), TotalBattlesCount()); }
int BattleStatisticPrefs::WinStreak() const { return CustomPlayerPrefs::GetInt(winStreakKey_); }
int BattleStatisticPrefs::LoseStreak() const { return CustomPlayerPrefs::GetInt(loseStreakKey_); }

void BattleStatisticPrefs::IncrementBattleStatistics(const std::string& tankId, LevelResultType levelResult,
                                                     LevelType levelType) {
  TanksData tanks = GetTanksData();
  TankBattleData record;
  // A record missing even one member starts again from zero, since BattlesCount and Wins below
  // would throw on it. The tank's remaining old values are given up in that case.
  if (const auto found = tanks.find(tankId); found != tanks.end() && found->second.IsValid()) {
    record = found->second;
  } else {
    record.Reset();
  }

  // Leaving a battle does not complete it, so an Exit skips this block but still counts in the
  // totals and in the losing branch below.
  if (levelResult != LevelResultType::Exit) {
    const int completed = CompletedBattlesCount();
    CustomPlayerPrefs::SetInt(completedBattlesCountKey_, PlusOne(completed));
    // Handlers get the old count while the store already holds the new one: with 7 stored, they
    // receive 7 and CompletedBattlesCount returns 8. The level type's own counter has not moved
    // yet.
    onCompletedBattlesCountChanged_.Raise(levelType, levelResult, completed);
    IncrementLevelValue(completedBattlesCountKey_, levelType);
  }

  const int total = TotalBattlesCount();
  CustomPlayerPrefs::SetInt(totalBattlesCountKey_, PlusOne(total));
  // Raised after the overall total is written but before the level type's total, the streaks and
  // the tank record, so a handler that reads those still sees the values from before this battle.
  onTotalBattlesCountChanged_.Raise(levelType, total);
  IncrementLevelValue(totalBattlesCountKey_, levelType);

  record.SetBattlesCount(PlusOne(record.BattlesCount()));

  if (levelResult == LevelResultType::Success) {
    IncrementValue(totalBattlesWonKey_);
    IncrementLevelValue(totalBattlesWonKey_, levelType);
    // A streak ends when the opposite one grows. The level type's streaks move only with battles
    // of that type: a win elsewhere resets the overall lose streak but leaves this type's alone.
    CustomPlayerPrefs::SetInt(loseStreakKey_, 0);
    SetLevelValue(loseStreakKey_, levelType, 0);
    IncrementValue(winStreakKey_);
    IncrementLevelValue(winStreakKey_, levelType);
    record.SetWins(PlusOne(record.Wins()));
    // Stored in UTC because IsMultipliedRewardReady compares against the UTC clock. Defeats and
    // exits leave the date as it was.
    record.SetLastVictoryDate(engine::DateTime::UtcNow());
  } else {
    // Reached by every result other than Success, Exit included. From a win streak of 3, one such
    // battle leaves win streak 0 and adds one to the lose streak.
    CustomPlayerPrefs::SetInt(winStreakKey_, 0);
    SetLevelValue(winStreakKey_, levelType, 0);
    IncrementValue(loseStreakKey_);
    IncrementLevelValue(loseStreakKey_, levelType);
  }

  // The whole map goes back as it was loaded at the start plus this record, so a change to the
  // tank data made by an event handler meanwhile is overwritten.
  tanks[tankId] = record;
  CustomPlayerPrefs::SetObjectValue(tanksDataKey_, tanks);
}

bool BattleStatisticPrefs::IsMultipliedRewardReady(const std::string& tankId,
                                                   const std::vector<engine::TimeSpan>& resetTimeSpans) const {
  const TanksData tanks = GetTanksData();
  const auto found = tanks.find(tankId);
  // A tank with no record is ready at once. This comes before the check for an empty list, so such
  // a tank never causes that exception.
  if (found == tanks.end()) return true;
  if (resetTimeSpans.empty()) throw std::invalid_argument("Sequence contains no elements");

  // Throws PlayerPrefsException when the saved record lacks the date; records are replaced only
  // when the next battle is counted.
  const engine::DateTime lastVictory = found->second.LastVictoryDate();
  const engine::TimeSpan victoryTime = lastVictory.TimeOfDay();
  std::optional<engine::DateTime> nextReset;
  // Takes the first reset not earlier than the victory's time of day, so the list has to be in
  // ascending order. With resets at 08:00 and 20:00, a win at 09:30 waits until 20:00 the same
  // day.
  for (const auto& resetTime : resetTimeSpans) {
    if (resetTime >= victoryTime) {
      nextReset = TimeOfDayOn(lastVictory, resetTime);
      break;
    }
  }
  // The win came after the day's last reset, so the wait runs to the first one of the next day: a
  // win at 21:00 waits until 08:00.
  if (!nextReset) nextReset = TimeOfDayOn(lastVictory, resetTimeSpans.front()).AddDays(1);
  // Strictly later: at the exact moment of the reset the reward is not ready yet.
  return engine::DateTime::UtcNow() > *nextReset;
}

int BattleStatisticPrefs::GetTankBattlesCount(const std::string& tankId) const {
  const TanksData tanks = GetTanksData();
  const auto found = tanks.find(tankId);
  // Zero for a tank without a record, but a record whose count is missing still throws.
  return found == tanks.end() ? 0 : found->second.BattlesCount();
}

int BattleStatisticPrefs::GetTotalBattlesCountByLevelType(LevelType levelType) const {
  return GetLevelValue(totalBattlesCountKey_, levelType);
}
int BattleStatisticPrefs::GetCompletedBattlesCountByLevelType(LevelType levelType) const {
  return GetLevelValue(completedBattlesCountKey_, levelType);
}
int BattleStatisticPrefs::GetTotalBattlesWonByLevelType(LevelType levelType) const {
  return GetLevelValue(totalBattlesWonKey_, levelType);
}
int BattleStatisticPrefs::GetWinStreakByLevelType(LevelType levelType) const {
  return GetLevelValue(winStreakKey_, levelType);
}
int BattleStatisticPrefs::GetLoseStreakByLevelType(LevelType levelType) const {
  return GetLevelValue(loseStreakKey_, levelType);
}

LevelBattleStatistics BattleStatisticPrefs::GetLevelStatistics(LevelType levelType) const {
  return LevelBattleStatistics(
      Rate(GetTotalBattlesWonByLevelType(levelType), GetTotalBattlesCountByLevelType(levelType)),
      GetWinStreakByLevelType(levelType), GetLoseStreakByLevelType(levelType));
}

void BattleStatisticPrefs::Log() const {
  framework::CustomDebug::Log("Common statistics\n" + engine::Format("Win rate - {0}\n", WinRate()) +
                              engine::Format("Win streak - {0}\n", WinStreak()) +
                              engine::Format("Lose streak - {0}", LoseStreak()));
  for (const auto& entry : engine::EnumEntries<LevelType>()) {
    // None is skipped as it is not a level type to report on; every other entry gets its own log
    // message.
    if (entry.value == LevelType::None) continue;
    const LevelBattleStatistics statistics = GetLevelStatistics(entry.value);
    framework::CustomDebug::Log(engine::Format("Level '{0}' statistics\n", entry.name) +
                                engine::Format("Win rate - {0}\n", statistics.WinRate()) +
                                engine::Format("Win streak - {0}\n", statistics.WinStreak()) +
                                engine::Format("Lose streak - {0}", statistics.LoseStreak()));
  }
}

std::string BattleStatisticPrefs::GetLevelTypeKey(std::string_view plainKey, LevelType levelType) {
  return engine::Format("{0}_{1}", plainKey, engine::EnumToString(levelType));
}

const std::string& BattleStatisticPrefs::LevelKey(const std::string& plainKey, LevelType levelType) const {
  return levelKeys_.Get(plainKey, engine::EnumToString(levelType));
}

int BattleStatisticPrefs::GetLevelValue(const std::string& plainKey, LevelType levelType) const {
  return CustomPlayerPrefs::GetInt(LevelKey(plainKey, levelType));
}

void BattleStatisticPrefs::IncrementValue(const std::string& key) {
  // A read followed by a write, with nothing guarding the gap between them.
  CustomPlayerPrefs::SetInt(key, PlusOne(CustomPlayerPrefs::GetInt(key)));
}

void BattleStatisticPrefs::IncrementLevelValue(const std::string& plainKey, LevelType levelType) {
  IncrementValue(LevelKey(plainKey, levelType));
}

void BattleStatisticPrefs::SetLevelValue(const std::string& plainKey, LevelType levelType, int value) {
  CustomPlayerPrefs::SetInt(LevelKey(plainKey, levelType), value);
}

BattleStatisticPrefs::TanksData BattleStatisticPrefs::GetTanksData() const {
  return CustomPlayerPrefs::GetObjectValue<TanksData>(tanksDataKey_);
}

}  // namespace quillmoor::settings
