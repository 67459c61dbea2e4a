#include "engine/physics/polygon_decomposition.h"

#include <algorithm>
#include <cmath>

namespace quillmoor::engine {
namespace {

float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Drops near-duplicate neighbours and collinear vertices until none is left.
std::vector<Vector2> Clean(std::span<const Vector2> input, float weld, float collinearEps) {
  std::vector<Vector2> points(input.begin(), input.end());
  bool changed = true;
  while (changed && points.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
      const std::size_t n = points.size();
      const Vector2 prev = points[(i + n - 1) % n];
      const Vector2 cur = points[i];
      const Vector2 next = points[(i + 1) % n];
      const bool duplicate = (cur - prev).Magnitude() < weld;
      const float span = std::max((next - prev).Magnitude(), weld);
      const bool collinear = std::fabs(Cross(prev, cur, next)) <= collinearEps * span;
      if (duplicate || collinear) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
  if (points.size() < 3) points.clear();
  return points;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float eps) {
  // Points on the triangle's edges count as inside: an ear touching another vertex is unsafe.
  return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool IsConvex(const std::vector<int>& polygon, const std::vector<Vector2>& points, float eps) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Cross(points[polygon[i]], points[polygon[(i + 1) % n]], points[polygon[(i + 2) % n]]) < -eps) return false;
  }
  return true;
}

// Merges b into a across their shared edge when the result is convex and small enough.
bool TryMerge(const std::vector<int>& a, const std::vector<int>& b, const std::vector<Vector2>& points,
              std::size_t maxVertices, float eps, std::vector<int>& merged) {
  if (a.size() + b.size() - 2 > maxVertices) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int u = a[i], v = a[(i + 1) % a.size()];
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
      merged.clear();
      // a from v around to u, then b's vertices strictly between u and v.
      for (std::size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);
      for (std::size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);
      return IsConvex(merged, points, eps);
    }
  }
  return false;
}

}  // namespace

float SignedDoubleArea(std::span<const Vector2> points) {
  float area = 0.0f;
  for (std::size_t i = 0, n = points.size(); i < n; ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

std::vector<std::vector<Vector2>> DecomposePolygon(std::span<const Vector2> input, int maxVertices,
                                                   float weldDistance) {
  std::vector<std::vector<Vector2>> pieces;
  if (input.size() < 3) return pieces;
  float extent = 0.0f;
  for (const Vector2& p : input) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  const float eps = 1e-6f * std::max(extent, 1.0f);
  std::vector<Vector2> points = Clean(input, weldDistance, eps);
  if (points.size() < 3) return pieces;
  const float area = SignedDoubleArea(points);
  if (std::fabs(area) <= eps * eps) return pieces;
  if (area < 0) std::reverse(points.begin(), points.end());

  // Ear clipping over indices.
  std::vector<int> remaining(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) remaining[i] = static_cast<int>(i);
  std::vector<std::vector<int>> polygons;
  const float crossEps = eps * eps;
  while (remaining.size() > 3) {
    const std::size_t n = remaining.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      const int ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
      const Vector2 a = points[ia], b = points[ib], c = points[ic];
      if (Cross(a, b, c) <= crossEps) continue;  // reflex or flat
      bool empty = true;
      for (int other : remaining) {
        if (other == ia || other == ib || other == ic) continue;
        const Vector2 p = points[other];
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c, crossEps)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      polygons.push_back({ia, ib, ic});
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple: keep what was found
  }
  if (remaining.size() == 3 && Cross(points[remaining[0]], points[remaining[1]], points[remaining[2]]) > crossEps)
    polygons.push_back(remaining);

  // Merge neighbours into larger convex pieces.
  const auto limit = static_cast<std::size_t>(std::max(3, maxVertices));
  std::vector<int> merged;
  bool progress = true;
  while (progress) {
    progress = false;
    for (std::size_t a = 0; a < polygons.size() && !progress; ++a) {
      for (std::size_t b = a + 1; b < polygons.size(); ++b) {
        if (TryMerge(polygons[a], polygons[b], points, limit, crossEps, merged)) {
          polygons[a] = merged;
          polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(b));
          progress = true;
          break;
        }
      }
    }
  }

  pieces.reserve(polygons.size());
  for (const auto& polygon : polygons) {
    auto& piece = pieces.emplace_back();
    for (int index : polygon) piece.push_back(points[index]);
  }
  return pieces;
}

namespace {

// An outline read as a height field: its top samples from left to right, each with `offset` added
// (a collider's outline is its points plus its offset: added where a sample is read, not copied).
struct HeightField {
  std::span<const Vector2> points;
  std::size_t tops = 0;
  bool rising = true;
  float bottom = 0.0f;
  Vector2 offset;

  Vector2 Top(std::size_t i) const { return (rising ? points[i] : points[tops - 1 - i]) + offset; }
  std::size_t Columns() const { return tops - 1; }
};

bool ReadHeightField(std::span<const Vector2> points, int maxVertices, HeightField& field) {
  const std::size_t n = points.size();
  if (n < 4 || maxVertices < 4) return false;
  const std::size_t tops = n - 2;
  const Vector2 bottomRight = points[n - 2], bottomLeft = points[n - 1];
  const float bottom = bottomLeft.y;
  if (bottomRight.y != bottom || bottomRight.x != points[tops - 1].x || bottomLeft.x != points[0].x) return false;
  const bool rising = points[1].x > points[0].x;
  for (std::size_t i = 0; i < tops; ++i) {
    if (!(points[i].y > bottom)) return false;
    if (i > 0 && (rising ? !(points[i].x > points[i - 1].x) : !(points[i].x < points[i - 1].x))) return false;
  }
  field = {points, tops, rising, bottom, {}};
  return true;
}

// The same test of `points` plus `offset` for an outline that passed it before top samples [first,
// last] moved: only the conditions those samples enter can fail now.
bool ReadMovedHeightField(std::span<const Vector2> points, Vector2 offset, std::size_t first, std::size_t last,
                          int maxVertices, HeightField& field) {
  const std::size_t n = points.size();
  if (n < 4 || maxVertices < 4) return false;
  const std::size_t tops = n - 2;
  // The corners are read whole: those go the long way.
  if (last >= tops) return false;
  const auto at = [&](std::size_t i) { return points[i] + offset; };
  const Vector2 bottomRight = at(n - 2), bottomLeft = at(n - 1);
  const float bottom = bottomLeft.y;
  if (bottomRight.y != bottom || bottomRight.x != at(tops - 1).x || bottomLeft.x != at(0).x) return false;
  const bool rising = at(1).x > at(0).x;
  const auto inOrder = [rising](Vector2 a, Vector2 b) { return rising ? b.x > a.x : b.x < a.x; };
  // With one of the first two samples moved, the direction may not be the one the rest keep: the
  // first two samples past the moved ones, strictly in that one, tell.
  if (first < 2 && last + 2 < tops && !inOrder(at(last + 1), at(last + 2))) return false;
  std::size_t i = first;
  if (i == 0) {
    if (!(at(0).y > bottom)) return false;
    i = 1;
  }
  Vector2 previous = at(i - 1);
  for (; i <= last + 1 && i < tops; ++i) {
    const Vector2 point = at(i);
    if (i <= last && !(point.y > bottom)) return false;
    if (!inOrder(previous, point)) return false;
    previous = point;
  }
  field = {points, tops, rising, bottom, offset};
  return true;
}

// The pieces of columns [fromColumn, toColumn), both block boundaries (or the last column's end).
void SplitColumns(const HeightField& field, std::size_t fromColumn, std::size_t toColumn, int maxVertices,
                  std::vector<Vector2>& piecePoints, std::vector<std::size_t>& pieceEnds) {
  const std::size_t block = static_cast<std::size_t>(maxVertices - 3);  // columns per block: k + 3 vertices
  const auto convexAt = [&](Vector2 a, Vector2 b, Vector2 c) {
    // The top turns right (or runs straight) at b: the piece stays convex.
    const float turn = Cross(a, b, c);
    return turn <= 1e-6f * (b - a).Magnitude() * (c - b).Magnitude();
  };
  const std::size_t columns = field.Columns();
  const float bottom = field.bottom;
  std::size_t first = fromColumn;  // the piece's first sample
  while (first < toColumn) {
    const std::size_t blockEnd = std::min((first / block + 1) * block, columns);  // last sample allowed
    std::size_t last = first + 1;
    while (last < blockEnd && convexAt(field.Top(last - 1), field.Top(last), field.Top(last + 1))) ++last;
    piecePoints.push_back({field.Top(first).x, bottom});
    piecePoints.push_back({field.Top(last).x, bottom});
    for (std::size_t i = last + 1; i-- > first;) piecePoints.push_back(field.Top(i));
    pieceEnds.push_back(piecePoints.size());
    first = last;
  }
}

}  // namespace

bool DecomposeHeightField(std::span<const Vector2> points, std::vector<Vector2>& piecePoints,
                          std::vector<std::size_t>& pieceEnds, int maxVertices) {
  HeightField field;
  if (!ReadHeightField(points, maxVertices, field)) return false;
  SplitColumns(field, 0, field.Columns(), maxVertices, piecePoints, pieceEnds);
  return true;
}

namespace {

void SplitAround(const HeightField& field, std::size_t first, std::size_t last, std::vector<Vector2>& polygonPoints,
                 std::vector<std::size_t>& polygonEnds, float& fromX, float& toX, int maxVertices) {
  // The samples from left to right.
  const std::size_t low = field.rising ? first : field.tops - 1 - last;
  const std::size_t high = field.rising ? last : field.tops - 1 - first;
  // A block's pieces read its samples from its first to its last, the boundary samples included.
  const std::size_t block = static_cast<std::size_t>(maxVertices - 3);
  const std::size_t columns = field.Columns();
  const std::size_t lowBlock = low == 0 ? 0 : (low - 1) / block;
  const std::size_t highBlock = std::min(high / block, (columns - 1) / block);
  const std::size_t fromColumn = lowBlock * block;
  const std::size_t toColumn = std::min((highBlock + 1) * block, columns);
  SplitColumns(field, fromColumn, toColumn, maxVertices, polygonPoints, polygonEnds);
  fromX = field.Top(fromColumn).x;
  toX = field.Top(toColumn).x;
}

}  // namespace

bool DecomposeHeightFieldAround(std::span<const Vector2> points, std::size_t first, std::size_t last,
                                std::vector<Vector2>& piecePoints, std::vector<std::size_t>& pieceEnds, float& fromX,
                                float& toX, int maxVertices) {
  HeightField field;
  if (first > last || !ReadHeightField(points, maxVertices, field) || last >= field.tops) return false;
  SplitAround(field, first, last, piecePoints, pieceEnds, fromX, toX, maxVertices);
  return true;
}

bool DecomposeMovedHeightFieldAround(std::span<const Vector2> points, Vector2 offset, std::size_t first,
                                     std::size_t last, std::vector<Vector2>& polygonPoints,
                                     std::vector<std::size_t>& polygonEnds, float& fromX, float& toX, int maxVertices) {
  HeightField field;
  if (first > last || !ReadMovedHeightField(points, offset, first, last, maxVertices, field)) return false;
  SplitAround(field, first, last, polygonPoints, polygonEnds, fromX, toX, maxVertices);
  return true;
}

bool DecomposeHeightField(std::span<const Vector2> points, std::vector<std::vector<Vector2>>& pieces,
                          int maxVertices) {
  std::vector<Vector2> piecePoints;
  std::vector<std::size_t> pieceEnds;
  if (!DecomposeHeightField(points, piecePoints, pieceEnds, maxVertices)) return false;
  std::size_t from = 0;
  for (const std::size_t end : pieceEnds) {
    pieces.emplace_back(piecePoints.begin() + static_cast<std::ptrdiff_t>(from),
                        piecePoints.begin() + static_cast<std::ptrdiff_t>(end));
    from = end;
  }
  return true;
}

}  // namespace quillmoor::engine
