// The middle of a turn over real tanks: what closes "player_action" (every survivor's shot request,
// every action finished, a side's last health point), who is counted, the actor's act, the weapon
// cameras' return around a blend, the competition's turn timer; "shoot" staggering its shooters
// and "refresh_weapons".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/states/player_action_states.h"
#include "battle/flow/turnflow/turn_flow_test_support.h"
#include "battle/vehicles/data/weapons_inventory.h"

namespace quillmoor::level::testing {
namespace {

class PlayerActionStatesTest : public TurnFlowTest {
 protected:
  void SetUp() override {
    TurnFlowTest::SetUp();
    started_token_ = flow_.SubscribeOnPlayerActionStarted([this](teams::Team&, vehicles::VehicleEntity&) { ++started_; });
    completed_token_ = flow_.SubscribeOnPlayerActionCompleted([this] { ++completed_; });
    timer_started_token_ = competition_.SubscribeOnTurnTimerStarted([this](int s) { timer_.push_back(s); });
    timer_stopped_token_ = competition_.SubscribeOnTurnTimerStopped([this] { timer_.push_back(-1); });
  }
  void TearDown() override {
    if (sequencer_) sequencer_->Stop();
    sequencer_.reset();
    flow_.UnsubscribeOnPlayerActionStarted(started_token_);
    flow_.UnsubscribeOnPlayerActionCompleted(completed_token_);
    competition_.UnsubscribeOnTurnTimerStarted(timer_started_token_);
    competition_.UnsubscribeOnTurnTimerStopped(timer_stopped_token_);
    TurnFlowTest::TearDown();
  }

  template <class TState>
  std::shared_ptr<TState> Flow(const char* alias) {
    sequencer_ = std::make_shared<foundation::FlowSequencer>("Test Flow");
    auto state = sequencer_->CreateState<TState>(alias);
    state->GoesTo(sequencer_->CreateState("next"));
    sequencer_->SetEntryState(state);
    return state;
  }
  std::shared_ptr<PlayerActionState> Action() {
    auto action = Flow<PlayerActionState>("player_action");
    action->Initialize(&flow_, &teams_, &camera_);
    return action;
  }
  std::string Current() const { return TurnFlowTest::Current(*sequencer_); }
  static void AskToFire(VehicleController& tank) { tank.Events().SendShotReady(tank); }

  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  std::vector<int> timer_;
  int started_ = 0, completed_ = 0;
  int started_token_ = 0, completed_token_ = 0, timer_started_token_ = 0, timer_stopped_token_ = 0;
};

TEST_F(PlayerActionStatesTest, OneTankAskingToFireEndsTheActionAtOnce) {
  StartTeams(LineUp(1, 1));
  VehicleController& tank = Acting();
  tank.SetCurrentFuelAmount(0.0f);
  auto action = Action();
  sequencer_->Run();
  EXPECT_FLOAT_EQ(tank.CurrentFuelAmount(), tank.MaxFuelAmount()) << "fuel refreshed";
  EXPECT_TRUE(tank.IsControlsEnabled());
  EXPECT_EQ(started_, 1);
  EXPECT_FALSE(action->HasAnyVehicleRequestShot());
  tank.RequestShot();
  EXPECT_EQ(Current(), "next");
  EXPECT_TRUE(action->HasAnyVehicleRequestShot());
  EXPECT_FALSE(tank.IsControlsEnabled());
  EXPECT_EQ(completed_, 1);
  for (const char* call : {"reset Vehicle_Main", "reset Vehicle_Additional", "return weapons"})
    EXPECT_EQ(camera_.Count(call), 1) << call;
}

TEST_F(PlayerActionStatesTest, EverySurvivingActingTankMustAskBeforeTheActionEnds) {
  struct Case {
    const char* name;
    bool firstDiesBeforeAsking;
  };
  for (const Case c : {Case{"both ask", false}, Case{"one dies first", true}}) {
    SCOPED_TRACE(c.name);
    StartTeams(LineUp(2, 1));
    auto action = Action();
    sequencer_->Run();
    EXPECT_EQ(action->InitialActingTanksCount(), 2);
    if (c.firstDiesBeforeAsking) {
      Tank(TeamType::Left, 0).ApplyFatalDamage();
      EXPECT_TRUE(Tank(TeamType::Left, 0).IsDead()) << "killed at once: the side keeps health";
      EXPECT_EQ(Current(), "player_action");
    } else {
      AskToFire(Tank(TeamType::Left, 0));
      EXPECT_EQ(Current(), "player_action") << "one of two";
    }
    AskToFire(Tank(TeamType::Left, 1));
    EXPECT_EQ(Current(), "next");
    sequencer_->Stop();
    teams_.Deinitialize();
  }
}

TEST_F(PlayerActionStatesTest, ASurvivorWhoAskedBeforeItsTeammateDiedIsNotLeftWaiting) {
  StartTeams(LineUp(2, 1));
  Action();
  sequencer_->Run();
  // The follower asks (the acting tank's request would be copied to it); then the acting tank dies.
  AskToFire(Tank(TeamType::Left, 0));
  ASSERT_EQ(Current(), "player_action");
  Tank(TeamType::Left, 1).ApplyFatalDamage();
  EXPECT_EQ(Current(), "next");
}

TEST_F(PlayerActionStatesTest, TheActionEndsWhenEveryCountedTankFinishedWithoutAShot) {
  StartTeams(LineUp(2, 1));
  auto action = Action();
  sequencer_->Run();
  Tank(TeamType::Left, 0).FinishAction();
  EXPECT_EQ(Current(), "player_action");
  Tank(TeamType::Left, 1).FinishAction();
  EXPECT_EQ(Current(), "next");
  EXPECT_FALSE(action->HasAnyVehicleRequestShot());
}

// One tank of the side asks to fire, the other ends its action without a shot: either because it
// finished first, or because its weapon is still cooling when the side's request reaches it.
TEST_F(PlayerActionStatesTest, ASideWhereSomeAskToFireAndTheRestFinishedIsNotLeftWaiting) {
  for (const bool followerCooling : {false, true}) {
    SCOPED_TRACE(followerCooling ? "the follower is cooling" : "the follower finished first");
    StartTeams(LineUp(2, 1));
    auto action = Action();
    sequencer_->Run();
    VehicleController& acting = Acting();
    VehicleController& follower = &Tank(TeamType::Left, 0) == &acting ? Tank(TeamType::Left, 1) : Tank(TeamType::Left, 0);
    if (followerCooling) {
      vehicles::InventoryWeapon& weapon = *follower.WeaponsInventory()->SelectedInventoryWeapon();
      weapon.EnableCooldown();
      weapon.CooldownController()->CurrentCooldown = 2;
      acting.RequestShot();
      EXPECT_TRUE(acting.HasShootRequest);
      EXPECT_FALSE(follower.HasShootRequest);
    } else {
      follower.FinishAction();
      ASSERT_EQ(Current(), "player_action");
      AskToFire(acting);
    }
    EXPECT_EQ(Current(), "next");
    EXPECT_TRUE(action->HasAnyVehicleRequestShot());
    sequencer_->Stop();
    teams_.Deinitialize();
  }
}

// One that ended its action and then died is not counted for a survivor still acting.
TEST_F(PlayerActionStatesTest, AFinishedTankThatDiesDoesNotAnswerForATeammateStillActing) {
  StartTeams(LineUp(3, 1));
  Action();
  sequencer_->Run();
  Tank(TeamType::Left, 0).FinishAction();
  Tank(TeamType::Left, 0).ApplyFatalDamage();
  ASSERT_TRUE(Tank(TeamType::Left, 0).IsDead());
  AskToFire(Tank(TeamType::Left, 1));
  EXPECT_EQ(Current(), "player_action") << "the third tank has not answered";
  AskToFire(Tank(TeamType::Left, 2));
  EXPECT_EQ(Current(), "next");
}

TEST_F(PlayerActionStatesTest, TheOpponentsLastHealthEndsTheActionAndAnEarlierKillLetsItGoOn) {
  StartTeams(LineUp(1, 2));
  Action();
  sequencer_->Run();
  Tank(TeamType::Right, 0).ApplyFatalDamage();
  EXPECT_TRUE(Tank(TeamType::Right, 0).IsDead()) << "killed at once";
  EXPECT_EQ(Current(), "player_action");
  Tank(TeamType::Right, 1).ApplyFatalDamage();
  EXPECT_EQ(Current(), "next");
  EXPECT_FALSE(Tank(TeamType::Right, 1).IsDead()) << "left for the death state";
}

TEST_F(PlayerActionStatesTest, ADeadActingTankIsNotCountedAndASideWithNothingAliveEndsAtOnce) {
  StartTeams(LineUp(2, 1));
  Tank(TeamType::Left, 0).ApplyFatalDamage();
  teams_.ShowNewDeath();
  Tank(TeamType::Left, 0).SetCurrentFuelAmount(0.0f);
  auto action = Action();
  sequencer_->Run();
  EXPECT_EQ(action->InitialActingTanksCount(), 1);
  EXPECT_FLOAT_EQ(Tank(TeamType::Left, 0).CurrentFuelAmount(), 0.0f) << "no fuel for the dead";
  AskToFire(Tank(TeamType::Left, 0));
  EXPECT_EQ(Current(), "player_action") << "not subscribed to the dead";
  sequencer_->Stop();

  // The whole wave gone (as by affects): nobody to wait for.
  Tank(TeamType::Left, 1).ApplyFatalDamage();
  teams_.ShowNewDeath();
  completed_ = 0;
  Action();
  sequencer_->Run();
  EXPECT_EQ(Current(), "next");
  EXPECT_EQ(completed_, 1);
}

TEST_F(PlayerActionStatesTest, TheComputerSideActsThroughItsActor) {
  StartTeams(LineUp(1, 3));
  teams_.SwitchActingTeam();
  Action();
  sequencer_->Run();
  // Only the acting (middle) vehicle's actor may act; the followers copy it.
  EXPECT_EQ(ai_manager_.acted, (std::vector<VehicleController*>{&Tank(TeamType::Right, 1)}));
}

// A computer unit killed outright in its own act (a kamikaze unit's blast kills its shooter with
// health left) dies as from a lethal hit: its side loses that health and hands the acting role to
// its living teammate, who acts on; the turn waits for both acts, and the next turn of that side
// has someone to act. Killed with its health kept, it stayed the acting vehicle and the side's next
// turn never ended.
TEST_F(PlayerActionStatesTest, AComputerUnitKilledOutrightInItsActHandsTheTurnToItsLivingTeammate) {
  StartTeams(LineUp(1, 2));
  teams_.SwitchActingTeam();
  const teams::Team& side = teams_.RightTeam();
  Action();
  sequencer_->Run();
  VehicleController& unit = Tank(TeamType::Right, 1);
  VehicleController& teammate = Tank(TeamType::Right, 0);
  ASSERT_EQ(ai_manager_.acted, std::vector<VehicleController*>{&unit});
  const int teammateHealth = teammate.CurrentHealthPoints();

  unit.Kill();
  EXPECT_TRUE(unit.IsDead());
  EXPECT_EQ(unit.CurrentHealthPoints(), 0);
  EXPECT_EQ(side.HealthPoints(), teammateHealth) << "the side no longer counts the dead unit's health";
  ASSERT_EQ(side.ActingVehicleEntity()->Controller(), &teammate);
  EXPECT_EQ(ai_manager_.acted, (std::vector<VehicleController*>{&unit, &teammate})) << "the teammate acts on";
  EXPECT_EQ(side.TotalKilledVehiclesCount(), 1) << "one kill";

  unit.FinishAction();  // the dead unit's act ends, as a kamikaze unit's does after its drive
  EXPECT_EQ(Current(), "player_action") << "the teammate is still acting";
  teammate.FinishAction();
  EXPECT_EQ(Current(), "next");
  sequencer_->Stop();

  ai_manager_.acted.clear();
  Action();
  sequencer_->Run();
  EXPECT_EQ(ai_manager_.acted, std::vector<VehicleController*>{&teammate}) << "the side's next turn";
}

TEST_F(PlayerActionStatesTest, TheWeaponCamerasReturnAfterTheCheckDelayOrAfterTheBlend) {
  StartTeams(LineUp(1, 1));
  struct Case {
    const char* name;
    std::optional<double> blend;
    double returnAfter;
  };
  for (const Case c : {Case{"no blend", std::nullopt, 0.1}, Case{"a blend with 0.5 s left", 0.5, 0.6}}) {
    SCOPED_TRACE(c.name);
    camera_.returnTimes.clear();
    camera_.blend = c.blend;
    Action();
    const double start = engine::Time::GetTime();
    sequencer_->Run();
    ASSERT_TRUE(FramesUntil([&] { return !camera_.returnTimes.empty(); }, 100));
    EXPECT_NEAR(camera_.returnTimes[0] - start, c.returnAfter, 0.045);
    sequencer_->Stop();
  }
  // Left during the blend: the scheduled return is dropped, the exit returns at once.
  camera_.returnTimes.clear();
  Action();
  sequencer_->Run();
  Frames(10);
  ASSERT_TRUE(camera_.returnTimes.empty());
  sequencer_->Stop();
  EXPECT_EQ(camera_.returnTimes.size(), 1u);
  Frames(50);
  EXPECT_EQ(camera_.returnTimes.size(), 1u);
}

TEST_F(PlayerActionStatesTest, TheCompetitionsTurnEndsAfterItsFifteenSeconds) {
  StartTeams(LineUp(1, 1));
  auto action = Flow<TimeLimitedPlayerActionState>("player_action");
  action->Initialize(&flow_, &teams_, &camera_, 15, &competition_);
  const double start = engine::Time::GetTime();
  sequencer_->Run();
  EXPECT_EQ(timer_, std::vector<int>{15});
  ASSERT_TRUE(FramesUntil([&] { return Current() == "next"; }, 1000));
  EXPECT_NEAR(engine::Time::GetTime() - start, 15.0, 0.05);
  EXPECT_EQ(timer_, (std::vector<int>{15, -1}));
  EXPECT_FALSE(action->HasAnyVehicleRequestShot()) << "the tank that never asked loses its shot";

  // Asked in time: the action ends then, and the timer stops with it.
  timer_.clear();
  sequencer_->SetState(action);
  Frames(10);
  Acting().RequestShot();
  EXPECT_EQ(Current(), "next");
  EXPECT_EQ(timer_, (std::vector<int>{15, -1}));
  Frames(800);
  EXPECT_EQ(timer_, (std::vector<int>{15, -1})) << "the killed timer never fires";

  // No timer for 0 seconds, but the HUD still hears the stop.
  timer_.clear();
  action->Initialize(&flow_, &teams_, &camera_, 0, &competition_);
  sequencer_->SetState(action);
  Frames(10);
  Acting().FinishAction();
  EXPECT_EQ(timer_, std::vector<int>{-1});
}

TEST_F(PlayerActionStatesTest, ThreeShootersFireAtZeroPointTwoAndPointFourSeconds) {
  StartTeams(LineUp(3, 1));
  std::vector<double> shots;
  const int token = flow_.SubscribeOnShotStarted([&](const ShotDataPtr&) { shots.push_back(engine::Time::GetTime()); });
  for (int i = 0; i < 3; ++i) AimAt(Tank(TeamType::Left, i), Tank(TeamType::Left, i).GetTransform().GetPosition().x + 10.0f);
  Acting().RequestShot();  // the teammates are asked with it
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tank(TeamType::Left, i).HasShootRequest) << i;
  // The state hears the weapons' completion on its own hub, so the test says when the shells are done.
  LevelFlowEvents weaponsSide;
  auto shoot = Flow<ShootState>("shoot");
  shoot->Initialize(&weaponsSide, &teams_);
  const double start = engine::Time::GetTime();
  sequencer_->Run();
  FramesUntil([&] { return shots.size() == 3; }, 100);
  ASSERT_EQ(shots.size(), 3u);
  // A delayed call runs in the frame after the one it was made in.
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(shots[i] - shots[0], 0.2 * static_cast<double>(i), 0.021) << i;
  EXPECT_LE(shots[0] - start, 0.021);
  EXPECT_EQ(Current(), "shoot");
  weaponsSide.CompleteShot();
  EXPECT_EQ(Current(), "next");
  EXPECT_EQ(weaponsSide.OnShootCompletedCount(), 0u);
  flow_.UnsubscribeOnShotStarted(token);
}

TEST_F(PlayerActionStatesTest, LeavingTheShotEarlyCancelsTheShotsNotYetFiredAndNoRequestFiresNothing) {
  StartTeams(LineUp(3, 1));
  int shots = 0;
  const int token = flow_.SubscribeOnShotStarted([&](const ShotDataPtr&) { ++shots; });
  auto shoot = Flow<ShootState>("shoot");
  shoot->Initialize(&flow_, &teams_);
  sequencer_->Run();
  EXPECT_EQ(Current(), "next") << "nobody asked";
  Frames(30);
  EXPECT_EQ(shots, 0);

  for (int i = 0; i < 3; ++i) AimAt(Tank(TeamType::Left, i), Tank(TeamType::Left, i).GetTransform().GetPosition().x + 10.0f);
  Acting().RequestShot();
  LevelFlowEvents weaponsSide;
  shoot->Initialize(&weaponsSide, &teams_);
  sequencer_->SetState(shoot);
  ASSERT_TRUE(FramesUntil([&] { return shots == 1; }, 20));
  sequencer_->Stop();
  Frames(60);
  EXPECT_EQ(shots, 1);
  flow_.UnsubscribeOnShotStarted(token);
}

TEST_F(PlayerActionStatesTest, TheRefreshReachesTheActingTanksWeapons) {
  StartTeams(LineUp(1, 1));
  int refreshed = 0;
  Acting().AddBoxWeapon(WeaponData());
  auto* inventory = Acting().WeaponsInventory();
  inventory->SelectBoxWeapon(*inventory->CurrentBoxWeapons().front());
  Acting().WeaponsInventory()->SubscribeOnRefreshed([&](vehicles::BaseWeaponsInventory&) { ++refreshed; });
  auto refresh = Flow<RefreshWeaponsState>("refresh_weapons");
  refresh->Initialize(&teams_);
  sequencer_->Run();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Current(), "next");
}

}  // namespace
}  // namespace quillmoor::level::testing
