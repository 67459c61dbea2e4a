#pragma once
// Progression medals with their overflow into the endless track, and the progression rewards
// already collected.

#include <set>
#include <string>

#include "engine/core/date_time.h"

namespace quillmoor::settings {

class ProgressionSettingsContainer;

class IProgressionPrefs {
 public:
  virtual ~IProgressionPrefs() = default;
  virtual int MedalsCount() const = 0;
  // Medals added with caching since the last reset (in memory).
  virtual int LastAddedPointsCount() const = 0;
  virtual int EndlessMedalsCount() const = 0;
  virtual int EndlessLevelCounter() const = 0;
  virtual engine::DateTime LastAdProgressionRewardAppliedTime() const = 0;
  virtual void SetLastAdProgressionRewardAppliedTime(engine::DateTime value) = 0;
  // Throws settings::ProgressionException for a negative count; returns the new main medal count.
  virtual int AddMedals(int count, bool cacheLastAddedCount) = 0;
  virtual int CollectedLoopRewardsCount() const = 0;
  virtual void ResetLastAddedPointsCount() = 0;
  // Throws settings::ProgressionException when the reward is already collected.
  virtual void CollectReward(const std::string& id) = 0;
  virtual bool IsRewardCollected(const std::string& id) const = 0;
  virtual void CollectEndlessReward() = 0;
  virtual void Reset() = 0;
};

class ProgressionPrefs : public IProgressionPrefs {
 public:
  ProgressionPrefs(int maxMedalsCount, int maxEndlessLevelCounter, int maxEndlessMedalsCount,
                   int endlessMedalsCountForReward);
  // The four limits read from the loaded progression settings, in the order above (throws
  // ExternalSettingsException when a member is missing).
  explicit ProgressionPrefs(const ProgressionSettingsContainer& settings);

  int MedalsCount() const override;
  int LastAddedPointsCount() const override { return lastAddedPointsCount_; }
  int EndlessMedalsCount() const override;
  int EndlessLevelCounter() const override;
  engine::DateTime LastAdProgressionRewardAppliedTime() const override;
  void SetLastAdProgressionRewardAppliedTime(engine::DateTime value) override;
  int AddMedals(int count, bool cacheLastAddedCount) override;
  int CollectedLoopRewardsCount() const override;
  void ResetLastAddedPointsCount() override { lastAddedPointsCount_ = 0; }
  void CollectReward(const std::string& id) override;
  bool IsRewardCollected(const std::string& id) const override;
  void CollectEndlessReward() override;
  void Reset() override;

  int EndlessRewardsCollected() const;

 private:
  std::set<std::string> CollectedRewards() const;

  int maxMedalsCount_;
  int maxEndlessLevelCounter_;
  int maxEndlessMedalsCount_;
  int endlessMedalsCountForReward_;
  int lastAddedPointsCount_ = 0;

  std::string medalsCountKey_;
  std::string rewardsKey_;
  std::string endlessMedalsCountKey_;
  std::string endlessLevelCounterKey_;
  std::string endlessRewardsCollectedKey_;
  std::string lastAdRewardTimeKey_;
};

}  // namespace quillmoor::settings
