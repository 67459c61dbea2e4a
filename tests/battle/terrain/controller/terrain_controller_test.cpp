/*
 * Sends explosions, object movement and hand-made refresh records through a terrain built in code,
 * then checks that samples, distances, normals, vertices, collider outlines and motion borders
 * agree. The base fixture listens on the hub and keeps a copy of what the last refresh record
 * said. The smoothing fixture adds a bump and follows the deferred path, where samples and
 * colliders change at once while vertices wait until they are read or drawn. Other tests cover the
 * return of records to their pool, a second battle after deinitializing, decal offsets and indents
 * that take their radius from a level table.
 */
#include "battle/terrain/controller/terrain_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include "battle/terrain/controller/indent_controller.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/terrain_exceptions.h"
#include "controller_test_support.h"
#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"

namespace quillmoor::terrain {
namespace {

using testing::CodeTerrain;
using testing::Polyline;

// 100 units of flat ground at y = 0: 401 samples, collider chunks of 80 segments, destructible
// bottom at 0 − (50 − 20) = −30.
class TerrainControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetWorld();
    terrain_ = std::make_unique<CodeTerrain>(Polyline({{0.0f, 0.0f}, {100.0f, 0.0f}}));
    terrain_->Initialize();
    // The record returns to its pool after the refresh, so its lists are copied here. The lists
    // and the source describe the last refresh, while the counter runs on until a test zeroes it.
    refreshed_token_ = terrain_->events.SubscribeOnTerrainRefreshed([this](TerrainRefreshData& record) {
      ++refreshes_;
      changed_.clear();
      for (const auto& entry : record.ControlPoints()) changed_.push_back(entry.Index);
      extended_ = record.ExtendedAffectedPointIndices();
      source_ = record.Source();
    });
  }
  // The callback captures the fixture, so it is removed before anything goes. The terrain is
  // destroyed ahead of the scene reset, which lets its destructor deinitialize a controller whose
  // scene is still there.
  void TearDown() override {
    terrain_->events.UnsubscribeOnTerrainRefreshed(refreshed_token_);
    terrain_.reset();
    engine::SceneManager::Reset();
  }

  // An explosion of an internal circle at `at`, sent through the hub.
  void Explode(engine::Vector2 at, float radius, bool raise = false) {
    auto object = engine::GameObject::Create("Explosion");
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    auto explosion = object->AddComponent<Explosion>();
    auto indent = object->AddComponent<CircleIndentInternalSettings>();
    indent->SetCutoutRadius(radius);
    explosion->indent = indent;
    explosion->raise = raise;
    // Creating an explosion that holds no data throws, so even empty data has to be set before the
    // hub call. The cut is finished when that call returns, and tests look at the ground straight
    // away.
    explosion->Initialize(ExplosionData{});
    terrain_->events.CreateExplosion(*explosion);
  }

  // Returns copies, so a snapshot taken before an explosion keeps its values while the samples
  // move in place.
  std::vector<engine::Vector2> Positions() {
    std::vector<engine::Vector2> out;
    for (const auto& p : terrain_->Samples().SplinePoints()) out.push_back(p.Position);
    return out;
  }

  std::unique_ptr<CodeTerrain> terrain_;
  int refreshed_token_ = 0;
  int refreshes_ = 0;
  // Indices in the order the record listed them, which need not be ascending.
  std::vector<int> changed_;
  std::vector<int> extended_;
  TerrainRefreshData::SourceType source_ = TerrainRefreshData::SourceType::None;
};

TEST_F(TerrainControllerTest, CraterThroughTheHubRefreshesSamplesMeshCollidersAndBordersOnce) {
  const auto before = Positions();
  // Copied by value: the crater changes the renderer's vertices, and a reference could show the
  // new ones.
  const auto bodyBefore = terrain_->controller->meshController->Renderer()->GetVertices();
  const auto* colliders = terrain_->controller->meshController->CollidersGenerator();
  std::vector<std::vector<engine::Vector2>> pathsBefore;
  for (const auto& c : colliders->PolygonColliders())
    pathsBefore.push_back(colliders->GetColliderData(*c).colliderPoints);
  const float maxBorderBefore = terrain_->controller->GetMotionResolver().MaxSplineBorder();
  const int freeBefore = TerrainRefreshDataPool::FreeCount();

  const engine::Vector2 centre{50.0f, 0.0f};
  const float r = 5.0f;
  Explode(centre, r);

  ASSERT_EQ(refreshes_, 1);
  EXPECT_EQ(source_, TerrainRefreshData::SourceType::Indent);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), freeBefore) << "the record went back to the pool";
  const auto after = Positions();
  const auto& points = terrain_->Samples().SplinePoints();
  std::set<int> moved;
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    const float dx = after[i].x - centre.x;
    EXPECT_FLOAT_EQ(after[i].x, before[i].x);
    // Samples lie about 0.25 apart, so a margin of 0.3 leaves out the ones next to the rim, where
    // arc and flat ground meet. Inside it the floor is the lower arc: at dx = 3 the height is
    // −sqrt(25 − 9) = −4.
    if (std::fabs(dx) < r - 0.3f) {
      EXPECT_NEAR(after[i].y, -std::sqrt(r * r - dx * dx), 1e-4f) << i;
    }
    if (std::fabs(dx) > r + 0.3f) {
      EXPECT_FLOAT_EQ(after[i].y, before[i].y) << i;
    }
    // Exact comparison on purpose: a sample that ends up with its old value does not count as
    // moved, and the record must not list it either.
    if (after[i] != before[i]) moved.insert(i);
  }
  // The record lists exactly the moved samples, widened by one on each side.
  EXPECT_EQ(std::set<int>(changed_.begin(), changed_.end()), moved);
  // If samples 181 to 219 moved, the extended list has to run from 180 to 220.
  const int first = *moved.begin(), last = *moved.rbegin();
  EXPECT_EQ(extended_.front(), first - 1);
  EXPECT_EQ(extended_.back(), last + 1);

  // Distances along the new ground and normals that face away from the crater floor.
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_NEAR(points[i].Distance - points[i - 1].Distance, (points[i].Position - points[i - 1].Position).Magnitude(),
                1e-3f);
  // Two samples in from the first moved one the arc is still steep and the rim is behind. Ground
  // that falls to the right has a normal with a positive x.
  const int leftWall = *moved.begin() + 2;
  EXPECT_GT(points[leftWall].Normal.x, 0.1f) << "the left wall faces right";

  // Only the moved samples' top vertices changed; the bottom stayed.
  const auto& body = terrain_->controller->meshController->Renderer()->GetVertices();
  // Vertices come in pairs, the top one at 2i and the bottom one at 2i + 1, so sample 181 owns
  // vertices 362 and 363.
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    EXPECT_FLOAT_EQ(body[2 * i].y, after[i].y) << i;
    EXPECT_EQ(body[2 * i + 1], bodyBefore[2 * i + 1]) << i;
    if (!moved.contains(i)) {
      EXPECT_EQ(body[2 * i], bodyBefore[2 * i]) << i;
    }
  }
  // Only the chunk holding the crater (samples 180 … 220 lie in chunk 2) got a new outline.
  for (int k = 0; k < static_cast<int>(colliders->PolygonColliders().size()); ++k) {
    const auto& path = colliders->GetColliderData(*colliders->PolygonColliders()[k]).colliderPoints;
    // With 80 segments to a chunk, chunk 2 spans samples 160 to 240. The crater stays clear of
    // both ends, which are shared with the neighbours, so their outlines must be equal to the old
    // ones.
    if (k == 2) {
      EXPECT_NE(path, pathsBefore[k]);
    } else {
      EXPECT_EQ(path, pathsBefore[k]) << "chunk " << k;
    }
  }
  EXPECT_EQ(colliders->AffectedColliderIndices(), std::vector<int>{2});
  // The ground right of the crater got longer, so the right motion border lies farther along it.
  EXPECT_GT(terrain_->controller->GetMotionResolver().MaxSplineBorder(), maxBorderBefore + 1.0f);
}

// Ground with a bump around x = 40 (samples 156 … 164) for the smoothing to level; chunk 1 holds it.
class TerrainControllerSmoothingTest : public TerrainControllerTest {
 protected:
  // The base set-up has to run first, since the bump is written into samples that exist only after
  // the terrain is initialised.
  void SetUp() override {
    TerrainControllerTest::SetUp();
    RaiseBump();
  }

  // The bump as it was built, whatever the smoothing made of it.
  void RaiseBump() {
    auto& points = terrain_->Samples().SplinePoints();
    auto record = TerrainRefreshDataPool::Take(401, TerrainRefreshData::SourceType::Other);
    for (int i = 156; i <= 164; ++i) {
      const engine::Vector2 old = points[static_cast<std::size_t>(i)].Position;
      // A tent shape: 0.4 at sample 160, 0.05 less for each step away, hence 0.2 at samples 156
      // and 164. The old position is saved above because the record needs both, and Refresh works
      // from samples that have already been moved.
      points[static_cast<std::size_t>(i)].Position.y = 0.4f - 0.05f * std::abs(i - 160);
      record->AddControlPoint(i, old, points[static_cast<std::size_t>(i)].Position);
    }
    terrain_->controller->Refresh(std::move(record));
    // The refresh just made also reached the fixture's listener. Zeroing the count lets a test
    // count its own passes alone.
    refreshes_ = 0;
  }

  // One call stands for one smoothing pass. The height 0.4 is that of the bump's peak.
  void Drive(float x) { terrain_->events.ProcessObjectMovement({x, 0.4f, 0.0f}, 0.1f, TerrainSmoothSettings{}); }

  // Every collider outline stands on the samples as they are now.
  void ExpectCollidersOnTheSamples(const char* when) {
    const auto& points = terrain_->Samples().SplinePoints();
    const auto* colliders = terrain_->controller->meshController->CollidersGenerator();
    for (const auto& collider : colliders->PolygonColliders()) {
      const SplineColliderData& data = colliders->GetColliderData(*collider);
      // An outline begins with its chunk's first sample, so the index is shifted: in a chunk that
      // starts at sample 80, sample 160 is outline point 80. Both ends are included, and outline
      // points beyond the last sample are not compared.
      for (int i = data.firstSplinePointIndex; i <= data.lastSplinePointIndex; ++i)
        ASSERT_EQ(data.colliderPoints[static_cast<std::size_t>(i - data.firstSplinePointIndex)],
                  points[static_cast<std::size_t>(i)].Position)
            << when << ", " << i;
    }
  }
  // The drawn body's top vertices, the surface strip's surface vertices and the colliders stand on
  // the samples as they are now (reading the renderers brings them up to date first).
  void ExpectBodyOnTheSamples(const char* when) {
    // Colliders come first because checking them reads no renderer. A failed ASSERT in a helper
    // ends only that helper, so the vertex checks below still run after a collider mismatch.
    ExpectCollidersOnTheSamples(when);
    const auto& points = terrain_->Samples().SplinePoints();
    const auto& body = terrain_->controller->meshController->Renderer()->GetVertices();
    const auto& strip = terrain_->controller->splineMeshController->Renderer()->GetVertices();
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Heights are compared exactly, since a vertex is expected to carry the sample's own height.
      // Even indices are the surface vertices in the body and in the strip alike.
      ASSERT_EQ(body[2 * i].y, points[i].Position.y) << when << ", " << i;
      ASSERT_EQ(strip[2 * i].y, points[i].Position.y) << when << ", " << i;
    }
  }
};

TEST_F(TerrainControllerSmoothingTest, PassesReachTheDrawnGroundOnceWhenItIsReadOrDrawn) {
  const auto body = [this] { return terrain_->controller->meshController->Renderer(); };
  const auto strip = [this] { return terrain_->controller->splineMeshController->Renderer(); };
  const struct {
    const char* name;
    std::function<void()> read;
  } reads[] = {
      {"the body's vertices", [&] { (void)body()->GetVertices(); }},
      {"the strip's uvs", [&] { (void)strip()->GetUvs(); }},
      {"the strip drawn",
       [&] {
         engine::DrawList list;
         strip()->CollectDraws(list);
       }},
      {"a camera's draw list",
       [&] {
         // Collecting a camera's draws needs no OpenGL context, so this way to the renderers can
         // be tested without a window. The camera is destroyed at once to leave the scene as it
         // was.
         auto camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
         engine::DrawList list;
         camera->BuildDrawList(list);
         engine::DestroyImmediate(camera->GetGameObject());
       }},
  };
  for (const auto& c : reads) {
    RaiseBump();
    const auto bumpBefore = Positions()[160];
    for (const float x : {39.5f, 40.0f, 40.5f}) Drive(x);
    // The samples, their distances, the colliders and the listeners follow every pass at once.
    ASSERT_EQ(refreshes_, 3) << c.name;
    EXPECT_LT(Positions()[160].y, bumpBefore.y) << c.name;
    const auto& points = terrain_->Samples().SplinePoints();
    // Samples 150 to 170 take in the whole bump, 156 to 164, with some untouched ground on both
    // sides.
    for (std::size_t i = 150; i <= 170; ++i)
      EXPECT_NEAR(points[i].Distance - points[i - 1].Distance, (points[i].Position - points[i - 1].Position).Magnitude(),
                  1e-5f)
          << c.name << ", " << i;
    // This helper is used here, and not the one for the body, because reading a renderer would
    // itself bring the vertices up to date and spoil the check on the deferred refresh below.
    ExpectCollidersOnTheSamples(c.name);
    // A frame nobody draws writes no vertices.
    engine::FrameLoop::RunPhase(engine::FramePhase::LateUpdate);
    engine::FrameLoop::RunPhase(engine::FramePhase::EndOfFrame);
    EXPECT_TRUE(terrain_->controller->HasDeferredRefresh()) << c.name;

    c.read();
    // Asked before the full comparison, which reads both renderers itself. One read of either the
    // body or the strip has to end the waiting for both.
    EXPECT_FALSE(terrain_->controller->HasDeferredRefresh()) << c.name;
    ExpectBodyOnTheSamples(c.name);
  }
}

// Passes over samples already waiting for the drawing add nothing to wait for, yet whatever the
// order of the passes, their overlaps and the reads between them, a read finds the drawn ground on
// the samples as they are.
TEST_F(TerrainControllerSmoothingTest, OverlappingPassesStillReachTheDrawnGround) {
  // Stored and compared as the same constant, so the exact float comparison below holds. No pass
  // in the table uses a negative x, so a step can't be mistaken for a read.
  constexpr float read = -1.0f;  // a read of the body's vertices instead of a pass
  const struct {
    const char* name;
    int spike;  // the first of two samples raised to a narrow spike first, or -1
    std::vector<float> steps;
  } cases[] = {
      {"creeping right then back", -1, {40.0f, 40.2f, 40.4f, 39.8f, read}},
      {"the same spot again after a read", -1, {40.0f, read, 40.0f, read}},
      {"two spots apart, then between them", -1, {30.0f, 50.0f, 40.0f, 30.1f, read}},
      {"a spot inside the one before", -1, {40.0f, 44.0f, 40.1f, read, 40.05f, read}},
      // The cut lists samples 145..147, the smoothing 151..168: the next pass smooths the gap.
      {"a spike cut apart from the smoothing, then the gap", 145, {40.0f, 39.0f, read}},
  };
  for (const auto& c : cases) {
    RaiseBump();
    if (c.spike >= 0) {
      auto& points = terrain_->Samples().SplinePoints();
      auto record = TerrainRefreshDataPool::Take(401, TerrainRefreshData::SourceType::Other);
      for (int i = c.spike; i <= c.spike + 1; ++i) {
        const engine::Vector2 old = points[static_cast<std::size_t>(i)].Position;
        // Samples 145 and 146 lie near x = 36.25 and 36.5, left of the first pass at 40, and tower
        // over a bump of 0.4. They go in as a second record after the bump, so both shapes are
        // there before the first pass.
        points[static_cast<std::size_t>(i)].Position.y = 10.0f;
        record->AddControlPoint(i, old, points[static_cast<std::size_t>(i)].Position);
      }
      terrain_->controller->Refresh(std::move(record));
    }
    for (const float step : c.steps) {
      if (step == read) {
        ExpectBodyOnTheSamples(c.name);
        EXPECT_FALSE(terrain_->controller->HasDeferredRefresh()) << c.name;
      } else {
        Drive(step);
        // Holds for a pass that lies wholly within samples already waiting, such as 40.2 after 40,
        // and also for a pass repeated at the same spot after a read has emptied the wait.
        EXPECT_TRUE(terrain_->controller->HasDeferredRefresh()) << c.name;
      }
    }
  }
}

TEST_F(TerrainControllerSmoothingTest, ACraterOrAReadOfTheBoundsFirstBringsTheBodyUpToDate) {
  Drive(40.0f);
  // This crater reaches from 67 to 73, far from the pass at 40. The waiting samples must be
  // written all the same, although the crater touches none of them.
  Explode({70.0f, 0.0f}, 3.0f);
  EXPECT_FALSE(terrain_->controller->HasDeferredRefresh());
  ExpectBodyOnTheSamples("after the crater");

  Drive(40.2f);
  // Bounds taken while vertices still wait would describe the ground as it was before the pass.
  terrain_->controller->RefreshMeshBounds();
  EXPECT_FALSE(terrain_->controller->HasDeferredRefresh());
  ExpectBodyOnTheSamples("after the bounds");
}

TEST_F(TerrainControllerSmoothingTest, DeinitialiseDropsTheDeferredPassesAndTheNextBattleStartsClean) {
  Drive(40.0f);
  terrain_->controller->Deinitialize();
  EXPECT_FALSE(terrain_->controller->HasDeferredRefresh());
  // The hooks went with the battle: reading or drawing the cleared renderers touches no torn-down body.
  EXPECT_TRUE(terrain_->controller->meshController->Renderer()->GetVertices().empty());
  engine::DrawList list;
  terrain_->controller->splineMeshController->Renderer()->CollectDraws(list);
  EXPECT_TRUE(list.items.empty());
  // The second battle gets new samples, so the bump is gone. A pass must still be deferred and
  // then reach the renderers, which shows that the hooks were put back.
  terrain_->Initialize();
  Drive(40.0f);
  EXPECT_TRUE(terrain_->controller->HasDeferredRefresh());
  ExpectBodyOnTheSamples("second battle");
  EXPECT_FALSE(terrain_->controller->HasDeferredRefresh());
}

TEST_F(TerrainControllerTest, CraterBelowTheDestructibleBottomLeavesAFlatFloor) {
  // The circle alone would reach down to −40, but the destructible bottom stops it at −30. At that
  // depth it is still sqrt(1600 − 900) ≈ 26.5 wide on each side, so samples within 25 of the
  // centre must lie exactly on the floor.
  Explode({50.0f, 0.0f}, 40.0f);
  const auto after = Positions();
  for (const auto& p : after) {
    EXPECT_GE(p.y, -30.0f - 1e-4f);
    if (std::fabs(p.x - 50.0f) < 25.0f) {
      EXPECT_FLOAT_EQ(p.y, -30.0f) << p.x;
    }
  }
}

TEST_F(TerrainControllerTest, ExplosionAboveTheGroundStillCutsUnderItsWidth) {
  // The circle's lowest point is 3 − 4 = −1, and it meets the ground at dx = sqrt(16 − 9) ≈ 2.65.
  // Within 2 the samples follow the arc, for example 3 − sqrt(15) ≈ −0.87 at dx = 1. Beyond 4.5
  // nothing may move, and the stretch between is left unchecked.
  Explode({50.0f, 3.0f}, 4.0f);
  const auto after = Positions();
  for (const auto& p : after) {
    const float dx = p.x - 50.0f;
    if (std::fabs(dx) < 2.0f) {
      EXPECT_NEAR(p.y, 3.0f - std::sqrt(16.0f - dx * dx), 1e-4f) << p.x;
    }
    if (std::fabs(dx) > 4.5f) {
      EXPECT_FLOAT_EQ(p.y, 0.0f) << p.x;
    }
  }
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(TerrainControllerTest, OnePointSpikesAtTheCraterEdgesAreLevelled) {
  // A narrow crater leaves single samples standing; none may stick out of its neighbours' line.
  Explode({50.1f, 0.5f}, 0.6f);
  // The circle crosses the ground about 0.33 to each side of 50.1, so only some two samples fall
  // inside the cut. The first and last samples are skipped because they lack a neighbour, and the
  // tolerance keeps rounding from passing as a peak.
  const auto after = Positions();
  for (int i = 1; i + 1 < static_cast<int>(after.size()); ++i) {
    const bool peak = after[i].y > after[i - 1].y + 1e-4f && after[i].y > after[i + 1].y + 1e-4f;
    EXPECT_FALSE(peak) << "one-point peak at sample " << i;
  }
}

TEST_F(TerrainControllerTest, ACraterNeverRebuildsMoreColliderPiecesThanSamplesItChanged) {
  struct Case {
    engine::Vector2 at;
    float radius;
  };
  // Small and large craters, one on the boundary between chunks 0 and 1 (sample 80, x = 20).
  const Case cases[] = {{{20.0f, 0.0f}, 0.1f}, {{20.0f, 0.0f}, 0.3f},  {{50.0f, 0.0f}, 0.2f},
                        {{20.0f, 0.0f}, 3.0f}, {{60.0f, 1.0f}, 12.0f}, {{0.0f, 0.0f}, 2.0f}};
  for (const Case& c : cases) {
    // The ground is not restored between cases, so later craters cut what earlier ones left. The
    // list is cleared by hand because a crater that moves nothing raises no refresh and would
    // leave the previous case's indices standing.
    refreshes_ = 0;
    changed_.clear();
    Explode(c.at, c.radius);
    const auto& rebuilt = terrain_->controller->meshController->CollidersGenerator()->AffectedColliderIndices();
    if (refreshes_ == 0) continue;
    // A boundary sample is shared by two chunks, so a crater that moved sample 80 alone and
    // rebuilt both would break this bound with 2 against 1.
    EXPECT_LE(rebuilt.size(), changed_.size()) << "crater at " << c.at.x << " radius " << c.radius;
  }
}

// However a record lists its samples (one run as a smoothing pass lists it, or apart, or out of
// order), the ground's distances and the listed samples' normals come out as a walk over the
// whole ground gives them, bit for bit.
TEST_F(TerrainControllerTest, EveryKindOfListRefreshesTheGroundAsAWalk) {
  struct Case {
    const char* name;
    TerrainRefreshData::SourceType source;
    std::vector<int> moved;
  };
  const Case cases[] = {
      {"one run of a smoothing pass", TerrainRefreshData::SourceType::TerrainSmoother, {100, 101, 102, 103, 104, 105}},
      {"samples apart", TerrainRefreshData::SourceType::Other, {150, 154, 158}},
      {"a run out of order", TerrainRefreshData::SourceType::Other, {222, 220, 221}},
      {"a run ending at the ground's end", TerrainRefreshData::SourceType::TerrainSmoother, {397, 398, 399}},
  };
  // Comparing bits is stricter than comparing floats, which takes 0 and −0 as equal.
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  float lift = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& points = terrain_->Samples().SplinePoints();
    const int count = static_cast<int>(points.size());
    ASSERT_EQ(count, 400);
    auto record = TerrainRefreshDataPool::Take(count, c.source);
    for (const int index : c.moved) {
      auto& position = points[static_cast<std::size_t>(index)].Position;
      const engine::Vector2 old = position;
      position.y += lift;
      // The shift changes sign and grows by half each time: 0.25, −0.375, 0.5625 and so on,
      // through all the cases. Neighbours move in opposite directions, so a distance or normal
      // left at its old value shows up.
      lift = -1.5f * lift;
      record->AddControlPoint(index, old, position);
    }
    terrain_->controller->Refresh(std::move(record));
    // With an empty list the loop over the normals would pass without checking anything.
    ASSERT_FALSE(extended_.empty());
    // Float addition depends on its order, so the expected distance is summed from the first
    // sample upwards. A refresh that starts partway along must arrive at the same bits.
    float distance = 0.0f;
    for (int k = 0; k < count; ++k) {
      const auto& point = points[static_cast<std::size_t>(k)];
      if (k > 0) distance += (point.Position - points[static_cast<std::size_t>(k) - 1].Position).Magnitude();
      ASSERT_EQ(bits(point.Distance), bits(distance)) << "distance of " << k;
    }
    for (const int k : extended_) {
      const auto& point = points[static_cast<std::size_t>(k)];
      // A normal comes from the segment to the next sample, so moving sample 100 also turns the
      // normal of 99, which is why the widened list is checked. The last sample has no next one
      // and points straight up.
      const engine::Vector2 normal =
          k == count - 1 ? engine::Vector2{0.0f, 1.0f}
                         : TerrainSpline::GetNormal(point.Position, points[static_cast<std::size_t>(k) + 1].Position);
      EXPECT_EQ(bits(point.Normal.x), bits(normal.x)) << "normal of " << k;
      EXPECT_EQ(bits(point.Normal.y), bits(normal.y)) << "normal of " << k;
    }
  }
}

TEST_F(TerrainControllerTest, RecordWithoutChangesRaisesNothingAndIsStillReturned) {
  const int freeBefore = TerrainRefreshDataPool::FreeCount();
  // The record is handed over as a temporary, so the free count matches again only if it is
  // returned when there is nothing to refresh.
  terrain_->controller->Refresh(TerrainRefreshDataPool::Take(401, TerrainRefreshData::SourceType::Other));
  EXPECT_EQ(refreshes_, 0);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), freeBefore);

  // A crater of radius 0 (an empty level table) moves nothing either, and still cuts the light map.
  Explode({50.0f, 0.0f}, 0.0f);
  EXPECT_EQ(refreshes_, 0);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), freeBefore);
}

TEST_F(TerrainControllerTest, ThrowingListenerStillGivesTheRecordBack) {
  const int freeBefore = TerrainRefreshDataPool::FreeCount();
  const int token = terrain_->events.SubscribeOnTerrainRefreshed(
      [](TerrainRefreshData&) { throw std::runtime_error("listener failed"); });
  // The exception passes through the hub to the caller, so giving the record back can't depend on
  // code that merely follows the listeners.
  EXPECT_THROW(Explode({50.0f, 0.0f}, 3.0f), std::runtime_error);
  terrain_->events.UnsubscribeOnTerrainRefreshed(token);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), freeBefore);
}

TEST_F(TerrainControllerTest, RecordsLeakedInAnEarlierBattleAreBackAfterTheNextInitialise) {
  std::vector<TerrainRefreshDataHandle> leaked;
  for (int i = 0; i < TerrainRefreshDataPool::PoolCapacity; ++i)
    leaked.push_back(TerrainRefreshDataPool::Take(10, TerrainRefreshData::SourceType::Other));
  // All the pool's records are held by the handles above, so the crater can't take one and throws.
  EXPECT_THROW(Explode({50.0f, 0.0f}, 3.0f), std::runtime_error);
  terrain_->controller->Deinitialize();
  terrain_->Initialize();
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
  Explode({50.0f, 0.0f}, 3.0f);
  // The failed explosion raised no refresh, so the count is 1. The listener is still subscribed
  // because the hub belongs to the test's terrain and outlives a battle.
  EXPECT_EQ(refreshes_, 1);
  leaked.clear();  // stale handles give nothing back twice
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

TEST_F(TerrainControllerTest, InitialisingTwiceFailsAndDeinitialiseReleasesTheHub) {
  // The refused second call must not leave subscriptions behind: the counts below have to drop to
  // zero after a single Deinitialize.
  EXPECT_THROW(terrain_->Initialize(), TerrainException);
  terrain_->controller->Deinitialize();
  EXPECT_EQ(terrain_->events.OnExplosionCreatedCount(), 0u);
  EXPECT_EQ(terrain_->events.OnObjectMovedCount(), 0u);
  EXPECT_EQ(terrain_->controller->meshController->Renderer()->GetVertices().size(), 0u);
}

TEST_F(TerrainControllerTest, ExcludedExplosionIsReleasedWithoutTouchingTheGround) {
  const auto before = Positions();
  auto object = engine::GameObject::Create("Explosion");
  auto explosion = object->AddComponent<Explosion>();
  explosion->indent = object->AddComponent<CircleIndentInternalSettings>(5.0f);
  int destroyed = 0;
  explosion->Initialize(ExplosionData{}, [&] { ++destroyed; });
  // Exclusion runs the release callback once and drops the data, which is why the later attempt to
  // explode fails with the message about null data.
  terrain_->events.ExcludeExplosion(*explosion);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(explosion->Data().has_value());
  EXPECT_EQ(Positions(), before);
  try {
    terrain_->events.CreateExplosion(*explosion);
    FAIL() << "an excluded explosion exploded";
  } catch (const TerrainException& error) {
    EXPECT_STREQ(error.what(), "Explosion data is null.");
  }
}

TEST_F(TerrainControllerTest, MoundRaisesOntoTheUpperArc) {
  // Raising puts the samples on the upper arc: at dx = 1 the height is sqrt(4 − 1) ≈ 1.73. The
  // steep last stretch from 1.7 to 2 is not checked.
  Explode({50.0f, 0.0f}, 2.0f, true);
  for (const auto& p : Positions()) {
    const float dx = p.x - 50.0f;
    if (std::fabs(dx) < 1.7f) {
      EXPECT_NEAR(p.y, std::sqrt(4.0f - dx * dx), 1e-4f) << p.x;
    }
  }
}

// Records the decal requests instead of sending them.
class DecalRecorder : public IExplosionTerrain {
 public:
  explicit DecalRecorder(TerrainController& terrain) : terrain_(terrain) {}
  TerrainSpline* Spline() override { return terrain_.Spline(); }
  // Deep enough that a crater of radius 2 on ground at 0 is not limited by it.
  float DestructibleBottom() const override { return -100.0f; }
  // The handle arrives by value and is destroyed with the call, so the record is not kept here.
  void Refresh(TerrainRefreshDataHandle) override {}
  void CutLightMap(const LightMapCuttingData&) override {}
  const ColorScheme* GetColorScheme() const override { return &scheme; }
  void RequestExplosionDecal(const std::string& name, engine::Vector2, float zOffset, engine::Vector3 scale) override {
    templates.push_back(name);
    offsets.push_back(zOffset);
    scales.push_back(scale);
  }
  // Under this scheme a request for Decal_Default has to come out as Decal_Ice.
  ColorScheme scheme = ColorScheme::FromJson(nlohmann::json::parse(
      R"({"overridenExplosionDecals": [{"type": "Decal_Default", "decalTemplate": "Decal_Ice"}]})"));
  std::vector<std::string> templates;
  std::vector<float> offsets;
  std::vector<engine::Vector3> scales;

 private:
  TerrainController& terrain_;  // its samples are made anew at each initialise
};

TEST_F(TerrainControllerTest, ExplosionDecalsStepDownWithinABattleAndRestartWithTheNext) {
  DecalRecorder recorder(*terrain_->controller);
  auto object = engine::GameObject::Create("Decalled");
  auto explosion = object->AddComponent<DecalledExplosion>();
  explosion->indent = object->AddComponent<CircleIndentInternalSettings>(2.0f);
  explosion->decalTemplate = "Decal_Default";
  for (int i = 0; i < 2; ++i) {
    explosion->Initialize(ExplosionData{});
    // Called directly and not through the hub, so that the decal request goes to the recorder in
    // place of the real controller.
    explosion->Explode(recorder);
  }
  ASSERT_EQ(recorder.offsets.size(), 2u);
  EXPECT_FLOAT_EQ(recorder.offsets[0], 0.0f);
  // The second decal lies one step lower in z than the first, so the two don't share a depth. The
  // scale checked below is the indent's radius in x and y, with z left at 1.
  EXPECT_FLOAT_EQ(recorder.offsets[1], -DecalledExplosion::SmallDelta);
  EXPECT_EQ(recorder.templates[0], "Decal_Ice") << "the colour scheme's override";
  EXPECT_EQ(recorder.scales[0], (engine::Vector3{2.0f, 2.0f, 1.0f}));

  terrain_->controller->Deinitialize();
  // The same explosion and recorder are used again, so only the new battle can account for the
  // offset going back to 0. Without a restart the third decal would lie below the first.
  terrain_->Initialize();
  explosion->Initialize(ExplosionData{});
  explosion->Explode(recorder);
  EXPECT_FLOAT_EQ(recorder.offsets[2], 0.0f);
}

TEST(ExternalIndent, RadiusComesFromTheLevelTableWithTheBonus) {
  // Upgrade data is checked before the table: with neither set, the first message is about the
  // data, and the table is reported once the data is there.
  CircleIndentExternalSettings indent;
  try {
    indent.Initialize();
    FAIL();
  } catch (const IndentException& error) {
    EXPECT_STREQ(error.what(), "upgradeData was not set for CircleIndentExternalSettings");
  }
  indent.SetUpgradeData({"gun", 3, 5, 1});
  try {
    indent.Initialize();
    FAIL();
  } catch (const IndentException& error) {
    EXPECT_STREQ(error.what(), "radiusByLevel was not set for CircleIndentExternalSettings");
  }
  struct Case {
    std::map<int, float> table;
    float bonus;
    float radius;
  };
  const Case cases[] = {{{}, 1.0f, 0.0f},                                 // empty table: nothing cut
                        {{{1, 2.0f}, {3, 4.0f}, {5, 6.0f}}, 0.5f, 4.5f},  // level 3 plus the bonus
                        {{{1, 2.0f}, {5, 6.0f}}, 0.0f, 2.0f},             // greatest level not above 3
                        {{{2, 2.0f}}, 0.0f, 0.0f}};                       // no entry for the level range
  for (const Case& c : cases) {
    indent.SetRadiusByLevel(level::ValueByLevel<float>(c.table));
    // A bonus replaces the one before it. If bonuses added up over the cases, the second would
    // give 4 + 1 + 0.5 = 5.5 and not 4.5. In the first case the bonus of 1 is not applied at all,
    // since the table has no entry.
    indent.ApplyBonus(c.bonus);
    indent.Initialize();
    EXPECT_FLOAT_EQ(indent.Radius(), c.radius);
    EXPECT_EQ(indent.DecalScale(), (engine::Vector3{c.radius, c.radius, 1.0f}));
  }

  ScaledCircleIndentExternalSettings scaled;
  scaled.horizontalScale = 2.0f;
  scaled.verticalScale = 0.5f;
  scaled.SetUpgradeData({"gun", 1, 1, 1});
  try {
    scaled.Initialize();
    FAIL();
  } catch (const IndentException& error) {
    EXPECT_STREQ(error.what(), "radiusByLevel was not set for ScaledCircleIndentExternalSettings");
  }
  scaled.SetRadiusByLevel(level::ValueByLevel<float>({{1, 3.0f}}));
  scaled.Initialize();
  // The table gives 3 for level 1, and each axis has its own factor: 3 × 2 = 6 across and 3 × 0.5
  // = 1.5 down.
  EXPECT_EQ(scaled.DecalScale(), (engine::Vector3{6.0f, 1.5f, 1.0f}));
  EXPECT_FLOAT_EQ(scaled.ScaleX(), 2.0f);
}

TEST(ExternalIndent, ExplosionHandsTheShotLevelToTheIndent) {
  testing::ResetWorld();
  CodeTerrain terrain(Polyline({{0.0f, 0.0f}, {40.0f, 0.0f}}));
  terrain.Initialize();
  auto object = engine::GameObject::Create("Explosion");
  object->GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
  auto explosion = object->AddComponent<Explosion>();
  auto indent = object->AddComponent<CircleIndentExternalSettings>();
  // The indent gets its table here but no upgrade data. The explosion has to pass on its own,
  // level 2, before the cut, which selects radius 3 and puts the floor at 0 − 3 = −3.
  indent->SetRadiusByLevel(level::ValueByLevel<float>({{1, 1.0f}, {2, 3.0f}}));
  explosion->indent = indent;
  explosion->Initialize(ExplosionData{level::UpgradeData{"gun", 2, 3, 1}});
  // Starts at a point the explosion can't report, so a callback that never ran would fail the
  // comparison.
  engine::Vector2 reported{-1.0f, -1.0f};
  explosion->OnExploded.Add([&](engine::Vector2 at) { reported = at; });
  terrain.events.CreateExplosion(*explosion);
  EXPECT_FLOAT_EQ(indent->Radius(), 3.0f);
  EXPECT_NEAR(terrain.controller->Spline()->GetPositionOnSplineFromPositionX(20.0f).y, -3.0f, 1e-3f);
  EXPECT_EQ(reported, (engine::Vector2{20.0f, 0.0f}));
  // The terrain's destructor calls this again when the test returns, after the scene reset, so
  // Deinitialize has to accept being repeated.
  terrain.controller->Deinitialize();
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::terrain
