// The follower of a non-acting vehicle, stepped by hand over stand-in vehicles.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/vehicles/entities/vehicle_follower.h"

namespace quillmoor::vehicles {
namespace {

// Stands in for the vehicle that follows, behind both interfaces the follower asks for. Tests set
// its state fields as input and read moves, finished and aim as the record of what was ordered.
class Follower final : public IVehicleFollower, public IReadonlyVehicleController {
 public:
  float position = 0.0f;
  float fuel = 1.0f;
  float left = 100.0f, right = 100.0f;
  bool blocked = false, alive = true, shotRequested = false;
  float step = 0.02f;
  std::vector<float> moves;
  int finished = 0;
  // Empty until SetAim is called, so a test can tell an aim that was not touched from one set to
  // zero.
  std::optional<engine::Vector2> aim;

  float CurrentFuelAmount() const override { return fuel; }
  float LeftBoundaryDistance() const override { return left; }
  float RightBoundaryDistance() const override { return right; }
  bool IsMovementBlocked() const override { return blocked; }
  bool IsAlive() const override { return alive; }
  float LastMoveTranslation() const override { return 0.0f; }
  bool IsShootRequested() const override { return shotRequested; }
  // Accepts and records the order but leaves position alone; a test that needs movement changes
  // position by hand.
  bool TryToStartMove(float direction) override {
    moves.push_back(direction);
    return true;
  }
  void FinishMove() override { ++finished; }
  void SetAim(engine::Vector2 worldAimVector) override { aim = worldAimVector; }
  // Returns the step set by the test whatever the direction, so the stop rule can be tried with
  // exact numbers.
  float GetNextSplineTranslation(float) const override { return step; }
  float SplinePosition() const override { return position; }
  engine::Vector2 AimVector() const override { return {}; }
};

class Followed final : public IFollowingVehicle {
 public:
  // With the vehicle at 10, the goal is 10 plus the offset: 12 for an offset of 2.
  float position = 10.0f;
  float SplinePosition() const override { return position; }
  engine::Vector2 AimVector() const override { return {0.3f, 0.9f}; }
};

struct FollowRun {
  Follower follower;
  Followed followed;
  // Declared last and so destroyed first, before the two vehicles it was initialized with.
  std::shared_ptr<VehicleFollower> subject = std::make_shared<VehicleFollower>();
  FollowRun(float position, float offset) {
    follower.position = position;
    subject->Initialize(follower, followed, offset);
    subject->IsEnabled = true;
  }
};

TEST(VehicleFollowerTest, NearTheGoalItStopsFarFromItItDrivesAndTurnsItsAim) {
  // The goal is 12 and the distance 0.05, near enough to stop. The next two cases lie 5 short of
  // the goal and 12 past it, so they drive in opposite directions.
  FollowRun near(12.05f, 2.0f);
  near.subject->CustomUpdate(0.016f);
  EXPECT_EQ(near.follower.finished, 1);
  EXPECT_TRUE(near.follower.moves.empty());

  FollowRun far(7.0f, 2.0f);
  far.subject->CustomUpdate(0.016f);
  EXPECT_EQ(far.follower.moves, std::vector<float>{1.0f});
  ASSERT_TRUE(far.follower.aim.has_value());
  EXPECT_FLOAT_EQ(far.follower.aim->y, 0.9f);

  FollowRun behind(20.0f, -2.0f);
  behind.subject->CustomUpdate(0.016f);
  EXPECT_EQ(behind.follower.moves, std::vector<float>{-1.0f});
}

TEST(VehicleFollowerTest, TheGoalStopsAtTheNearerBoundary) {
  // The target lies 5 to the left, but the left boundary is 1 away: the goal is the boundary.
  FollowRun run(10.0f, -5.0f);
  run.follower.left = 1.0f;
  run.follower.right = 50.0f;
  run.follower.step = 0.5f;
  run.subject->CustomUpdate(0.016f);
  EXPECT_EQ(run.follower.moves, std::vector<float>{-1.0f});
  // The move to the boundary is made by hand: 9.05 with 0.05 left puts the goal at 9. The wanted
  // target, 5, is still 4.05 away and would have kept it driving.
  run.follower.position = 9.05f;
  run.follower.left = 0.05f;
  run.subject->CustomUpdate(0.016f);
  EXPECT_EQ(run.follower.finished, 1) << "at the boundary it stops, short of its target";
}

// The stop rule in full: within the threshold, or closer than the frame's step (either way round).
TEST(VehicleFollowerTest, ItStopsWithinTheThresholdOrWithinOneStepAndDrivesOtherwise) {
  // The comparison with the step is strict. Half a unit from the goal, a step of 0.6 stops it and
  // a step of 0.5 does not; a step of -0.6 counts by its size.
  const struct {
    const char* name;
    float position;  // the goal is 12
    float step;
    bool stops;
  } cases[] = {
      {"on the goal, standing", 12.0f, 0.0f, true},
      {"just inside the threshold", 11.95f, 0.0f, true},
      {"at the threshold, rounded", 12.0f - VehicleFollower::MoveDistanceThreshold, 0.0f, true},
      {"past the threshold, a small step", 11.5f, 0.02f, false},
      {"past the threshold, closer than one step", 11.5f, 0.6f, true},
      {"closer than one step backwards", 12.5f, -0.6f, true},
      {"exactly one step away", 11.5f, 0.5f, false},
      {"far, a large step", 2.0f, 5.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FollowRun run(c.position, 2.0f);
    run.follower.step = c.step;
    run.subject->CustomUpdate(0.016f);
    EXPECT_EQ(run.follower.finished, c.stops ? 1 : 0);
    EXPECT_EQ(run.follower.moves.empty(), c.stops);
    EXPECT_EQ(run.follower.aim.has_value(), !c.stops) << "only a driving teammate turns its aim";
  }
}

TEST(VehicleFollowerTest, NoFuelABlockADeathAShotOrTheActingRoleKeepItStill) {
  const struct {
    const char* name;
    void (*change)(FollowRun&);
  } cases[] = {
      {"out of fuel", [](FollowRun& r) { r.follower.fuel = 0.0f; }},
      {"blocked", [](FollowRun& r) { r.follower.blocked = true; }},
      {"dead", [](FollowRun& r) { r.follower.alive = false; }},
      {"acting", [](FollowRun& r) { r.subject->IsEnabled = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Twelve from the goal, so without the change it would drive, and the stillness can come only
    // from the case's condition.
    FollowRun run(0.0f, 2.0f);
    c.change(run);
    run.subject->CustomUpdate(0.016f);
    EXPECT_TRUE(run.follower.moves.empty());
    // Being held still is not the end of a move, so FinishMove is not called either.
    EXPECT_EQ(run.follower.finished, 0);
  }
  FollowRun shooting(0.0f, 2.0f);
  shooting.follower.shotRequested = true;
  shooting.subject->CustomUpdate(0.016f);
  EXPECT_TRUE(shooting.follower.moves.empty()) << "a pending shot holds it";
  // Ending the following finishes the move unconditionally, even though none was started here.
  shooting.subject->Deinitialize();
  EXPECT_EQ(shooting.follower.finished, 1) << "the move is finished when the following ends";
  EXPECT_FALSE(shooting.subject->IsFollowing());
}

}  // namespace
}  // namespace quillmoor::vehicles
