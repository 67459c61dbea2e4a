/*
 * Declares the saved record of one tank, a value type for one level type's results, and the
 * interface and class that keep the battle statistics. A finished battle enters through
 * IncrementBattleStatistics, which updates the store and notifies subscribers; the remaining
 * queries read back what it wrote. The class itself holds only key strings, a key cache and the
 * subscriber lists, so the numbers live in the store and outlast the object. Tank records pass
 * through JSON by way of QmJsonFields.
 */
#pragma once
// The player's battle record: totals over all battles and per level type, win and lose streaks, and
// a small record per tank that decides when the tank's multiplied battle reward is ready again.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "foundation/flow/callback_list.h"
#include "framework/prefs/json_object_mapper.h"
#include "contracts/settings/enums.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::settings {

// Saved per tank; every member may be missing in old or damaged data.
class TankBattleData {
 public:
  // Each throws PlayerPrefsException "TankBattleData's member <name> is null" while unset.
  int Wins() const;
  int BattlesCount() const;
  engine::DateTime LastVictoryDate() const;
  // Setting a member also makes it present, so its getter stops throwing.
  void SetWins(int value) { WinsJson = value; }
  void SetBattlesCount(int value) { BattlesCountJson = value; }
  void SetLastVictoryDate(engine::DateTime value) { LastVictoryDateJson = value; }

  // Tests that the members are present, not their values: a record with 0 wins is valid.
  bool IsValid() const { return WinsJson && BattlesCountJson && LastVictoryDateJson; }
  // No wins, no battles, the minimum date.
  void Reset();

  // Optional so that a value missing from the saved JSON can be told from a stored zero.
  std::optional<int> WinsJson;                          // "Wins"
  std::optional<int> BattlesCountJson;                  // "BattlesCount"
  std::optional<engine::DateTime> LastVictoryDateJson;  // "LastVictoryDate"
};

// Ties the JSON names to the members for the object mapper. The names are part of the saved
// format, so renaming one would leave existing players' values unread. The pointer only selects
// the overload by type and is not used.
inline auto QmJsonFields(const TankBattleData*) {
  return std::make_tuple(framework::JsonField("Wins", &TankBattleData::WinsJson),
                         framework::JsonField("BattlesCount", &TankBattleData::BattlesCountJson),
                         framework::JsonField("LastVictoryDate", &TankBattleData::LastVictoryDateJson),
                         framework::JsonFieldsEnd{});
}

// A snapshot for one level type, with no setters; battles counted after it was made do not show in
// it.
class LevelBattleStatistics {
 public:
  LevelBattleStatistics(float winRate, int winStreak, int loseStreak)
      : winRate_(winRate), winStreak_(winStreak), loseStreak_(loseStreak) {}
  float WinRate() const { return winRate_; }
  int WinStreak() const { return winStreak_; }
  int LoseStreak() const { return loseStreak_; }

 private:
  float winRate_;
  int winStreak_;
  int loseStreak_;
};

class IBattleStatisticPrefs {
 public:
  using TotalBattlesCountChanged = std::function<void(LevelType, int)>;
  using CompletedBattlesCountChanged = std::function<void(LevelType, LevelResultType, int)>;

  virtual ~IBattleStatisticPrefs() = default;

  // Tokens for the matching Unsubscribe; the count passed is the one before the battle.
  virtual int SubscribeOnTotalBattlesCountChanged(TotalBattlesCountChanged handler) = 0;
  virtual void UnsubscribeOnTotalBattlesCountChanged(int token) = 0;
  virtual int SubscribeOnCompletedBattlesCountChanged(CompletedBattlesCountChanged handler) = 0;
  virtual void UnsubscribeOnCompletedBattlesCountChanged(int token) = 0;

  virtual int TotalBattlesCount() const = 0;
  virtual int CompletedBattlesCount() const = 0;
  virtual int CurrentBattleNumber() const = 0;
  virtual int TotalBattlesWon() const = 0;
  // A fraction from 0 to 1 rather than a percentage, and 0 while no battle has been counted.
  virtual float WinRate() const = 0;
  virtual int WinStreak() const = 0;
  virtual int LoseStreak() const = 0;
  // Call once per battle: nothing recognises a repeated result, so a second call counts another
  // battle. The level type's values and the tank's record are updated in the same call.
  virtual void IncrementBattleStatistics(const std::string& tankId, LevelResultType levelResult,
                                         LevelType levelType) = 0;
  // resetTimeSpans: times of day (UTC) at which the reward comes back; must not be empty.
  virtual bool IsMultipliedRewardReady(const std::string& tankId,
                                       const std::vector<engine::TimeSpan>& resetTimeSpans) const = 0;
  // Includes battles the player left, as the overall total does.
  virtual int GetTankBattlesCount(const std::string& tankId) const = 0;
  // The per-level-type values are stored under keys of their own beside the overall ones. Neither
  // is computed from the other, so code that writes one must write both.
  virtual int GetTotalBattlesCountByLevelType(LevelType levelType) const = 0;
  virtual int GetCompletedBattlesCountByLevelType(LevelType levelType) const = 0;
  virtual int GetTotalBattlesWonByLevelType(LevelType levelType) const = 0;
  virtual int GetWinStreakByLevelType(LevelType levelType) const = 0;
  virtual int GetLoseStreakByLevelType(LevelType levelType) const = 0;
  // Unlike the overall WinRate, uses only the wins and battles of this level type.
  virtual LevelBattleStatistics GetLevelStatistics(LevelType levelType) const = 0;
  virtual void Log() const = 0;
};

// Ordered by tank id in its map; each lookup or update loads the full map from the store, so
// calling the tank queries in a tight loop is costly.
class BattleStatisticPrefs : public IBattleStatisticPrefs {
 public:
  using TanksData = std::map<std::string, TankBattleData>;

  BattleStatisticPrefs();

  int SubscribeOnTotalBattlesCountChanged(TotalBattlesCountChanged handler) override;
  void UnsubscribeOnTotalBattlesCountChanged(int token) override;
  int SubscribeOnCompletedBattlesCountChanged(CompletedBattlesCountChanged handler) override;
  void UnsubscribeOnCompletedBattlesCountChanged(int token) override;

  int TotalBattlesCount() const override;
  int CompletedBattlesCount() const override;
  int CurrentBattleNumber() const override;
  int TotalBattlesWon() const override;
  float WinRate() const override;
  int WinStreak() const override;
  int LoseStreak() const override;
  void IncrementBattleStatistics(const std::string& tankId, LevelResultType levelResult, LevelType levelType) override;
  bool IsMultipliedRewardReady(const std::string& tankId,
                               const std::vector<engine::TimeSpan>& resetTimeSpans) const override;
  int GetTankBattlesCount(const std::string& tankId) const override;
  int GetTotalBattlesCountByLevelType(LevelType levelType) const override;
  int GetCompletedBattlesCountByLevelType(LevelType levelType) const override;
  int GetTotalBattlesWonByLevelType(LevelType levelType) const override;
  int GetWinStreakByLevelType(LevelType levelType) const override;
  int GetLoseStreakByLevelType(LevelType levelType) const override;
  LevelBattleStatistics GetLevelStatistics(LevelType levelType) const override;
  void Log() const override;

  // The per-level-type form of a plain key: "{plain}_{level type name}".
  static std::string GetLevelTypeKey(std::string_view plainKey, LevelType levelType);

 private:
  // Returns a reference handed out by levelKeys_, so it should be used at once and not kept beyond
  // this object.
  const std::string& LevelKey(const std::string& plainKey, LevelType levelType) const;
  int GetLevelValue(const std::string& plainKey, LevelType levelType) const;
  // Takes a complete key. IncrementLevelValue is the form for a plain key, which it first turns
  // into the level type's key.
  void IncrementValue(const std::string& key);
  void IncrementLevelValue(const std::string& plainKey, LevelType levelType);
  void SetLevelValue(const std::string& plainKey, LevelType levelType, int value);
  TanksData GetTanksData() const;

  // Final keys, filled by the constructor and not changed afterwards. They also serve as the plain
  // part of the per-level-type keys.
  std::string totalBattlesCountKey_;
  std::string completedBattlesCountKey_;
  std::string totalBattlesWonKey_;
  std::string winStreakKey_;
  std::string loseStreakKey_;
  std::string tanksDataKey_;
  // Mutable because the const getters reach it through LevelKey.
  mutable PerIdKeyCache levelKeys_;

  // Handlers are held here until unsubscribed, so one that captures an object must be removed
  // before that object goes away.
  foundation::CallbackList<LevelType, int> onTotalBattlesCountChanged_;
  foundation::CallbackList<LevelType, LevelResultType, int> onCompletedBattlesCountChanged_;
};

}  // namespace quillmoor::settings
