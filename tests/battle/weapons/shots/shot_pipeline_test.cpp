#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "battle/weapons/motion/arc_trajectory.h"
#include "settings/conventions/settings_exception.h"
#include "shots_test_support.h"

namespace quillmoor::weapons {
namespace {

using testing::kStep;
using testing::TestReceiver;

class ShotPipelineTest : public testing::ShotPipelineTest {
 protected:
  framework::UnitGroup* Group(const std::shared_ptr<Weapon>& weaponTemplate) const {
    return foundation::PoolHolder::GameplayPool()->FindUnitGroup(&weaponTemplate->GetGameObject());
  }
  float Distance(engine::Vector2 a, engine::Vector2 b) const { return std::hypot(a.x - b.x, a.y - b.y); }
};

// One shell from the content, end to end: pooled weapon on StartShot, fixed-step flight on the
// arc, the cast stopping it on the ground, splash and push falling off with distance, a crater,
// CompleteShot, and the object back in its pool for the next shot.
TEST_F(ShotPipelineTest, AShellFliesLandsDamagesPushesCutsACraterCompletesAndReturnsToItsPool) {
  const auto shell = Template("arc_shell");
  const engine::Vector2 start{-30.0f, 1.5f};
  const float angle = 60.0f * 3.14159265f / 180.0f;
  const engine::Vector2 aim{0.8f * std::cos(angle), 0.8f * std::sin(angle)};
  const engine::Vector2 landing = PredictedLanding("cannon", start, aim);
  auto nearReceiver = MakeReceiver("Near", landing.x + 0.9f, 2);
  auto farReceiver = MakeReceiver("Far", landing.x + 1.6f, 2);
  auto outside = MakeReceiver("Outside", landing.x + 4.0f, 2);
  const float groundBefore = GroundHeight(landing.x);

  Fire(shell, start, aim);
  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  const auto weapon = manager_->ActiveWeapons()[0];
  EXPECT_NE(weapon, shell);
  ASSERT_NE(Group(shell), nullptr);
  EXPECT_EQ(Group(shell)->GetWorkList().size(), 1u);
  EXPECT_EQ(manager_->WeaponsToAwait(), 1);

  // Each fixed step moves the shell along the arc that the prediction describes.
  const auto& remote = settings_->GetWeaponSettings("cannon", false);
  for (int i = 0; i < 25; ++i) Step();
  const engine::Vector3 predicted =
      ArcTrajectory::PredictTrajectoryAtTime(25 * kStep, aim, remote.MaxSpeed(), {0.0f, remote.Gravity()});
  const engine::Vector3 position = weapon->GetTransform().GetPosition();
  const float stepTravel = remote.MaxSpeed() * kStep;
  EXPECT_NEAR(position.x, start.x + predicted.x, stepTravel);
  EXPECT_NEAR(position.y, start.y + predicted.y, stepTravel);
  EXPECT_EQ(completed_, 0);

  ASSERT_GT(StepUntilCompleted(), 0) << "the shell never completed its shot";
  EXPECT_EQ(completed_, 1);
  ASSERT_EQ(explosions_.size(), 1u);
  // The resolver stopped the shell on the ground where the arc comes down.
  EXPECT_NEAR(explosions_[0].x, landing.x, 0.5f);
  EXPECT_NEAR(explosions_[0].y, 0.0f, 0.05f);
  EXPECT_NEAR(weapon->GetTransform().GetPosition().y, 0.0f, 0.35f) << "the shell went on below the ground";

  EXPECT_LT(GroundHeight(explosions_[0].x), groundBefore - 0.5f) << "no crater under the hit";
  EXPECT_NEAR(GroundHeight(explosions_[0].x + 10.0f), groundBefore, 1e-3f);

  EXPECT_GT(nearReceiver->taken, farReceiver->taken);
  EXPECT_GT(farReceiver->taken, 0);
  EXPECT_EQ(outside->taken, 0);
  EXPECT_EQ(nearReceiver->records.size(), 1u);
  ASSERT_EQ(nearReceiver->pushes.size(), 1u);
  ASSERT_EQ(farReceiver->pushes.size(), 1u);
  EXPECT_TRUE(outside->pushes.empty());
  EXPECT_GT(nearReceiver->pushes[0].fraction, farReceiver->pushes[0].fraction);
  EXPECT_FLOAT_EQ(nearReceiver->pushes[0].force, remote.PushForce().at(1));

  // Removed at the next step and handed back to the gameplay pool, then reused by the next shot.
  Step();
  EXPECT_TRUE(manager_->ActiveWeapons().empty());
  EXPECT_EQ(manager_->WeaponsToAwait(), 0);
  EXPECT_TRUE(Group(shell)->GetWorkList().empty());
  EXPECT_EQ(Group(shell)->GetIdleList().size(), 1u);

  Fire(shell, start, aim);
  ASSERT_EQ(manager_->ActiveWeapons().size(), 1u);
  EXPECT_EQ(manager_->ActiveWeapons()[0], weapon);
  EXPECT_EQ(weapon->GetTransform().GetPosition().x, start.x);
  ASSERT_GT(StepUntilCompleted(), 0) << "the reused shell never completed";
  EXPECT_EQ(explosions_.size(), 2u);
  // It comes down into the first crater, a little farther on.
  EXPECT_NEAR(explosions_[1].x, explosions_[0].x, 1.5f) << "the reused shell did not fly as the first";
}

// Receivers stacked on one spot take the same raw splash: armour lowers it, the shooter's team
// is spared unless friendly fire is on.
TEST_F(ShotPipelineTest, SplashRespectsArmourAndTheFriendlyFireRule) {
  struct Case {
    bool friendlyFire;
    float targetX;
  };
  const auto shell = Template("arc_shell");
  for (const Case c : {Case{false, -10.0f}, Case{true, 15.0f}}) {
    SCOPED_TRACE(c.friendlyFire ? "friendly fire on" : "friendly fire off");
    SetFriendlyFire(c.friendlyFire);
    auto shooter = MakeReceiver("Shooter", -40.0f, 1);
    const engine::Vector2 start{-40.0f, 1.5f};
    const float angle = 60.0f * 3.14159265f / 180.0f;
    // The strength that brings the analytic arc down at the target column.
    float lo = 0.2f, hi = 1.0f;
    engine::Vector2 aim;
    for (int i = 0; i < 40; ++i) {
      const float k = 0.5f * (lo + hi);
      aim = {k * std::cos(angle), k * std::sin(angle)};
      (PredictedLanding("cannon", start, aim).x < c.targetX ? lo : hi) = k;
    }
    const float spot = PredictedLanding("cannon", start, aim).x + 1.0f;
    auto plain = MakeReceiver("Plain", spot, 2);
    auto armoured = MakeReceiver("Armoured", spot, 2, 0.5f);
    auto friendReceiver = MakeReceiver("Friend", spot, 1);

    Fire(shell, start, aim, shooter);
    ASSERT_GT(StepUntilCompleted(), 0);
    EXPECT_GT(plain->taken, 0);
    EXPECT_GT(armoured->taken, 0);
    EXPECT_LT(armoured->taken, plain->taken);
    EXPECT_EQ(shooter->taken, 0);
    if (c.friendlyFire) {
      EXPECT_EQ(friendReceiver->taken, plain->taken);
      EXPECT_EQ(friendReceiver->pushes.size(), 1u);
    } else {
      EXPECT_EQ(friendReceiver->taken, 0);
      EXPECT_TRUE(friendReceiver->pushes.empty());
    }
    Step();
  }
}

// The opponent's arc aim at a vehicle, solved for the real template's settings, brings the shell
// onto that vehicle, near and far, to the right and to the left.
TEST_F(ShotPipelineTest, TheArcAimSolversAimBringsTheShellOntoTheTarget) {
  const auto shell = Template("arc_shell");
  const auto& remote = settings_->GetWeaponSettings("cannon", false);
  struct Case {
    float startX;
    float targetX;
  };
  for (const Case c : {Case{-30.0f, -10.0f}, Case{-30.0f, 20.0f}, Case{35.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.startX << " -> " << c.targetX);
    auto vehicle = MakeReceiver("Vehicle", c.targetX, 2, 0.0f, {1.0f, 2.0f});
    const engine::Vector2 start{c.startX, 1.5f};
    const engine::Vector2 target{c.targetX, GroundHeight(c.targetX) + 1.5f};
    engine::Vector2 aim;
    float length = 0.0f;
    ASSERT_TRUE(ArcTrajectory::TryGetAimVector(*terrain_->Spline(), std::nullopt, remote.MaxSpeed(),
                                               {0.0f, remote.Gravity()}, {0.0f, 1.0f}, start, target, {}, aim, length));
    const std::size_t before = explosions_.size();
    Fire(shell, start, aim);
    ASSERT_GT(StepUntilCompleted(), 0);
    ASSERT_EQ(explosions_.size(), before + 1);
    EXPECT_NEAR(explosions_.back().x, c.targetX, 1.0f);
    EXPECT_GT(vehicle->taken, 0) << "the shell missed the vehicle it was aimed at";
    Step();
    engine::DestroyImmediate(vehicle->GetGameObject());
    engine::PhysicsWorld::SyncTransforms();
  }
}

// The straight beam flies a straight line at its remote speed and stops on the first thing in it.
TEST_F(ShotPipelineTest, TheBeamFliesStraightAndStopsOnWhatItMeets) {
  const auto beam = Template("laser_beam");
  auto vehicle = MakeReceiver("Target", 0.0f, 2, 0.0f, {1.0f, 2.0f});
  const engine::Vector2 start{-10.0f, 1.0f};
  Fire(beam, start, {1.0f, 0.0f});
  const auto weapon = manager_->ActiveWeapons().at(0);
  const float speed = settings_->GetWeaponSettings("laser_beam", false).Speed();
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_NEAR(weapon->GetTransform().GetPosition().x, start.x + 5 * kStep * speed, 1e-3f);
  EXPECT_NEAR(weapon->GetTransform().GetPosition().y, start.y, 1e-4f);
  ASSERT_GT(StepUntilCompleted(), 0);
  ASSERT_EQ(explosions_.size(), 1u);
  // The cast circle touches the vehicle's left face at x = -0.5.
  EXPECT_NEAR(explosions_[0].x, -0.5f, 0.05f) << "the beam did not stop at the target's face";
  EXPECT_NEAR(explosions_[0].y, start.y, 0.05f);
  EXPECT_GT(vehicle->taken, 0);
}

// A weapon aimed off the level leaves its shot when it crosses the bounds, so the turn goes on.
TEST_F(ShotPipelineTest, AShotThatLeavesTheLevelStillCompletes) {
  const auto beam = Template("laser_beam");
  Fire(beam, {0.0f, 5.0f}, {-1.0f, 0.0f});
  ASSERT_GT(StepUntilCompleted(5000), 0);
  EXPECT_TRUE(explosions_.empty());
  Step();
  EXPECT_TRUE(manager_->ActiveWeapons().empty());
}

// The content's weapon records: a found one is the one record, with its key as id at every look;
// a missing one fails with a message naming the kind and the id.
TEST_F(ShotPipelineTest, TheContentSettingsHandOutTheirRecordsAndNameWhatIsMissing) {
  for (const std::string id : {"cannon", "napalm", "cannon"}) {
    SCOPED_TRACE(id);
    const auto& remote = settings_->GetWeaponSettings(id, false);
    EXPECT_EQ(remote.Id(), id);
    EXPECT_EQ(&remote, &settings_->GetWeaponSettings(id, false));
    const auto& config = settings_->GetWeaponConfig(id, false);
    EXPECT_EQ(config.Id(), id);
    EXPECT_EQ(&config, &settings_->GetWeaponConfig(id, false));
  }

  struct Miss {
    std::function<void()> look;
    std::string message;
  };
  const Miss misses[] = {
      {[&] { settings_->GetWeaponSettings("nothing", false); }, "Settings for weapon 'nothing' not found."},
      {[&] { settings_->GetWeaponConfig("nothing", false); }, "Config for weapon 'nothing' not found."},
      {[&] { settings_->GetWeaponSettings("", false); }, "Settings for weapon '' not found."},
      {[&] { settings_->GetWeaponConfig("a rather long weapon id that no record has", false); },
       "Config for weapon 'a rather long weapon id that no record has' not found."},
  };
  for (const Miss& miss : misses) {
    SCOPED_TRACE(miss.message);
    try {
      miss.look();
      ADD_FAILURE() << "no error";
    } catch (const settings::ExternalSettingsException& error) {
      EXPECT_EQ(std::string(error.what()), miss.message);
    }
  }
}

}  // namespace
}  // namespace quillmoor::weapons
