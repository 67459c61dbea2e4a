/*
 * Turns the presets text into a container in one pass over its tokens. The container deserializer
 * skips to the first array, hands the reader to the preset deserializer at each object start, and
 * checks that power never falls from one preset to the next. Within a preset, names and values
 * alternate: Read takes the name, CheckName compares it, and ReadEnum or ReadInt takes the value.
 * All steps share the one reader, so each must leave it exactly where the next expects it.
 */
#include "settings/matchmaking/matchmaking_presets_deserializer.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/format.h"

namespace quillmoor::settings {
namespace {

constexpr std::string_view kTextName = "Matchmaking presets text: ";
constexpr std::string_view kPresetName = "MatchmakingPreset";

// An empty alias means that the slot has one name only.
struct Slot {
  std::string_view name;
  std::string_view alias;
  engine::ValueRange range = engine::kAnyFinite;  // integer slots only
};

using Keys = MatchmakingPresetDeserializer;
// The entries stand in text order and must match SlotIndex and, from kPromotion on, the pointer
// array in Deserialize. Swapping Promotion and Level here alone would accept a text with Level
// first and store that level as the promotion.
constexpr std::array<Slot, 7> kSlots = {{{Keys::RarityKey, {}},
                                         {Keys::TankTypeKey, Keys::TypeKey},
                                         {Keys::PromotionKey, {}, engine::kNonNegative},
                                         {Keys::LevelKey, {}, engine::AtLeast(1)},
                                         {Keys::CommanderLevelKey, {}, engine::kNonNegative},
                                         {Keys::PowerKey, {}, engine::kNonNegative},
                                         {Keys::AlternativeSkinChanceKey, {}, engine::Between(0, 100)}}};

enum SlotIndex : std::size_t { kRarity, kType, kPromotion, kLevel, kCommanderLevel, kPower, kSkinChance };

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values, which bytes above 127
    // become where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The alias is compared only when there is one; otherwise a property with an empty name would
// match every slot without an alias.
bool IsSlotName(std::string_view name, const Slot& slot) {
  if (name == slot.name) return true;
  return EqualsIgnoreCase(name, slot.name) || (!slot.alias.empty() && EqualsIgnoreCase(name, slot.alias));
}

std::string PresetLabel(std::size_t index) { return std::string(kTextName) + "preset " + std::to_string(index); }

// The name is compared with the one expected at its place (one short comparison in the usual
// case); only a name that belongs to another place fails.
void CheckName(const JsonTokenReader& reader, std::size_t slot, std::size_t index) {
  // Any other token passes here, and the value read that follows judges the token after it.
  if (reader.Token() != JsonToken::PropertyName) return;
  const std::string_view name = reader.Value();
  if (IsSlotName(name, kSlots[slot])) return;
  // "Level" in the place of Promotion matches slot 3 instead of slot 2 and throws; a name found in
  // no slot passes, and its value is taken by position.
  for (std::size_t other = 0; other < kSlots.size(); ++other) {
    if (other != slot && IsSlotName(name, kSlots[other])) {
      throw ExternalSettingsException(PresetLabel(index) + " has the property '" + std::string(name) + "' where '" +
                                      std::string(kSlots[slot].name) +
                                      "' belongs; the properties must stand in the order Rarity, TankType, Promotion, "
                                      "Level, CommanderLevel, Power, AlternativeSkinChance");
    }
  }
}

template <class E>
E ReadEnum(JsonTokenReader& reader) {
  // A null leaves the text unset and fails below with the token's kind in the message. An object
  // or array in the value's place throws SettingsJsonException from the reader itself, without
  // passing through that message.
  const std::optional<std::string_view> text = reader.ReadAsStringView();
  std::optional<E> parsed;
  if (text) parsed = engine::EnumTryParse<E>(*text, true);
  if (!parsed) {
    throw ExternalSettingsException(
        engine::Format("Wrong token {0}: {1} - {2}", kPresetName, JsonTokenName(reader.Token()), reader.Value()));
  }
  return *parsed;
}

int ReadInt(JsonTokenReader& reader, std::size_t slot, std::size_t index) {
  // The reader's error does not tell which preset it belongs to, so it is rethrown with the
  // zero-based index and the slot's name in front.
  try {
    const int value = reader.ReadAsInt32();
    detail::CheckRange(value, kSlots[slot].range, std::string(kSlots[slot].name));
    return value;
  } catch (const SettingsJsonException& error) {
    throw SettingsJsonException(PresetLabel(index) + ", " + std::string(kSlots[slot].name) + ": " + error.what());
  }
}

}  // namespace

MatchmakingPreset MatchmakingPresetDeserializer::Deserialize(JsonTokenReader& reader, std::size_t index) {
  MatchmakingPresetJson json;
  reader.Read();
  CheckName(reader, kRarity, index);
  json.Rarity = ReadEnum<TankRarity>(reader);
  reader.Read();
  CheckName(reader, kType, index);
  json.Type = ReadEnum<TankType>(reader);
  // Indexed by slot minus kPromotion, so Power, slot 5, lands in element 3.
  int* const integers[] = {&json.Promotion, &json.Level, &json.CommanderLevel, &json.Power,
                           &json.AlternativeSkinChance};
  for (std::size_t slot = kPromotion; slot <= kSkinChance; ++slot) {
    reader.Read();
    CheckName(reader, slot, index);
    *integers[slot - kPromotion] = ReadInt(reader, slot, index);
  }
  // The container's loop goes on from this token. After an eighth property with a plain value it
  // would be that property's name, and the loop would read on to the next object start.
  reader.Read();  // the object's end
  // The constructor takes level and commander level before promotion, unlike the text; all are
  // int, so the compiler would not notice a swap.
  return MatchmakingPreset(json.Rarity, json.Type, json.Level, json.CommanderLevel, json.Promotion, json.Power,
                           json.AlternativeSkinChance);
}

std::shared_ptr<MatchmakingPresetsContainer> MatchmakingPresetsContainerDeserializer::Deserialize(
    std::string_view text) {
  JsonTokenReader reader(text);
  std::vector<MatchmakingPreset> presets;
  std::optional<std::string> version;

  bool foundArray = false;
  // The first array counts whatever its property is called. A text without an array gives an empty
  // container.
  while (reader.Read()) {
    if (reader.Token() == JsonToken::StartArray) {
      foundArray = true;
      break;
    }
  }
  if (foundArray) {
    bool arrayEnded = false;
    while (true) {
      if (reader.Token() == JsonToken::StartObject) {
        MatchmakingPreset preset = MatchmakingPresetDeserializer::Deserialize(reader, presets.size());
        // The matchmaking searches the list by power, so an unsorted text would give wrong picks.
        if (!presets.empty() && preset.Power() < presets.back().Power()) {
          // Equal powers pass: 100, 100, 120 is accepted, while 100, 120, 110 fails at preset 2.
          throw ExternalSettingsException(PresetLabel(presets.size()) + " has power " + std::to_string(preset.Power()) +
                                          " after a preset of power " + std::to_string(presets.back().Power()) +
                                          "; the presets must be sorted by power");
        }
        presets.push_back(std::move(preset));
      }
      // Not an else branch, because reading a preset has moved the reader and the token must be
      // looked at afresh.
      if (reader.Token() == JsonToken::EndArray) {
        arrayEnded = true;
        break;
      }
      if (!reader.Read()) break;
    }
    // The value right after the array is the version ("version" by convention).
    if (arrayEnded && reader.Read()) version = reader.ReadAsString();
  }

  auto container = std::make_shared<MatchmakingPresetsContainer>(std::move(presets));
  // When nothing follows the array, no version was read and the container keeps the one it was
  // built with. A version written as a number arrives as its text.
  if (version) container->OverrideVersion(std::move(*version));
  return container;
}

}  // namespace quillmoor::settings
