#include "battle/terrain/indent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/terrain/terrain_colliders_generator.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

// Stands in for the terrain controller: applies a record the way every ground change is applied
// (build, samples, colliders, event) and gives it back to the pool.
class GroundStandIn : public IIndentTerrain {
 public:
  // Holds references and a plain pointer, so spline, events and colliders must outlive it. The
  // colliders may be null, in which case Refresh skips them.
  GroundStandIn(TerrainSpline& spline, float bottom, TerrainCollidersGenerator* colliders, TerrainEvents& events)
      : spline_(spline), bottom_(bottom), colliders_(colliders), events_(events) {}

  TerrainSpline* Spline() override { return &spline_; }
  float DestructibleBottom() const override { return bottom_; }
  void Refresh(TerrainRefreshDataHandle record) override {
    // Counted ahead of the empty check, so a record without points still shows as a refresh
    // although it raises no event.
    ++refreshes;
    if (record->AffectedPointsCount() == 0) return;
    // The order matters: Build comes before the extended indices are read, the spline is refreshed
    // before the colliders that follow its shape, and the event comes last so that listeners see
    // finished ground.
    record->Build();
    spline_.Refresh(record->ExtendedAffectedPointIndices());
    if (colliders_ != nullptr) colliders_->RefreshColliders(record->ExtendedAffectedPointIndices());
    events_.CompleteTerrainRefresh(*record);
  }
  void CutLightMap(const LightMapCuttingData& data) override { cuts.push_back(data); }

  int refreshes = 0;
  std::vector<LightMapCuttingData> cuts;

 private:
  TerrainSpline& spline_;
  float bottom_;
  TerrainCollidersGenerator* colliders_;
  TerrainEvents& events_;
};

// About 100 units of flat ground at y = 0 (401 samples), colliders of 80 segments, bottom at -1.5.
class IndentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TerrainRefreshDataPool::Reset();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    collider_template_ = engine::GameObject::CreateDetached("Ground Collider");
    collider_template_->AddComponent<engine::PolygonCollider2D>();
    parent_ = engine::GameObject::Create("Colliders");
    // Colliders 20 wide over samples 0.25 apart have 80 segments, so collider 2 covers samples 160
    // to 240 and shares sample 240 with collider 3.
    colliders_ = std::make_unique<TerrainCollidersGenerator>(collider_template_, spline_, 10.0f, 20.0f,
                                                             &parent_->GetTransform());
    colliders_->InitializeAllColliders();
    ground_ = std::make_unique<GroundStandIn>(spline_, -1.5f, colliders_.get(), events_);
    // The indices are copied out because the record returns to its pool after the refresh.
    // Clearing first leaves those of the latest explosion alone.
    events_.SubscribeOnTerrainRefreshed([this](TerrainRefreshData& record) {
      ++refreshed_events_;
      EXPECT_EQ(record.Source(), TerrainRefreshData::SourceType::Indent);
      changed_.clear();
      for (const auto& point : record.ControlPoints()) changed_.push_back(point.Index);
    });
  }
  void TearDown() override {
    ground_.reset();
    colliders_.reset();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // The terrain must be set before Interact, which throws a TerrainException without one.
  void Explode(float x, float y, float radius, bool raise = false) {
    CircleIndentInternalSettings indent(radius);
    indent.SetCenter({x, y});
    indent.SetTerrain(ground_.get());
    indent.Initialize();
    indent.Interact(raise);
  }
  float HeightAt(int index) const { return spline_.SplinePoints()[index].Position.y; }
  // Both ends are included: Range(189, 211) has 23 entries.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }

  // Members are constructed in the order they are declared, so the curve has to precede the spline
  // built from it. A length just over 100 leaves room for the sample at x = 100, index 400.
  engine::BezierCurve curve_ = testing::FlatCurve(100.1f);
  TerrainSpline spline_{curve_, 0.25f};
  TerrainEvents events_;
  std::shared_ptr<engine::GameObject> collider_template_;
  std::shared_ptr<engine::GameObject> parent_;
  std::unique_ptr<TerrainCollidersGenerator> colliders_;
  std::unique_ptr<GroundStandIn> ground_;
  int refreshed_events_ = 0;
  std::vector<int> changed_;
};

TEST(CircleIndentShape, ArcSideTakesTheEllipseAndTheOtherSideTheWidth) {
  CircleIndentInternalSettings indent(2.0f);
  indent.Initialize();
  indent.SetCenter({10.0f, 5.0f});
  indent.SetScale(2.0f, 0.5f);  // half-width 4, half-height 1
  struct Case {
    engine::Vector3 point;
    bool raise;
    bool inside;
  };
  // Worked for the first two: (3 / 4)^2 + (0.5 / 1)^2 = 0.8125 is below 1 and so inside; (3.9 /
  // 4)^2 + 1^2 is about 1.95 and so outside.
  const Case cases[] = {
      {{13.0f, 4.5f, 0.0f}, false, true},    // below the centre, inside the ellipse
      {{13.9f, 4.0f, 0.0f}, false, false},   // below the centre, outside the ellipse
      {{13.9f, 50.0f, 0.0f}, false, true},   // far above the centre but within the width
      {{14.1f, 50.0f, 0.0f}, false, false},  // outside the width
      {{13.9f, 5.0f, 0.0f}, false, true},    // at the centre's height: the width test
      {{13.0f, 5.5f, 0.0f}, true, true},     // raising flips the roles
      {{13.9f, 6.0f, 0.0f}, true, false},   {{13.9f, -50.0f, 0.0f}, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(indent.ContainsPoint(c.point, c.raise), c.inside) << c.point.x << ", " << c.point.y << " " << c.raise;
  }
  // The point's own y is dropped. An offset of 2 becomes 1 after dividing by the x scale, so the
  // arc lies 0.5 * sqrt(3) = 0.866 from the centre: y is 4.134 when dug and 5.866 when raised.
  const engine::Vector2 dug = indent.ChangeVerticalPosition({12.0f, 9.0f}, false);
  EXPECT_FLOAT_EQ(dug.x, 12.0f);
  EXPECT_FLOAT_EQ(dug.y, 5.0f - 0.5f * std::sqrt(4.0f - 1.0f));
  EXPECT_FLOAT_EQ(indent.ChangeVerticalPosition({12.0f, 0.0f}, true).y, 5.0f + 0.5f * std::sqrt(3.0f));

  const LightMapCuttingData cut = indent.GetLightMapCuttingData();
  EXPECT_FLOAT_EQ(cut.x, 10.0f);
  EXPECT_FLOAT_EQ(cut.y, 5.0f);
  EXPECT_FLOAT_EQ(cut.width, 4.0f);
  EXPECT_FLOAT_EQ(cut.height, 1.0f);
  EXPECT_EQ(cut.type, LightMapCuttingType::Circle);
  EXPECT_EQ(indent.DecalScale(), (engine::Vector3{2.0f, 2.0f, 1.0f}));
}

TEST(CircleIndentShape, BadSizesAreRefusedOrClamped) {
  CircleIndentInternalSettings indent;
  // A negative radius becomes 0, while a negative scale throws and leaves the earlier y scale in
  // place.
  indent.SetRadius(-3.0f);
  EXPECT_EQ(indent.Radius(), 0.0f);
  try {
    indent.SetScale(1.0f, -0.5f);
    FAIL() << "a negative scale was accepted";
  } catch (const IndentException& e) {
    EXPECT_STREQ(e.what(), "Invalid scale: 1, -0.5");
  }
  EXPECT_EQ(indent.ScaleY(), 1.0f);
  EXPECT_THROW(indent.Interact(false), TerrainException);  // no terrain set
}

TEST_F(IndentTest, ExplosionAboveTheGroundPullsEverySampleUnderItsWidthOntoTheLowerArc) {
  Explode(50.0f, 1.0f, 3.0f);  // samples 189..211 lie within the width
  for (int i = 0; i < spline_.SplinePointsCount(); ++i) {
    const auto& point = spline_.SplinePoints()[i];
    EXPECT_FLOAT_EQ(point.Position.x, i * 0.25f);
    const float dx = point.Position.x - 50.0f;
    // At y = 0 the circle spans |dx| < sqrt(8) = 2.83, and 2.75 is the last multiple of 0.25
    // inside it. Under the centre the arc would reach 1 - 3 = -2 and is held at -1.5. The index is
    // tested first because the root has no real value once |dx| exceeds 3.
    const float expected = (i >= 189 && i <= 211) ? std::max(-1.5f, 1.0f - std::sqrt(9.0f - dx * dx)) : 0.0f;
    EXPECT_NEAR(point.Position.y, expected, 1e-5f) << i;
  }
  EXPECT_EQ(refreshed_events_, 1);
  EXPECT_EQ(changed_, Range(189, 211));
  EXPECT_EQ(ground_->cuts.size(), 1u);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
  // Normals follow the new shape: the crater's left wall faces up and right.
  EXPECT_GT(spline_.SplinePoints()[192].Normal.x, 0.0f);
}

TEST_F(IndentTest, DeepCraterLeavesAFlatFloorAtTheDestructibleBottom) {
  Explode(50.0f, 0.0f, 3.0f);
  for (int i = 190; i <= 210; ++i) EXPECT_FLOAT_EQ(HeightAt(i), -1.5f) << i;  // |dx| < 2.6 reaches below
  // At dx 2.75 the arc is about 1.2 deep, short of the bottom at 1.5, so this height is not
  // clamped.
  EXPECT_NEAR(HeightAt(189), -std::sqrt(9.0f - 2.75f * 2.75f), 1e-5f);
  EXPECT_NEAR(HeightAt(211), HeightAt(189), 1e-5f);
}

TEST_F(IndentTest, RaisedExplosionPushesSamplesUpOntoTheUpperArc) {
  Explode(50.0f, 0.0f, 2.0f, true);
  EXPECT_FLOAT_EQ(HeightAt(200), 2.0f);
  EXPECT_FLOAT_EQ(HeightAt(196), std::sqrt(4.0f - 1.0f));
  // Sample 192 is at dx 2, right on the rim, so it neither moves nor appears among the changed
  // ones.
  EXPECT_FLOAT_EQ(HeightAt(192), 0.0f);
  EXPECT_EQ(refreshed_events_, 1);
  EXPECT_EQ(changed_, Range(193, 207));
}

TEST_F(IndentTest, ZeroRadiusChangesNothingRaisesNoEventButStillCutsTheLightMap) {
  Explode(50.0f, 1.0f, 0.0f);
  for (const auto& point : spline_.SplinePoints()) ASSERT_EQ(point.Position.y, 0.0f);
  EXPECT_EQ(ground_->refreshes, 1);
  EXPECT_EQ(refreshed_events_, 0);
  ASSERT_EQ(ground_->cuts.size(), 1u);
  EXPECT_EQ(ground_->cuts[0].width, 0.0f);
  EXPECT_EQ(ground_->cuts[0].height, 0.0f);
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

TEST_F(IndentTest, RecordRebuildsOnlyTheCollidersOfTheCrater) {
  Explode(50.0f, 0.0f, 2.0f);  // samples 193..207: chunk 2 only
  EXPECT_THAT(colliders_->AffectedColliderIndices(), ElementsAre(2));
  Explode(60.0f, 0.0f, 2.0f);  // samples 233..247 straddle the boundary sample 240
  EXPECT_THAT(colliders_->AffectedColliderIndices(), ElementsAre(2, 3));
  // The rebuilt chunk's outline follows the crater's floor.
  const auto& data = colliders_->GetColliderData(*colliders_->PolygonColliders()[2]);
  // A crater of radius 2 is cut off at the bottom of -1.5, so the outline must hold a point at
  // (50, -1.5).
  bool sawFloor = false;
  for (const auto& p : data.colliderPoints) sawFloor |= std::fabs(p.x - 50.0f) < 1e-4f && std::fabs(p.y + 1.5f) < 1e-4f;
  EXPECT_TRUE(sawFloor);
}

TEST(IndentWithoutGround, EmptyGroundIsLeftAlone) {
  TerrainRefreshDataPool::Reset();
  CircleIndentInternalSettings indent(3.0f);
  indent.Initialize();
  // A terrain that is set but has no spline makes Interact a quiet no-op, unlike a terrain that
  // was never set, which throws. One counter serves both calls, since neither may be reached.
  struct NoGround : IIndentTerrain {
    TerrainSpline* Spline() override { return nullptr; }
    float DestructibleBottom() const override { return 0.0f; }
    void Refresh(TerrainRefreshDataHandle) override { ++calls; }
    void CutLightMap(const LightMapCuttingData&) override { ++calls; }
    int calls = 0;
  } ground;
  indent.SetTerrain(&ground);
  indent.Interact(false);
  EXPECT_EQ(ground.calls, 0);
}

}  // namespace
}  // namespace quillmoor::terrain
