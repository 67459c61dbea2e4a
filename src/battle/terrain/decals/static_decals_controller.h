#pragma once
// The static decals of a map, and the pass that fits the ground under them.
//
// StaticDecalsController (a component of the terrain; scene file type "StaticDecalsController",
// field "decalPlacements"): Initialize(colorScheme) creates, for each placement in order whose id
// the scheme knows, the scheme's template as a child of the placement (no pool, local transform
// reset) and initialises it. Empty or unknown ids create nothing and say nothing. The terrain
// controller calls it at the end of its own initialisation.
//
// TerrainDecalsSmoother: run once by the level right after the terrain has started. Every ground
// sample with a collider of the "Static_Decal" layer within CollisionCastDistance above it moves
// to SplinePointNormalCorrection inside that collider's top edge (along the edge's normal) and
// takes the edge's normal; the moved samples go, in index order, into one refresh record of source
// Other, handed to the refresh callback (the terrain controller's Refresh), then the mesh bounds
// callback runs. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/terrain/decals/static_decal.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class ColorScheme;
class TerrainSpline;

class StaticDecalsController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<StaticDecalsController>& type);

  // `anchors` gives the decals their depth (none: they keep the template's). Throws what loading
  // a named template throws (engine::SceneFileError) for a template the scheme names but the
  // content lacks.
  void Initialize(const ColorScheme& colorScheme, const level::AnchorsContainer* anchors = nullptr);

  const std::vector<std::shared_ptr<StaticDecalPlacement>>& DecalPlacements() const noexcept {
    return decal_placements_;
  }
  // The decals made by Initialize, in placement order.
  const std::vector<std::shared_ptr<StaticDecal>>& StaticDecals() const noexcept { return static_decals_; }
  // Authoring action: every placement among the children, depth first.
  void FillPlacements();

 private:
  std::vector<std::shared_ptr<StaticDecalPlacement>> decal_placements_;
  std::vector<std::shared_ptr<StaticDecal>> static_decals_;
};

class TerrainDecalsSmoother {
 public:
  using RefreshCallback = std::function<void(TerrainRefreshDataHandle)>;

  static constexpr float CollisionCastDistance = 500.0f;
  static constexpr float SplinePointNormalCorrection = 0.2f;
  static constexpr const char* StaticDecalLayerName = "Static_Decal";
  static constexpr int DefaultStaticDecalLayer = 10;

  // The physics layer index of "Static_Decal" (the battle sets it from its layer table).
  static void SetStaticDecalLayer(int layer);
  static int StaticDecalLayer();
  // The mask of that one layer (0 for an index outside 0..31).
  static std::uint32_t CollisionCastMask();

  // `refresh` must take the record (the terrain controller's Refresh); `refreshMeshBounds` may be
  // empty.
  TerrainDecalsSmoother(TerrainSpline& spline, RefreshCallback refresh, std::function<void()> refreshMeshBounds = {});

  void Smooth();

 private:
  TerrainSpline* spline_;
  RefreshCallback refresh_;
  std::function<void()> refresh_mesh_bounds_;
};

}  // namespace quillmoor::terrain
