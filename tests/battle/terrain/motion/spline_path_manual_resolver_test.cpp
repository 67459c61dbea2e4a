/*
 * Drives a manual resolver on a ground simple enough to work out by hand: on the slope the height
 * is x - 10. The tests place the body, tilt it, or push its transform aside, then read back where
 * the resolver put it. Seating and tilting are checked as separate requests, so that one can run
 * without the other. The rest covers which transform is moved and what happens before Initialize.
 */
#include "battle/terrain/motion/spline_path_manual_resolver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math_smooth.h"
#include "motion_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::Ground;
using testing::MakeCurve;
using testing::SceneObjects;

// Flat to x = 10, a 45 degree rise to x = 30, flat again; motion bounds 12 … 38.
class SplinePathManualResolverTest : public ::testing::Test {
 protected:
  // The left bound x = 12 lies on the slope, 2 units past its foot, so a body held there stands at
  // height 2.
  SplinePathManualResolverTest() : ground_(MakeCurve({{0, 0}, {10, 0}, {30, 20}, {40, 20}}), 12.0f, 38.0f) {}

  void SetUp() override {
    prop_ = objects_.Make("Prop");
    resolver_ = prop_->AddComponent<SplinePathManualResolver>();
  }
  engine::Transform& Transform() const { return prop_->GetTransform(); }

  // Declared first and so destroyed last: the bodies in objects_ end while the ground they were
  // given is still alive.
  Ground ground_;
  SceneObjects objects_;
  std::shared_ptr<engine::GameObject> prop_;
  std::shared_ptr<SplinePathManualResolver> resolver_;
};

TEST_F(SplinePathManualResolverTest, InitializeSeatsAndTiltsTheBody) {
  // Initialize takes the ground parameter, so x = 20 is turned into a distance along the ground
  // and then into that parameter. The expected height is 20 - 10 = 10.
  const float tf = ground_.resolver.GetSplineTF(ground_.resolver.GetSplinePositionFromPositionX(20.0f));
  resolver_->Initialize(tf, 3.0f, ground_.resolver);
  EXPECT_NEAR(Transform().GetPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(Transform().GetPosition().y, 10.0f, 1e-3f);
  EXPECT_EQ(Transform().GetPosition().z, 3.0f);
  EXPECT_EQ(resolver_->LastResolvedPosition(), Transform().GetPosition());
  EXPECT_EQ(resolver_->TargetTransformPosition(), Transform().GetPosition());
  EXPECT_NEAR(engine::DeltaAngle(0.0f, Transform().GetLocalRotation()), 45.0f, 1e-3f);
}

TEST_F(SplinePathManualResolverTest, ClampingFollowsTheFlag) {
  struct Case {
    bool clamp;
    float expectedX;
  };
  // The request for 2 is outside the bounds, so it is held at 12 or let through. On the flat
  // start, distance along the ground equals x and 2 can be written down; the border is up the
  // slope, so its distance is asked from the resolver.
  for (const Case& c : {Case{true, 12.0f}, Case{false, 2.0f}}) {
    SCOPED_TRACE(c.clamp);
    resolver_->clampPosition = c.clamp;
    resolver_->Initialize(0.5f, 0.0f, ground_.resolver);
    resolver_->SetPosition(2.0f);
    EXPECT_NEAR(Transform().GetPosition().x, c.expectedX, 1e-3f);
    EXPECT_NEAR(resolver_->SplinePosition(), c.clamp ? ground_.resolver.MinSplineBorder() : 2.0f, 1e-4f);
  }
}

TEST_F(SplinePathManualResolverTest, ReSeatsAfterAGroundChangeAndReTiltsOnlyWhenAllowed) {
  resolver_->Initialize(ground_.resolver.GetSplineTF(ground_.resolver.GetSplinePositionFromPositionX(35.0f)), 0.0f,
                        ground_.resolver);
  ASSERT_NEAR(Transform().GetPosition().y, 20.0f, 1e-3f);
  // Moved sideways onto the slope by something else; the ground there is re-read.
  Transform().SetPosition({25.0f, 0.0f, 0.0f});
  // The new seat comes from the transform's present x, not from the place given to Initialize: 25
  // - 10 = 15.
  resolver_->AutoAdjustPosition();
  EXPECT_NEAR(Transform().GetPosition().y, 15.0f, 1e-3f);
  EXPECT_EQ(Transform().GetLocalRotation(), 0.0f);  // seating alone does not tilt

  struct Case {
    bool autoRotate;
    float expected;
  };
  for (const Case& c : {Case{false, 7.0f}, Case{true, 45.0f}}) {
    SCOPED_TRACE(c.autoRotate);
    resolver_->SetAutoRotate(c.autoRotate);
    // An angle of 7 fits no part of this ground, so it shows whether the next call re-tilted the
    // body: 7 stays when automatic rotation is off, and 45 replaces it when it is on.
    resolver_->SetRotation(7.0f);
    const engine::Vector3 position = Transform().GetPosition();
    resolver_->AutoAdjustRotation();
    EXPECT_NEAR(engine::DeltaAngle(0.0f, Transform().GetLocalRotation()), c.expected, 1e-3f);
    EXPECT_EQ(Transform().GetPosition(), position);
  }
}

// The target is the given transform while it lives, else the own one, whatever was read before:
// the own transform kept between reads must give way to a handle set or cleared, to an ending
// anywhere, and to a given target's end.
TEST_F(SplinePathManualResolverTest, TheTargetIsTheGivenTransformElseTheOwnOne) {
  const auto crate = objects_.Make("Crate");
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and get the resolver and the
    // crate as arguments.
    void (*change)(SplinePathManualResolver& resolver, engine::GameObject& crate);
    bool toCrate;
  };
  // The order matters, since each step starts from the target the one before it left. Clearing
  // follows giving, and the last step leaves a handle to an ended object, which is what the second
  // round starts from.
  const Step steps[] = {
      {"read again", [](SplinePathManualResolver&, engine::GameObject&) {}, false},
      {"a target given",
       [](SplinePathManualResolver& r, engine::GameObject& c) { r.targetTransform = testing::HandleOf(c.GetTransform()); },
       true},
      {"the target cleared", [](SplinePathManualResolver& r, engine::GameObject&) { r.targetTransform.Reset(); }, false},
      {"another object ended",
       [](SplinePathManualResolver&, engine::GameObject&) {
         engine::DestroyImmediate(*engine::GameObject::Create("Passer-by"));
       },
       false},
      {"a given target that ended",
       [](SplinePathManualResolver& r, engine::GameObject&) {
         const auto passing = engine::GameObject::Create("Passing");
         r.targetTransform = testing::HandleOf(passing->GetTransform());
         engine::DestroyImmediate(*passing);
       },
       false},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change(*resolver_, *crate);
      EXPECT_EQ(&resolver_->Target(), step.toCrate ? &crate->GetTransform() : &Transform());
      // The second read covers an answer kept by the first one.
      EXPECT_EQ(&resolver_->Target(), step.toCrate ? &crate->GetTransform() : &Transform()) << "asked twice";
    }
  }
}

// Initialize is not called here, so there is no ground to ask. All four requests have to return
// without touching the transform.
TEST_F(SplinePathManualResolverTest, UninitialisedResolverIgnoresRequests) {
  Transform().SetPosition({5.0f, 5.0f, 0.0f});
  resolver_->SetPosition(20.0f);
  resolver_->SetRotation();
  resolver_->AutoAdjustPosition();
  resolver_->AutoAdjustRotation();
  EXPECT_EQ(Transform().GetPosition(), engine::Vector3(5.0f, 5.0f, 0.0f));
  EXPECT_EQ(Transform().GetLocalRotation(), 0.0f);
}

}  // namespace
}  // namespace quillmoor::terrain
