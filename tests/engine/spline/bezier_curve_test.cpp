/*
 * Checks BezierCurve from construction, file or JSON through to its sampled points and bounds.
 * Initialize turns the control points into the approximation list; a later edit only marks the
 * curve dirty, and Refresh samples it again. Handles are offsets from their own control point, so
 * expected positions are worked out as position plus handle.
 */
#include "engine/spline/bezier_curve.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoor::engine {
namespace {

TEST(BezierCurveTest, ContentCurvesSampleLeftToRightInsideTheirBounds) {
  for (const std::string name : {"rolling_hills", "twin_peaks"}) {
    SCOPED_TRACE(name);
    auto curve = BezierCurve::LoadFile(std::string(QM_CONTENT_DIR) + "/terrain/curves/" + name + ".json");
    curve.Initialize();
    ASSERT_TRUE(curve.IsInitialized());
    const auto& points = curve.ApproximationPoints();
    // Neighbouring segments share their joint, so each segment adds Resolution() points and the
    // curve's start adds one more.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(curve.SegmentCount() * curve.Resolution() + 1));
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].x, points[i - 1].x);
    const auto& bounds = curve.Bounds();
    for (const auto& p : points) {
      EXPECT_GE(p.x, bounds.min.x);
      EXPECT_LE(p.x, bounds.max.x);
      EXPECT_GE(p.y, bounds.min.y);
      EXPECT_LE(p.y, bounds.max.y);
    }
    EXPECT_GE(bounds.Size().x, 100.0f);
    EXPECT_LE(bounds.Size().x, 200.0f);
  }
}

TEST(BezierCurveTest, SegmentsJoinWithoutRepeatedPointsAndHitTheirEnds) {
  // Two segments at resolution 4 give 2 * 4 + 1 = 9 points, with the joint at index 4. In the
  // first, P1 = (1, 2) and P2 = (3, 0) + (-1, 2) = (2, 2), so the midpoint has x = (0 + 3 + 6 + 3)
  // / 8 and y = (0 + 6 + 6 + 0) / 8, both 1.5. The second stays at or below y = 1, so 1.5 is also
  // the top of the bounds.
  BezierCurve curve({{{0, 0, 0}, {}, {1, 2, 0}}, {{3, 0, 0}, {-1, 2, 0}, {1, 0, 0}}, {{6, 1, 0}, {}, {}}}, 4);
  curve.Initialize();
  const auto& points = curve.ApproximationPoints();
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points.front(), Vector3(0, 0, 0));
  EXPECT_EQ(points[4], Vector3(3, 0, 0));
  EXPECT_EQ(points.back(), Vector3(6, 1, 0));
  // The midpoint of the first segment: (P0 + 3 P1 + 3 P2 + P3) / 8.
  EXPECT_NEAR(points[2].x, 1.5f, 1e-5f);
  EXPECT_NEAR(points[2].y, 1.5f, 1e-5f);
  EXPECT_NEAR(curve.Bounds().max.y, 1.5f, 1e-5f);
}

TEST(BezierCurveTest, TooFewPointsStayUninitialised) {
  BezierCurve none;
  none.Initialize();
  EXPECT_FALSE(none.IsInitialized());
  EXPECT_TRUE(none.ApproximationPoints().empty());
  // One point spans no segment, so Initialize leaves the bounds at their default.
  BezierCurve one({{{1, 1, 0}, {}, {}}});
  one.Initialize();
  EXPECT_FALSE(one.IsInitialized());
  EXPECT_EQ(one.Bounds(), CurveBounds{});
}

TEST(BezierCurveTest, EditedControlPointsTakeEffectOnRefresh) {
  BezierCurve curve({{{0, 0, 0}, {}, {}}, {{4, 0, 0}, {}, {}}}, 2);
  curve.Initialize();
  auto point = curve.GetControlPoint(1);
  point.position.y = 2;
  curve.SetControlPoint(1, point);
  EXPECT_TRUE(curve.IsDirty());
  // The samples still show the old end point until Refresh runs.
  EXPECT_EQ(curve.ApproximationPoints().back().y, 0.0f);
  curve.Refresh();
  EXPECT_FALSE(curve.IsDirty());
  EXPECT_EQ(curve.ApproximationPoints().back().y, 2.0f);
  EXPECT_THROW(curve.SetControlPoint(2, point), std::out_of_range);
}

TEST(BezierCurveTest, JsonRoundTripsAndRejectsMalformedData) {
  const auto json = nlohmann::json::parse(
      R"({"resolution": 3, "points": [{"position": [0, 1]}, {"position": [5, 2, 1], "inHandle": [-1, 0]}]})");
  auto curve = BezierCurve::FromJson(json);
  EXPECT_EQ(curve.Resolution(), 3);
  // A third coordinate is optional and reads as 0, as the two-number inHandle shows.
  EXPECT_EQ(curve.GetControlPoint(1).position, Vector3(5, 2, 1));
  EXPECT_EQ(curve.GetControlPoint(1).in_handle, Vector3(-1, 0, 0));
  EXPECT_EQ(BezierCurve::FromJson(curve.ToJson()).ControlPoints(), curve.ControlPoints());

  // In order: no top-level object, points that are no array, a point without a position, too few
  // coordinates, a resolution below 1, and a coordinate that is no number.
  for (const char* bad :
       {R"([])", R"({"points": 3})", R"({"points": [{"x": 1}]})", R"({"points": [{"position": [1]}]})",
        R"({"resolution": 0, "points": []})", R"({"points": [{"position": ["a", 1]}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(BezierCurve::FromJson(nlohmann::json::parse(bad)), SplineCurveException);
  }
  EXPECT_THROW(BezierCurve::LoadFile("/nonexistent/curve.json"), SplineCurveException);
}

}  // namespace
}  // namespace quillmoor::engine
