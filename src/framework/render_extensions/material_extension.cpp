/*
 * Reads and writes a material's lightmap through whichever of two properties it has; getter and
 * setter test them in the same order, so a texture set here is read back from the same property.
 */
#include "framework/render_extensions/material_extension.h"

#include <utility>

namespace quillmoor::framework {

bool MaterialExtension::IsAOMaterial(const engine::Material* material) {
  return engine::IsAlive(material) && material->HasProperty(kAOProperty);
}

std::shared_ptr<engine::Texture> MaterialExtension::GetLightmapTexture(const engine::Material* material) {
  if (!engine::IsAlive(material)) return nullptr;
  // The presence of the property decides, not its content: with both properties present, "_AO" is
  // not consulted even when "_Lightmap" holds no texture.
  if (material->HasProperty(kLightmapProperty)) return material->GetTexture(kLightmapProperty);
  if (material->HasProperty(kAOProperty)) return material->GetTexture(kAOProperty);
  return nullptr;
}

void MaterialExtension::SetLightmapTexture(engine::Material* material, std::shared_ptr<engine::Texture> texture) {
  if (!engine::IsAlive(material)) return;
  if (material->HasProperty(kLightmapProperty))
    material->SetTexture(kLightmapProperty, std::move(texture));
  else if (material->HasProperty(kAOProperty))
    material->SetTexture(kAOProperty, std::move(texture));
}

}  // namespace quillmoor::framework
