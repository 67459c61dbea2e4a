// Two tanks facing each other on a sampled ground, with the battle's real hubs, terrain and weapons
// manager: shooting, damage, death and the tank flow's transitions.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/terrain/graves/tank_grave_data.h"
#include "battle/vehicles/aiming/aim_exceptions.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/entities/vehicle_follower.h"
#include "teams/duel/duel_tank_builder.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

using testing::RecordingSkin;
using weapons::testing::kStep;

// Filled with designated initializers, which must follow the order of declaration: armor, health,
// weapons, previews. A field left out keeps its default.
struct TankOptions {
  // The share of a hit that is taken off: 0 lets it all through and 0.5 takes half.
  float armor = 0.0f;
  // Tests that leave the health alone compare against this 100.
  int health = 100;
  // Weapon templates under content/templates/weapons, in inventory order.
  std::vector<std::string> weapons{"arc_shell"};
  // The preview kinds the aim container serves, each with its own handler and preview.
  std::vector<TrajectoryViewType> previews{TrajectoryViewType::Dotty, TrajectoryViewType::Linear};
};

class TankControllerTest : public testing::TankFixture {
 protected:
  // The explosion and the skin are made once per test and serve every tank the test builds. The
  // shot listener captures the fixture and stores each started shot, so tests can look inside it
  // after DoShot.
  void SetUp() override {
    TankFixture::SetUp();
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr& shot) { shots_.push_back(shot); });
    deathExplosion_ = MakeDeathExplosion(1.5f);
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<RecordingSkin>()->gunHeight = 1.2f;
  }

  // A tank as its controller template wires it, prepared and initialized, at ground x.
  std::shared_ptr<TankController> MakeTank(const std::string& id, float x, VehicleDirection direction, int team,
                                           const TankOptions& options = {}) {
    // Two steps: the parts are wired first, then ReadyTank prepares the tank with its team,
    // health, armour and weapons and puts it on the ground. The preview kinds belong to the
    // wiring, so they go into the first step and not with the other options.
    auto tank = testing::WireTank(*engine::GameObject::Create("Tank"),
                                  {.previews = options.previews, .deathExplosion = deathExplosion_});
    return ReadyTank(tank,
                     {.id = id,
                      .x = x,
                      .direction = direction,
                      .team = team,
                      .health = options.health,
                      .armor = options.armor,
                      .weapons = options.weapons},
                     BattleServices());
  }

  std::shared_ptr<engine::GameObject> deathExplosion_;
  // Every started shot is appended and the fixture does not empty the list, so tests clear it just
  // before the shot they want to inspect.
  std::vector<weapons::ShotDataPtr> shots_;
};

TEST_F(TankControllerTest, FireBuildsTheFirstIterationAndTheShellDamagesTheOpponentThroughItsArmour) {
  // The same shot at an unarmoured and a half-armoured opponent, whose health is deep enough that
  // clamping to it never hides the armour.
  struct Case {
    float armor;
    int taken = 0;
  };
  std::vector<Case> cases{{0.0f}, {0.5f}};
  // Taken by reference because the damage is written back into the case and compared after the
  // loop.
  for (auto& c : cases) {
    auto shooter = MakeTank("shooter", -8.0f, VehicleDirection::Right, 1);
    // With 1000 health against a base damage of 100 the hit is not cut off by the health left, so
    // the difference between the cases comes from the armour alone.
    auto target = MakeTank("target", 8.0f, VehicleDirection::Left, 2, {.armor = c.armor, .health = 1000});
    AimAt(*shooter, target->GetTransform().GetPosition().x);
    int ready = 0;
    // The event arrives inside RequestShot, without a frame in between, which is why the count is
    // already 1 two lines further on.
    shooter->ReadOnlyVehicleEvents().SubscribeOnShotReady([&](VehicleController&) { ++ready; });
    shooter->RequestShot();
    EXPECT_TRUE(shooter->HasShootRequest);
    EXPECT_EQ(ready, 1);
    shots_.clear();
    // Uses up the request, starts the shot and returns to idle within the call. The checks that
    // follow rely on no frame having passed.
    shooter->DoShot();
    EXPECT_FALSE(shooter->HasShootRequest);
    EXPECT_EQ(State(*shooter), "idle_state");

    ASSERT_EQ(shots_.size(), 1u);
    const auto& shot = *shots_.front();
    EXPECT_EQ(shot.Shooter(), shooter->AsShooter().get());
    // The shooter handed out is the controller's own base, owned together with it.
    const auto asShooter = shooter->AsShooter();
    // The interface may lie at a different address from the controller it is part of, so the
    // controller is cast to the interface before the pointers are compared.
    EXPECT_EQ(asShooter.get(), dynamic_cast<weapons::IShooter*>(shooter.get()));
    // Two shared pointers have the same owner when neither orders before the other. A second
    // control block for the same tank would make one side true and later destroy the tank twice.
    EXPECT_FALSE(asShooter.owner_before(shooter) || shooter.owner_before(asShooter));
    EXPECT_EQ(asShooter->AsTeamMember(), dynamic_cast<const weapons::ITeamMember*>(asShooter.get()));
    EXPECT_EQ(shot.WeaponId(), "cannon");
    EXPECT_EQ(shot.BaseVehicleDamage(), 100);
    EXPECT_FALSE(shot.IgnoreShooterCollider());
    ASSERT_EQ(shot.Iterations().size(), 1u);
    EXPECT_EQ(shot.Iterations()[0]->IterationNumber(), 1);
    EXPECT_EQ(shot.Iterations()[0]->CameraPriority(), 2000);
    // Exact equality is meant: the shot must carry the tank's aim unchanged, not one worked out
    // again.
    EXPECT_EQ(shot.Iterations()[0]->AimVector().x, shooter->AimVector().x);

    const std::size_t explosionsBefore = explosions_.size();
    ASSERT_GT(StepUntilCompleted(), 0) << "the shell flies and the shot completes";
    // The explosion list keeps growing over both cases, so the count is taken relative to the
    // start of this shot.
    ASSERT_EQ(explosions_.size(), explosionsBefore + 1);
    EXPECT_NEAR(explosions_.back().x, target->GetTransform().GetPosition().x, 1.0f) << "it came down on the target";
    // The 1000 is the health given to the target above, and the two must change together.
    c.taken = 1000 - target->CurrentHealthPoints();
    EXPECT_EQ(shooter->CurrentHealthPoints(), 100) << "the shell left its own tank unharmed";
    EXPECT_EQ(Skin(*target).shakes, 1);
    // The blast threw the target, which came down and sat on the ground again within the shot.
    EXPECT_EQ(target->pushController->LastPushEnd(), PushEnd::Landed);
    EXPECT_EQ(State(*target), "idle_state");
    const engine::Vector3 seat = target->GetTransform().GetPosition();
    // The target has been thrown and the ground may have been dug out, so the height is sampled at
    // its present x instead of its starting place.
    EXPECT_NEAR(seat.y, GroundHeight(seat.x), 0.05f);
    // The second case puts new tanks with the same ids in the same places, so the first pair has
    // to leave the battle first. Each tank is deinitialized while its object still exists, and the
    // list is emptied last.
    for (auto& tank : tanks_) {
      tank->Deinitialize();
      engine::DestroyImmediate(tank->GetGameObject());
    }
    tanks_.clear();
  }
  // Without this a shell that did nothing would pass, since 0 equals 0 minus the rounded-up half
  // of 0.
  ASSERT_GT(cases[0].taken, 0);
  const int full = cases[0].taken;
  // The part taken off by armour is rounded up, in the defender's favour. With a full hit of 75,
  // half is 37.5, so 38 is taken off and 37 gets through; with 100 it is 50 and 50.
  EXPECT_EQ(cases[1].taken, full - static_cast<int>(std::ceil(0.5f * static_cast<float>(full))));
}

TEST_F(TankControllerTest, AShellThatEmptiesTheOpponentLeavesItReadyToDieUntilItsKillRunsTheDeath) {
  auto shooter = MakeTank("shooter", -8.0f, VehicleDirection::Right, 1);
  // A health of 30 is well below the shell's base damage of 100, so one hit is enough.
  auto target = MakeTank("target", 8.0f, VehicleDirection::Left, 2, {.health = 30});
  // Without a grave the death completes by itself. The config is set on this tank's own skin and
  // before Kill, which starts the death that uses it.
  Skin(*target).deathConfig.hasGrave = false;
  int lethal = 0, killed = 0, completed = 0;
  auto& events = target->ReadOnlyVehicleEvents();
  events.SubscribeOnLethalDamage([&] { ++lethal; });
  events.SubscribeOnVehicleKilled([&](VehicleController&) { ++killed; });
  events.SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });

  AimAt(*shooter, target->GetTransform().GetPosition().x);
  shooter->RequestShot();
  shooter->DoShot();
  ASSERT_GT(StepUntilCompleted(), 0);
  EXPECT_EQ(target->CurrentHealthPoints(), 0) << "the hit is clamped to the health left";
  EXPECT_EQ(lethal, 1);
  EXPECT_TRUE(target->IsReadyToDie());
  EXPECT_FALSE(target->IsDead());
  // The lethal event has been raised, yet the flow has not moved: between the hit and Kill the
  // tank is ready to die but not dead.
  EXPECT_EQ(State(*target), "idle_state");
  EXPECT_FALSE(target->CanReceiveWeapons());

  // As the team does once the shot is over: every vehicle ready to die is killed.
  for (auto& tank : tanks_)
    if (tank->IsReadyToDie()) tank->Kill();
  // The loop ran over both tanks, so this and the next check show that only the one without health
  // was killed.
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(shooter->IsDead());
  EXPECT_EQ(State(*target), "death_state");
  const std::size_t before = explosions_.size();
  // 1.7 seconds is past the explosion's delay, which another test below places between 1.4 and
  // 1.7. The cast drops a partial step, so the wait may fall short by less than one frame.
  Frames(static_cast<int>(1.7f / kStep));
  ASSERT_EQ(explosions_.size(), before + 1);
  EXPECT_NEAR(explosions_.back().x, target->GetTransform().GetPosition().x, 1e-3f);
  EXPECT_FALSE(Skin(*target).visible);
  // Completion comes after the explosion and not in the same frame, hence the extra frames.
  Frames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(State(*shooter), "idle_state");
}

// A weapon with no motion has nothing to preview: the container's None pair serves it when there
// is one, otherwise the tank aims it with no handler or preview and keeps its aim vector.
TEST_F(TankControllerTest, AWeaponWithoutAMotionIsAimedThroughTheNonePairOrWithoutAPreview) {
  struct Case {
    const char* name;
    std::vector<TrajectoryViewType> previews;
    bool servesNone;
  };
  const std::vector<Case> cases{
      {"no None pair", {TrajectoryViewType::Dotty, TrajectoryViewType::Linear}, false},
      {"a None pair", {TrajectoryViewType::Dotty, TrajectoryViewType::None}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the assertion because the macro wraps its statement in a block, and a
    // variable declared in there would be gone afterwards.
    std::shared_ptr<TankController> tank;
    ASSERT_NO_THROW(tank = MakeTank(c.name, 0.0f, VehicleDirection::Right, 1,
                                    {.weapons = {"cannon_shell"}, .previews = c.previews}));
    // Checks the premise: the rest says something only if this weapon really has no preview of its
    // own.
    ASSERT_EQ(tank->WeaponsInventory()->SelectedWeaponTemplate()->TrajectoryViewType(), TrajectoryViewType::None);
    if (c.servesNone) {
      const auto pair = tank->aimTrajectoriesContainer->GetTrajectoryByType(TrajectoryViewType::None);
      EXPECT_EQ(tank->CurrentAimHandler(), pair.aimHandler.get());
      EXPECT_EQ(tank->CurrentAimTrajectory(), pair.aimTrajectory.get());
      // The None pair needs no more than the identity checks. What follows is for the case with no
      // handler at all.
      continue;
    }
    EXPECT_EQ(tank->CurrentAimHandler(), nullptr);
    EXPECT_EQ(tank->CurrentAimTrajectory(), nullptr);
    tank->SetAimVector({0.3f, 0.4f});
    tank->SetIsControlsEnabled(true);
    tank->SetIsAimVisible(true);
    // SetAim and MoveAim have no handler to go through, so both must leave alone the vector set
    // directly above.
    tank->SetAim({-0.5f, 0.5f});
    tank->MoveAim({0.2f, 0.0f});
    Frames(2);
    // Compared exactly, because nothing should have computed a new value from it.
    EXPECT_EQ(tank->AimVector().x, 0.3f);
    EXPECT_EQ(tank->AimVector().y, 0.4f);
    shots_.clear();
    tank->RequestShot();
    tank->DoShot();
    ASSERT_EQ(shots_.size(), 1u);
    // The shot takes its direction from the kept vector, so a weapon without a preview can still
    // be fired where the tank last aimed.
    EXPECT_EQ(shots_[0]->Iterations()[0]->AimVector().x, 0.3f);
    EXPECT_EQ(shots_[0]->Iterations()[0]->AimVector().y, 0.4f);
  }
  // A flying weapon without its preview kind is still an authoring fault.
  try {
    // The default arc weapon needs the Dotty kind, and only Linear is offered. The throw must
    // happen while the tank is being made, so the next line is reached only when it was accepted.
    MakeTank("no arc preview", 0.0f, VehicleDirection::Right, 1, {.previews = {TrajectoryViewType::Linear}});
    ADD_FAILURE() << "an arc weapon without a Dotty pair was accepted";
  } catch (const AimTrajectoryException& error) {
    EXPECT_STREQ(error.what(), "There is no trajectory with type : Dotty");
  }
}

TEST_F(TankControllerTest, SwitchingToAndFromAMotionlessWeaponKeepsTheAim) {
  auto tank = MakeTank("tank", 0.0f, VehicleDirection::Right, 1, {.weapons = {"arc_shell", "cannon_shell"}});
  auto& inventory = *tank->WeaponsInventory();
  const auto dotty = tank->aimTrajectoriesContainer->GetTrajectoryByType(TrajectoryViewType::Dotty);
  tank->SetIsControlsEnabled(true);
  tank->SetAim({0.4f, 0.6f});
  ASSERT_EQ(tank->CurrentAimHandler(), dotty.aimHandler.get());
  // Read back from the tank instead of reusing 0.4 and 0.6, because the handler may have turned
  // the input into another vector.
  const engine::Vector2 aim = tank->AimVector();

  inventory.SelectNextWeaponLast();
  ASSERT_EQ(inventory.SelectedWeaponTemplate()->TrajectoryViewType(), TrajectoryViewType::None);
  EXPECT_EQ(tank->CurrentAimHandler(), nullptr);
  EXPECT_EQ(tank->CurrentAimTrajectory(), nullptr);
  // An aim far from the old one, so that a change leaking through without a handler could not go
  // unnoticed.
  tank->SetAim({-0.9f, 0.1f});
  EXPECT_EQ(tank->AimVector().x, aim.x);
  EXPECT_EQ(tank->AimVector().y, aim.y);

  // Goes back to the arc weapon, and the same handler and preview objects must return.
  inventory.SelectCurrentWeapon();
  EXPECT_EQ(tank->CurrentAimHandler(), dotty.aimHandler.get());
  EXPECT_EQ(tank->CurrentAimTrajectory(), dotty.aimTrajectory.get());
  // A small tolerance is allowed here, while the aim kept without a handler is compared exactly
  // above.
  EXPECT_NEAR(tank->AimVector().x, aim.x, 1e-4f);
  EXPECT_NEAR(tank->AimVector().y, aim.y, 1e-4f);
}

TEST_F(TankControllerTest, AtZeroHealthTheTankWaitsForKillThenExplodesAndCompletesItsDeath) {
  auto tank = MakeTank("victim", 5.0f, VehicleDirection::Left, 2);
  Skin(*tank).deathConfig.hasGrave = false;
  int killed = 0, completed = 0, lethal = 0;
  auto& events = tank->ReadOnlyVehicleEvents();
  events.SubscribeOnVehicleKilled([&](VehicleController&) { ++killed; });
  events.SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  events.SubscribeOnLethalDamage([&] { ++lethal; });

  tank->ApplyFatalDamage();
  EXPECT_EQ(lethal, 1);
  EXPECT_TRUE(tank->IsReadyToDie());
  EXPECT_FALSE(tank->IsDead());
  EXPECT_EQ(State(*tank), "idle_state") << "damage alone never kills";
  tank->RequestShot();
  tank->DoShot();
  // A refused shot leaves the request pending. This differs from a moving tank, which uses up the
  // request without firing.
  EXPECT_TRUE(tank->HasShootRequest) << "a tank without health cannot shoot";

  tank->Kill();
  EXPECT_EQ(killed, 1);
  EXPECT_TRUE(tank->IsDead());
  EXPECT_EQ(State(*tank), "death_state");
  const std::size_t before = explosions_.size();
  // The two waits bracket the delay: nothing after 1.4 seconds, one explosion after 1.7 in all. A
  // change to the default delay must keep it inside that gap or these numbers must follow.
  Frames(static_cast<int>(1.4f / kStep));
  EXPECT_EQ(explosions_.size(), before) << "the explosion waits for its delay";
  EXPECT_TRUE(Skin(*tank).visible);
  Frames(static_cast<int>(0.3f / kStep));
  ASSERT_EQ(explosions_.size(), before + 1);
  EXPECT_NEAR(explosions_.back().x, tank->GetTransform().GetPosition().x, 1e-3f);
  EXPECT_FALSE(Skin(*tank).visible);
  Frames(2);
  EXPECT_EQ(completed, 1);
  // Death is final: each of these aliases is ignored without an exception and the state stays.
  for (auto alias : {"to_move", "to_shoot", "to_push", "to_brake"}) {
    tank->TypedFlow()->ExecuteTransition(alias);
    EXPECT_EQ(State(*tank), "death_state") << alias;
  }
}

// With a graves module listening, the death waits for the grave; without one it completes by itself.
TEST_F(TankControllerTest, ADeathWithAGraveWaitsForTheGraveOnlyWhileAGravesModuleListens) {
  for (const bool listening : {true, false}) {
    SCOPED_TRACE(listening ? "graves module" : "no graves module");
    // The tank from the first pass is still in the fixture during the second, so each pass uses
    // its own id.
    auto tank = MakeTank(listening ? "graved" : "ungraved", 5.0f, VehicleDirection::Left, 2);
    auto& skin = Skin(*tank);
    skin.deathConfig.hasGrave = true;
    skin.deathConfig.beforeCompleteDelay = 0.2f;
    int completed = 0;
    VehicleController* graveTarget = nullptr;
    const VehicleDeathConfig* graveConfig = nullptr;
    auto& events = tank->ReadOnlyVehicleEvents();
    events.SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
    // The listener is the only difference between the passes. Subscribing is what makes the tank
    // hand over its completion.
    if (listening)
      events.SubscribeOnVehicleGraveRequested([&](const terrain::TankGraveData& grave) {
        graveTarget = &grave.TargetVehicle();
        graveConfig = &grave.DeathConfig();
      });

    tank->ApplyFatalDamage();
    tank->Kill();
    // Long enough for the explosion and the 0.2 seconds before completion, so in the listening
    // pass a count of 0 means waiting and not merely being early.
    Frames(static_cast<int>(3.0f / kStep));
    if (listening) {
      EXPECT_EQ(graveTarget, tank.get());
      // The request must carry the skin's own config and not a copy, so addresses are compared.
      EXPECT_EQ(graveConfig, &skin.deathConfig);
      EXPECT_EQ(completed, 0) << "the grave completes the death";
      // Stands in for the graves module, which finishes the death once its grave is done. The
      // completion event is raised within this call.
      tank->CompleteVehicleDeath();
    }
    // Both routes must end in exactly one completion, whether the tank or the listener brings it
    // about.
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TankControllerTest, AliasesTheCurrentStateLacksAreIgnored) {
  auto tank = MakeTank("tank", 0.0f, VehicleDirection::Right, 1);
  auto& flow = *tank->TypedFlow();
  // A real alias, but one the idle state has no transition for. It is treated like the made-up one
  // below: no change and no exception.
  flow.ExecuteTransition("to_brake");
  EXPECT_EQ(State(*tank), "idle_state");
  flow.ExecuteTransition("no_such_alias");
  EXPECT_EQ(State(*tank), "idle_state");

  ASSERT_TRUE(tank->TryToStartMove(1.0f));
  ASSERT_EQ(State(*tank), "move_state");
  EXPECT_TRUE(flow.IsMoving());
  for (auto alias : {"to_shoot", "to_push", "to_move"}) {
    flow.ExecuteTransition(alias);
    EXPECT_EQ(State(*tank), "move_state") << alias;
  }
  tank->RequestShot();
  shots_.clear();
  tank->DoShot();
  EXPECT_FALSE(tank->HasShootRequest) << "the request is used up";
  EXPECT_TRUE(shots_.empty()) << "but the move state does not shoot";
  // A flow can be built once. The tank's flow is already built, so a second call must throw
  // instead of replacing its states while it is in use.
  EXPECT_THROW(flow.Build(), VehicleFlowException);
  // A misused flow is an error, unlike an unknown alias: before Build no transition may run, and
  // Build itself needs its dependencies.
  TankFlow unbuilt("x");
  EXPECT_THROW(unbuilt.ExecuteTransition("to_move"), VehicleFlowException);
  EXPECT_THROW(unbuilt.Build(), VehicleFlowException) << "no dependencies";
}

TEST_F(TankControllerTest, DrivingUntilTheFuelRunsOutGoesMoveBrakeIdle) {
  auto tank = MakeTank("tank", 0.0f, VehicleDirection::Right, 1);
  const float startX = tank->GetTransform().GetPosition().x;
  int started = 0, finished = 0, ranOut = 0;
  auto& events = tank->ReadOnlyVehicleEvents();
  events.SubscribeOnMoveStarted([&] { ++started; });
  events.SubscribeOnMoveFinished([&] { ++finished; });
  events.SubscribeOnFuelRanOut([&] { ++ranOut; });
  // Making the tank may already have played animations, so later counts are taken relative to this
  // one.
  const int stopsBefore = Skin(*tank).stopAnimations;

  ASSERT_TRUE(tank->TryToStartMove(1.0f));
  EXPECT_EQ(started, 1);
  // The fuel lasts longer than 0.5 seconds and is gone, with the brake finished, by 1.5 in all.
  // The two waits hold the fuel supply to that range.
  Frames(static_cast<int>(0.5f / kStep));
  EXPECT_EQ(State(*tank), "move_state");
  Frames(static_cast<int>(1.0f / kStep));
  EXPECT_EQ(ranOut, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(State(*tank), "idle_state");
  EXPECT_EQ(Skin(*tank).stopAnimations, stopsBefore + 1);
  EXPECT_GT(tank->GetTransform().GetPosition().x, startX + 0.5f);
  EXPECT_FALSE(tank->TryToStartMove(1.0f)) << "an empty tank does not start";
  // The refused start reports the empty tank again, while the count of started moves further down
  // stays at 1.
  EXPECT_EQ(ranOut, 2);
  // Refuelled before the block is set, so the refusal that follows can only come from the block.
  tank->RefreshFuel();
  tank->SetIsMovementBlocked(true);
  EXPECT_FALSE(tank->TryToStartMove(-1.0f));
  EXPECT_EQ(started, 1);
  tank->SetIsMovementBlocked(false);
  EXPECT_TRUE(tank->TryToStartMove(-1.0f));
  // The brake runs through to idle inside this call, so the state can be checked without stepping
  // a frame.
  tank->FinishMove();
  EXPECT_EQ(State(*tank), "idle_state");
}

// A side's teammates are told to stop (resting) or to move (driving) on every frame: only a moving
// tank brakes, once, a stop while resting or after the brake plays nothing and finishes no move, and
// a move while moving does not start the move again.
TEST_F(TankControllerTest, OnlyAMovingTankBrakesOnAStop) {
  auto tank = MakeTank("tank", 0.0f, VehicleDirection::Right, 1);
  int finished = 0;
  tank->ReadOnlyVehicleEvents().SubscribeOnMoveFinished([&] { ++finished; });
  const int stopsBefore = Skin(*tank).stopAnimations;
  // The idle animation is counted too, because entering idle again would leave the state's name
  // unchanged and show only here.
  const int idlesBefore = Skin(*tank).idleAnimations;
  for (int frame = 0; frame < 3; ++frame) {
    tank->FinishMove();
    Frames(1);
  }
  EXPECT_EQ(State(*tank), "idle_state");
  EXPECT_EQ(Skin(*tank).stopAnimations, stopsBefore);
  EXPECT_EQ(Skin(*tank).idleAnimations, idlesBefore) << "the idle state is not entered again";
  EXPECT_EQ(finished, 0);

  ASSERT_TRUE(tank->TryToStartMove(1.0f));
  // A copy of what the skin has spawned on entering the move. The next line makes sure it is not
  // empty, since comparing two empty lists would prove nothing.
  const auto dust = Skin(*tank).spawned;
  ASSERT_FALSE(dust.empty());
  for (int frame = 0; frame < 3; ++frame) {
    // The call still answers true for a tank already on its way, so a caller repeating it every
    // frame does not take it for a refusal.
    EXPECT_TRUE(tank->TryToStartMove(1.0f));
    Frames(1);
  }
  EXPECT_EQ(State(*tank), "move_state");
  EXPECT_EQ(Skin(*tank).spawned, dust) << "driving on does not enter the move again";
  tank->FinishMove();
  EXPECT_EQ(State(*tank), "idle_state") << "the brake closes into idle";
  EXPECT_EQ(Skin(*tank).stopAnimations, stopsBefore + 1);
  EXPECT_EQ(finished, 1);
  for (int frame = 0; frame < 3; ++frame) {
    tank->FinishMove();
    Frames(1);
  }
  EXPECT_EQ(State(*tank), "idle_state");
  EXPECT_EQ(Skin(*tank).stopAnimations, stopsBefore + 1);
  EXPECT_EQ(finished, 1);
}

// Reads a tank only through the follower's interfaces and notes what it would be told, telling
// the tank nothing: a follower over it takes the interfaces' path, not the controller's.
class ShadowTank final : public IVehicleFollower, public IFollowingVehicle {
 public:
  // The values index the four counters in the follower test, so a new one needs a larger array
  // there.
  enum class Told { Nothing, Stop, Left, Right };
  // Keeps two references to the same tank, one for each interface, so the tank must outlive the
  // shadow.
  explicit ShadowTank(const VehicleController& tank) : follower_(tank), readonly_(tank) {}
  // Holds the last order only. A frame without an order does not reset it, so the test does so
  // before each update.
  Told told = Told::Nothing;

  float CurrentFuelAmount() const override { return follower_.CurrentFuelAmount(); }
  float LeftBoundaryDistance() const override { return follower_.LeftBoundaryDistance(); }
  float RightBoundaryDistance() const override { return follower_.RightBoundaryDistance(); }
  bool IsMovementBlocked() const override { return follower_.IsMovementBlocked(); }
  bool IsAlive() const override { return follower_.IsAlive(); }
  float LastMoveTranslation() const override { return follower_.LastMoveTranslation(); }
  bool IsShootRequested() const override { return follower_.IsShootRequested(); }
  bool TryToStartMove(float direction) override {
    // The sign picks the side, and zero would count as left. The answer is true even when the real
    // tank would refuse, because nothing is passed on to it.
    told = direction > 0.0f ? Told::Right : Told::Left;
    return true;
  }
  void FinishMove() override { told = Told::Stop; }
  // Dropped, so the shadow follower cannot change the aim that the direct one is about to be
  // checked on.
  void SetAim(engine::Vector2) override {}
  float GetNextSplineTranslation(float deltaTime) const override {
    return follower_.GetNextSplineTranslation(deltaTime);
  }
  float SplinePosition() const override { return readonly_.SplinePosition(); }
  engine::Vector2 AimVector() const override { return readonly_.AimVector(); }

 private:
  const IVehicleFollower& follower_;
  const IReadonlyVehicleController& readonly_;
};

// A follower holding the controllers reads them directly and the place in one call: every frame it
// must tell the tank what a follower reading the same tank through the interfaces would, and the
// one-call place must be the three getters' answers bit for bit. The phases pass every branch: a
// drive to the goal and the stop there, the leader driving off, a block, an empty tank.
TEST_F(TankControllerTest, AFollowerReadingTheControllerDirectlyTellsItWhatTheInterfacesWould) {
  auto leader = MakeTank("leader", 0.0f, VehicleDirection::Right, 1);
  auto tank = MakeTank("follower", -7.0f, VehicleDirection::Right, 1);
  // Declared ahead of the followers that read through them, so they are destroyed after them.
  ShadowTank shadowFollower(*tank), shadowLeader(*leader);
  auto direct = std::make_shared<VehicleFollower>();
  auto shadow = std::make_shared<VehicleFollower>();
  // Both followers get the same tanks and the same last argument. Any difference in what they do
  // then comes from the way they read.
  direct->Initialize(*tank, *leader, -2.0f);
  shadow->Initialize(shadowFollower, shadowLeader, -2.0f);
  direct->IsEnabled = shadow->IsEnabled = true;
  // Without this the long phases could run dry, and an empty tank is meant to be tested only at
  // the end.
  tank->SetIsInfiniteFuel(true);
  leader->SetIsInfiniteFuel(true);

  // Comparing the bits is stricter than ==: 0.0 and -0.0 differ, and a NaN equals itself.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  int told[4] = {};
  const auto frame = [&](const char* phase, int index) {
    SCOPED_TRACE(std::string(phase) + ", frame " + std::to_string(index));
    float position = 0, left = 0, right = 0;
    tank->SplinePlace(position, left, right);
    EXPECT_EQ(bits(position), bits(tank->SplinePosition()));
    EXPECT_EQ(bits(left), bits(tank->LeftBoundaryDistance()));
    EXPECT_EQ(bits(right), bits(tank->RightBoundaryDistance()));

    shadowFollower.told = ShadowTank::Told::Nothing;
    // The shadow goes first, because it reads the tank without changing it. The direct follower
    // acts on the tank, so in the other order the two would decide on different states.
    shadow->CustomUpdate(kStep);
    // State and aim are noted between the two updates, so any change seen later comes from the
    // direct follower.
    const std::string before = State(*tank);
    const engine::Vector2 aim = tank->AimVector();
    direct->CustomUpdate(kStep);
    ++told[static_cast<int>(shadowFollower.told)];
    switch (shadowFollower.told) {
      case ShadowTank::Told::Nothing:
        EXPECT_EQ(State(*tank), before) << "told nothing, it stays as it was";
        EXPECT_EQ(bits(tank->AimVector().x), bits(aim.x)) << "and keeps its aim";
        EXPECT_EQ(bits(tank->AimVector().y), bits(aim.y));
        break;
      case ShadowTank::Told::Stop:
        // Not necessarily idle by name: a stop given to a resting tank changes nothing, and one
        // given to a moving tank must take it out of the move.
        EXPECT_NE(State(*tank), "move_state");
        break;
      case ShadowTank::Told::Left:
      case ShadowTank::Told::Right:
        EXPECT_EQ(State(*tank), "move_state");
        EXPECT_EQ(tank->MovementDirection(),
                  shadowFollower.told == ShadowTank::Told::Right ? MovementDirection::Right : MovementDirection::Left);
        break;
    }
    // Time moves on only after both followers have decided on the same frame.
    Frames(1);
  };

  for (int i = 0; i < 150; ++i) frame("catching up and resting", i);
  // The leader drives left towards its follower, which then has to give way. This is the phase
  // meant to produce orders to the left.
  ASSERT_TRUE(leader->TryToStartMove(-1.0f));
  for (int i = 0; i < 40; ++i) frame("the leader backs into it", i);
  // Short of its goal, with a new aim to copy: only the block or the empty tank keeps it still.
  leader->FinishMove();
  // A follower that went on working would copy this aim, so the unchanged aim shows that the block
  // stopped it.
  leader->SetAim({0.3f, 0.9f});
  tank->SetIsMovementBlocked(true);
  for (int i = 0; i < 5; ++i) frame("blocked", i);
  // The block is lifted before the tank is emptied, so each phase has a single cause for standing
  // still. The new aim below serves the same purpose as the last one.
  tank->SetIsMovementBlocked(false);
  tank->SetIsInfiniteFuel(false);
  tank->SetCurrentFuelAmount(0.0f);
  leader->SetAim({-0.4f, 0.8f});
  for (int i = 0; i < 5; ++i) frame("empty", i);

  // Guards the test itself: if a change to speeds or distances kept one order from being given,
  // its branch above would pass unchecked.
  EXPECT_GT(told[static_cast<int>(ShadowTank::Told::Right)], 0);
  EXPECT_GT(told[static_cast<int>(ShadowTank::Told::Left)], 0);
  EXPECT_GT(told[static_cast<int>(ShadowTank::Told::Stop)], 0);
  EXPECT_GT(told[static_cast<int>(ShadowTank::Told::Nothing)], 0);
  direct->Deinitialize();
  shadow->Deinitialize();
}

}  // namespace
}  // namespace quillmoor::vehicles
