#pragma once
// The terrain templates of each level type. content/terrain/terrains_storage.json:
//   {"configs": [{"levelType": "Common",
//                 "terrainsStorage": {"references": [{"key": "rolling_hills", "link": "<template GUID>"}]},
//                 "predefinedTerrains": {"1": "rolling_hills"}}]}
// Links are the GUIDs of terrain template files (content/templates/…json, see the .meta files).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/assets/asset_link.h"
#include "foundation/assets/concrete_registries.h"
#include "contracts/settings/enums.h"

namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::terrain {

class TerrainsConfig {
 public:
  settings::LevelType levelType = settings::LevelType::None;
  foundation::ReferencesStorageString terrainsStorage;
  std::map<int, std::string> predefinedTerrains;  // level number → terrain id

  settings::LevelType Key() const noexcept { return levelType; }

  // The predefined id of the level number, else a random id of the registry other than
  // exceptTerrain; empty when none is left.
  std::string GetRandomTerrainId(int currentLevel, const std::string& exceptTerrain = {}) const;

  // Throws TerrainException for a bad shape.
  static TerrainsConfig FromJson(const nlohmann::json& json);
};

class TerrainsStorage {
 public:
  static constexpr const char* DefaultName = "Terrains_Storage";
  static constexpr const char* ContentFile = "terrain/terrains_storage.json";

  std::vector<TerrainsConfig> configs;

  // Throws foundation::ConfigNotFoundException naming the level type and "Terrains_Storage".
  const TerrainsConfig& GetConfig(settings::LevelType levelType) const;
  const TerrainsConfig* FindConfig(settings::LevelType levelType) const;

  static TerrainsStorage FromJson(const nlohmann::json& json);
  // The file relative to the content root; throws TerrainException when it cannot be read.
  static TerrainsStorage LoadFile(const std::filesystem::path& relativePath = ContentFile);
};

// The terrain template a link names (a template file, through the GUID manifest). Throws
// TerrainException for a link to anything else; engine::SceneFileError for a faulty template.
std::shared_ptr<engine::GameObject> LoadTerrainTemplate(foundation::AssetLink& link);

}  // namespace quillmoor::terrain
