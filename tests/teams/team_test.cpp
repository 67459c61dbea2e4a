// The sides of a battle built by the team manager from a hand-made line-up of template tanks:
// placement, the middle alive tank acting, followers, mirroring, fuel handover, kills, waves and
// the result; and the placer's offsets on their own.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "battle/vehicles/data/weapons_inventory.h"
#include "contracts/teams/service_interfaces.h"
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"
#include "support/log_capture.h"
#include "team_test_support.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "teams/teams_exceptions.h"

namespace quillmoor::teams::testing {
namespace {

using settings::LevelResultType;
using settings::TeamType;

// Runs a real TeamManager over template tanks and a hand-made line-up. A test calls Start, acts
// through Tank and Kill, and reads the outcome from the manager, its teams and the spawn reports
// gathered in spawned_.
class TeamManagerTest : public TemplateServicesTest {
 protected:
  void SetUp() override {
    TemplateServicesTest::SetUp();
    foundation::OverrideDevContentProperties::ResetForTests();
    manager_.tankControllerTemplate = controllerTemplate_;
    manager_.tankPresentationSettingsByActorTypes = {{ActorType::Player, vehicles::VehiclePresentationSettings{}},
                                                     {ActorType::Ai, vehicles::VehiclePresentationSettings{}}};
    // The sides stand at 0.3 and 0.7 of the spline and face each other. \"Ahead\" therefore means
    // a larger position for the left side and a smaller one for the right.
    manager_.teamPositions = {{TeamType::Left, 0.3f, kSpacing, vehicles::VehicleDirection::Right},
                              {TeamType::Right, 0.7f, kSpacing, vehicles::VehicleDirection::Left}};
    // The callback captures the fixture, so the token is kept and TearDown unsubscribes it before
    // the fixture goes away.
    spawned_token_ = flow_.SubscribeOnVehiclesSpawned(
        [this](const level::VehicleEntities& entities) { spawned_.push_back(entities.size()); });
  }
  void TearDown() override {
    flow_.UnsubscribeOnVehiclesSpawned(spawned_token_);
    // Several tests have already deinitialized the manager when this runs, so a second call must
    // do no harm.
    manager_.Deinitialize();
    foundation::OverrideDevContentProperties::ResetForTests();
    TeamTest::TearDown();
  }

  static VehicleCreationDataList Copies(const std::string& id, ActorType actor, int count, int health = 100) {
    VehicleCreationDataList list;
    // Creation data is made anew for every vehicle, because the manager writes a spawn position
    // into each one.
    for (int i = 0; i < count; ++i) list.push_back(CreationData(id, {.actor = actor, .baseHealth = health}));
    return list;
  }
  // Wave 0 of each side, and optional further right waves.
  static std::shared_ptr<MatchmakingData> LineUp(int left, int right, int rightWaves = 1, int leftMax = 0,
                                                 int rightMax = 0) {
    std::vector<MatchmakingWaveDataPtr> waves{
        std::make_shared<MatchmakingWaveData>(0, TeamType::Left, Copies("blue", ActorType::Player, left))};
    // The left side has one wave; the right gets rightWaves waves of the same size, numbered from
    // 0.
    for (int w = 0; w < rightWaves; ++w)
      waves.push_back(std::make_shared<MatchmakingWaveData>(w, TeamType::Right, Copies("red", ActorType::Ai, right)));
    // A maximum of 0 means not given and is worked out from the waves: LineUp(1, 2, 2) allows 1
    // vehicle on the left and 2 * 2 = 4 on the right.
    return std::make_shared<MatchmakingData>(waves, leftMax > 0 ? leftMax : left,
                                             rightMax > 0 ? rightMax : right * rightWaves);
  }
  TeamManagerData Data(std::shared_ptr<MatchmakingData> lineUp) {
    auto data = TeamData(std::move(lineUp));
    return data;
  }
  // The order matters: Initialize sets up the sides, InitializeNewVehicles readies the vehicles,
  // and the physics world then takes over their placed transforms.
  void Start(std::shared_ptr<MatchmakingData> lineUp) {
    manager_.Initialize(Data(std::move(lineUp)));
    manager_.InitializeNewVehicles();
    engine::PhysicsWorld::SyncTransforms();
  }
  VehicleController& Tank(TeamType team, int index) {
    // The index counts the current wave's vehicles, dead ones included, so Tank(team, 2) stays the
    // same tank after Tank(team, 1) is killed. After a wave switch it means the new wave.
    return *manager_.Teams().at(team)->VehicleEntities()[static_cast<std::size_t>(index)]->Controller();
  }
  // Dying takes two steps: the damage marks the tank, and ShowNewDeath makes the manager act on
  // it. Tests that need several deaths settled together apply the damage themselves and call
  // ShowNewDeath once.
  void Kill(VehicleController& tank) {
    tank.ApplyFatalDamage();
    manager_.ShowNewDeath();
  }

  static constexpr float kSpacing = 3.0f;
  TeamManager manager_;
  std::vector<std::size_t> spawned_;
  int spawned_token_ = 0;
};

TEST(TeamPlacerTest, OffsetsActingIndexAndFollowOffsetsSkippingTheDead) {
  const TeamPlacer right(nullptr, 0.05f, 0.5f, vehicles::VehicleDirection::Right);
  // Offsets are counted from the acting vehicle at the middle index. Facing right, index 0 stands
  // one spacing ahead, index 1 acts at 0 and index 2 stands one spacing behind.
  const auto three = right.GetPositionDeltas(3, 0.05f);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_FLOAT_EQ(three[0], 0.05f);
  EXPECT_FLOAT_EQ(three[1], 0.0f);
  EXPECT_FLOAT_EQ(three[2], -0.05f);
  // With four, index 2 acts, so index 0 is two spacings ahead: 2 * 0.05 = 0.1.
  const auto four = right.GetPositionDeltas(4, 0.05f);
  EXPECT_FLOAT_EQ(four[0], 0.1f);
  EXPECT_FLOAT_EQ(four[2], 0.0f);
  EXPECT_FLOAT_EQ(right.GetPositionDeltas(1, 0.05f)[0], 0.0f);
  const TeamPlacer left(nullptr, 0.05f, 0.5f, vehicles::VehicleDirection::Left);
  // Facing left turns the sign around: index 1 acts at 0 and index 0, one spacing ahead, gets
  // -0.05.
  const auto two = left.GetPositionDeltas(2, 0.05f);
  EXPECT_FLOAT_EQ(two[0], -0.05f);
  EXPECT_FLOAT_EQ(two[1], 0.0f);
  // The acting index is half the count, rounded down: 3 gives 1, 2 gives 1 and 1 gives 0.
  EXPECT_EQ(TeamPlacer::GetActingVehicleIndex(3), 1);
  EXPECT_EQ(TeamPlacer::GetActingVehicleIndex(2), 1);
  EXPECT_EQ(TeamPlacer::GetActingVehicleIndex(1), 0);
}

TEST_F(TeamManagerTest, BothSidesStandAroundTheirActingPositionsAndTheMiddleTankActs) {
  Start(LineUp(3, 3));
  EXPECT_EQ(spawned_, std::vector<std::size_t>{6u}) << "one spawn report with every vehicle";
  EXPECT_EQ(manager_.AllVehicleEntities().size(), 6u);
  EXPECT_EQ(manager_.ActingTeamType(), TeamType::Left);
  // The manager writes spawn positions and directions back into the line-up's creation data, which
  // is where they are read here.
  const auto& leftWave = *manager_.GetMatchmakingData()->GetWaveData(TeamType::Left, 0);
  // Spacing is given as a distance while positions are fractions of the spline, so the expected
  // offset goes through the motion resolver's conversion.
  const float delta = common_->MotionResolver->GetSplineTF(kSpacing);
  EXPECT_NEAR(leftWave.VehicleCreationData()[0]->SpawnSplinePositionNormalized, 0.3f + delta, 1e-5f);
  EXPECT_NEAR(leftWave.VehicleCreationData()[1]->SpawnSplinePositionNormalized, 0.3f, 1e-5f);
  EXPECT_NEAR(leftWave.VehicleCreationData()[2]->SpawnSplinePositionNormalized, 0.3f - delta, 1e-5f);
  EXPECT_EQ(leftWave.VehicleCreationData()[0]->SpawnDirection, vehicles::VehicleDirection::Right);
  for (const auto team : {TeamType::Left, TeamType::Right}) {
    const Team& side = *manager_.Teams().at(team);
    ASSERT_EQ(side.VehicleEntities().size(), 3u);
    EXPECT_EQ(side.ActingVehicleEntity(), side.VehicleEntities()[1].get());
    for (int i = 0; i < 3; ++i) {
      const auto& entity = *side.VehicleEntities()[static_cast<std::size_t>(i)];
      // Acting and following exclude each other: the middle tank leads and the two others follow
      // it.
      EXPECT_EQ(entity.IsActing(), i == 1);
      EXPECT_EQ(entity.Follower().IsFollowing(), i != 1);
    }
    EXPECT_EQ(side.AliveVehiclesCount(), 3);
    EXPECT_EQ(side.AliveVehiclesCountPercent(), 100);
    EXPECT_EQ(side.MaxHealthPoints(), 300);
  }
  EXPECT_EQ(manager_.ActingVehicleEntity(), manager_.LeftTeam().VehicleEntities()[1].get());
  // With both sides alive there is no winner yet, and the result reads Exit.
  EXPECT_EQ(manager_.Result(), LevelResultType::Exit);
  manager_.SwitchActingTeam();
  EXPECT_EQ(manager_.ActingTeamType(), TeamType::Right);
  EXPECT_FALSE(manager_.IsActingTeamPlayer());
}

// A battle torn down after one of its followers lost its flow (a level unloaded under a battle
// that never started right): the teardown logs that vehicle's failure with its cause and still
// lets go of the others, and nothing escapes to end the process.
TEST_F(TeamManagerTest, AFollowerThatCannotStopIsLoggedAndTheTeardownGoesOn) {
  Start(LineUp(3, 1));
  ASSERT_TRUE(manager_.LeftTeam().VehicleEntities()[0]->Follower().IsFollowing());
  // Breaks the first follower behind the manager's back: its controller is taken down while its
  // entity still counts as following.
  Tank(TeamType::Left, 0).Deinitialize();
  // A copy of the pointer, not a reference into the list, so the vehicle can still be examined
  // after the teardown has emptied the list.
  const auto last = manager_.LeftTeam().VehicleEntities()[2];
  ASSERT_TRUE(last->Follower().IsFollowing());
  quillmoor::testing::LogCapture log;
  EXPECT_NO_THROW(manager_.Deinitialize());
  EXPECT_TRUE(log.Contains("Vehicle flow is not built")) << "the cause is logged";
  EXPECT_FALSE(last->Follower().IsFollowing()) << "the vehicles after the failing one are let go";
  EXPECT_TRUE(manager_.AllVehicleEntities().empty());
}

TEST_F(TeamManagerTest, FollowersDriveToTheirOffsetsAndStopNearThem) {
  Start(LineUp(3, 1));
  VehicleController& acting = Tank(TeamType::Left, 1);
  // The left side faces right, so this drives the acting tank backwards and both followers have to
  // come after it.
  ASSERT_TRUE(acting.TryToStartMove(-1.0f));
  Frames(40);
  acting.FinishMove();
  // Frames for the followers to catch up once the leader has stopped. They halt near their goals
  // rather than on them, hence the wide tolerance below.
  Frames(400);
  const auto offsets = manager_.LeftTeam().GetTeamPlacer()->GetFollowSplinePositionDeltas(
      manager_.LeftTeam().VehicleEntities());
  for (const int i : {0, 2}) {
    VehicleController& follower = Tank(TeamType::Left, i);
    const float offset = offsets.at(manager_.LeftTeam().VehicleEntities()[static_cast<std::size_t>(i)].get());
    EXPECT_NEAR(follower.SplinePosition(), acting.SplinePosition() + offset, 0.1f + 0.2f) << i;
  }
  // The formation holds after the drive: index 0 is still ahead of the acting tank.
  EXPECT_LT(acting.SplinePosition(), Tank(TeamType::Left, 0).SplinePosition());
}

TEST_F(TeamManagerTest, TeammatesCopyTheAimAndAreAskedToFireWithTheActingTank) {
  Start(LineUp(3, 1));
  VehicleController& acting = Tank(TeamType::Left, 1);
  int requested = 0;
  manager_.LeftTeam().OnShotRequested.Subscribe([&] { ++requested; });
  acting.SetAim({-0.4f, 0.6f});
  for (const int i : {0, 2}) {
    // No frame has run since SetAim, so the copy is made in the call itself and not by a later
    // update.
    EXPECT_NEAR(Tank(TeamType::Left, i).AimVector().x, acting.AimVector().x, 1e-4f) << i;
    EXPECT_NEAR(Tank(TeamType::Left, i).AimVector().y, acting.AimVector().y, 1e-4f) << i;
  }
  acting.RequestShot();
  // The side reports one request for the whole volley, although both teammates are asked to fire.
  EXPECT_EQ(requested, 1);
  EXPECT_TRUE(Tank(TeamType::Left, 0).HasShootRequest);
  EXPECT_TRUE(Tank(TeamType::Left, 2).HasShootRequest);
  EXPECT_FALSE(Tank(TeamType::Right, 0).HasShootRequest) << "the other side is not asked";
  // Only the acting vehicle may lead.
  EXPECT_THROW(manager_.LeftTeam().UpdateAim(Tank(TeamType::Left, 0)), TeamManagerException);
}

// The drive re-reports the acting aim as the rolling vehicle turns it; that is no new aim, so the
// teammates (here not following, so nothing else re-aims them) keep theirs until the move ends, while
// a drag during the drive reaches them at once.
TEST_F(TeamManagerTest, ADriveTurningTheActingAimReachesTeammatesWhenTheMoveEnds) {
  Start(LineUp(3, 1));
  VehicleController& acting = Tank(TeamType::Left, 1);
  // A driving follower turns its own aim, which would blur the check. With following off, an aim
  // can reach the teammates only through the team.
  for (const int i : {0, 2}) manager_.LeftTeam().VehicleEntities()[static_cast<std::size_t>(i)]->Follower().IsEnabled = false;
  const auto near = [](engine::Vector2 a, engine::Vector2 b) { return (a - b).Magnitude() < 1e-4f; };
  acting.SetAim({-0.5f, 0.5f});
  // Held by value, so it keeps the old aim for comparison after the tanks turn.
  const engine::Vector2 copied = Tank(TeamType::Left, 0).AimVector();
  ASSERT_TRUE(near(copied, acting.AimVector()));

  ASSERT_TRUE(acting.TryToStartMove(-1.0f));
  engine::Transform& handler = acting.CurrentAimHandler()->GetTransform();
  // Turns the aim handler by hand, as a vehicle rolling over uneven ground would, without going
  // through SetAim.
  handler.SetLocalRotation(handler.GetLocalRotation() + 25.0f);
  Frames(3);
  // Fatal, because if the acting aim had not changed, the unchanged teammates below would prove
  // nothing.
  ASSERT_FALSE(near(acting.AimVector(), copied)) << "the drive reported the turned aim";
  for (const int i : {0, 2}) EXPECT_TRUE(near(Tank(TeamType::Left, i).AimVector(), copied)) << i;

  // The move is still running here, so this shows that a player's drag is not held back until the
  // end.
  acting.MoveAim({0.0f, 60.0f});
  for (const int i : {0, 2}) EXPECT_TRUE(near(Tank(TeamType::Left, i).AimVector(), acting.AimVector())) << "drag " << i;

  handler.SetLocalRotation(handler.GetLocalRotation() - 40.0f);
  Frames(3);
  const engine::Vector2 turned = acting.AimVector();
  EXPECT_FALSE(near(Tank(TeamType::Left, 0).AimVector(), turned));
  // Ending the move passes on the aim that the drive had turned; just before this call the
  // teammates still differed from it.
  acting.FinishMove();
  for (const int i : {0, 2}) EXPECT_TRUE(near(Tank(TeamType::Left, i).AimVector(), acting.AimVector())) << "end " << i;
}

// A side whose acting vehicle ends its action without a shot (a kamikaze unit after its drive, an act
// that failed) ends every living teammate's action too: the turn counts each of them.
TEST_F(TeamManagerTest, TheActingVehicleEndingItsActionEndsItsLivingTeammatesToo) {
  Start(LineUp(3, 1));
  // Tanks 0 and 1 remain, and half of two rounded down is index 1, so the acting tank does not
  // change.
  Kill(Tank(TeamType::Left, 2));
  VehicleController& acting = *manager_.LeftTeam().ActingVehicleEntity()->Controller();
  // Reading a controller that reported nothing creates a 0 entry, which is what the checks on the
  // dead tank and the other side expect.
  std::map<const VehicleController*, int> finished;
  for (const auto& entity : manager_.AllVehicleEntities()) {
    VehicleController* controller = entity->Controller();
    controller->Events().SubscribeOnActionFinished([&finished, controller] { ++finished[controller]; });
  }
  // Open shot requests are set by hand to show that ending the action also clears a teammate's
  // request.
  for (const int i : {0, 1}) Tank(TeamType::Left, i).HasShootRequest = true;
  acting.FinishAction();
  EXPECT_EQ(finished[&Tank(TeamType::Left, 0)], 1);
  EXPECT_EQ(finished[&Tank(TeamType::Left, 1)], 1);
  EXPECT_FALSE(Tank(TeamType::Left, 0).HasShootRequest);
  EXPECT_EQ(finished[&Tank(TeamType::Left, 2)], 0) << "the dead one is not asked";
  EXPECT_EQ(finished[&Tank(TeamType::Right, 0)], 0) << "the other side is not asked";
  // The vehicle passed must be the side's own acting one; a tank of the other side is refused.
  EXPECT_THROW(manager_.LeftTeam().FinishAction(Tank(TeamType::Right, 0)), TeamManagerException);
}

TEST_F(TeamManagerTest, TheActingTanksRefreshRefreshesItsLivingTeammates) {
  Start(LineUp(3, 1));
  std::map<vehicles::BaseWeaponsInventory*, int> refreshes;
  for (const auto& entity : manager_.AllVehicleEntities()) {
    VehicleController& controller = *entity->Controller();
    controller.AddBoxWeapon(WeaponData());
    auto* inventory = controller.WeaponsInventory();
    inventory->SelectBoxWeapon(*inventory->CurrentBoxWeapons().front());
    // Subscribes after the box weapon has been selected, so refreshes caused by this preparation
    // are not counted.
    inventory->SubscribeOnRefreshed([&refreshes, inventory](vehicles::BaseWeaponsInventory&) { ++refreshes[inventory]; });
  }
  Kill(Tank(TeamType::Left, 2));
  // Two alive: the acting one is the second alive (index 1).
  ASSERT_EQ(manager_.LeftTeam().ActingVehicleEntity()->Controller(), &Tank(TeamType::Left, 1));
  // One call on the acting tank must reach its living teammate through the team, once each.
  Tank(TeamType::Left, 1).RefreshWeapons();
  EXPECT_EQ(refreshes[Tank(TeamType::Left, 1).WeaponsInventory()], 1);
  EXPECT_EQ(refreshes[Tank(TeamType::Left, 0).WeaponsInventory()], 1);
  EXPECT_EQ(refreshes[Tank(TeamType::Left, 2).WeaponsInventory()], 0) << "the dead one stays";
  EXPECT_EQ(refreshes[Tank(TeamType::Right, 0).WeaponsInventory()], 0);
}

TEST_F(TeamManagerTest, KillsMoveTheActingRoleWithTheFuelAndCountOnce) {
  Start(LineUp(3, 1));
  Team& left = manager_.LeftTeam();
  VehicleController& first = Tank(TeamType::Left, 1);
  // Less than a full tank, so fuel handed over can be told from the new acting tank's own starting
  // amount.
  first.SetCurrentFuelAmount(first.MaxFuelAmount() * 0.4f);
  const float remaining = first.CurrentFuelAmount();
  Kill(first);
  EXPECT_EQ(left.AliveVehiclesCount(), 2);
  // The percentage is cut to a whole number: 2 * 100 / 3 gives 66.
  EXPECT_EQ(left.AliveVehiclesCountPercent(), 66) << "2 of 3";
  EXPECT_EQ(left.TotalKilledVehiclesCount(), 1);
  VehicleController& next = *left.ActingVehicleEntity()->Controller();
  EXPECT_EQ(&next, &Tank(TeamType::Left, 2)) << "the middle (index 1) of the two alive";
  EXPECT_FLOAT_EQ(next.CurrentFuelAmount(), remaining) << "the fuel passes on";
  // A killed vehicle stays on this list until its death is reported complete, which happens at the
  // end of this test.
  EXPECT_EQ(manager_.AllUncompletedDeathVehicles(), std::vector<VehicleController*>{&first});

  // A second kill event of the same vehicle reaches the side no more.
  first.Events().KillVehicle(first);
  EXPECT_EQ(left.AliveVehiclesCount(), 2);
  EXPECT_EQ(left.TotalKilledVehiclesCount(), 1);
  first.Events().CompleteVehicleDeath(first);
  EXPECT_TRUE(manager_.AllUncompletedDeathVehicles().empty());
}

TEST_F(TeamManagerTest, ResultIsSuccessFailDrawOrExit) {
  const struct {
    const char* name;
    bool killLeft, killRight;
    TeamType player;
    LevelResultType result;
  } cases[] = {
      {"nobody died", false, false, TeamType::Left, LevelResultType::Exit},
      {"the opponent died", false, true, TeamType::Left, LevelResultType::Success},
      {"the player died", true, false, TeamType::Left, LevelResultType::Fail},
      {"both died", true, true, TeamType::Left, LevelResultType::Draw},
      {"mirrored", true, false, TeamType::Right, LevelResultType::Success},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Start and judged by Result: the same dead left side is a Fail for a left player
    // and a Success for a right one.
    manager_.playerTeam = c.player;
    Start(LineUp(1, 1));
    if (c.killLeft) Tank(TeamType::Left, 0).ApplyFatalDamage();
    if (c.killRight) Tank(TeamType::Right, 0).ApplyFatalDamage();
    // Called once after both tanks are damaged, so a double death is settled as a Draw and not by
    // whichever tank came first.
    manager_.ShowNewDeath();
    EXPECT_EQ(manager_.Result(), c.result);
    // The same manager serves every row, so each battle is taken down before the next one starts.
    manager_.Deinitialize();
  }
}

TEST_F(TeamManagerTest, APredefinedWaveReplacesOnlyADeadWave) {
  // One tank on the left against two right waves of two, five vehicles in total.
  Start(LineUp(1, 2, 2));
  ASSERT_TRUE(manager_.TryGetNextWaveData(TeamType::Right).has_value());
  EXPECT_FALSE(manager_.TryGetNextWaveData(TeamType::Left).has_value());
  const auto next = *manager_.TryGetNextWaveData(TeamType::Right);
  // Drops the report from the start, so whatever arrives from here on belongs to a new wave.
  spawned_.clear();
  manager_.TryCreatePredefinedWave(*next);
  EXPECT_TRUE(spawned_.empty()) << "the first wave still stands";
  EXPECT_EQ(manager_.RightTeamWaveIndex(), 0);

  // Keeps the first wave's entities for the check below, after the side has replaced its list.
  const auto firstWave = manager_.RightTeam().VehicleEntities();
  int switched = 0;
  manager_.RightTeam().OnWaveSwitched.Subscribe([&](Team&) { ++switched; });
  for (int i = 0; i < 2; ++i) Tank(TeamType::Right, i).ApplyFatalDamage();
  manager_.ShowNewDeath();
  EXPECT_TRUE(manager_.IsRightTeamDead());
  EXPECT_FALSE(manager_.IsRightTeamTotallyDead()) << "a wave is still to come";
  // Clearing one wave does not win the battle: while another is to come, the result counts as a
  // Fail for the player.
  EXPECT_EQ(manager_.Result(), LevelResultType::Fail);
  manager_.TryCreateNextWave(TeamType::Right);
  EXPECT_EQ(spawned_, std::vector<std::size_t>{2u}) << "the new wave's vehicles only";
  EXPECT_EQ(switched, 1);
  EXPECT_EQ(manager_.RightTeamWaveIndex(), 1);
  EXPECT_EQ(manager_.RightTeam().AliveVehiclesCount(), 2);
  EXPECT_EQ(manager_.RightTeam().TotalKilledVehiclesCount(), 2) << "kills outlive the wave";
  // The dead wave stays among all vehicles, 1 + 2 + 2 = 5, but as the next check shows it no
  // longer belongs to a side.
  EXPECT_EQ(manager_.AllVehicleEntities().size(), 5u);
  EXPECT_EQ(manager_.GetTeamOfVehicleController(*firstWave[0]->Controller()), nullptr);
  EXPECT_NE(manager_.RightTeam().ActingVehicleEntity(), nullptr);
  // Past the last wave the call changes nothing and does not throw.
  manager_.TryCreateNextWave(TeamType::Right);
  EXPECT_EQ(manager_.RightTeamWaveIndex(), 1) << "no wave after the last";
}

TEST_F(TeamManagerTest, ASideWithoutVehiclesIsZeroPercentAndAMissingStandNamesTheSide) {
  Start(LineUp(1, 1));
  // Leaves the side without vehicles and creates no new ones. The percentage must then be 0 and
  // not a division by zero.
  manager_.RightTeam().PrepareNextWave();
  EXPECT_EQ(manager_.RightTeam().AliveVehiclesCountPercent(), 0);
  EXPECT_EQ(manager_.RightTeam().ActingVehicleEntity(), nullptr);
  manager_.Deinitialize();

  manager_.teamPositions.pop_back();
  ExpectThrowMessage<TeamManagerException>([&] { manager_.Initialize(Data(LineUp(1, 1))); },
                                           "No team position for team Right");
  // Initialize threw halfway, so the manager is taken down before it is tried again.
  manager_.Deinitialize();
  // The stand is put back so that the next failure can come only from the first acting team.
  manager_.teamPositions.push_back({TeamType::Right, 0.7f, kSpacing, vehicles::VehicleDirection::Left});
  manager_.firstActingTeam = TeamType::None;
  ExpectThrowMessage<TeamManagerException>([&] { manager_.Initialize(Data(LineUp(1, 1))); },
                                           "Incorrect first acting team");
}

TEST_F(TeamManagerTest, TheFirstActingSideFollowsTheChance) {
  manager_.firstActingTeam = TeamType::Left;
  manager_.isOpponentTeamActingChanceEnabled = true;
  // The ends of the range make the draw certain: at 0 the opponent does not start, at 1 it does.
  manager_.opponentTeamActingChance = 0.0f;
  Start(LineUp(1, 1));
  EXPECT_EQ(manager_.ActingTeamType(), TeamType::Left);
  manager_.Deinitialize();
  manager_.opponentTeamActingChance = 1.0f;
  Start(LineUp(1, 1));
  EXPECT_EQ(manager_.ActingTeamType(), TeamType::Right);
  manager_.Deinitialize();
  // Set before Start, where the first side is chosen. With the chance off, the manager's own
  // setting would give Left, so Right has to come from the override.
  foundation::OverrideDevContentProperties::FirstActingTeam() = TeamType::Right;
  foundation::OverrideDevContentProperties::IsOpponentActingTeamChanceEnabled() = false;
  Start(LineUp(1, 1));
  EXPECT_EQ(manager_.ActingTeamType(), TeamType::Right);
}

TEST_F(TeamManagerTest, QueriesOverAliveVehiclesAndSides) {
  Start(LineUp(3, 2));
  VehicleController& leftFirst = Tank(TeamType::Left, 0);
  EXPECT_EQ(manager_.GetOpponentTeamForVehicleController(leftFirst), &manager_.RightTeam());
  // The count includes the asking tank itself: 3 for a side of three.
  EXPECT_EQ(TeamManagerExtensions::GetAliveTeammateControllers(manager_, leftFirst)->size(), 3u);
  EXPECT_EQ(TeamExtensions::GetLeftmostAliveVehicle(manager_.LeftTeam()), &Tank(TeamType::Left, 2))
      << "facing right, the last index stands leftmost";
  VehicleController* nearest = TeamManagerExtensions::GetNearestAliveEnemyVehicle(manager_, leftFirst);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(manager_.GetTeamOfVehicleController(*nearest), &manager_.RightTeam());
  EXPECT_EQ(TeamManagerExtensions::GetTotalKilledVehicles(manager_).at(TeamType::Left), 0);
  const auto positions = TeamManagerExtensions::GetWaveSpawnNormalizedPositions(
      manager_, *manager_.GetMatchmakingData()->GetWaveData(TeamType::Left, 0));
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_NEAR(positions[1], 0.3f, 1e-5f);
  EXPECT_EQ(TeamManager::GetOpponentTeamForTeam(TeamType::Left), TeamType::Right);
  // None has no opposing side, so the call throws instead of returning a default.
  ExpectThrowMessage<std::invalid_argument>([] { TeamManager::GetOpponentTeamForTeam(TeamType::None); },
                                            "Wrong acting team: None");
}

TEST_F(TeamManagerTest, DeveloperRequestsKillLowerAndScaleOnlyWhileTheBattleRuns) {
  Start(LineUp(3, 2));
  VehiclesTab::OnCurrentTankSetLowHPRequested().Invoke();
  // The request touches the acting tank and leaves its teammates at full health.
  EXPECT_EQ(Tank(TeamType::Left, 1).CurrentHealthPoints(), 10);
  EXPECT_EQ(Tank(TeamType::Left, 0).CurrentHealthPoints(), 100);
  VehiclesTab::OnOpponentTanksSetLowHPRequested().Invoke();
  EXPECT_EQ(Tank(TeamType::Right, 0).CurrentHealthPoints(), 10);
  EXPECT_EQ(Tank(TeamType::Right, 1).CurrentHealthPoints(), 10);
  VehiclesTab::OnOpponentTankKillRequested().Invoke();
  // Two are alive, so index 1 acts. The tank is only marked here, since ShowNewDeath is not
  // called.
  EXPECT_TRUE(Tank(TeamType::Right, 1).IsReadyToDie()) << "the opponent's acting tank";
  EXPECT_FALSE(Tank(TeamType::Right, 0).IsReadyToDie());
  quillmoor::testing::LogCapture log;
  // A wrong side, and then an index of 7 in a side of three, are logged and ignored; the battle
  // goes on and the valid request below still works.
  VehiclesTab::OnTankScaleChangeRequested().Invoke({TeamType::None, 0, 2.0f});
  VehiclesTab::OnTankScaleChangeRequested().Invoke({TeamType::Left, 7, 2.0f});
  EXPECT_TRUE(log.Contains("Incorrect team type"));
  EXPECT_TRUE(log.Contains("Incorrect tank index"));
  VehiclesTab::OnTankScaleChangeRequested().Invoke({TeamType::Left, 0, 2.0f});
  EXPECT_FLOAT_EQ(Tank(TeamType::Left, 0).GetTransform().GetLocalScale().x, 2.0f);
  manager_.Deinitialize();
  // The requests are static events that outlive the manager. A subscription left behind would call
  // into a battle that has ended.
  EXPECT_EQ(VehiclesTab::OnCurrentTankKillRequested().Count(), 0) << "nothing listens after the battle";
}

TEST(TeamPlacerTest, ACampaignFortStandsAtTheFortPosition) {
  const CampaignTeamPlacer placer(nullptr, 0.05f, 0.7f, vehicles::VehicleDirection::Left, 0.9f);
  struct Fort final : vehicles::VehicleCreationData {
    settings::VehicleType VehicleType() const override { return settings::VehicleType::Fort; }
  };
  const vehicles::TankCreationData tank;
  // For a fort the index and count do not matter; it takes the fort position given as the placer's
  // last argument.
  EXPECT_FLOAT_EQ(placer.GetVehiclePosition(Fort{}, 1, 3), 0.9f);
  // Facing left, index 0 of three stands ahead at 0.7 - 0.05 = 0.65 and index 2 behind at 0.7 +
  // 0.05 = 0.75.
  EXPECT_FLOAT_EQ(placer.GetVehiclePosition(tank, 0, 3), 0.65f) << "the others keep their places";
  EXPECT_FLOAT_EQ(placer.GetVehiclePosition(tank, 2, 3), 0.75f);
}

TEST(PresentationSettingsTest, TheContentGivesPlayerAndAiAndAMissingFieldIsNamed) {
  // The loader finds its file through the content root, so the root has to be set first.
  engine::SetContentRoot(QM_CONTENT_DIR);
  const auto settings = LoadPresentationSettings();
  ASSERT_EQ(settings.size(), 2u);
  const auto player = vehicles::VehicleEntity::GetPresentationSettings(ActorType::Player, settings);
  const auto ai = vehicles::VehicleEntity::GetPresentationSettings(ActorType::Ai, settings);
  EXPECT_TRUE(player.IsControlsVisible);
  EXPECT_FALSE(ai.IsControlsVisible);
  EXPECT_FALSE(ai.IsHapticsEnabled);
  try {
    // The Ai entry has one field and lacks the rest. The error must name the missing field
    // together with its actor type, so the content can be corrected.
    PresentationSettingsFromJson(nlohmann::json::parse(R"({"Ai": {"isControlsVisible": false}})"), "p.json");
    ADD_FAILURE();
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("Ai.isPerfectsVisible: missing"), std::string::npos) << error.what();
  }
}

TEST(WavesControllerTest, ASetToAMissingWaveThrowsAndKeepsTheIndex) {
  auto tank = std::make_shared<vehicles::TankCreationData>();
  // Both sides have wave 0 alone, so any step forward asks for a wave that does not exist.
  auto data = std::make_shared<MatchmakingData>(
      std::vector<MatchmakingWaveDataPtr>{
          std::make_shared<MatchmakingWaveData>(0, TeamType::Left, VehicleCreationDataList{tank}),
          std::make_shared<MatchmakingWaveData>(0, TeamType::Right, VehicleCreationDataList{tank})},
      1, 1);
  WavesController waves(data, 0);
  EXPECT_FALSE(waves.HasNextWaveData(TeamType::Right));
  ExpectThrowMessage<WavesException>([&] { waves.SetCurrentWaveIndex(TeamType::Right, 3); },
                                     "Wave data not found: Right-3");
  // The wave has to be found before the index is stored; a failed set must leave the side on the
  // wave it had.
  EXPECT_EQ(waves.RightTeamWaveIndex(), 0);
  // The current index is 0, so the wave asked for is 0 + 1, and the message names both the side
  // and that index.
  ExpectThrowMessage<WavesException>([&] { waves.GetNextWaveData(TeamType::Left); },
                                     "Can not get wave data for Left by wave index 1");
}

}  // namespace
}  // namespace quillmoor::teams::testing
