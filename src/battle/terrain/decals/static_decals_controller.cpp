/*
 * Places the colour scheme's static decals on a map and fits the terrain outline to decal
 * colliders. Initialize looks up each placement's id in the scheme, creates the referenced
 * template under the placement and initialises the StaticDecal found on it. Smooth works on the
 * spline in place: it finds colliders on the static decal layer, moves the samples beneath them to
 * the colliders' upper surface, and hands the old and new positions to the refresh callback. The
 * layer setting is shared by all smoothers.
 */
#include "battle/terrain/decals/static_decals_controller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"

namespace quillmoor::terrain {

using engine::Vector2;

void StaticDecalsController::Describe(engine::ComponentType<StaticDecalsController>& type) {
  type.Field("decalPlacements", &StaticDecalsController::decal_placements_);
}

void StaticDecalsController::Initialize(const ColorScheme& colorScheme, const level::AnchorsContainer* anchors) {
  static_decals_.clear();
  for (const auto& placement : decal_placements_) {
    // Placements that are null, have no id or have an id unknown to the scheme are passed over,
    // and the rest are still filled.
    if (!placement || placement->Id().empty()) continue;
    const std::string* reference = colorScheme.GetStaticDecalReferenceById(placement->Id());
    if (reference == nullptr) continue;
    auto object = foundation::ObjectCreator::CreateObject(engine::LoadTemplate(*reference), &placement->GetTransform(),
                                                          nullptr, true);
    if (!object) continue;
    // An object without a StaticDecal stays under its placement but is not listed.
    if (auto decal = object->GetComponent<StaticDecal>()) {
      decal->Initialize(anchors);
      static_decals_.push_back(decal);
    }
  }
}

void StaticDecalsController::FillPlacements() {
  decal_placements_ = GetGameObject().GetComponentsInChildren<StaticDecalPlacement>(true);
}

namespace {

int& StaticDecalLayerIndex() {
  static int layer = TerrainDecalsSmoother::DefaultStaticDecalLayer;
  return layer;
}

}  // namespace

void TerrainDecalsSmoother::SetStaticDecalLayer(int layer) { StaticDecalLayerIndex() = layer; }
int TerrainDecalsSmoother::StaticDecalLayer() { return StaticDecalLayerIndex(); }

std::uint32_t TerrainDecalsSmoother::CollisionCastMask() {
  // Layer 3 gives mask 8. The range check comes first because shifting by a negative or too large
  // count is undefined; such a layer gives an empty mask.
  const int layer = StaticDecalLayerIndex();
  return layer >= 0 && layer < engine::PhysicsWorld::kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
}

// The spline is held by raw pointer and must outlive the smoother. Either callback may be empty.
TerrainDecalsSmoother::TerrainDecalsSmoother(TerrainSpline& spline, RefreshCallback refresh,
                                             std::function<void()> refreshMeshBounds)
    : spline_(&spline), refresh_(std::move(refresh)), refresh_mesh_bounds_(std::move(refreshMeshBounds)) {}

void TerrainDecalsSmoother::Smooth() {
  auto& points = spline_->SplinePoints();
  // Source Other: this is no crater, so nothing treats it as one (debris, re-seating).
  TerrainRefreshDataHandle record =
      TerrainRefreshDataPool::Take(static_cast<int>(points.size()), TerrainRefreshData::SourceType::Other);
  const engine::ContactFilter2D filter = engine::ContactFilter2D::Layers(CollisionCastMask());
  // One query for the decal colliders any sample's upward ray could reach; only samples below one
  // of them cast (a vertical ray meets a collider only inside its X range).
  std::vector<std::pair<float, float>> spans;
  // An empty spline has no front point to read; it skips the query and the loop, yet both
  // callbacks still run.
  if (!points.empty()) {
    Vector2 low = points.front().Position, high = low;
    for (const SplinePoint& point : points) {
      low = {std::min(low.x, point.Position.x), std::min(low.y, point.Position.y)};
      high = {std::max(high.x, point.Position.x), std::max(high.y, point.Position.y)};
    }
    std::vector<engine::Collider2D*> colliders;
    engine::PhysicsWorld::OverlapArea({low.x - 1.0f, low.y - 1.0f}, {high.x + 1.0f, high.y + CollisionCastDistance + 1.0f},
                                      filter, colliders);
    for (const engine::Collider2D* collider : colliders) {
      const engine::Bounds2D bounds = collider->GetBounds();
      // The small margin keeps samples on a collider's edge: a collider from x 4 to 6 covers 3.99
      // to 6.01.
      spans.emplace_back(bounds.GetMin().x - 0.01f, bounds.GetMax().x + 0.01f);
    }
  }
  const auto underADecal = [&spans](float x) {
    for (const auto& [from, to] : spans)
      if (x >= from && x <= to) return true;
    return false;
  };
  for (int index = 0; index < static_cast<int>(points.size()); ++index) {
    SplinePoint& point = points[static_cast<std::size_t>(index)];
    const Vector2 origin = point.Position;
    if (!underADecal(origin.x)) continue;
    // The upward ray only tells whether a decal is overhead; the downward one finds its top. With
    // a cast distance of 20, a sample at y 0 and a collider from y 5 to 8, the first hits at 5 and
    // the second, starting at 20, hits at 8.
    if (!engine::PhysicsWorld::Raycast(origin, {0.0f, 1.0f}, CollisionCastDistance, filter)) continue;
    const auto top = engine::PhysicsWorld::Raycast({origin.x, origin.y + CollisionCastDistance}, {0.0f, -1.0f},
                                                   CollisionCastDistance, filter);
    if (!top) continue;
    const Vector2 oldPosition = point.Position;
    point.Position = top->point - top->normal * SplinePointNormalCorrection;
    point.Normal = top->normal;
    record->AddControlPoint(index, oldPosition, point.Position);
  }
  // The record is moved away here and must not be used afterwards. The bounds follow last, once
  // the refresh has received the moved points.
  if (refresh_) refresh_(std::move(record));
  if (refresh_mesh_bounds_) refresh_mesh_bounds_();
}

}  // namespace quillmoor::terrain
