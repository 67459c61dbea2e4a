#pragma once
// One reward: a count of one content item. The base of the progression, daily reward and lucky
// roulette configs.

#include <optional>
#include <string>
#include <string_view>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class ExternalRewardConfig : public IIdEvaluator, public IIdSetterEvaluator {
 public:
  static constexpr std::string_view RewardNameKey = "Name";
  static constexpr std::string_view RewardCountKey = "Count";

  std::optional<std::string> RewardIdJson;  // "Name"
  std::optional<int> RewardCountJson;       // "Count"

  // Subclasses report missing members under this class's name too.
  const std::string& RewardId() const { return RequireMember(RewardIdJson, "RewardId", kClass); }
  int RewardCount() const { return RequireMember(RewardCountJson, "RewardCount", kClass); }

  // Set by the container that hands the record out; empty until then.
  const std::string& Id() const override;
  void SetId(std::string id) override { id_ = std::move(id); }
  bool IsIdValid() const override;
  // Throws ExternalSettingsException "Invalid id " + id when not valid.
  void ValidateId() const override;

  // Derived configs read their own members after calling this.
  virtual void ReadJson(const SettingsReader& reader) {
    reader.Member(RewardNameKey, RewardIdJson);
    reader.Member(RewardCountKey, RewardCountJson, engine::kNonNegative);
  }

 private:
  static constexpr std::string_view kClass = "ExternalRewardConfig";
  std::optional<std::string> id_;
};

}  // namespace quillmoor::settings
