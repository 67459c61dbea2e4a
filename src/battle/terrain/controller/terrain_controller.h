#pragma once
// The root component of a terrain template. Per battle it builds the ground in a fixed order
// (bounds, samples, surface strip, body with colliders and bottom, crater handling, motion
// resolver, smoother, lighting, decals) and afterwards applies every ground change through Refresh:
// sample distances and normals, body mesh and colliders, surface strip, motion borders, then
// OnTerrainRefreshed. The smoothing's changes reach the drawn body and surface strip once for all
// passes so far, merged, when somebody looks at them: before either renderer's vertices or uvs are
// read or drawn (a window's frame, a screenshot, a draw list), before the mesh bounds are worked out
// and before any other change (FlushDeferredRefresh). The driving tanks smooth the same few samples
// one after the other every frame, and only drawing reads those vertices, so a headless battle
// never writes them.
//
// Scene file type "TerrainController". Numbers: "terrainHeight" (50), "terrainBottomDigOffset"
// (20), "upperLevelBound" (200), "motionSideOffset" (2), "visibleBottomOffset" (20),
// "visibleShakeOffset" (5), "fortSplinePosition" (0.75). References: "splineController",
// "splineMeshController", "meshController", "terrainSmoother", "decalController",
// "staticDecalsController" (optional), "fxController"; the fill-in (FillReferences) finds any
// left empty among the children. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/controller/indent_controller.h"
#include "battle/terrain/controller/terrain_mesh_controllers.h"
#include "battle/terrain/controller/terrain_parts.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class DecalController;
class StaticDecalsController;
class TerrainFxController;

class TerrainController : public engine::Component, public IExplosionTerrain {
 public:
  float terrainHeight = 50.0f;
  float terrainBottomDigOffset = 20.0f;
  float upperLevelBound = 200.0f;
  float motionSideOffset = 2.0f;
  float visibleBottomOffset = 20.0f;
  float visibleShakeOffset = 5.0f;
  float fortSplinePosition = 0.75f;

  std::shared_ptr<SplineControllerComponent> splineController;
  std::shared_ptr<SplineMeshController> splineMeshController;
  std::shared_ptr<MeshController> meshController;
  std::shared_ptr<TerrainSmootherComponent> terrainSmoother;
  std::shared_ptr<DecalController> decalController;
  std::shared_ptr<StaticDecalsController> staticDecalsController;
  std::shared_ptr<TerrainFxController> fxController;

  TerrainController();
  ~TerrainController() override;

  // Builds the battle's ground (see the top of the file). The scheme and both hubs must outlive
  // Deinitialize. Also returns every refresh record of an earlier battle to the pool and restarts
  // the explosion decals' depth step. Exceptions of the parts pass through ("Mesh has already
  // generated." for a second call without Deinitialize).
  void Initialize(const ColorScheme& colorScheme, level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                  ITerrainEvents& terrainEvents);
  // Tears down in order: craters, surface strip, body, smoother, decals, lighting.
  void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }

  // Applies a ground change and announces it; a record without a changed point is only given
  // back. The record always goes back to the pool, also when a part or a listener throws.
  void Refresh(TerrainRefreshDataHandle refreshData) override;
  // Brings the drawn body and surface strip up to the smoothing deferred so far (the generators'
  // meshes and the renderers' arrays).
  void FlushDeferredRefresh();
  bool HasDeferredRefresh() const noexcept { return !deferred_indices_.empty(); }
  void CutLightMap(const LightMapCuttingData& data) override;
  // Builds the bounds holder from the curve and the numbers unless there is one; false when
  // there was one already.
  bool TryInitializeBounds();
  void RefreshMeshBounds();
  // Finds the wiring left empty among the children.
  void FillReferences();

  // The level's depth layers for decals (none: decals lie at z 0 plus their step).
  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  // Called at the end of Initialize when set; the permanent affect and interactable object
  // spawners of a map hook in here.
  std::function<void(TerrainController&)> OnInitialized;

  // --- IIndentTerrain / IExplosionTerrain ---
  TerrainSpline* Spline() override;
  float DestructibleBottom() const override;
  const ColorScheme* GetColorScheme() const override { return color_scheme_; }
  // Loads the named decal template (a content name of a template with a Decal component, or the
  // colour scheme's replacement of it, see Decal::LoadTemplate); a name that gives no decal is
  // logged and skipped, the crater stays.
  void RequestExplosionDecal(const std::string& decalTemplate, engine::Vector2 position, float zOffset,
                             engine::Vector3 scale) override;

  // --- getters ---
  SplineController* GetSplineController();
  MotionResolver& GetMotionResolver() noexcept { return motion_resolver_; }
  ITerrainEvents* TerrainEvents() const noexcept { return terrain_events_; }
  TerrainBoundsHolder* BoundsHolder() const noexcept { return bounds_holder_.get(); }
  TerrainFxController* FxController() const noexcept { return fxController.get(); }
  const ColorScheme* GetColorSchemePtr() const noexcept { return color_scheme_; }
  float FortSplinePosition() const noexcept { return fortSplinePosition; }
  IndentController& GetIndentController() noexcept { return indent_controller_; }
  // The drones fly inside the level box.
  const foundation::Bounds* DronesBoundsHolder() const noexcept {
    return bounds_holder_ ? &bounds_holder_->LevelBounds() : nullptr;
  }

  static void Describe(engine::ComponentType<TerrainController>& type);

 protected:
  void OnDestroy() override;

 private:
  const ColorScheme* color_scheme_ = nullptr;
  ITerrainEvents* terrain_events_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
  std::unique_ptr<TerrainBoundsHolder> bounds_holder_;
  MotionResolver motion_resolver_;
  IndentController indent_controller_;
  bool initialized_ = false;
  bool smoother_initialized_ = false;

  // The renderers ask for the deferred passes before they are read; the hooks go with the battle.
  void AddReadHooks();
  void RemoveReadHooks() noexcept;
  // Every listed index lies in [lowest, highest].
  void DeferDrawnRefresh(const std::vector<int>& indices, int pointsCount, int lowest, int highest);
  void RefreshDrawn(const std::vector<int>& indices);
  void DropDeferredRefresh() noexcept;
  // The samples the smoothing moved since the drawing last followed, in first-seen order, and a mark
  // per sample of the ground for the ones listed.
  std::vector<int> deferred_indices_;
  std::vector<int> flushing_indices_;
  std::vector<char> deferred_marks_;
  // Samples [marked_from_, marked_to_] of the ground are all marked (none when from > to): the
  // driving tanks list the same samples pass after pass, and a list inside the span adds nothing.
  int marked_from_ = 1;
  int marked_to_ = 0;
  std::vector<std::shared_ptr<engine::MeshRenderer>> hooked_renderers_;
  bool read_hooks_on_ = false;
};

}  // namespace quillmoor::terrain
