#pragma once
// Splits a simple polygon (either winding, convex or concave) into convex pieces of at most
// `maxVertices` vertices, counter-clockwise: ear clipping, then neighbouring pieces merged
// while the result stays convex. Points closer than `weldDistance` to their predecessor and
// collinear points are dropped first. Fewer than 3 points or zero area give no piece; a
// self-intersecting outline gives the pieces found before clipping got stuck.

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace quillmoor::engine {

std::vector<std::vector<Vector2>> DecomposePolygon(std::span<const Vector2> points, int maxVertices = 8,
                                                   float weldDistance = 0.0025f);

// Twice the signed area (positive for counter-clockwise).
float SignedDoubleArea(std::span<const Vector2> points);

}  // namespace quillmoor::engine
