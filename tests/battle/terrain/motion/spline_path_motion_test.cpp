/*
 * Drives a motion along a ground by calling its per-frame update by hand, and checks the distance
 * it keeps, the transform it moves and the reports it sends to the hub. One group covers the speed
 * ramp, direction, borders and the states in which a body must stand still. Another changes the
 * ground beside or under the body and checks the re-seat, often for exact equality, since small
 * errors would add up over many changes. A twin test compares the direct resolver with one reached
 * through the interface. The last fixture adds the smoother, so that the body's own reports
 * reshape the ground it drives on.
 */
#include "battle/terrain/motion/spline_path_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/terrain/motion/spline_path_rotation.h"
#include "foundation/updater/updater_service.h"
#include "motion_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::Ground;
using testing::kFrame;
using testing::LoadCurve;
using testing::SceneObjects;

// The settings are kept as a pointer so that a test can tell the body's own settings object from
// an equal copy. The pointer is good for as long as the motion lives.
struct MovedReport {
  engine::Vector3 position;
  float deltaTime;
  const TerrainSmoothSettings* settings;
};

// A body on the authored rolling hills; motion bounds 2 units in from each end.
class SplinePathMotionTest : public ::testing::Test {
 protected:
  SplinePathMotionTest() : ground_(LoadCurve("rolling_hills"), -78.0f, 78.0f) {}

  void SetUp() override {
    body_ = objects_.Make("Tank");
    motion_ = body_->AddComponent<SplinePathMotion>();
    // The listener captures the fixture and writes into reports_, so TearDown takes it off the hub
    // before the fixture's members go away.
    moved_token_ = ground_.events.SubscribeOnObjectMoved(
        [this](const engine::Vector3& position, float deltaTime, const TerrainSmoothSettings& settings) {
          reports_.push_back({position, deltaTime, &settings});
        });
  }
  void TearDown() override { ground_.events.UnsubscribeOnObjectMoved(moved_token_); }

  // Tests with several cases call this again on the same motion, which puts the body back at the
  // given parameter on the ground as it is by then.
  void Start(float speed, float splineTf, float z = -2.0f) {
    motion_->Initialize(speed, splineTf, z, ground_.resolver, &ground_.events);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) motion_->CustomUpdate(kFrame);
  }
  // The body hears the change, first or (as most bodies do) after another body on the same ground,
  // which reads what the change left alone before it.
  void Hear(const TerrainRefreshData& change, bool afterAnother) {
    // The other body is made at the first call that needs it and kept for later ones. It stands at
    // parameter 0.15 and gets no hub, so it adds nothing to reports_. Both bodies are given the
    // same record, so an answer the record kept for the first would be met by the second.
    if (afterAnother) {
      if (!other_) {
        other_ = objects_.Make("Other")->AddComponent<SplinePathMotion>();
        other_->Initialize(3.0f, 0.15f, -2.0f, ground_.resolver, nullptr);
      }
      other_->AutoAdjustPosition(change);
    }
    motion_->AutoAdjustPosition(change);
  }
  // Works out the place again from the motion's own distance, so it proves that the transform and
  // that distance agree. It doesn't prove that the distance is the right one; tests that care
  // check it separately.
  void ExpectOnGround() const {
    const engine::Vector3 expected =
        ground_.resolver.ResolvePosition(motion_->SplinePosition(), motion_->WorldPositionZ());
    const engine::Vector3 actual = body_->GetTransform().GetPosition();
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(actual.z, motion_->WorldPositionZ());
  }

  // Members are destroyed in reverse order, so the bodies go first and the ground with its
  // resolver and hub goes last.
  Ground ground_;
  SceneObjects objects_;
  std::shared_ptr<engine::GameObject> body_;
  std::shared_ptr<SplinePathMotion> motion_;
  std::shared_ptr<SplinePathMotion> other_;
  std::vector<MovedReport> reports_;
  int moved_token_ = 0;
};

TEST_F(SplinePathMotionTest, InitializePlacesTheBodyOnTheGroundAtTheParameter) {
  Start(4.0f, 0.5f);
  EXPECT_FLOAT_EQ(motion_->SplinePosition(), ground_.resolver.GetSplinePosition(0.5f));
  ExpectOnGround();
  EXPECT_EQ(motion_->TopSpeed(), 4.0f);
  EXPECT_EQ(motion_->CurrentSpeed(), 0.0f);
  EXPECT_EQ(motion_->LastTranslation(), 0.0f);
  EXPECT_EQ(motion_->DynamicSpeedMultiplier(), 1.0f);
  EXPECT_TRUE(motion_->MovementDirection());
  // A parameter at the very end is held inside the motion bounds.
  Start(4.0f, 1.0f);
  // The parameter 1 is the end of the curve, beyond the bound at x = 78, so the stored distance
  // itself has to be the border's and not just the transform's place.
  EXPECT_FLOAT_EQ(motion_->SplinePosition(), ground_.resolver.MaxSplineBorder());
  ExpectOnGround();
}

TEST_F(SplinePathMotionTest, SpeedRampsUpInHalfASecondAndTheBodyCoastsToAStop) {
  Start(6.0f, 0.3f);
  const float start = motion_->SplinePosition();
  motion_->Move();
  Step(15);
  // The scale climbs by 2 per second, so 15 frames give 15 * 2 / 60 = 0.5.
  EXPECT_NEAR(motion_->SpeedScale(), 0.5f, 1e-5f);
  EXPECT_NEAR(motion_->CurrentSpeed(), 3.0f, 1e-4f);
  Step(15);
  EXPECT_NEAR(motion_->SpeedScale(), 1.0f, 1e-6f);
  Step(30);
  // Exact here, unlike the check above, because the scale is clamped to 1 once the ramp has passed
  // its end.
  EXPECT_EQ(motion_->SpeedScale(), 1.0f);
  // Frame k moves (k / 30) * speed / 60 while ramping, then speed / 60 per frame.
  const float rampDistance = 6.0f * kFrame * 31.0f / 2.0f;
  // The scale is raised before the frame's translation is taken, so frame 1 already moves by 1/30
  // of full speed. The 30 ramp frames add up to 31 / 2 = 15.5 full frames of 0.1, or 1.55 units,
  // and the next 30 add 3, for 4.55 in total.
  EXPECT_NEAR(motion_->SplinePosition() - start, rampDistance + 30 * 6.0f * kFrame, 1e-3f);
  EXPECT_NEAR(motion_->LastTranslation(), 6.0f * kFrame, 1e-6f);
  ExpectOnGround();

  motion_->Brake();
  const float braking = motion_->SplinePosition();
  Step(15);
  EXPECT_NEAR(motion_->SpeedScale(), 0.5f, 1e-5f);
  EXPECT_GT(motion_->SplinePosition(), braking);  // still coasting
  Step(15);
  EXPECT_NEAR(motion_->SpeedScale(), 0.0f, 1e-6f);
  const float stopped = motion_->SplinePosition();
  const auto reportsAtStop = reports_.size();
  // A body at rest neither creeps nor reports. This matters because a report is what makes the
  // smoother work on the ground.
  Step(10);
  EXPECT_EQ(motion_->SplinePosition(), stopped);
  EXPECT_EQ(reports_.size(), reportsAtStop);
}

TEST_F(SplinePathMotionTest, MoveRestartsTheRampFromStandstill) {
  Start(6.0f, 0.3f);
  motion_->Move();
  Step(40);
  // Calling Move on a body at full speed sets the scale back to 0 at once. A caller that repeats
  // Move each frame would therefore hold the body near standstill, as one frame brings the scale
  // to just 2 / 60.
  motion_->Move();
  EXPECT_EQ(motion_->SpeedScale(), 0.0f);
  Step(1);
  EXPECT_NEAR(motion_->SpeedScale(), 2.0f * kFrame, 1e-6f);
}

TEST_F(SplinePathMotionTest, DirectionAndMultiplierScaleTheTranslation) {
  struct Case {
    float direction;
    float multiplier;
    float expected;  // per frame at full speed 6
  };
  // At full scale a frame covers 6 / 60 = 0.1, which is then multiplied by direction and
  // multiplier: 1 and 0.5 give 0.05. With a multiplier of 0 the body stays put although its scale
  // is full.
  for (const Case& c :
       {Case{1.0f, 1.0f, 0.1f}, Case{-1.0f, 1.0f, -0.1f}, Case{1.0f, 0.5f, 0.05f}, Case{-1.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " multiplier " << c.multiplier);
    Start(6.0f, 0.5f);
    motion_->SetSpeedDirection(c.direction);
    motion_->SetDynamicSpeedMultiplier(c.multiplier);
    motion_->Move();
    Step(30);
    EXPECT_EQ(motion_->MovementDirection(), c.direction >= 0.0f);
    EXPECT_NEAR(motion_->GetNextTranslation(kFrame), c.expected, 1e-5f);
    const float before = motion_->SplinePosition();
    Step(1);
    EXPECT_NEAR(motion_->SplinePosition() - before, c.expected, 1e-4f);
    // The reported speed carries the multiplier but not the direction, so a body driving left at
    // full speed also reads 6.
    EXPECT_NEAR(motion_->CurrentSpeed(), 6.0f * c.multiplier, 1e-5f);
  }
}

TEST_F(SplinePathMotionTest, NextTranslationDoesNotStep) {
  Start(6.0f, 0.5f);
  motion_->Move();
  const float position = motion_->SplinePosition();
  // The look-ahead applies the ramp for the given time first: 0.25 s raises the scale from 0 to
  // 0.5, which gives 0.5 * 6 * 0.25 = 0.75. The checks after it make sure that neither the scale,
  // the place nor the hub noticed.
  EXPECT_NEAR(motion_->GetNextTranslation(0.25f), 0.5f * 6.0f * 0.25f, 1e-6f);
  EXPECT_EQ(motion_->SpeedScale(), 0.0f);
  EXPECT_EQ(motion_->SplinePosition(), position);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SplinePathMotionTest, StopsAtTheEndsOfTheMotionBoundsWhileTheRampGoesOn) {
  struct Case {
    float splineTf;
    float direction;
    bool right;
  };
  for (const Case& c : {Case{0.98f, 1.0f, true}, Case{0.02f, -1.0f, false}}) {
    SCOPED_TRACE(c.right ? "right end" : "left end");
    Start(8.0f, c.splineTf);
    motion_->SetSpeedDirection(c.direction);
    motion_->Move();
    // Together the 135 frames at speed 8 would cover about 16 units, far more than is left to the
    // border, so the body spends most of them held there. The scale has to reach 1 regardless, as
    // the ramp doesn't depend on the body getting anywhere.
    Step(15);
    Step(120);
    const float border = c.right ? ground_.resolver.MaxSplineBorder() : ground_.resolver.MinSplineBorder();
    EXPECT_FLOAT_EQ(motion_->SplinePosition(), border);
    EXPECT_NEAR(body_->GetTransform().GetPosition().x, c.right ? 78.0f : -78.0f, 1e-3f);
    EXPECT_EQ(motion_->SpeedScale(), 1.0f);
    EXPECT_NEAR(c.right ? motion_->RightBoundaryDistance() : motion_->LeftBoundaryDistance(), 0.0f, 1e-4f);
    ExpectOnGround();
  }
}

TEST_F(SplinePathMotionTest, ReportsEveryStepToTheHubWithItsPositionAndSettings) {
  motion_->terrainSmoothSettings.smoothRange = 3.5f;
  Start(6.0f, 0.5f);
  motion_->Move();
  Step(5);
  // Five frames give five reports because the first frame after Move already translates.
  ASSERT_EQ(reports_.size(), 5u);
  EXPECT_EQ(reports_.back().position, body_->GetTransform().GetPosition());
  EXPECT_FLOAT_EQ(reports_.back().deltaTime, kFrame);
  // Compared by address: a listener gets the motion's own settings, not a copy of them.
  EXPECT_EQ(reports_.back().settings, &motion_->TerrainSmoothSettings());
  EXPECT_EQ(reports_.back().settings->SmoothRange(), 3.5f);
}

TEST_F(SplinePathMotionTest, ATowedBodyIsPlacedAndReportedWithoutOwnTranslation) {
  Start(6.0f, 0.5f);
  Step(3);
  EXPECT_TRUE(reports_.empty());
  // The three frames before this show that a resting body sends nothing. Once towed, it is seated
  // and reported in each frame even though its own translation stays 0, so the hub still hears of
  // a body that something else pulls.
  motion_->SetIsTowed(true);
  // Something else dragged the body's spline position; the next frame seats it there.
  motion_->SetPosition(motion_->SplinePosition() + 1.0f);
  Step(3);
  EXPECT_EQ(reports_.size(), 3u);
  EXPECT_EQ(motion_->LastTranslation(), 0.0f);
  ExpectOnGround();
}

TEST_F(SplinePathMotionTest, InactiveDisabledOrUninitialisedMotionDoesNotMove) {
  enum class Gate { Uninitialised, Disabled, Inactive };
  for (Gate gate : {Gate::Uninitialised, Gate::Disabled, Gate::Inactive}) {
    SCOPED_TRACE(static_cast<int>(gate));
    auto body = objects_.Make("Body");
    auto motion = body->AddComponent<SplinePathMotion>();
    if (gate != Gate::Uninitialised) motion->Initialize(6.0f, 0.5f, 0.0f, ground_.resolver, &ground_.events);
    // Read after Initialize, so for the disabled and the inactive body this is the seated place.
    // The uninitialised one is still where it was created.
    const engine::Vector3 before = body->GetTransform().GetPosition();
    motion->Move();
    if (gate == Gate::Disabled) motion->SetEnabled(false);
    if (gate == Gate::Inactive) body->SetActive(false);
    for (int i = 0; i < 30; ++i) motion->CustomUpdate(kFrame);
    EXPECT_EQ(body->GetTransform().GetPosition(), before);
    // The report list is shared by all three rounds and isn't cleared, so one stray report would
    // fail the later rounds too.
    EXPECT_TRUE(reports_.empty());
    // Look-ups before Initialize answer without failing.
    motion->AutoAdjustPosition();
    motion->SetNearestSplinePosition();
    EXPECT_EQ(body->GetTransform().GetPosition(), before);
  }
}

// A frame that makes no translation still ramps the speed scale while the motion runs, and a gated
// motion changes nothing at all: each state against the plain rule, the resting one (whose frame
// ends before the gate is looked at) included. A body with no top speed translates by nothing
// while its scale climbs, and a negative time step would raise a resting scale.
TEST_F(SplinePathMotionTest, AFrameWithoutTranslationRampsTheScaleOnlyWhileTheMotionRuns) {
  enum class Gate { Open, Disabled, Inactive };
  enum class State { Resting, NoTopSpeedMoving, NoTopSpeedBraking, Braking };
  struct Case {
    State state;
    float deltaTime;
  };
  const Case cases[] = {{State::Resting, kFrame},          {State::Resting, 0.0f},
                        {State::Resting, -kFrame},         {State::NoTopSpeedMoving, kFrame},
                        {State::NoTopSpeedBraking, kFrame}, {State::Braking, kFrame}};
  // Comparing bits is stricter than comparing floats: it tells 0.0 from -0.0 and leaves no
  // tolerance, so a shortcut for resting bodies has to give exactly what the ramp formula gives.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  for (Gate gate : {Gate::Open, Gate::Disabled, Gate::Inactive}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "gate " << static_cast<int>(gate) << ", state "
                                        << static_cast<int>(c.state) << ", step " << c.deltaTime);
      auto body = objects_.Make("Body");
      auto motion = body->AddComponent<SplinePathMotion>();
      const bool noTopSpeed = c.state == State::NoTopSpeedMoving || c.state == State::NoTopSpeedBraking;
      motion->Initialize(noTopSpeed ? 0.0f : 6.0f, 0.5f, 0.0f, ground_.resolver, &ground_.events);
      if (c.state != State::Resting) {
        motion->Move();
        // Ten frames bring the scale to about 1/3, well inside the range, so the next frame can
        // raise or lower it without meeting a clamp. Braking then takes it to about 0.3.
        for (int i = 0; i < 10; ++i) motion->CustomUpdate(kFrame);
        if (c.state != State::NoTopSpeedMoving) motion->Brake();
      }
      if (gate == Gate::Disabled) motion->SetEnabled(false);
      if (gate == Gate::Inactive) body->SetActive(false);
      const float scale = motion->SpeedScale();
      const float place = motion->SplinePosition();
      const engine::Vector3 position = body->GetTransform().GetPosition();
      const std::size_t reports = reports_.size();
      motion->CustomUpdate(c.deltaTime);
      // The ramp rule written out again. A resting body with a normal step gets 0 - 2/60, which is
      // clamped back to 0; with a negative step it gets 0 + 2/60, about 0.033, and that is enough
      // to make it move.
      const float ramped =
          std::clamp(scale + (motion->IsMoving() ? 2.0f : -2.0f) * c.deltaTime, 0.0f, 1.0f);
      EXPECT_EQ(bits(motion->SpeedScale()), bits(gate == Gate::Open ? ramped : scale));
      // Braking from full moves, and so does the scale a negative step raised; nothing else.
      const bool moved = gate == Gate::Open && (c.state == State::Braking || (c.state == State::Resting && c.deltaTime < 0.0f));
      EXPECT_EQ(motion->SplinePosition() != place, moved);
      // Reports pile up over all cases, so the check is on the difference made by this one frame.
      EXPECT_EQ(reports_.size(), reports + (moved ? 1 : 0));
      if (!moved) EXPECT_EQ(body->GetTransform().GetPosition(), position);
    }
  }
}

TEST_F(SplinePathMotionTest, MovesATargetOtherThanItsOwnObject) {
  auto hull = objects_.Make("Hull");
  motion_->targetTransform = testing::HandleOf(hull->GetTransform());
  Start(6.0f, 0.5f);
  EXPECT_EQ(hull->GetTransform().GetPosition(), ground_.resolver.ResolvePosition(motion_->SplinePosition(), -2.0f));
  // The object that carries the component stays at the origin; the hull alone is moved.
  EXPECT_EQ(body_->GetTransform().GetPosition(), engine::Vector3());
}

TEST_F(SplinePathMotionTest, FollowsTheGroundAfterACraterAndSnapsToTheNearestPoint) {
  Start(6.0f, 0.5f);
  const float x = body_->GetTransform().GetPosition().x;
  const auto [a, b] = ground_.spline->GetPointIndicesFromDistance(motion_->SplinePosition());
  // Levels the two samples around the body and eight more on either side, so that the body stands
  // well inside the flat floor and the expected height is plainly -4.
  ground_.SetHeights(a - 8, b + 8, -4.0f);
  // Called without a record, the re-seat has no word on what changed and reads the ground at the
  // body's x: x stays and the height follows.
  motion_->AutoAdjustPosition();
  EXPECT_NEAR(body_->GetTransform().GetPosition().x, x, 1e-3f);
  EXPECT_NEAR(body_->GetTransform().GetPosition().y, -4.0f, 1e-4f);
  ExpectOnGround();

  // Lifted off the crater floor, the body drops onto the nearest ground point.
  body_->GetTransform().SetPosition({x + 0.3f, -3.5f, -2.0f});
  // Unlike the re-seat above, this looks for the nearest ground point to where the body is in
  // space and takes over its distance.
  motion_->SetNearestSplinePosition();
  EXPECT_NEAR(body_->GetTransform().GetPosition().y, -4.0f, 1e-3f);
  ExpectOnGround();
  EXPECT_EQ(motion_->GetMaxPosition(motion_->SplinePosition()), body_->GetTransform().GetPosition());
}

// The body's own place is never read again while the ground under it stays: a change beside it
// moves at most its distance along the ground. Many changes in a row show any creep.
TEST_F(SplinePathMotionTest, AReSeatAfterAChangeBesideTheBodyLeavesItWhereItIs) {
  struct Case {
    const char* what;
    int offset;  // the changed samples' first index, from the one under the body
    // Raising samples left of the body alters the length of ground before it, so its distance
    // changes while its place doesn't. Samples to its right leave both alone.
    bool distanceMoves;
  };
  const Case cases[] = {
      {"left of the body", -40, true},
      {"right of the body", 20, false},
  };
  for (const Case& c : cases) {
    for (const bool afterAnother : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.what << (afterAnother ? ", after another body" : ", first"));
      // The ground keeps the changes of earlier cases, so the body is seated afresh and its
      // starting values are read again.
      Start(6.0f, 0.5f);
      const engine::Vector3 before = body_->GetTransform().GetPosition();
      const int under = ground_.spline->GetPointIndicesFromPositionX(before.x).first;
      const float distanceBefore = ground_.resolver.GetSplinePositionFromPositionX(before.x);
      for (int i = 0; i < 50; ++i) {
        // The heights go up by 0.41 and down by 0.37 in turn, a net 0.04 per pair. After 50
        // changes the samples stand 25 * 0.04 = 1 higher, so the ground doesn't return to its old
        // shape and the distance can't match by chance.
        const auto record = ground_.RaiseThroughRecord(under + c.offset, under + c.offset + 12, i % 2 ? -0.37f : 0.41f);
        Hear(*record, afterAnother);
        // Exact equality after each change: a tolerance would let through a tiny shift per re-seat
        // that grows over a battle.
        ASSERT_EQ(body_->GetTransform().GetPosition(), before) << "change " << i;
        // The distance is the ground's own for that X, not a rounded trip through the ground parameter.
        ASSERT_EQ(motion_->SplinePosition(), ground_.resolver.GetSplinePositionFromPositionX(before.x))
            << "change " << i;
      }
      EXPECT_EQ(motion_->SplinePosition() != distanceBefore, c.distanceMoves);
    }
  }
}

// A re-seat beside the body reads the body's x as it is now, however it got there since the last
// one: moved itself, moved with its parent, given another parent, or another target given to move
// (one whose chain stamp is the same, or one that ended again).
TEST_F(SplinePathMotionTest, AReSeatBesideTheBodyReadsWhereTheBodyIsNow) {
  const auto holder = objects_.Make("Holder");
  const auto hull = objects_.Make("Hull");
  struct Moved {
    SplinePathMotion& motion;
    engine::Transform& holder;
    engine::Transform& hull;
    // Asked from the motion at each use and not stored, because some cases change which transform
    // the motion moves.
    engine::Transform& Target() const { return motion.Target(); }
  };
  struct Case {
    const char* what;
    void (*move)(const Moved& moved);
  };
  const Case cases[] = {
      {"nothing moved", [](const Moved&) {}},
      {"the body moved", [](const Moved& m) {
         m.Target().SetPosition(m.Target().GetPosition() + engine::Vector3{0.7f, 0.0f, 0.0f});
       }},
      {"its parent moved", [](const Moved& m) {
         if (m.Target().GetParent() != &m.holder) m.Target().SetParent(&m.holder);
         m.holder.SetPosition(m.holder.GetPosition() + engine::Vector3{0.45f, 0.0f, 0.0f});
       }},
      {"its parent turned", [](const Moved& m) {
         if (m.Target().GetParent() != &m.holder) m.Target().SetParent(&m.holder);
         m.holder.SetLocalRotation(m.holder.GetLocalRotation() + 3.0f);
       }},
      {"another parent", [](const Moved& m) {
         m.Target().SetParent(m.Target().GetParent() == &m.holder ? nullptr : &m.holder, false);
       }},
      {"it and another object under one moved parent", [](const Moved& m) {
         if (m.hull.GetParent() != &m.holder) {
           // Places the hull 1.3 to the side before it joins the holder, so the two targets have
           // different x and mixing them up shows in the distance.
           m.hull.SetPosition(m.Target().GetPosition() + engine::Vector3{1.3f, 0.0f, 0.0f});
           m.hull.SetParent(&m.holder);
         }
         if (m.Target().GetParent() != &m.holder) m.Target().SetParent(&m.holder);
         // Moved last, the parent gives both the same chain stamp.
         m.holder.SetPosition(m.holder.GetPosition() + engine::Vector3{0.2f, 0.0f, 0.0f});
       }},
      {"the other object to move, or its own again", [](const Moved& m) {
         const bool toHull = &m.Target() != &m.hull;
         m.motion.targetTransform = toHull ? testing::HandleOf(m.hull) : engine::Handle<engine::Transform>();
       }},
      // An ending anywhere, and a given target that ended, send the read back to the own object.
      {"another object ended", [](const Moved&) { engine::DestroyImmediate(*engine::GameObject::Create("Passer-by")); }},
      {"a target given that ended", [](const Moved& m) {
         const auto passing = engine::GameObject::Create("Passing");
         // The ended target stood 2.1 to the side, so a distance still based on it would differ
         // from the one at the own object's x.
         passing->GetTransform().SetPosition(m.Target().GetPosition() + engine::Vector3{2.1f, 0.0f, 0.0f});
         m.motion.targetTransform = testing::HandleOf(passing->GetTransform());
         engine::DestroyImmediate(*passing);
       }},
  };
  Start(6.0f, 0.5f);
  const Moved moved{*motion_, holder->GetTransform(), hull->GetTransform()};
  const float startX = body_->GetTransform().GetPosition().x;
  const int under = ground_.spline->GetPointIndicesFromPositionX(startX).first;
  // Cases build on each other: parents, targets and positions carry over into the next case and
  // the next round. The first three rounds let the body hear the change first, the last three
  // after another body.
  for (int round = 0; round < 6; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      c.move(moved);
      // Taken after the move and before the ground changes. The expected distance is then worked
      // out for this x on the changed ground, so both a stale x and a stale distance would fail.
      const float x = motion_->Target().GetPosition().x;
      const auto record = ground_.RaiseThroughRecord(under - 60, under - 50, round % 2 ? -0.2f : 0.25f);
      Hear(*record, round >= 3);
      ASSERT_EQ(motion_->SplinePosition(), ground_.resolver.GetSplinePositionFromPositionX(x)) << "round " << round;
    }
  }
  // Both are detached so that neither is still a child of the holder when SceneObjects ends its
  // objects in the order they were made.
  body_->GetTransform().SetParent(nullptr);
  hull->GetTransform().SetParent(nullptr);
}

TEST_F(SplinePathMotionTest, AReSeatAfterAChangeUnderTheBodyOrAnUnknownOneFollowsTheGround) {
  Start(6.0f, 0.5f);
  const float x = body_->GetTransform().GetPosition().x;
  const int under = ground_.spline->GetPointIndicesFromPositionX(x).first;
  const float height = ground_.HeightAt(x);
  {
    // A change beside it first, its record back in the pool: the next record's answer is its own.
    const auto beside = ground_.RaiseThroughRecord(under - 40, under - 30, 0.2f);
    motion_->AutoAdjustPosition(*beside);
  }
  // These nine samples have the body in their middle, so the kept place can't be used and the body
  // has to drop with them by 1.5.
  const auto crater = ground_.RaiseThroughRecord(under - 4, under + 4, -1.5f);
  motion_->AutoAdjustPosition(*crater);
  EXPECT_NEAR(body_->GetTransform().GetPosition().y, height - 1.5f, 1e-4f);
  ExpectOnGround();

  // A record that names no samples says nothing about the ground under the body.
  auto& points = ground_.spline->SplinePoints();
  // The same samples are raised by 1 directly, with no record of it. Together with the crater that
  // makes -1.5 + 1 = -0.5 against the first height.
  for (int i = under - 4; i <= under + 4; ++i) points[static_cast<std::size_t>(i)].Position.y += 1.0f;
  std::vector<int> changed;
  for (int i = under - 4; i <= under + 4; ++i) changed.push_back(i);
  ground_.spline->Refresh(changed);
  ground_.resolver.Refresh();
  const auto empty = TerrainRefreshDataPool::Take(ground_.spline->SplinePointsCount(),
                                                  TerrainRefreshData::SourceType::Other);
  // The record holds no control points although the ground did move. Taking it as proof that
  // nothing changed would leave the body 1 unit too low, so the re-seat has to read the ground.
  motion_->AutoAdjustPosition(*empty);
  EXPECT_NEAR(body_->GetTransform().GetPosition().y, height - 0.5f, 1e-4f);
  ExpectOnGround();
}

TEST_F(SplinePathMotionTest, AReSeatBesideTheBodyStillKeepsItInsideTheBorders) {
  Start(6.0f, 0.5f);
  const float x = body_->GetTransform().GetPosition().x;
  const int under = ground_.spline->GetPointIndicesFromPositionX(x).first;
  // Pushed past the right border by hand, then a change far to its left.
  body_->GetTransform().SetPosition({79.0f, ground_.HeightAt(79.0f), -2.0f});
  // The changed samples are nowhere near x = 79, so this takes the path for changes beside the
  // body. The clamp still has to run on that path, bringing the body back to the border at x = 78.
  const auto record = ground_.RaiseThroughRecord(under - 20, under - 10, 0.5f);
  motion_->AutoAdjustPosition(*record);
  EXPECT_FLOAT_EQ(motion_->SplinePosition(), ground_.resolver.MaxSplineBorder());
  ExpectOnGround();
}

// The game's resolver through the interface alone: no revision, so nothing is kept, and every
// answer comes through a virtual call.
class ForwardingResolver final : public IMotionResolver {
 public:
  // Holds a reference, so the resolver behind it has to outlive this object and the bodies driven
  // on it.
  explicit ForwardingResolver(const MotionResolver& to) : to_(to) {}
  float TotalSplineDistance() const override { return to_.TotalSplineDistance(); }
  foundation::Bounds Bounds() const override { return to_.Bounds(); }
  float ClampPosition(float p) const override { return to_.ClampPosition(p); }
  engine::Vector3 ResolvePosition(float p) const override { return to_.ResolvePosition(p); }
  engine::Vector3 ResolvePosition(float p, float z) const override { return to_.ResolvePosition(p, z); }
  float ResolveRotation(float p) const override { return to_.ResolveRotation(p); }
  float GetSplineTF(const engine::Vector3& world) const override { return to_.GetSplineTF(world); }
  float GetLeftBoundaryDistance(float p) const override { return to_.GetLeftBoundaryDistance(p); }
  float GetRightBoundaryDistance(float p) const override { return to_.GetRightBoundaryDistance(p); }
  float GetNearestSplinePosition(const engine::Vector3& world) const override {
    return to_.GetNearestSplinePosition(world);
  }
  float GetSplinePosition(float tf) const override { return to_.GetSplinePosition(tf); }
  float GetSplineTF(float p) const override { return to_.GetSplineTF(p); }
  float GetSplinePositionFromPositionX(float x) const override { return to_.GetSplinePositionFromPositionX(x); }
  engine::Vector2 GetPositionOnSplineFromPositionX(float x) const override {
    return to_.GetPositionOnSplineFromPositionX(x);
  }
  engine::Vector3 GetNearestSplineWorldPosition(const engine::Vector3& world) const override {
    return to_.GetNearestSplineWorldPosition(world);
  }
  std::vector<foundation::MinMaxFloat> GetAffectedZoneRangesX(engine::Vector2 c, float r) const override {
    return to_.GetAffectedZoneRangesX(c, r);
  }
  // Passed on like the rest, so the twin also learns which stretch a change left alone; the two
  // bodies differ in how they reach the answers, not in the answers.
  UntouchedX UntouchedByChange(const TerrainRefreshData& change) const override {
    return to_.UntouchedByChange(change);
  }

 private:
  const MotionResolver& to_;
};

// The game's resolver is read inline and its answers kept (the motion's placing, clamping and kept
// pair, the tilt's revision and kept aim): a tilted body driven on it moves bit for bit as its twin
// on the same ground through the interface alone, while it drives, hears changes beside it, under
// it, right of it and under one track only, is held back by a border, and comes to rest.
TEST_F(SplinePathMotionTest, TheGameResolversInlinePathsMoveABodyAsTheInterfaceDoes) {
  ForwardingResolver forwarding(ground_.resolver);
  struct Body {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<SplinePathMotion> motion;
    std::shared_ptr<SplinePathComplexRotation> tilt;
  };
  auto make = [&](const char* name, IMotionResolver& resolver) {
    Body body{objects_.Make(name), nullptr, nullptr};
    body.motion = body.object->AddComponent<SplinePathMotion>();
    body.tilt = body.object->AddComponent<SplinePathComplexRotation>();
    body.tilt->splineMotion = engine::Handle<SplinePathMotion>(body.motion);
    // Neither body gets a hub, so nothing they do is announced and the ground changes just when
    // the test changes it.
    body.motion->Initialize(6.0f, 0.45f, -2.0f, resolver, nullptr);
    body.tilt->Initialize(resolver, foundation::SmoothTranslationConfig{}, -2.0f);
    return body;
  };
  const Body game = make("Game", ground_.resolver);
  const Body twin = make("Twin", forwarding);
  int frame = 0;
  auto expectTwins = [&](const char* when) {
    const engine::Transform& a = game.object->GetTransform();
    const engine::Transform& b = twin.object->GetTransform();
    const engine::Vector3 pa = a.GetPosition(), pb = b.GetPosition();
    // Six pairs cover what the motion and the tilt produce, the angular speed included: a tilt
    // that is still turning could match in angle for a frame and drift apart later.
    const float bits[][2] = {{game.motion->SplinePosition(), twin.motion->SplinePosition()},
                             {pa.x, pb.x},
                             {pa.y, pb.y},
                             {pa.z, pb.z},
                             {a.GetLocalRotation(), b.GetLocalRotation()},
                             {game.tilt->CurrentAngularSpeed(), twin.tilt->CurrentAngularSpeed()}};
    for (const auto& pair : bits)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(pair[0]), std::bit_cast<std::uint32_t>(pair[1]))
          << when << ", frame " << frame;
  };
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      for (const Body* body : {&game, &twin}) {
        // Motion before tilt in each frame, because the tilt reads its motion through the handle.
        // Both bodies need the same order, or they would differ for a reason other than the
        // resolver.
        body->motion->CustomUpdate(kFrame);
        body->tilt->CustomUpdate(kFrame);
      }
      expectTwins("stepping");
    }
  };
  auto hear = [&](int fromUnder, int toUnder, float dy, const char* what) {
    const float x = game.object->GetTransform().GetPosition().x;
    // Sample offsets count from where the game body is now, so the same numbers mean beside or
    // under it wherever it has driven.
    const int under = ground_.spline->GetPointIndicesFromPositionX(x).first;
    const auto record = ground_.RaiseThroughRecord(under + fromUnder, under + toUnder, dy);
    // The twin first: the game's body then reads its kept pair inline, as most bodies do.
    for (const Body* body : {&twin, &game}) body->motion->AutoAdjustPosition(*record);
    expectTwins(what);
    // Twenty more frames after a change give the tilt time to react, so a wrong kept aim shows up
    // even if the seat itself was right.
    step(20);
  };

  step(60);
  const float startX = game.object->GetTransform().GetPosition().x;
  for (const Body* body : {&game, &twin}) body->motion->Move();
  // The ramp covers 1.55 units and the 15 full frames 1.5, about 3 along the ground, which leaves
  // room for the check below that it really drove.
  step(45);
  ASSERT_GT(game.object->GetTransform().GetPosition().x, startX + 1.0f) << "the case needs a body that drives";
  hear(-40, -30, 0.3f, "driving, a change left of it");
  hear(-3, 3, -0.4f, "driving, a change under it");
  for (const Body* body : {&game, &twin}) body->motion->Brake();
  // Braking from full speed takes 30 frames; the others leave the tilt time to settle before the
  // resting cases.
  step(120);
  hear(-40, -30, 0.2f, "resting, a change left of it");
  // The body rests, so the offsets name the same samples as in the call before, and the raise of
  // 0.2 is taken back.
  hear(-40, -30, -0.2f, "resting, the same samples back");
  hear(24, 32, 0.25f, "resting, a change right of it");
  hear(6, 12, 0.4f, "resting, a change under its front track");
  // The height before the change lets the check after it prove that the raised samples did carry
  // the body. Otherwise the twins might agree simply because nothing happened.
  const float restingY = game.object->GetTransform().GetPosition().y;
  hear(-2, 2, 0.3f, "resting, a change under it");
  ASSERT_GT(game.object->GetTransform().GetPosition().y, restingY + 0.1f) << "the case needs ground that lifts it";
  // Pushed past the right border by hand: the next change beside it holds it back.
  for (const Body* body : {&game, &twin})
    body->object->GetTransform().SetPosition({79.0f, ground_.HeightAt(79.0f), -2.0f});
  hear(-60, -50, 0.2f, "past the border, a change left of it");
  step(120);
}

TEST_F(SplinePathMotionTest, DrivenThroughTheUpdaterAcrossTheWholeGround) {
  auto updater = std::make_shared<foundation::UpdaterService>();
  // The motion is registered as it is, with no call to its update from the test, so this covers
  // the route through the service.
  updater->Register(motion_);
  Start(10.0f, 0.0f);
  motion_->Move();
  float lastX = body_->GetTransform().GetPosition().x;
  // 1200 frames are 20 seconds, worth almost 198 units at speed 10 once the ramp is taken off,
  // while the bounds are 156 apart. The body therefore meets the slopes of the whole ground and
  // ends at the right border.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    updater->CustomUpdate(kFrame);
    const float x = body_->GetTransform().GetPosition().x;
    // Equal values are fine, as the body stands at the border for the last frames; the small
    // tolerance is for rounding.
    ASSERT_GE(x, lastX - 1e-4f) << "frame " << frame;
    lastX = x;
  }
  EXPECT_FLOAT_EQ(motion_->SplinePosition(), ground_.resolver.MaxSplineBorder());
  ExpectOnGround();
  updater->Unregister(motion_);
}

// The smoother listens on the same hub: driving and landing level the ground under the body.
class SplinePathMotionSmoothingTest : public ::testing::Test {
 protected:
  SplinePathMotionSmoothingTest() : ground_(testing::FlatCurve(40.0f), 1.0f, 39.0f) {}

  void SetUp() override {
    // The smoother is hooked up before the bump is made, but the bump is written straight into the
    // samples and not announced, so the refresh counter is still 0 when a test begins.
    ground_.StartSmoother();
    // A low bump (no steep sides) around x = 22.
    std::vector<int> changed;
    for (int i = 80; i <= 96; ++i) {
      // Samples are 0.25 apart, so index 88 is x = 22. The height is 0.6 there and falls by 0.075
      // per sample, reaching 0 at indices 80 and 96.
      ground_.spline->SplinePoints()[static_cast<std::size_t>(i)].Position.y = 0.6f - 0.075f * std::abs(i - 88);
      changed.push_back(i);
    }
    ground_.spline->Refresh(changed);
    ground_.resolver.Refresh();
    body_ = objects_.Make("Tank");
    motion_ = body_->AddComponent<SplinePathMotion>();
  }

  Ground ground_;
  SceneObjects objects_;
  std::shared_ptr<engine::GameObject> body_;
  std::shared_ptr<SplinePathMotion> motion_;
};

TEST_F(SplinePathMotionSmoothingTest, DrivingOverABumpFlattensIt) {
  motion_->Initialize(3.0f, 0.5f, 0.0f, ground_.resolver, &ground_.events);
  motion_->Move();
  // From x = 20 at speed 3, 60 frames cover about 2.3 units, which takes the body just over the
  // top of the bump at 22.
  for (int i = 0; i < 60; ++i) motion_->CustomUpdate(kFrame);
  // One report per frame gives one refresh per frame, so a step that was skipped or reported twice
  // would change the count.
  EXPECT_EQ(ground_.refreshes, 60);
  EXPECT_LT(ground_.HeightAt(22.0f), 0.6f);
  // A full pool shows that no record was kept after its refresh; 60 records passed through it.
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), TerrainRefreshDataPool::PoolCapacity);
}

TEST_F(SplinePathMotionSmoothingTest, ABodyThatDoesNotSmoothLeavesTheGround) {
  motion_->terrainSmoothSettings.enableSmoothing = false;
  motion_->Initialize(3.0f, 0.5f, 0.0f, ground_.resolver, &ground_.events);
  motion_->Move();
  for (int i = 0; i < 60; ++i) motion_->CustomUpdate(kFrame);
  // The body still reports its steps, and the settings sent along are what stops the smoother from
  // making a refresh.
  EXPECT_EQ(ground_.refreshes, 0);
  EXPECT_FLOAT_EQ(ground_.HeightAt(22.0f), 0.6f);
}

TEST_F(SplinePathMotionSmoothingTest, LandingWithTheBodysSettingsSmoothsAndTheBodyReSeats) {
  motion_->Initialize(3.0f, 22.0f / 40.0f, 0.0f, ground_.resolver, &ground_.events);
  const float before = body_->GetTransform().GetPosition().y;
  int refreshedSeen = 0;
  // The refresh is announced after the spline and the resolver have been updated, so a body that
  // re-seats inside this listener already reads the smoothed ground.
  const int token = ground_.events.SubscribeOnTerrainRefreshed([&](TerrainRefreshData& record) {
    ++refreshedSeen;
    EXPECT_EQ(record.Source(), TerrainRefreshData::SourceType::TerrainSmoother);
    motion_->AutoAdjustPosition();
  });
  ground_.events.ProcessObjectLanding(body_->GetTransform().GetPosition(), motion_->TerrainSmoothSettings());
  // The listener captures locals of this test and has to leave the hub before they go out of
  // scope. The count can be checked right away because the landing is handled within the call.
  ground_.events.UnsubscribeOnTerrainRefreshed(token);
  EXPECT_EQ(refreshedSeen, 1);
  // The body starts near the top of the bump, so smoothing lowers the ground there and the re-seat
  // has to bring it down as well.
  EXPECT_LT(body_->GetTransform().GetPosition().y, before);
  EXPECT_NEAR(body_->GetTransform().GetPosition().y, ground_.HeightAt(body_->GetTransform().GetPosition().x), 1e-4f);
}

}  // namespace
}  // namespace quillmoor::terrain
