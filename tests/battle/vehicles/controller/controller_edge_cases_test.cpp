// The vehicle controller's edge cases on a real ground with the battle's hubs: refused and
// swallowed moves, forced moves, blocking, damage while driving, facing, weapon changes and their
// previews' depth, the move dust, the shooting failures and the narrow faces others hold.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_interfaces.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_follower.h"
#include "teams/duel/duel_tank_builder.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/utility/weapon_motion_helpers.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/updater/updater_service.h"
#include "support/log_capture.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

using weapons::testing::kStep;

// The three depths differ from each other and from 0, so a z value found on a preview tells which
// anchor it came from, or that it was not set at all.
constexpr float kVehicleZ = -1.0f;
constexpr float kDottyZ = -3.0f;
constexpr float kLinearZ = -5.0f;

// Counts its (de)initializations and records the depth its parts would take.
class RecordingTrajectory final : public BaseAimTrajectory {
 public:
  // Counts the call and then runs the real set-up, so the selected weapon and the visibility
  // behave as in a battle while the test can still see how often the controller asked.
  void Initialize(const weapons::ITrajectoryPredictable* weapon, IAimSource* aimSource, bool isVisible) override {
    ++initialized;
    BaseAimTrajectory::Initialize(weapon, aimSource, isVisible);
  }
  void Deinitialize() override {
    ++deinitialized;
    BaseAimTrajectory::Deinitialize();
  }

  int initialized = 0;
  int deinitialized = 0;
  float partsZ = 0.0f;

 protected:
  // Runs as part of a frame's update, so partsZ keeps its 0 until frames have passed with the
  // preview in use. The aim start point lies at the vehicle's depth; WithAnchorZ swaps in the
  // depth of the preview's own anchor type.
  void UpdateTrajectory(float) override { partsZ = WithAnchorZ(AimSource()->AimStartPoint()).z; }
  void HideCompletely() override {}
};

// Refuses every move to the left.
class RightOnly final : public IMoveDirectionDelegate {
 public:
  // A direction of exactly 0 is refused too, since the comparison is strict.
  bool IsDirectionEnabled(float direction) const override { return direction > 0.0f; }
};

// What each tank's events raised.
struct Raised {
  int moveStarted = 0;
  int moveFinished = 0;
  int fuelRanOut = 0;
  int blockingChanged = 0;
  int killed = 0;
};

class ControllerEdgeCasesTest : public testing::TankFixture {
 protected:
  // The base set-up runs first because the lines after it use what it prepares, such as the flow.
  // The explosion and the skin template have to be ready before the first MakeTank.
  void SetUp() override {
    TankFixture::SetUp();
    // Counts started shots over all tanks of a test, not for each tank apart.
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr&) { ++shots_; });
    anchors_.Register(level::AnchorType::Vehicle, kVehicleZ);
    anchors_.Register(level::AnchorType::OverTerrain, kDottyZ);
    anchors_.Register(level::AnchorType::UnderVehicle, kLinearZ);
    deathExplosion_ = MakeDeathExplosion(1.0f);
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<testing::RecordingSkin>()->hasDeathConfig = false;
  }

  // A tank as the controller template wires it, prepared and initialized at ground x, with a
  // dotted pair (previews at kDottyZ) and a linear pair (at kLinearZ).
  std::shared_ptr<TankController> MakeTank(float x, VehicleDirection direction,
                                           const std::vector<std::string>& weaponNames = {"arc_shell"}) {
    // Handed to WireTank, which supplies the aim object. Each view type gets its own handler and
    // its own trajectory, so a weapon change has to move to another pair and cannot merely
    // reconfigure a shared one.
    const auto pairs = [](engine::GameObject& aim) {
      auto dotty = aim.AddComponent<RecordingTrajectory>();
      dotty->SetAnchorType(level::AnchorType::OverTerrain);
      auto linear = aim.AddComponent<RecordingTrajectory>();
      linear->SetAnchorType(level::AnchorType::UnderVehicle);
      return std::vector<TrajectoryByType>{{TrajectoryViewType::Dotty, aim.AddComponent<DottyAimHandler>(), dotty},
                                           {TrajectoryViewType::Linear, aim.AddComponent<LinearAimHandler>(), linear}};
    };
    auto tank =
        testing::WireTank(*engine::GameObject::Create("Tank"), {.pairs = pairs, .deathExplosion = deathExplosion_});
    return ReadyTank(tank, Loadout(x, direction, weaponNames), Services());
  }

  static testing::TankLoadout Loadout(float x, VehicleDirection direction,
                                      const std::vector<std::string>& weaponNames) {
    return {.x = x, .direction = direction, .weapons = weaponNames};
  }

  VehicleInitializationData Services() {
    // Starts from the usual battle services and adds the anchors. They are passed by address, so
    // the tanks use the depths registered in SetUp.
    VehicleInitializationData init = BattleServices();
    init.Anchors = &anchors_;
    return init;
  }

  // Counting starts with this call; whatever the tank raised earlier is left out, so tests can
  // first bring it into the wanted state. The lambdas refer to the caller's counters and do not
  // copy them.
  static Raised& Listen(VehicleController& tank, Raised& raised) {
    auto& events = tank.ReadOnlyVehicleEvents();
    events.SubscribeOnMoveStarted([&raised] { ++raised.moveStarted; });
    events.SubscribeOnMoveFinished([&raised] { ++raised.moveFinished; });
    events.SubscribeOnFuelRanOut([&raised] { ++raised.fuelRanOut; });
    events.SubscribeOnMovementBlockingChanged([&raised] { ++raised.blockingChanged; });
    events.SubscribeOnVehicleKilled([&raised](VehicleController&) { ++raised.killed; });
    return raised;
  }

  static RecordingTrajectory& Preview(const VehicleController& tank, TrajectoryViewType type) {
    // Casting to a reference throws if the pair holds another kind of trajectory, so a wrongly
    // wired tank fails here and not at some later count.
    return dynamic_cast<RecordingTrajectory&>(*tank.aimTrajectoriesContainer->GetTrajectoryByType(type).aimTrajectory);
  }

  level::AnchorsContainer anchors_;
  std::shared_ptr<engine::GameObject> deathExplosion_;
  int shots_ = 0;
};

// Every refusal is checked with an empty tank: a refusal must come before the fuel check, so not
// even OnFuelRanOut is raised.
TEST_F(ControllerEdgeCasesTest, ARefusedMoveAnswersFalseAndRaisesNothing) {
  RightOnly rightOnly;
  struct Case {
    const char* name;
    std::function<void(TankController&)> refuse;
    std::string state;
  };
  // Each entry brings about one reason for refusal and names the state the tank has to keep.
  // Killing changes the state by itself, hence death_state; the other two leave the tank idle.
  const std::vector<Case> cases{
      {"dead", [](TankController& tank) { tank.Kill(); }, "death_state"},
      {"refused direction", [&](TankController& tank) { tank.SetMoveDirectionCheck(&rightOnly); }, "idle_state"},
      {"blocked", [](TankController& tank) { tank.SetIsMovementBlocked(true); }, "idle_state"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tank = MakeTank(0.0f, VehicleDirection::Right);
    c.refuse(*tank);
    tank->SetCurrentFuelAmount(0.0f);
    Raised raised;
    // Listens after the refusal has been set up, so the kill or the block itself is not counted.
    Listen(*tank, raised);
    // Left is the direction that RightOnly refuses. The dead and the blocked tank would refuse
    // either direction.
    EXPECT_FALSE(tank->TryToStartMove(-1.0f));
    EXPECT_EQ(raised.moveStarted, 0);
    EXPECT_EQ(raised.fuelRanOut, 0);
    EXPECT_EQ(State(*tank), c.state);
  }
  // The delegate refuses only its direction; the reset allows every direction again.
  auto tank = MakeTank(5.0f, VehicleDirection::Right);
  tank->SetMoveDirectionCheck(&rightOnly);
  // This tank has its fuel, so the refusal can come from the delegate alone, and the same call
  // succeeds after the reset.
  EXPECT_FALSE(tank->TryToStartMove(-1.0f));
  tank->ResetMoveDirectionCheck();
  EXPECT_TRUE(tank->TryToStartMove(-1.0f));
  EXPECT_EQ(State(*tank), "move_state");
}

// A tank that lost its motion says so from every getter that forwards to it, instead of reading
// through a component that is gone.
TEST_F(ControllerEdgeCasesTest, TheMotionGettersOfATankWhoseMotionIsGoneFailNamingIt) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  float position = 0, left = 0, right = 0;
  // Proves that the call works while the motion is there, so the failures below are due to its
  // loss.
  ASSERT_NO_THROW(tank->SplinePlace(position, left, right));
  // Destroyed at once and not at the end of a frame, so the very next call already meets the
  // missing part.
  engine::DestroyImmediate(*tank->motionController.Get());
  struct Case {
    const char* name;
    std::function<void()> ask;
  };
  // The last entry is a command and not a getter: starting a move needs the motion as well and has
  // to fail in the same way, not answer false as a refusal does.
  const Case cases[] = {
      {"place", [&] { tank->SplinePlace(position, left, right); }},
      {"position", [&] { (void)tank->SplinePosition(); }},
      {"left", [&] { (void)tank->LeftBoundaryDistance(); }},
      {"right", [&] { (void)tank->RightBoundaryDistance(); }},
      {"next step", [&] { (void)tank->GetNextSplineTranslation(kStep); }},
      {"start", [&] { (void)tank->TryToStartMove(1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.ask();
      ADD_FAILURE() << "no failure";
    } catch (const VehicleException& e) {
      // Looks for the part's name only, so the rest of the message can be reworded without
      // breaking the test.
      EXPECT_NE(std::string(e.what()).find("motion controller"), std::string::npos) << e.what();
    }
  }
}

// A follower over a tank that lost its motion or its fuel fails naming the part, as the tank's own
// getters do, instead of reading past it or standing still without a word.
TEST_F(ControllerEdgeCasesTest, AFollowerOfATankThatLostAPartFailsNamingIt) {
  struct Case {
    const char* part;
    std::function<void(TankController&)> lose;
  };
  const Case cases[] = {
      {"motion controller", [](TankController& tank) { engine::DestroyImmediate(*tank.motionController.Get()); }},
      {"fuel controller", [](TankController& tank) { engine::DestroyImmediate(*tank.fuelController.Get()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    auto leader = MakeTank(0.0f, VehicleDirection::Right);
    auto tank = MakeTank(-6.0f, VehicleDirection::Right);
    auto follower = std::make_shared<VehicleFollower>();
    follower->Initialize(*tank, *leader, -2.0f);
    follower->IsEnabled = true;
    // One good update first: it shows that the follower was set up correctly and that the next
    // update fails because of the part taken away in between.
    ASSERT_NO_THROW(follower->CustomUpdate(kStep));
    c.lose(*tank);
    try {
      follower->CustomUpdate(kStep);
      ADD_FAILURE() << "no failure";
    } catch (const VehicleException& e) {
      EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
    }
  }
}

// The return value, the start event and the direction all say that the move began, but the push
// state does not give way to it. Code that waits for a finish event after each start event would
// wait in vain here.
TEST_F(ControllerEdgeCasesTest, AMoveDuringAPushIsAnnouncedButThePushStateKeepsTheFlow) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  Raised raised;
  Listen(*tank, raised);
  const engine::Vector3 at = tank->GetTransform().GetPosition();
  tank->pushReceiver->RequestPush(6.0f, {at.x - 1.0f, at.y}, 1.0f);
  // The rest means something only during a push, so the test stops here if none has begun.
  ASSERT_EQ(State(*tank), "push_state");

  EXPECT_TRUE(tank->TryToStartMove(-1.0f));
  EXPECT_EQ(raised.moveStarted, 1);
  EXPECT_EQ(tank->MovementDirection(), MovementDirection::Left) << "the speed direction is set";
  EXPECT_EQ(State(*tank), "push_state");
  // Stops at the first frame outside the push. The limit of 300 frames turns a push that does not
  // end into a failed check below instead of an endless loop.
  for (int i = 0; i < 300 && State(*tank) == "push_state"; ++i) Frames(1);
  EXPECT_EQ(State(*tank), "idle_state") << "the landing goes to idle; the swallowed move does not start";
  // No finish event follows the one start event, because the move state was not entered.
  EXPECT_EQ(raised.moveFinished, 0);
}

TEST_F(ControllerEdgeCasesTest, SettingMovementBlockingToItsValueRaisesNothing) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  Raised raised;
  Listen(*tank, raised);
  struct Step {
    std::function<void()> act;
    int events;
    bool blocked;
  };
  // The event counts are running totals: 0, 1, 1, 2, 2. A new tank is unblocked, so the first step
  // changes nothing; afterwards only a step that flips the flag adds one. RemoveMovementBlock
  // counts just like setting the flag to false.
  const std::vector<Step> steps{
      {[&] { tank->SetIsMovementBlocked(false); }, 0, false}, {[&] { tank->SetIsMovementBlocked(true); }, 1, true},
      {[&] { tank->SetIsMovementBlocked(true); }, 1, true},   {[&] { tank->RemoveMovementBlock(); }, 2, false},
      {[&] { tank->RemoveMovementBlock(); }, 2, false},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].act();
    EXPECT_EQ(raised.blockingChanged, steps[i].events);
    EXPECT_EQ(tank->IsMovementBlocked(), steps[i].blocked);
    // Checked after every step, including those that raise nothing, so the overlay cannot drift
    // away from the flag.
    EXPECT_EQ(Skin(*tank).frozen, steps[i].blocked) << "the freeze overlay follows";
  }
}

TEST_F(ControllerEdgeCasesTest, DamageToZeroWhileDrivingBrakesButOnlyKillKills) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  Raised raised;
  Listen(*tank, raised);
  ASSERT_TRUE(tank->TryToStartMove(1.0f));
  Frames(5);
  ASSERT_EQ(State(*tank), "move_state");

  // Empties health while the tank is in the move state. The drive has to end with its normal
  // finish event, so listeners are not left believing that it is still moving.
  tank->ApplyFatalDamage();
  EXPECT_EQ(raised.moveFinished, 1);
  EXPECT_EQ(State(*tank), "idle_state");
  // Between zero health and Kill a tank is neither alive nor dead. Code that must tell these apart
  // cannot use one of the two questions as the opposite of the other; IsReadyToDie marks this
  // stage.
  EXPECT_TRUE(tank->IsReadyToDie());
  EXPECT_FALSE(tank->IsDead());
  EXPECT_FALSE(tank->IsAlive());
  EXPECT_EQ(raised.killed, 0);
  // The killed event and the death state come from this call alone, so whoever deals the damage
  // has to see to it that Kill follows.
  tank->Kill();
  EXPECT_EQ(raised.killed, 1);
  EXPECT_EQ(State(*tank), "death_state");
}

TEST_F(ControllerEdgeCasesTest, AForcedMoveSpendsNoFuelAndIgnoresBlockingAndTheDirectionCheck) {
  RightOnly rightOnly;
  struct Case {
    const char* name;
    float fuel;
    bool hindered;
  };
  // The second case piles up every hindrance that stops an ordinary move: no fuel, a block and a
  // delegate that refuses the left. The first shows that fuel which is there is not spent either.
  for (const Case& c : {Case{"some fuel", 0.6f, false}, Case{"empty, blocked, right only", 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    // The two tanks stand 20 units apart, so the one left over from the first case is not in the
    // way of the second.
    auto tank = MakeTank(c.hindered ? 10.0f : -10.0f, VehicleDirection::Right);
    tank->SetCurrentFuelAmount(c.fuel);
    if (c.hindered) {
      tank->SetIsMovementBlocked(true);
      tank->SetMoveDirectionCheck(&rightOnly);
    }
    Raised raised;
    Listen(*tank, raised);
    const float startX = tank->GetTransform().GetPosition().x;
    auto hook = engine::GameObject::Create("Hook");
    // Three units to the left, which is the direction the delegate refuses in the second case.
    hook->GetTransform().SetPosition({startX - 3.0f, 1.0f, 0.0f});

    // The handle is built from a shared pointer to a Transform. shared_from_this returns a pointer
    // to a base type, hence the cast back.
    tank->StartForcedMove(engine::Handle<engine::Transform>(
        std::static_pointer_cast<engine::Transform>(hook->GetTransform().shared_from_this())));
    EXPECT_EQ(State(*tank), "move_state");
    // Dividing one second by the step length gives the number of frames, so the drive lasts about
    // a second whatever kStep is.
    Frames(static_cast<int>(1.0f / kStep));
    EXPECT_LT(tank->GetTransform().GetPosition().x, startX - 1.0f) << "dragged towards the hook";
    // An exact comparison is right here: the fuel was set to this value and nothing may be
    // subtracted from it, so no rounding can creep in.
    EXPECT_EQ(tank->CurrentFuelAmount(), c.fuel);
    tank->FinishForcedMove();
    EXPECT_EQ(State(*tank), "idle_state");
    // A few more frames show that no fuel is charged late, once the forced move is over, and that
    // an empty tank does not report running out then.
    Frames(5);
    EXPECT_EQ(tank->CurrentFuelAmount(), c.fuel);
    EXPECT_EQ(raised.fuelRanOut, 0);
    EXPECT_EQ(raised.moveFinished, 1);
  }
}

TEST_F(ControllerEdgeCasesTest, TheMoveDustFollowsFacingAndMovement) {
  struct Case {
    VehicleDirection facing;
    float direction;
    const char* dust;
  };
  // The side in the effect's name belongs to the skin and not to the world. Driving forwards gives
  // the left dust whether the tank faces right or left, and driving backwards gives the right one.
  const std::vector<Case> cases{
      {VehicleDirection::Right, 1.0f, "Dust_Left_Effect"},
      {VehicleDirection::Right, -1.0f, "Dust_Right_Effect"},
      {VehicleDirection::Left, -1.0f, "Dust_Left_Effect"},
      {VehicleDirection::Left, 1.0f, "Dust_Right_Effect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dust) + (c.direction > 0.0f ? " moving right" : " moving left"));
    auto tank = MakeTank(0.0f, c.facing);
    auto& skin = Skin(*tank);
    ASSERT_TRUE(tank->TryToStartMove(c.direction));
    EXPECT_EQ(skin.spawned, std::vector<std::string>{c.dust});
    tank->FinishMove();
    // Finishing stops both effects, not just the one that was spawned, so it need not remember
    // which way the tank had been driving.
    EXPECT_EQ(skin.stopped, (std::vector<std::string>{"Dust_Left_Effect", "Dust_Right_Effect"}));
    // All four cases place their tank at x = 0, so each one has to be gone before the next is
    // made. It is deinitialized while its parts still exist, then destroyed, then dropped from the
    // fixture's list, where it is the last entry.
    tank->Deinitialize();
    engine::DestroyImmediate(tank->GetGameObject());
    tanks_.pop_back();
  }
}

TEST_F(ControllerEdgeCasesTest, TheFacingFollowsTheLocalXOfTheAimAndAVerticalAimFacesRight) {
  struct Case {
    engine::Vector2 aim;
    VehicleDirection facing;
  };
  // There is no dead zone around the vertical: -0.001 already turns the tank left, while exactly 0
  // counts as right, whether the aim points up or down.
  const std::vector<Case> cases{
      {{0.0f, 1.0f}, VehicleDirection::Right},   {{0.0f, -1.0f}, VehicleDirection::Right},
      {{-0.001f, 1.0f}, VehicleDirection::Left}, {{0.5f, 0.5f}, VehicleDirection::Right},
      {{-0.5f, -0.2f}, VehicleDirection::Left},
  };
  auto tank = MakeTank(0.0f, VehicleDirection::Left);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.aim.x << ", " << c.aim.y);
    // Turns the tank left before each case. Without this a vertical aim could pass merely because
    // the tank still faced right from the case before.
    tank->SetAimVector({-1.0f, 0.0f});
    tank->SetAimVector(c.aim);
    EXPECT_EQ(tank->Direction(), c.facing);
  }
}

TEST_F(ControllerEdgeCasesTest, AWeaponChangeReconfiguresThePreviewOnlyWithControlsEnabled) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right, {"arc_shell", "laser_beam"});
  auto& inventory = *tank->WeaponsInventory();
  auto& dotty = Preview(*tank, TrajectoryViewType::Dotty);
  auto& linear = Preview(*tank, TrajectoryViewType::Linear);
  // The first weapon, arc_shell, uses the dotted view, so this is the starting point for both
  // halves of the test.
  ASSERT_EQ(tank->CurrentAimTrajectory(), &dotty);

  // Controls off: the change leaves the current pair and both previews alone.
  inventory.SelectNextWeaponLast();
  // Makes sure that the selection really moved to a linear weapon; otherwise an unchanged preview
  // would prove nothing.
  ASSERT_EQ(inventory.SelectedWeaponTemplate()->TrajectoryViewType(), TrajectoryViewType::Linear);
  EXPECT_EQ(tank->CurrentAimTrajectory(), &dotty);
  // Counts cannot be negative, so a sum of 0 means that all four are 0. It also shows that making
  // the tank initializes no preview while controls are off.
  EXPECT_EQ(dotty.initialized + dotty.deinitialized + linear.initialized + linear.deinitialized, 0);

  // Controls on: the change moves to the new pair at once and the world aim's direction survives.
  inventory.SelectCurrentWeapon();
  // Visibility is set before the controls are enabled, so the preview is already meant to be seen
  // when it is set up, and the one that follows a weapon change has to take this over.
  tank->SetIsAimVisible(true);
  tank->SetIsControlsEnabled(true);
  ASSERT_EQ(tank->CurrentAimTrajectory(), &dotty);
  // This aim has length 0.6, which the dotted handler keeps. The linear handler stretches it to
  // length 1: 0.36 / 0.6 = 0.6 and 0.48 / 0.6 = 0.8, the values expected below.
  tank->SetAim({0.36f, 0.48f});
  ASSERT_NEAR(tank->AimVector().x, 0.36f, 1e-4f);
  // Remembered because enabling the controls may already have changed the count; the weapon change
  // itself has to add exactly one.
  const int dottyDeinitialized = dotty.deinitialized;
  inventory.SelectNextWeaponLast();
  EXPECT_EQ(tank->CurrentAimTrajectory(), &linear);
  EXPECT_EQ(dotty.deinitialized, dottyDeinitialized + 1);
  // The new preview has to show the newly chosen weapon, not the one that was selected when the
  // controls were enabled.
  EXPECT_EQ(linear.SelectedWeapon(), inventory.SelectedWeaponTemplate().get());
  EXPECT_EQ(linear.AlphaMultiplier(), 1.0f) << "shown at once";
  EXPECT_NEAR(tank->AimVector().x, 0.6f, 1e-4f) << "the linear handler aims at full strength";
  EXPECT_NEAR(tank->AimVector().y, 0.8f, 1e-4f);
}

// Without a game settings service a vehicle's preview flies the weapon template; each vehicle says
// so once, not at every set-up of its preview (each weapon choice, each turn).
TEST_F(ControllerEdgeCasesTest, WithoutSettingsEachVehicleSaysOnceThatItsPreviewFliesTheTemplate) {
  // Set up before the first tank is made, so a line logged during its preparation would be counted
  // too.
  quillmoor::testing::LogCapture log;
  const auto said = [&log] {
    int lines = 0;
    // Each comparison adds 1 or 0. Other warnings and the same words at another level are left
    // out.
    for (const auto& line : log.Lines())
      lines += line.level == engine::LogLevel::Warning &&
               line.text.find("no game settings service") != std::string::npos;
    return lines;
  };
  auto tank = MakeTank(0.0f, VehicleDirection::Right, {"arc_shell", "laser_beam"});
  auto& inventory = *tank->WeaponsInventory();
  // Two turns with three weapon choices each set the preview up many times over. An odd number of
  // choices with two weapons also makes the second turn start with the other weapon.
  for (int turn = 0; turn < 2; ++turn) {
    tank->SetIsAimVisible(true);
    tank->SetIsControlsEnabled(true);
    for (int choice = 0; choice < 3; ++choice) {
      inventory.SelectNextWeaponLast();
      // With no settings to apply, the preview holds the very template object that the inventory
      // has selected, so the pointers can be compared.
      EXPECT_EQ(tank->CurrentAimTrajectory()->SelectedWeapon(), inventory.SelectedWeaponTemplate().get());
    }
    tank->SetIsControlsEnabled(false);
  }
  EXPECT_EQ(said(), 1);
  auto other = MakeTank(4.0f, VehicleDirection::Left);
  other->SetIsAimVisible(true);
  other->SetIsControlsEnabled(true);
  other->SetIsControlsEnabled(false);
  other->SetIsControlsEnabled(true);
  // One more line for the second tank, although its controls were enabled twice. The memory is
  // kept by vehicle: a flag shared by all would have left the total at 1.
  EXPECT_EQ(said(), 2);
}

TEST_F(ControllerEdgeCasesTest, EveryPreviewTakesTheDepthOfItsAnchorType) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right, {"arc_shell", "laser_beam"});
  // The tank itself stands at its own anchor's depth, which differs from both previews, so the
  // previews cannot pass by simply copying the tank's z.
  ASSERT_FLOAT_EQ(tank->AimStartPoint().z, kVehicleZ);
  tank->SetIsAimVisible(true);
  tank->SetIsControlsEnabled(true);
  // The recorded depth is written during an update, so frames have to pass after the controls are
  // enabled, and again after the weapon change.
  Frames(2);
  EXPECT_FLOAT_EQ(Preview(*tank, TrajectoryViewType::Dotty).partsZ, kDottyZ);
  tank->WeaponsInventory()->SelectNextWeaponLast();
  Frames(2);
  EXPECT_FLOAT_EQ(Preview(*tank, TrajectoryViewType::Linear).partsZ, kLinearZ);
}

TEST_F(ControllerEdgeCasesTest, AWeaponWithoutASpawnPointFailsToShoot) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  auto weapon = tank->WeaponsInventory()->SelectedWeaponTemplate();
  // The template is shared through the template cache: restore it whatever happens.
  struct Restore {
    std::shared_ptr<weapons::Weapon> weapon;
    weapons::WeaponSpawnPointType type;
    // A destructor runs when an exception leaves the test as well, so the shared template does not
    // carry the missing spawn point into later tests.
    ~Restore() { weapon->SetSpawnPointType(type); }
  } restore{weapon, weapon->SpawnPointType()};
  // The guard above has already read the old type. Changing the type before the guard was built
  // would make it restore None.
  weapon->SetSpawnPointType(weapons::WeaponSpawnPointType::None);
  tank->RequestShot();
  try {
    tank->DoShot();
    ADD_FAILURE() << "a weapon without a spawn point was shot";
  } catch (const weapons::WeaponException& error) {
    EXPECT_STREQ(error.what(), "Invalid weapon spawn point type: None");
  }
  // The failure comes before the shot is announced, so listeners are not told of a shot that did
  // not happen.
  EXPECT_EQ(shots_, 0);
}

// A mine goes off on the first hit whose target carries the mine trigger: past the ground it
// grazes, on the tank's collider.
TEST_F(ControllerEdgeCasesTest, AMineGoesOffOnTheTank) {
  auto tank = MakeTank(5.0f, VehicleDirection::Left);
  const float tankX = tank->GetTransform().GetPosition().x;
  const float groundY = GroundHeight(0.0f);
  std::vector<engine::RaycastHit2D> hits;
  // The circle's centre is 0.3 above the ground but its radius is 0.4, so it cuts into the ground
  // from the start. The cast runs 10 units to the right and so reaches the tank placed at 5.
  engine::PhysicsWorld::CircleCastAll({0.0f, groundY + 0.3f}, 0.4f, {1.0f, 0.0f}, 10.0f,
                                      engine::ContactFilter2D::NoFilter(), hits);
  ASSERT_GE(hits.size(), 2u);
  // Guards the point of the test: if the tank were the first hit, a mine that simply took the
  // first hit would pass as well.
  ASSERT_NE(hits.front().collider, Skin(*tank).Collider()) << "the ground comes first";

  auto mine = engine::GameObject::Create("Mine")->AddComponent<weapons::MineCollisionResolver>();
  std::vector<engine::Vector2> contacts;
  mine->OnCollided().AddListener([&](const weapons::ContactData& contact) { contacts.push_back(contact.Point()); });
  mine->ResolveCollisions(weapons::CollisionData{&hits});
  // Exactly one contact, although there are at least two hits: the ground raises none, and the
  // tank raises one.
  ASSERT_EQ(contacts.size(), 1u);
  // The cast comes from the left, so it meets the tank's left side, about half a unit before its
  // centre.
  EXPECT_NEAR(contacts[0].x, tankX - 0.5f, 0.05f);
}

TEST_F(ControllerEdgeCasesTest, TheIdsAreEmptyWithoutDataAndTheDataCanBeSetAndCleared) {
  // Neither wired nor initialized: the ids have to be readable on a controller that has been given
  // no data yet.
  auto controller = engine::GameObject::Create("Bare")->AddComponent<TankController>();
  EXPECT_EQ(controller->VehicleId(), "");
  EXPECT_EQ(controller->SkinId(), "");
  auto data = MakeTankData(Loadout(0.0f, VehicleDirection::Right, {"arc_shell"}));
  data->SkinId = "skin";
  controller->SetData(data);
  EXPECT_EQ(controller->Data(), data);
  EXPECT_EQ(controller->VehicleId(), "tank");
  EXPECT_EQ(controller->SkinId(), "skin");
  // Null is a permitted value and clears the data; the id goes back to the empty text and does not
  // keep the last one.
  controller->SetData(nullptr);
  EXPECT_EQ(controller->VehicleId(), "");
}

TEST_F(ControllerEdgeCasesTest, ASetInventoryTakesOverTheWeaponChanges) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right, {"arc_shell", "laser_beam"});
  // Holds the old inventory by a shared pointer, so it can still be asked to change weapons after
  // the tank has let go of it.
  auto previous = std::dynamic_pointer_cast<BaseWeaponsInventory>(tank->WeaponsInventory()->shared_from_this());
  auto replacement = tank->GetGameObject().AddComponent<StaticInventory>();
  InventoryWeaponList weapons;
  // The new inventory gets the tank's own weapons in the same order, so the same selection call
  // moves either inventory from arc_shell to laser_beam.
  for (const auto& data : tank->Data()->Weapons())
    weapons.push_back(std::make_shared<InventoryWeapon>(data, false, settings::GameMode::Common));
  replacement->Initialize(std::move(weapons));
  tank->SetWeaponsInventory(replacement);
  EXPECT_EQ(tank->WeaponsInventory(), replacement.get());
  // A weapon change reaches the previews only with controls enabled; without this the old
  // inventory would seem cut off even if it were not.
  tank->SetIsControlsEnabled(true);
  auto& dotty = Preview(*tank, TrajectoryViewType::Dotty);

  // The old inventory changes first. Had the tank still been listening to it, the preview would
  // already be the linear one.
  previous->SelectNextWeaponLast();
  EXPECT_EQ(tank->CurrentAimTrajectory(), &dotty) << "the old inventory no longer reaches the tank";
  replacement->SelectNextWeaponLast();
  EXPECT_EQ(tank->CurrentAimTrajectory(), &Preview(*tank, TrajectoryViewType::Linear));
}

// The narrow faces others hold answer from the controller itself.
TEST_F(ControllerEdgeCasesTest, TheNarrowFacesAnswerForTheController) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  tank->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 30, 30));
  const IHealthInfoSource& health = *tank;
  // The tank starts with 100 health and loses 30. The amount is read through the narrow face, so
  // the face has to see changes made through the controller.
  EXPECT_EQ(health.CurrentHealthPoints(), 70);
  EXPECT_EQ(health.MaxHealthPoints(), 100);
  // Compares addresses: a holder of the narrow face subscribes to the same events object, not to a
  // copy that would stay silent.
  EXPECT_EQ(&health.ReadOnlyVehicleEvents(), &tank->ReadOnlyVehicleEvents());

  const IWeaponInventoryHolder& holder = *tank;
  EXPECT_TRUE(holder.CanReceiveWeapons());
  EXPECT_TRUE(holder.IsBoxWeaponsEmpty());
  EXPECT_EQ(holder.WeaponsInventory(), tank->WeaponsInventory());

  IVehicleFollower& follower = *tank;
  // Requested through the controller and read through the follower's face, to show that both see
  // one and the same request.
  tank->RequestShot();
  EXPECT_TRUE(follower.IsShootRequested());
  EXPECT_TRUE(follower.TryToStartMove(1.0f));
  EXPECT_EQ(State(*tank), "move_state");
  follower.FinishMove();
  EXPECT_EQ(State(*tank), "idle_state");
  follower.SetAim({0.3f, 0.4f});
  const IFollowingVehicle& followed = *tank;
  EXPECT_NEAR(followed.AimVector().x, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(followed.SplinePosition(), tank->SplinePosition());
  // A mine looks for this face on what it hits. A controller that lost it would no longer set
  // mines off.
  EXPECT_NE(dynamic_cast<const weapons::IMineTrigger*>(tank.get()), nullptr);
}

// A tow weapon fired by a frozen tank drags it along: the lock is lifted, the motion is towed and
// follows the weapon's motion onto the ground, and the end lets go. A mover's catch drives it.
TEST_F(ControllerEdgeCasesTest, ATowDragsAFrozenTankAndAMoverDrivesItToItself) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  tank->SetIsMovementBlocked(true);
  // The shot names the tank as its shooter, and this is how the tow finds what it has to drag.
  auto shot = std::make_shared<weapons::ShotData>(std::static_pointer_cast<weapons::IShooter>(tank), "arc_shell", 1,
                                                  nullptr, 100, std::nullopt, std::nullopt, true);
  shot->AddIteration(std::make_shared<weapons::ShotIterationData>(nullptr, engine::Vector2{}, engine::Vector2{1, 0}));
  // An updater of the test's own, so the tow moves when it is stepped by hand below and not with
  // the fixture's frames. The tow's data holds its bare address, so it has to outlive the tow's
  // use of it.
  auto updater = std::make_shared<foundation::UpdaterService>();
  weapons::WeaponComponentData data;
  data.ShotData = shot;
  data.Updater = updater.get();
  auto tow = engine::GameObject::Create("Tow")->AddComponent<weapons::TankTow>();
  tow->Initialize(data);
  EXPECT_FALSE(tank->IsMovementBlocked()) << "the frozen tank's lock is lifted";
  EXPECT_TRUE(tank->motionController->IsTowed());
  const float startX = tank->GetTransform().GetPosition().x;
  // The tow is moved 2 units to the right and 5 up. Only x is compared, because the tank follows
  // along the ground and not into the air.
  tow->GetTransform().SetPosition({startX + 2.0f, 5.0f, 0.0f});
  // A single fixed step has to bring the tank over, so the tow places it and does not let it drive
  // there.
  updater->CustomFixedUpdate(kStep);
  EXPECT_NEAR(tank->GetTransform().GetPosition().x, startX + 2.0f, 0.3f) << "dragged along";
  tow->Deinitialize();
  EXPECT_FALSE(tank->motionController->IsTowed());

  auto mover = engine::GameObject::Create("Magnet")->AddComponent<weapons::TankMover>();
  // The tank has just been towed to about startX + 2, so the magnet at startX - 3 lies roughly 5
  // units to its left.
  mover->GetTransform().SetPosition({startX - 3.0f, 1.0f, 0.0f});
  auto reporter = engine::GameObject::Create("Hull")->AddComponent<foundation::CollisionReporter2D>();
  // The mover is given reporters and not tanks, so it reaches the tank through the target set
  // here.
  reporter->SetTarget(tank);
  mover->MoveTanks({reporter});
  EXPECT_EQ(State(*tank), "move_state");
  // Takes the same reporters as the start did. Without this call the forced move would go on,
  // since it needs no fuel to continue.
  mover->StopTanks({reporter});
  EXPECT_EQ(State(*tank), "idle_state");
}

}  // namespace
}  // namespace quillmoor::vehicles
