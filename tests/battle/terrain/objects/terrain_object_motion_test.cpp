/*
 * Places sitting and walking objects on a small test ground, changes that ground, and checks who
 * moves with it. A change travels from the ground through its event hub to the listening
 * controllers, which compare the changed X range with their own position and seat themselves
 * again. Walkers are also advanced by the updater service, which the tests step in frames. The
 * ground and its hub are shared by the objects of a test, so loops that build new objects either
 * take the old ones down or work on a fresh stretch. Controllers need their placing or motion
 * component wired before Initialize, which throws otherwise.
 */
#include "battle/terrain/objects/terrain_object_motion_controllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/math_smooth.h"
#include "objects_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::TerrainObjectsTest;
using testing::TestGround;
using Source = TerrainRefreshData::SourceType;

// Flat ground at y = 0 from x = 0 to 60 with a 45 degree rise from 60 to 80 and flat again to 100.
class GroundObjectsMotionTest : public TerrainObjectsTest {
 protected:
  // The rise climbs 20 over a run of 20, which is the 45 degrees that the slope test expects at x
  // = 70.
  GroundObjectsMotionTest() : ground_({{0, 0}, {60, 0}, {80, 20}, {100, 20}}) {}

  // Builds a sitting object at the given X. The 2.0f passed to Initialize becomes the object's z,
  // which the first test reads back.
  std::shared_ptr<TerrainObjectStaticMotionController> MakeStatic(const std::string& name, float x) {
    auto object = engine::GameObject::Create(name);
    auto placing = object->AddComponent<SplinePathManualResolver>();
    auto controller = object->AddComponent<TerrainObjectStaticMotionController>();
    controller->resolver = placing;
    controller->Initialize(ground_.events, ground_.TfAtX(x), 2.0f, ground_.resolver);
    return controller;
  }

  // Builds a walking object: the rotation component is tied to the motion, and the controller to
  // both. The updater is handed over before Initialize, after which the walker counts as one
  // update listener.
  std::shared_ptr<TerrainObjectMotionController> MakeWalker(const std::string& name, float x) {
    auto object = engine::GameObject::Create(name);
    auto motion = object->AddComponent<SplinePathMotion>();
    auto rotation = object->AddComponent<SplinePathSimpleRotation>();
    rotation->splineMotion = motion;
    auto controller = object->AddComponent<TerrainObjectMotionController>();
    controller->splinePathMotion = motion;
    // The handle is typed on the base class, so the simple rotation is first converted to a base
    // pointer.
    controller->splinePathRotation = engine::Handle<SplinePathRotation>(std::shared_ptr<SplinePathRotation>(rotation));
    controller->SetUpdaterService(updater_);
    controller->Initialize(ground_.events, ground_.TfAtX(x), 1.0f, ground_.resolver);
    return controller;
  }

  static engine::Vector3 Position(const engine::Component& component) { return component.GetTransform().GetPosition(); }

  TestGround ground_;
};

TEST_F(GroundObjectsMotionTest, AStaticObjectSitsOnTheGroundAndReSeatsInACraterUnderIt) {
  auto bush = MakeStatic("Bush", 20.0f);
  auto tree = MakeStatic("Tree", 40.0f);
  EXPECT_NEAR(Position(*bush).x, 20.0f, 1e-3f);
  EXPECT_NEAR(Position(*bush).y, 0.0f, 1e-3f);
  EXPECT_EQ(Position(*bush).z, 2.0f);
  EXPECT_EQ(bush->Speed(), 0.0f);
  EXPECT_TRUE(bush->IsRotationEnabled());
  int bushAdjusted = 0;
  int treeAdjusted = 0;
  bush->SubscribeOnPositionAutoAdjusted([&] { ++bushAdjusted; });
  tree->SubscribeOnPositionAutoAdjusted([&] { ++treeAdjusted; });

  // Radius 3 around x = 20 reaches from about 17 to 23, which leaves the tree at 40 well outside.
  ground_.Crater(20.0f, 0.0f, 3.0f);
  const float bottom = ground_.HeightAt(20.0f);
  ASSERT_LT(bottom, -2.5f);  // the crater is real
  // Compared with the height read from the ground and not with a computed -3, so the check holds
  // for whatever outline the crater really gets.
  EXPECT_NEAR(Position(*bush).y, bottom, 1e-3f);
  EXPECT_NEAR(Position(*bush).x, 20.0f, 1e-3f);
  EXPECT_EQ(bushAdjusted, 1);
  // Out of the changed range: untouched and silent.
  EXPECT_EQ(treeAdjusted, 0);
  EXPECT_NEAR(Position(*tree).y, 0.0f, 1e-3f);
}

TEST_F(GroundObjectsMotionTest, ARefreshReSeatsExactlyTheSittingObjectsInItsChangedRangeEndsIncluded) {
  // The hub's call asks Covers first and re-seats only then; a twin off the hub takes the direct
  // call, the full test. Both must pick the same objects, the range's ends included. The range is
  // given from the object's own X, so an end can lie exactly on it.
  const struct {
    float from, to;  // the changed range, from the object's X
    // Worked from the object's X of 20: an offset pair of 0 and 2 gives the range 20 to 22, whose
    // start is the object itself and counts. With 0.25 and 2 the range is 20.25 to 22 and misses
    // it.
    bool reSeated;
  } cases[] = {{-2.0f, 2.0f, true}, {0.0f, 2.0f, true},   {-2.0f, 0.0f, true},
               {0.0f, 0.0f, true},  {0.25f, 2.0f, false}, {-2.0f, -0.25f, false}};
  TerrainEvents quiet;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " " << c.to);
    auto rock = MakeStatic("Rock", 20.0f);
    auto twin = MakeStatic("Twin", 20.0f);
    // The second Initialize moves the twin's listening to the quiet hub. If it still heard the
    // ground's hub, it would be seated by the refresh as well as by the direct call and count 2.
    twin->Initialize(quiet, ground_.TfAtX(20.0f), 2.0f, ground_.resolver);
    const float x = Position(*rock).x;
    // The ranges are built from the rock's X alone, so the twin must stand at precisely the same X
    // or the cases with an end on the object would mean something else for it.
    ASSERT_EQ(Position(*twin).x, x);
    int rockAdjusted = 0, twinAdjusted = 0;
    rock->SubscribeOnPositionAutoAdjusted([&] { ++rockAdjusted; });
    twin->SubscribeOnPositionAutoAdjusted([&] { ++twinAdjusted; });
    auto record = TerrainRefreshDataPool::Take(512, Source::TerrainSmoother);
    // Old and new positions are equal, so no ground moves here. The seating is seen through the
    // callback, which fires even though the height stays the same.
    record->AddControlPoint(ground_.IndexAtX(18.0f), {x + c.from, 0.0f}, {x + c.from, 0.0f});
    record->AddControlPoint(ground_.IndexAtX(22.0f), {x + c.to, 0.0f}, {x + c.to, 0.0f});
    EXPECT_EQ(rock->Covers(*record), c.reSeated);
    ground_.events.CompleteTerrainRefresh(*record);
    twin->TryAutoAdjustPosition(*record);
    EXPECT_EQ(rockAdjusted, c.reSeated ? 1 : 0);
    EXPECT_EQ(twinAdjusted, rockAdjusted);
    for (auto* controller : {rock.get(), twin.get()}) {
      // The pair is taken off its hubs before the next pass, so the next refresh has only that
      // pass's rock to reach.
      controller->Deinitialize();
      engine::DestroyImmediate(controller->GetGameObject());
    }
  }
}

TEST_F(GroundObjectsMotionTest, ARefreshFindsASittingObjectWhereverItWasMovedSinceTheLastOne) {
  // Covers keeps the object's X between refreshes: each ask must match a fresh read of where it
  // stands, after a move of its own, a new parent, or a move of that parent.
  auto rock = MakeStatic("Rock", 20.0f);
  auto holder = engine::GameObject::Create("Holder");
  auto record = TerrainRefreshDataPool::Take(512, Source::TerrainSmoother);
  // The two points make the changed range 25.5 to 26.5, so the rock at 20 starts outside and x =
  // 26 lies inside.
  record->AddControlPoint(ground_.IndexAtX(25.5f), {25.5f, 0.0f}, {25.5f, 0.0f});
  record->AddControlPoint(ground_.IndexAtX(26.5f), {26.5f, 0.0f}, {26.5f, 0.0f});
  engine::Transform& body = rock->GetTransform();
  const struct {
    const char* move;
    std::function<void()> apply;
    bool covered;
  } steps[] = {
      {"none", [] {}, false},
      {"itself to 26", [&] { body.SetPosition({26.0f, 0.0f, 2.0f}); }, true},
      {"under a holder", [&] { body.SetParent(&holder->GetTransform(), true); }, true},
      {"the holder 6 left", [&] { holder->GetTransform().SetPosition({-6.0f, 0.0f, 0.0f}); }, false},
      {"the holder back", [&] { holder->GetTransform().SetPosition({0.0f, 0.0f, 0.0f}); }, true},
      {"itself within the holder", [&] { body.SetLocalPosition({30.0f, 0.0f, 2.0f}); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.move);
    step.apply();
    const float x = rock->resolver.Get()->TargetTransformPosition().x;
    const bool fresh = !(x < 25.5f || x > 26.5f);
    // Checks the table itself against the fresh position, so a wrong expectation is not mistaken
    // for a fault in Covers.
    EXPECT_EQ(fresh, step.covered);
    EXPECT_EQ(rock->Covers(*record), fresh);
    // The second ask can be answered from the kept X, which must give the same result as the
    // first.
    EXPECT_EQ(rock->Covers(*record), fresh);  // asked again, unmoved
  }
  rock->Deinitialize();
}

TEST_F(GroundObjectsMotionTest, ReTiltingFollowsIsRotationEnabled) {
  struct Case {
    bool rotationEnabled;
    bool tiltChanges;
    float x;
  };
  // The two rocks stand at 30 and 40 with craters of radius 3 at 32 and 42, so the first crater
  // does not reach the ground of the second case.
  for (const Case& c : {Case{true, true, 30.0f}, Case{false, false, 40.0f}}) {
    SCOPED_TRACE(c.rotationEnabled);
    auto rock = MakeStatic("Rock", c.x);
    rock->SetIsRotationEnabled(c.rotationEnabled);
    ASSERT_NEAR(engine::DeltaAngle(0.0f, rock->GetTransform().GetLocalRotation()), 0.0f, 1e-3f);
    // The crater's wall is under the rock: the ground there slopes.
    ground_.Crater(c.x + 2.0f, 0.0f, 3.0f);
    const float tilt = engine::DeltaAngle(0.0f, rock->GetTransform().GetLocalRotation());
    // The sign of the tilt depends on which side of the crater the rock stands, so only its size
    // is compared. More than 5 degrees counts as tilted.
    EXPECT_EQ(std::fabs(tilt) > 5.0f, c.tiltChanges) << tilt;
    EXPECT_NEAR(Position(*rock).y, ground_.HeightAt(c.x), 1e-3f);  // seated either way
    EXPECT_LT(Position(*rock).y, -1.0f);
    rock->Deinitialize();
    engine::DestroyImmediate(rock->GetGameObject());
  }
}

TEST_F(GroundObjectsMotionTest, ASmoothingReSeatsASittingObjectButNotAWalkingOne) {
  auto rock = MakeStatic("Rock", 20.0f);
  auto walker = MakeWalker("Deer", 20.5f);
  ASSERT_NEAR(Position(*walker).y, 0.0f, 1e-3f);

  // Lowers the stretch under both objects to -1. The source of the change decides who follows:
  // after a smoothing the walker stays at its old height of 0.
  ground_.Reshape(ground_.IndexAtX(18.0f), ground_.IndexAtX(22.0f), -1.0f, Source::TerrainSmoother);
  EXPECT_NEAR(Position(*rock).y, -1.0f, 1e-3f);
  EXPECT_NEAR(Position(*walker).y, 0.0f, 1e-3f);  // left to its own motion

  // The same stretch goes down to -2 with another source, and now the walker follows. This shows
  // that it was still listening and had passed over the smoothing on purpose.
  ground_.Reshape(ground_.IndexAtX(18.0f), ground_.IndexAtX(22.0f), -2.0f, Source::Indent);
  EXPECT_NEAR(Position(*rock).y, -2.0f, 1e-3f);
  EXPECT_NEAR(Position(*walker).y, -2.0f, 1e-3f);
}

TEST_F(GroundObjectsMotionTest, AWalkerReSeatsAfterACraterAndWalksThroughTheUpdater) {
  auto walker = MakeWalker("Boar", 10.0f);
  EXPECT_EQ(updater_->UpdateListenerCount(), 1u);
  ground_.Crater(10.0f, 0.0f, 2.0f);
  EXPECT_NEAR(Position(*walker).y, ground_.HeightAt(10.0f), 1e-3f);
  EXPECT_LT(Position(*walker).y, -1.5f);

  const float start = walker->SplinePosition();
  walker->Move();
  Frames(60);
  const float walked = walker->SplinePosition() - start;
  EXPECT_GT(walked, 1.0f);
  // 60 frames are one second, so a walker at full speed from the start would have covered
  // DefaultSpeed units.
  EXPECT_LT(walked, TerrainObjectMotionController::DefaultSpeed);  // it ramps up from rest
  EXPECT_GT(walker->Speed(), 0.0f);

  walker->ChangeRunState(true);
  // Two seconds are enough for the speed to settle on runSpeed, which is what the next check
  // needs.
  Frames(120);
  EXPECT_NEAR(walker->Speed(), walker->runSpeed, 1e-3f);
  walker->SetSpeedDirection(-1.0f);
  EXPECT_EQ(walker->SpeedDirection(), -1.0f);

  // Ends both ways of being moved: the updater no longer advances the walker, and the hub no
  // longer tells it about changed ground.
  walker->Deinitialize();
  EXPECT_EQ(updater_->UpdateListenerCount(), 0u);
  const float stopped = walker->SplinePosition();
  Frames(10);
  EXPECT_EQ(walker->SplinePosition(), stopped);
  const float before = Position(*walker).y;
  // Dug right under the walker, where a controller that still listened would have dropped into it.
  ground_.Crater(Position(*walker).x, Position(*walker).y, 2.0f);  // no longer listening
  EXPECT_EQ(Position(*walker).y, before);
}

TEST_F(GroundObjectsMotionTest, SlopeChecksReadTheGroundUnderTheObject) {
  struct Case {
    float x;
    float maxSlope;
    bool valid;
  };
  for (const Case& c : {Case{30.0f, 10.0f, true}, Case{70.0f, 30.0f, false}, Case{70.0f, 50.0f, true}}) {
    SCOPED_TRACE(c.x);
    auto prop = MakeStatic("Prop", c.x);
    EXPECT_EQ(prop->IsValidAngle(c.maxSlope), c.valid);
    // Read before SetRotation below, so the angle is that of the ground and not one set by hand.
    EXPECT_NEAR(prop->GetCurrentResolvedAngle(), c.x > 60.0f ? 45.0f : 0.0f, 1e-3f);
    prop->SetRotation(12.0f);
    EXPECT_EQ(prop->GetTransform().GetLocalRotation(), 12.0f);
    prop->Deinitialize();
  }
}

TEST_F(GroundObjectsMotionTest, AutoRotateIsThePlacingComponentsFlag) {
  auto prop = MakeStatic("Prop", 20.0f);
  prop->SetAutoRotate(false);
  EXPECT_FALSE(prop->resolver.Get()->AutoRotate());
  prop->SetRotation(30.0f);
  ground_.Crater(20.0f, 0.0f, 2.0f);  // re-seated, but re-tilting is not allowed
  // Exactly the angle set by hand: turning the flag off stops the tilting, while the height is
  // still corrected.
  EXPECT_EQ(prop->GetTransform().GetLocalRotation(), 30.0f);
  EXPECT_NEAR(Position(*prop).y, ground_.HeightAt(20.0f), 1e-3f);
}

TEST_F(GroundObjectsMotionTest, UnwiredControllersFailClearlyAndNothingListensAfterTeardown) {
  auto object = engine::GameObject::Create("Broken");
  auto lonely = object->AddComponent<TerrainObjectStaticMotionController>();
  EXPECT_THROW(lonely->Initialize(ground_.events, 0.5f, 0.0f, ground_.resolver), TerrainException);
  auto walker = object->AddComponent<TerrainObjectMotionController>();
  EXPECT_THROW(walker->Initialize(ground_.events, 0.5f, 0.0f, ground_.resolver), TerrainException);
  // Both failed calls must leave nothing behind on the hub, or a half-built controller would be
  // called at the next refresh.
  EXPECT_EQ(ground_.events.OnTerrainRefreshedCount(), 0u);

  auto rock = MakeStatic("Rock", 20.0f);
  rock->Initialize(ground_.events, ground_.TfAtX(25.0f), 0.0f, ground_.resolver);  // again: no double listening
  EXPECT_EQ(ground_.events.OnTerrainRefreshedCount(), 1u);
  EXPECT_NEAR(Position(*rock).x, 25.0f, 1e-3f);
  rock->Deinitialize();
  EXPECT_EQ(ground_.events.OnTerrainRefreshedCount(), 0u);
  EXPECT_EQ(rock->MotionResolver(), nullptr);
}

TEST_F(GroundObjectsMotionTest, ADestroyedControllerThatSkippedItsTeardownIsNotCalled) {
  // Sitting and walking alike, held only by the scene or by a test that keeps the component.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "component held" : "component gone");
    const float x = held ? 40.0f : 20.0f;
    // Held as plain components, so the sitting and the walking object can be destroyed and
    // released in the same way.
    std::shared_ptr<engine::Component> rock = MakeStatic("Rock", x);
    std::shared_ptr<engine::Component> deer = MakeWalker("Deer", x + 0.25f);
    auto neighbour = MakeStatic("Stone", x + 0.5f);
    auto boar = MakeWalker("Boar", x + 0.75f);
    // Destroyed without Deinitialize, so the controllers had no regular chance to stop listening.
    // In the held pass the component itself outlives its object, and a check for a vanished
    // pointer alone would not notice.
    engine::DestroyImmediate(rock->GetGameObject());
    engine::DestroyImmediate(deer->GetGameObject());
    if (!held) {
      rock.reset();
      deer.reset();
    }
    EXPECT_NO_THROW(ground_.Crater(x + 0.5f, 0.0f, 2.0f));  // must not reach the gone controllers
    // The refresh still reaches the live ones beside them.
    EXPECT_LT(ground_.HeightAt(x + 0.5f), -1.0f);
    // These two were initialized after the destroyed ones, so they are seated only if the refresh
    // carries on past the gone listeners.
    EXPECT_NEAR(Position(*neighbour).y, ground_.HeightAt(x + 0.5f), 1e-3f);
    EXPECT_NEAR(Position(*boar).y, ground_.HeightAt(x + 0.75f), 1e-3f);
  }
}

}  // namespace
}  // namespace quillmoor::terrain
