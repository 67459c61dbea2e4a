/*
 * Declares five small interfaces, each with one implementation that maps its values to stored
 * keys. Only AdsPopupPrefs has fields, and those are just its keys; the other four hold nothing,
 * so separate instances see the same saved values. No class raises events or applies rules such as
 * expiry or limits: callers read a value, decide, and write the new one back. Values never written
 * come back as defaults, chosen per getter.
 */
#pragma once
// The saved state of the features paid for with watched advertisements: the rewards popup, the
// rewarded-video watcher flag, the advertisement chest counters, the result screen's watches and
// adjusted reward pool probabilities. Every get reads the store. Main thread.

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

namespace quillmoor::settings {

class IAdsPopupPrefs {
 public:
  virtual ~IAdsPopupPrefs() = default;
  virtual engine::DateTime LastRewardsRefreshDate() const = 0;
  virtual void SetLastRewardsRefreshDate(engine::DateTime value) = 0;
  // The one date here that can be absent; the others report the minimum date when nothing was
  // saved.
  virtual std::optional<engine::DateTime> LastAllRewardsTakenDate() const = 0;
  virtual void SetLastAllRewardsTakenDate(std::optional<engine::DateTime> value) = 0;
  // A fixed number, not a saved one, and SetReceivedRewardsCount does not enforce it.
  virtual int MaxSlotsCount() const = 0;
  virtual int ReceivedRewardsCount() const = 0;
  // Overwrites the count rather than adding to it, so the caller reads the old value and passes
  // the sum.
  virtual void SetReceivedRewardsCount(int value) = 0;
  virtual int LastRewardsRefreshPlayerRank() const = 0;
  virtual void SetLastRewardsRefreshPlayerRank(int value) = 0;
  virtual engine::DateTime LastDateTimerSkipped() const = 0;
  virtual void SetLastDateTimerSkipped(engine::DateTime value) = 0;
};

class AdsPopupPrefs : public IAdsPopupPrefs {
 public:
  static constexpr int kMaxSlotsCount = 4;
  // Used as "no rank saved yet". Subtracting from it overflows an int, so compare with it before
  // doing arithmetic on the rank.
  static constexpr int kDefaultPlayerRank = INT_MIN;

  AdsPopupPrefs();
  engine::DateTime LastRewardsRefreshDate() const override;
  void SetLastRewardsRefreshDate(engine::DateTime value) override;
  std::optional<engine::DateTime> LastAllRewardsTakenDate() const override;
  // No value deletes the key (which flushes the store).
  void SetLastAllRewardsTakenDate(std::optional<engine::DateTime> value) override;
  int MaxSlotsCount() const override { return kMaxSlotsCount; }
  int ReceivedRewardsCount() const override;
  void SetReceivedRewardsCount(int value) override;
  // The smallest int until first written.
  int LastRewardsRefreshPlayerRank() const override;
  void SetLastRewardsRefreshPlayerRank(int value) override;
  engine::DateTime LastDateTimerSkipped() const override;
  void SetLastDateTimerSkipped(engine::DateTime value) override;

 private:
  // Resolved once in the constructor; the getters and setters of the same value must use the same
  // field, or writes would not be read back.
  std::string last_rewards_refresh_date_key_;
  std::string last_all_rewards_taken_date_key_;
  std::string received_rewards_count_key_;
  std::string last_rewards_refresh_player_rank_key_;
  std::string last_date_timer_skipped_key_;
};

class IAdsPrefs {
 public:
  virtual ~IAdsPrefs() = default;
  // Takes no argument because the flag goes one way only.
  virtual void SetRewardWatcher() = 0;
  virtual bool IsRewardWatcher() const = 0;
};

// "rv_watcher": once set it stays set.
class AdsPrefs : public IAdsPrefs {
 public:
  AdsPrefs() = default;
  void SetRewardWatcher() override;
  bool IsRewardWatcher() const override;
};

// Plain counters with a getter and an overwriting setter each. An increment is a read and a write
// by the caller, and no upper bound is applied.
class IAdChestPrefs {
 public:
  virtual ~IAdChestPrefs() = default;
  virtual int RegisteredAdViews() const = 0;
  virtual void SetRegisteredAdViews(int value) = 0;
  virtual int AdViewsGivenRewardsCount() const = 0;
  virtual void SetAdViewsGivenRewardsCount(int value) = 0;
  virtual int AdChestGivenRewardsCount() const = 0;
  virtual void SetAdChestGivenRewardsCount(int value) = 0;
};

class AdChestPrefs : public IAdChestPrefs {
 public:
  AdChestPrefs() = default;
  int RegisteredAdViews() const override;
  void SetRegisteredAdViews(int value) override;
  int AdViewsGivenRewardsCount() const override;
  void SetAdViewsGivenRewardsCount(int value) override;
  int AdChestGivenRewardsCount() const override;
  void SetAdChestGivenRewardsCount(int value) override;
};

class IResultScreenPrefs {
 public:
  virtual ~IResultScreenPrefs() = default;
  virtual int RvWatchesCount() const = 0;
  virtual void SetRvWatchesCount(int value) = 0;
  virtual engine::DateTime LastRvWatchesExpirationDate() const = 0;
  virtual void SetLastRvWatchesExpirationDate(engine::DateTime value) = 0;
};

// Holds a watch count and the date it expires. The class does not compare that date with the
// clock, so an outdated count is still returned as stored.
class ResultScreenPrefs : public IResultScreenPrefs {
 public:
  ResultScreenPrefs() = default;
  int RvWatchesCount() const override;
  void SetRvWatchesCount(int value) override;
  // The minimum date until one is saved, which reads as already expired.
  engine::DateTime LastRvWatchesExpirationDate() const override;
  void SetLastRvWatchesExpirationDate(engine::DateTime value) override;
};

class IRewardPoolPrefs {
 public:
  virtual ~IRewardPoolPrefs() = default;
  // defaultValue is returned for a reward without a saved probability and is not stored, so a
  // later change of the default still takes effect for it.
  virtual int GetProbability(std::string_view rewardId, int defaultValue) const = 0;
  // Saves an override for one reward that from then on wins over the default passed to
  // GetProbability. There is no call to remove it, and the sum over all rewards is not checked.
  virtual void SetProbability(std::string_view rewardId, int newValue) = 0;
};

// "reward_probabilities": a JSON dictionary reward id -> probability, read and written whole.
class RewardPoolPrefs : public IRewardPoolPrefs {
 public:
  RewardPoolPrefs() = default;
  int GetProbability(std::string_view rewardId, int defaultValue) const override;
  void SetProbability(std::string_view rewardId, int newValue) override;
};

}  // namespace quillmoor::settings
