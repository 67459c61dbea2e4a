/*
 * Writes the log lines of the matchmaking records and answers the lookups of their containers.
 * Text and Joined turn an unset optional into "null", so the lines need no complete record. Level
 * overrides are found through a map from battle number to list position, built by the first query
 * and kept. The container's ReadJson drops that map; code that changes ConfigsJson directly after
 * a query would leave it pointing at old positions.
 */
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/format.h"
#include "settings/matchmaking/matchmaking_intro_presets_container.h"
#include "settings/matchmaking/matchmaking_level_overrides_container.h"
#include "settings/matchmaking/matchmaking_presets_container.h"

namespace quillmoor::settings {
namespace {

template <class T>
std::string Text(const std::optional<T>& value) {
  if (!value) return "null";
  // The choice is made at compile time, so EnumToString is instantiated for enumerations only.
  if constexpr (std::is_enum_v<T>) {
    return engine::EnumToString(*value);
  } else {
    return engine::ToText(*value);
  }
}

// A list that is set but empty gives an empty text, which keeps it apart from "null".
std::string Joined(const std::optional<std::vector<float>>& values) {
  if (!values) return "null";
  std::string text;
  for (std::size_t i = 0; i < values->size(); ++i) {
    if (i > 0) text += ',';
    text += engine::ToText((*values)[i]);
  }
  return text;
}

}  // namespace

std::string MatchmakingPreset::ToString() const {
  return engine::Format(
      "Rarity: {0}, Type: {1}, Level: {2}, CommanderLevel: {3}, Promotion: {4}, Power: {5}, AlternativeSkinChance: {6}",
      engine::EnumToString(rarity_), engine::EnumToString(type_), level_, commanderLevel_, promotion_, power_,
      alternativeSkinChance_);
}

std::string MatchmakingIntroPreset::ToString() const {
  return engine::Format(
      "Rarity: {0}, Type: {1}, HealthMultiplier: {2}, DamageMultiplier: {3}, ArmorMultiplier: {4}, Power: {5}, "
      "WeaponDamageMultipliers: {6}",
      Text(RarityJson), Text(TypeJson), Text(HealthMultiplierJson), Text(DamageMultiplierJson),
      Text(ArmorMultiplierJson), Text(PowerJson), Joined(WeaponDamageMultipliersJson));
}

// The line shows the member names, not the JSON keys: "Battle" appears as Level and "HpMultiplier"
// as HealthMultiplier.
std::string MatchmakingLevelOverride::ToString() const {
  return engine::Format(
      "Level: {0}, OverrideTankId: {1}, AiLevel: {2}, HealthMultiplier: {3}, DamageMultiplier: {4}, "
      "ArmorMultiplier: {5}, Power: {6}, WeaponDamageMultipliers: {7}, AlternativeSkinChance: {8}",
      Text(LevelJson), Text(OverrideTankIdJson), Text(AiLevelJson), Text(HealthMultiplierJson),
      Text(DamageMultiplierJson), Text(ArmorMultiplierJson), Text(PowerJson), Joined(WeaponDamageMultipliersJson),
      Text(AlternativeSkinChanceJson));
}

// Only an unset list throws; an empty one is returned as it is. The reference points into the
// container and holds until the list is replaced.
const std::vector<MatchmakingIntroPreset>& MatchmakingIntroPresetsContainer::Presets() const {
  if (!PresetsJson) throw ExternalSettingsException("Presets are null");
  return *PresetsJson;
}

const std::map<int, std::size_t>& MatchmakingLevelOverridesContainer::OverridesByLevel() const {
  if (overridesByLevel_) return *overridesByLevel_;
  std::map<int, std::size_t> byLevel;
  const auto& configs = Configs();
  for (std::size_t i = 0; i < configs.size(); ++i) {
    const int level = configs[i].Level();
    // emplace leaves an existing entry alone and reports false, so battles 3, 5, 3 throw at the
    // third override with key 3.
    if (!byLevel.emplace(level, i).second) {
      throw ExternalSettingsException(
          engine::Format("An item with the same key has already been added. Key: {0}", level));
    }
  }
  // Stored only after the whole loop has succeeded. This writes from a const method, so queries
  // from several threads need a lock around them.
  overridesByLevel_ = std::move(byLevel);
  return *overridesByLevel_;
}

// The map covers the whole list, so one bad override makes this throw even when the battle asked
// for has a good one.
bool MatchmakingLevelOverridesContainer::OverrideExists(int level) const { return OverridesByLevel().count(level) > 0; }

const MatchmakingLevelOverride& MatchmakingLevelOverridesContainer::GetOverrideByLevel(int level) const {
  const auto& byLevel = OverridesByLevel();
  const auto found = byLevel.find(level);
  if (found == byLevel.end())
    throw ExternalSettingsException(engine::Format("No override exists for level {0}", level));
  return (*ConfigsJson)[found->second];
}

}  // namespace quillmoor::settings
