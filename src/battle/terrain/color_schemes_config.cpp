/*
 * Parses one level type's colour scheme config, picks a scheme id for a battle and loads the file
 * behind an id. FromJson keeps the schemes in authored order, and GetRandomColorSchemeId walks
 * that order, so it decides which unplayed scheme comes first. The loader searches its own
 * storage, so Initialize has to come before LoadById.
 */
#include "battle/terrain/color_schemes_config.h"

#include <algorithm>
#include <limits>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"
#include "engine/core/random.h"
#include "engine/scene/serialization.h"
#include "foundation/assets/asset_registries.h"

namespace quillmoor::terrain {
namespace {

std::mt19937& SharedRandom() {
  // Seeded from the shared random source, so a seeded run repeats its colour picks.
  static std::mt19937 random{static_cast<std::mt19937::result_type>(engine::Random::Range(0, std::numeric_limits<int>::max()))};
  return random;
}

// The list must not be empty, or size() - 1 wraps round to the largest size_t. The result refers
// into the list, so a caller with a local one has to copy it out.
template <class T>
const T& Pick(const std::vector<T>& items, std::mt19937& random) {
  std::uniform_int_distribution<size_t> distribution(0, items.size() - 1);
  return items[distribution(random)];
}

}  // namespace

ColorSchemesConfig ColorSchemesConfig::FromJson(const nlohmann::json& json) {
  ColorSchemesConfig config;
  // A missing section leaves its field empty. A wrong type, an entry without id or path, or a
  // level key that stoi cannot read throws here and leaves as TerrainException.
  try {
    config.levelType = json.value("levelType", std::string());
    if (auto it = json.find("colorSchemes"); it != json.end())
      for (const auto& entry : *it)
        config.colorSchemesStorage.emplace_back(entry.at("id").get<std::string>(), entry.at("path").get<std::string>());
    if (auto it = json.find("predefinedColorSchemes"); it != json.end())
      for (const auto& [level, id] : it->items())
        config.predefinedColorSchemes[std::stoi(level)] = id.get<std::string>();
    config.defaultColorSchemes = json.value("defaultColorSchemes", std::vector<std::string>());
  } catch (const std::exception& e) {
    throw TerrainException(std::string("Colour schemes config is not valid: ") + e.what());
  }
  return config;
}

std::optional<std::string> ColorSchemesConfig::GetRandomColorSchemeId(
    const std::map<std::string, bool>& openedColorSchemes, int currentLevel,
    const std::optional<std::string>& exceptColorSchemeId,
    const std::function<void(const std::string&)>& onNewColorSchemeUsed, std::mt19937* random) const {
  // A predefined id wins even when it equals exceptColorSchemeId, and the callback is not called
  // for it.
  if (auto it = predefinedColorSchemes.find(currentLevel); it != predefinedColorSchemes.end()) return it->second;
  std::mt19937& rng = random ? *random : SharedRandom();
  const auto excluded = [&](const std::string& id) { return exceptColorSchemeId && *exceptColorSchemeId == id; };

  std::vector<std::string> candidates;
  for (const auto& [id, path] : colorSchemesStorage) {
    if (excluded(id)) continue;
    auto opened = openedColorSchemes.find(id);
    // An id absent from the map is not opened; one mapped to false is opened but not yet played.
    if (opened == openedColorSchemes.end()) continue;
    if (!opened->second) {
      if (onNewColorSchemeUsed) onNewColorSchemeUsed(id);
      return id;
    }
    candidates.push_back(id);
  }
  // Repeats among the defaults are dropped, but not those shared with candidates: used A and B
  // with defaults B, C, C give A, B, B, C, so B has a chance of 2 in 4.
  std::vector<std::string> defaults;
  for (const auto& id : defaultColorSchemes)
    if (!excluded(id) && std::find(defaults.begin(), defaults.end(), id) == defaults.end()) defaults.push_back(id);
  candidates.insert(candidates.end(), defaults.begin(), defaults.end());
  if (!candidates.empty()) return Pick(candidates, rng);

  std::vector<std::string> rest;
  for (const auto& [id, path] : colorSchemesStorage)
    if (!excluded(id)) rest.push_back(id);
  if (rest.empty()) return std::nullopt;
  return Pick(rest, rng);
}

void ColorSchemeLoader::LoadById(const std::string& colorSchemeId) {
  auto it =
      std::find_if(storage_.begin(), storage_.end(), [&](const auto& entry) { return entry.first == colorSchemeId; });
  if (it == storage_.end()) throw foundation::AssetReferenceNotFoundException(colorSchemeId);
  // Content paths come from our own data; still keep them inside the content root.
  std::filesystem::path file;
  try {
    file = engine::ContentFilePath(engine::GetContentRoot(), it->second, "colour scheme '" + colorSchemeId + "'");
  } catch (const engine::ContentError& error) {
    throw TerrainException(error.what());
  }
  // Both members change after the file has loaded, so a load that throws keeps the previous scheme
  // and its id together.
  current_ = ColorScheme::LoadFile(file);
  current_id_ = colorSchemeId;
}

void ColorSchemeLoader::Unload() {
  current_.reset();
  current_id_.reset();
}

}  // namespace quillmoor::terrain
