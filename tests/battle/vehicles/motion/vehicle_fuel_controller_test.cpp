#include "battle/vehicles/motion/vehicle_fuel_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/level/anchors.h"
#include "vehicle_motion_test_support.h"

namespace quillmoor::vehicles {
namespace {

using testing::kFrame;

// A tank with top speed 4 on the rolling hills, its fuel and drive stepped by the game clock.
class VehicleFuelTest : public ::testing::Test {
 protected:
  VehicleFuelTest() : ground_(testing::LoadCurve("rolling_hills"), 2.0f) {
    anchors_.Register(level::AnchorType::Vehicle, -3.0f);
    tank_.fuel->SetUpdaterService(clock_.updater);
    tank_.motion->Initialize(4.0f, 0.3f, ground_.resolver, level::AnchorType::Vehicle, &anchors_, &ground_.events,
                             nullptr);
    clock_.Drive(*tank_.motion);
  }
  ~VehicleFuelTest() override { tank_.fuel->Deinitialize(); }

  testing::SceneReset scene_;
  testing::Ground ground_;
  level::AnchorsContainer anchors_;
  testing::Tank tank_;
  testing::SteppedClock clock_;
};

TEST_F(VehicleFuelTest, AvailableDistanceIsTheReachOfTheRemainingFuelAtTopSpeed) {
  struct Case {
    float amount, ratio, multiplier, expected;
  };
  // 10 fuel at 2 per second is 5 seconds of driving at top speed 4.
  for (const Case& c : {Case{10.0f, 2.0f, 1.0f, 20.0f}, Case{10.0f, 2.0f, 0.5f, 40.0f}, Case{0.0f, 2.0f, 1.0f, 0.0f},
                        Case{-0.1f, 2.0f, 1.0f, -0.2f}}) {
    SCOPED_TRACE(::testing::Message() << c.amount << " at " << c.ratio << " x " << c.multiplier);
    tank_.fuel->Initialize(c.ratio, c.amount, &tank_.events, tank_.motion.get());
    tank_.fuel->FuelReductionMultiplier = c.multiplier;
    EXPECT_FLOAT_EQ(tank_.fuel->FuelReductionRatio(), c.ratio * c.multiplier);
    EXPECT_FLOAT_EQ(tank_.fuel->AvailableDistance(), c.expected);
    EXPECT_EQ(tank_.fuel->HasAvailableFuel(), c.amount > 0.0f);
  }
}

// A ratio of 0 from the remote settings: the tank may cross its whole motion range, never infinity.
TEST_F(VehicleFuelTest, ANonPositiveRatioReachesAcrossTheMotionRangeNotInfinity) {
  for (float ratio : {0.0f, -1.0f}) {
    tank_.fuel->Initialize(ratio, 10.0f, &tank_.events, tank_.motion.get());
    const float range = ground_.resolver.MaxSplineBorder() - ground_.resolver.MinSplineBorder();
    EXPECT_NEAR(tank_.fuel->AvailableDistance(), range, 1e-3f);
    EXPECT_TRUE(
        std::isfinite(tank_.motion->CalculateMaxPosition(tank_.fuel->AvailableDistance(), MovementDirection::Right).x));
  }
}

TEST_F(VehicleFuelTest, InitializeRefreshSetAmountAndBonusSetTheTank) {
  tank_.fuel->Initialize(2.0f, 10.0f, &tank_.events, tank_.motion.get());
  EXPECT_EQ(tank_.fuel->CurrentAmount, 10.0f);
  EXPECT_EQ(tank_.fuel->MaxAmount, 10.0f);
  EXPECT_FALSE(tank_.fuel->IsReductionAvailable());
  EXPECT_FALSE(tank_.fuel->IsInfiniteFuel());
  EXPECT_EQ(tank_.fuel->MovementSpeed(), 4.0f);

  tank_.fuel->CurrentAmount = 1.0f;
  tank_.fuel->RefreshFuel();
  EXPECT_EQ(tank_.fuel->CurrentAmount, 10.0f);
  const vehicles::FuelBonus bonus(5.0f);
  tank_.fuel->CurrentAmount = 1.0f;
  tank_.fuel->ApplyBonus(&bonus);
  EXPECT_EQ(tank_.fuel->MaxAmount, 15.0f);
  EXPECT_EQ(tank_.fuel->CurrentAmount, 15.0f);
  tank_.fuel->ApplyBonus(nullptr);
  EXPECT_EQ(tank_.fuel->MaxAmount, 15.0f);
  tank_.fuel->SetAmount(3.0f);
  EXPECT_EQ(tank_.fuel->CurrentAmount, 3.0f);
  EXPECT_EQ(tank_.fuel->MaxAmount, 3.0f);
}

TEST_F(VehicleFuelTest, NothingIsSpentWithoutSpendingOrWithAnInfiniteTank) {
  int ranOut = 0;
  tank_.events.SubscribeOnFuelRanOut([&] { ++ranOut; });
  tank_.fuel->Initialize(2.0f, 0.5f, &tank_.events, tank_.motion.get());
  clock_.Step(kFrame, 60);
  EXPECT_EQ(tank_.fuel->CurrentAmount, 0.5f);
  tank_.fuel->SetReductionAvailable(true);
  tank_.fuel->SetInfiniteFuel(true);
  clock_.Step(kFrame, 120);
  EXPECT_EQ(tank_.fuel->CurrentAmount, 0.5f);
  EXPECT_EQ(ranOut, 0);
  // The frames without spending left the frame call resting: turning spending on wakes it.
  tank_.fuel->SetInfiniteFuel(false);
  clock_.Step(kFrame, 1);
  const float spent = tank_.fuel->CurrentAmount;
  EXPECT_NEAR(spent, 0.5f - 2.0f * kFrame, 1e-4f);
  // Unregistered after Deinitialize: spending on, yet nothing happens.
  tank_.fuel->Deinitialize();
  clock_.Step(kFrame, 60);
  EXPECT_EQ(tank_.fuel->CurrentAmount, spent);
}

// The move state's part, as the tank flow plays it: a normal move spends fuel until the tank is
// empty, then the tank brakes and rolls to a stop.
TEST_F(VehicleFuelTest, DrivingOnFuelUntilItRunsOutGoesMoveBrakeIdle) {
  enum class Phase { Idle, Move, Brake };
  Phase phase = Phase::Idle;
  int ranOut = 0;
  float ranOutAt = -1.0f;
  tank_.fuel->Initialize(2.0f, 10.0f, &tank_.events, tank_.motion.get());
  tank_.events.SubscribeOnFuelRanOut([&] {
    ++ranOut;
    ranOutAt = static_cast<float>(engine::Time::GetTime());
    tank_.fuel->SetReductionAvailable(false);
    tank_.motion->Brake();
    phase = Phase::Brake;
  });
  const float start = tank_.motion->SplinePosition();
  tank_.motion->SetSpeedDirection(1.0f);
  tank_.motion->Move();
  tank_.fuel->SetReductionAvailable(true);
  phase = Phase::Move;

  float lastSpeed = 0.0f;
  bool slowedEveryBrakeFrame = true;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    clock_.Step(kFrame, 1);
    const float speed = tank_.motion->Speed();
    if (phase == Phase::Brake) {
      slowedEveryBrakeFrame = slowedEveryBrakeFrame && speed < lastSpeed;
      if (speed == 0.0f) phase = Phase::Idle;
    }
    lastSpeed = speed;
    if (phase == Phase::Idle) break;
  }
  ASSERT_EQ(phase, Phase::Idle);
  EXPECT_EQ(ranOut, 1);
  EXPECT_TRUE(slowedEveryBrakeFrame);
  // 10 fuel at 2 per second: five seconds of spending, the event one frame after the tank is dry.
  EXPECT_NEAR(ranOutAt, 5.0f, 2.5f * kFrame);
  EXPECT_LE(tank_.fuel->CurrentAmount, 0.0f);
  EXPECT_GE(tank_.fuel->CurrentAmount, -2.0f * 2.0f * kFrame);
  EXPECT_FALSE(tank_.fuel->HasAvailableFuel());
  // Half a second up to speed, half a second down: as far as five seconds at top speed.
  EXPECT_NEAR(tank_.motion->SplinePosition() - start, 20.0f, 4.0f * 3.0f * kFrame);
  EXPECT_NEAR(tank_.motion->Speed(), 0.0f, 0.0f);
  // Once idle nothing moves and nothing more is spent.
  const float fuel = tank_.fuel->CurrentAmount;
  const float position = tank_.motion->SplinePosition();
  clock_.Step(kFrame, 30);
  EXPECT_EQ(tank_.fuel->CurrentAmount, fuel);
  EXPECT_EQ(tank_.motion->SplinePosition(), position);
}

}  // namespace
}  // namespace quillmoor::vehicles
