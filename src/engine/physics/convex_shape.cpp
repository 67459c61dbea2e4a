#include "engine/physics/detail/convex_shape.h"

namespace quillmoor::engine::physics_detail {
namespace {

// Set's hull walk keeps every point of a convex outline, in order, only if its cross products
// come out with the right sign in floats. Each corner turning by a sine of at least kMinTurn, and
// no edge shorter than the outline's extent over kMaxAspect, keeps the rounding of every cross
// product the walk takes far below its value.
constexpr float kMinTurn = 1.0e-3f;
constexpr float kMaxAspect = 1.0e3f;

// The outline's edges, each from its point to the next, with their squared lengths: the corner
// test, the normals and the hull's start all read these, made once.
struct Edges {
  b2Vec2 edge[b2_maxPolygonVertices];
  float length[b2_maxPolygonVertices];
};

// Whether the outline is one the hull walk keeps as it stands (see kMinTurn); also fills `edges`.
// Every point is a finite number when it is: a NaN fails a corner, an infinity the extent.
bool ClearlyConvex(const b2Vec2* p, int count, Edges& edges) {
  for (int i = 0; i < count; ++i) {
    const b2Vec2 out = p[i + 1 < count ? i + 1 : 0] - p[i];
    edges.edge[i] = out;
    edges.length[i] = out.LengthSquared();
  }
  b2Vec2 lo = p[0], hi = p[0];
  float shortest = b2_maxFloat;
  int signChanges = 0;
  float firstSign = 0.0f, lastSign = 0.0f;
  for (int i = 0, previous = count - 1; i < count; previous = i++) {
    const b2Vec2 in = edges.edge[previous];
    const b2Vec2 out = edges.edge[i];
    const float cross = b2Cross(in, out);
    const float inLength = edges.length[previous], outLength = edges.length[i];
    if (!(cross > 0.0f) || !(cross * cross > kMinTurn * kMinTurn * inLength * outLength)) return false;
    shortest = b2Min(shortest, outLength);
    lo = b2Min(lo, p[i]);
    hi = b2Max(hi, p[i]);
    // Left turns only, winding once: the edges' x direction changes sign exactly twice, counting
    // the change from the last signed edge round to the first.
    if (out.x != 0.0f) {
      const float sign = out.x > 0.0f ? 1.0f : -1.0f;
      if (lastSign != 0.0f && sign != lastSign) ++signChanges;
      if (firstSign == 0.0f) firstSign = sign;
      lastSign = sign;
    }
  }
  if (firstSign != 0.0f && firstSign != lastSign) ++signChanges;
  if (signChanges != 2) return false;
  return (hi - lo).LengthSquared() < kMaxAspect * kMaxAspect * shortest;
}

// Set's centroid: triangles fanned from the first vertex, the same sums in the same order. The
// fan's first and last triangles have an edge of length zero: with finite points each adds a zero
// to sums that are never negative zero, which changes no bit, so they are left out.
b2Vec2 Centroid(const b2Vec2* vs, int count) {
  b2Vec2 c(0.0f, 0.0f);
  float area = 0.0f;
  const b2Vec2 s = vs[0];
  const b2Vec2 p1(0.0f, 0.0f);  // vs[0] - s
  const float inv3 = 1.0f / 3.0f;
  b2Vec2 p2 = vs[1] - s;
  for (int i = 1; i + 1 < count; ++i) {
    const b2Vec2 p3 = vs[i + 1] - s;
    // The edges from p1 are p2 and p3 themselves: subtracting a positive zero keeps every bit.
    const float d = b2Cross(p2, p3);
    const float triangleArea = 0.5f * d;
    area += triangleArea;
    c += triangleArea * inv3 * (p1 + p2 + p3);
    p2 = p3;
  }
  c = (1.0f / area) * c + s;
  return c;
}

}  // namespace

void SetConvexPolygon(b2PolygonShape& shape, const b2Vec2* points, int count) {
  Edges edges;
  if (count < 3 || count > b2_maxPolygonVertices || !ClearlyConvex(points, count, edges)) {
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
  for (int i = 0, at = i0; i < count; ++i, at = at + 1 < count ? at + 1 : 0) {
    shape.m_vertices[i] = points[at];
    // Normalize's steps on the edge turned right: the squared length is the edge's own, as x*x
    // and y*y only swap places in the sum.
    const b2Vec2 edge = edges.edge[at];
    b2Vec2 normal(edge.y, -edge.x);
    const float length = b2Sqrt(edges.length[at]);
    if (!(length < b2_epsilon)) {
      const float invLength = 1.0f / length;
      normal.x *= invLength;
      normal.y *= invLength;
    }
    shape.m_normals[i] = normal;
  }
  shape.m_centroid = Centroid(shape.m_vertices, count);
}

}  // namespace quillmoor::engine::physics_detail
