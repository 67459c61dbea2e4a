#pragma once
// The progression track: its steps (medals needed, rank, reward) and the endless track after the
// last step.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/rewards/external_reward_config.h"

namespace quillmoor::settings {

// One step of the track; its id is its reward's unique id, set when the step is handed out.
class ExternalProgressConfig : public ExternalRewardConfig {
 public:
  std::optional<std::string> ProgressionRewardUniqueIdJson;  // "RewardId"
  std::optional<int> RequiredMedalsCountJson;                // "Exp"
  std::optional<int> LevelRankJson;                          // "Rank"

  // Missing members are reported under the base record's name.
  const std::string& ProgressionRewardUniqueId() const {
    return RequireMember(ProgressionRewardUniqueIdJson, "ProgressionRewardUniqueId", kClass);
  }
  int RequiredMedalsCount() const { return RequireMember(RequiredMedalsCountJson, "RequiredMedalsCount", kClass); }
  int LevelRank() const { return RequireMember(LevelRankJson, "LevelRank", kClass); }

  void ReadJson(const SettingsReader& reader) override;

 private:
  static constexpr std::string_view kClass = "ExternalRewardConfig";
};

class ExternalEndlessConfig {
 public:
  static constexpr std::string_view kClassName = "ExternalEndlessConfig";

  std::optional<int> MedalsCountForRewardJson;  // "Exp"
  std::optional<int> MaxCounterJson;            // "MaxCounter"
  std::optional<std::string> RewardIdJson;      // "Name"
  std::optional<int> RewardCountJson;           // "Count"
  std::optional<int> IsEnabledJson;             // "Enabled", 1 means enabled
  std::optional<int> MaxMedalsCountJson;        // "MaxExp"

  int MedalsCountForReward() const {
    return RequireMember(MedalsCountForRewardJson, "MedalsCountForReward", kClassName);
  }
  int MaxCounter() const { return RequireMember(MaxCounterJson, "MaxCounter", kClassName); }
  const std::string& RewardId() const { return RequireMember(RewardIdJson, "RewardId", kClassName); }
  int RewardCount() const { return RequireMember(RewardCountJson, "RewardCount", kClassName); }
  // True exactly when "Enabled" is 1.
  bool IsEnabled() const { return RequireMember(IsEnabledJson, "IsEnabled", kClassName) == 1; }
  int MaxMedalsCount() const { return RequireMember(MaxMedalsCountJson, "MaxMedalsCount", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class ProgressionSettingsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "ProgressionSettingsContainer";

  std::optional<std::vector<ExternalProgressConfig>> ConfigsJson;  // "Configs", the step index is the position
  std::optional<ExternalEndlessConfig> EndlessConfigJson;          // "EndlessConfig"

  std::string_view TypeName() const override { return kClassName; }

  const std::vector<ExternalProgressConfig>& Configs() const {
    return RequireMember(ConfigsJson, "Configs", kClassName);
  }
  const ExternalEndlessConfig& EndlessConfig() const {
    return RequireMember(EndlessConfigJson, "EndlessConfig", kClassName);
  }

  // The highest step index; "No progression configs found" without steps.
  int MaxLevel() const;
  // The largest step rank; "No progression configs found" without steps.
  int MaxRank() const;
  // The largest medal requirement; 0 without steps.
  int MaxMedalsCount() const;
  // The step with its id set and checked; throws "Index {0} was out of range".
  ExternalProgressConfig& GetProgressConfig(int index);

  void ReadJson(const SettingsReader& reader) override;

 private:
  // Kept after the first successful read; a read that throws keeps nothing.
  mutable std::optional<int> maxLevel_;
  mutable std::optional<int> maxRank_;
  mutable std::optional<int> maxMedalsCount_;
};

}  // namespace quillmoor::settings
