/*
 * Creates the terrain for a battle from a template link and, for campaign levels with a fort,
 * reshapes it before use. The base class chooses the id, loads the template and keeps the link, id
 * and controller; the campaign class runs that first and then edits the controller's curve and
 * bounds. The link is held until Deinitialize.
 */
#include "battle/terrain/controller/terrain_manager.h"

#include <algorithm>

#include "battle/terrain/controller/terrains_config.h"
#include "battle/terrain/terrain_exceptions.h"
#include "foundation/creation/object_creator.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::terrain {

TerrainManager::~TerrainManager() = default;

void TerrainManager::Initialize(const std::string& terrainId,
                                const foundation::ReferencesStorageString& terrainsStorage, engine::Transform* root) {
  terrains_storage_ = &terrainsStorage;
  link_.reset();
  terrain_id_.clear();
  const std::string& overrideId = foundation::OverrideDevContentProperties::PreAssembledTerrainId();
  // An override the registry lacks leaves the id empty, so the level's own id is taken below.
  if (!overrideId.empty() && terrainsStorage.TryGetAssetLink(overrideId, link_)) terrain_id_ = overrideId;
  if (!link_ || terrain_id_.empty()) {
    terrain_id_ = terrainId;
    link_ = terrainsStorage.TakeAssetLink(terrainId);
  }
  auto templateObject = LoadTerrainTemplate(*link_);
  terrain_controller_ = foundation::ObjectCreator::CreateObject<TerrainController>(templateObject, root);
  if (!terrain_controller_) throw TerrainException("Terrain template '" + terrain_id_ + "' has no TerrainController.");
  terrain_controller_->FillReferences();
}

// The id and the controller stay readable afterwards, and a second call does nothing because the
// link is gone.
void TerrainManager::Deinitialize() {
  if (link_) link_->Dispose();
  link_.reset();
}

void CampaignTerrainManager::Initialize(const std::string& terrainId,
                                        const foundation::ReferencesStorageString& terrainsStorage,
                                        engine::Transform* root, bool hasFort) {
  TerrainManager::Initialize(terrainId, terrainsStorage, root);
  if (hasFort) ApplyFort(*GetTerrainController());
}

void CampaignTerrainManager::FlattenCurve(engine::BezierCurve& curve) const {
  curve.Initialize();
  const engine::CurveBounds bounds = curve.Bounds();
  const float width = bounds.Size().x;
  const float span = flattenEndDistance - flattenStartDistance;
  // Every control point after the first, the last one included, so that the ground right of the
  // flatten end lies at the enemy height all the way to its end.
  for (int index = 1; index < curve.ControlPointCount(); ++index) {
    engine::BezierControlPoint point = curve.GetControlPoint(index);
    // A curve without width gives t = 0, which avoids the division and leaves its points alone
    // while the start is above 0.
    const float t = width > 0.0f ? (point.position.x - bounds.min.x) / width : 0.0f;
    if (t < flattenStartDistance) continue;
    // With the defaults, a point at t = 0.6 and height 10 gets k = 0.4 and moves to 0.6 * 10 + 0.4
    // * -30 = -6. An empty span turns the slope into a step.
    const float k = span > 0.0f ? std::min(1.0f, (t - flattenStartDistance) / span) : 1.0f;
    point.position.y = (1.0f - k) * point.position.y + k * enemyTerrainHeight;
    curve.SetControlPoint(index, point);
  }
  curve.Refresh();
}

// The order matters: bounds are built from the curve, so flattening and resampling come first, and
// the resolver needs both samples and bounds before it can place the fort.
void CampaignTerrainManager::ApplyFort(TerrainController& terrain) const {
  SplineController* samples = terrain.GetSplineController();
  if (samples == nullptr) throw TerrainException("Terrain has no spline controller.");
  FlattenCurve(samples->Spline());
  samples->CompactSpline();
  terrain.TryInitializeBounds();
  MotionResolver& resolver = terrain.GetMotionResolver();
  TerrainBoundsHolder& bounds = *terrain.BoundsHolder();
  resolver.Initialize(*samples->GetTerrainSpline(), bounds.MotionBounds());
  const float fortX = resolver.ResolvePosition(resolver.GetSplinePosition(terrain.FortSplinePosition())).x;
  foundation::Bounds motion = bounds.MotionBounds();
  // Only the right end moves; the fort's X was looked up with the uncut bounds.
  motion.max.x = fortX;
  bounds.SetMotionBounds(motion);
}

}  // namespace quillmoor::terrain
