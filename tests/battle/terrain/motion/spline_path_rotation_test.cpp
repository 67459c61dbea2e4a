#include "battle/terrain/motion/spline_path_rotation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math_smooth.h"
#include "foundation/updater/updater_service.h"
#include "motion_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::Ground;
using testing::kFrame;
using testing::MakeCurve;
using testing::SceneObjects;

// The signed difference, so 359.9 and -0.1 compare as equal.
float AngleGap(float a, float b) { return std::fabs(engine::DeltaAngle(a, b)); }

// One body with a ground motion and a tilt of type T on a given ground.
template <class T>
struct TiltedBody {
  std::shared_ptr<engine::GameObject> object;
  std::shared_ptr<SplinePathMotion> motion;
  std::shared_ptr<T> tilt;

  TiltedBody(SceneObjects& objects, Ground& ground, float x, float z = 0.0f) {
    object = objects.Make("Tank");
    motion = object->AddComponent<SplinePathMotion>();
    tilt = object->AddComponent<T>();
    tilt->splineMotion = engine::Handle<SplinePathMotion>(motion);
    motion->Initialize(5.0f, 0.0f, z, ground.resolver, &ground.events);
    motion->SetPosition(ground.resolver.GetSplinePositionFromPositionX(x));
    tilt->Initialize(ground.resolver, foundation::SmoothTranslationConfig{}, z);
  }
  engine::Transform& Transform() const { return object->GetTransform(); }
  void Step(int frames) const {
    for (int i = 0; i < frames; ++i) {
      motion->CustomUpdate(kFrame);
      tilt->CustomUpdate(kFrame);
    }
  }
};

engine::BezierCurve Rising() { return MakeCurve({{0, 0}, {10, 0}, {30, 20}, {40, 20}}); }
engine::BezierCurve Falling() { return MakeCurve({{0, 20}, {10, 20}, {30, 0}, {40, 0}}); }
// A V-shaped dip one unit deep between x = 19 and 21, and a bump of the same shape.
engine::BezierCurve Dip() { return MakeCurve({{0, 0}, {19, 0}, {20, -1}, {21, 0}, {40, 0}}); }
engine::BezierCurve Bump() { return MakeCurve({{0, 0}, {19, 0}, {20, 1}, {21, 0}, {40, 0}}); }

TEST(SplinePathSimpleRotationTest, TurnsToTheSurfaceAngleAndThenStaysPut) {
  struct Case {
    const char* name;
    engine::BezierCurve (*curve)();
    float expected;
  };
  for (const Case& c : {Case{"rising", Rising, 45.0f}, Case{"falling", Falling, -45.0f}}) {
    SCOPED_TRACE(c.name);
    Ground ground(c.curve(), 1.0f, 39.0f);
    SceneObjects objects;
    TiltedBody<SplinePathSimpleRotation> body(objects, ground, 20.0f);
    body.tilt->CustomUpdate(kFrame);
    const float first = body.Transform().GetLocalRotation();
    EXPECT_GT(AngleGap(first, 0.0f), 0.0f);
    EXPECT_LT(AngleGap(first, c.expected), 45.0f);  // smoothed, not snapped
    body.Step(120);
    EXPECT_LT(AngleGap(body.Transform().GetLocalRotation(), c.expected), 1e-3f);
    // At the target the tilt leaves the rotation and its smoothing state alone.
    const float settled = body.Transform().GetLocalRotation();
    const float speed = body.tilt->CurrentAngularSpeed();
    body.tilt->TryUpdateRotation(kFrame);
    EXPECT_EQ(body.Transform().GetLocalRotation(), settled);
    EXPECT_EQ(body.tilt->CurrentAngularSpeed(), speed);
  }
}

TEST(SplinePathRotationTest, InactiveDisabledUninitialisedOrMotionlessTiltsDoNothing) {
  enum class Gate { Uninitialised, Disabled, Inactive, NoMotion };
  for (Gate gate : {Gate::Uninitialised, Gate::Disabled, Gate::Inactive, Gate::NoMotion}) {
    SCOPED_TRACE(static_cast<int>(gate));
    Ground ground(Rising(), 1.0f, 39.0f);
    SceneObjects objects;
    auto object = objects.Make("Tank");
    auto motion = object->AddComponent<SplinePathMotion>();
    motion->Initialize(5.0f, 0.0f, 0.0f, ground.resolver, nullptr);
    motion->SetPosition(ground.resolver.GetSplinePositionFromPositionX(20.0f));
    const engine::Vector3 seated = object->GetTransform().GetPosition();
    std::vector<std::shared_ptr<SplinePathRotation>> tilts{object->AddComponent<SplinePathSimpleRotation>(),
                                                           object->AddComponent<SplinePathComplexRotation>()};
    for (auto& tilt : tilts) {
      if (gate != Gate::NoMotion) tilt->splineMotion = engine::Handle<SplinePathMotion>(motion);
      if (gate != Gate::Uninitialised) tilt->Initialize(ground.resolver, {}, 0.0f);
      if (gate == Gate::Disabled) tilt->SetEnabled(false);
    }
    if (gate == Gate::Inactive) object->SetActive(false);
    for (int i = 0; i < 10; ++i)
      for (auto& tilt : tilts) {
        tilt->CustomUpdate(kFrame);
        tilt->TryUpdateRotation(kFrame);
        // The tank's own way in, past the virtual calls.
        if (auto* complex = dynamic_cast<SplinePathComplexRotation*>(tilt.get())) complex->TryUpdate(kFrame);
      }
    EXPECT_EQ(object->GetTransform().GetLocalRotation(), 0.0f);
    EXPECT_EQ(object->GetTransform().GetPosition(), seated);
  }
}

TEST(SplinePathComplexRotationTest, FollowsTheTrackLineOnAnEvenSlope) {
  Ground ground(Rising(), 1.0f, 39.0f);
  SceneObjects objects;
  TiltedBody<SplinePathComplexRotation> body(objects, ground, 20.0f);
  const auto aim = body.tilt->ComputeAim();
  EXPECT_NEAR(aim.trackAngle, 45.0f, 1e-3f);
  EXPECT_NEAR(aim.targetAngle, 45.0f, 1e-3f);
  body.Step(120);
  EXPECT_LT(AngleGap(body.Transform().GetLocalRotation(), 45.0f), 1e-3f);
  // Both tracks lie on the ground line: no lift.
  EXPECT_NEAR(body.Transform().GetPosition().y, ground.HeightAt(body.Transform().GetPosition().x), 1e-3f);
}

TEST(SplinePathComplexRotationTest, ADipOrBumpUnderTheMiddleBlendsTowardTheSurfaceAndMovesTowardTheTracks) {
  struct Case {
    const char* name;
    engine::BezierCurve (*curve)();
    float x;
    float tracksDiffFactor;
    float heightTValue;
    float heightMaxDiff;
    float blend;  // share of the surface angle in the target
    float y;
  };
  const std::vector<Case> cases = {
      {"dip", Dip, 19.5f, 10.0f, 0.3f, 1.0f, 0.05f, -0.35f},
      {"dip, lift capped", Dip, 19.5f, 10.0f, 5.0f, 1.0f, 0.05f, 0.5f},
      {"dip, small cap", Dip, 19.5f, 10.0f, 5.0f, 0.2f, 0.05f, -0.3f},
      {"dip, no lift", Dip, 19.5f, 10.0f, 0.0f, 1.0f, 0.05f, -0.5f},
      {"dip, small factor", Dip, 19.5f, 0.25f, 0.3f, 1.0f, 1.0f, -0.35f},
      {"dip, zero factor", Dip, 19.5f, 0.0f, 0.3f, 1.0f, 1.0f, -0.35f},
      {"bump", Bump, 20.0f, 10.0f, 0.3f, 1.0f, 0.1f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ground ground(c.curve(), 1.0f, 39.0f);
    SceneObjects objects;
    TiltedBody<SplinePathComplexRotation> body(objects, ground, c.x, -1.5f);
    body.tilt->tracksDiffFactor = c.tracksDiffFactor;
    body.tilt->heightTValue = c.heightTValue;
    body.tilt->heightMaxDiff = c.heightMaxDiff;
    const auto aim = body.tilt->ComputeAim();
    ASSERT_GT(std::fabs(aim.surfaceAngle), 1.0f);
    EXPECT_NEAR(aim.trackAngle, 0.0f, 1e-3f);
    EXPECT_NEAR(aim.targetAngle, aim.surfaceAngle * c.blend, 1e-3f);
    EXPECT_NEAR(aim.position.x, c.x, 1e-4f);
    EXPECT_NEAR(aim.position.y, c.y, 1e-4f);
    EXPECT_EQ(aim.position.z, -1.5f);

    body.tilt->CustomUpdate(kFrame);
    EXPECT_NEAR(body.Transform().GetPosition().y, c.y, 1e-4f);
    EXPECT_EQ(body.Transform().GetPosition().z, -1.5f);
    const float turned = engine::DeltaAngle(0.0f, body.Transform().GetLocalRotation());
    EXPECT_GT(turned * aim.targetAngle, 0.0f);  // toward the target
    EXPECT_LE(std::fabs(turned), std::fabs(aim.targetAngle) + 1e-4f);
  }
}

TEST(SplinePathComplexRotationTest, ATiltAlreadyAtTheSurfaceAngleLeavesRotationAndHeight) {
  Ground ground(Dip(), 1.0f, 39.0f);
  SceneObjects objects;
  TiltedBody<SplinePathComplexRotation> body(objects, ground, 19.5f);
  const float surface = body.tilt->ComputeAim().surfaceAngle;
  // Stored in [0, 360): the comparison must still see it as the signed surface angle.
  body.Transform().SetLocalRotation(surface);
  ASSERT_GT(body.Transform().GetLocalRotation(), 180.0f);
  const engine::Vector3 raised = body.Transform().GetPosition() + engine::Vector3(0.0f, 0.4f, 0.0f);
  body.Transform().SetPosition(raised);
  const float rotation = body.Transform().GetLocalRotation();
  body.tilt->CustomUpdate(kFrame);
  EXPECT_EQ(body.Transform().GetLocalRotation(), rotation);
  EXPECT_EQ(body.Transform().GetPosition(), raised);
}

TEST(SplinePathComplexRotationTest, DrivesOverStepsAndCliffsWithFiniteTilt) {
  struct Case {
    const char* name;
    engine::BezierCurve curve;
  };
  std::vector<Case> cases;
  cases.push_back({"vertical step", MakeCurve({{0, 0}, {20, 0}, {20, 10}, {40, 10}})});
  cases.push_back({"overhang", MakeCurve({{0, 0}, {20, 0}, {19.9f, 8}, {21, 10}, {40, 10}})});
  cases.push_back({"authored twin peaks", testing::LoadCurve("twin_peaks")});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float minX = c.curve.ApproximationPoints().front().x + 1.0f;
    const float maxX = c.curve.ApproximationPoints().back().x - 1.0f;
    Ground ground(std::move(c.curve), minX, maxX);
    SceneObjects objects;
    TiltedBody<SplinePathComplexRotation> body(objects, ground, minX);
    auto simple = body.object->AddComponent<SplinePathSimpleRotation>();
    simple->splineMotion = engine::Handle<SplinePathMotion>(body.motion);
    simple->targetTransform = testing::HandleOf(objects.Make("Turret")->GetTransform());
    simple->Initialize(ground.resolver, {}, 0.0f);
    auto updater = std::make_shared<foundation::UpdaterService>();
    updater->Register(body.motion);
    updater->Register(body.tilt);
    updater->Register(simple);
    body.motion->SetSpeed(12.0f);
    body.motion->Move();
    for (int frame = 0; frame < 60 * 20; ++frame) {
      updater->CustomUpdate(kFrame);
      const engine::Vector3 position = body.Transform().GetPosition();
      ASSERT_TRUE(std::isfinite(body.Transform().GetLocalRotation())) << "frame " << frame;
      ASSERT_TRUE(std::isfinite(simple->Target().GetLocalRotation())) << "frame " << frame;
      ASSERT_TRUE(std::isfinite(position.x) && std::isfinite(position.y)) << "frame " << frame;
      // The body never leaves the ground by more than the tilt's lift limit.
      ASSERT_LE(std::fabs(position.y - ground.HeightAt(position.x)), body.tilt->heightMaxDiff + 1e-3f)
          << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(body.motion->SplinePosition(), ground.resolver.MaxSplineBorder());
  }
}

// A body resting over a dip settles and then moves nothing (its transform keeps its stamp); it
// follows again whatever it reads: the ground changed under it, a template value, its depth.
TEST(SplinePathComplexRotationTest, ARestingTiltFollowsEveryChangeOfWhatItReads) {
  Ground ground(Dip(), 1.0f, 39.0f);
  SceneObjects objects;
  TiltedBody<SplinePathComplexRotation> body(objects, ground, 19.5f);
  body.Step(600);
  const float rotation = body.Transform().GetLocalRotation();
  const engine::Vector3 position = body.Transform().GetPosition();
  const std::uint64_t stamp = body.Transform().Stamp();
  body.Step(30);
  EXPECT_EQ(body.Transform().GetLocalRotation(), rotation);
  EXPECT_EQ(body.Transform().GetPosition(), position);
  EXPECT_EQ(body.Transform().Stamp(), stamp);

  struct Case {
    const char* name;
    void (*change)(Ground&, SplinePathComplexRotation&);
  };
  const Case cases[] = {
      {"the dip deepened",
       [](Ground& g, SplinePathComplexRotation&) {
         auto& points = g.spline->SplinePoints();
         std::vector<int> moved;
         for (int i = 0; i < static_cast<int>(points.size()); ++i)
           if (points[static_cast<std::size_t>(i)].Position.x > 19.0f && points[static_cast<std::size_t>(i)].Position.x < 21.0f) {
             points[static_cast<std::size_t>(i)].Position.y -= 1.0f;
             moved.push_back(i);
           }
         g.spline->Refresh(moved);
         g.resolver.Refresh();
       }},
      {"a higher lift", [](Ground&, SplinePathComplexRotation& tilt) { tilt.heightTValue = 0.9f; }},
      {"a shorter reach", [](Ground&, SplinePathComplexRotation& tilt) { tilt.endPointsOffsetX = 0.6f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Vector3 before = body.Transform().GetPosition();
    c.change(ground, *body.tilt);
    body.Step(600);
    // Where it settles is what a fresh reading of the changed inputs gives.
    const auto aim = body.tilt->ComputeAim();
    EXPECT_NE(body.Transform().GetPosition().y, before.y);
    EXPECT_NEAR(body.Transform().GetPosition().y, aim.position.y, 1e-4f);
    EXPECT_LT(AngleGap(body.Transform().GetLocalRotation(), aim.targetAngle), 1e-2f);
  }

  // Turned and lifted by hand while resting: it comes back to where its unchanged inputs put it.
  {
    const auto settled = body.tilt->ComputeAim();
    engine::Transform& target = body.Transform();
    target.SetLocalRotation(target.GetLocalRotation() + 10.0f);
    target.SetPosition(target.GetPosition() + engine::Vector3{0.0f, 2.0f, 0.0f});
    body.Step(600);
    EXPECT_NEAR(body.Transform().GetPosition().y, settled.position.y, 1e-4f);
    EXPECT_LT(AngleGap(body.Transform().GetLocalRotation(), settled.targetAngle), 1e-2f);
  }

  // Levelled ground: the tilt turns back to flat and then rests there, reading the new surface angle.
  auto& points = ground.spline->SplinePoints();
  std::vector<int> all;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    points[static_cast<std::size_t>(i)].Position.y = 0.0f;
    all.push_back(i);
  }
  ground.spline->Refresh(all);
  ground.resolver.Refresh();
  body.Step(600);
  EXPECT_LT(AngleGap(body.Transform().GetLocalRotation(), 0.0f), 1e-2f);
  const std::uint64_t flat = body.Transform().Stamp();
  body.Step(30);
  EXPECT_EQ(body.Transform().Stamp(), flat);
}

// What a step keeps (its aim and, after a step that moved nothing, the step itself) never stands in
// for a reading that changed: a tilt keeping them moves bit for bit as its twin that reads
// everything afresh each frame (Initialize drops what it kept), while it settles, while the ground
// changes under a body that does not move along it (under it, far from it on either side, at the
// first sample of a zone its track searches passed, under one track), while the motion re-seats it
// every frame, while it drives, and after a nudge by hand.
TEST(SplinePathComplexRotationTest, KeptReadingsMoveBitForBitAsFreshOnes) {
  Ground keptGround(Dip(), 1.0f, 39.0f);
  Ground freshGround(Dip(), 1.0f, 39.0f);
  SceneObjects objects;
  TiltedBody<SplinePathComplexRotation> kept(objects, keptGround, 19.5f);
  TiltedBody<SplinePathComplexRotation> fresh(objects, freshGround, 19.5f);
  int frame = 0;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      kept.Step(1);
      fresh.tilt->Initialize(freshGround.resolver, foundation::SmoothTranslationConfig{}, 0.0f);
      fresh.Step(1);
      const engine::Vector3 a = kept.Transform().GetPosition(), b = fresh.Transform().GetPosition();
      ASSERT_EQ(std::bit_cast<std::uint32_t>(kept.Transform().GetLocalRotation()),
                std::bit_cast<std::uint32_t>(fresh.Transform().GetLocalRotation()))
          << "frame " << frame;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(a.x), std::bit_cast<std::uint32_t>(b.x)) << "frame " << frame;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(a.y), std::bit_cast<std::uint32_t>(b.y)) << "frame " << frame;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(kept.tilt->CurrentAngularSpeed()),
                std::bit_cast<std::uint32_t>(fresh.tilt->CurrentAngularSpeed()))
          << "frame " << frame;
    }
  };
  // Each frame the motion seats the body back on the ground (as a ground refresh does) and the
  // tilt lifts it again, or turns it while it settles.
  auto reseated = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      for (auto* body : {&kept, &fresh}) body->motion->AutoAdjustPosition();
      step(1);
    }
  };
  // The dip's samples lowered by `dy` on both grounds; the bodies' spline positions stay.
  auto deepen = [](Ground& g, float dy) {
    auto& points = g.spline->SplinePoints();
    std::vector<int> moved;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      auto& point = points[static_cast<std::size_t>(i)];
      if (point.Position.x > 19.0f && point.Position.x < 21.0f) {
        point.Position.y -= dy;
        moved.push_back(i);
      }
    }
    g.spline->Refresh(moved);
    g.resolver.Refresh();
  };

  step(600);
  // Turned off the ground's line by hand: it settles back over the next frames.
  for (auto* body : {&kept, &fresh}) body->Transform().SetLocalRotation(body->Transform().GetLocalRotation() + 40.0f);
  const float turned = kept.Transform().GetLocalRotation();
  step(1);
  ASSERT_NE(kept.Transform().GetLocalRotation(), turned) << "the case needs a body still settling";
  for (Ground* g : {&keptGround, &freshGround}) deepen(*g, 0.5f);
  step(40);  // the ground changed mid-settle
  step(600);
  for (Ground* g : {&keptGround, &freshGround}) deepen(*g, 0.25f);
  step(60);  // and once it had settled
  reseated(30);
  for (auto* body : {&kept, &fresh}) body->Transform().SetLocalRotation(body->Transform().GetLocalRotation() - 25.0f);
  reseated(200);  // re-seated while it settles back, and then at rest
  // Raised where X lies in (from, to), the bodies' spline positions kept, as `deepen` does.
  auto raise = [](Ground& g, float from, float to, float dy) {
    auto& points = g.spline->SplinePoints();
    std::vector<int> moved;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      auto& point = points[static_cast<std::size_t>(i)];
      if (point.Position.x > from && point.Position.x < to) {
        point.Position.y += dy;
        moved.push_back(i);
      }
    }
    g.spline->Refresh(moved);
    g.resolver.Refresh();
  };
  for (int i = 0; i < 3; ++i) {
    for (Ground* g : {&keptGround, &freshGround}) raise(*g, 33.0f, 36.0f, 0.4f);
    step(20);  // far from the body: nothing it reads moved
  }
  for (int i = 0; i < 3; ++i) {
    for (Ground* g : {&keptGround, &freshGround}) raise(*g, 4.0f, 7.0f, 0.4f);
    step(20);  // left of it: the samples it reads by X stay, the ground at its distance along it moves
  }
  for (int i = 0; i < 3; ++i) {
    for (Ground* g : {&keptGround, &freshGround}) raise(*g, 29.6f, 30.4f, 0.4f);
    step(20);  // the first sample of a zone the track searches passed: still farther than their nearest
  }
  for (Ground* g : {&keptGround, &freshGround}) raise(*g, 21.2f, 22.4f, 0.3f);
  step(60);  // under its front track, right of it: the surface under it is as it was
  for (auto* body : {&kept, &fresh}) {
    body->motion->SetSpeedDirection(1.0f);
    body->motion->Move();
  }
  step(90);  // driving out of the dip and onward
  for (auto* body : {&kept, &fresh}) body->motion->Brake();
  step(120);
  for (auto* body : {&kept, &fresh}) {
    engine::Transform& t = body->Transform();
    t.SetPosition(t.GetPosition() + engine::Vector3{0.3f, 0.0f, 0.0f});
  }
  step(120);  // a nudge along X with the spline position unchanged
}

}  // namespace
}  // namespace quillmoor::terrain
