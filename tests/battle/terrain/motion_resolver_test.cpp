#include "battle/terrain/motion_resolver.h"

#include <gtest/gtest.h>

#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_exceptions.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::FlatCurve;
using testing::MakeCurve;

foundation::Bounds XBox(float minX, float maxX) { return {{minX, -50, -50}, {maxX, 200, 50}}; }

TEST(MotionResolverTest, ConvertsBetweenDistanceTfAndWorld) {
  auto curve = FlatCurve(40.0f, 2.0f);
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(2.0f, 38.0f));
  const float total = spline.TotalSplineDistance();
  EXPECT_FLOAT_EQ(resolver.TotalSplineDistance(), total);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(-5.0f), 2.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(50.0f), 38.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(10.0f), 10.0f);
  EXPECT_EQ(resolver.ResolvePosition(10.0f), engine::Vector3(10.0f, 2.0f, 0.0f));
  EXPECT_EQ(resolver.ResolvePosition(10.0f, -3.0f), engine::Vector3(10.0f, 2.0f, -3.0f));
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(10.0f), 10.0f / total);
  EXPECT_FLOAT_EQ(resolver.GetSplinePosition(0.5f), total / 2.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(engine::Vector3(100.0f, 50.0f, 0.0f)), 1.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(engine::Vector3(-100.0f, -50.0f, 0.0f)), 0.0f);
  EXPECT_FLOAT_EQ(resolver.GetLeftBoundaryDistance(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(resolver.GetRightBoundaryDistance(30.0f), 8.0f);
  EXPECT_NEAR(resolver.GetNearestSplinePosition({12.3f, 9.0f, 4.0f}), 12.3f, 1e-4f);
  EXPECT_NEAR(resolver.GetNearestSplineWorldPosition({12.3f, 9.0f, 4.0f}).y, 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(resolver.GetSplinePositionFromPositionX(7.5f), 7.5f);
  EXPECT_EQ(resolver.GetPositionOnSplineFromPositionX(7.5f), engine::Vector2(7.5f, 2.0f));
}

TEST(MotionResolverTest, RotationFollowsTheSurface) {
  auto curve = MakeCurve({{0, 0}, {10, 0}, {20, 10}, {30, 0}});
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(0, 30));
  EXPECT_NEAR(resolver.ResolveRotation(5.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(resolver.ResolveRotation(10.0f + 5.0f * std::sqrt(2.0f)), 45.0f, 1e-3f);
  EXPECT_NEAR(resolver.ResolveRotation(10.0f + 15.0f * std::sqrt(2.0f)), -45.0f, 1e-3f);
}

TEST(MotionResolverTest, BordersFollowTheGroundAfterACrater) {
  auto curve = FlatCurve(40.0f);
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(10.0f, 30.0f));
  EXPECT_FLOAT_EQ(resolver.MinSplineBorder(), 10.0f);
  std::vector<int> changed;
  for (int i = 8; i <= 32; ++i) {
    spline.SplinePoints()[i].Position.y = (i % 2 == 0) ? -3.0f : 0.0f;
    changed.push_back(i);
  }
  spline.Refresh(changed);
  resolver.Refresh();
  EXPECT_GT(resolver.MinSplineBorder(), 10.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(0.0f), resolver.MinSplineBorder());
}

TEST(MotionResolverTest, AffectedRangesAreRunsOfSamplesInsideTheCircle) {
  // Two dips under a circle that misses the ridge between them.
  auto curve = MakeCurve({{0, 5}, {10, 5}, {12, 0}, {14, 5}, {16, 5}, {18, 0}, {20, 5}, {40, 5}});
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(0, 40));
  EXPECT_TRUE(resolver.GetAffectedZoneRangesX({15.0f, 50.0f}, 3.0f).empty());
  const auto ranges = resolver.GetAffectedZoneRangesX({15.0f, -1.0f}, 3.6f);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_LT(ranges[0].MaxValue(), 14.0f);
  EXPECT_GT(ranges[1].MinValue(), 16.0f);
  EXPECT_LT(ranges[0].MinValue(), ranges[0].MaxValue());
  EXPECT_LT(ranges[1].MinValue(), ranges[1].MaxValue());
}

// A zero-width motion box and a ground of one sample (zero length) give finite answers.
TEST(MotionResolverTest, ZeroSizeBoundsAndTinyGroundStayFinite) {
  auto curve = FlatCurve(0.2f);
  TerrainSpline spline(curve, 0.25f);
  ASSERT_EQ(spline.SplinePointsCount(), 1);
  MotionResolver resolver;
  resolver.Initialize(spline, foundation::Bounds{{0.1f, 0, 0}, {0.1f, 0, 0}});
  EXPECT_FLOAT_EQ(resolver.TotalSplineDistance(), 0.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(engine::Vector3(5.0f, 0.0f, 0.0f)), 0.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(3.0f), 0.0f);
  EXPECT_EQ(resolver.ResolvePosition(2.0f), engine::Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(std::isfinite(resolver.ResolveRotation(2.0f)));
  EXPECT_TRUE(resolver.GetAffectedZoneRangesX({0, 0}, 5.0f).empty());

  auto wide = FlatCurve(20.0f);
  TerrainSpline flat(wide, 0.25f);
  resolver.Initialize(flat, foundation::Bounds{{7.0f, 0, 0}, {7.0f, 0, 0}});
  EXPECT_FLOAT_EQ(resolver.ClampPosition(0.0f), 7.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(19.0f), 7.0f);
}

TEST(MotionResolverTest, UseBeforeInitializeThrows) {
  MotionResolver resolver;
  EXPECT_THROW(resolver.ResolvePosition(1.0f), TerrainException);
  EXPECT_THROW(resolver.ClampPosition(1.0f), TerrainException);
}

TEST(TerrainBoundsHolderTest, TemplateDefaultsGiveTheFiveBoxes) {
  auto curve = MakeCurve({{-80, 4}, {0, 10}, {80, 2}});
  TerrainBoundsHolder holder(curve, 200.0f, 2.0f, 50.0f, 20.0f, 20.0f, 5.0f);
  EXPECT_EQ(holder.LevelBounds().min, engine::Vector3(-80, -50, -50));
  EXPECT_EQ(holder.LevelBounds().max, engine::Vector3(80, 200, 50));
  EXPECT_EQ(holder.BoundsCenter(), engine::Vector3(0, 75, 0));
  EXPECT_EQ(holder.MotionBounds().min.x, -78.0f);
  EXPECT_EQ(holder.MotionBounds().max.x, 78.0f);
  EXPECT_EQ(holder.TerrainBounds().min, engine::Vector3(-80, -46, -50));
  EXPECT_EQ(holder.TerrainBounds().max, engine::Vector3(80, 4, 50));
  EXPECT_EQ(holder.DestructibleTerrainBounds().min.y, -26.0f);
  EXPECT_EQ(holder.DestructibleTerrainBounds().max.y, 4.0f);
  EXPECT_EQ(holder.VisibleBounds().min, engine::Vector3(-75, -25, -50));
  EXPECT_EQ(holder.VisibleBounds().max, engine::Vector3(75, 195, 50));
  holder.SetMotionBounds(XBox(-10, 10));
  EXPECT_EQ(holder.MotionBounds().min.x, -10.0f);

  EXPECT_EQ(TerrainBoundsHolder::GetTerrainBounds(engine::BezierCurve{}, 50.0f), foundation::Bounds{});
}

}  // namespace
}  // namespace quillmoor::terrain
