/*
 * Checks what registration makes of the vehicle motion components. Instantiating a template must
 * carry over the authored values while references to the template's parts become references to the
 * copy's parts, and out-of-range push values in component data must be refused with a precise
 * message. Each test resets the scene and registers the terrain components before the vehicle
 * ones.
 */
#include "battle/vehicles/motion/register_vehicle_motion.h"

#include <gtest/gtest.h>

#include "battle/terrain/motion/spline_path_rotation.h"
#include "support/component_ranges.h"
#include "vehicle_motion_test_support.h"

namespace quillmoor::vehicles {
namespace {

// Copies of a controller template keep the authored push values and point at their own parts.
TEST(VehicleMotionRegistrationTest, CopiesOfATemplateKeepAuthoredValuesAndTheirOwnParts) {
  testing::SceneReset scene;
  terrain::RegisterTerrainMotionComponents();
  RegisterVehicleMotionComponents();
  auto tank = engine::GameObject::CreateDetached("TankTemplate");
  auto cast = engine::GameObject::Create("Cast", &tank->GetTransform());
  auto groundMotion = tank->AddComponent<terrain::SplinePathMotion>();
  auto motion = tank->AddComponent<TankMotionController>();
  // One handle to a component on the same object and, further down, one to a child's transform:
  // both kinds of reference have to be redirected on copying.
  motion->splinePathMotion = engine::Handle<terrain::SplinePathMotion>(groundMotion);
  motion->rotationConfig.maxSpeed = 90.0f;
  auto push = tank->AddComponent<VehiclePushController>();
  push->castPoint = engine::Handle<engine::Transform>(
      std::static_pointer_cast<engine::Transform>(cast->GetTransform().shared_from_this()));
  push->targetCastLayer = 0x300u;
  push->gravityMultiplier = 12.0f;
  push->pushVelocityY = 2.0f;
  push->circleCastRadius = 0.3f;
  push->maxPushDuration = 4.0f;

  auto copy = engine::Instantiate(*tank);
  auto copiedMotion = copy->GetComponent<TankMotionController>();
  auto copiedPush = copy->GetComponent<VehiclePushController>();
  ASSERT_TRUE(copiedMotion && copiedPush);
  // Addresses are compared, because a handle copied as it stands would still point into the
  // template and show the same values.
  EXPECT_EQ(copiedMotion->splinePathMotion.Get(), copy->GetComponent<terrain::SplinePathMotion>().get());
  EXPECT_EQ(copiedMotion->rotationConfig.maxSpeed, 90.0f);
  EXPECT_EQ(copiedPush->castPoint.Get(), &copy->GetChild(0).GetTransform());
  EXPECT_EQ(copiedPush->targetCastLayer, 0x300u);
  EXPECT_EQ(copiedPush->gravityMultiplier, 12.0f);
  EXPECT_EQ(copiedPush->pushVelocityY, 2.0f);
  EXPECT_EQ(copiedPush->circleCastRadius, 0.3f);
  EXPECT_EQ(copiedPush->maxPushDuration, 4.0f);
  engine::DestroyImmediate(*copy);
}

// Push fields outside their meaningful range fail the file, naming the field and the range.
TEST(VehicleMotionRegistrationTest, PushFieldsOutsideTheirRangeAreRefused) {
  testing::SceneReset scene;
  terrain::RegisterTerrainMotionComponents();
  RegisterVehicleMotionComponents();
  // Each row holds the component, its data and the expected message. The limit itself is allowed,
  // so a value of 0 is in range and only negative ones fail.
  quillmoor::testing::ExpectComponentFieldFailures({
      {"VehiclePushController", R"({"circleCastRadius": -0.5})", "field 'circleCastRadius': is -0.5, allowed 0 or more"},
      {"VehiclePushController", R"({"maxPushDuration": -10})", "field 'maxPushDuration': is -10, allowed 0 or more"},
  });
}

}  // namespace
}  // namespace quillmoor::vehicles
