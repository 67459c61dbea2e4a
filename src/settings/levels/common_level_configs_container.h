#pragma once
// Prizes of the common quick-battle mode, by stage index.

#include <map>
#include <optional>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/levels/level_reward.h"

namespace quillmoor::settings {

class CommonLevelConfig {
 public:
  std::optional<std::vector<LevelReward>> RewardsJson;  // "Rewards"

  // In JSON order.
  const std::vector<LevelReward>& Rewards() const {
    return RequireMember(RewardsJson, "RewardsJson", "CommonLevelConfig");
  }

  void ReadJson(const SettingsReader& reader) { reader.Member("Rewards", RewardsJson); }
};

class CommonLevelConfigsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<int, CommonLevelConfig>> LevelConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "CommonLevelConfigsContainer"; }

  const std::map<int, CommonLevelConfig>& LevelConfigs() const {
    return RequireMember(LevelConfigsJson, "LevelConfigsJson", "CommonLevelConfigsContainer");
  }

  // The stage's config, or nullptr when the stage has none.
  const CommonLevelConfig* TryGetLevelConfig(int stage) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", LevelConfigsJson, KeysIn{engine::kNonNegative});  // by stage
  }
};

}  // namespace quillmoor::settings
