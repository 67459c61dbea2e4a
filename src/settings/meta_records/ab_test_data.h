#pragma once
// The A/B test data objects that the settings service reads: one instance each for the whole run,
// filled by the A/B test service before the settings load; until then every field holds its
// default (absent texts, the stated numbers). Main thread only.

#include <optional>
#include <string>

namespace quillmoor::settings {

class StoreAbTestData {
 public:
  // Whole texts of a DefaultStoreSettingsContainer replacing the built-in hard currency or ad
  // tickets store settings; absent by default.
  std::optional<std::string> HardCurrencyStoreSettingsOverrideJson;
  std::optional<std::string> AdTicketsStoreSettingsOverrideJson;

  static StoreAbTestData& Instance() {
    static StoreAbTestData instance;
    return instance;
  }
  // Back to the defaults (tests).
  void Reset() { *this = StoreAbTestData(); }
};

class RewardsAbTestData {
 public:
  int ProgressionRvButtonAddPointsReward = 200;
  int ProgressionRvButtonAddPointsCooldownSeconds = 300;
  // Below 1 the tournament settings' own value holds.
  int TournamentRvButtonAddPointsRewardOverride = -1;
  int TournamentRvButtonAddPointsCooldownHoursOverride = -1;
  int TournamentRvButtonAddPointsMaxRewardsCountOverride = -1;
  // A PoolItemsContainer text merged into the built-in reward pools; absent by default.
  std::optional<std::string> ContentRewardsJsonOverride;

  static RewardsAbTestData& Instance() {
    static RewardsAbTestData instance;
    return instance;
  }
  void Reset() { *this = RewardsAbTestData(); }
};

}  // namespace quillmoor::settings
