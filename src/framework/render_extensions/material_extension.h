#pragma once
// Lightmap textures of materials: baked materials keep theirs under "_Lightmap", ambient
// occlusion ones under "_AO". A null or destroyed material has neither. Main thread only.

#include <memory>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace quillmoor::framework {

class MaterialExtension {
 public:
  static constexpr const char* kLightmapProperty = "_Lightmap";
  static constexpr const char* kAOProperty = "_AO";

  // The material has the "_AO" property.
  static bool IsAOMaterial(const engine::Material* material);
  // The "_Lightmap" texture when the material has that property, else the "_AO" one, else null.
  static std::shared_ptr<engine::Texture> GetLightmapTexture(const engine::Material* material);
  // Sets "_Lightmap" when present, else "_AO" when present, else nothing.
  static void SetLightmapTexture(engine::Material* material, std::shared_ptr<engine::Texture> texture);
};

}  // namespace quillmoor::framework
