#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/detail/physics_internal.h"
#include "physics_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

float Area(const std::vector<std::vector<Vector2>>& pieces) {
  float total = 0.0f;
  for (const auto& piece : pieces) total += SignedDoubleArea(piece) * 0.5f;
  return total;
}

void ExpectConvexPieces(const std::vector<std::vector<Vector2>>& pieces) {
  for (const auto& piece : pieces) {
    ASSERT_GE(piece.size(), 3u);
    ASSERT_LE(piece.size(), 8u);
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
      EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-4f) << "reflex vertex";
    }
  }
}

// A "U": two arms and a floor, with a notch between the arms. Clockwise on purpose.
const std::vector<Vector2> kU = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};

TEST(PolygonDecompositionTest, SplitsConcaveOutlinesIntoConvexPiecesOfTheSameArea) {
  auto pieces = DecomposePolygon(kU);
  ExpectConvexPieces(pieces);
  EXPECT_GE(pieces.size(), 2u);
  EXPECT_NEAR(Area(pieces), 7.0f, 1e-4f);

  // A ground chunk: 81 wavy samples over 20 units and two bottom corners.
  std::vector<Vector2> chunk;
  for (int i = 0; i <= 80; ++i) chunk.push_back({i * 0.25f, 5.0f + std::sin(i * 0.3f) + (i == 40 ? -3.0f : 0.0f)});
  chunk.push_back({20, 0});
  chunk.push_back({0, 0});
  pieces = DecomposePolygon(chunk);
  ExpectConvexPieces(pieces);
  EXPECT_NEAR(Area(pieces), std::fabs(SignedDoubleArea(chunk)) * 0.5f, 1e-2f);
}

// Whether a point lies in one of the pieces (edges included).
bool Covered(const std::vector<std::vector<Vector2>>& pieces, Vector2 p) {
  for (const auto& piece : pieces) {
    bool inside = true;
    for (std::size_t i = 0; i < piece.size() && inside; ++i) {
      const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
      inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= -1e-4f;
    }
    if (inside) return true;
  }
  return false;
}

TEST(PolygonDecompositionTest, HeightFieldColumnsMergeIntoConvexPiecesCoveringTheOutline) {
  struct Case {
    const char* name;
    std::vector<Vector2> tops;  // left to right
  };
  std::vector<Vector2> wavy, hill, saw, flat;
  for (int i = 0; i <= 80; ++i) {
    const float x = i * 0.25f;
    wavy.push_back({x, 5.0f + std::sin(i * 0.3f) + (i == 40 ? -3.0f : 0.0f)});
    hill.push_back({x, 8.0f - 0.02f * (x - 10.0f) * (x - 10.0f)});
    saw.push_back({x, i % 2 == 0 ? 4.0f : 6.0f});
    flat.push_back({x, 3.0f});
  }
  const Case cases[] = {{"wavy", wavy}, {"hill", hill}, {"saw", saw}, {"flat", flat}, {"one column", {{0, 1}, {1, 2}}}};
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      std::vector<Vector2> outline = c.tops;
      if (reversed) std::reverse(outline.begin(), outline.end());
      outline.push_back({outline.back().x, 0});
      outline.push_back({outline.front().x, 0});
      std::vector<std::vector<Vector2>> pieces;
      ASSERT_TRUE(DecomposeHeightField(outline, pieces)) << c.name;
      ExpectConvexPieces(pieces);
      for (const auto& piece : pieces) EXPECT_GT(SignedDoubleArea(piece), 0.0f) << c.name << ": counter-clockwise";
      EXPECT_NEAR(Area(pieces), std::fabs(SignedDoubleArea(outline)) * 0.5f, 1e-3f) << c.name;
      // Points just inside the outline under every top segment are covered.
      for (std::size_t i = 0; i + 1 < c.tops.size(); ++i) {
        const Vector2 mid = (c.tops[i] + c.tops[i + 1]) * 0.5f;
        EXPECT_TRUE(Covered(pieces, {mid.x, mid.y - 0.01f})) << c.name << " column " << i;
        EXPECT_TRUE(Covered(pieces, {mid.x, 0.01f})) << c.name << " column " << i;
        EXPECT_FALSE(Covered(pieces, {mid.x, std::max(c.tops[i].y, c.tops[i + 1].y) + 0.01f})) << c.name;
      }
    }
  }
  // A convex stretch merges (the hill: 6 samples a piece), a saw tooth cannot (one column each).
  std::vector<std::vector<Vector2>> pieces;
  std::vector<Vector2> outline = hill;
  outline.push_back({20, 0});
  outline.push_back({0, 0});
  ASSERT_TRUE(DecomposeHeightField(outline, pieces));
  EXPECT_EQ(pieces.size(), 16u);
  pieces.clear();
  outline = saw;
  outline.push_back({20, 0});
  outline.push_back({0, 0});
  ASSERT_TRUE(DecomposeHeightField(outline, pieces));
  EXPECT_LE(pieces.size(), 80u);
  EXPECT_GE(pieces.size(), 40u);
}

TEST(PolygonDecompositionTest, MovingSamplesChangesOnlyThePiecesOfTheirBlocks) {
  std::vector<Vector2> outline;
  for (int i = 0; i <= 80; ++i) outline.push_back({i * 0.25f, 5.0f + std::sin(i * 0.3f)});
  outline.push_back({20, 0});
  outline.push_back({0, 0});
  std::vector<std::vector<Vector2>> before, after;
  ASSERT_TRUE(DecomposeHeightField(outline, before));
  for (int i = 40; i <= 43; ++i) outline[static_cast<std::size_t>(i)].y -= 1.5f;  // a small crater
  ASSERT_TRUE(DecomposeHeightField(outline, after));
  // Blocks are 5 columns: samples 40…43 lie in the columns of blocks 7 and 8 (samples 35…45).
  int changed = 0;
  for (const auto& piece : after) {
    if (std::find(before.begin(), before.end(), piece) != before.end()) continue;
    ++changed;
    for (const Vector2& p : piece) {
      EXPECT_GE(p.x, 35 * 0.25f);
      EXPECT_LE(p.x, 45 * 0.25f);
    }
  }
  EXPECT_GT(changed, 0);
}

// The pieces around some samples are the whole split's pieces that start within the X span
// answered, bit for bit, in either winding; the span starts and ends on block boundaries.
TEST(PolygonDecompositionTest, ThePiecesAroundSomeSamplesAreTheWholeSplitsPiecesOverTheirBlocks) {
  std::vector<Vector2> wavy, saw;
  for (int i = 0; i <= 80; ++i) {
    wavy.push_back({i * 0.25f, 5.0f + std::sin(i * 0.3f)});
    saw.push_back({i * 0.25f, i % 2 == 0 ? 4.0f : 6.0f + 0.01f * static_cast<float>(i)});
  }
  // Left-to-right sample ranges: inside a block, on a block's first and last sample, across
  // blocks, the ends of the ground, one sample.
  const std::pair<std::size_t, std::size_t> ranges[] = {{41, 43}, {40, 40}, {45, 45}, {39, 46}, {0, 0},
                                                        {0, 7},   {76, 80}, {80, 80}, {79, 79}, {5, 75}};
  for (const auto* tops : {&wavy, &saw}) {
    for (const bool reversed : {false, true}) {
      std::vector<Vector2> outline = *tops;
      if (reversed) std::reverse(outline.begin(), outline.end());
      outline.push_back({outline.back().x, 0});
      outline.push_back({outline.front().x, 0});
      std::vector<std::vector<Vector2>> whole;
      ASSERT_TRUE(DecomposeHeightField(outline, whole));
      for (const auto& [low, high] : ranges) {
        SCOPED_TRACE(::testing::Message() << (tops == &wavy ? "wavy " : "saw ") << reversed << " " << low << ".." << high);
        const std::size_t first = reversed ? 80 - high : low, last = reversed ? 80 - low : high;
        std::vector<Vector2> points;
        std::vector<std::size_t> ends;
        float fromX = -1.0f, toX = -1.0f;
        ASSERT_TRUE(DecomposeHeightFieldAround(outline, first, last, points, ends, fromX, toX));
        EXPECT_EQ(std::fmod(fromX, 1.25f), 0.0f) << "a block's first sample";
        EXPECT_TRUE(std::fmod(toX, 1.25f) == 0.0f || toX == 20.0f) << "a block's last sample";
        EXPECT_LE(fromX, low * 0.25f);
        EXPECT_GE(toX, high * 0.25f);
        std::vector<std::vector<Vector2>> expected;
        for (const auto& piece : whole)
          if (piece.front().x >= fromX && piece.front().x < toX) expected.push_back(piece);
        std::vector<std::vector<Vector2>> around;
        for (std::size_t k = 0; k < ends.size(); ++k)
          around.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(k == 0 ? 0 : ends[k - 1]),
                              points.begin() + static_cast<std::ptrdiff_t>(ends[k]));
        EXPECT_EQ(around, expected);
        // Every piece that differs once the samples move lies in that span.
        std::vector<Vector2> moved = outline;
        for (std::size_t i = first; i <= last; ++i) moved[i].y += 0.3f * std::sin(static_cast<float>(i));
        std::vector<std::vector<Vector2>> after;
        ASSERT_TRUE(DecomposeHeightField(moved, after));
        for (const auto& piece : after)
          if (std::find(whole.begin(), whole.end(), piece) == whole.end()) {
            EXPECT_GE(piece.front().x, fromX);
            EXPECT_LT(piece.front().x, toX);
          }
      }
      std::vector<Vector2> points;
      std::vector<std::size_t> ends;
      float fromX = 0.0f, toX = 0.0f;
      EXPECT_FALSE(DecomposeHeightFieldAround(outline, 81, 81, points, ends, fromX, toX)) << "a bottom corner";
      EXPECT_FALSE(DecomposeHeightFieldAround(outline, 10, 9, points, ends, fromX, toX)) << "no sample";
      EXPECT_THAT(points, IsEmpty());
    }
  }
  std::vector<Vector2> points;
  std::vector<std::size_t> ends;
  float fromX = 0.0f, toX = 0.0f;
  EXPECT_FALSE(DecomposeHeightFieldAround(kU, 1, 2, points, ends, fromX, toX));
}

// Moved samples of an outline that was a height field: the polygons around them and the answer are
// those of the whole test on the outline with its offset added, whenever the moved samples can tell;
// moves that break the height field (a sample at or below the bottom, X running back or standing
// still) are refused.
TEST(PolygonDecompositionTest, MovedSamplesOfAHeightFieldAnswerAsTheWholeTestOfTheOffsetOutline) {
  struct Move {
    const char* name;
    std::size_t low, high;  // left to right
    float dx, dy;
  };
  const Move moves[] = {{"smooth", 30, 47, 0.0f, 0.02f},
                        {"crater", 38, 44, 0.0f, -1.5f},
                        {"one sample", 45, 45, 0.0f, 0.7f},
                        {"to the bottom", 20, 20, 0.0f, -5.0f},
                        {"below the bottom", 20, 22, 0.0f, -9.0f},
                        {"onto its right neighbour", 60, 60, 0.25f, 0.0f},
                        {"past its left neighbour", 60, 60, -0.3f, 0.0f},
                        {"a run sideways", 50, 55, 0.1f, 0.0f},
                        {"first sample", 0, 2, 0.0f, 0.4f},
                        {"first sample alone", 0, 0, 0.0f, -0.3f},
                        {"first sample sideways", 0, 0, 0.1f, 0.0f},
                        {"second sample", 1, 3, 0.0f, 0.4f},
                        {"second sample sideways", 1, 1, 0.1f, 0.0f},
                        {"second past the third", 1, 1, 0.3f, 0.0f},
                        {"second back past the first", 1, 1, -0.3f, 0.0f},
                        {"first to the bottom", 0, 1, 0.0f, -9.0f},
                        {"third sample", 2, 3, 0.0f, 0.4f},
                        {"last sample", 77, 80, 0.0f, -0.6f},
                        {"last but one", 77, 79, 0.0f, -0.6f},
                        {"last past the corner", 80, 80, 0.1f, 0.0f}};
  const Vector2 offsets[] = {{0.0f, 0.0f}, {0.37f, -2.5f}, {-1000.0f, 0.001f}};
  for (const bool reversed : {false, true}) {
    for (const Vector2 offset : offsets) {
      for (const Move& move : moves) {
        SCOPED_TRACE(::testing::Message() << move.name << ", reversed " << reversed << ", offset " << offset.x);
        std::vector<Vector2> outline;
        for (int i = 0; i <= 80; ++i) outline.push_back({i * 0.25f, 5.0f + std::sin(i * 0.3f)});
        if (reversed) std::reverse(outline.begin(), outline.end());
        outline.push_back({outline.back().x, 0});
        outline.push_back({outline.front().x, 0});
        const std::size_t first = reversed ? 80 - move.high : move.low, last = reversed ? 80 - move.low : move.high;
        for (std::size_t i = first; i <= last; ++i) {
          outline[i].x += move.dx;
          outline[i].y += move.dy;
        }
        std::vector<Vector2> withOffset;
        for (const Vector2& p : outline) withOffset.push_back(p + offset);
        std::vector<Vector2> expectedPoints, points;
        std::vector<std::size_t> expectedEnds, ends;
        float expectedFrom = -1.0f, expectedTo = -1.0f, fromX = -1.0f, toX = -1.0f;
        const bool expected = DecomposeHeightFieldAround(withOffset, first, last, expectedPoints, expectedEnds,
                                                         expectedFrom, expectedTo);
        const bool moved = DecomposeMovedHeightFieldAround(outline, offset, first, last, points, ends, fromX, toX);
        EXPECT_EQ(moved, expected);
        if (moved) {
          EXPECT_EQ(points, expectedPoints);
          EXPECT_EQ(ends, expectedEnds);
          EXPECT_EQ(fromX, expectedFrom);
          EXPECT_EQ(toX, expectedTo);
        } else {
          EXPECT_THAT(points, IsEmpty());
          EXPECT_THAT(ends, IsEmpty());
        }
      }
    }
  }
}

TEST(PolygonDecompositionTest, OutlinesThatAreNoHeightFieldAreLeftToTheGeneralSplit) {
  const std::vector<std::vector<Vector2>> cases = {
      kU,
      {{0, 2}, {1, 3}, {0.5f, 4}, {2, 2}, {2, 0}, {0, 0}},  // an overhang: X runs back
      {{0, 2}, {1, -1}, {2, 2}, {2, 0}, {0, 0}},            // a sample below the bottom
      {{0, 2}, {1, 3}, {2, 2}, {2, 0}, {0.5f, 0}},          // a bottom corner off the first sample
      {{0, 2}, {1, 3}, {2, 0}},
  };
  for (const auto& outline : cases) {
    std::vector<std::vector<Vector2>> pieces;
    EXPECT_FALSE(DecomposeHeightField(outline, pieces));
    EXPECT_THAT(pieces, IsEmpty());
  }
}

TEST(PolygonDecompositionTest, DegenerateOutlinesGiveNoPiece) {
  const std::vector<std::vector<Vector2>> cases = {
      {},
      {{0, 0}, {1, 1}},
      {{0, 0}, {1, 0}, {2, 0}},                // flat
      {{0, 0}, {1, 0}, {1, 0}, {1.0001f, 0}},  // repeated points
  };
  for (const auto& outline : cases) EXPECT_THAT(DecomposePolygon(outline), IsEmpty());
  // Repeats and collinear points in a real outline are dropped, not fatal.
  auto pieces = DecomposePolygon(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].size(), 4u);
}

TEST_F(PhysicsTest, ConcavePolygonColliderHasAnInsideButNotInItsNotch) {
  auto polygon = Make<PolygonCollider2D>("U", {10, 0});
  polygon->SetPoints(kU);
  EXPECT_GE(polygon->GetShapeCount(), 2);
  std::vector<Collider2D*> found;
  EXPECT_THAT((PhysicsWorld::OverlapPoint({10.5f, 2.5f}, {}, found), Names(found)), ElementsAre("U"));  // arm
  EXPECT_THAT((PhysicsWorld::OverlapPoint({11.5f, 0.5f}, {}, found), Names(found)), ElementsAre("U"));  // floor
  EXPECT_EQ(PhysicsWorld::OverlapPoint({11.5f, 2.0f}, {}, found), 0);                                   // notch
  EXPECT_EQ(PhysicsWorld::OverlapCircle({11.5f, 2.2f}, 0.4f, {}, found), 0);

  // A ray down the notch stops on the floor, once, although the floor may be several pieces.
  std::vector<RaycastHit2D> hits;
  ASSERT_EQ(PhysicsWorld::RaycastAll({11.5f, 5}, {0, -1}, 10, {}, hits), 1);
  EXPECT_NEAR(hits[0].point.y, 1.0f, 1e-4f);
  // A circle cast starting in the arm reports it at distance 0.
  ASSERT_EQ(PhysicsWorld::CircleCastAll({10.5f, 2.5f}, 0.1f, {1, 0}, 5, {}, hits), 1);
  EXPECT_EQ(hits[0].distance, 0.0f);
  // Inside, the closest point is the point itself; in the notch it is on the floor.
  EXPECT_EQ(polygon->ClosestPoint({10.5f, 2.5f}), Vector2(10.5f, 2.5f));
  EXPECT_NEAR(polygon->ClosestPoint({11.5f, 1.2f}).y, 1.0f, 1e-4f);

  // New points rebuild the shapes.
  polygon->SetPoints(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(polygon->GetShapeCount(), 1);
  EXPECT_EQ(PhysicsWorld::OverlapPoint({10.5f, 2.5f}), nullptr);
  polygon->SetPoints(std::vector<Vector2>{{0, 0}, {1, 0}});
  EXPECT_EQ(polygon->GetShapeCount(), 0);
}

// A chunk of ground rebuilt crater after crater (most pieces kept, some made again) must be the
// solid a collider built from the final outline at once is.
TEST_F(PhysicsTest, RebuiltGroundChunkIsTheSolidOfAFreshBuild) {
  std::vector<Vector2> outline;
  for (int i = 0; i <= 80; ++i) outline.push_back({i * 0.25f, 5.0f + std::sin(i * 0.3f)});
  outline.push_back({20, 0});
  outline.push_back({0, 0});
  auto rebuilt = Make<PolygonCollider2D>("Rebuilt", {0, 0});
  rebuilt->SetPoints(outline);
  // Craters, a raise back to the old height (the old pieces come again) and one at an end.
  const struct {
    int first, last;
    float dy;
  } steps[] = {{30, 45, -2.0f}, {30, 45, 2.0f}, {38, 40, -1.0f}, {0, 6, -3.0f}, {70, 80, -4.0f}, {10, 20, -0.5f}};
  std::vector<Collider2D*> found;
  for (const auto& step : steps) {
    for (int i = step.first; i <= step.last; ++i) outline[static_cast<std::size_t>(i)].y += step.dy;
    rebuilt->SetPoints(outline);
    auto fresh = Make<PolygonCollider2D>("Fresh", {0, 0});
    fresh->SetPoints(outline);
    EXPECT_EQ(rebuilt->GetShapeCount(), fresh->GetShapeCount()) << step.first;
    EXPECT_EQ(rebuilt->GetBounds().center, fresh->GetBounds().center) << step.first;
    EXPECT_EQ(rebuilt->GetBounds().size, fresh->GetBounds().size) << step.first;
    for (float x = 0.1f; x < 20.0f; x += 0.37f)
      for (float y = 0.2f; y < 7.0f; y += 0.29f) {
        EXPECT_EQ(rebuilt->OverlapPoint({x, y}), fresh->OverlapPoint({x, y})) << x << ", " << y;
        const Vector2 above{x, 7.5f};
        EXPECT_EQ(rebuilt->ClosestPoint(above), fresh->ClosestPoint(above)) << x;
      }
    // The world finds the pieces where they are now (a piece given a new shape keeps its leaf in
    // the broad phase): a ray down and a circle at the surface meet both colliders alike.
    for (float x = 0.1f; x < 20.0f; x += 0.37f) {
      std::vector<RaycastHit2D> hits;
      ASSERT_EQ(PhysicsWorld::RaycastAll({x, 8.0f}, {0, -1}, 10.0f, {}, hits), 2) << x;
      EXPECT_EQ(hits[0].distance, hits[1].distance) << x;
      const float surface = 8.0f - hits[0].distance;
      EXPECT_EQ(PhysicsWorld::OverlapCircle({x, surface + 0.05f}, 0.1f, {}, found), 2) << x;
      const int near = PhysicsWorld::OverlapCircle({x, surface + 0.3f}, 0.25f, {}, found);
      EXPECT_TRUE(near == 0 || near == 2) << x;
    }
    DestroyImmediate(fresh->GetGameObject());
  }
}

// A crater keeps the fixture of every ground piece whose shape it did not change (no new leaf, no
// pair search for those), whether the pieces' first corners run left to right, as on the ground,
// or right to left, as under a mirrored parent.
TEST_F(PhysicsTest, ReshapedGroundChunkKeepsTheFixturesOfItsUnchangedPieces) {
  using Shape = std::vector<std::pair<float, float>>;
  const auto shapes = [](const Collider2D& collider) {
    std::vector<std::pair<const b2Fixture*, Shape>> out;
    for (b2Fixture* fixture : physics_detail::Access::FixturesOf(collider)) {
      const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
      Shape shape;
      for (int v = 0; v < polygon->m_count; ++v) shape.emplace_back(polygon->m_vertices[v].x, polygon->m_vertices[v].y);
      out.emplace_back(fixture, std::move(shape));
    }
    return out;
  };
  for (const float xScale : {1.0f, -1.0f}) {
    SCOPED_TRACE(xScale);
    std::vector<Vector2> outline;
    for (int i = 0; i <= 80; ++i) outline.push_back({i * 0.25f, 8.0f - 0.02f * (i * 0.25f - 10.0f) * (i * 0.25f - 10.0f)});
    outline.push_back({20, 0});
    outline.push_back({0, 0});
    auto ground = Make<PolygonCollider2D>("Ground", {0, 0});
    ground->GetTransform().SetLocalScale(Vector3(xScale, 1.0f, 1.0f));
    ground->SetPoints(outline);
    const auto before = shapes(*ground);
    // A bowl in the middle: its columns change, the hill's pieces either side do not.
    for (int i = 36; i <= 44; ++i) outline[static_cast<std::size_t>(i)].y -= 1.0f + 0.05f * static_cast<float>((i - 40) * (i - 40));
    ground->SetPoints(outline);
    const auto after = shapes(*ground);
    int kept = 0;
    for (const auto& [fixture, shape] : after) {
      const auto same = std::find_if(before.begin(), before.end(), [&](const auto& old) { return old.second == shape; });
      if (same == before.end()) continue;
      EXPECT_EQ(fixture, same->first) << "an unchanged piece was made again";
      ++kept;
    }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, static_cast<int>(after.size()));
    DestroyImmediate(ground->GetGameObject());
  }
}

// Samples of a ground chunk moving in place (the ground under a driving tank) rebuild only the
// pieces around them; the collider must end up with the fixtures a whole rebuild gives: the same
// fixtures kept in the same slots, the same shapes bit for bit, the same broad-phase boxes. The whole
// rebuild is reached by writing the points field and calling Rebuild.
TEST_F(PhysicsTest, GroundSamplesMovedInPlaceRebuildAsTheWholeChunkDoes) {
  RegisterPhysicsComponents();
  const auto* info = ComponentRegistry::Find("PolygonCollider2D");
  ASSERT_NE(info, nullptr);
  struct Built {
    std::vector<const b2Fixture*> fixtures;
    std::vector<int> keptFrom;  // per slot, the slot the fixture had before, or -1
    std::vector<std::vector<float>> shapes;
  };
  const auto read = [](const Collider2D& collider, const Built* before) {
    Built out;
    for (b2Fixture* fixture : physics_detail::Access::FixturesOf(collider)) {
      const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
      std::vector<float> shape{static_cast<float>(polygon->m_count), polygon->m_centroid.x, polygon->m_centroid.y,
                               polygon->m_radius};
      for (int v = 0; v < polygon->m_count; ++v)
        shape.insert(shape.end(), {polygon->m_vertices[v].x, polygon->m_vertices[v].y, polygon->m_normals[v].x,
                                   polygon->m_normals[v].y});
      const b2AABB& box = fixture->GetAABB(0);
      shape.insert(shape.end(), {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y});
      // A reshaped fixture's box is the one Box2D would give its shape.
      b2AABB fresh;
      polygon->ComputeAABB(&fresh, fixture->GetBody()->GetTransform(), 0);
      EXPECT_EQ(std::vector<float>({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y}),
                std::vector<float>({fresh.lowerBound.x, fresh.lowerBound.y, fresh.upperBound.x, fresh.upperBound.y}));
      out.shapes.push_back(std::move(shape));
      int from = -1;
      if (before != nullptr)
        for (std::size_t k = 0; k < before->fixtures.size(); ++k)
          if (before->fixtures[k] == fixture) from = static_cast<int>(k);
      out.keptFrom.push_back(from);
      out.fixtures.push_back(fixture);
    }
    return out;
  };
  // A driving body's smoothing, a crater, samples at both ends and on block boundaries, a sample
  // pushed below the bottom (no height field: both take the general split) and back, a sample
  // moved sideways, nothing moved, and a bottom corner moved.
  struct Step {
    const char* name;
    int first, last;
    float dx, dy;
  };
  const Step steps[] = {{"smooth", 30, 47, 0.0f, 0.01f}, {"smooth on", 31, 48, 0.0f, -0.013f},
                        {"crater", 38, 44, -0.0f, -1.5f},  {"first sample", 0, 3, 0.0f, 0.4f},
                        {"last sample", 77, 80, 0.0f, -0.6f}, {"block boundary", 45, 45, 0.0f, 0.7f},
                        {"below the bottom", 20, 20, 0.0f, -9.0f}, {"back above", 20, 20, 0.0f, 9.0f},
                        {"sideways", 60, 60, 0.05f, 0.0f},      {"past its neighbour", 60, 60, -0.35f, 0.0f},
                        {"back in order", 60, 60, 0.35f, 0.0f},  {"nothing", 0, -1, 0.0f, 0.0f},
                        {"bottom corner", 81, 81, 0.0f, 0.5f},  {"smooth again", 50, 67, 0.0f, 0.02f}};
  for (const bool reversed : {false, true}) {
    for (const auto& [xScale, offset] : {std::pair{1.0f, Vector2{}}, std::pair{-1.0f, Vector2{}},
                                         std::pair{1.0f, Vector2{0.37f, -2.5f}}}) {
      SCOPED_TRACE(::testing::Message() << "reversed " << reversed << ", x scale " << xScale << ", offset "
                                        << offset.x);
      std::vector<Vector2> outline;
      for (int i = 0; i <= 80; ++i) outline.push_back({i * 0.25f, 5.0f + std::sin(i * 0.3f) + 0.3f * std::sin(i * 1.7f)});
      if (reversed) std::reverse(outline.begin(), outline.end());
      outline.push_back({outline.back().x, 0});
      outline.push_back({outline.front().x, 0});
      auto inPlace = Make<PolygonCollider2D>("InPlace", {0, 0});
      auto whole = Make<PolygonCollider2D>("Whole", {0, 0});
      for (auto* collider : {inPlace.get(), whole.get()}) {
        collider->GetTransform().SetLocalScale(Vector3(xScale, 1.0f, 1.0f));
        collider->SetOffset(offset);
        collider->SetPoints(outline);
      }
      Built inPlaceBuilt = read(*inPlace, nullptr), wholeBuilt = read(*whole, nullptr);
      for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = step.first; i <= step.last; ++i) {
          auto& point = outline[static_cast<std::size_t>(reversed && i <= 80 ? 80 - i : i)];
          point.x += step.dx;
          point.y += step.dy * (1.0f + 0.1f * static_cast<float>(i % 3));
        }
        inPlace->SetPoints(outline);
        nlohmann::json json = nlohmann::json::array();
        for (const Vector2& p : outline) json.push_back({p.x, p.y});
        ReadContext context("test", false);
        info->FindField("points")->read(*whole, json, context);
        whole->Rebuild();
        const Built inPlaceAfter = read(*inPlace, &inPlaceBuilt), wholeAfter = read(*whole, &wholeBuilt);
        EXPECT_EQ(inPlaceAfter.keptFrom, wholeAfter.keptFrom);
        EXPECT_EQ(inPlaceAfter.shapes, wholeAfter.shapes);
        inPlaceBuilt = inPlaceAfter;
        wholeBuilt = wholeAfter;
        // The world answers both alike.
        for (float x = 0.1f; x < 20.0f; x += 0.37f) {
          std::vector<RaycastHit2D> hits;
          const float at = (x + offset.x) * xScale;
          const int count = PhysicsWorld::RaycastAll({at, 12.0f}, {0, -1}, 20.0f, {}, hits);
          ASSERT_GE(count, 2) << x;
          EXPECT_EQ(count % 2, 0) << x;
          EXPECT_EQ(hits[0].distance, hits[1].distance) << x;
          EXPECT_EQ(hits[0].point, hits[1].point) << x;
          std::vector<Collider2D*> found;
          EXPECT_EQ(PhysicsWorld::OverlapPoint({at, 12.0f - hits[0].distance - 0.01f}, {}, found), 2) << x;
        }
      }
      DestroyImmediate(inPlace->GetGameObject());
      DestroyImmediate(whole->GetGameObject());
    }
  }
}

// A collider that only moves keeps its fixtures wherever it is, far from the world's origin too,
// where its points' rounding once read as a change of the shape on its body; a real change of that
// shape (a scale, a place under its body) still makes them again. Fixtures are marked by a density
// that a new one would not have. Each collider is found where it now is, and not where it was.
TEST_F(PhysicsTest, CollidersThatOnlyMoveKeepTheirFixturesAndRealShapeChangesRebuildThem) {
  const auto mark = [](const Collider2D& collider) {
    for (b2Fixture* fixture : physics_detail::Access::FixturesOf(collider)) fixture->SetDensity(3.0f);
  };
  const auto kept = [](const Collider2D& collider) {
    bool all = collider.GetShapeCount() > 0;
    for (const b2Fixture* fixture : physics_detail::Access::FixturesOf(collider)) all = all && fixture->GetDensity() == 3.0f;
    return all;
  };
  const auto at = [](Vector2 point) {
    std::vector<Collider2D*> found;
    PhysicsWorld::OverlapPoint(point, {}, found);
    return Names(found);
  };
  auto shell = Circle("Shell", {1000.3f, 250.7f}, 0.2f);
  auto turret = GameObject::Create("Turret");
  turret->GetTransform().SetPositionAndRotation({-800.0f, 300.0f, 0.0f}, 30.0f);
  auto barrel = GameObject::Create("Barrel", &turret->GetTransform());
  barrel->GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
  auto box = barrel->AddComponent<BoxCollider2D>();
  box->SetSize({1.0f, 0.5f});
  auto carrier = GameObject::Create("Carrier");
  carrier->GetTransform().SetPosition({600.0f, -400.0f, 0.0f});
  carrier->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto rider = GameObject::Create("Rider", &carrier->GetTransform());
  rider->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  auto wheel = rider->AddComponent<CircleCollider2D>();
  wheel->SetRadius(0.5f);
  const auto barrelCentre = [&] { return barrel->GetTransform().GetPosition().XY(); };
  const auto wheelCentre = [&] { return rider->GetTransform().GetPosition().XY(); };
  struct Change {
    const char* what;
    std::function<void()> change;
    bool shellKept, boxKept, wheelKept;
  };
  const Change changes[] = {
      {"nothing", [] {}, true, true, true},
      {"every one moves",
       [&] {
         shell->GetTransform().SetPosition(shell->GetTransform().GetPosition() + Vector3(0.37f, -0.11f, 0.0f));
         turret->GetTransform().SetPosition(turret->GetTransform().GetPosition() + Vector3(-0.53f, 0.29f, 0.0f));
         carrier->GetTransform().SetPosition(carrier->GetTransform().GetPosition() + Vector3(0.71f, 0.13f, 0.0f));
       },
       true, true, true},
      {"the shell turns", [&] { shell->GetTransform().SetRotation(23.0f); }, true, true, true},
      {"the turret tilts", [&] { turret->GetTransform().SetRotation(30.7f); }, true, true, true},
      {"the carrier turns", [&] { carrier->GetTransform().SetRotation(12.0f); }, true, true, true},
      {"the turret grows", [&] { turret->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f}); }, true, false, true},
      {"the shell grows", [&] { shell->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f}); }, false, true, true},
      {"the rider slides on its carrier", [&] { rider->GetTransform().SetLocalPosition({0.5f, 2.0f, 0.0f}); }, true,
       true, false},
      {"the turret stretches", [&] { turret->GetTransform().SetLocalScale({1.5f, 1.0f, 1.0f}); }, true, false, true},
      {"the turret deepens", [&] { turret->GetTransform().SetLocalScale({1.5f, 1.0f, 3.0f}); }, true, true, true},
      {"the turret moves after", [&] { turret->GetTransform().SetPosition({-801.0f, 300.5f, 0.0f}); }, true, true,
       true},
  };
  for (int round = 0; round < 3; ++round) {
    for (const Change& c : changes) {
      SCOPED_TRACE(::testing::Message() << c.what << ", round " << round);
      for (const Collider2D* collider : {static_cast<Collider2D*>(shell.get()), static_cast<Collider2D*>(box.get()),
                                         static_cast<Collider2D*>(wheel.get())})
        mark(*collider);
      const Vector2 shellWas = shell->GetTransform().GetPosition().XY();
      c.change();
      EXPECT_THAT(at(shell->GetTransform().GetPosition().XY()), ElementsAre("Shell"));
      EXPECT_THAT(at(barrelCentre()), ElementsAre("Barrel"));
      EXPECT_THAT(at(wheelCentre()), ElementsAre("Rider"));
      if (shell->GetTransform().GetPosition().XY() != shellWas) {
        EXPECT_THAT(at(shellWas), IsEmpty());
      }
      EXPECT_EQ(kept(*shell), c.shellKept);
      EXPECT_EQ(kept(*box), c.boxKept);
      EXPECT_EQ(kept(*wheel), c.wheelKept);
    }
    // Back to the first shapes for the next round.
    turret->GetTransform().SetLocalScale(Vector3::One());
    shell->GetTransform().SetLocalScale(Vector3::One());
    rider->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    PhysicsWorld::SyncTransforms();
  }
  // The grown shapes are their new size: the box's far end and the shell's rim.
  turret->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
  shell->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  const Vector2 along = turret->GetTransform().GetRight().XY();
  EXPECT_THAT(at(barrelCentre() + along * 0.7f), ElementsAre("Barrel"));
  EXPECT_THAT(at(shell->GetTransform().GetPosition().XY() + Vector2{0.0f, 0.38f}), ElementsAre("Shell"));

  // At the end of a long chain, a collider keeps its fixtures when the root moves and not when it grows.
  auto root = GameObject::Create("Link0");
  std::shared_ptr<GameObject> link = root;
  for (int i = 1; i < 6; ++i) link = GameObject::Create("Link" + std::to_string(i), &link->GetTransform());
  auto deep = link->AddComponent<BoxCollider2D>();
  PhysicsWorld::SyncTransforms();
  mark(*deep);
  root->GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
  EXPECT_THAT(at({5.3f, 5.3f}), ElementsAre("Link5"));
  EXPECT_TRUE(kept(*deep));
  root->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  EXPECT_THAT(at({5.9f, 5.9f}), ElementsAre("Link5"));
  EXPECT_FALSE(kept(*deep));
}

TEST_F(PhysicsTest, EdgeChainHasNoInside) {
  auto loop = Make<EdgeCollider2D>("Loop", {0, 0});
  loop->SetPoints(std::vector<Vector2>{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}});
  EXPECT_EQ(loop->GetShapeCount(), 4);
  std::vector<Collider2D*> found;
  EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 0}, {}, found), 0);
  EXPECT_EQ(PhysicsWorld::OverlapCircle({0, 0}, 1.0f, {}, found), 0);
  EXPECT_EQ(PhysicsWorld::OverlapCircle({1.8f, 0}, 0.5f, {}, found), 1);  // across the right side
  // A ray from inside is not a start overlap: it hits the side it crosses.
  auto hit = PhysicsWorld::Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 2.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);  // facing the ray
  // A small circle cast inside reaches the wall; one overlapping a wall at the start is at 0.
  auto cast = PhysicsWorld::CircleCast({0, 0}, 0.5f, {0, -1}, 10);
  ASSERT_TRUE(cast.has_value());
  EXPECT_NEAR(cast->distance, 1.5f, 0.03f);
  cast = PhysicsWorld::CircleCast({0, 1.8f}, 0.5f, {0, -1}, 10);
  ASSERT_TRUE(cast.has_value());
  EXPECT_EQ(cast->distance, 0.0f);
  EXPECT_EQ(PhysicsWorld::ClosestPoint({0, 1}, *loop), Vector2(0, 2));
}

TEST_F(PhysicsTest, RegisteredTypesLoadFromFieldsAndCloneWithTheirValues) {
  RegisterPhysicsComponents();
  RegisterPhysicsComponents();  // again is harmless
  for (const char* name : {"Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "PolygonCollider2D", "EdgeCollider2D"})
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;

  auto original = GameObject::CreateDetached("Template");
  auto box = std::dynamic_pointer_cast<BoxCollider2D>(ComponentRegistry::Create("BoxCollider2D"));
  ASSERT_NE(box, nullptr);
  const auto* info = ComponentRegistry::Find("BoxCollider2D");
  ReadContext context("test", false);
  info->FindField("size")->read(*box, nlohmann::json::array({3, 1}), context);
  info->FindField("isTrigger")->read(*box, true, context);
  info->FindField("offset")->read(*box, nlohmann::json::array({0, 2}), context);
  original->AttachComponent(box);
  EXPECT_FALSE(box->IsInWorld());

  auto copy = Instantiate(*original, Vector3(5, 0, 0), 0);
  auto copied = copy->GetComponent<BoxCollider2D>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->IsInWorld());
  EXPECT_TRUE(copied->IsTrigger());
  EXPECT_EQ(copied->GetSize(), Vector2(3, 1));
  EXPECT_EQ(PhysicsWorld::OverlapPoint({6.4f, 2.4f}), copied.get());
}

TEST(ContactFilterTest, ReadsAndWritesJson) {
  ContactFilter2D filter;
  nlohmann::json json = {{"useTriggers", false}, {"useLayerMask", true}, {"layerMask", 6}};
  json.get_to(filter);
  EXPECT_FALSE(filter.useTriggers);
  EXPECT_TRUE(filter.useLayerMask);
  EXPECT_EQ(filter.layerMask, 6u);
  EXPECT_FALSE(filter.useDepth);
  const nlohmann::json back = filter;
  EXPECT_EQ(back.at("layerMask"), 6);
  EXPECT_THROW(nlohmann::json(3).get_to(filter), nlohmann::json::exception);
}

}  // namespace
}  // namespace quillmoor::engine::testing
