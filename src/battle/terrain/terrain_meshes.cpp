/*
 * Builds the vertex, UV, normal and index arrays for the ground's body, the strip along its
 * surface and the flat bottom, and hands them to a MeshRenderer. Body and strip store two vertices
 * per spline sample, the surface one at 2i and its partner at 2i + 1, and the index list and
 * partial uploads rely on that layout. Each generator runs GenerateMesh once, and Dispose must
 * come before another run. Body and strip then follow ground changes by rewriting the vertices of
 * listed samples in place, so their indices stay valid while the sample count is unchanged. The
 * strip also passes its inner edge through a welder that folds away loops where the offset line
 * crosses itself.
 */
#include "battle/terrain/terrain_meshes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/render/mesh_renderer.h"

namespace quillmoor::terrain {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Vector3 kFacingCamera{0.0f, 0.0f, -1.0f};

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Quads between consecutive samples, two vertices per sample (top/surface first).
void FillQuadIndices(std::vector<int>& indices, int samples) {
  // Three samples give two quads and 12 indices, the first quad being 0, 2, 1 and 1, 2, 3. The max
  // keeps zero samples from turning -1 into a huge unsigned size for reserve.
  indices.clear();
  indices.reserve(static_cast<std::size_t>(std::max(0, samples - 1)) * 6);
  for (int i = 0; i + 1 < samples; ++i) {
    const int a = 2 * i;
    indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
}

// Range check for the refresh methods, which use it only for its throw.
std::size_t CheckedSample(int sample, int count) {
  if (sample < 0 || sample >= count) throw std::out_of_range("Sample index outside the mesh");
  return static_cast<std::size_t>(sample);
}

// Hands back the same reference so that a constructor can check the spline and take its address in
// one initialiser. The generators keep that pointer, so the spline has to outlive them.
const TerrainSpline& NonEmpty(const TerrainSpline& spline) {
  if (spline.SplinePointsCount() == 0) throw TerrainException("Empty spline.");
  return spline;
}

}  // namespace

void TerrainMesh::RecalculateBounds() {
  if (Vertices.empty()) {
    Bounds = {};
    return;
  }
  // Starts from a real vertex rather than from zero, otherwise a mesh far from the origin would
  // get bounds stretched to include it.
  Bounds.min = Bounds.max = Vertices.front();
  for (const Vector3& v : Vertices) {
    Bounds.min = {std::min(Bounds.min.x, v.x), std::min(Bounds.min.y, v.y), std::min(Bounds.min.z, v.z)};
    Bounds.max = {std::max(Bounds.max.x, v.x), std::max(Bounds.max.y, v.y), std::max(Bounds.max.z, v.z)};
  }
}

void TerrainMesh::Clear() {
  Vertices.clear();
  Uvs.clear();
  Normals.clear();
  Indices.clear();
  Bounds = {};
}

// Needed whenever the sample count has changed, since the two vertex-only methods below leave the
// renderer's indices alone.
void TerrainMesh::ApplyTo(engine::MeshRenderer& renderer) const {
  ApplyVerticesTo(renderer);
  renderer.SetIndices(Indices);
}

void TerrainMesh::ApplyVerticesTo(engine::MeshRenderer& renderer) const {
  renderer.SetVertices(Vertices);
  renderer.SetUvs(Uvs);
}

// Uploads only the vertex pairs of samples firstSample to lastSample, both included. Samples 3 to
// 5 become 6 vertices starting at vertex 6. If the renderer holds arrays of another size, or the
// range is reversed or outside the mesh, all vertices are sent instead.
void TerrainMesh::ApplySampleVerticesTo(engine::MeshRenderer& renderer, int firstSample, int lastSample) const {
  const bool sameSize = renderer.GetVertices().size() == Vertices.size() && renderer.GetUvs().size() == Uvs.size() &&
                        Uvs.size() == Vertices.size();
  // The sign and order checks come first, so lastSample is known not to be negative when it is
  // cast to an unsigned type. Sample 5 owns vertices 10 and 11, so it needs at least 12 vertices.
  if (!sameSize || firstSample < 0 || lastSample < firstSample ||
      static_cast<std::size_t>(lastSample) * 2 + 1 >= Vertices.size()) {
    ApplyVerticesTo(renderer);
    return;
  }
  const auto first = static_cast<std::size_t>(firstSample) * 2;
  const auto count = static_cast<std::size_t>(lastSample - firstSample + 1) * 2;
  renderer.UpdateVertexRange(first, std::span(Vertices).subspan(first, count), std::span(Uvs).subspan(first, count));
}

// ---- body ----

TerrainMeshGenerator::TerrainMeshGenerator(const TerrainSpline& spline, float height, Vector2 tileSizeUnits)
    : spline_(&NonEmpty(spline)),
      height_(height),
      tile_(tileSizeUnits),
      top_(spline.SplinePoints().front().Position.y),
      bottom_(top_ - height) {
  mesh_.Name = MeshName;
}

void TerrainMeshGenerator::GenerateMesh() {
  if (generated_) throw TerrainException("Mesh has already generated.");
  const int count = spline_->SplinePointsCount();
  const auto vertices = static_cast<std::size_t>(count) * 2;
  mesh_.Vertices.assign(vertices, Vector3{});
  mesh_.Uvs.assign(vertices, Vector2{});
  mesh_.Normals.assign(vertices, kFacingCamera);
  // The odd, bottom vertices are written only here. Refreshes go through SetTop and touch only the
  // even ones, so the lower edge keeps its place however the surface moves.
  for (int i = 0; i < count; ++i) {
    SetTop(i);
    const float x = spline_->SplinePoints()[static_cast<std::size_t>(i)].Position.x;
    mesh_.Vertices[static_cast<std::size_t>(2 * i + 1)] = {x, bottom_, 0.0f};
    mesh_.Uvs[static_cast<std::size_t>(2 * i + 1)] = TileUv(x, bottom_);
  }
  FillQuadIndices(mesh_.Indices, count);
  mesh_.RecalculateBounds();
  generated_ = true;
}

void TerrainMeshGenerator::SetTop(int sample) {
  const Vector2 p = spline_->SplinePoints()[static_cast<std::size_t>(sample)].Position;
  mesh_.Vertices[static_cast<std::size_t>(2 * sample)] = {p.x, p.y, 0.0f};
  mesh_.Uvs[static_cast<std::size_t>(2 * sample)] = TileUv(p.x, p.y);
}

// Every index is checked before the first write, so a bad one throws with the mesh unchanged.
// Before GenerateMesh or after Dispose the count is 0, and any listed index throws.
void TerrainMeshGenerator::RefreshPoints(const std::vector<int>& indices) {
  const int count = static_cast<int>(mesh_.Vertices.size() / 2);
  for (int i : indices) CheckedSample(i, count);
  for (int i : indices) SetTop(i);
}

void TerrainMeshGenerator::RefreshAllPoints() {
  const int count = static_cast<int>(mesh_.Vertices.size() / 2);
  for (int i = 0; i < count; ++i) SetTop(i);
}

void TerrainMeshGenerator::Dispose() {
  mesh_.Clear();
  generated_ = false;
}

// ---- welder ----

void OutlineVertexesWelder::SetStartSegment(Vector2 from, Vector2 to) {
  surface_.clear();
  outline_.clear();
  fixed_.clear();
  AddSegment(from, to);
}

// Adds one sample's pair: `from` on the surface and `to` on the inner edge. The three arrays grow
// together, so one index means the same sample in each.
void OutlineVertexesWelder::AddSegment(Vector2 from, Vector2 to) {
  surface_.push_back(from);
  outline_.push_back(to);
  fixed_.push_back(false);
}

// Solves a0 + r * t = b0 + s * u and accepts t and u from 0 to 1, so touching end points count as
// a crossing. For (0,0)-(2,0) and (1,-1)-(1,1) the denominator is 4, t and u are both 0.5 and the
// crossing is (1,0).
bool OutlineVertexesWelder::SegmentsIntersect(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, Vector2& crossing) {
  const Vector2 r = a1 - a0;
  const Vector2 s = b1 - b0;
  const float denominator = Cross(r, s);
  // The limit scales with the segment lengths, so the parallel test does not depend on the size of
  // the coordinates. With <= a segment of zero length also ends here, before the division by zero.
  if (std::fabs(denominator) <= std::numeric_limits<float>::epsilon() * (r.SqrMagnitude() + s.SqrMagnitude())) {
    return false;
  }
  const Vector2 q = b0 - a0;
  const float t = Cross(q, s) / denominator;
  const float u = Cross(q, r) / denominator;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  crossing = a0 + r * t;
  return true;
}

void OutlineVertexesWelder::Calculate() {
  // For each segment k (from the start) the farthest later segment j that crosses it folds the loop
  // between them. Segments are kept in buckets over X, so a query tests only the segments whose X
  // range meets its own instead of every later one; moved vertices put their segments in again.
  const int n = static_cast<int>(outline_.size());
  // The smallest possible loop needs segment 1-0 and segment 2-3, hence four points.
  if (n < 4) return;
  auto at = [this](int i) -> Vector2& { return outline_[static_cast<std::size_t>(i)]; };
  float low = std::numeric_limits<float>::infinity(), high = -low;
  for (const Vector2& p : outline_)
    if (std::isfinite(p.x)) {
      low = std::min(low, p.x);
      high = std::max(high, p.x);
    }
  // With no finite X at all, low is still above high, and the range falls back to zero width. The
  // lower limit on the bucket width below then prevents a division by zero, as it does when all X
  // are equal.
  if (!(low <= high)) low = high = 0.0f;
  const int bucketCount = std::max(1, n / 2);
  const float width = std::max((high - low) / static_cast<float>(bucketCount), 1e-6f);
  // Ten points over X 0 to 20 give 5 buckets of width 4, so X 9 falls in bucket 2. The clamp comes
  // before the cast to int, so an X beyond either end lands in the outermost bucket.
  const auto bucketOf = [&](float x) {
    const float f = std::floor((x - low) / width);
    return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(bucketCount - 1)));
  };
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(bucketCount));
  std::vector<int> anywhere;  // segments with a coordinate that is not finite: tested by every query
  // Both stored segments and queries are widened by 1% of a bucket, so segments that meet right at
  // a bucket border are not missed through rounding.
  const float slack = width * 0.01f;
  const auto insert = [&](int j) {
    const Vector2 a = at(j), b = at(j + 1);
    if (!std::isfinite(a.x) || !std::isfinite(b.x) || !std::isfinite(a.y) || !std::isfinite(b.y)) {
      anywhere.push_back(j);
      return;
    }
    for (int bucket = bucketOf(std::min(a.x, b.x) - slack), last = bucketOf(std::max(a.x, b.x) + slack);
         bucket <= last; ++bucket)
      buckets[static_cast<std::size_t>(bucket)].push_back(j);
  };
  // Segment j runs from point j to j + 1, so n - 2 is the last one. Segment 1 is left out because
  // a query only looks at j above k, and k starts at 1.
  for (int j = 2; j <= n - 2; ++j) insert(j);
  std::vector<int> seen(static_cast<std::size_t>(n), 0);
  int stamp = 0;
  // Point 0 and the last point are never moved, as k starts at 1 and j ends at n - 2. A fold marks
  // everything from k to best as fixed, so the scan takes up again after best and folds do not
  // overlap.
  for (int k = 1; k < n - 2; ++k) {
    if (fixed_[static_cast<std::size_t>(k)]) continue;
    ++stamp;
    int best = -1;
    Vector2 crossing;
    const auto test = [&](int j) {
      // A segment can lie in several buckets, and the stamp of the current k lets it be tested
      // once. Anything not beyond the best hit so far is skipped, as only the farthest crossing
      // counts. Positions are read at test time, so an entry left in an old bucket is still judged
      // by where its segment is now.
      if (j <= k || j > n - 2 || j <= best || fixed_[static_cast<std::size_t>(j)] ||
          seen[static_cast<std::size_t>(j)] == stamp)
        return;
      seen[static_cast<std::size_t>(j)] = stamp;
      Vector2 point;
      if (SegmentsIntersect(at(k), at(k - 1), at(j), at(j + 1), point)) {
        best = j;
        crossing = point;
      }
    };
    const Vector2 a = at(k), b = at(k - 1);
    if (std::isfinite(a.x) && std::isfinite(b.x) && std::isfinite(a.y) && std::isfinite(b.y)) {
      for (int bucket = bucketOf(std::min(a.x, b.x) - slack), last = bucketOf(std::max(a.x, b.x) + slack);
           bucket <= last; ++bucket)
        for (int j : buckets[static_cast<std::size_t>(bucket)]) test(j);
      for (int j : anywhere) test(j);
    } else {
      // A query with a non-finite end has no bucket range, so all later segments are tried from
      // the far end. The first hit is then the farthest, and the rest are rejected.
      for (int j = n - 2; j > k; --j) test(j);
    }
    if (best < 0) continue;
    // The loop collapses onto a short spur from the crossing to the centre and back. With k = 3
    // and best = 7, points 3 and 7 take the crossing, point 5 the centre (half-way between its old
    // place and the crossing), and points 4 and 6, where g is 0.5, lie midway between the two.
    const Vector2 middle = at((k + best) / 2);
    at(k) = crossing;
    at(best) = crossing;
    fixed_[static_cast<std::size_t>(k)] = true;
    fixed_[static_cast<std::size_t>(best)] = true;
    const Vector2 centre = (middle + crossing) * 0.5f;
    const float mid = static_cast<float>(k + best) * 0.5f;
    const float half = static_cast<float>(best - k) * 0.5f;
    for (int j = best - 1; j >= k + 1; --j) {
      if (fixed_[static_cast<std::size_t>(j)]) continue;
      const float g = std::fabs((static_cast<float>(j) - mid) / half);
      at(j) = centre * (1.0f - g) + crossing * g;
      fixed_[static_cast<std::size_t>(j)] = true;
    }
    // Moved vertices: the open segments ending at them are put in again where they lie now.
    for (int j = best - 1; j >= k - 1; --j)
      if (j >= 2 && j <= n - 2 && !fixed_[static_cast<std::size_t>(j)]) insert(j);
  }
}

// ---- surface strip ----

SplineMeshGenerator::SplineMeshGenerator(const TerrainSpline& spline, float thickness, float textureAspectRatio,
                                         float uvIncrementalLinePosition)
    : spline_(&NonEmpty(spline)),
      thickness_(thickness),
      aspect_(textureAspectRatio),
      uv_line_position_(uvIncrementalLinePosition) {
  mesh_.Name = MeshName;
}

float SplineMeshGenerator::AngleCorrection(int sample) const {
  const auto& points = spline_->SplinePoints();
  const int count = static_cast<int>(points.size());
  if (sample <= 0 || sample >= count - 1) return DefaultAngleCorrection;
  const auto s = static_cast<std::size_t>(sample);
  const Vector2 p = points[s].Position;
  const Vector2 toPrevious = points[s - 1].Position - p;
  const Vector2 toNext = points[s + 1].Position - p;
  const float lengths = std::sqrt(toPrevious.SqrMagnitude() * toNext.SqrMagnitude());
  // Coincident samples have no angle: treat them as the sharpest spike.
  if (!(lengths > 1e-15f)) return MaxAngleCorrection;
  // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
  const float cosine = std::clamp(Dot(toPrevious, toNext) / lengths, -1.0f, 1.0f);
  const float degrees = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
  const float sine = std::fabs(std::sin(degrees * std::numbers::pi_v<float> / 180.0f * 0.5f));
  // Catches a sine at or near zero before the division below.
  if (sine * MaxAngleCorrection <= 1.0f) return MaxAngleCorrection;
  return std::min(1.0f / sine, MaxAngleCorrection);
}

Vector2 SplineMeshGenerator::OffsetDirection(int sample) const {
  const auto& points = spline_->SplinePoints();
  const auto s = static_cast<std::size_t>(sample);
  const Vector2 own = points[s].Normal;
  // The first sample has no predecessor to blend with, so the early return also keeps s - 1 from
  // wrapping round.
  if (sample == 0 || sample == static_cast<int>(points.size()) - 1) return own;
  // Half-way spherical blend of two unit vectors: the normalised sum (opposite ones keep this normal).
  const Vector2 sum = points[s - 1].Normal + own;
  const float length = sum.Magnitude();
  if (!(length > 1e-6f)) return own;
  return sum / length;
}

// The inner vertex depends on both neighbours, through the angle and the blended normal, but only
// this sample's own pair is written.
void SplineMeshGenerator::SetSampleVertices(int sample) {
  const Vector2 p = spline_->SplinePoints()[static_cast<std::size_t>(sample)].Position;
  const Vector2 inner = p - OffsetDirection(sample) * (thickness_ * AngleCorrection(sample));
  mesh_.Vertices[static_cast<std::size_t>(2 * sample)] = {p.x, p.y, 0.0f};
  mesh_.Vertices[static_cast<std::size_t>(2 * sample + 1)] = {inner.x, inner.y, 0.0f};
}

void SplineMeshGenerator::GenerateMesh() {
  if (generated_) throw TerrainException("Mesh has already generated.");
  const int count = spline_->SplinePointsCount();
  const auto vertices = static_cast<std::size_t>(count) * 2;
  mesh_.Vertices.assign(vertices, Vector3{});
  mesh_.Uvs.assign(vertices, Vector2{});
  mesh_.Normals.assign(vertices, kFacingCamera);
  for (int i = 0; i < count; ++i) SetSampleVertices(i);

  auto vertex = [this](int v) { return mesh_.Vertices[static_cast<std::size_t>(v)].XY(); };
  OutlineVertexesWelder welder;
  // The welder gets the whole inner edge in sample order before Calculate, and only its interior
  // points are copied back, because the two ends never move.
  welder.SetStartSegment(vertex(0), vertex(1));
  for (int i = 1; i < count; ++i) welder.AddSegment(vertex(2 * i), vertex(2 * i + 1));
  welder.Calculate();
  for (int i = 1; i <= count - 2; ++i) {
    const Vector2 o = welder.GetPosition(i);
    mesh_.Vertices[static_cast<std::size_t>(2 * i + 1)] = {o.x, o.y, 0.0f};
  }

  auto across = [&](int i) {
    const Vector2 surface = vertex(2 * i);
    return surface + (vertex(2 * i + 1) - surface) * uv_line_position_;
  };
  // Runs after welding, as the lengths are measured between the final vertices, along a line
  // uv_line_position_ of the way from surface to inner edge. The inner vertex takes U before the
  // step and the surface vertex after it: with steps of 2 and an aspect of 0.5, sample 1 gets 0
  // and 1, sample 2 gets 1 and 2.
  uvw_ = 0.0f;
  for (int i = 1; i <= count - 2; ++i) {
    mesh_.Uvs[static_cast<std::size_t>(2 * i + 1)] = {uvw_, 0.0f};
    uvw_ += (across(i) - across(i - 1)).Magnitude() * aspect_;
    mesh_.Uvs[static_cast<std::size_t>(2 * i)] = {uvw_, 1.0f};
  }

  FillQuadIndices(mesh_.Indices, count);
  mesh_.RecalculateBounds();
  bounds_stale_ = false;
  generated_ = true;
}

// Places the listed samples straight from the offset, without the welder, and keeps their UVs.
// Because neighbours shape each inner vertex, the list has to include the samples next to a moved
// one if theirs are to follow.
void SplineMeshGenerator::RefreshPoints(const std::vector<int>& indices) {
  const int count = static_cast<int>(mesh_.Vertices.size() / 2);
  for (int i : indices) CheckedSample(i, count);
  for (int i : indices) SetSampleVertices(i);
  if (!indices.empty()) bounds_stale_ = true;
}

// Bounds are recomputed on reading, so several refreshes in a row cost one pass over the vertices.
// This const method therefore writes to the mesh, and concurrent first reads after a refresh would
// need a lock.
const TerrainMesh& SplineMeshGenerator::GeneratedMesh() const {
  if (bounds_stale_) {
    mesh_.RecalculateBounds();
    bounds_stale_ = false;
  }
  return mesh_;
}

void SplineMeshGenerator::Dispose() {
  mesh_.Clear();
  bounds_stale_ = false;
  generated_ = false;
}

// ---- bottom ----

BottomMeshGenerator::BottomMeshGenerator(float digBottomPosition, float levelBottomPosition, float leftBorder,
                                         float rightBorder, Vector2 bottomTileSizeUnits)
    : top_(digBottomPosition),
      bottom_(levelBottomPosition),
      left_(leftBorder),
      right_(rightBorder),
      tile_(bottomTileSizeUnits) {
  mesh_.Name = MeshName;
}

void BottomMeshGenerator::GenerateMesh() {
  if (generated_) throw TerrainException("Mesh has already generated.");
  // Corner order is top left, top right, bottom left, bottom right, not the pairs of the other
  // meshes, so the indices below are written out by hand.
  mesh_.Vertices = {{left_, top_, 0.0f}, {right_, top_, 0.0f}, {left_, bottom_, 0.0f}, {right_, bottom_, 0.0f}};
  // Negative when the bottom lies below the top: from -10 to -30 with a tile height of 5, V runs
  // from 0 to -4. U follows world X, so both tile sizes must be non-zero.
  const float depth = bottom_ - top_;
  mesh_.Uvs = {{left_ / tile_.x, 0.0f},
               {right_ / tile_.x, 0.0f},
               {left_ / tile_.x, depth / tile_.y},
               {right_ / tile_.x, depth / tile_.y}};
  mesh_.Normals.assign(MeshVerticesCount, kFacingCamera);
  mesh_.Indices = {0, 1, 2, 1, 3, 2};
  mesh_.RecalculateBounds();
  generated_ = true;
}

void BottomMeshGenerator::Dispose() {
  mesh_.Clear();
  generated_ = false;
}

}  // namespace quillmoor::terrain
