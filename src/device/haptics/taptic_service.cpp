/*
 * Turns the authored JSON table into a map from id to haptic kind and plays requests through it.
 * Load reads the file, FromJson parses it and the constructor builds the map; both Play overloads
 * then meet in PlayKind, which holds the switch, block and interval checks.
 */
#include "device/haptics/taptic_service.h"

#include <array>
#include <fstream>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"

namespace quillmoor::device {

namespace {

// The order must follow HapticKind, because an index here is cast to the enum and back.
constexpr std::array<const char*, 8> kKindNames = {"Selection",   "Success",      "Warning",     "Failure",
                                                   "LightImpact", "MediumImpact", "HeavyImpact", "None"};

// Accepts a name or an index from 0 to 7: "MediumImpact" and 5 give the same kind. Any other JSON
// type makes the string read throw, which FromJson rethrows as TapticException.
HapticKind ParseKind(const nlohmann::json& json) {
  if (json.is_number_integer()) {
    const int value = json.get<int>();
    if (value < 0 || value >= static_cast<int>(kKindNames.size()))
      throw TapticException("unknown haptic kind " + std::to_string(value));
    return static_cast<HapticKind>(value);
  }
  const auto text = json.get<std::string>();
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (text == kKindNames[i]) return static_cast<HapticKind>(i);
  throw TapticException("unknown haptic kind " + text);
}

}  // namespace

const char* HapticKindName(HapticKind kind) noexcept {
  const auto index = static_cast<std::size_t>(kind);
  return index < kKindNames.size() ? kKindNames[index] : "None";
}

TapticServiceSettings TapticServiceSettings::FromJson(const nlohmann::json& json) {
  TapticServiceSettings settings;
  try {
    settings.delayBetweenTaptics = json.value("delayBetweenTaptics", 0.0f);
    for (const auto& entry : json.value("taptics", nlohmann::json::array())) {
      TapticHapticPair pair;
      // A missing field keeps the pair's default, so two entries without an id both become
      // "item_click" and the constructor rejects them.
      pair.id = entry.value("id", pair.id);
      if (entry.contains("haptic")) pair.haptic = ParseKind(entry.at("haptic"));
      settings.taptics.push_back(std::move(pair));
    }
  } catch (const nlohmann::json::exception& error) {
    throw TapticException(std::string("taptic settings: ") + error.what());
  }
  return settings;
}

TapticServiceSettings TapticServiceSettings::Load() {
  const auto file = engine::ResolveContentFile("settings/Common", "TapticService");
  try {
    return FromJson(engine::ReadContentJson(file));
  } catch (const engine::ContentError& error) {
    throw TapticException(std::string("taptic settings: ") + error.what());
  } catch (const nlohmann::json::exception& error) {
    throw TapticException(std::string("taptic settings: ") + error.what());
  }
}

TapticService::TapticService(TapticServiceSettings settings) : gate_(settings.delayBetweenTaptics) {
  // emplace never overwrites, so a false second marks a repeated id.
  for (const auto& pair : settings.taptics)
    if (!taptics_.emplace(pair.id, pair.haptic).second) throw TapticException("Duplicate taptic id " + pair.id);
}

HapticKind TapticService::FindKind(std::string_view tapticId) const {
  const auto found = taptics_.find(tapticId);
  return found == taptics_.end() ? HapticKind::None : found->second;
}

void TapticService::Play(std::string_view tapticId) {
  const auto found = taptics_.find(tapticId);
  // An unknown id stops before the gate and so does not delay the next haptic, unlike an id bound
  // to None.
  if (found == taptics_.end()) return;
  PlayKind(tapticId, found->second);
}

// With no id to report, the kind's name serves as one.
void TapticService::Play(HapticKind kind) { PlayKind(HapticKindName(kind), kind); }

void TapticService::PlayKind(std::string_view id, HapticKind kind) {
  // The gate is asked last, so a request dropped by the switch or the block never reaches it.
  if (!is_enabled_ || is_blocked_ || !gate_.TryPass()) return;
  // None vibrates nothing but still counts as the last haptic.
  if (kind != HapticKind::None) engine::Haptics::Vibrate(id, HapticKindName(kind));
}

}  // namespace quillmoor::device
