#include "battle/terrain/terrain_colliders_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using ::testing::ElementsAre;

// About 100 units of flat ground at y = 0: 401 samples, chunks of 80 segments.
class TerrainCollidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    collider_template_ = engine::GameObject::CreateDetached("Ground Collider");
    collider_template_->AddComponent<engine::PolygonCollider2D>();
    parent_ = engine::GameObject::Create("Colliders");
    generator_ = std::make_unique<TerrainCollidersGenerator>(collider_template_, spline_, 10.0f, 20.0f,
                                                             &parent_->GetTransform());
    generator_->InitializeAllColliders();
  }
  void TearDown() override {
    generator_.reset();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // Lowers samples [first, last] to y and refreshes with the given list.
  void Dig(int first, int last, float y, const std::vector<int>& listed) {
    for (int i = first; i <= last; ++i) spline_.SplinePoints()[i].Position.y = y;
    generator_->RefreshColliders(listed);
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  // A fresh flat ground and fresh colliders.
  void Restart() {
    TearDown();
    for (auto& point : spline_.SplinePoints()) point.Position.y = 0.0f;
    SetUp();
  }
  const engine::PolygonCollider2D& Chunk(int k) const { return *generator_->PolygonColliders()[k]; }

  engine::BezierCurve curve_ = testing::FlatCurve(100.1f);
  TerrainSpline spline_{curve_, 0.25f};
  std::shared_ptr<engine::GameObject> collider_template_;
  std::shared_ptr<engine::GameObject> parent_;
  std::unique_ptr<TerrainCollidersGenerator> generator_;
};

TEST_F(TerrainCollidersTest, ChunksCoverTheGroundAndTheLoneLastSampleGivesNoShape) {
  ASSERT_EQ(spline_.SplinePointsCount(), 401);
  EXPECT_EQ(generator_->PointsInCollider(), 80);
  EXPECT_FLOAT_EQ(generator_->MinHeight(), -10.0f);
  ASSERT_EQ(generator_->PolygonColliders().size(), 6u);

  const auto& first = generator_->GetColliderData(Chunk(0));
  EXPECT_EQ(first.firstSplinePointIndex, 0);
  EXPECT_EQ(first.lastSplinePointIndex, 80);
  ASSERT_EQ(first.colliderPoints.size(), 83u);
  EXPECT_EQ(first.colliderPoints[81], (engine::Vector2{20.0f, -10.0f}));
  EXPECT_EQ(first.colliderPoints[82], (engine::Vector2{0.0f, -10.0f}));

  const auto& last = generator_->GetColliderData(Chunk(5));
  EXPECT_EQ(last.firstSplinePointIndex, 400);
  EXPECT_EQ(last.lastSplinePointIndex, 400);
  EXPECT_EQ(last.colliderPoints.size(), 3u);
  EXPECT_EQ(Chunk(5).GetShapeCount(), 0);
  for (int k = 0; k < 5; ++k) {
    EXPECT_GT(Chunk(k).GetShapeCount(), 0) << k;
    EXPECT_EQ(&Chunk(k).GetGameObject().GetTransform().GetParent()->GetGameObject(), parent_.get());
  }
  EXPECT_TRUE(Chunk(1).OverlapPoint({30.0f, -5.0f}));
  EXPECT_FALSE(Chunk(1).OverlapPoint({30.0f, 1.0f}));
}

TEST_F(TerrainCollidersTest, CraterAcrossABoundaryRebuildsBothChunksWhichAgreeAtTheBoundary) {
  Dig(78, 82, -3.0f, Range(77, 82));
  EXPECT_THAT(generator_->AffectedColliderIndices(), ElementsAre(0, 1));
  const auto& left = generator_->GetColliderData(Chunk(0));
  const auto& right = generator_->GetColliderData(Chunk(1));
  EXPECT_EQ(left.colliderPoints[80], right.colliderPoints[0]);
  EXPECT_FLOAT_EQ(right.colliderPoints[0].y, -3.0f);
  EXPECT_FLOAT_EQ(left.colliderPoints[81].y, -10.0f);  // bottom corners stay
  EXPECT_FALSE(Chunk(1).OverlapPoint({20.0f, -1.0f}));
  EXPECT_TRUE(Chunk(1).OverlapPoint({20.0f, -4.0f}));
  EXPECT_FALSE(Chunk(0).OverlapPoint({19.75f, -1.0f}));
}

// A crater never rebuilds a chunk none of whose samples moved.
TEST_F(TerrainCollidersTest, OnlyChunksWhoseSamplesMovedAreRebuilt) {
  struct Case {
    int first, last;
    std::vector<int> listed;
    std::vector<int> rebuilt;
  };
  const std::vector<Case> cases = {
      {100, 110, Range(99, 110), {1}},   // inside one chunk
      {81, 85, Range(80, 85), {1}},      // extended first index on the boundary: the earlier chunk is untouched
      {80, 80, {80}, {0, 1}},            // boundary sample listed without its neighbour still fixes the earlier copy
      {0, 0, {0}, {0}},                  // first sample
      {400, 400, Range(399, 400), {4}},  // lone last sample: its own chunk has no shape to rebuild
  };
  for (const auto& c : cases) {
    Restart();
    Dig(c.first, c.last, -2.0f, c.listed);
    EXPECT_EQ(generator_->AffectedColliderIndices(), c.rebuilt) << c.first << ".." << c.last;
  }
  Restart();
  generator_->RefreshColliders(Range(0, 400));  // nothing moved
  EXPECT_TRUE(generator_->AffectedColliderIndices().empty());
}

// After each refresh every chunk's outline is the ground's, whatever the order of the list and
// however far apart its samples lie in a chunk.
TEST_F(TerrainCollidersTest, EveryListedSampleReachesItsChunk) {
  struct Move {
    int sample;
    float y;
  };
  struct Case {
    const char* name;
    std::vector<Move> moves;
    std::vector<int> listed;
  };
  const std::vector<Case> cases = {
      {"both ends of a chunk", {{81, -1.0f}, {159, -2.0f}}, {81, 159}},
      {"listed right to left", {{159, -1.5f}, {100, -0.5f}, {81, -3.0f}}, {159, 100, 81}},
      {"the boundary sample and one far in the chunk before", {{160, -1.0f}, {85, -2.5f}}, {160, 85}},
      {"one sample of every chunk", {{5, 1.0f}, {90, 1.0f}, {170, 1.0f}, {250, 1.0f}, {330, 1.0f}},
       {330, 250, 170, 90, 5}},
      {"a sample moved back where it was and another beside it", {{200, 0.0f}, {201, 0.75f}}, {200, 201}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Move& move : c.moves) spline_.SplinePoints()[static_cast<std::size_t>(move.sample)].Position.y = move.y;
    generator_->RefreshColliders(c.listed);
    for (int k = 0; k < static_cast<int>(generator_->PolygonColliders().size()); ++k) {
      const auto& data = generator_->GetColliderData(Chunk(k));
      for (int i = data.firstSplinePointIndex; i <= data.lastSplinePointIndex; ++i)
        ASSERT_EQ(data.colliderPoints[static_cast<std::size_t>(i - data.firstSplinePointIndex)],
                  spline_.SplinePoints()[static_cast<std::size_t>(i)].Position)
            << "chunk " << k << " sample " << i;
      // The collider is told only the span that changed: the points it holds must still be all of them.
      ASSERT_EQ(Chunk(k).GetPoints(), data.colliderPoints) << "chunk " << k;
    }
  }
  // The outline the physics holds follows: the deepest listed sample of the chunk is a hole now.
  EXPECT_FALSE(Chunk(1).OverlapPoint({20.25f, -2.8f}));
  EXPECT_TRUE(Chunk(1).OverlapPoint({20.25f, -3.2f}));
}

// Whatever runs the list makes (within a chunk, across a boundary either way, back into a chunk
// left before), the chunks are rebuilt in the order their samples are first listed, a boundary
// sample naming the earlier chunk first, and each holds what a build from scratch of the moved
// ground holds.
TEST_F(TerrainCollidersTest, RefreshedChunksMatchAFreshBuildInListingOrder) {
  const auto joined = [](std::vector<std::vector<int>> runs) {
    std::vector<int> out;
    for (const auto& run : runs) out.insert(out.end(), run.begin(), run.end());
    return out;
  };
  const auto reversed = [](std::vector<int> run) { return std::vector<int>(run.rbegin(), run.rend()); };
  struct Case {
    const char* name;
    std::vector<int> listed;
  };
  const std::vector<Case> cases = {
      {"a run across a boundary", Range(70, 95)},
      {"a run right to left across two boundaries", reversed(Range(150, 241))},
      {"a run coming back into the chunk before", joined({Range(75, 85), {79, 76}})},
      {"runs in chunks far apart, then the first again", joined({Range(100, 102), Range(300, 301), {103, 159}})},
      {"the ground's first and last samples", joined({Range(0, 2), Range(399, 400)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The first sample stays: a fresh build measures the bottom from it.
    for (int i : c.listed)
      if (i > 0)
        spline_.SplinePoints()[static_cast<std::size_t>(i)].Position.y = -0.25f * static_cast<float>(1 + i % 7);
    generator_->RefreshColliders(c.listed);
    std::vector<int> order;
    const auto add = [&order](int chunk) {
      // The lone last sample's chunk has no shape to rebuild.
      if (chunk != 5 && std::find(order.begin(), order.end(), chunk) == order.end()) order.push_back(chunk);
    };
    for (int i : c.listed) {
      if (i % 80 == 0 && i > 0) add(i / 80 - 1);
      add(i / 80);
    }
    EXPECT_EQ(generator_->AffectedColliderIndices(), order);
    TerrainCollidersGenerator fresh(collider_template_, spline_, 10.0f, 20.0f, &parent_->GetTransform());
    fresh.InitializeAllColliders();
    for (int k = 0; k < static_cast<int>(fresh.PolygonColliders().size()); ++k) {
      const auto& built = *fresh.PolygonColliders()[static_cast<std::size_t>(k)];
      EXPECT_EQ(generator_->GetColliderData(Chunk(k)).colliderPoints, fresh.GetColliderData(built).colliderPoints)
          << "chunk " << k;
      // The lone last sample's collider is never rebuilt: it has no shape.
      if (k != 5) {
        EXPECT_EQ(Chunk(k).GetPoints(), built.GetPoints()) << "chunk " << k;
      }
    }
  }
}

// A list that is one run left to right is answered from the run's ends, found by reading the list
// or told by the caller; the same run with its last sample listed twice goes the sample-by-sample
// way. All must rebuild the same chunks in the same order and leave the same outlines, also for runs
// that start or end on a chunk boundary.
TEST_F(TerrainCollidersTest, ARunRebuildsWhatTheSameSamplesListedOneByOneRebuild) {
  struct Case {
    int first, last;
  };
  const std::vector<Case> cases = {
      {70, 95}, {80, 95}, {79, 80}, {80, 80}, {81, 81}, {70, 80}, {0, 3},
      {0, 0},   {160, 320}, {398, 400}, {400, 400}, {1, 399},
  };
  TerrainCollidersGenerator plain(collider_template_, spline_, 10.0f, 20.0f, &parent_->GetTransform());
  plain.InitializeAllColliders();
  TerrainCollidersGenerator told(collider_template_, spline_, 10.0f, 20.0f, &parent_->GetTransform());
  told.InitializeAllColliders();
  float y = -0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
    for (int i = c.first; i <= c.last; ++i)
      if (i > 0) spline_.SplinePoints()[static_cast<std::size_t>(i)].Position.y = y - 0.125f * static_cast<float>(i % 5);
    y -= 0.25f;
    std::vector<int> twice = Range(c.first, c.last);
    twice.push_back(c.last);
    generator_->RefreshColliders(Range(c.first, c.last));
    plain.RefreshColliders(twice);
    told.RefreshColliders(Range(c.first, c.last), true);
    EXPECT_EQ(generator_->AffectedColliderIndices(), plain.AffectedColliderIndices());
    EXPECT_EQ(told.AffectedColliderIndices(), plain.AffectedColliderIndices());
    for (int k = 0; k < static_cast<int>(plain.PolygonColliders().size()); ++k) {
      const auto& reference = *plain.PolygonColliders()[static_cast<std::size_t>(k)];
      const auto& toldChunk = *told.PolygonColliders()[static_cast<std::size_t>(k)];
      EXPECT_EQ(generator_->GetColliderData(Chunk(k)).colliderPoints, plain.GetColliderData(reference).colliderPoints)
          << "chunk " << k;
      EXPECT_EQ(told.GetColliderData(toldChunk).colliderPoints, plain.GetColliderData(reference).colliderPoints)
          << "chunk " << k;
      EXPECT_EQ(Chunk(k).GetPoints(), reference.GetPoints()) << "chunk " << k;
      EXPECT_EQ(toldChunk.GetPoints(), reference.GetPoints()) << "chunk " << k;
    }
  }
  EXPECT_THROW(generator_->RefreshColliders(Range(399, 401)), std::out_of_range);
  EXPECT_THROW(told.RefreshColliders(Range(399, 401), true), std::out_of_range);
}

// The colliders only read the samples: a rebuild taking them for writing would count as a ground
// change and throw away what the spline's refresh found about them.
TEST_F(TerrainCollidersTest, RebuildingLeavesTheGroundsRevisionAlone) {
  for (int i = 100; i <= 110; ++i) spline_.SplinePoints()[i].Position.y = -2.0f;
  spline_.Refresh(Range(99, 111));
  const std::uint64_t refreshed = spline_.Revision();
  generator_->RefreshColliders(Range(99, 111));
  EXPECT_EQ(generator_->AffectedColliderIndices(), std::vector<int>{1});
  EXPECT_EQ(spline_.Revision(), refreshed);
  generator_->InitializeAllColliders();
  EXPECT_EQ(spline_.Revision(), refreshed);
}

// A sample against its held point, as a walk meets them.
struct SamplePair {
  engine::Vector2 sample, held;
};

std::vector<SamplePair> SampleKinds() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  return {
      {{1.0f, 2.0f}, {1.0f, 2.0f}},     // the same
      {{1.0f, -2.5f}, {1.0f, 2.0f}},    // moved in Y
      {{1.5f, 2.0f}, {1.0f, 2.0f}},     // moved in X
      {{1.0f, -0.0f}, {1.0f, 0.0f}},    // -0 against +0: equal, the held bits stay
      {{0.0f, 3.0f}, {-0.0f, 3.0f}},    // +0 against -0 in X
      {{-0.0f, 4.0f}, {0.0f, 4.5f}},    // -0 against +0 in X, moved in Y: both new coordinates taken
      {{1.0f, nan}, {1.0f, nan}},       // the same NaN never compares equal
      {{1.0f, 2.0f}, {nan, 2.0f}},      // a NaN held
  };
}

// The one-by-one walk the chunks' rewrite made before.
bool PlainTake(const SplinePoint* samples, engine::Vector2* held, int count, int& first, int& last) {
  first = -1;
  last = -1;
  for (int i = 0; i < count; ++i) {
    if (held[i] == samples[i].Position) continue;
    held[i] = samples[i].Position;
    if (first < 0) first = i;
    last = i;
  }
  return first >= 0;
}

std::vector<std::uint32_t> Bits(const std::vector<engine::Vector2>& points) {
  std::vector<std::uint32_t> out;
  for (const engine::Vector2& p : points) {
    out.push_back(std::bit_cast<std::uint32_t>(p.x));
    out.push_back(std::bit_cast<std::uint32_t>(p.y));
  }
  return out;
}

// The walk that takes the moved samples leaves the held points bit for bit as the plain walk does
// and names the same ends, for walks of every length starting anywhere in the arrays, with every
// kind of sample at every place (all mixes for short walks, drawn ones for long).
TEST(TakeMovedSamplesTest, MatchesThePlainWalkBitForBit) {
  const std::vector<SamplePair> kinds = SampleKinds();
  const auto check = [](const std::vector<SamplePair>& walk, int offset) {
    const int count = static_cast<int>(walk.size());
    std::vector<SplinePoint> samples(static_cast<std::size_t>(offset + count + 1));
    std::vector<engine::Vector2> held(samples.size(), engine::Vector2{7.0f, 7.0f});
    for (int i = 0; i < count; ++i) {
      samples[static_cast<std::size_t>(offset + i)].Position = walk[static_cast<std::size_t>(i)].sample;
      samples[static_cast<std::size_t>(offset + i)].Distance = 9.0f;
      held[static_cast<std::size_t>(offset + i)] = walk[static_cast<std::size_t>(i)].held;
    }
    std::vector<engine::Vector2> plain = held;
    int first = 0, last = 0, plainFirst = 0, plainLast = 0;
    const bool taken = TakeMovedSamples(samples.data() + offset, held.data() + offset, count, first, last);
    const bool plainTaken = PlainTake(samples.data() + offset, plain.data() + offset, count, plainFirst, plainLast);
    ASSERT_EQ(taken, plainTaken);
    if (plainTaken) {
      ASSERT_EQ(first, plainFirst);
      ASSERT_EQ(last, plainLast);
    }
    ASSERT_EQ(Bits(held), Bits(plain));  // nothing outside the walk written either
  };
  for (int count = 0; count <= 4; ++count) {
    std::vector<std::size_t> pick(static_cast<std::size_t>(count), 0);
    while (true) {
      std::vector<SamplePair> walk;
      for (std::size_t k : pick) walk.push_back(kinds[k]);
      for (int offset = 0; offset < 2; ++offset) {
        SCOPED_TRACE(::testing::Message() << "count " << count << " offset " << offset);
        check(walk, offset);
        if (::testing::Test::HasFatalFailure()) return;
      }
      std::size_t digit = 0;
      while (digit < pick.size() && ++pick[digit] == kinds.size()) pick[digit++] = 0;
      if (digit == pick.size()) break;
    }
  }
  std::mt19937 draw(17);
  for (int count = 5; count <= 19; ++count) {
    for (int offset = 0; offset < 4; ++offset) {
      for (int round = 0; round < 300; ++round) {
        std::vector<SamplePair> walk;
        // Mostly equal samples, any mix, or mostly moved ones (as a smoothing pass leaves a run).
        const std::size_t moved[] = {1, 2, 5, 6, 7};
        for (int i = 0; i < count; ++i) {
          std::size_t kind = draw() % kinds.size();
          if (round % 3 == 0 && draw() % 3 != 0) kind = 0;
          if (round % 3 == 2 && draw() % 16 != 0) kind = moved[draw() % std::size(moved)];
          walk.push_back(kinds[kind]);
        }
        SCOPED_TRACE(::testing::Message() << "count " << count << " offset " << offset << " round " << round);
        check(walk, offset);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Through the chunks: a sample whose height turns from +0 to -0 has not moved (nothing rebuilt, the
// held +0 stays), one whose height is NaN always has, and a move inside a chunk at any place is taken.
TEST_F(TerrainCollidersTest, SignedZeroAndNaNHeightsReachTheChunksAsThePlainWalkTakesThem) {
  spline_.SplinePoints()[100].Position.y = -0.0f;
  generator_->RefreshColliders({100});
  EXPECT_TRUE(generator_->AffectedColliderIndices().empty());
  EXPECT_FALSE(std::signbit(generator_->GetColliderData(Chunk(1)).colliderPoints[20].y));
  EXPECT_FALSE(std::signbit(Chunk(1).GetPoints()[20].y));

  spline_.SplinePoints()[100].Position.y = std::numeric_limits<float>::quiet_NaN();
  for (int round = 0; round < 2; ++round) {
    generator_->RefreshColliders({100});
    EXPECT_EQ(generator_->AffectedColliderIndices(), std::vector<int>{1}) << round;
  }
  spline_.SplinePoints()[100].Position.y = 0.0f;
  generator_->RefreshColliders({100});
  for (int moved = 81; moved < 160; ++moved) {
    SCOPED_TRACE(moved);
    spline_.SplinePoints()[static_cast<std::size_t>(moved)].Position.y = -1.0f;
    generator_->RefreshColliders(Range(81, 159));
    EXPECT_EQ(generator_->AffectedColliderIndices(), std::vector<int>{1});
    EXPECT_EQ(generator_->GetColliderData(Chunk(1)).colliderPoints[static_cast<std::size_t>(moved - 80)].y, -1.0f);
    EXPECT_EQ(Chunk(1).GetPoints(), generator_->GetColliderData(Chunk(1)).colliderPoints);
    spline_.SplinePoints()[static_cast<std::size_t>(moved)].Position.y = 0.0f;
    generator_->RefreshColliders(Range(81, 159));
  }
}

TEST_F(TerrainCollidersTest, BadInputIsRefused) {
  EXPECT_THROW(generator_->RefreshColliders({401}), std::out_of_range);
  EXPECT_THROW(generator_->RefreshColliders({-1}), std::out_of_range);
  auto bare = engine::GameObject::CreateDetached("Bare");
  EXPECT_THROW(TerrainCollidersGenerator(bare, spline_, 10.0f, 20.0f, nullptr), TerrainException);
  EXPECT_THROW(TerrainCollidersGenerator(collider_template_, spline_, 10.0f, 0.0f, nullptr), TerrainException);
}

}  // namespace
}  // namespace quillmoor::terrain
