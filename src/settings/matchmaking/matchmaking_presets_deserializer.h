#pragma once
// The reader of the matchmaking presets text. It is the largest settings text, so it is read in
// one pass over its tokens and every preset's values are taken by position. The property names
// are still compared as they pass, so that a text whose keys were reordered fails instead of
// swapping values; names the reader does not know are accepted as they stand.

#include <memory>
#include <optional>
#include <string_view>

#include "settings/conventions/settings_conventions.h"
#include "settings/matchmaking/json_token_reader.h"
#include "settings/matchmaking/matchmaking_presets_container.h"

namespace quillmoor::settings {

// The values of one preset while it is read.
struct MatchmakingPresetJson {
  TankRarity Rarity = TankRarity::None;
  TankType Type = TankType::None;
  int Promotion = 0;
  int Level = 0;
  int CommanderLevel = 0;
  int Power = 0;
  int AlternativeSkinChance = 0;
};

class MatchmakingPresetDeserializer {
 public:
  // The property names in the order the values stand; the tank type may also be named "Type".
  static constexpr std::string_view RarityKey = "Rarity";
  static constexpr std::string_view TankTypeKey = "TankType";
  static constexpr std::string_view TypeKey = "Type";
  static constexpr std::string_view PromotionKey = "Promotion";
  static constexpr std::string_view LevelKey = "Level";
  static constexpr std::string_view CommanderLevelKey = "CommanderLevel";
  static constexpr std::string_view PowerKey = "Power";
  static constexpr std::string_view AlternativeSkinChanceKey = "AlternativeSkinChance";

  // Reads one preset; the reader stands on the preset's object start. `index` names the preset
  // in messages.
  static MatchmakingPreset Deserialize(JsonTokenReader& reader, std::size_t index);
};

class MatchmakingPresetsContainerDeserializer : public IManualDeserializer<MatchmakingPresetsContainer> {
 public:
  // Throws ExternalSettingsException for a preset value of the wrong kind, a property in the
  // place of another, or presets out of power order; SettingsJsonException for malformed JSON
  // or a value that is not an integer.
  std::shared_ptr<MatchmakingPresetsContainer> Deserialize(std::string_view text) override;
};

}  // namespace quillmoor::settings
