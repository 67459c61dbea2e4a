/*
 * Builds one template tank with a motion, a tilt and a manual resolver, instantiates it once and
 * compares the copy with what was set on the template. Plain values have to arrive unchanged,
 * while handles have to lead into the copy: its own hull and its own motion.
 */
#include <gtest/gtest.h>

#include "battle/terrain/motion/spline_path_manual_resolver.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "motion_test_support.h"

namespace quillmoor::terrain {
namespace {

// Templates carry the authored values into every copy, with the moved body inside the copy.
TEST(TerrainMotionRegistrationTest, CopiesOfATemplateKeepAuthoredValuesAndTheirOwnTargets) {
  RegisterTerrainMotionComponents();
  auto tank = engine::GameObject::CreateDetached("TankTemplate");
  auto hull = engine::GameObject::Create("Hull", &tank->GetTransform());
  auto motion = tank->AddComponent<SplinePathMotion>();
  // This handle points inside the template's hierarchy, so copying it unchanged would leave the
  // copy moving the template's hull.
  motion->targetTransform = testing::HandleOf(hull->GetTransform());
  motion->terrainSmoothSettings.smoothRange = 3.0f;
  motion->terrainSmoothSettings.smoothWeights = foundation::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  auto tilt = tank->AddComponent<SplinePathComplexRotation>();
  tilt->splineMotion = engine::Handle<SplinePathMotion>(motion);
  tilt->tracksDiffFactor = 4.0f;
  tilt->rotationConfig.maxSpeed = 90.0f;
  auto prop = tank->AddComponent<SplinePathManualResolver>();
  prop->clampPosition = false;

  auto copy = engine::Instantiate(*tank);
  auto copiedMotion = copy->GetComponent<SplinePathMotion>();
  auto copiedTilt = copy->GetComponent<SplinePathComplexRotation>();
  ASSERT_TRUE(copiedMotion && copiedTilt);
  // Addresses are compared, not positions, because the template's hull could stand at the same
  // place and still be the wrong object.
  EXPECT_EQ(&copiedMotion->Target(), &copy->GetChild(0).GetTransform());
  EXPECT_EQ(copiedTilt->splineMotion.Get(), copiedMotion.get());
  EXPECT_EQ(copiedMotion->TerrainSmoothSettings().SmoothRange(), 3.0f);
  EXPECT_EQ(copiedMotion->TerrainSmoothSettings().SmoothWeights().Evaluate(0.0f), 1.0f);
  EXPECT_EQ(copiedTilt->tracksDiffFactor, 4.0f);
  EXPECT_EQ(copiedTilt->rotationConfig.maxSpeed, 90.0f);
  EXPECT_FALSE(copy->GetComponent<SplinePathManualResolver>()->clampPosition);
  // No SceneObjects holds this copy, so the test ends it by hand.
  engine::DestroyImmediate(*copy);
}

}  // namespace
}  // namespace quillmoor::terrain
