#include "battle/vehicles/motion/vehicle_push_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "engine/physics/collider2d.h"
#include "vehicle_motion_test_support.h"

namespace quillmoor::vehicles {
namespace {

using testing::kFrame;

constexpr float kFixed = 0.02f;

// A tank on a flat ground 100 long (motion bounds 10 in from each end, 20 deep), pushed by blasts.
class VehiclePushTest : public ::testing::Test {
 protected:
  VehiclePushTest() : VehiclePushTest(testing::FlatCurve(100.0f)) {}
  explicit VehiclePushTest(engine::BezierCurve curve) : ground_(std::move(curve), 10.0f, 20.0f, -20.0f) {
    tank_.push->SetUpdaterService(clock_.updater);
    clock_.Drive(*tank_.motion);
    landed_token_ = ground_.events.SubscribeOnObjectLanded(
        [this](const engine::Vector3& position, const terrain::TerrainSmoothSettings&) {
          landings_.push_back(position);
        });
  }
  ~VehiclePushTest() override {
    ground_.events.UnsubscribeOnObjectLanded(landed_token_);
    tank_.push->Deinitialize();
    tank_.motion->Deinitialize();
  }

  void Start(float splineTf) {
    tank_.motion->Initialize(4.0f, splineTf, ground_.resolver, level::AnchorType::Vehicle, nullptr, &ground_.events,
                             nullptr);
    tank_.push->Initialize(ground_.motionBounds);
  }
  // The push state's part: adjustment off for the flight, land on completion.
  void Push(float force, engine::Vector2 hitPoint) {
    tank_.push->ApplyConfiguration(force, hitPoint);
    tank_.motion->SetIsAdjustmentAllowed(false);
    tank_.push->Push([this] {
      ++completions_;
      tank_.Land(ground_.events);
    });
  }
  // Frames until the push completes (at most `seconds`).
  void Fly(double frameSeconds, float seconds = 12.0f) {
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds));
    for (int i = 0; i < frames && tank_.push->IsPushAvailable(); ++i) clock_.Step(frameSeconds, 1);
  }
  void ExpectSeatedOnGround() const {
    EXPECT_TRUE(tank_.motion->IsAdjustmentAllowed());
    EXPECT_GE(tank_.Position().x, ground_.motionBounds.min.x - 1e-3f);
    EXPECT_LE(tank_.Position().x, ground_.motionBounds.max.x + 1e-3f);
    EXPECT_NEAR(tank_.Position().y, ground_.HeightAt(tank_.Position().x), 1e-3f);
  }

  testing::SceneReset scene_;
  testing::Ground ground_;
  testing::Tank tank_;
  testing::SteppedClock clock_;
  std::vector<engine::Vector3> landings_;
  int completions_ = 0;
  int landed_token_ = 0;
};

TEST_F(VehiclePushTest, ConfigurationPushesAwayFromTheHitAndAHitBelowTheTankGoesLeft) {
  Start(0.5f);
  const float x = tank_.Position().x;
  struct Case {
    float hitOffsetX;
    float expectedSignX;
  };
  for (const Case& c : {Case{-1.0f, 1.0f}, Case{1.0f, -1.0f}, Case{0.0f, -1.0f}}) {
    SCOPED_TRACE(c.hitOffsetX);
    tank_.push->ApplyConfiguration(10.0f, {x + c.hitOffsetX, 0.0f});
    const engine::Vector2 v = tank_.push->CurrentVelocity();
    EXPECT_NEAR(v.Magnitude(), 10.0f, 1e-4f);
    // (±1, pushVelocityY 1) normalised.
    EXPECT_NEAR(v.x, c.expectedSignX * 10.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(v.y, 10.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(tank_.push->Gravity(), (engine::Vector2{0.0f, -20.0f}));
  }
}

TEST_F(VehiclePushTest, APushFliesABallisticPathInFixedStepsAndLandsOnTheGround) {
  Start(0.5f);
  const engine::Vector3 start = tank_.Position();
  Push(12.0f, {start.x - 1.0f, 0.0f});
  const engine::Vector2 v0 = tank_.push->CurrentVelocity();
  std::vector<engine::Vector3> path;
  int steps = 0;
  for (int frame = 0; frame < 600 && tank_.push->IsPushAvailable(); ++frame) {
    clock_.Step(kFrame, 1);
    if (tank_.push->IsPushAvailable()) {
      steps = clock_.fixedSteps;
      // Each step moves by the velocity, then gravity changes the velocity.
      const float n = static_cast<float>(steps);
      EXPECT_NEAR(tank_.Position().x, start.x + v0.x * kFixed * n, 1e-3f);
      EXPECT_NEAR(tank_.Position().y, start.y + kFixed * (v0.y * n - 20.0f * kFixed * n * (n - 1.0f) / 2.0f), 1e-3f);
      EXPECT_EQ(tank_.Position().z, start.z);
    }
  }
  ASSERT_FALSE(tank_.push->IsPushAvailable());
  EXPECT_EQ(tank_.push->LastPushEnd(), PushEnd::Landed);
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(tank_.push->CurrentVelocity(), (engine::Vector2{}));
  // Flight time of v0.y = 12 / sqrt 2 under gravity 20: about 0.85 s, pushed to the right.
  EXPECT_NEAR(static_cast<float>(steps) * kFixed, 2.0f * v0.y / 20.0f, 0.1f);
  EXPECT_GT(tank_.Position().x, start.x + 5.0f);
  ExpectSeatedOnGround();
  // The landing went to the hub, and its smoother levelled the ground there.
  ASSERT_EQ(landings_.size(), 1u);
  EXPECT_FLOAT_EQ(landings_[0].x, tank_.Position().x);
  EXPECT_GE(ground_.refreshes, 1);
}

TEST_F(VehiclePushTest, WithoutAPushNothingMovesAndTheDriveIsHeldDuringTheFlight) {
  Start(0.5f);
  const engine::Vector3 start = tank_.Position();
  clock_.Step(kFrame, 30);
  EXPECT_EQ(tank_.Position(), start);
  // A move request during the flight changes nothing until the tank is down again.
  Push(12.0f, {start.x + 1.0f, 0.0f});
  tank_.motion->Move();
  clock_.Step(kFrame, 10);
  EXPECT_LT(tank_.Position().x, start.x);
  EXPECT_GT(tank_.Position().y, start.y);
  EXPECT_EQ(tank_.motion->SplinePosition(), ground_.resolver.GetSplinePosition(0.5f));
}

TEST_F(VehiclePushTest, OutsideTheMotionBoundsTheTankFallsStraightDownUntilItLands) {
  // Motion bounds end at x = 90; the ground goes on to 100.
  Start(0.88f);
  const engine::Vector3 start = tank_.Position();
  Push(20.0f, {start.x - 1.0f, 0.0f});
  float exitX = 0.0f;
  bool outside = false, straightDown = true;
  for (int frame = 0; frame < 600 && tank_.push->IsPushAvailable(); ++frame) {
    const float x = tank_.Position().x;
    clock_.Step(kFrame, 1);
    if (!tank_.push->IsPushAvailable()) break;
    if (outside) straightDown = straightDown && tank_.Position().x == exitX;
    if (!outside && x > ground_.motionBounds.max.x) {
      outside = true;
      exitX = tank_.Position().x;
    }
  }
  ASSERT_TRUE(outside);
  EXPECT_TRUE(straightDown);
  EXPECT_EQ(tank_.push->LastPushEnd(), PushEnd::Landed);
  EXPECT_LT(exitX, 100.0f);
  // Seated back inside the motion bounds.
  ExpectSeatedOnGround();
  EXPECT_EQ(completions_, 1);
}

// A tank that misses the ground falls below the motion bounds and is seated on the nearest ground
// point instead of falling for ever.
TEST_F(VehiclePushTest, ATankThatMissesTheGroundEndsBelowTheBoundsAndIsSeatedOnTheGround) {
  struct Case {
    const char* name;
    float splineTf;
    float hitOffsetX;
    bool openHole;
  };
  for (const Case& c : {Case{"off the end of the ground", 0.88f, -1.0f, false},
                        Case{"through a hole in the colliders", 0.5f, 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    Start(c.splineTf);
    if (!c.openHole) {
      // A battle box wider than its ground: nothing stops the flight at the ground's end.
      foundation::Bounds wide = ground_.motionBounds;
      wide.max.x = 130.0f;
      tank_.push->Initialize(wide);
    }
    completions_ = 0;
    landings_.clear();
    std::vector<engine::PolygonCollider2D*> opened;
    if (c.openHole) {
      // The ground collider chunks under the tank's flight are missing (mid rebuild, dug away).
      for (const auto& chunk : ground_.colliders->PolygonColliders()) {
        const auto& data = ground_.colliders->GetColliderData(*chunk);
        const float left = ground_.spline->SplinePoints()[data.firstSplinePointIndex].Position.x;
        const float right = ground_.spline->SplinePoints()[data.lastSplinePointIndex].Position.x;
        if (right > tank_.Position().x - 25.0f && left < tank_.Position().x + 1.0f) {
          chunk->SetEnabled(false);
          opened.push_back(chunk.get());
        }
      }
    }
    Push(c.openHole ? 6.0f : 30.0f, {tank_.Position().x + c.hitOffsetX, 0.0f});
    Fly(kFrame);
    EXPECT_FALSE(tank_.push->IsPushAvailable());
    EXPECT_EQ(tank_.push->LastPushEnd(), PushEnd::BelowBounds);
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(landings_.size(), 1u);
    ExpectSeatedOnGround();
    for (auto* chunk : opened) chunk->SetEnabled(true);
  }
}

TEST_F(VehiclePushTest, AFlightThatNeverComesDownEndsAfterItsLongestDuration) {
  Start(0.5f);
  tank_.push->gravityMultiplier = 0.0f;
  tank_.push->maxPushDuration = 3.0f;
  Push(1.0f, {0.0f, 0.0f});
  clock_.Step(kFrame, 60 * 2);
  EXPECT_TRUE(tank_.push->IsPushAvailable());
  clock_.Step(kFrame, 66);
  EXPECT_FALSE(tank_.push->IsPushAvailable());
  EXPECT_EQ(tank_.push->LastPushEnd(), PushEnd::TimedOut);
  EXPECT_EQ(completions_, 1);
  ExpectSeatedOnGround();
}

// A fall of several units per step onto a ledge thinner than one step still stops on the ledge.
TEST_F(VehiclePushTest, AFastFallCannotPassThroughAThinLedgeBetweenTwoSteps) {
  Start(0.5f);
  auto ledge = engine::GameObject::Create("Ledge");
  ledge->SetLayer(testing::kGroundLayer);
  const float x = tank_.Position().x;
  ledge->GetTransform().SetPosition({x - 3.0f, 8.0f, 0.0f});
  ledge->AddComponent<engine::BoxCollider2D>()->SetSize({4.0f, 0.1f});
  // Start above the ledge and throw the tank down at it hard.
  tank_.object->GetTransform().SetPosition({x, 20.0f, 0.0f});
  tank_.push->pushVelocityY = -4.0f;
  tank_.push->ApplyConfiguration(250.0f, {x + 1.0f, 0.0f});
  tank_.push->Push([this] { ++completions_; });
  const float stepLength = tank_.push->CurrentVelocity().Magnitude() * kFixed;
  ASSERT_GT(stepLength, 4.0f);
  Fly(kFrame, 2.0f);
  EXPECT_EQ(tank_.push->LastPushEnd(), PushEnd::Landed);
  // The landing circle (0.6 above the origin, radius 0.5) rests on the ledge's top at y 8.05.
  EXPECT_NEAR(tank_.Position().y + 0.6f - 0.5f, 8.05f, 0.05f);
  EXPECT_EQ(completions_, 1);
}

// The flight is integrated by the physics step, so every frame rate lands at the very same point.
TEST_F(VehiclePushTest, EveryFrameRateFliesTheSamePathAndLandsAtTheSamePoint) {
  struct Landing {
    engine::Vector3 position;
    int steps;
  };
  std::vector<Landing> results;
  for (double frameSeconds : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0, 1.0 / 47.0}) {
    SCOPED_TRACE(frameSeconds);
    engine::FrameLoop::ResetAccumulator();
    Start(0.3f);
    completions_ = 0;
    const int before = clock_.fixedSteps;
    tank_.push->ApplyConfiguration(15.0f, {tank_.Position().x - 2.0f, 0.0f});
    tank_.motion->SetIsAdjustmentAllowed(false);
    engine::Vector3 touchdown;
    tank_.push->Push([&] {
      ++completions_;
      touchdown = tank_.Position();
      tank_.Land(ground_.events);
    });
    Fly(frameSeconds);
    ASSERT_EQ(completions_, 1);
    results.push_back({touchdown, clock_.fixedSteps - before});
  }
  for (std::size_t i = 1; i < results.size(); ++i) {
    EXPECT_EQ(results[i].steps, results[0].steps);
    EXPECT_FLOAT_EQ(results[i].position.x, results[0].position.x);
    EXPECT_FLOAT_EQ(results[i].position.y, results[0].position.y);
  }
}

TEST_F(VehiclePushTest, APushStartedFromTheCompletionCallbackIsKept) {
  Start(0.5f);
  int bounces = 0;
  tank_.push->ApplyConfiguration(8.0f, {tank_.Position().x - 1.0f, 0.0f});
  tank_.push->Push([&] {
    ++bounces;
    tank_.Land(ground_.events);
    tank_.push->ApplyConfiguration(8.0f, {tank_.Position().x - 1.0f, 0.0f});
    tank_.push->Push([&] { ++bounces; });
  });
  for (int frame = 0; frame < 120 && bounces == 0; ++frame) clock_.Step(kFrame, 1);
  EXPECT_EQ(bounces, 1);
  EXPECT_TRUE(tank_.push->IsPushAvailable());
  Fly(kFrame, 3.0f);
  EXPECT_EQ(bounces, 2);
  EXPECT_FALSE(tank_.push->IsPushAvailable());
}

TEST(VehiclePushReceiverTest, PassesTheFullPushForceAndTheHitPointOn) {
  testing::SceneReset scene;
  auto object = engine::GameObject::Create("Hull");
  auto receiver = object->AddComponent<VehiclePushReceiver>();
  weapons::IPushReceiver& asReceiver = *receiver;
  asReceiver.RequestPush(5.0f, {1.0f, 2.0f}, 0.25f);  // no listener: dropped
  float force = 0.0f;
  engine::Vector2 point;
  receiver->OnPushRequested = [&](float f, engine::Vector2 p) {
    force = f;
    point = p;
  };
  asReceiver.RequestPush(5.0f, {1.0f, 2.0f}, 0.25f);
  EXPECT_EQ(force, 5.0f);
  EXPECT_EQ(point, (engine::Vector2{1.0f, 2.0f}));
}

}  // namespace
}  // namespace quillmoor::vehicles
