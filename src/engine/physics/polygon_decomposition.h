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

// A height field: the outline's top samples with X strictly rising or strictly falling, then the two
// bottom corners straight below the last and the first sample, every sample above the bottom (the
// ground's collider chunks). Its columns are merged left to right into convex pieces of at most
// `maxVertices` vertices (counter-clockwise) in one pass; a piece never crosses a block boundary of
// maxVertices − 3 columns, so moving some samples changes only the pieces of their blocks and the
// next. Answers false, leaving `pieces` alone, for any other outline.
bool DecomposeHeightField(std::span<const Vector2> points, std::vector<std::vector<Vector2>>& pieces,
                          int maxVertices = 8);
// The same pieces appended to one array: piece k is piecePoints[pieceEnds[k - 1] .. pieceEnds[k])
// (from 0 for the first piece), so a rebuild reuses the arrays' storage.
bool DecomposeHeightField(std::span<const Vector2> points, std::vector<Vector2>& piecePoints,
                          std::vector<std::size_t>& pieceEnds, int maxVertices = 8);

// Only the pieces of the blocks that outline points [first, last] (top samples) belong to, exactly as
// the whole split above gives them, appended the same way; `fromX` and `toX` are the X of those
// blocks' first and last sample, so the whole split's pieces starting in [fromX, toX) are the ones
// these replace. False, leaving the arrays alone, for an outline that is no height field, an empty
// range or a bottom corner among the points.
bool DecomposeHeightFieldAround(std::span<const Vector2> points, std::size_t first, std::size_t last,
                                std::vector<Vector2>& piecePoints, std::vector<std::size_t>& pieceEnds, float& fromX,
                                float& toX, int maxVertices = 8);

// The same for the outline of `points` with `offset` added to each (the polygons get p + offset) that
// was a height field before top samples [first, last] moved: only the conditions those samples enter
// are tested again. False, leaving the arrays alone, also when that cannot tell (a bottom corner
// among the moved ones): the whole test above answers then.
bool DecomposeMovedHeightFieldAround(std::span<const Vector2> points, Vector2 offset, std::size_t first,
                                     std::size_t last, std::vector<Vector2>& polygonPoints,
                                     std::vector<std::size_t>& polygonEnds, float& fromX, float& toX,
                                     int maxVertices = 8);

// Twice the signed area (positive for counter-clockwise).
float SignedDoubleArea(std::span<const Vector2> points);

}  // namespace quillmoor::engine
