// Two tanks facing each other on a sampled ground, with the battle's real hubs, terrain and weapons
// manager: shooting, damage, death and the tank flow's transitions.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../weapons/shots/shots_test_support.h"
#include "battle/level/feedback_events.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/graves/tank_grave_data.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/aiming/aim_exceptions.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "engine/core/frame_loop.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::vehicles {
namespace {

using weapons::testing::kStep;

// The ground's colliders stay on the default layer; vehicles sit on their own so that a push lands
// on the ground, not on the vehicle itself.
constexpr int kVehicleLayer = 9;

// A skin with a box collider that reports to the controller.
class TestSkin final : public engine::Component, public IControllerSkin {
 public:
  TestSkin() = default;
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<TestSkin>(*this); }

  VehicleDirection Direction() const override { return direction; }
  void SetDirection(VehicleDirection value) override { direction = value; }
  void TurnMuzzle(engine::Vector2) override {}
  engine::Transform* WeaponSpawnAnchor() const override { return gun ? &gun->GetTransform() : nullptr; }
  engine::Transform* PointerAnchor() const override { return nullptr; }
  engine::Collider2D* Collider() const override { return collider.get(); }
  void ReportCollisionsTo(const std::shared_ptr<engine::Component>& target) override {
    GetGameObject().SetLayer(kVehicleLayer);
    collider = GetGameObject().AddComponent<engine::BoxCollider2D>();
    collider->SetSize({1.0f, 1.0f});
    collider->SetOffset({0.0f, 0.5f});
    GetGameObject().AddComponent<foundation::CollisionReporter2D>()->SetTarget(target);
    gun = engine::GameObject::Create("Gun", &GetTransform());
    gun->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
  }
  std::shared_ptr<engine::GameObject> ExplosionTemplate() const override { return nullptr; }
  const VehicleDeathConfig* DeathConfig() const override { return &deathConfig; }
  void PlayIdleAnimation() override { ++idleAnimations; }
  void PlayMoveAnimation() override {}
  void PlayStopAnimation(MovementDirection) override { ++stopAnimations; }
  void PlayShootAnimation() override {}
  void Bounce() override {}
  void Shake(int, int) override { ++shakes; }
  void ResetShake() override {}
  void SetFrozen(bool) override {}
  void SetVisible(bool value) override { visible = value; }
  void Deinitialize() override {}

  VehicleDirection direction = VehicleDirection::Right;
  VehicleDeathConfig deathConfig;
  std::shared_ptr<engine::BoxCollider2D> collider;
  std::shared_ptr<engine::GameObject> gun;
  int idleAnimations = 0;
  int stopAnimations = 0;
  int shakes = 0;
  bool visible = true;
};

class SilentTrajectory final : public BaseAimTrajectory {
 protected:
  void UpdateTrajectory(float) override {}
  void HideCompletely() override {}
};

class TankSettings final : public settings::ExternalGameSettingsService {
 public:
  TankSettings() {
    tank.SpeedJson = 4.0f;
    tank.StartFuelAmountJson = 1.0f;
    tank.FuelReductionRatioJson = 1.0f;
    tank.BaseTankHealthJson = 100;
    tank.ArmorMultiplierJson = 0.0f;
  }
  const settings::ExternalTankConfig& GetTankConfig(const std::string&, bool) override { return tank; }
  settings::ExternalTankConfig tank;
};

struct TankOptions {
  float armor = 0.0f;
  int health = 100;
  // Weapon templates under content/templates/weapons, in inventory order.
  std::vector<std::string> weapons{"arc_shell"};
  // The preview kinds the aim container serves, each with its own handler and preview.
  std::vector<TrajectoryViewType> previews{TrajectoryViewType::Dotty, TrajectoryViewType::Linear};
};

class TankControllerTest : public weapons::testing::ShotPipelineTest {
 protected:
  void SetUp() override {
    ShotPipelineTest::SetUp();
    engine::FrameLoop::ResetAccumulator();
    update_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::Update, 0, [this] {
      updater_->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
    });
    fixed_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::FixedUpdate, 0, [this] {
      updater_->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
    });
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr& shot) { shots_.push_back(shot); });
    common_ = std::make_shared<VehicleCommonData>();
    common_->MotionBounds = terrain_->BoundsHolder()->LevelBounds();
    common_->MotionResolver = &terrain_->GetMotionResolver();
    deathExplosion_ = engine::GameObject::CreateDetached("Death Explosion");
    auto indent = deathExplosion_->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
    indent->SetRadius(1.5f);
    deathExplosion_->AddComponent<terrain::Explosion>()->indent = indent;
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<TestSkin>();
  }

  void TearDown() override {
    for (auto& tank : tanks_) tank->Deinitialize();
    tanks_.clear();
    engine::FrameLoop::RemoveHook(update_hook_);
    engine::FrameLoop::RemoveHook(fixed_hook_);
    engine::FrameLoop::ResetAccumulator();
    ShotPipelineTest::TearDown();
  }

  // A tank as its controller template wires it, prepared and initialized, at ground x.
  std::shared_ptr<TankController> MakeTank(const std::string& id, float x, VehicleDirection direction, int team,
                                           const TankOptions& options = {}) {
    auto object = engine::GameObject::Create("Tank");
    object->AddComponent<terrain::SplinePathMotion>();
    object->AddComponent<terrain::SplinePathComplexRotation>();
    auto motion = object->AddComponent<TankMotionController>();
    auto fuel = object->AddComponent<VehicleFuelController>();
    auto push = object->AddComponent<VehiclePushController>();
    push->targetCastLayer = 1u;
    auto pushReceiver = object->AddComponent<VehiclePushReceiver>();
    auto damage = object->AddComponent<VehicleDamageReceiver>();
    auto inventories = object->AddComponent<WeaponsInventoriesContainer>();
    inventories->Inventories().push_back({InventoryType::Static, object->AddComponent<StaticInventory>()});
    auto aim = engine::GameObject::Create("Aim", &object->GetTransform());
    auto trajectories = aim->AddComponent<AimTrajectoriesContainer>();
    std::vector<TrajectoryByType> pairs;
    for (const TrajectoryViewType kind : options.previews)
      pairs.push_back({kind, aim->AddComponent<DottyAimHandler>(), aim->AddComponent<SilentTrajectory>()});
    trajectories->SetTrajectories(std::move(pairs));
    auto tank = object->AddComponent<TankController>();
    tank->aimTrajectoriesContainer = trajectories;
    tank->weaponsInventoriesContainer = inventories;
    tank->motionController = std::static_pointer_cast<VehicleMotionController>(motion);
    tank->fuelController = fuel;
    tank->pushController = push;
    tank->pushReceiver = pushReceiver;
    tank->damageReceiver = damage;
    tank->explosionTemplate = deathExplosion_;

    auto config =
        std::make_shared<TankConfig>(VehicleConfigFields{.id = id}, TankConfigAssets{}, InventoryType::Static);
    config->SetSettingsService(&tank_settings_);
    auto data = std::make_shared<TankData>();
    data->Id = id;
    data->StartPosition = (x - kGroundLeft) / (kGroundRight - kGroundLeft);
    data->Direction = direction;
    data->CommonData = common_;
    data->SkinTemplate = skinTemplate_;
    data->SetConfig(config);
    data->SetBaseParameters(options.health, 100, nullptr);
    data->SetMultipliers(std::nullopt, options.armor, std::nullopt);
    std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
    for (const auto& name : options.weapons) {
      auto weaponConfig = std::make_shared<weapons::WeaponConfig>("cannon", "cannon", "", "");
      weaponConfig->SetSettingsService(settings_.get());
      weapons.push_back(std::make_shared<weapons::WeaponData>(
          weaponConfig, std::make_shared<weapons::WeaponAssets>(Template(name)->GetGameObjectPtr()), nullptr));
    }
    data->SetWeapons(weapons);

    VehicleInitializationData init;
    init.LevelFlowEvents = &flow_;
    init.FeedbackEvents = &feedback_;
    init.TerrainEvents = &terrain_events_;
    init.ColorScheme = &scheme_;
    init.Updater = updater_;
    tank->Prepare(team, 0, ActorType::Player, data, init, {});
    tank->Initialize();
    engine::PhysicsWorld::SyncTransforms();
    tanks_.push_back(tank);
    return tank;
  }

  static TestSkin& Skin(const VehicleController& tank) { return dynamic_cast<TestSkin&>(*tank.CurrentSkin()); }
  static std::string State(const TankController& tank) { return tank.TypedFlow()->CurrentStateAlias(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(kStep);
  }

  // Aims `shooter` so that its shell comes down at `targetX` (45 degrees, strength by bisection).
  void AimAt(VehicleController& shooter, float targetX) {
    const engine::Vector3 start = shooter.AimStartPoint();
    const float side = targetX > start.x ? 1.0f : -1.0f;
    float low = 0.2f, high = 1.0f;
    for (int i = 0; i < 30; ++i) {
      const float mid = 0.5f * (low + high);
      const engine::Vector2 aim{side * mid * 0.7071f, mid * 0.7071f};
      const float landing = PredictedLanding("cannon", {start.x, start.y}, aim).x;
      (std::abs(landing - start.x) < std::abs(targetX - start.x) ? low : high) = mid;
    }
    const float strength = 0.5f * (low + high);
    shooter.SetAim({side * strength * 0.7071f, strength * 0.7071f});
  }

  TankSettings tank_settings_;
  level::FeedbackEvents feedback_;
  std::shared_ptr<VehicleCommonData> common_;
  std::shared_ptr<engine::GameObject> deathExplosion_;
  std::shared_ptr<engine::GameObject> skinTemplate_;
  std::vector<std::shared_ptr<TankController>> tanks_;
  std::vector<weapons::ShotDataPtr> shots_;
  int update_hook_ = 0;
  int fixed_hook_ = 0;
};

TEST_F(TankControllerTest, FireBuildsTheFirstIterationAndTheShellDamagesTheOpponentThroughItsArmour) {
  // The same shot at an unarmoured and a half-armoured opponent, whose health is deep enough that
  // clamping to it never hides the armour.
  struct Case {
    float armor;
    int taken = 0;
  };
  std::vector<Case> cases{{0.0f}, {0.5f}};
  for (auto& c : cases) {
    auto shooter = MakeTank("shooter", -8.0f, VehicleDirection::Right, 1);
    auto target = MakeTank("target", 8.0f, VehicleDirection::Left, 2, {.armor = c.armor, .health = 1000});
    AimAt(*shooter, target->GetTransform().GetPosition().x);
    int ready = 0;
    shooter->ReadOnlyVehicleEvents().SubscribeOnShotReady([&](VehicleController&) { ++ready; });
    shooter->RequestShot();
    EXPECT_TRUE(shooter->HasShootRequest);
    EXPECT_EQ(ready, 1);
    shots_.clear();
    shooter->DoShot();
    EXPECT_FALSE(shooter->HasShootRequest);
    EXPECT_EQ(State(*shooter), "idle_state");

    ASSERT_EQ(shots_.size(), 1u);
    const auto& shot = *shots_.front();
    EXPECT_EQ(shot.Shooter(), shooter->AsShooter().get());
    EXPECT_EQ(shot.WeaponId(), "cannon");
    EXPECT_EQ(shot.BaseVehicleDamage(), 100);
    EXPECT_FALSE(shot.IgnoreShooterCollider());
    ASSERT_EQ(shot.Iterations().size(), 1u);
    EXPECT_EQ(shot.Iterations()[0]->IterationNumber(), 1);
    EXPECT_EQ(shot.Iterations()[0]->CameraPriority(), 2000);
    EXPECT_EQ(shot.Iterations()[0]->AimVector().x, shooter->AimVector().x);

    const std::size_t explosionsBefore = explosions_.size();
    ASSERT_GT(StepUntilCompleted(), 0) << "the shell flies and the shot completes";
    ASSERT_EQ(explosions_.size(), explosionsBefore + 1);
    EXPECT_NEAR(explosions_.back().x, target->GetTransform().GetPosition().x, 1.0f) << "it came down on the target";
    c.taken = 1000 - target->CurrentHealthPoints();
    EXPECT_EQ(shooter->CurrentHealthPoints(), 100) << "the shell left its own tank unharmed";
    EXPECT_EQ(Skin(*target).shakes, 1);
    // The blast threw the target, which came down and sat on the ground again within the shot.
    EXPECT_EQ(target->pushController->LastPushEnd(), PushEnd::Landed);
    EXPECT_EQ(State(*target), "idle_state");
    const engine::Vector3 seat = target->GetTransform().GetPosition();
    EXPECT_NEAR(seat.y, GroundHeight(seat.x), 0.05f);
    for (auto& tank : tanks_) {
      tank->Deinitialize();
      engine::DestroyImmediate(tank->GetGameObject());
    }
    tanks_.clear();
  }
  ASSERT_GT(cases[0].taken, 0);
  const int full = cases[0].taken;
  EXPECT_EQ(cases[1].taken, full - static_cast<int>(std::ceil(0.5f * static_cast<float>(full))));
}

TEST_F(TankControllerTest, AShellThatEmptiesTheOpponentLeavesItReadyToDieUntilItsKillRunsTheDeath) {
  auto shooter = MakeTank("shooter", -8.0f, VehicleDirection::Right, 1);
  auto target = MakeTank("target", 8.0f, VehicleDirection::Left, 2, {.health = 30});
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
  EXPECT_EQ(State(*target), "idle_state");
  EXPECT_FALSE(target->CanReceiveWeapons());

  // As the team does once the shot is over: every vehicle ready to die is killed.
  for (auto& tank : tanks_)
    if (tank->IsReadyToDie()) tank->Kill();
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(shooter->IsDead());
  EXPECT_EQ(State(*target), "death_state");
  const std::size_t before = explosions_.size();
  Frames(static_cast<int>(1.7f / kStep));
  ASSERT_EQ(explosions_.size(), before + 1);
  EXPECT_NEAR(explosions_.back().x, target->GetTransform().GetPosition().x, 1e-3f);
  EXPECT_FALSE(Skin(*target).visible);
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
    std::shared_ptr<TankController> tank;
    ASSERT_NO_THROW(tank = MakeTank(c.name, 0.0f, VehicleDirection::Right, 1,
                                    {.weapons = {"cannon_shell"}, .previews = c.previews}));
    ASSERT_EQ(tank->WeaponsInventory()->SelectedWeaponTemplate()->TrajectoryViewType(), TrajectoryViewType::None);
    if (c.servesNone) {
      const auto pair = tank->aimTrajectoriesContainer->GetTrajectoryByType(TrajectoryViewType::None);
      EXPECT_EQ(tank->CurrentAimHandler(), pair.aimHandler.get());
      EXPECT_EQ(tank->CurrentAimTrajectory(), pair.aimTrajectory.get());
      continue;
    }
    EXPECT_EQ(tank->CurrentAimHandler(), nullptr);
    EXPECT_EQ(tank->CurrentAimTrajectory(), nullptr);
    tank->SetAimVector({0.3f, 0.4f});
    tank->SetIsControlsEnabled(true);
    tank->SetIsAimVisible(true);
    tank->SetAim({-0.5f, 0.5f});
    tank->MoveAim({0.2f, 0.0f});
    Frames(2);
    EXPECT_EQ(tank->AimVector().x, 0.3f);
    EXPECT_EQ(tank->AimVector().y, 0.4f);
    shots_.clear();
    tank->RequestShot();
    tank->DoShot();
    ASSERT_EQ(shots_.size(), 1u);
    EXPECT_EQ(shots_[0]->Iterations()[0]->AimVector().x, 0.3f);
    EXPECT_EQ(shots_[0]->Iterations()[0]->AimVector().y, 0.4f);
  }
  // A flying weapon without its preview kind is still an authoring fault.
  try {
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
  const engine::Vector2 aim = tank->AimVector();

  inventory.SelectNextWeaponLast();
  ASSERT_EQ(inventory.SelectedWeaponTemplate()->TrajectoryViewType(), TrajectoryViewType::None);
  EXPECT_EQ(tank->CurrentAimHandler(), nullptr);
  EXPECT_EQ(tank->CurrentAimTrajectory(), nullptr);
  tank->SetAim({-0.9f, 0.1f});
  EXPECT_EQ(tank->AimVector().x, aim.x);
  EXPECT_EQ(tank->AimVector().y, aim.y);

  inventory.SelectCurrentWeapon();
  EXPECT_EQ(tank->CurrentAimHandler(), dotty.aimHandler.get());
  EXPECT_EQ(tank->CurrentAimTrajectory(), dotty.aimTrajectory.get());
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
  EXPECT_TRUE(tank->HasShootRequest) << "a tank without health cannot shoot";

  tank->Kill();
  EXPECT_EQ(killed, 1);
  EXPECT_TRUE(tank->IsDead());
  EXPECT_EQ(State(*tank), "death_state");
  const std::size_t before = explosions_.size();
  Frames(static_cast<int>(1.4f / kStep));
  EXPECT_EQ(explosions_.size(), before) << "the explosion waits for its delay";
  EXPECT_TRUE(Skin(*tank).visible);
  Frames(static_cast<int>(0.3f / kStep));
  ASSERT_EQ(explosions_.size(), before + 1);
  EXPECT_NEAR(explosions_.back().x, tank->GetTransform().GetPosition().x, 1e-3f);
  EXPECT_FALSE(Skin(*tank).visible);
  Frames(2);
  EXPECT_EQ(completed, 1);
  for (auto alias : {"to_move", "to_shoot", "to_push", "to_brake"}) {
    tank->TypedFlow()->ExecuteTransition(alias);
    EXPECT_EQ(State(*tank), "death_state") << alias;
  }
}

// With a graves module listening, the death waits for the grave; without one it completes by itself.
TEST_F(TankControllerTest, ADeathWithAGraveWaitsForTheGraveOnlyWhileAGravesModuleListens) {
  for (const bool listening : {true, false}) {
    SCOPED_TRACE(listening ? "graves module" : "no graves module");
    auto tank = MakeTank(listening ? "graved" : "ungraved", 5.0f, VehicleDirection::Left, 2);
    auto& skin = Skin(*tank);
    skin.deathConfig.hasGrave = true;
    skin.deathConfig.beforeCompleteDelay = 0.2f;
    int completed = 0;
    VehicleController* graveTarget = nullptr;
    const VehicleDeathConfig* graveConfig = nullptr;
    auto& events = tank->ReadOnlyVehicleEvents();
    events.SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
    if (listening)
      events.SubscribeOnVehicleGraveRequested([&](const terrain::TankGraveData& grave) {
        graveTarget = &grave.TargetVehicle();
        graveConfig = &grave.DeathConfig();
      });

    tank->ApplyFatalDamage();
    tank->Kill();
    Frames(static_cast<int>(3.0f / kStep));
    if (listening) {
      EXPECT_EQ(graveTarget, tank.get());
      EXPECT_EQ(graveConfig, &skin.deathConfig);
      EXPECT_EQ(completed, 0) << "the grave completes the death";
      tank->CompleteVehicleDeath();
    }
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TankControllerTest, AliasesTheCurrentStateLacksAreIgnored) {
  auto tank = MakeTank("tank", 0.0f, VehicleDirection::Right, 1);
  auto& flow = *tank->TypedFlow();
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
  EXPECT_THROW(flow.Build(), VehicleFlowException);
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
  const int stopsBefore = Skin(*tank).stopAnimations;

  ASSERT_TRUE(tank->TryToStartMove(1.0f));
  EXPECT_EQ(started, 1);
  Frames(static_cast<int>(0.5f / kStep));
  EXPECT_EQ(State(*tank), "move_state");
  Frames(static_cast<int>(1.0f / kStep));
  EXPECT_EQ(ranOut, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(State(*tank), "idle_state");
  EXPECT_EQ(Skin(*tank).stopAnimations, stopsBefore + 1);
  EXPECT_GT(tank->GetTransform().GetPosition().x, startX + 0.5f);
  EXPECT_FALSE(tank->TryToStartMove(1.0f)) << "an empty tank does not start";
  EXPECT_EQ(ranOut, 2);
  tank->RefreshFuel();
  tank->SetIsMovementBlocked(true);
  EXPECT_FALSE(tank->TryToStartMove(-1.0f));
  EXPECT_EQ(started, 1);
  tank->SetIsMovementBlocked(false);
  EXPECT_TRUE(tank->TryToStartMove(-1.0f));
  tank->FinishMove();
  EXPECT_EQ(State(*tank), "idle_state");
}

}  // namespace
}  // namespace quillmoor::vehicles
