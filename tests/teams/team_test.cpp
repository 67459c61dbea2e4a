// The sides of a battle: the acting vehicle's weapons refresh passing to its living teammates,
// the death step, the queries over alive vehicles and the opponent lookup.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "team_test_support.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "teams/teams_exceptions.h"

namespace quillmoor::teams::testing {
namespace {

using settings::TeamType;

class TeamManagerTest : public TeamTest {
 protected:
  // Three ready tanks on the left at x -20, -10, -15 and one on the right at 10.
  void SetUp() override {
    TeamTest::SetUp();
    const float xs[] = {-20.0f, -10.0f, -15.0f};
    for (int i = 0; i < 3; ++i) {
      left_.push_back(MakeReadyEntity("left" + std::to_string(i), TeamType::Left, i, {.x = xs[i]}));
      team_manager_.LeftTeam().AddVehicleEntity(left_.back());
    }
    right_ = MakeReadyEntity("right", TeamType::Right, 0, {.x = 10.0f});
    team_manager_.RightTeam().AddVehicleEntity(right_);
    for (auto& entity : entities_) {
      vehicles::BaseWeaponsInventory* inventory = entity->Controller()->WeaponsInventory();
      inventory->SubscribeOnRefreshed([this, inventory](vehicles::BaseWeaponsInventory&) { ++refreshes_[inventory]; });
    }
  }

  void TearDown() override {
    team_manager_.Deinitialize();
    TeamTest::TearDown();
  }

  int Refreshes(const TankEntity& entity) { return refreshes_[entity.Controller()->WeaponsInventory()]; }

  // A static inventory reports a refresh only when it drops a fired box weapon: every vehicle
  // gets one selected.
  void ArmBoxWeapons() {
    for (auto& entity : entities_) {
      VehicleController& controller = *entity->Controller();
      if (!controller.IsBoxWeaponsEmpty()) continue;
      controller.AddBoxWeapon(WeaponData());
      controller.WeaponsInventory()->SelectBoxWeapon(*controller.WeaponsInventory()->CurrentBoxWeapons().front());
    }
  }

  TeamManager team_manager_;
  std::vector<std::shared_ptr<TankEntity>> left_;
  std::shared_ptr<TankEntity> right_;
  std::map<vehicles::BaseWeaponsInventory*, int> refreshes_;
};

TEST_F(TeamManagerTest, TheActingVehiclesRefreshRefreshesItsOtherLivingTeammatesOnly) {
  left_[2]->Controller()->ApplyFatalDamage();  // below 1 health point: no longer living
  team_manager_.SetActingVehicleEntity(left_[0].get());
  EXPECT_EQ(team_manager_.ActingVehicleEntity(), left_[0].get());
  EXPECT_EQ(team_manager_.LeftTeam().ActingVehicleEntity(), left_[0].get());

  ArmBoxWeapons();
  left_[0]->Controller()->RefreshWeapons();
  EXPECT_EQ(Refreshes(*left_[0]), 1);
  EXPECT_EQ(Refreshes(*left_[1]), 1) << "the living teammate follows";
  EXPECT_EQ(Refreshes(*left_[2]), 0) << "a vehicle at 0 health points does not";
  EXPECT_EQ(Refreshes(*right_), 0) << "the other side does not";

  // A teammate's own refresh is not followed; the subscription moves with the acting vehicle.
  ArmBoxWeapons();
  left_[1]->Controller()->RefreshWeapons();
  EXPECT_EQ(Refreshes(*left_[0]), 1);
  team_manager_.SetActingVehicleEntity(left_[1].get());
  ArmBoxWeapons();
  left_[0]->Controller()->RefreshWeapons();
  EXPECT_EQ(Refreshes(*left_[1]), 2);
  ArmBoxWeapons();
  left_[1]->Controller()->RefreshWeapons();
  EXPECT_EQ(Refreshes(*left_[0]), 3);
  EXPECT_EQ(Refreshes(*left_[1]), 3);

  // Switching sides leaves the left side's acting vehicle subscribed for that side.
  team_manager_.SetActingVehicleEntity(right_.get());
  EXPECT_EQ(team_manager_.ActingTeamType(), TeamType::Right);
  ArmBoxWeapons();
  right_->Controller()->RefreshWeapons();
  EXPECT_EQ(Refreshes(*left_[0]), 3);
}

TEST_F(TeamManagerTest, TryKillVehiclesKillsOnlyTheVehiclesReadyToDieOnce) {
  int killed = 0;
  for (auto& entity : left_)
    entity->Controller()->ReadOnlyVehicleEvents().SubscribeOnVehicleKilled([&](VehicleController&) { ++killed; });
  left_[0]->Controller()->ApplyFatalDamage();
  left_[2]->Controller()->ApplyFatalDamage();
  EXPECT_TRUE(left_[0]->Controller()->IsReadyToDie());

  team_manager_.LeftTeam().TryKillVehicles();
  EXPECT_EQ(killed, 2);
  EXPECT_TRUE(left_[0]->Controller()->IsDead());
  EXPECT_FALSE(left_[1]->Controller()->IsDead());
  EXPECT_TRUE(left_[2]->Controller()->IsDead());
  team_manager_.LeftTeam().TryKillVehicles();
  EXPECT_EQ(killed, 2) << "a dead vehicle is not killed again";
  team_manager_.RightTeam().TryKillVehicles();
  EXPECT_FALSE(right_->Controller()->IsDead());
}

TEST_F(TeamManagerTest, AliveQueriesFollowTeamOrderAndGroundPosition) {
  const Team& left = team_manager_.LeftTeam();
  using List = std::vector<VehicleController*>;
  EXPECT_EQ(TeamExtensions::GetAliveTeamVehicles(left),
            (List{left_[0]->Controller(), left_[1]->Controller(), left_[2]->Controller()}));
  EXPECT_EQ(TeamExtensions::GetLeftmostAliveVehicle(left), left_[0]->Controller());
  left_[0]->Controller()->ApplyFatalDamage();
  EXPECT_EQ(TeamExtensions::GetAliveTeamVehicles(left), (List{left_[1]->Controller(), left_[2]->Controller()}));
  EXPECT_EQ(TeamExtensions::GetLeftmostAliveVehicle(left), left_[2]->Controller()) << "x -15 before x -10";

  EXPECT_TRUE(left.ContainsController(*left_[0]->Controller()));
  EXPECT_FALSE(left.ContainsController(*right_->Controller()));
  EXPECT_EQ(TeamManagerExtensions::GetAliveTeammateControllers(team_manager_, *left_[1]->Controller()),
            (List{left_[1]->Controller(), left_[2]->Controller()}));
  EXPECT_EQ(TeamManagerExtensions::GetAliveTeammateControllers(team_manager_, *right_->Controller()),
            (List{right_->Controller()}));
  auto stranger = MakeReadyEntity("stranger", TeamType::Right, 1);
  EXPECT_EQ(TeamManagerExtensions::GetAliveTeammateControllers(team_manager_, *stranger->Controller()), std::nullopt);
  EXPECT_EQ(team_manager_.FindTeam(*stranger->Controller()), nullptr);

  right_->Controller()->ApplyFatalDamage();
  EXPECT_EQ(TeamExtensions::GetLeftmostAliveVehicle(team_manager_.RightTeam()), nullptr);

  // Two vehicles on one spot: the earlier in team order is the leftmost.
  Team twins(TeamType::Right);
  auto first = MakeReadyEntity("twin0", TeamType::Right, 0, {.x = 5.0f});
  auto second = MakeReadyEntity("twin1", TeamType::Right, 1, {.x = 5.0f});
  twins.AddVehicleEntity(first);
  twins.AddVehicleEntity(second);
  EXPECT_EQ(TeamExtensions::GetLeftmostAliveVehicle(twins), first->Controller());
}

TEST_F(TeamManagerTest, TheActingSideNamesItsOpponentAndNoneIsNoSide) {
  EXPECT_TRUE(team_manager_.ActingVehicleEntities().empty());
  EXPECT_TRUE(team_manager_.OpponentVehicleEntities().empty());
  team_manager_.SetActingVehicleEntity(right_.get());
  EXPECT_EQ(team_manager_.ActingVehicleEntities(), team_manager_.RightTeam().VehicleEntities());
  EXPECT_EQ(team_manager_.OpponentVehicleEntities(), team_manager_.LeftTeam().VehicleEntities());
  EXPECT_EQ(team_manager_.Teams().size(), 2u);
  EXPECT_EQ(team_manager_.Teams().at(TeamType::Left).get(), &team_manager_.LeftTeam());

  EXPECT_EQ(TeamManager::GetOpponentTeamForTeam(TeamType::Left), TeamType::Right);
  EXPECT_EQ(TeamManager::GetOpponentTeamForTeam(TeamType::Right), TeamType::Left);
  ExpectThrowMessage<std::invalid_argument>([] { TeamManager::GetOpponentTeamForTeam(TeamType::None); },
                                            "Wrong acting team: None");

  auto stranger = MakeReadyEntity("stranger", TeamType::Right, 1);
  EXPECT_THROW(team_manager_.SetActingVehicleEntity(stranger.get()), TeamManagerException);
  EXPECT_EQ(team_manager_.ActingVehicleEntity(), right_.get()) << "a failed change keeps the acting vehicle";
  team_manager_.SetActingVehicleEntity(nullptr);
  EXPECT_EQ(team_manager_.ActingTeamType(), TeamType::None);
}

}  // namespace
}  // namespace quillmoor::teams::testing
