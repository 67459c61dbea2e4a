#pragma once
// The colour scheme configs of each level type. content/terrain/colour_schemes_storage.json:
//   {"configs": [{"levelType": "Common", "config": "terrain/colour_scheme_configs/common.json"}]}
// A level type listed twice, an unknown level type or a config that cannot be read fails at load
// with TerrainException naming the file.

#include <filesystem>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/terrain/color_schemes_config.h"
#include "contracts/settings/enums.h"

namespace quillmoor::terrain {

class ColorSchemesStorage {
 public:
  static constexpr const char* DefaultName = "Color_Schemes_Storage";
  static constexpr const char* ContentFile = "terrain/colour_schemes_storage.json";

  std::vector<std::pair<settings::LevelType, ColorSchemesConfig>> configs;

  // Throws foundation::ConfigNotFoundException naming the level type and "Color_Schemes_Storage".
  const ColorSchemesConfig& GetConfig(settings::LevelType levelType) const;
  const ColorSchemesConfig* FindConfig(settings::LevelType levelType) const;

  // Reads each listed config file from the content root.
  static ColorSchemesStorage LoadFile(const std::filesystem::path& relativePath = ContentFile);
};

}  // namespace quillmoor::terrain
