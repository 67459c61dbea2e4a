/*
 * Drives a tank over a hilly ground spline and checks its motion controller from placement to
 * release. Start hands the controller the resolver, the anchor depths, the ground events and an
 * aim callback; a stepped clock then advances frames while the tests read position, speed and the
 * number of aim corrections. The controller moves through a ground motion, taken from its public
 * handle or, when that is empty, from the tank itself, and the last test follows it through
 * changes between the two.
 */
#include "battle/vehicles/motion/tank_motion_controller.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "battle/level/anchors.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "vehicle_motion_test_support.h"

namespace quillmoor::vehicles {
namespace {

using testing::kFrame;

class TankMotionTest : public ::testing::Test {
 protected:
  TankMotionTest() : ground_(testing::LoadCurve("rolling_hills"), 2.0f) {
    anchors_.Register(level::AnchorType::Vehicle, -3.0f);
    clock_.Drive(*tank_.motion);
  }

  // Can be called again on the same tank, which places it anew; the forced move cases rely on
  // that. The controller keeps a callback that captures this fixture.
  void Start(float splineTf) {
    tank_.motion->Initialize(4.0f, splineTf, ground_.resolver, level::AnchorType::Vehicle, &anchors_, &ground_.events,
                             [this] { ++aim_corrections_; });
  }
  void ExpectOnGround() const {
    // The expected point comes from the spline position the controller itself reports, so this
    // checks that tank and spline agree, not that the tank has got to a certain place.
    const engine::Vector3 expected = ground_.resolver.ResolvePosition(tank_.motion->SplinePosition(), -3.0f);
    EXPECT_NEAR(tank_.Position().x, expected.x, 1e-3f);
    EXPECT_NEAR(tank_.Position().y, expected.y, 1.0f);  // the tilt lifts the hull by at most 1
    EXPECT_FLOAT_EQ(tank_.Position().z, -3.0f);
  }

  // Declaration order sets the lifetimes: the scene is reset before anything is built, and the
  // clock and tank are destroyed before the anchors and ground whose addresses Start passed on.
  testing::SceneReset scene_;
  testing::Ground ground_;
  level::AnchorsContainer anchors_;
  testing::Tank tank_;
  testing::SteppedClock clock_;
  int aim_corrections_ = 0;
};

TEST_F(TankMotionTest, InitializePlacesTheTankAtTheAnchorDepthAndPassesTheMotionThrough) {
  Start(0.25f);
  EXPECT_FLOAT_EQ(tank_.motion->SplinePosition(), ground_.resolver.GetSplinePosition(0.25f));
  ExpectOnGround();
  EXPECT_EQ(tank_.motion->TopSpeed(), 4.0f);
  EXPECT_EQ(tank_.motion->Speed(), 0.0f);
  EXPECT_EQ(tank_.motion->MovementDirection(), MovementDirection::Right);
  EXPECT_TRUE(tank_.motion->IsAdjustmentAllowed());
  EXPECT_FALSE(tank_.motion->IsForcedMovement());
  EXPECT_FLOAT_EQ(tank_.motion->LeftBoundaryDistance(),
                  tank_.motion->SplinePosition() - ground_.resolver.MinSplineBorder());

  tank_.motion->SetDynamicSpeedMultiplier(0.5f);
  EXPECT_EQ(tank_.groundMotion->DynamicSpeedMultiplier(), 0.5f);
  tank_.motion->SetIsTowed(true);
  EXPECT_TRUE(tank_.motion->IsTowed());
  EXPECT_TRUE(tank_.groundMotion->IsTowed());
  tank_.motion->SetSpeedDirection(-1.0f);
  EXPECT_EQ(tank_.motion->MovementDirection(), MovementDirection::Left);
  // Turning the tank to the left does not start it: the speed is still 0, so the next frame's
  // translation is 0 too.
  EXPECT_FLOAT_EQ(tank_.motion->GetNextSplineTranslation(kFrame), 0.0f);
}

TEST_F(TankMotionTest, AnUnregisteredAnchorOrAMissingGroundMotionFails) {
  level::AnchorsContainer empty;
  EXPECT_THROW(tank_.motion->Initialize(4.0f, 0.5f, ground_.resolver, level::AnchorType::Vehicle, &empty,
                                        &ground_.events, nullptr),
               level::AnchorsNotSetUpException);
  // On an object without a ground motion Initialize throws, and Move then throws as well instead
  // of silently doing nothing.
  auto bare = engine::GameObject::Create("Bare");
  auto motion = bare->AddComponent<TankMotionController>();
  EXPECT_THROW(
      motion->Initialize(4.0f, 0.5f, ground_.resolver, level::AnchorType::Vehicle, &anchors_, &ground_.events, nullptr),
      VehicleException);
  EXPECT_THROW(motion->Move(), VehicleException);
}

TEST_F(TankMotionTest, DrivingTiltsTheTankAndCorrectsTheAimOnlyWhileItRolls) {
  Start(0.3f);
  clock_.Step(kFrame, 10);
  EXPECT_EQ(aim_corrections_, 0);
  tank_.motion->SetSpeedDirection(1.0f);
  tank_.motion->Move();
  clock_.Step(kFrame, 60);
  // One correction per rolling frame: the ten standing frames before gave none, and all 60 driven
  // ones count, the first included.
  EXPECT_EQ(aim_corrections_, 60);
  EXPECT_FLOAT_EQ(tank_.motion->Speed(), 4.0f);
  EXPECT_GT(tank_.motion->LastTranslation(), 0.0f);
  ExpectOnGround();
  EXPECT_NE(tank_.object->GetTransform().GetRotation(), 0.0f);
  tank_.motion->Brake();
  clock_.Step(kFrame, 60);
  // Taken once the 60 braking frames have brought the tank to rest; the ten frames after it must
  // add nothing.
  const int corrections = aim_corrections_;
  clock_.Step(kFrame, 10);
  EXPECT_EQ(aim_corrections_, corrections);
  EXPECT_EQ(tank_.motion->Speed(), 0.0f);
}

TEST_F(TankMotionTest, WithoutAdjustmentNothingMovesAndGroundChangesAreIgnored) {
  Start(0.5f);
  tank_.motion->Move();
  tank_.motion->SetIsAdjustmentAllowed(false);
  const engine::Vector3 before = tank_.Position();
  clock_.Step(kFrame, 30);
  EXPECT_EQ(tank_.Position(), before);
  EXPECT_EQ(aim_corrections_, 0);

  // A landing levels the ground under the tank: the refresh re-seats it only while adjustment is on.
  auto& points = ground_.spline->SplinePoints();
  // Index of the spline point nearest the tank, the points being 0.25 apart: 10 units from the
  // first point gives 10 / 0.25 = 40. Points 32 to 48 would then sink by 1.5, which is 2 units to
  // each side of the tank.
  const int under = static_cast<int>(std::lround((before.x - points.front().Position.x) / 0.25f));
  for (int i = under - 8; i <= under + 8; ++i) points[static_cast<std::size_t>(i)].Position.y -= 1.5f;
  std::vector<int> changed;
  for (int i = under - 8; i <= under + 8; ++i) changed.push_back(i);
  // Spline first, then resolver, and both before the event, so that whoever handles the event
  // reads the lowered heights.
  ground_.spline->Refresh(changed);
  ground_.resolver.Refresh();
  {
    // The enclosing block ends the record's life before the next one is taken from the pool.
    auto record = terrain::TerrainRefreshDataPool::Take(ground_.spline->SplinePointsCount(),
                                                        terrain::TerrainRefreshData::SourceType::Other);
    ground_.events.CompleteTerrainRefresh(*record);
  }
  EXPECT_EQ(tank_.Position(), before);
  // The same event is raised again with adjustment on. The tank must now sit on the lowered
  // ground, more than 1 below its old height after a drop of 1.5.
  tank_.motion->SetIsAdjustmentAllowed(true);
  {
    auto record = terrain::TerrainRefreshDataPool::Take(ground_.spline->SplinePointsCount(),
                                                        terrain::TerrainRefreshData::SourceType::Other);
    ground_.events.CompleteTerrainRefresh(*record);
  }
  EXPECT_NEAR(tank_.Position().y, ground_.HeightAt(tank_.Position().x), 1e-3f);
  EXPECT_LT(tank_.Position().y, before.y - 1.0f);

  // Unsubscribed after Deinitialize.
  tank_.motion->Deinitialize();
  EXPECT_EQ(ground_.events.OnTerrainRefreshedCount(), 0u);
}

TEST_F(TankMotionTest, AForcedMoveHeadsForItsTargetAndATargetStraightAboveGoesLeft) {
  struct Case {
    float targetOffsetX;
    MovementDirection expected;
  };
  for (const Case& c : {Case{3.0f, MovementDirection::Right}, Case{0.0f, MovementDirection::Left},
                        Case{-3.0f, MovementDirection::Left}}) {
    SCOPED_TRACE(c.targetOffsetX);
    Start(0.5f);
    auto target = engine::GameObject::Create("Hook");
    target->GetTransform().SetPosition(tank_.Position() + engine::Vector3{c.targetOffsetX, 5.0f, 0.0f});
    // Set against the expected direction first, so the right answer can only come from
    // StartForcedMove and not from what was there before.
    tank_.motion->SetSpeedDirection(c.expected == MovementDirection::Right ? -1.0f : 1.0f);
    tank_.motion->StartForcedMove(engine::Handle<engine::Transform>(
        std::static_pointer_cast<engine::Transform>(target->GetTransform().shared_from_this())));
    EXPECT_TRUE(tank_.motion->IsForcedMovement());
    EXPECT_EQ(tank_.motion->MovementDirection(), c.expected);
    tank_.motion->StopForcedMove();
    EXPECT_FALSE(tank_.motion->IsForcedMovement());
    EXPECT_EQ(tank_.motion->ForcedMoveTarget(), nullptr);
    engine::DestroyImmediate(*target);
  }
}

TEST_F(TankMotionTest, AForcedMoveTurnsBackWhenItOvershootsItsTarget) {
  Start(0.5f);
  auto target = engine::GameObject::Create("Hook");
  target->GetTransform().SetPosition(tank_.Position() + engine::Vector3{2.0f, 0.0f, 0.0f});
  tank_.motion->StartForcedMove(engine::Handle<engine::Transform>(
      std::static_pointer_cast<engine::Transform>(target->GetTransform().shared_from_this())));
  tank_.motion->Move();
  // Nothing sets the direction between here and the check, so the turning back has to happen
  // during the stepped frames.
  clock_.Step(kFrame, 90);
  // It oscillates about the target instead of driving on.
  EXPECT_NEAR(tank_.Position().x, target->GetTransform().GetPosition().x, 0.5f);
}

TEST_F(TankMotionTest, MaxPositionIsTheGroundPointTheDistanceAwayInTheDirection) {
  Start(0.5f);
  const float s = tank_.motion->SplinePosition();
  struct Case {
    MovementDirection direction;
    float expected;
  };
  // The distance is added to the spline position and only then resolved to a ground point, so the
  // height is that of the curve at s + 6 or s - 6.
  for (const Case& c : {Case{MovementDirection::Right, s + 6.0f}, Case{MovementDirection::Left, s - 6.0f}}) {
    const engine::Vector3 expected = ground_.resolver.ResolvePosition(c.expected, -3.0f);
    const engine::Vector3 actual = tank_.motion->CalculateMaxPosition(6.0f, c.direction);
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, -3.0f);
  }
}

// The one-call place must be the three getters' answers bit for bit, and the ground motion's own
// answers while it lives, through the motion's replacement, its destruction and its release.
TEST_F(TankMotionTest, ThePlaceInOneCallIsTheGettersAnswersThroughTheMotionsReplacementAndEnd) {
  // Stricter than comparing floats: 0.0f and -0.0f are equal as values but differ in bits, and a
  // NaN equals itself here.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  auto other = engine::GameObject::Create("Other ground motion");
  std::shared_ptr<terrain::SplinePathMotion> otherMotion = other->AddComponent<terrain::SplinePathMotion>();

  struct Stage {
    const char* name;
    std::function<void()> enter;
    // Whether a living ground motion stands behind the controller after this stage. It must match
    // IsInitialized and decides between the motion's own answers and zeros.
    bool alive;
  };
  // The stages run in this order on one tank, each from the state the last one left, so they
  // cannot be swapped.
  const Stage stages[] = {
      {"before initialize", [] {}, false},
      {"initialized", [&] { Start(0.25f); }, true},
      {"driving", [&] {
         tank_.motion->SetSpeedDirection(-1.0f);
         tank_.motion->Move();
         clock_.Step(kFrame, 30);
       }, true},
      {"replaced by another motion", [&] {
         // Assigned before Start, so that Initialize runs on the replacement.
         tank_.motion->splinePathMotion = otherMotion;
         Start(0.75f);
       }, true},
      {"the replacement destroyed", [&] { engine::DestroyImmediate(*otherMotion); }, false},
      {"back on its own motion", [&] {
         tank_.motion->splinePathMotion = {};
         Start(0.5f);
       }, true},
      {"its own motion released", [&] {
         // The component is destroyed and the fixture's reference dropped as well, so the
         // controller has nothing left to ask and must answer with zeros.
         engine::DestroyImmediate(*tank_.groundMotion);
         tank_.groundMotion.reset();
       }, false},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    stage.enter();
    // Starting at -1 shows up an output that SplinePlace leaves unwritten, even in the stages
    // where 0 is the right answer.
    float position = -1, left = -1, right = -1;
    tank_.motion->SplinePlace(position, left, right);
    EXPECT_EQ(bits(position), bits(tank_.motion->SplinePosition()));
    EXPECT_EQ(bits(left), bits(tank_.motion->LeftBoundaryDistance()));
    EXPECT_EQ(bits(right), bits(tank_.motion->RightBoundaryDistance()));
    EXPECT_EQ(tank_.motion->IsInitialized(), stage.alive);
    // Mirrors the controller's choice, the handle if it is set and the tank's own motion
    // otherwise. It is read only in the stages marked alive.
    const terrain::SplinePathMotion* ground =
        tank_.motion->splinePathMotion ? tank_.motion->splinePathMotion.Get() : tank_.groundMotion.get();
    if (stage.alive) {
      ASSERT_NE(ground, nullptr);
      EXPECT_EQ(bits(position), bits(ground->SplinePosition()));
      EXPECT_EQ(bits(left), bits(ground->LeftBoundaryDistance()));
      EXPECT_EQ(bits(right), bits(ground->RightBoundaryDistance()));
    } else {
      EXPECT_EQ(bits(position), bits(0.0f));
      EXPECT_EQ(bits(left), bits(0.0f));
      EXPECT_EQ(bits(right), bits(0.0f));
    }
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
