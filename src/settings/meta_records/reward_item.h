#pragma once
// One entry of a reward pool's item list, as the settings texts hold it. The reward pools read
// it; the settings only validate its id.

#include <climits>
#include <optional>
#include <string>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class RewardItem : public IIdEvaluator {
 public:
  static constexpr int DefaultProbability = 100;
  static constexpr int DefaultValue = 1;
  static constexpr int DefaultWeight = 1;

  std::optional<std::string> TypeJson;           // "Type": "ITEM" or "LIST"
  std::optional<std::string> FieldJson;          // "Field": content item id or pool id
  std::optional<int> ProbabilityJson;            // "Probability"
  std::optional<int> ProbabilityUpJson;          // "probability_up"
  std::optional<std::string> ProbabilityIdJson;  // "ProbabilityId"
  std::optional<int> ValueMinJson;               // "ValueMin"
  std::optional<int> ValueMaxJson;               // "ValueMax"
  std::optional<int> WeightJson;                 // "Weight"
  std::optional<int> RankMinJson;                // "RankMin"
  std::optional<int> RankMaxJson;                // "RankMax"

  const std::optional<std::string>& Type() const { return TypeJson; }
  const std::optional<std::string>& Field() const { return FieldJson; }
  int DefaultProbabilityValue() const { return ProbabilityJson.value_or(DefaultProbability); }
  const std::optional<int>& ProbabilityUp() const { return ProbabilityUpJson; }
  int ValueMin() const { return ValueMinJson.value_or(DefaultValue); }
  int ValueMax() const { return ValueMaxJson.value_or(DefaultValue); }
  int Weight() const { return WeightJson.value_or(DefaultWeight); }
  int RankMin() const { return RankMinJson.value_or(INT_MIN); }
  int RankMax() const { return RankMaxJson.value_or(INT_MAX); }

  // The "ProbabilityId" text; empty when absent.
  const std::string& Id() const override;
  bool IsIdValid() const override { return ProbabilityIdJson && !ProbabilityIdJson->empty(); }
  // Throws ExternalSettingsException "Invalid id" when the item has no id.
  void ValidateId() const override;

  void ReadJson(const settings::SettingsReader& reader) {
    reader.Member("Type", TypeJson);
    reader.Member("Field", FieldJson);
    reader.Member("Probability", ProbabilityJson, engine::Between(0, 100));
    reader.Member("probability_up", ProbabilityUpJson, engine::kNonNegative);
    reader.Member("ProbabilityId", ProbabilityIdJson);
    reader.Member("ValueMin", ValueMinJson, engine::kNonNegative);
    reader.Member("ValueMax", ValueMaxJson, engine::kNonNegative);
    reader.Member("Weight", WeightJson);  // a negative weight counts as 0 in a draw
    reader.Member("RankMin", RankMinJson, engine::kNonNegative);
    reader.Member("RankMax", RankMaxJson, engine::kNonNegative);
    reader.Ordered("ValueMin", ValueMinJson, "ValueMax", ValueMaxJson);
    reader.Ordered("RankMin", RankMinJson, "RankMax", RankMaxJson);
  }
};

}  // namespace quillmoor::settings
