/*
 * Builds a ColorScheme from JSON and answers decal lookups on it. FromJson starts from the
 * defaults and overwrites only the fields present, through small typed readers that throw a
 * TerrainException naming the key. Errors of the JSON library and of the file reading are turned
 * into the same exception type, so a caller handles one kind of failure. The decal name table
 * serves both the parsing of types and the matching of overrides.
 */
#include "battle/terrain/color_scheme.h"

#include <array>
#include <fstream>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"

namespace quillmoor::terrain {
namespace {

// Indexed by the value of ExplosionDecalType, so the order must follow the enum: "Decal_Ice" sits
// at index 6, the value of Decal_Ice. A new enum member needs its name at the same position and a
// larger array size.
constexpr std::array<const char*, 12> kDecalTypeNames = {
    "None",      "Custom",     "Decal_Medium",    "Decal_Default", "Decal_Small",     "Decal_Big",
    "Decal_Ice", "Decal_Nuke", "Decal_Big_Black", "Decal_Black",   "Decal_Small_Ice", "Decal_Black_Medium"};

[[noreturn]] void Fail(const char* key, const std::string& problem) {
  throw TerrainException(std::string("Colour scheme field '") + key + "' " + problem);
}

// The range is checked on the double, before narrowing to float. An empty problem text means the
// number fits; a channel of 1.5 fails against the unit interval.
float Number(const nlohmann::json& value, const char* key, const engine::ValueRange& range) {
  if (!value.is_number()) Fail(key, std::string("must be a number, not ") + value.type_name());
  const double number = value.get<double>();
  if (const std::string problem = engine::RangeProblem(number, range); !problem.empty()) Fail(key, problem);
  return static_cast<float>(number);
}

// A null counts as a missing field and keeps the default. The number and colour readers differ
// here: they reject null as a wrong type.
void ReadText(const nlohmann::json& json, const char* key, std::string& out) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  if (!it->is_string()) Fail(key, std::string("must be a text, not ") + it->type_name());
  out = it->get<std::string>();
}
void ReadFloat(const nlohmann::json& json, const char* key, float& out, const engine::ValueRange& range) {
  if (auto it = json.find(key); it != json.end()) out = Number(*it, key, range);
}
// Channels from 0 to 1.
void ReadColor(const nlohmann::json& json, const char* key, engine::Color& out) {
  auto it = json.find(key);
  if (it == json.end()) return;
  if (!it->is_array() || it->size() < 3 || it->size() > 4) Fail(key, "must be [r, g, b] or [r, g, b, a]");
  const auto channel = [&](std::size_t i) { return Number((*it)[i], key, engine::kUnitInterval); };
  // Three channels give an opaque colour: [0.2, 0.4, 0.6] is read with alpha 1.
  out = {channel(0), channel(1), channel(2), it->size() == 4 ? channel(3) : 1.0f};
}

// Takes the enum's number or its exact name, so 5 and "Decal_Big" mean the same. Out-of-range
// integers such as 12, fractional numbers and names in another case end in the exception below.
ExplosionDecalType DecalTypeFromJson(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const int number = value.get<int>();
    if (number >= 0 && number < static_cast<int>(kDecalTypeNames.size()))
      return static_cast<ExplosionDecalType>(number);
  } else if (value.is_string()) {
    for (size_t i = 0; i < kDecalTypeNames.size(); ++i)
      if (value.get<std::string>() == kDecalTypeNames[i]) return static_cast<ExplosionDecalType>(i);
  }
  throw TerrainException("Unknown explosion decal type: " + value.dump());
}

}  // namespace

std::string ExplosionDecalTypeName(ExplosionDecalType type) {
  // A negative value turns into a huge unsigned index, so one upper-bound comparison covers both
  // ends.
  const auto index = static_cast<size_t>(type);
  return index < kDecalTypeNames.size() ? kDecalTypeNames[index] : std::string();
}

ColorScheme ColorScheme::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw TerrainException("Colour scheme must be a JSON object");
  ColorScheme s;
  // The at() and get() calls below throw the library's own exceptions for a missing key or wrong
  // type; the catch converts them. TerrainExceptions from the readers pass through unchanged.
  try {
    ReadText(json, "droneSkinName", s.drone_skin_name_);
    ReadText(json, "backgroundTemplate", s.background_template_);
    ReadText(json, "splineMeshMaterial", s.spline_mesh_material_);
    ReadText(json, "terrainMeshMaterial", s.terrain_mesh_material_);
    ReadText(json, "bottomTerrainMeshMaterial", s.bottom_terrain_mesh_material_);
    ReadFloat(json, "splineMeshThickness", s.spline_mesh_thickness_, engine::kNonNegative);
    // The lower bound refuses zero and negative ratios.
    ReadFloat(json, "splineTextureAspectRatio", s.spline_texture_aspect_ratio_, engine::Between(1e-6, 1e6));
    ReadFloat(json, "uvIncrementalLinePosition", s.uv_incremental_line_position_, engine::kUnitInterval);
    ReadColor(json, "decalSpotColor", s.decal_spot_color_);
    ReadColor(json, "decalCrackColor", s.decal_crack_color_);
    if (auto it = json.find("overridenExplosionDecals"); it != json.end()) {
      // File order is kept and matters: TryGetOverridenDecal takes the first match, so a later
      // duplicate has no effect. "type" is required in each entry, while the two texts may be left
      // out.
      for (const auto& entry : *it) {
        OverridenExplosionDecal decal;
        decal.type = DecalTypeFromJson(entry.at("type"));
        ReadText(entry, "name", decal.name);
        ReadText(entry, "decalTemplate", decal.decalTemplate);
        s.overriden_explosion_decals_.push_back(std::move(decal));
      }
    }
    ReadColor(json, "pebblesColor", s.pebbles_color_);
    ReadText(json, "debrisStoneSprite", s.debris_stone_sprite_);
    ReadText(json, "foliageSpawnConfig", s.foliage_spawn_config_);
    ReadText(json, "animalsSpawnConfig", s.animals_spawn_config_);
    ReadColor(json, "dustTankEffectRockColor", s.dust_tank_effect_rock_color_);
    ReadColor(json, "dustTankEffectDustColor", s.dust_tank_effect_dust_color_);
    ReadText(json, "stoneDecomposeEffectStoneMaterial", s.stone_decompose_material_);
    ReadColor(json, "decalBloodColor", s.decal_blood_color_);
    if (auto it = json.find("staticDecalInfos"); it != json.end()) {
      // Both texts are required here, and a missing or null one fails the whole scheme.
      for (const auto& entry : *it)
        s.static_decal_infos_.emplace_back(entry.at("id").get<std::string>(),
                                           entry.at("templateReference").get<std::string>());
    }
    ReadColor(json, "globalLightColor", s.global_light_color_);
    if (auto it = json.find("globalLightVector"); it != json.end()) {
      if (!it->is_array() || it->size() != 3)
        throw TerrainException("Colour scheme field 'globalLightVector' must be [x, y, z]");
      // Stored as given, without normalising; any finite components are accepted.
      s.global_light_vector_ = {Number((*it)[0], "globalLightVector", engine::kAnyFinite),
                                Number((*it)[1], "globalLightVector", engine::kAnyFinite),
                                Number((*it)[2], "globalLightVector", engine::kAnyFinite)};
    }
    ReadText(json, "musicId", s.music_id_);
    ReadColor(json, "splineMeshColor", s.spline_mesh_color_);
    ReadColor(json, "terrainMeshColor", s.terrain_mesh_color_);
    ReadColor(json, "bottomTerrainMeshColor", s.bottom_terrain_mesh_color_);
    ReadColor(json, "skyTopColor", s.sky_top_color_);
    ReadColor(json, "skyBottomColor", s.sky_bottom_color_);
  } catch (const nlohmann::json::exception& e) {
    throw TerrainException(std::string("Colour scheme is not valid: ") + e.what());
  }
  return s;
}

ColorScheme ColorScheme::LoadFile(const std::filesystem::path& path) {
  nlohmann::json json;
  try {
    json = engine::ReadContentJson(path);
  } catch (const engine::ContentError& error) {
    throw TerrainException(std::string("Colour scheme ") + error.what());
  }
  // Stays outside the try block, as FromJson already reports its failures as TerrainException.
  return FromJson(json);
}

// The pointer leads into this scheme's own list, so it is valid only as long as the scheme is.
const std::string* ColorScheme::GetStaticDecalReferenceById(const std::string& id) const {
  for (const auto& info : static_decal_infos_)
    if (info.Id() == id) return &info.TemplateReference();
  return nullptr;
}

// Returns a reference to either a stored template name or the argument itself, so the argument
// must live as long as the result is used; don't keep the result of a call made with a temporary
// string.
const std::string& ColorScheme::TryGetOverridenDecal(const std::string& decalTemplateName) const {
  for (const auto& entry : overriden_explosion_decals_) {
    // Custom entries match by their own name, the others by the enum member's name: an entry of
    // type 6 replaces "Decal_Ice" and its "name" is ignored.
    const bool matches = entry.type == ExplosionDecalType::Custom
                             ? entry.name == decalTemplateName
                             : ExplosionDecalTypeName(entry.type) == decalTemplateName;
    if (matches) return entry.decalTemplate;
  }
  return decalTemplateName;
}

}  // namespace quillmoor::terrain
