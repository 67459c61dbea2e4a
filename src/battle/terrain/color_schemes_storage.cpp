/*
 * Loads the list of level types with their colour scheme configs and looks a config up by level
 * type. LoadFile reads the list first, then the config file each entry names, and gives back a
 * storage only when all entries pass. Lookups are a linear search over that list.
 */
#include "battle/terrain/color_schemes_storage.h"

#include <nlohmann/json.hpp>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"
#include "foundation/assets/asset_registries.h"

namespace quillmoor::terrain {

// The pointer leads into configs, so adding or removing entries afterwards can leave it dangling.
const ColorSchemesConfig* ColorSchemesStorage::FindConfig(settings::LevelType levelType) const {
  for (const auto& [type, config] : configs)
    if (type == levelType) return &config;
  return nullptr;
}

const ColorSchemesConfig& ColorSchemesStorage::GetConfig(settings::LevelType levelType) const {
  if (const auto* config = FindConfig(levelType)) return *config;
  throw foundation::ConfigNotFoundException(engine::EnumToString(levelType), DefaultName);
}

ColorSchemesStorage ColorSchemesStorage::LoadFile(const std::filesystem::path& relativePath) {
  const std::string source = "content/" + relativePath.generic_string();
  // Throws on every call, so code after a failed check is not reached; the later uses of *list and
  // *type rely on that.
  const auto fail = [&](const std::string& what) { throw TerrainException("Colour schemes storage " + source + ": " + what); };
  try {
    const auto root = engine::GetContentRoot();
    const auto json = engine::ReadContentJson(engine::ContentFilePath(root, relativePath.generic_string(), "colour schemes storage"));
    ColorSchemesStorage storage;
    auto list = json.find("configs");
    if (!json.is_object() || list == json.end() || !list->is_array()) fail("\"configs\" is not a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& entry = (*list)[i];
      const std::string field = "configs[" + std::to_string(i) + "]";
      if (!entry.is_object() || !entry.contains("levelType") || !entry["levelType"].is_string() ||
          !entry.contains("config") || !entry["config"].is_string())
        fail(field + " needs the texts levelType and config");
      const auto type = engine::EnumTryParse<settings::LevelType>(entry["levelType"].get<std::string>());
      if (!type || *type == settings::LevelType::None) fail(field + ".levelType is not a level type");
      // Checked before the entry's file is read, against the entries stored so far.
      if (storage.FindConfig(*type)) fail(field + ".levelType " + engine::EnumToString(*type) + " is listed twice");
      const std::string name = entry["config"].get<std::string>();
      auto config = ColorSchemesConfig::FromJson(
          engine::ReadContentJson(engine::ContentFilePath(root, name, source + ": " + field + ".config")));
      // An entry without schemes is refused here, so a loaded config has at least one id to offer.
      if (config.colorSchemesStorage.empty()) fail(field + ".config " + name + " has no colour schemes");
      // The lookup key is the list entry's level type, not the levelType text inside the config.
      storage.configs.emplace_back(*type, std::move(config));
    }
    return storage;
  } catch (const engine::ContentError& error) {
    throw TerrainException(std::string("Colour schemes storage ") + error.what());
  }
}

}  // namespace quillmoor::terrain
