/*
 * Test code sets the rank it wants the service to report and afterwards reads what was recorded.
 * No state links the two sides: recorded medals change neither the rank nor any count, and no
 * update callback is ever kept or called. The remaining number getters answer 0, while getters
 * that return a reference throw.
 */
#pragma once
// A progression service that answers a set rank and writes down medals added and resets.

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "contracts/meta/service_interfaces.h"

namespace quillmoor::testing {

class FakeProgressionService final : public meta::IProgressionService {
 public:
  // Returned as it stands by Rank(), with no check against MaxRank(), which stays 0.
  int rank = 0;
  // (count, cacheLastAddedCount) of each AddMedals.
  std::vector<std::pair<int, bool>> added;
  int resets = 0;

  // The callback is dropped and every caller gets id 0, so code that waits for an update notice
  // gets none from this class.
  int AddOnUpdated(std::function<void()>) override { return 0; }
  void RemoveOnUpdated(int) override {}
  int AdProgressionRewardCount() const override { return 0; }
  int MedalsCount() const override { return 0; }
  int MaxMedalsCount() const override { return 0; }
  int NextRankMedalsCount() const override { return 0; }
  int NextLevel() const override { return 0; }
  int MaxLevel() const override { return 0; }
  int Rank() const override { return rank; }
  int MaxRank() const override { return 0; }
  int EndlessMedalsCount() const override { return 0; }
  int EndlessLevelCounter() const override { return 0; }
  int ActualMedalsCount() const override { return 0; }
  int CollectedLoopRewardsCount() const override { return 0; }
  bool IsAdPointsRewardAvailable() const override { return false; }
  // There is no object to return a reference to, so a call throws std::logic_error and shows the
  // test that its code reached data it did not set up.
  const meta::IProgressData& ActualProgressData() const override { throw std::logic_error("not in this fake"); }
  const meta::IProgressData& PreviousProgressData() const override { throw std::logic_error("not in this fake"); }
  const meta::IProgressData& EndlessProgressData() const override { throw std::logic_error("not in this fake"); }
  const meta::IProgressData& GetProgressData(int) const override { throw std::logic_error("not in this fake"); }
  // Appends without merging: 5 with true, then 5 with false, leaves two entries in that order.
  void AddMedals(int count, bool cache) override { added.emplace_back(count, cache); }
  void AddAdProgressionPointsReward() override {}
  // Only counts the call; `added` and `rank` keep their values.
  void ResetAll() override { ++resets; }
  int ClampEndlessLevelCounter(int counter) const override { return counter; }
  const settings::ExternalProgressConfig& GetProgressConfig(int) override { throw std::logic_error("not in this fake"); }
  const settings::ExternalEndlessConfig& GetEndlessConfig() const override { throw std::logic_error("not in this fake"); }
  const meta::RankConfig& GetRankConfig(int) const override { throw std::logic_error("not in this fake"); }
  void ForceUpdate() override {}
};

}  // namespace quillmoor::testing
