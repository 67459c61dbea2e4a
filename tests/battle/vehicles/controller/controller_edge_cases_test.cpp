// The vehicle controller's edge cases on a real ground with the battle's hubs: refused and
// swallowed moves, forced moves, blocking, damage while driving, facing, weapon changes and their
// previews' depth, the move dust, the shooting failures and the narrow faces others hold.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../weapons/shots/shots_test_support.h"
#include "battle/level/anchors.h"
#include "battle/level/feedback_events.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_interfaces.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/frame_loop.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::vehicles {
namespace {

using weapons::testing::kStep;

constexpr int kVehicleLayer = 9;
constexpr float kVehicleZ = -1.0f;
constexpr float kDottyZ = -3.0f;
constexpr float kLinearZ = -5.0f;

// A box-collider skin reporting to the controller, with an effects registry that records ids.
class EffectsSkin final : public engine::Component, public IControllerSkin, public ISkinEffects {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<EffectsSkin>(*this); }

  VehicleDirection Direction() const override { return direction; }
  void SetDirection(VehicleDirection value) override { direction = value; }
  void TurnMuzzle(engine::Vector2) override {}
  engine::Transform* WeaponSpawnAnchor() const override { return nullptr; }
  engine::Transform* PointerAnchor() const override { return nullptr; }
  engine::Collider2D* Collider() const override { return collider.get(); }
  void ReportCollisionsTo(const std::shared_ptr<engine::Component>& target) override {
    GetGameObject().SetLayer(kVehicleLayer);
    collider = GetGameObject().AddComponent<engine::BoxCollider2D>();
    collider->SetSize({1.0f, 1.0f});
    collider->SetOffset({0.0f, 0.5f});
    GetGameObject().AddComponent<foundation::CollisionReporter2D>()->SetTarget(target);
  }
  std::shared_ptr<engine::GameObject> ExplosionTemplate() const override { return nullptr; }
  const VehicleDeathConfig* DeathConfig() const override { return nullptr; }
  void PlayIdleAnimation() override {}
  void PlayMoveAnimation() override {}
  void PlayStopAnimation(MovementDirection) override {}
  void PlayShootAnimation() override {}
  void Bounce() override {}
  void Shake(int, int) override {}
  void ResetShake() override {}
  void SetFrozen(bool value) override { frozen = value; }
  void SetVisible(bool) override {}
  void Deinitialize() override {}

  void SpawnEffects(const std::string& effectId) override { spawned.push_back(effectId); }
  void StopEffects(const std::string& effectId) override { stopped.push_back(effectId); }
  void KillEffects(const std::string&) override {}

  VehicleDirection direction = VehicleDirection::Right;
  std::shared_ptr<engine::BoxCollider2D> collider;
  std::vector<std::string> spawned;
  std::vector<std::string> stopped;
  bool frozen = false;
};

// Counts its (de)initializations and records the depth its parts would take.
class RecordingTrajectory final : public BaseAimTrajectory {
 public:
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
  void UpdateTrajectory(float) override { partsZ = WithAnchorZ(AimSource()->AimStartPoint()).z; }
  void HideCompletely() override {}
};

// Refuses every move to the left.
class RightOnly final : public IMoveDirectionDelegate {
 public:
  bool IsDirectionEnabled(float direction) const override { return direction > 0.0f; }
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

// What each tank's events raised.
struct Raised {
  int moveStarted = 0;
  int moveFinished = 0;
  int fuelRanOut = 0;
  int blockingChanged = 0;
  int killed = 0;
};

class ControllerEdgeCasesTest : public weapons::testing::ShotPipelineTest {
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
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr&) { ++shots_; });
    anchors_.Register(level::AnchorType::Vehicle, kVehicleZ);
    anchors_.Register(level::AnchorType::OverTerrain, kDottyZ);
    anchors_.Register(level::AnchorType::UnderVehicle, kLinearZ);
    common_ = std::make_shared<VehicleCommonData>();
    common_->MotionBounds = terrain_->BoundsHolder()->LevelBounds();
    common_->MotionResolver = &terrain_->GetMotionResolver();
    deathExplosion_ = engine::GameObject::CreateDetached("Death Explosion");
    auto indent = deathExplosion_->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
    deathExplosion_->AddComponent<terrain::Explosion>()->indent = indent;
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<EffectsSkin>();
  }

  void TearDown() override {
    for (auto& tank : tanks_) tank->Deinitialize();
    tanks_.clear();
    engine::FrameLoop::RemoveHook(update_hook_);
    engine::FrameLoop::RemoveHook(fixed_hook_);
    engine::FrameLoop::ResetAccumulator();
    ShotPipelineTest::TearDown();
  }

  // A tank as the controller template wires it, prepared and initialized at ground x, with a
  // dotted pair (previews at kDottyZ) and a linear pair (at kLinearZ).
  std::shared_ptr<TankController> MakeTank(float x, VehicleDirection direction,
                                           const std::vector<std::string>& weaponNames = {"arc_shell"}) {
    auto object = engine::GameObject::Create("Tank");
    object->AddComponent<terrain::SplinePathMotion>();
    object->AddComponent<terrain::SplinePathComplexRotation>();
    auto motion = object->AddComponent<TankMotionController>();
    auto push = object->AddComponent<VehiclePushController>();
    push->targetCastLayer = 1u;
    auto inventories = object->AddComponent<WeaponsInventoriesContainer>();
    inventories->Inventories().push_back({InventoryType::Static, object->AddComponent<StaticInventory>()});
    auto aim = engine::GameObject::Create("Aim", &object->GetTransform());
    auto dotty = aim->AddComponent<RecordingTrajectory>();
    dotty->SetAnchorType(level::AnchorType::OverTerrain);
    auto linear = aim->AddComponent<RecordingTrajectory>();
    linear->SetAnchorType(level::AnchorType::UnderVehicle);
    auto trajectories = aim->AddComponent<AimTrajectoriesContainer>();
    trajectories->SetTrajectories({{TrajectoryViewType::Dotty, aim->AddComponent<DottyAimHandler>(), dotty},
                                   {TrajectoryViewType::Linear, aim->AddComponent<LinearAimHandler>(), linear}});
    auto tank = object->AddComponent<TankController>();
    tank->aimTrajectoriesContainer = trajectories;
    tank->weaponsInventoriesContainer = inventories;
    tank->motionController = std::static_pointer_cast<VehicleMotionController>(motion);
    tank->fuelController = object->AddComponent<VehicleFuelController>();
    tank->pushController = push;
    tank->pushReceiver = object->AddComponent<VehiclePushReceiver>();
    tank->damageReceiver = object->AddComponent<VehicleDamageReceiver>();
    tank->explosionTemplate = deathExplosion_;
    tank->Prepare(1, 0, ActorType::Player, MakeData(x, direction, weaponNames), Services(), {});
    tank->Initialize();
    engine::PhysicsWorld::SyncTransforms();
    tanks_.push_back(tank);
    return tank;
  }

  std::shared_ptr<TankData> MakeData(float x, VehicleDirection direction, const std::vector<std::string>& weaponNames) {
    auto config =
        std::make_shared<TankConfig>(VehicleConfigFields{.id = "tank"}, TankConfigAssets{}, InventoryType::Static);
    config->SetSettingsService(&tank_settings_);
    auto data = std::make_shared<TankData>();
    data->Id = "tank";
    data->StartPosition = (x - kGroundLeft) / (kGroundRight - kGroundLeft);
    data->Direction = direction;
    data->CommonData = common_;
    data->SkinTemplate = skinTemplate_;
    data->SetConfig(config);
    data->SetBaseParameters(100, 100, nullptr);
    std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
    for (const auto& name : weaponNames) {
      auto weaponConfig = std::make_shared<weapons::WeaponConfig>("cannon", "cannon", "", "");
      weaponConfig->SetSettingsService(settings_.get());
      weapons.push_back(std::make_shared<weapons::WeaponData>(
          weaponConfig, std::make_shared<weapons::WeaponAssets>(Template(name)->GetGameObjectPtr()), nullptr));
    }
    data->SetWeapons(weapons);
    return data;
  }

  VehicleInitializationData Services() {
    VehicleInitializationData init;
    init.LevelFlowEvents = &flow_;
    init.FeedbackEvents = &feedback_;
    init.TerrainEvents = &terrain_events_;
    init.ColorScheme = &scheme_;
    init.Anchors = &anchors_;
    init.Updater = updater_;
    return init;
  }

  static Raised& Listen(VehicleController& tank, Raised& raised) {
    auto& events = tank.ReadOnlyVehicleEvents();
    events.SubscribeOnMoveStarted([&raised] { ++raised.moveStarted; });
    events.SubscribeOnMoveFinished([&raised] { ++raised.moveFinished; });
    events.SubscribeOnFuelRanOut([&raised] { ++raised.fuelRanOut; });
    events.SubscribeOnMovementBlockingChanged([&raised] { ++raised.blockingChanged; });
    events.SubscribeOnVehicleKilled([&raised](VehicleController&) { ++raised.killed; });
    return raised;
  }

  static EffectsSkin& Skin(const VehicleController& tank) { return dynamic_cast<EffectsSkin&>(*tank.CurrentSkin()); }
  static std::string State(const TankController& tank) { return tank.TypedFlow()->CurrentStateAlias(); }
  static RecordingTrajectory& Preview(const VehicleController& tank, TrajectoryViewType type) {
    return dynamic_cast<RecordingTrajectory&>(*tank.aimTrajectoriesContainer->GetTrajectoryByType(type).aimTrajectory);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(kStep);
  }

  TankSettings tank_settings_;
  level::FeedbackEvents feedback_;
  level::AnchorsContainer anchors_;
  std::shared_ptr<VehicleCommonData> common_;
  std::shared_ptr<engine::GameObject> deathExplosion_;
  std::shared_ptr<engine::GameObject> skinTemplate_;
  std::vector<std::shared_ptr<TankController>> tanks_;
  int shots_ = 0;
  int update_hook_ = 0;
  int fixed_hook_ = 0;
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
    Listen(*tank, raised);
    EXPECT_FALSE(tank->TryToStartMove(-1.0f));
    EXPECT_EQ(raised.moveStarted, 0);
    EXPECT_EQ(raised.fuelRanOut, 0);
    EXPECT_EQ(State(*tank), c.state);
  }
  // The delegate refuses only its direction; the reset allows every direction again.
  auto tank = MakeTank(5.0f, VehicleDirection::Right);
  tank->SetMoveDirectionCheck(&rightOnly);
  EXPECT_FALSE(tank->TryToStartMove(-1.0f));
  tank->ResetMoveDirectionCheck();
  EXPECT_TRUE(tank->TryToStartMove(-1.0f));
  EXPECT_EQ(State(*tank), "move_state");
}

TEST_F(ControllerEdgeCasesTest, AMoveDuringAPushIsAnnouncedButThePushStateKeepsTheFlow) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right);
  Raised raised;
  Listen(*tank, raised);
  const engine::Vector3 at = tank->GetTransform().GetPosition();
  tank->pushReceiver->RequestPush(6.0f, {at.x - 1.0f, at.y}, 1.0f);
  ASSERT_EQ(State(*tank), "push_state");

  EXPECT_TRUE(tank->TryToStartMove(-1.0f));
  EXPECT_EQ(raised.moveStarted, 1);
  EXPECT_EQ(tank->MovementDirection(), MovementDirection::Left) << "the speed direction is set";
  EXPECT_EQ(State(*tank), "push_state");
  for (int i = 0; i < 300 && State(*tank) == "push_state"; ++i) Frames(1);
  EXPECT_EQ(State(*tank), "idle_state") << "the landing goes to idle; the swallowed move does not start";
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

  tank->ApplyFatalDamage();
  EXPECT_EQ(raised.moveFinished, 1);
  EXPECT_EQ(State(*tank), "idle_state");
  EXPECT_TRUE(tank->IsReadyToDie());
  EXPECT_FALSE(tank->IsDead());
  EXPECT_FALSE(tank->IsAlive());
  EXPECT_EQ(raised.killed, 0);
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
  for (const Case& c : {Case{"some fuel", 0.6f, false}, Case{"empty, blocked, right only", 0.0f, true}}) {
    SCOPED_TRACE(c.name);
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
    hook->GetTransform().SetPosition({startX - 3.0f, 1.0f, 0.0f});

    tank->StartForcedMove(engine::Handle<engine::Transform>(
        std::static_pointer_cast<engine::Transform>(hook->GetTransform().shared_from_this())));
    EXPECT_EQ(State(*tank), "move_state");
    Frames(static_cast<int>(1.0f / kStep));
    EXPECT_LT(tank->GetTransform().GetPosition().x, startX - 1.0f) << "dragged towards the hook";
    EXPECT_EQ(tank->CurrentFuelAmount(), c.fuel);
    tank->FinishForcedMove();
    EXPECT_EQ(State(*tank), "idle_state");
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
    EXPECT_EQ(skin.stopped, (std::vector<std::string>{"Dust_Left_Effect", "Dust_Right_Effect"}));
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
  const std::vector<Case> cases{
      {{0.0f, 1.0f}, VehicleDirection::Right},   {{0.0f, -1.0f}, VehicleDirection::Right},
      {{-0.001f, 1.0f}, VehicleDirection::Left}, {{0.5f, 0.5f}, VehicleDirection::Right},
      {{-0.5f, -0.2f}, VehicleDirection::Left},
  };
  auto tank = MakeTank(0.0f, VehicleDirection::Left);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.aim.x << ", " << c.aim.y);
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
  ASSERT_EQ(tank->CurrentAimTrajectory(), &dotty);

  // Controls off: the change leaves the current pair and both previews alone.
  inventory.SelectNextWeaponLast();
  ASSERT_EQ(inventory.SelectedWeaponTemplate()->TrajectoryViewType(), TrajectoryViewType::Linear);
  EXPECT_EQ(tank->CurrentAimTrajectory(), &dotty);
  EXPECT_EQ(dotty.initialized + dotty.deinitialized + linear.initialized + linear.deinitialized, 0);

  // Controls on: the change moves to the new pair at once and the world aim's direction survives.
  inventory.SelectCurrentWeapon();
  tank->SetIsAimVisible(true);
  tank->SetIsControlsEnabled(true);
  ASSERT_EQ(tank->CurrentAimTrajectory(), &dotty);
  tank->SetAim({0.36f, 0.48f});
  ASSERT_NEAR(tank->AimVector().x, 0.36f, 1e-4f);
  const int dottyDeinitialized = dotty.deinitialized;
  inventory.SelectNextWeaponLast();
  EXPECT_EQ(tank->CurrentAimTrajectory(), &linear);
  EXPECT_EQ(dotty.deinitialized, dottyDeinitialized + 1);
  EXPECT_EQ(linear.SelectedWeapon(), inventory.SelectedWeaponTemplate().get());
  EXPECT_EQ(linear.AlphaMultiplier(), 1.0f) << "shown at once";
  EXPECT_NEAR(tank->AimVector().x, 0.6f, 1e-4f) << "the linear handler aims at full strength";
  EXPECT_NEAR(tank->AimVector().y, 0.8f, 1e-4f);
}

TEST_F(ControllerEdgeCasesTest, EveryPreviewTakesTheDepthOfItsAnchorType) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right, {"arc_shell", "laser_beam"});
  ASSERT_FLOAT_EQ(tank->AimStartPoint().z, kVehicleZ);
  tank->SetIsAimVisible(true);
  tank->SetIsControlsEnabled(true);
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
    ~Restore() { weapon->SetSpawnPointType(type); }
  } restore{weapon, weapon->SpawnPointType()};
  weapon->SetSpawnPointType(weapons::WeaponSpawnPointType::None);
  tank->RequestShot();
  try {
    tank->DoShot();
    ADD_FAILURE() << "a weapon without a spawn point was shot";
  } catch (const weapons::WeaponException& error) {
    EXPECT_STREQ(error.what(), "Invalid weapon spawn point type: None");
  }
  EXPECT_EQ(shots_, 0);
}

// A mine goes off on the first hit whose target carries the mine trigger: past the ground it
// grazes, on the tank's collider.
TEST_F(ControllerEdgeCasesTest, AMineGoesOffOnTheTank) {
  auto tank = MakeTank(5.0f, VehicleDirection::Left);
  const float tankX = tank->GetTransform().GetPosition().x;
  const float groundY = GroundHeight(0.0f);
  std::vector<engine::RaycastHit2D> hits;
  engine::PhysicsWorld::CircleCastAll({0.0f, groundY + 0.3f}, 0.4f, {1.0f, 0.0f}, 10.0f,
                                      engine::ContactFilter2D::NoFilter(), hits);
  ASSERT_GE(hits.size(), 2u);
  ASSERT_NE(hits.front().collider, Skin(*tank).Collider()) << "the ground comes first";

  auto mine = engine::GameObject::Create("Mine")->AddComponent<weapons::MineCollisionResolver>();
  std::vector<engine::Vector2> contacts;
  mine->OnCollided().AddListener([&](const weapons::ContactData& contact) { contacts.push_back(contact.Point()); });
  mine->ResolveCollisions(weapons::CollisionData{&hits});
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_NEAR(contacts[0].x, tankX - 0.5f, 0.05f);
}

TEST_F(ControllerEdgeCasesTest, TheIdsAreEmptyWithoutDataAndTheDataCanBeSetAndCleared) {
  auto controller = engine::GameObject::Create("Bare")->AddComponent<TankController>();
  EXPECT_EQ(controller->VehicleId(), "");
  EXPECT_EQ(controller->SkinId(), "");
  auto data = MakeData(0.0f, VehicleDirection::Right, {"arc_shell"});
  data->SkinId = "skin";
  controller->SetData(data);
  EXPECT_EQ(controller->Data(), data);
  EXPECT_EQ(controller->VehicleId(), "tank");
  EXPECT_EQ(controller->SkinId(), "skin");
  controller->SetData(nullptr);
  EXPECT_EQ(controller->VehicleId(), "");
}

TEST_F(ControllerEdgeCasesTest, ASetInventoryTakesOverTheWeaponChanges) {
  auto tank = MakeTank(0.0f, VehicleDirection::Right, {"arc_shell", "laser_beam"});
  auto previous = std::dynamic_pointer_cast<BaseWeaponsInventory>(tank->WeaponsInventory()->shared_from_this());
  auto replacement = tank->GetGameObject().AddComponent<StaticInventory>();
  InventoryWeaponList weapons;
  for (const auto& data : tank->Data()->Weapons())
    weapons.push_back(std::make_shared<InventoryWeapon>(data, false, settings::GameMode::Common));
  replacement->Initialize(std::move(weapons));
  tank->SetWeaponsInventory(replacement);
  EXPECT_EQ(tank->WeaponsInventory(), replacement.get());
  tank->SetIsControlsEnabled(true);
  auto& dotty = Preview(*tank, TrajectoryViewType::Dotty);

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
  EXPECT_EQ(health.CurrentHealthPoints(), 70);
  EXPECT_EQ(health.MaxHealthPoints(), 100);
  EXPECT_EQ(&health.ReadOnlyVehicleEvents(), &tank->ReadOnlyVehicleEvents());

  const IWeaponInventoryHolder& holder = *tank;
  EXPECT_TRUE(holder.CanReceiveWeapons());
  EXPECT_TRUE(holder.IsBoxWeaponsEmpty());
  EXPECT_EQ(holder.WeaponsInventory(), tank->WeaponsInventory());

  IVehicleFollower& follower = *tank;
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
  EXPECT_NE(dynamic_cast<const weapons::IMineTrigger*>(tank.get()), nullptr);
}

}  // namespace
}  // namespace quillmoor::vehicles
