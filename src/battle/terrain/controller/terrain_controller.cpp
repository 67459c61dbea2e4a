/*
 * Runs one terrain: it sets up the spline, meshes, light map, smoother and decals, and carries
 * every change of the ground through them. Changes arrive at Refresh as records, which update the
 * spline and colliders at once. Redrawing after smoothing passes is collected instead and done
 * when a hooked renderer is about to be read, when another kind of change comes in, or when the
 * mesh bounds are refreshed. Initialize must run before explosions can reach the ground, and
 * Deinitialize takes back hooks and subscriptions.
 */
#include "battle/terrain/controller/terrain_controller.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/terrain/decals/decal.h"
#include "battle/terrain/decals/decal_controller.h"
#include "battle/terrain/decals/decal_data.h"
#include "battle/terrain/decals/static_decals_controller.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {

TerrainController::TerrainController() = default;
// The hooks capture this, and a renderer shared with others can outlive the controller, so they
// are cleared here even without a Deinitialize.
TerrainController::~TerrainController() { RemoveReadHooks(); }

void TerrainController::AddReadHooks() {
  // Keeps a renderer from being listed twice when hooks are added again.
  RemoveReadHooks();
  const auto hook = [this](const std::shared_ptr<engine::MeshRenderer>& renderer) {
    if (!renderer) return;
    renderer->SetBeforeRead([this] { FlushDeferredRefresh(); });
    hooked_renderers_.push_back(renderer);
  };
  if (meshController) hook(meshController->Renderer());
  if (splineMeshController) hook(splineMeshController->Renderer());
  // Refresh puts drawing off just while this is set; without hooks nothing would trigger the
  // pending redraw on a read.
  read_hooks_on_ = true;
}

void TerrainController::RemoveReadHooks() noexcept {
  for (const auto& renderer : hooked_renderers_) renderer->SetBeforeRead({});
  hooked_renderers_.clear();
  read_hooks_on_ = false;
}

// Collects samples whose redraw is put off. deferred_marks_ holds one flag per sample so that a
// sample is listed once, and marked_from_ to marked_to_ is a span known to be fully marked, which
// lets Refresh skip this call. The span is a shortcut: marks can also exist outside it.
void TerrainController::DeferDrawnRefresh(const std::vector<int>& indices, int pointsCount, int lowest, int highest) {
  if (deferred_marks_.size() != static_cast<std::size_t>(pointsCount)) {
    deferred_marks_.assign(static_cast<std::size_t>(pointsCount), 0);
    // From 1 to 0 is the empty span; no range can lie inside it, so the next record takes the full
    // path.
    marked_from_ = 1;
    marked_to_ = 0;
  }
  for (const int index : indices) {
    // An index outside the ground is handed on as it came: the body's refresh reports it.
    if (index >= 0 && index < pointsCount) {
      char& mark = deferred_marks_[static_cast<std::size_t>(index)];
      if (mark != 0) continue;
      mark = 1;
    }
    deferred_indices_.push_back(index);
  }
  // The range joins the span once every sample of it is marked, and only when the two touch.
  if (lowest < 0 || highest >= pointsCount || lowest > highest) return;
  const auto marks = deferred_marks_.begin();
  // The second iterator is one past highest, since the range includes both ends.
  if (!std::all_of(marks + lowest, marks + highest + 1, [](char mark) { return mark != 0; })) return;
  // Touching counts as well as overlapping: span 10 to 20 and range 21 to 30 join to 10 to 30.
  // Range 40 to 50 would leave a gap, so the span moves there, while 10 to 20 stay marked and
  // listed.
  if (marked_from_ <= marked_to_ && lowest <= marked_to_ + 1 && highest + 1 >= marked_from_) {
    marked_from_ = std::min(marked_from_, lowest);
    marked_to_ = std::max(marked_to_, highest);
  } else {
    marked_from_ = lowest;
    marked_to_ = highest;
  }
}

// Redraws everything collected so far in one go. With nothing pending it returns at once, which
// keeps the hook cheap on ordinary reads.
void TerrainController::FlushDeferredRefresh() {
  if (deferred_indices_.empty()) return;
  // Taken out first: a body refresh that throws must not be repeated by every later hook.
  flushing_indices_.swap(deferred_indices_);
  // What comes back from the swap is the previous flush's list, emptied here but keeping its
  // memory. An empty list also means that a read of a hooked renderer during the redraw does not
  // start a second flush.
  deferred_indices_.clear();
  marked_from_ = 1;
  marked_to_ = 0;
  // Clears just the marks of the listed samples, not the whole ground's. Indices outside the
  // ground were listed without a mark, hence the range check.
  for (const int index : flushing_indices_)
    if (index >= 0 && static_cast<std::size_t>(index) < deferred_marks_.size())
      deferred_marks_[static_cast<std::size_t>(index)] = 0;
  RefreshDrawn(flushing_indices_);
}

void TerrainController::RefreshDrawn(const std::vector<int>& indices) {
  if (meshController && meshController->Generator() != nullptr) meshController->RefreshMesh(indices);
  // The surface strip follows the ground into the crater, or it would run on over the hole.
  if (splineMeshController && splineMeshController->Generator() != nullptr) splineMeshController->Refresh(indices);
}

// Forgets pending redraws without drawing them, for when the meshes have just been generated or
// are about to be destroyed.
void TerrainController::DropDeferredRefresh() noexcept {
  deferred_indices_.clear();
  std::fill(deferred_marks_.begin(), deferred_marks_.end(), 0);
  marked_from_ = 1;
  marked_to_ = 0;
}

SplineController* TerrainController::GetSplineController() {
  return splineController ? &splineController->Controller() : nullptr;
}

TerrainSpline* TerrainController::Spline() {
  SplineController* controller = GetSplineController();
  return controller != nullptr ? controller->GetTerrainSpline() : nullptr;
}

float TerrainController::DestructibleBottom() const {
  // Before the bounds exist the answer is the lowest finite float, so no finite height counts as
  // below the bottom.
  if (!bounds_holder_) return std::numeric_limits<float>::lowest();
  return bounds_holder_->DestructibleTerrainBounds().min.y;
}

// Makes the bounds once from the spline and the offset fields as they stand, and returns true just
// for that call. Deinitialize keeps them, so later changes to those fields do not move existing
// bounds.
bool TerrainController::TryInitializeBounds() {
  if (bounds_holder_) return false;
  if (!splineController) throw TerrainException("Terrain has no spline controller.");
  bounds_holder_ = std::make_unique<TerrainBoundsHolder>(splineController->Controller().Spline(), upperLevelBound,
                                                         motionSideOffset, terrainHeight, terrainBottomDigOffset,
                                                         visibleBottomOffset, visibleShakeOffset);
  return true;
}

// Fills in only the parts that are still null, so references set beforehand win over what the
// search among the children finds.
void TerrainController::FillReferences() {
  if (TryGetGameObject() == nullptr) return;
  if (!splineController) splineController = GetComponentInChildren<SplineControllerComponent>(true);
  if (!splineMeshController) splineMeshController = GetComponentInChildren<SplineMeshController>(true);
  if (!meshController) meshController = GetComponentInChildren<MeshController>(true);
  if (!terrainSmoother) terrainSmoother = GetComponentInChildren<TerrainSmootherComponent>(true);
  if (!decalController) decalController = GetComponentInChildren<DecalController>(true);
  if (!staticDecalsController) staticDecalsController = GetComponentInChildren<StaticDecalsController>(true);
  if (!fxController) fxController = GetComponentInChildren<TerrainFxController>(true);
}

// Sets the parts up in the order they depend on each other: bounds, compacted spline, meshes, then
// whatever works on those. The scheme and events are kept by address and must outlive the
// terrain's use of them.
void TerrainController::Initialize(const ColorScheme& colorScheme, level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                                   ITerrainEvents& terrainEvents) {
  if (!splineController) throw TerrainException("Terrain has no spline controller.");
  // Records a listener of an earlier battle never gave back must not starve this one.
  TerrainRefreshDataPool::Reset();
  color_scheme_ = &colorScheme;
  terrain_events_ = &terrainEvents;
  TryInitializeBounds();

  SplineController& samples = splineController->Controller();
  // Compacted before the meshes, motion resolver and smoother receive the spline, so they all
  // start from the same samples.
  samples.CompactSpline();
  TerrainSpline& spline = *samples.GetTerrainSpline();

  if (splineMeshController) {
    splineMeshController->InitializeColorScheme(colorScheme);
    splineMeshController->GenerateMeshAlongSpline(spline);
  }
  if (meshController) {
    meshController->SetColorScheme(colorScheme);
    meshController->GenerateMeshUnderSpline(spline, terrainHeight, bounds_holder_->DestructibleTerrainBounds().min.y,
                                            bounds_holder_->TerrainBounds().min.y);
  }
  indent_controller_.Initialize(*this, terrainEvents);
  motion_resolver_.Initialize(spline, bounds_holder_->MotionBounds());
  if (terrainSmoother) {
    // The smoother sends its records back into Refresh through this, so it must be deinitialized
    // before the controller goes away.
    terrainSmoother->Smoother().Initialize(terrainEvents, spline,
                                           [this](TerrainRefreshDataHandle record) { Refresh(std::move(record)); });
    smoother_initialized_ = true;
  }
  if (fxController) {
    std::vector<std::shared_ptr<engine::Renderer>> renderers;
    // Both slots are filled, with null for a missing part, so the body stays first and the surface
    // strip second.
    renderers.push_back(meshController ? meshController->Renderer() : nullptr);
    renderers.push_back(splineMeshController ? splineMeshController->Renderer() : nullptr);
    fxController->Initialize(bounds_holder_->TerrainBounds(), renderers, colorScheme);
  }
  // Comes after the light map's setup because the decal controller is handed fxController, which
  // may be null.
  if (decalController) decalController->Initialize(levelFlowEvents, terrainEvents, &colorScheme, fxController.get());
  DecalledExplosion::ResetZOffset();
  if (staticDecalsController) staticDecalsController->Initialize(colorScheme, anchors_);
  // The meshes above were generated from the current spline, so older pending redraws have no use.
  // The hooks go on last, and until then Refresh draws at once.
  DropDeferredRefresh();
  AddReadHooks();
  initialized_ = true;
  // Called last, so a listener finds every part ready.
  if (OnInitialized) OnInitialized(*this);
}

void TerrainController::Deinitialize() {
  if (!initialized_) return;
  // Hooks and pending redraws go first, so that a read during the teardown cannot start a redraw
  // of meshes being destroyed.
  RemoveReadHooks();
  DropDeferredRefresh();
  initialized_ = false;
  indent_controller_.Deinitialize();
  if (splineMeshController && splineMeshController->Generator() != nullptr) splineMeshController->DestroyMesh();
  if (meshController && meshController->Generator() != nullptr) meshController->DestroyMesh();
  // The flag keeps a smoother that Initialize never set up from being deinitialized, for instance
  // one assigned later.
  if (terrainSmoother && smoother_initialized_) terrainSmoother->Smoother().Deinitialize();
  smoother_initialized_ = false;
  if (decalController) decalController->Deinitialize();
  if (fxController) fxController->Deinitialize();
}

void TerrainController::OnDestroy() { Deinitialize(); }

// Applies one change in a fixed order: spline, colliders, drawn meshes, motion, then the
// listeners. An empty handle or a record without affected points does nothing, and its listeners
// are not told.
void TerrainController::Refresh(TerrainRefreshDataHandle refreshData) {
  // The handle gives the caller's reference back when this returns or throws.
  if (!refreshData || refreshData->AffectedPointsCount() == 0) return;
  TerrainRefreshData& record = *refreshData;
  // Has to run before the extended indices and range ends are read from the record.
  record.Build();
  const std::vector<int>& indices = record.ExtendedAffectedPointIndices();
  // An unbroken run goes straight to the spline with that knowledge; other index lists go through
  // the spline controller.
  if (SplineController* samples = GetSplineController()) {
    // A smoothing pass's run is known from the record, without the ground checking every index.
    TerrainSpline* spline = record.ExtendedIndicesAreRun() ? samples->GetTerrainSpline() : nullptr;
    if (spline != nullptr) {
      spline->Refresh(indices, true);
    } else {
      samples->Refresh(indices);
    }
  }
  if (meshController && meshController->Generator() != nullptr)
    meshController->RefreshColliders(indices, record.ExtendedIndicesAreRun());
  // Only the drawing is put off. The colliders above are already up to date, so physics does not
  // wait for a renderer to be read.
  if (record.Source() == TerrainRefreshData::SourceType::TerrainSmoother && read_hooks_on_) {
    // The listed indices are the entries and the extended ends: an entry off the ground lies
    // outside the extended range, within the plain one.
    const int total = record.TotalPointsCount();
    // If the plain range is 5 to 12 and the extended one 3 to 14, the result is 3 to 14. Taking
    // the wider end on both sides also covers an entry outside the ground.
    const int lowest = std::min(record.FirstAffectedPointIndex(), record.ExtendedFirstAffectedPointIndex());
    const int highest = std::max(record.LastAffectedPointIndex(), record.ExtendedLastAffectedPointIndex());
    // Mostly every listed sample is marked already, so none would be listed again: no call.
    if (deferred_marks_.size() != static_cast<std::size_t>(total) || lowest < marked_from_ || highest > marked_to_)
      DeferDrawnRefresh(indices, total, lowest, highest);
  } else {
    // Earlier smoothing changes are drawn first, so this change is not drawn ahead of older ones.
    FlushDeferredRefresh();
    RefreshDrawn(indices);
  }
  if (motion_resolver_.IsInitialized()) motion_resolver_.Refresh();
  // Comes last so that listeners see the new spline, colliders and motion state. After a smoothing
  // pass the drawn meshes may still be waiting for their flush.
  if (terrain_events_ != nullptr) terrain_events_->CompleteTerrainRefresh(record);
}

void TerrainController::CutLightMap(const LightMapCuttingData& data) {
  if (fxController) fxController->CutLightMap(data);
}

void TerrainController::RefreshMeshBounds() {
  // The bounds have to be taken from meshes that already include the pending changes.
  FlushDeferredRefresh();
  if (meshController) meshController->RefreshMeshBounds();
}

// Loads the decal, places it at the depth of its anchor and hands it to the hub. An empty template
// name means an explosion without a decal.
void TerrainController::RequestExplosionDecal(const std::string& decalTemplate, engine::Vector2 position, float zOffset,
                                              engine::Vector3 scale) {
  if (terrain_events_ == nullptr || decalTemplate.empty()) return;
  std::shared_ptr<Decal> decal;
  try {
    // The scheme's overrides match the loaded template's own name, so a content name with a
    // folder ("decals/Decal_Default") is replaced as well.
    decal = Decal::LoadTemplate(decalTemplate, color_scheme_);
  } catch (const TerrainException& error) {
    // A decal that cannot be loaded is logged and left out, so the explosion that asked for it
    // carries on.
    engine::LogError(std::string("Explosion decal: ") + error.what());
    return;
  }
  // Stays 0 without anchors or when they lack the decal's type. With an anchor at z = 2 and a
  // zOffset of -0.5 the decal lies at 1.5.
  float depth = 0.0f;
  if (anchors_ != nullptr && anchors_->Contains(decal->AnchorType()))
    depth = anchors_->GetPositionZ(decal->AnchorType());
  terrain_events_->CreateDecal(DecalData(decal, {position.x, position.y, depth + zOffset}, std::nullopt, scale));
}

void TerrainController::Describe(engine::ComponentType<TerrainController>& type) {
  using C = TerrainController;
  // The names are the keys in scene and template files. Part references left out there stay null
  // until FillReferences looks for them.
  type.Field("terrainHeight", &C::terrainHeight)
      .Field("terrainBottomDigOffset", &C::terrainBottomDigOffset)
      .Field("upperLevelBound", &C::upperLevelBound)
      .Field("motionSideOffset", &C::motionSideOffset)
      .Field("visibleBottomOffset", &C::visibleBottomOffset)
      .Field("visibleShakeOffset", &C::visibleShakeOffset)
      .Field("fortSplinePosition", &C::fortSplinePosition)
      .Field("splineController", &C::splineController)
      .Field("splineMeshController", &C::splineMeshController)
      .Field("meshController", &C::meshController)
      .Field("terrainSmoother", &C::terrainSmoother)
      .Field("decalController", &C::decalController)
      .Field("staticDecalsController", &C::staticDecalsController)
      .Field("fxController", &C::fxController);
}

}  // namespace quillmoor::terrain
