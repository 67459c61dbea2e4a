#include "engine/physics/detail/convex_shape.h"

namespace quillmoor::engine::physics_detail {
namespace {

// Set's centroid: triangles fanned from the first vertex, the same sums in the same order.
b2Vec2 Centroid(const b2Vec2* vs, int count) {
  b2Vec2 c(0.0f, 0.0f);
  float area = 0.0f;
  const b2Vec2 s = vs[0];
  const float inv3 = 1.0f / 3.0f;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 p1 = vs[0] - s;
    const b2Vec2 p2 = vs[i] - s;
    const b2Vec2 p3 = i + 1 < count ? vs[i + 1] - s : vs[0] - s;
    const b2Vec2 e1 = p2 - p1;
    const b2Vec2 e2 = p3 - p1;
    const float d = b2Cross(e1, e2);
    const float triangleArea = 0.5f * d;
    area += triangleArea;
    c += triangleArea * inv3 * (p1 + p2 + p3);
  }
  c = (1.0f / area) * c + s;
  return c;
}

// Set's hull walk keeps every point of a convex outline, in order, only if its cross products
// come out with the right sign in floats. Each corner turning by a sine of at least kMinTurn, and
// no edge shorter than the outline's extent over kMaxAspect, keeps the rounding of every cross
// product the walk takes far below its value.
constexpr float kMinTurn = 1.0e-3f;
constexpr float kMaxAspect = 1.0e3f;

bool ClearlyConvex(const b2Vec2* p, int count) {
  b2Vec2 lo = p[0], hi = p[0];
  float shortest = b2_maxFloat;
  int signChanges = 0;
  float lastSign = 0.0f;
  // Neighbours by comparison, not by a division per corner.
  for (int i = 0, previous = count - 1; i < count; previous = i++) {
    const int next = i + 1 < count ? i + 1 : 0;
    const b2Vec2 in = p[i] - p[previous];
    const b2Vec2 out = p[next] - p[i];
    const float cross = b2Cross(in, out);
    const float inLength = in.LengthSquared(), outLength = out.LengthSquared();
    if (!(cross > 0.0f) || !(cross * cross > kMinTurn * kMinTurn * inLength * outLength)) return false;
    shortest = b2Min(shortest, outLength);
    lo = b2Min(lo, p[i]);
    hi = b2Max(hi, p[i]);
    // Left turns only, winding once: the edges' x direction changes sign exactly twice.
    if (out.x != 0.0f) {
      const float sign = out.x > 0.0f ? 1.0f : -1.0f;
      if (lastSign != 0.0f && sign != lastSign) ++signChanges;
      lastSign = sign;
    }
  }
  // The change from the last signed edge round to the first.
  for (int i = 0; i < count; ++i) {
    const float x = p[i + 1 < count ? i + 1 : 0].x - p[i].x;
    if (x == 0.0f) continue;
    if ((x > 0.0f ? 1.0f : -1.0f) != lastSign) ++signChanges;
    break;
  }
  if (signChanges != 2) return false;
  return (hi - lo).LengthSquared() < kMaxAspect * kMaxAspect * shortest;
}

}  // namespace

void SetConvexPolygon(b2PolygonShape& shape, const b2Vec2* points, int count) {
  if (count < 3 || count > b2_maxPolygonVertices || !ClearlyConvex(points, count)) {
    shape.Set(points, count);
    return;
  }
  // Set's hull starts at the rightmost point, the lowest of equals.
  int i0 = 0;
  float x0 = points[0].x;
  for (int i = 1; i < count; ++i) {
    const float x = points[i].x;
    if (x > x0 || (x == x0 && points[i].y < points[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }
  shape.m_count = count;
  for (int i = 0, at = i0; i < count; ++i, at = at + 1 < count ? at + 1 : 0) shape.m_vertices[i] = points[at];
  for (int i = 0; i < count; ++i) {
    const b2Vec2 edge = shape.m_vertices[i + 1 < count ? i + 1 : 0] - shape.m_vertices[i];
    shape.m_normals[i] = b2Cross(edge, 1.0f);
    shape.m_normals[i].Normalize();
  }
  shape.m_centroid = Centroid(shape.m_vertices, count);
}

}  // namespace quillmoor::engine::physics_detail
