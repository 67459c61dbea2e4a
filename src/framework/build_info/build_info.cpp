/*
 * Loads the build's facts from a text resource into a map once and answers key lookups from it.
 * Reset drops the map, which also ends the life of any reference obtained from
 * BuildInfoDictionary.
 */
#include "framework/build_info/build_info.h"

#include <exception>
#include <memory>
#include <optional>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "framework/assets/resources.h"

#include <nlohmann/json.hpp>

namespace quillmoor::framework {

namespace {

using InfoMap = std::map<std::string, std::string, std::less<>>;
// A set optional holding an empty map means that a read found nothing, so a missing or faulty
// resource is not loaded again at each lookup.
std::optional<InfoMap>& Cached() {
  static std::optional<InfoMap> cached;
  return cached;
}

InfoMap Read() {
  InfoMap map;
  // The cast also gives null when the resource was loaded as an object tree instead of a text.
  auto text = std::dynamic_pointer_cast<TextAsset>(Resources::Load(BuildInfo::BuildInfoFileResourcePath));
  if (!text) return map;
  try {
    const nlohmann::json json = engine::ParseContentJson(text->GetText(), text->GetFile().generic_string());
    if (!json.is_object()) throw engine::ContentError(text->GetFile().generic_string(), "expected an object of texts");
    // A value that is not a string is kept as its JSON text: 42 becomes "42".
    for (const auto& [key, value] : json.items()) map[key] = value.is_string() ? value.get<std::string>() : value.dump();
  } catch (const std::exception& error) {
    engine::LogError(std::string("Build information is not readable: ") + error.what());
    // No partly filled map may survive a failure.
    map.clear();
  }
  return map;
}

}  // namespace

const InfoMap& BuildInfo::BuildInfoDictionary() {
  if (!Cached()) Cached() = Read();
  return *Cached();
}

std::string BuildInfo::GetInfoByKey(std::string_view key) {
  const auto& map = BuildInfoDictionary();
  auto found = map.find(key);
  return found == map.end() ? std::string() : found->second;
}

void BuildInfo::Reset() { Cached().reset(); }

}  // namespace quillmoor::framework
