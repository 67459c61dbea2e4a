#pragma once
// One prize of a level: a count of one content item. Shared by the level and mode reward settings.

#include <optional>
#include <string>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class LevelReward {
 public:
  std::optional<std::string> ContentItemIdJson;  // "ContentItemId"
  std::optional<int> CountJson;                  // "Count"

  const std::string& ContentItemId() const { return RequireMember(ContentItemIdJson, "ContentItemIdJson", kClass); }
  int Count() const { return RequireMember(CountJson, "CountJson", kClass); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("ContentItemId", ContentItemIdJson);
    reader.Member("Count", CountJson, engine::kNonNegative);
  }

 private:
  static constexpr std::string_view kClass = "LevelReward";
};

}  // namespace quillmoor::settings
