/*
 * Checks StraightTrajectory::TryGetAimVector, which sweeps a straight line from a start towards a
 * target and succeeds when the first thing that counts on it is an opponent. SetUp gives the
 * solver its layers and places a shooter of team 1 at the origin. A test then adds vehicles or
 * ground and calls Solve, which leaves the aim and the length in members. The length is expected
 * on failure too.
 */
#include "battle/weapons/motion/straight_trajectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/weapons/core/shot_data.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;

constexpr int kDefaultLayer = 0;
constexpr int kTerrainLayer = 8;
constexpr int kShooterLayer = 9;
// Not among the layers SetUp hands to the solver, so a block on it does not stop the sweep.
constexpr int kOtherLayer = 5;

class Member final : public engine::Component, public ITeamMember {
 public:
  explicit Member(int team) : team_(team) {}
  std::int32_t TeamId() const override { return team_; }
  std::int32_t OrderInTeam() const override { return 0; }

 private:
  int team_;
};

class StraightTrajectoryTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::Time::Reset();
    StraightTrajectory::SetLayerIndices(kDefaultLayer, kTerrainLayer, kShooterLayer);
    shooter_ = Vehicle("Shooter", {0, 0}, 1, kShooterLayer);
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // A vehicle: a unit circle whose reporter names its team member component.
  std::shared_ptr<Member> Vehicle(const std::string& name, Vector2 at, int team, int layer = kDefaultLayer) {
    auto object = engine::GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    object->AddComponent<engine::CircleCollider2D>()->SetRadius(1.0f);
    auto member = object->AddComponent<Member>(team);
    // The reporter is the link from a collider on the line to the team that decides the result.
    object->AddComponent<foundation::CollisionReporter2D>()->SetTarget(member);
    return member;
  }
  // A block of ground without a reporter.
  void Mound(Vector2 at, Vector2 size, int layer = kTerrainLayer) {
    auto object = engine::GameObject::Create("Mound");
    object->SetLayer(layer);
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    object->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  }

  bool Solve(Vector2 target, float maxDistance = 100.0f, Vector2 start = {0, 0}) {
    return StraightTrajectory::TryGetAimVector(shooter_.get(), {0, 1}, maxDistance, start, target, aim_, length_);
  }

  std::shared_ptr<Member> shooter_;
  Vector2 aim_;
  float length_ = -1.0f;
};

TEST_F(StraightTrajectoryTest, OpponentInTheOpenIsHitPastTheShootersOwnCollider) {
  Vehicle("Opponent", {30, 0}, 2);
  // The sweep starts inside the shooter: that overlap is passed over.
  EXPECT_TRUE(Solve({30, 0}));
  EXPECT_FLOAT_EQ(aim_.x, 1.0f);
  EXPECT_FLOAT_EQ(aim_.y, 0.0f);
  // Measured to the target point, not to the opponent's near edge at 29.
  EXPECT_FLOAT_EQ(length_, 30.0f);
}

TEST_F(StraightTrajectoryTest, FirstThingOnTheLineDecides) {
  struct Case {
    std::string name;
    // Adds one obstacle to the scene; the fixture's members are public so that these functions can
    // call them.
    std::function<void(StraightTrajectoryTest&)> build;
    bool found;
  };
  const std::vector<Case> cases = {
      {"MoundBeforeOpponent",
       [](auto& t) {
         // Spans x from 14 to 16 and y from -3 to 3, right across the line at y = 0.
         t.Mound({15, 0}, {2, 6});
       },
       false},
      {"MateBeforeOpponent",
       [](auto& t) {
         t.Vehicle("Mate", {15, 0}, 1);
       },
       false},
      {"NearerOpponent",
       [](auto& t) {
         t.Vehicle("Other", {15, 0}, 2);
       },
       true},
      {"BlockOnAnUnlistedLayer",
       [](auto& t) {
         t.Mound({15, 0}, {2, 6}, kOtherLayer);
       },
       true},
      {"CollidersOnTheLineWithoutReporterTarget",
       [](auto& t) {
         auto object = engine::GameObject::Create("NoTarget");
         object->GetTransform().SetPosition({15, 0, 0});
         object->AddComponent<engine::CircleCollider2D>();
         object->AddComponent<foundation::CollisionReporter2D>();
         (void)t;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the scene and makes a new shooter; otherwise the mound of the first case would still
    // block the line in the later ones.
    SetUp();
    Vehicle("Opponent", {30, 0}, 2);
    c.build(*this);
    EXPECT_EQ(Solve({30, 0}), c.found);
    EXPECT_FLOAT_EQ(length_, 30.0f);
  }
}

TEST_F(StraightTrajectoryTest, TargetBeyondTheMaximumDistanceReportsThatDistance) {
  // The target is 50 units away, so the limit of 20 cuts the line short, while the aim is still
  // the unit vector (30 / 50, 40 / 50).
  Vehicle("Opponent", {30, 40}, 2);
  EXPECT_FALSE(Solve({30, 40}, 20.0f));
  EXPECT_FLOAT_EQ(length_, 20.0f);
  EXPECT_FLOAT_EQ(aim_.x, 0.6f);
  EXPECT_FLOAT_EQ(aim_.y, 0.8f);
}

TEST_F(StraightTrajectoryTest, NothingButTheShooterOnTheLineFails) {
  // With no opponent at the target, the shooter's own collider must not count as a hit.
  EXPECT_FALSE(Solve({30, 0}));
  EXPECT_FLOAT_EQ(length_, 30.0f);
}

}  // namespace
}  // namespace quillmoor::weapons
