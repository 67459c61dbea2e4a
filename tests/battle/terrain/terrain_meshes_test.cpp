/*
 * Checks the three generators that turn the sampled ground into meshes: the body hanging down to a
 * level bottom, the strip of fixed thickness along the surface, and the quad below. Body and strip
 * store two vertices per sample, the surface one at 2i and its partner at 2i + 1, which the index
 * arithmetic in these tests relies on. A mesh is generated once, then refreshed by lists of sample
 * indices after the ground has moved, and finally copied to a renderer. The welder that removes
 * loops from the strip's inner edge is tested alone against a slow reference.
 */
#include "battle/terrain/terrain_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::FlatCurve;

// Ten samples at x = 0 … 9 on a flat ground at height 3.
class TerrainMeshesTest : public ::testing::Test {
 protected:
  void SetUp() override { TerrainRefreshDataPool::Reset(); }

  // Refreshes the spline with the full list of samples, but no mesh: a generator shows the new
  // height only after its own refresh, and the tests use that gap to see which vertices a refresh
  // touches.
  void MoveSample(int i, float y) {
    spline_.SplinePoints()[static_cast<std::size_t>(i)].Position.y = y;
    std::vector<int> all;
    for (int k = 0; k < spline_.SplinePointsCount(); ++k) all.push_back(k);
    spline_.Refresh(all);
  }
  Vector2 Sample(int i) const { return spline_.SplinePoints()[static_cast<std::size_t>(i)].Position; }

  // Must stay declared before the spline, which is built from it in the member initializers.
  engine::BezierCurve curve_ = FlatCurve(10.0f, 3.0f);
  TerrainSpline spline_{curve_, 1.0f};
};

// A NaN in a component fails here too, since no comparison with NaN holds.
void ExpectVector(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
void ExpectVector(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(TerrainMeshesTest, BodyHangsEverySampleDownToTheBottomTiledByWorldPosition) {
  ASSERT_EQ(spline_.SplinePointsCount(), 10);
  MoveSample(4, 5.0f);
  TerrainMeshGenerator body(spline_, 5.0f, {20.0f, 10.0f});
  body.GenerateMesh();
  const TerrainMesh& mesh = body.GeneratedMesh();
  EXPECT_EQ(mesh.Name, "Terrain_Mesh");
  // The top stays at 3 although sample 4 stands at 5, so it is not the highest point. The bottom
  // is the top less the depth of 5, that is -2.
  EXPECT_FLOAT_EQ(body.TopPosition(), 3.0f);
  EXPECT_FLOAT_EQ(body.BottomPosition(), -2.0f);
  ASSERT_EQ(mesh.Vertices.size(), 20u);
  ASSERT_EQ(mesh.Uvs.size(), 20u);
  ExpectVector(mesh.Vertices[8], {4.0f, 5.0f, 0.0f});
  // Texture coordinates are world position over tile size: 4 / 20 = 0.2 and 5 / 10 = 0.5, and
  // below the ground -2 / 10 = -0.2.
  ExpectVector(mesh.Uvs[8], {0.2f, 0.5f});
  ExpectVector(mesh.Vertices[9], {4.0f, -2.0f, 0.0f});
  ExpectVector(mesh.Uvs[9], {0.2f, -0.2f});
  // Nine segments between ten samples, two triangles each: 9 * 6 = 54.
  ASSERT_EQ(mesh.Indices.size(), 54u);
  // The second segment joins samples 1 and 2, with surface vertices 2 and 4 and bottom vertices 3
  // and 5. Both triangles wind the same way.
  EXPECT_EQ(std::vector<int>(mesh.Indices.begin() + 6, mesh.Indices.begin() + 12),
            (std::vector<int>{2, 4, 3, 3, 4, 5}));
  for (const Vector3& n : mesh.Normals) EXPECT_EQ(n, Vector3(0.0f, 0.0f, -1.0f));
  ExpectVector(mesh.Bounds.min, {0.0f, -2.0f, 0.0f});
  ExpectVector(mesh.Bounds.max, {9.0f, 5.0f, 0.0f});
  EXPECT_THROW(
      {
        try {
          body.GenerateMesh();
        } catch (const TerrainException& e) {
          // The message is checked here and the exception thrown on, so that the outer macro can
          // check its type.
          EXPECT_STREQ(e.what(), "Mesh has already generated.");
          throw;
        }
      },
      TerrainException);
}

TEST_F(TerrainMeshesTest, BodyRefreshRewritesOnlyTheListedTopVertices) {
  TerrainMeshGenerator body(spline_, 5.0f, {20.0f, 10.0f});
  body.GenerateMesh();
  // A copy, because the generator rewrites its own mesh in place during the refresh.
  const TerrainMesh before = body.GeneratedMesh();
  MoveSample(3, 1.0f);
  MoveSample(6, 0.5f);
  body.RefreshPoints({3});
  const TerrainMesh& after = body.GeneratedMesh();
  for (std::size_t v = 0; v < after.Vertices.size(); ++v) {
    // Vertex 6 is the surface vertex of sample 3. Sample 6 has moved as well but is not listed, so
    // its vertex 12 must still equal the old one.
    if (v == 6) continue;
    EXPECT_EQ(after.Vertices[v], before.Vertices[v]) << v;
    EXPECT_EQ(after.Uvs[v], before.Uvs[v]) << v;
  }
  ExpectVector(after.Vertices[6], {3.0f, 1.0f, 0.0f});
  ExpectVector(after.Uvs[6], {0.15f, 0.1f});
  // A bad index is refused before anything moves.
  EXPECT_THROW(body.RefreshPoints({6, 10}), std::out_of_range);
  // Sample 6 was valid and came first in the refused list; had the indices been checked while
  // writing, its vertex would have moved already.
  EXPECT_EQ(body.GeneratedMesh().Vertices[12], before.Vertices[12]);
  body.RefreshAllPoints();
  ExpectVector(body.GeneratedMesh().Vertices[12], {6.0f, 0.5f, 0.0f});
  body.RefreshMeshBounds();
  // Samples 3 and 6 are now lower than the rest, so the highest point is still the flat ground at
  // 3.
  EXPECT_FLOAT_EQ(body.GeneratedMesh().Bounds.max.y, 3.0f);

  engine::SceneManager::Reset();
  auto renderer = engine::GameObject::Create("Body")->AddComponent<engine::MeshRenderer>();
  body.GeneratedMesh().ApplyTo(*renderer);
  EXPECT_EQ(renderer->GetVertices(), body.GeneratedMesh().Vertices);
  EXPECT_EQ(renderer->GetUvs(), body.GeneratedMesh().Uvs);
  EXPECT_EQ(renderer->GetIndices(), body.GeneratedMesh().Indices);
  engine::SceneManager::Reset();
}

TEST_F(TerrainMeshesTest, FlatStripHasExactThicknessAndUGrowsAlongTheLine) {
  // Thickness 2 puts the inner edge at 3 - 2 = 1, and each step of one unit adds 0.5 to u.
  SplineMeshGenerator strip(spline_, 2.0f, 0.5f, 0.5f);
  strip.GenerateMesh();
  const TerrainMesh& mesh = strip.GeneratedMesh();
  EXPECT_EQ(mesh.Name, "Spline_Mesh");
  ASSERT_EQ(mesh.Vertices.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(strip.AngleCorrection(i), 1.0f) << i;
    ExpectVector(mesh.Vertices[static_cast<std::size_t>(2 * i)], {static_cast<float>(i), 3.0f, 0.0f});
    ExpectVector(mesh.Vertices[static_cast<std::size_t>(2 * i + 1)], {static_cast<float>(i), 1.0f, 0.0f});
  }
  // Inner vertex: u before the step; surface vertex: u after it. The two ends keep (0, 0).
  ExpectVector(mesh.Uvs[3], {0.0f, 0.0f});
  ExpectVector(mesh.Uvs[2], {0.5f, 1.0f});
  ExpectVector(mesh.Uvs[5], {0.5f, 0.0f});
  ExpectVector(mesh.Uvs[4], {1.0f, 1.0f});
  // Sample 8 is the last one before the end: eight steps of 0.5 give 4. The surface edge has v = 1
  // and the inner edge v = 0.
  ExpectVector(mesh.Uvs[16], {4.0f, 1.0f});
  ExpectVector(mesh.Uvs[0], {0.0f, 0.0f});
  ExpectVector(mesh.Uvs[18], {0.0f, 0.0f});
  EXPECT_EQ(mesh.Indices.size(), 54u);
}

// The factor lengthens the offset at a corner so that the strip keeps its thickness on both sides.
// The expected values fit 1 / sin of half the angle between the neighbours: 1 for a straight line,
// the root of 2 for a right angle. The spike would give about 200, hence the clamp, and a
// coincident neighbour has no direction at all and gets the same limit.
TEST_F(TerrainMeshesTest, MiterFactorFollowsTheCornerAndIsClampedAtSpikes) {
  struct Case {
    const char* name;
    Vector2 next;
    float expected;
  };
  // Samples 4 (-1, 0) and 5 at the origin; sample 6 varies.
  const Case cases[] = {
      {"straight", {1.0f, 0.0f}, 1.0f},
      {"right angle", {0.0f, 1.0f}, std::sqrt(2.0f)},
      {"spike", {-1.0f, 0.01f}, SplineMeshGenerator::MaxAngleCorrection},
      {"coincident", {0.0f, 0.0f}, SplineMeshGenerator::MaxAngleCorrection},
  };
  for (const Case& c : cases) {
    auto& points = spline_.SplinePoints();
    points[4].Position = {-1.0f, 0.0f};
    points[5].Position = {0.0f, 0.0f};
    points[6].Position = c.next;
    // Built after the samples are placed, one strip per case. The factor can be asked for without
    // generating the mesh.
    SplineMeshGenerator strip(spline_, 1.0f, 1.0f, 0.5f);
    EXPECT_NEAR(strip.AngleCorrection(5), c.expected, 1e-4f) << c.name;
  }
}

TEST_F(TerrainMeshesTest, SpikeAndPitGiveFiniteStripWithAnUntangledInnerEdge) {
  MoveSample(5, -3.0f);  // a narrow crater, two samples wide
  MoveSample(6, -3.0f);
  MoveSample(2, 9.0f);  // a narrow spike
  SplineMeshGenerator strip(spline_, 3.0f, 1.0f, 0.5f);
  strip.GenerateMesh();
  const TerrainMesh& mesh = strip.GeneratedMesh();
  for (std::size_t v = 0; v < mesh.Vertices.size(); ++v) {
    EXPECT_TRUE(std::isfinite(mesh.Vertices[v].x) && std::isfinite(mesh.Vertices[v].y)) << v;
    EXPECT_TRUE(std::isfinite(mesh.Uvs[v].x)) << v;
  }
  for (int i = 1; i < 9; ++i) {
    const Vector2 offset = mesh.Vertices[static_cast<std::size_t>(2 * i + 1)].XY() - Sample(i);
    // Even a folded vertex may lie no farther from its sample than the thickness times the largest
    // corner factor. The small margin is for rounding.
    EXPECT_LE(offset.Magnitude(), 3.0f * SplineMeshGenerator::MaxAngleCorrection + 1e-3f) << i;
  }
  // No two inner segments cross properly once welded (folded ones only touch at their crossing point).
  auto inner = [&](int i) { return mesh.Vertices[static_cast<std::size_t>(2 * i + 1)].XY(); };
  for (int a = 0; a + 1 < 10; ++a) {
    // Starts two segments on, since neighbouring segments share a vertex and would always meet.
    for (int b = a + 2; b + 1 < 10; ++b) {
      Vector2 x;
      if (!OutlineVertexesWelder::SegmentsIntersect(inner(a), inner(a + 1), inner(b), inner(b + 1), x)) continue;
      // Folded vertices lie on the crossing point itself, so a meeting at a segment's end is
      // allowed; one in the middle of both segments means a loop was left.
      const bool atEnd = (x - inner(a)).Magnitude() < 1e-3f || (x - inner(a + 1)).Magnitude() < 1e-3f ||
                         (x - inner(b)).Magnitude() < 1e-3f || (x - inner(b + 1)).Magnitude() < 1e-3f;
      EXPECT_TRUE(atEnd) << a << " crosses " << b;
    }
  }
  // The weld did act: recomputing without it (a refresh) moves some inner vertex.
  const TerrainMesh welded = mesh;
  // The refresh recomputes the listed samples without welding. The inner lambda reads the
  // generator's live mesh, so from here on it sees the new vertices, while the copy above keeps
  // the welded ones.
  strip.RefreshPoints({1, 2, 3, 4, 5, 6, 7, 8});
  bool moved = false;
  for (int i = 1; i < 9; ++i) moved = moved || !(inner(i) == welded.Vertices[static_cast<std::size_t>(2 * i + 1)].XY());
  EXPECT_TRUE(moved);
}

// The plain weld: for every segment every later one, from the far end (the reference).
std::vector<Vector2> WeldByScanningEverySegment(std::vector<Vector2> outline) {
  const int n = static_cast<int>(outline.size());
  std::vector<bool> fixed(outline.size(), false);
  auto at = [&](int i) -> Vector2& { return outline[static_cast<std::size_t>(i)]; };
  // Segment k - 1 to k is tested against segments j to j + 1. With k from 1 and j up to n - 2, the
  // first and last vertices never move. The count is signed, so an outline too short for a loop
  // skips the body.
  for (int k = 1; k < n - 2; ++k) {
    // A vertex placed by an earlier fold is final: it neither starts a new fold nor is moved by
    // one.
    if (fixed[static_cast<std::size_t>(k)]) continue;
    bool found = false;
    Vector2 crossing, centre;
    float mid = 0.0f, half = 1.0f;
    // Going down from the far end, the first crossing found closes the widest loop starting at k,
    // and the same pass then folds the vertices inside it.
    for (int j = n - 2; j >= k + 1; --j) {
      if (fixed[static_cast<std::size_t>(j)]) continue;
      if (!found) {
        if (!OutlineVertexesWelder::SegmentsIntersect(at(k), at(k - 1), at(j), at(j + 1), crossing)) continue;
        // Read before the ends are overwritten: when j is k + 1, the middle index is k itself.
        const Vector2 middle = at((k + j) / 2);
        at(k) = crossing;
        at(j) = crossing;
        fixed[static_cast<std::size_t>(k)] = fixed[static_cast<std::size_t>(j)] = true;
        centre = (middle + crossing) * 0.5f;
        mid = static_cast<float>(k + j) * 0.5f;
        // At least 0.5, since j is greater than k, so the division below is defined.
        half = static_cast<float>(j - k) * 0.5f;
        found = true;
      } else {
        // The weight is 0 at the middle of the loop and 1 at its ends, so the inner vertices line
        // up between the centre and the crossing. For k = 1 and j = 3, vertex 2 has weight 0 and
        // lands on the centre.
        const float g = std::fabs((static_cast<float>(j) - mid) / half);
        at(j) = centre * (1.0f - g) + crossing * g;
        fixed[static_cast<std::size_t>(j)] = true;
      }
    }
  }
  return outline;
}

TEST(OutlineVertexesWelderTest, WeldEqualsTheScanOfEverySegmentOnLoopyOutlines) {
  struct Case {
    const char* name;
    int samples;
    float spikes;  // how high the jagged samples jump
    float thickness;
  };
  const Case cases[] = {{"gentle", 400, 0.2f, 1.0f}, {"jagged", 400, 3.0f, 2.0f}, {"cliffs", 1200, 8.0f, 3.0f},
                        {"tiny", 5, 4.0f, 2.0f}};
  for (const Case& c : cases) {
    // The inner edge of a strip along a jagged ground: sample offset along its normal, so each
    // spike makes the edge loop over itself.
    unsigned seed = 12345u;
    // A fixed generator, reseeded for each case, gives the same ground on every run. Overflow
    // wraps as unsigned arithmetic does, and the upper 24 bits fit a float exactly, so the result
    // is at least 0 and below 1.
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Vector2> ground;
    // The first draw makes about one sample in five a spike and the second sets its height; the
    // others stay at 0.
    for (int i = 0; i < c.samples; ++i) ground.push_back({i * 0.25f, next() < 0.2f ? next() * c.spikes : 0.0f});
    std::vector<Vector2> outline;
    for (int i = 0; i < c.samples; ++i) {
      // At the ends the missing neighbour is replaced by the sample itself. The two points are
      // still at least 0.25 apart in x, so the normal has a length to divide by.
      const Vector2 a = ground[static_cast<std::size_t>(std::max(i - 1, 0))];
      const Vector2 b = ground[static_cast<std::size_t>(std::min(i + 1, c.samples - 1))];
      Vector2 normal{-(b.y - a.y), b.x - a.x};
      normal = normal / normal.Magnitude();
      // The normal points upwards, so subtracting it puts the edge below the ground.
      outline.push_back(ground[static_cast<std::size_t>(i)] - normal * c.thickness);
    }
    OutlineVertexesWelder welder;
    // The start segment is set first, the others follow in order along the outline, and positions
    // are read after Calculate.
    welder.SetStartSegment(ground[0], outline[0]);
    for (std::size_t i = 1; i < outline.size(); ++i) welder.AddSegment(ground[i], outline[i]);
    welder.Calculate();
    const std::vector<Vector2> expected = WeldByScanningEverySegment(outline);
    int moved = 0;
    for (int i = 0; i < welder.Count(); ++i) {
      // Exact equality, not a tolerance: the welder has to find the same folds in the same order
      // and do the same arithmetic as the reference.
      ASSERT_EQ(welder.GetPosition(i), expected[static_cast<std::size_t>(i)]) << c.name << " vertex " << i;
      moved += welder.GetPosition(i) == outline[static_cast<std::size_t>(i)] ? 0 : 1;
    }
    // The gentle and tiny outlines may have no loop at all. For the others a welder that did
    // nothing must not pass.
    if (c.spikes > 1.0f && c.samples > 100) {
      EXPECT_GT(moved, 0) << c.name << ": the outline had loops to fold";
    }
  }
}

TEST(OutlineVertexesWelderTest, LoopIsFoldedIntoAVAtTheCrossing) {
  OutlineVertexesWelder welder;
  // The segment from (0, 0) to (4, 0) is crossed at (2, 0) by the one from (2, 1) to (2, -1), so
  // vertices 1 to 3 form the loop.
  const std::vector<Vector2> outline = {{0, 0}, {4, 0}, {3, 1}, {2, 1}, {2, -1}, {5, -1}, {6, -1}};
  welder.SetStartSegment({0, 1}, outline[0]);
  for (std::size_t i = 1; i < outline.size(); ++i) welder.AddSegment({0, 1}, outline[i]);
  welder.Calculate();
  const Vector2 crossing{2, 0};
  ExpectVector(welder.GetPosition(1), crossing);
  ExpectVector(welder.GetPosition(3), crossing);
  // The vertex inside the loop goes to the centre between the middle vertex and the crossing.
  ExpectVector(welder.GetPosition(2), (outline[2] + crossing) * 0.5f);
  for (int i : {0, 4, 5, 6}) ExpectVector(welder.GetPosition(i), outline[static_cast<std::size_t>(i)]);
}

TEST_F(TerrainMeshesTest, StripRefreshRewritesOnlyTheListedSamples) {
  SplineMeshGenerator strip(spline_, 2.0f, 1.0f, 0.5f);
  strip.GenerateMesh();
  const TerrainMesh before = strip.GeneratedMesh();
  MoveSample(3, 4.0f);
  strip.RefreshPoints({3});
  const TerrainMesh& after = strip.GeneratedMesh();
  for (std::size_t v = 0; v < after.Vertices.size(); ++v) {
    // Both vertices of sample 3 may change. Those of samples 2 and 4 stay, although the corners
    // there have changed too, because they are not listed.
    if (v != 6 && v != 7) {
      EXPECT_EQ(after.Vertices[v], before.Vertices[v]) << v;
    }
  }
  // The line has grown longer, yet u keeps the values from generation; moving them would shift the
  // texture along the rest of the strip.
  EXPECT_EQ(after.Uvs, before.Uvs);
  ExpectVector(after.Vertices[6], {3.0f, 4.0f, 0.0f});
  // The refresh has brought the bounds up to date by itself.
  EXPECT_FLOAT_EQ(after.Bounds.max.y, 4.0f);
  EXPECT_THROW(strip.RefreshPoints({-1}), std::out_of_range);
}

// A refresh keeps the bounds without walking every vertex: they must stay what the walk gives,
// also when the vertex that held a bound moves back inside.
TEST_F(TerrainMeshesTest, StripBoundsAfterARefreshAreTheWalkOverEveryVertex) {
  SplineMeshGenerator strip(spline_, 2.0f, 1.0f, 0.5f);
  strip.GenerateMesh();
  struct Step {
    int sample;
    float y;
  };
  // The steps raise the top and lower it partly, dig below the bottom and fill it again, do the
  // same at both ends, then pass through NaN. Each step starts from the ground the one before
  // left.
  const Step steps[] = {{3, 4.0f},   {3, 3.5f},  {4, -6.0f}, {4, 3.0f}, {0, 9.0f},
                        {9, -9.0f},  {0, 3.0f},  {9, 3.0f},  {5, 3.0f}, {2, std::nanf("")},
                        {2, 3.0f}};
  for (const Step& step : steps) {
    MoveSample(step.sample, step.y);
    // Neighbours are listed because their corners change with the sample. At the ends the clamping
    // repeats an index, as in 0, 0, 1, so a list may hold duplicates.
    strip.RefreshPoints({std::max(step.sample - 1, 0), step.sample, std::min(step.sample + 1, 9)});
    // Recalculated on a copy, so the bounds kept by the strip stay as the refresh left them.
    TerrainMesh walked = strip.GeneratedMesh();
    walked.RecalculateBounds();
    const foundation::Bounds& kept = strip.GeneratedMesh().Bounds;
    // The refresh has still run with the NaN; the next step checks that the bounds recover once
    // the sample is a number again.
    if (std::isnan(step.y)) continue;  // the walk's own answer depends on order there
    EXPECT_EQ(kept.min, walked.Bounds.min) << step.sample << " to " << step.y;
    EXPECT_EQ(kept.max, walked.Bounds.max) << step.sample << " to " << step.y;
  }
}

// The renderer gets only the refreshed stretch when it holds the mesh's arrays, all of them otherwise.
TEST_F(TerrainMeshesTest, AppliedStretchLeavesTheRendererEqualToTheMesh) {
  engine::SceneManager::Reset();
  TerrainMeshGenerator body(spline_, 5.0f, {20.0f, 10.0f});
  body.GenerateMesh();
  auto renderer = engine::GameObject::Create("Body")->AddComponent<engine::MeshRenderer>();
  // The full copy comes first: it gives the renderer arrays of the mesh's size, which writing a
  // stretch depends on.
  body.GeneratedMesh().ApplyTo(*renderer);
  MoveSample(4, 1.0f);
  MoveSample(5, 0.5f);
  body.RefreshPoints({4, 5});
  // Sample indices with both ends included: 4 to 5 covers vertices 8 to 11.
  body.GeneratedMesh().ApplySampleVerticesTo(*renderer, 4, 5);
  EXPECT_EQ(renderer->GetVertices(), body.GeneratedMesh().Vertices);
  EXPECT_EQ(renderer->GetUvs(), body.GeneratedMesh().Uvs);

  renderer->Clear();  // arrays of another size: the whole mesh goes over
  body.GeneratedMesh().ApplySampleVerticesTo(*renderer, 4, 5);
  EXPECT_EQ(renderer->GetVertices(), body.GeneratedMesh().Vertices);
  EXPECT_EQ(renderer->GetUvs(), body.GeneratedMesh().Uvs);
  // A stretch past the end is not written piecemeal either.
  EXPECT_FALSE(renderer->UpdateVertexRange(renderer->GetVertices().size() - 1, body.GeneratedMesh().Vertices,
                                           body.GeneratedMesh().Uvs));
  // The refused call must leave the arrays as they were, not fill them up to their end.
  EXPECT_EQ(renderer->GetVertices(), body.GeneratedMesh().Vertices);
  engine::SceneManager::Reset();
}

TEST_F(TerrainMeshesTest, BottomIsOneTiledQuad) {
  BottomMeshGenerator bottom(-4.0f, -14.0f, 0.0f, 40.0f, {20.0f, 10.0f});
  bottom.GenerateMesh();
  const TerrainMesh& mesh = bottom.GeneratedMesh();
  EXPECT_EQ(mesh.Name, "Bottom_Terrain_Mesh");
  ASSERT_EQ(mesh.Vertices.size(), static_cast<std::size_t>(BottomMeshGenerator::MeshVerticesCount));
  ExpectVector(mesh.Vertices[1], {40.0f, -4.0f, 0.0f});
  ExpectVector(mesh.Vertices[2], {0.0f, -14.0f, 0.0f});
  ExpectVector(mesh.Uvs[1], {2.0f, 0.0f});
  // The quad is 40 wide and 10 high, so it takes 40 / 20 = 2 tiles across and 10 / 10 = 1 down.
  // Here v starts at 0 on the quad's upper edge, not at world height 0 as in the body.
  ExpectVector(mesh.Uvs[3], {2.0f, -1.0f});
  // Vertices run left to right, upper edge first; both triangles wind the same way as the body's.
  EXPECT_EQ(mesh.Indices, (std::vector<int>{0, 1, 2, 1, 3, 2}));
  EXPECT_THROW(bottom.GenerateMesh(), TerrainException);
  bottom.Dispose();
  // Disposing empties the arrays and also clears the generated state.
  EXPECT_TRUE(bottom.GeneratedMesh().Vertices.empty());
  EXPECT_FALSE(bottom.IsGenerated());
}

TEST_F(TerrainMeshesTest, EmptyGroundIsRefused) {
  // Both constructors must throw, so no generator ever exists for a ground without samples.
  spline_.SplinePoints().clear();
  EXPECT_THROW(TerrainMeshGenerator(spline_, 5.0f, {20.0f, 10.0f}), TerrainException);
  EXPECT_THROW(SplineMeshGenerator(spline_, 2.0f, 1.0f, 0.5f), TerrainException);
}

}  // namespace
}  // namespace quillmoor::terrain
