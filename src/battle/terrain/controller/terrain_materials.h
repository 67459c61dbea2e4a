#pragma once
// The ground's materials by the names colour schemes give them. content/terrain/materials.json maps
// a name to a texture (content/textures/<texture>.png, drawn repeating) and a tint:
//   {"Terrain_Body_Soil": {"texture": "terrain/soil", "color": [1, 1, 1, 1]}, …}
// A material registered under the name before (engine Material::Register) wins; a name the file
// lacks gets a plain material of the fallback colour. Made once per name and kept.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace quillmoor::terrain {

class TerrainMaterials {
 public:
  static constexpr const char* MaterialsFile = "terrain/materials.json";

  // Throws TerrainException for a file that is not valid JSON or an entry of the wrong shape;
  // std::runtime_error for a texture that cannot be read.
  static std::shared_ptr<engine::Material> Resolve(const std::string& name, engine::Color fallbackColor);
  // Forgets the file (tests, content reloads); registered materials stay registered.
  static void ClearCache();
};

}  // namespace quillmoor::terrain
