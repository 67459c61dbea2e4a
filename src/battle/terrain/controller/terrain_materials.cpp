/*
 * Resolves a material name to a shared engine material, building it on first request from a
 * fallback colour and an optional JSON table entry. The engine's registry is asked first, so the
 * table and the fallback colour matter only until a name is registered. The table is read once, on
 * demand.
 */
#include "battle/terrain/controller/terrain_materials.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {

namespace {

// Empty means not read yet; an empty object means there was no file, which is remembered too.
std::optional<nlohmann::json>& Table() {
  static std::optional<nlohmann::json> table;
  return table;
}

const nlohmann::json& LoadTable() {
  auto& table = Table();
  if (table) return *table;
  const auto path = engine::GetContentRoot() / TerrainMaterials::MaterialsFile;
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    table = nlohmann::json::object();
    return *table;
  }
  try {
    // If the read throws, the table stays unset and the next call tries again.
    table = engine::ReadContentJson(path);
  } catch (const engine::ContentError& error) {
    throw TerrainException(error.what());
  }
  if (!table->is_object()) throw TerrainException(path.string() + ": expected an object of materials");
  return *table;
}

}  // namespace

std::shared_ptr<engine::Material> TerrainMaterials::Resolve(const std::string& name, engine::Color fallbackColor) {
  if (!name.empty()) {
    if (auto registered = engine::Material::Find(name)) return registered;
  }
  auto material = std::make_shared<engine::Material>(std::string(engine::Shader::kDefault), name);
  // Set first, so an entry without a colour keeps the fallback.
  material->SetColor("_Color", fallbackColor);
  const nlohmann::json& table = LoadTable();
  if (!name.empty() && table.contains(name)) {
    const nlohmann::json& entry = table.at(name);
    try {
      if (entry.contains("texture")) {
        auto texture = engine::Texture::Get(entry.at("texture").get<std::string>());
        texture->SetWrapMode(engine::TextureWrapMode::Repeat);
        material->SetTexture("_MainTex", texture);
      }
      if (entry.contains("color")) material->SetColor("_Color", entry.at("color").get<engine::Color>());
    } catch (const nlohmann::json::exception& error) {
      throw TerrainException(std::string(MaterialsFile) + ": " + name + ": " + error.what());
    }
  }
  // Registered last, so an entry that throws leaves nothing half-built under the name. Unnamed
  // materials are created anew each time.
  if (!name.empty()) engine::Material::Register(name, material);
  return material;
}

// Drops only the table; materials already registered are still returned unchanged.
void TerrainMaterials::ClearCache() { Table().reset(); }

}  // namespace quillmoor::terrain
