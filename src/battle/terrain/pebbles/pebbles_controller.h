#pragma once
// Pebbles: small sprites just under the ground's surface line, tinted with the colour scheme's
// pebblesColor, filled outward in pairs from the middle of the filled part of the ground, and
// rebuilt (when a change lengthened the ground by minTerrainDeltaDistanceToRebuild or more) or
// re-seated where the ground changes. Battles never start them; the shot range does.
//
// File types:
//   "Pebble": "spriteRenderer", "resolver" (a SplinePathManualResolver), "renderer" (references).
//   "PebblesController": "pebbleTemplate" (template name), "pebbleSprites" (texture names),
//     "pebbleMinXInterval" (1.5; must be above 0: refused at load), "pebbleMaxXInterval" (6),
//     "pebbleMinScale" (4.5), "pebbleMaxScale" (5.5), "distanceXToRefreshNearbyPebbles" (0.1),
//     "terrainFillStartPercentage" (0.1), "terrainFillEndPercentage" (0.9), "terrainContourHeight"
//     (0.35), "pebbleAnchorType", "minTerrainDeltaYToUpdate" (0.01), "minTerrainDeltaDistanceToRebuild"
//     (3); for the shot range: "battleGround" (a BattleGround reference) and "initializeOnStart".
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/terrain/motion/spline_path_manual_resolver.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace quillmoor::terrain {

class BattleGround;
class ColorScheme;
class TerrainFxController;
class TerrainSpline;

class Pebble : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Pebble>& type);

  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  engine::Handle<SplinePathManualResolver> resolver;
  engine::Handle<engine::Renderer> renderer;

  void Initialize(float splineTf, float worldPositionZ, IMotionResolver& motionResolver, float terrainContourHeight,
                  TerrainFxController* fxController);
  void Deinitialize();
  void RealignToTerrain();
  void Regenerate(const std::shared_ptr<engine::Texture>& sprite, float scale, engine::Color color);

  int StartIndex = 0;
  int EndIndex = 0;
  engine::Vector2 SpriteExtents;

 private:
  float terrain_contour_height_ = 0.35f;
  TerrainFxController* fx_controller_ = nullptr;
  bool registered_ = false;
};

class PebblesController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<PebblesController>& type);

  std::string pebbleTemplate;
  std::vector<std::string> pebbleSprites;
  engine::Color pebbleColor = engine::Color::White();
  float pebbleMinXInterval = 1.5f;
  float pebbleMaxXInterval = 6.0f;
  float pebbleMinScale = 4.5f;
  float pebbleMaxScale = 5.5f;
  float distanceXToRefreshNearbyPebbles = 0.1f;
  float terrainFillStartPercentage = 0.1f;
  float terrainFillEndPercentage = 0.9f;
  float terrainContourHeight = 0.35f;
  level::AnchorType pebbleAnchorType = level::AnchorType::None;
  float minTerrainDeltaYToUpdate = 0.01f;
  float minTerrainDeltaDistanceToRebuild = 3.0f;
  bool initializeOnStart = false;

  // Throws engine::ContentError when the template has no Pebble or a sprite does not load.
  void Initialize(IMotionResolver& terrainMotionResolver, TerrainSpline& terrainSpline, ITerrainEvents& terrainEvents,
                  const ColorScheme* colorScheme, TerrainFxController* fxController,
                  const level::AnchorsContainer* anchors = nullptr);
  void Deinitialize();
  bool IsInitialized() const noexcept { return terrain_events_ != nullptr; }

  // Pebbles strictly inside the distances [start, end], outward from the middle in pairs.
  void FillInterval(float start, float end);
  void OnTerrainRefreshed(TerrainRefreshData& refreshData);

  const std::vector<std::shared_ptr<Pebble>>& Pebbles() const noexcept { return pebbles_; }
  int Rebuilds() const noexcept { return rebuilds_; }
  int Reseats() const noexcept { return reseats_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void CreatePebble(float distance);
  void RemovePebble(std::size_t index);
  float Gap() const;

  engine::Handle<BattleGround> battle_ground_;
  std::shared_ptr<engine::GameObject> template_;
  std::vector<std::shared_ptr<engine::Texture>> sprites_;
  std::vector<std::shared_ptr<Pebble>> pebbles_;
  std::vector<ControlPointData> filtered_;
  IMotionResolver* resolver_ = nullptr;
  TerrainSpline* spline_ = nullptr;
  ITerrainEvents* terrain_events_ = nullptr;
  TerrainFxController* fx_controller_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
  float last_terrain_distance_ = 0.0f;
  int refreshed_token_ = 0;
  int rebuilds_ = 0;
  int reseats_ = 0;
};

void RegisterPebblesComponents();

}  // namespace quillmoor::terrain
