#pragma once
// A battle ground on its own: the scene component that makes one battle's ground from the content
// (terrain registry, colour scheme) as a level does (terrain, then the pass that fits the ground
// under the map's static decals), owns the battle's flow and terrain hubs, and turns a left mouse
// click into a decalled explosion sent through the terrain hub, so a crater with its scorch mark
// appears where the player clicked. Scene file type "BattleGround", fields:
//   "terrainId" (empty: the level type's pick for level 1), "levelType" (LevelType as a number,
//   default Common), "colorScheme" (a colour scheme file under the content root),
//   "craterRadius" (3), "decalTemplate" (the crater's decal template, a content name; the colour
//   scheme may replace it; empty: no decal), "terrainsStorage" (the registry file, default
//   terrain/terrains_storage.json), "frameCamera" (true: the main camera shows the whole ground),
//   "frameAspect" (width / height of the framed rectangle, 2.4), "frameBelowSurface" (how far below
//   the ground's highest point the framed rectangle's bottom edge lies, 20).
// The ground is built at Start and torn down with the component. Building also puts up the colour
// scheme's background (its "backgroundTemplate", a template content name, under this object, with
// the scheme's sky colours on its sky gradient) and frames the main camera: the whole width of the
// ground at the frame aspect, letterboxed in any window.

#include <memory>
#include <optional>
#include <string>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/controller/terrain_manager.h"
#include "battle/terrain/controller/terrains_config.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/terrain_events.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class BattleGround : public engine::Component {
 public:
  std::string terrainId;
  settings::LevelType levelType = settings::LevelType::Common;
  std::string colorScheme = "terrain/colour_schemes/green_meadow.json";
  float craterRadius = 3.0f;
  std::string decalTemplate = "decals/Decal_Default";
  std::string terrainsStorage = TerrainsStorage::ContentFile;
  bool frameCamera = true;
  float frameAspect = 2.4f;
  float frameBelowSurface = 20.0f;

  BattleGround();
  ~BattleGround() override;

  // Builds the ground now (Start does it otherwise); safe to repeat.
  void Build();
  // Sends an explosion of craterRadius, with decalTemplate's decal, centred on the world point
  // through the terrain hub.
  void ExplodeAt(engine::Vector2 worldPoint);

  TerrainController* Terrain() const noexcept { return manager_.GetTerrainController().get(); }
  TerrainEvents& GetTerrainEvents() noexcept { return terrain_events_; }
  level::LevelFlowEvents& GetLevelFlowEvents() noexcept { return level_flow_events_; }
  const ColorScheme* GetColorScheme() const noexcept { return scheme_ ? &*scheme_ : nullptr; }
  // The background put up from the colour scheme; null before the build or without one.
  engine::GameObject* Background() const noexcept { return background_.get(); }
  // The world rectangle (left, bottom, width, height) the camera is framed on; zero before the build.
  engine::Vector4 FrameRect() const noexcept { return frame_; }

  static void Describe(engine::ComponentType<BattleGround>& type);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  DecalledExplosion& ClickExplosion();
  void PutUpBackground();
  void FrameMainCamera();

  level::LevelFlowEvents level_flow_events_;
  TerrainEvents terrain_events_;
  std::optional<ColorScheme> scheme_;
  std::optional<TerrainsStorage> storage_;
  TerrainManager manager_;
  std::shared_ptr<DecalledExplosion> explosion_;
  std::shared_ptr<engine::GameObject> background_;
  engine::Vector4 frame_;
  bool built_ = false;
};

// Registers every component type of the terrain (base, lighting, decals and the controller's
// own) for scene and template files; safe to call again.
void RegisterTerrainControllerComponents();

}  // namespace quillmoor::terrain
