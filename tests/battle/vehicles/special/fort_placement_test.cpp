// Where a fort stands: at its start on the ground, upright, seated on the lowest ground under its
// base (none of the base hangs over a slope), and it stays there when the ground changes.

#include "battle/vehicles/special/fort_motion_controller.h"

#include <gtest/gtest.h>

#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "support/curves.h"

namespace quillmoor::vehicles {
namespace {

class FortPlacementTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::SceneManager::Reset(); }

  // Flat at y 0 up to x 10, then rising 1 in 2 to x 30.
  engine::BezierCurve curve_ = quillmoor::testing::MakeCurve({{-30.0f, 0.0f}, {10.0f, 0.0f}, {30.0f, 10.0f}});
  terrain::TerrainSpline spline_{curve_, 0.25f};
  terrain::MotionResolver resolver_;

  void SetUp() override { resolver_.Initialize(spline_, {{-30.0f, -50.0f, -50.0f}, {30.0f, 200.0f, 50.0f}}); }

  std::shared_ptr<FortMotionController> Place(float x, float width, float yOffset = 0.0f) {
    auto motion = engine::GameObject::Create("Fort")->AddComponent<FortMotionController>();
    motion->footprintWidth = width;
    motion->yOffset = yOffset;
    motion->GetTransform().SetRotation(12.0f);
    motion->Initialize(0.0f, resolver_.GetSplineTF(resolver_.GetSplinePositionFromPositionX(x)), resolver_,
                       level::AnchorType::Vehicle, nullptr, nullptr, nullptr);
    return motion;
  }
};

TEST_F(FortPlacementTest, OnASlopeItSitsOnTheLowestGroundUnderItsBaseUprightAtItsStart) {
  struct Case {
    float x, width, yOffset, y;
  };
  const Case cases[] = {
      {0.0f, 4.0f, 0.0f, 0.0f},    // flat ground: on it
      {20.0f, 4.0f, 0.0f, 4.0f},   // on the slope: the downhill edge (x 18) touches, the uphill one sinks in
      {20.0f, 0.0f, 0.0f, 5.0f},   // no base given: the ground under its centre
      {11.0f, 4.0f, 0.0f, 0.0f},   // astride the foot of the slope: the flat side
      {20.0f, 4.0f, 0.5f, 4.5f},   // the authored lift on top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " width " << c.width);
    auto fort = Place(c.x, c.width, c.yOffset);
    const engine::Vector3 at = fort->GetTransform().GetPosition();
    EXPECT_NEAR(at.x, c.x, 0.05f);
    EXPECT_NEAR(at.y, c.y, 0.05f);
    EXPECT_NEAR(fort->WorldPosition().y, c.y, 0.05f);
    EXPECT_FLOAT_EQ(fort->GetTransform().GetRotation(), 0.0f) << "a fort stands upright";
    EXPECT_NEAR(fort->SplinePosition(), resolver_.GetSplinePositionFromPositionX(c.x), 0.05f);
    // No point of the base floats above the ground.
    for (float dx = -c.width / 2; dx <= c.width / 2 + 1e-3f; dx += 0.5f)
      EXPECT_LE(at.y - c.yOffset, resolver_.GetPositionOnSplineFromPositionX(at.x + dx).y + 1e-3f) << "at dx " << dx;
  }
}

TEST_F(FortPlacementTest, ItNeverDrivesNorFollowsTheGround) {
  auto fort = Place(20.0f, 4.0f);
  const engine::Vector3 at = fort->GetTransform().GetPosition();
  fort->Move();
  fort->SetSpeedDirection(1.0f);
  fort->CustomUpdate(1.0f);
  fort->SetNearestSplinePosition();
  EXPECT_EQ(fort->GetTransform().GetPosition(), at);
  EXPECT_EQ(fort->Speed(), 0.0f);
  EXPECT_EQ(fort->MovementDirection(), MovementDirection::Still);
  EXPECT_EQ(fort->GetNextSplineTranslation(1.0f), 0.0f);
  EXPECT_FALSE(fort->IsAdjustmentAllowed()) << "a refresh of the ground leaves it where it was built";
}

}  // namespace
}  // namespace quillmoor::vehicles
