/*
 * Declares the store for tournament state as an interface and its implementation over saved prefs.
 * The last added points are the exception: they live in the object and start at 0 with each new
 * instance. Callers add points with AddPoints, read the cached sum through LastAddedPointsCount
 * and clear it with ResetLastAddedPointsCount. A pending place is set, tested with
 * HasPendingRewardsPlace and deleted with ResetPendingRewardsPlace.
 */
#pragma once
// Tournament points, places, pending rewards and the simulated contestants.

#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "settings/meta_records/progression_records.h"

namespace quillmoor::settings {

class ITournamentPrefs {
 public:
  virtual ~ITournamentPrefs() = default;
  // Sum of the changes from AddPoints calls that asked for caching, negative when more points were
  // lost than won.
  virtual int LastAddedPointsCount() const = 0;
  virtual int PointsCount() const = 0;
  // Overwrites the points without any limit and leaves the cached sum alone.
  virtual void SetPointsCount(int value) = 0;
  virtual int AdGivenRewardsCount() const = 0;
  virtual void SetAdGivenRewardsCount(int value) = 0;
  virtual int PendingRewardsCount() const = 0;
  virtual void SetPendingRewardsCount(int value) = 0;
  virtual int PendingRewardsPlace() const = 0;
  virtual void SetPendingRewardsPlace(int value) = 0;
  // The best (lowest) place reached; 2147483647 on a fresh store.
  virtual int MaxPlace() const = 0;
  // Saved only when lower than the saved best place.
  virtual void SetMaxPlace(int value) = 0;
  // DateTime::MinValue() when no finish time is saved.
  virtual engine::DateTime TimerFinishTime() const = 0;
  virtual void SetTimerFinishTime(engine::DateTime value) = 0;
  virtual std::vector<settings::TournamentContestant> Contestants() const = 0;
  virtual void SetContestants(const std::vector<settings::TournamentContestant>& value) = 0;
  virtual void ResetLastAddedPointsCount() = 0;
  // Saves the points + count kept within 0..2147483647 and returns them.
  virtual int AddPoints(int count, bool cacheAddedCount) = 0;
  // Deletes the points, the finish time and the contestants; the cached sum needs
  // ResetLastAddedPointsCount.
  virtual void Reset() = 0;
  virtual bool HasPendingRewardsPlace() const = 0;
  // Deletes the place only; the pending rewards count has its own key.
  virtual void ResetPendingRewardsPlace() = 0;
};

class TournamentPrefs : public ITournamentPrefs {
 public:
  // The largest int, so the first lower place reported is taken as the best.
  static constexpr int DefaultMaxPlace = 2147483647;

  TournamentPrefs();

  int LastAddedPointsCount() const override { return lastAddedPointsCount_; }
  int PointsCount() const override;
  void SetPointsCount(int value) override;
  int AdGivenRewardsCount() const override;
  void SetAdGivenRewardsCount(int value) override;
  int PendingRewardsCount() const override;
  void SetPendingRewardsCount(int value) override;
  int PendingRewardsPlace() const override;
  void SetPendingRewardsPlace(int value) override;
  int MaxPlace() const override;
  void SetMaxPlace(int value) override;
  engine::DateTime TimerFinishTime() const override;
  void SetTimerFinishTime(engine::DateTime value) override;
  std::vector<settings::TournamentContestant> Contestants() const override;
  void SetContestants(const std::vector<settings::TournamentContestant>& value) override;
  void ResetLastAddedPointsCount() override { lastAddedPointsCount_ = 0; }
  int AddPoints(int count, bool cacheAddedCount) override;
  void Reset() override;
  bool HasPendingRewardsPlace() const override;
  void ResetPendingRewardsPlace() override;

 private:
  int lastAddedPointsCount_ = 0;
  std::string pointsKey_;
  std::string finishTimeKey_;
  std::string contestantsKey_;
  std::string adRewardsKey_;
  std::string pendingRewardsCountKey_;
  std::string pendingRewardsPlaceKey_;
  std::string maxPlaceKey_;
};

}  // namespace quillmoor::settings
