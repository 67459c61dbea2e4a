#pragma once
// The look of one battle, read from a content file (content/terrain/colour_schemes/*.json) once at level
// start and never changed. Materials, sprites and templates are named by their asset names; colours
// are RGBA float arrays. Missing fields keep their defaults.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace quillmoor::terrain {

enum class ExplosionDecalType : std::int32_t {
  None = 0,
  Custom = 1,
  Decal_Medium = 2,
  Decal_Default = 3,
  Decal_Small = 4,
  Decal_Big = 5,
  Decal_Ice = 6,
  Decal_Nuke = 7,
  Decal_Big_Black = 8,
  Decal_Black = 9,
  Decal_Small_Ice = 10,
  Decal_Black_Medium = 11,
};

// The member's name ("Decal_Big"), empty for an unknown value.
std::string ExplosionDecalTypeName(ExplosionDecalType type);

struct OverridenExplosionDecal {
  ExplosionDecalType type = ExplosionDecalType::None;
  std::string name;           // matched when type is Custom
  std::string decalTemplate;  // the decal template placed instead
};

class StaticDecalInfo {
 public:
  StaticDecalInfo() = default;
  StaticDecalInfo(std::string id, std::string templateReference)
      : id_(std::move(id)), template_reference_(std::move(templateReference)) {}
  const std::string& Id() const noexcept { return id_; }
  const std::string& TemplateReference() const noexcept { return template_reference_; }

 private:
  std::string id_;
  std::string template_reference_;
};

class ColorScheme {
 public:
  // Throws TerrainException for a field of the wrong shape.
  static ColorScheme FromJson(const nlohmann::json& json);
  // Throws TerrainException when the file is missing or not valid.
  static ColorScheme LoadFile(const std::filesystem::path& path);

  const std::string& DroneSkinName() const noexcept { return drone_skin_name_; }
  const std::string& BackgroundTemplate() const noexcept { return background_template_; }
  const std::string& SplineMeshMaterial() const noexcept { return spline_mesh_material_; }
  const std::string& TerrainMeshMaterial() const noexcept { return terrain_mesh_material_; }
  const std::string& BottomTerrainMeshMaterial() const noexcept { return bottom_terrain_mesh_material_; }
  float SplineMeshThickness() const noexcept { return spline_mesh_thickness_; }
  float SplineTextureAspectRatio() const noexcept { return spline_texture_aspect_ratio_; }
  float UvIncrementalLinePosition() const noexcept { return uv_incremental_line_position_; }
  engine::Color DecalSpotColor() const noexcept { return decal_spot_color_; }
  engine::Color DecalCrackColor() const noexcept { return decal_crack_color_; }
  engine::Color PebblesColor() const noexcept { return pebbles_color_; }
  const std::string& DebrisStoneSprite() const noexcept { return debris_stone_sprite_; }
  const std::string& FoliageSpawnConfig() const noexcept { return foliage_spawn_config_; }
  const std::string& AnimalsSpawnConfig() const noexcept { return animals_spawn_config_; }
  engine::Color DustTankEffectRockColor() const noexcept { return dust_tank_effect_rock_color_; }
  engine::Color DustTankEffectDustColor() const noexcept { return dust_tank_effect_dust_color_; }
  const std::string& StoneDecomposeEffectStoneMaterial() const noexcept { return stone_decompose_material_; }
  engine::Color DecalBloodColor() const noexcept { return decal_blood_color_; }
  const std::vector<StaticDecalInfo>& StaticDecalInfos() const noexcept { return static_decal_infos_; }
  engine::Color GlobalLightColor() const noexcept { return global_light_color_; }
  engine::Vector3 GlobalLightVector() const noexcept { return global_light_vector_; }
  const std::string& MusicId() const noexcept { return music_id_; }
  // Flat colours of the ground's meshes and the sky, for drawing without the materials' textures.
  engine::Color SplineMeshColor() const noexcept { return spline_mesh_color_; }
  engine::Color TerrainMeshColor() const noexcept { return terrain_mesh_color_; }
  engine::Color BottomTerrainMeshColor() const noexcept { return bottom_terrain_mesh_color_; }
  engine::Color SkyTopColor() const noexcept { return sky_top_color_; }
  engine::Color SkyBottomColor() const noexcept { return sky_bottom_color_; }

  // The first static decal with this id (ordinal), or null.
  const std::string* GetStaticDecalReferenceById(const std::string& id) const;
  // The template to place instead of the named decal template; the given name when nothing overrides it.
  const std::string& TryGetOverridenDecal(const std::string& decalTemplateName) const;

 private:
  std::string drone_skin_name_;
  std::string background_template_;
  std::string spline_mesh_material_;
  std::string terrain_mesh_material_;
  std::string bottom_terrain_mesh_material_;
  float spline_mesh_thickness_ = 12.0f;
  float spline_texture_aspect_ratio_ = 0.016f;
  float uv_incremental_line_position_ = 0.5f;
  engine::Color decal_spot_color_ = engine::Color::Clear();
  engine::Color decal_crack_color_ = engine::Color::Clear();
  std::vector<OverridenExplosionDecal> overriden_explosion_decals_;
  engine::Color pebbles_color_ = engine::Color::Clear();
  std::string debris_stone_sprite_;
  std::string foliage_spawn_config_;
  std::string animals_spawn_config_;
  engine::Color dust_tank_effect_rock_color_ = engine::Color::Clear();
  engine::Color dust_tank_effect_dust_color_ = engine::Color::Clear();
  std::string stone_decompose_material_;
  engine::Color decal_blood_color_ = engine::Color::Clear();
  std::vector<StaticDecalInfo> static_decal_infos_;
  engine::Color global_light_color_ = engine::Color::Clear();
  engine::Vector3 global_light_vector_;
  std::string music_id_;
  engine::Color spline_mesh_color_ = engine::Color::White();
  engine::Color terrain_mesh_color_ = engine::Color::White();
  engine::Color bottom_terrain_mesh_color_ = engine::Color::White();
  engine::Color sky_top_color_ = engine::Color::White();
  engine::Color sky_bottom_color_ = engine::Color::White();
};

}  // namespace quillmoor::terrain
