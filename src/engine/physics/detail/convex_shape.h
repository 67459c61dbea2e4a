#pragma once
// Inside the physics module only: a Box2D polygon made straight from a convex outline.
// b2PolygonShape::Set welds and wraps a hull on every call; a crater hands the world dozens of
// ground columns that are known to be convex and counter-clockwise already, so those skip it.

#include <box2d/box2d.h>

namespace quillmoor::engine::physics_detail {

// Fills `shape` exactly as b2PolygonShape::Set(points, count) would (same vertices in the same
// order, same normals and centroid, bit for bit) for points that no two lie within Box2D's weld
// distance (half the linear slop). An outline that is counter-clockwise and clearly convex at
// every corner is taken as it stands; any other goes through Set. Needs 3 to 8 points.
void SetConvexPolygon(b2PolygonShape& shape, const b2Vec2* points, int count);

}  // namespace quillmoor::engine::physics_detail
