#pragma once
// Tanks on the shot tests' flat ground with the battle's real hubs: a skin that records what the
// controller asks of it, a silent preview, the remote tank numbers, a tank wired in code as the
// controller template wires one (or built by the duel's builder from the content), and an updater
// driven by the frame loop so that stepped frames move, aim and kill the tanks. Header only: the
// test targets that include it link the vehicles library.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/level/feedback_events.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/custom_vehicle_config.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "engine/core/frame_loop.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::vehicles::testing {

// The ground's colliders stay on the default layer; vehicles sit on their own so that a push lands
// on the ground, not on the vehicle itself.
constexpr int kVehicleLayer = 9;

// A skin that records the animations, shakes, visibility, freezing and effects asked of it. Every
// copy builds its own parts when the controller adopts it; the options below are copied along.
class RecordingSkin final : public engine::Component, public IControllerSkin, public ISkinEffects {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<RecordingSkin>(*this); }

  VehicleDirection Direction() const override { return direction; }
  void SetDirection(VehicleDirection value) override { direction = value; }
  void TurnMuzzle(engine::Vector2) override {}
  engine::Transform* WeaponSpawnAnchor() const override { return gun ? &gun->GetTransform() : nullptr; }
  // A child named "PointerAnchor" when the template has one.
  engine::Transform* PointerAnchor() const override { return GetTransform().Find("PointerAnchor"); }
  engine::Collider2D* Collider() const override { return collider.get(); }
  void ReportCollisionsTo(const std::shared_ptr<engine::Component>& target) override {
    if (collides) {
      GetGameObject().SetLayer(kVehicleLayer);
      collider = GetGameObject().AddComponent<engine::BoxCollider2D>();
      collider->SetSize({1.0f, 1.0f});
      collider->SetOffset({0.0f, 0.5f});
      GetGameObject().AddComponent<foundation::CollisionReporter2D>()->SetTarget(target);
    }
    if (gunHeight) {
      gun = engine::GameObject::Create("Gun", &GetTransform());
      gun->GetTransform().SetLocalPosition({0.0f, *gunHeight, 0.0f});
    }
  }
  std::shared_ptr<engine::GameObject> ExplosionTemplate() const override { return nullptr; }
  const VehicleDeathConfig* DeathConfig() const override { return hasDeathConfig ? &deathConfig : nullptr; }
  void PlayIdleAnimation() override { ++idleAnimations; }
  void PlayMoveAnimation() override {}
  void PlayStopAnimation(MovementDirection) override { ++stopAnimations; }
  void PlayShootAnimation() override {}
  void Bounce() override {}
  void Shake(int, int) override { ++shakes; }
  void ResetShake() override {}
  void SetFrozen(bool value) override { frozen = value; }
  void SetVisible(bool value) override { visible = value; }
  void Deinitialize() override {}

  void SpawnEffects(const std::string& id) override {
    spawned.push_back(id);
    effects.push_back("spawn " + id);
  }
  void StopEffects(const std::string& id) override {
    stopped.push_back(id);
    effects.push_back("stop " + id);
  }
  void KillEffects(const std::string& id) override { effects.push_back("kill " + id); }

  // Options. A box collider on kVehicleLayer reporting to the controller.
  bool collides = true;
  // Set: a weapon spawn anchor this high above the skin.
  std::optional<float> gunHeight;
  // False: the skin has no death config of its own.
  bool hasDeathConfig = true;
  VehicleDeathConfig deathConfig;

  VehicleDirection direction = VehicleDirection::Right;
  std::shared_ptr<engine::BoxCollider2D> collider;
  std::shared_ptr<engine::GameObject> gun;
  int idleAnimations = 0;
  int stopAnimations = 0;
  int shakes = 0;
  bool visible = true;
  bool frozen = false;
  std::vector<std::string> spawned;
  std::vector<std::string> stopped;
  // Every effect call in order: "spawn <id>", "stop <id>", "kill <id>".
  std::vector<std::string> effects;
};

class SilentTrajectory final : public BaseAimTrajectory {
 public:
  // Nothing of its own to copy: a fresh preview.
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<SilentTrajectory>(); }

 protected:
  void UpdateTrajectory(float) override {}
  void HideCompletely() override {}
};

// A tank's remote numbers for every id; with `customTanks` set, its records are the custom tanks.
class TestTankSettings final : public settings::ExternalGameSettingsService {
 public:
  TestTankSettings() {
    tank.SpeedJson = 4.0f;
    tank.StartFuelAmountJson = 1.0f;
    tank.FuelReductionRatioJson = 1.0f;
    tank.BaseTankHealthJson = 100;
    tank.ArmorMultiplierJson = 0.0f;
  }
  const settings::ExternalTankConfig& GetTankConfig(const std::string&, bool) override { return tank; }
  settings::BaseExternalSettingsContainer* FindVehicleConfigsContainer(settings::VehicleType type,
                                                                       bool useDevSettings) override {
    if (customTanks.empty()) return ExternalGameSettingsService::FindVehicleConfigsContainer(type, useDevSettings);
    if (type != settings::VehicleType::Tank) return nullptr;
    if (!custom_tanks_) {
      CustomTankConfig reader({}, nullptr, "", "", InventoryType::Static);
      custom_tanks_ = reader.DeserializeContainer(customTanks);
    }
    return custom_tanks_.get();
  }

  settings::ExternalTankConfig tank;
  // A custom tanks file's text.
  std::string customTanks;

 private:
  std::shared_ptr<settings::BaseExternalSettingsContainer> custom_tanks_;
};

// The parts a tank is wired with besides the ones every tank has.
struct TankParts {
  // The preview kinds the aim container serves, each with a Dotty handler and a silent preview.
  std::vector<TrajectoryViewType> previews{TrajectoryViewType::Dotty};
  // Set: makes the container's pairs on the aim object instead of `previews`.
  std::function<std::vector<TrajectoryByType>(engine::GameObject& aim)> pairs;
  // The layers the push casts against.
  std::uint32_t pushLayers = 1u;
  std::shared_ptr<engine::GameObject> deathExplosion;
};

// Wires `object` as the controller template wires a tank (or another vehicle kind of the tank's
// parts): ground motion and rotation, drive, fuel, push, damage, a static inventory and an aim child
// with its container.
template <class Controller = TankController>
std::shared_ptr<Controller> WireVehicle(engine::GameObject& object, const TankParts& parts = {}) {
  auto pathMotion = object.AddComponent<terrain::SplinePathMotion>();
  auto pathRotation = object.AddComponent<terrain::SplinePathComplexRotation>();
  auto motion = object.AddComponent<TankMotionController>();
  motion->splinePathMotion = pathMotion;
  motion->splinePathRotation = pathRotation;
  auto fuel = object.AddComponent<VehicleFuelController>();
  auto push = object.AddComponent<VehiclePushController>();
  push->targetCastLayer = parts.pushLayers;
  auto pushReceiver = object.AddComponent<VehiclePushReceiver>();
  auto damage = object.AddComponent<VehicleDamageReceiver>();
  auto inventories = object.AddComponent<WeaponsInventoriesContainer>();
  inventories->Inventories().push_back({InventoryType::Static, object.AddComponent<StaticInventory>()});
  auto aim = engine::GameObject::Create("Aim", &object.GetTransform());
  std::vector<TrajectoryByType> pairs;
  if (parts.pairs) {
    pairs = parts.pairs(*aim);
  } else {
    for (const TrajectoryViewType kind : parts.previews)
      pairs.push_back({kind, aim->AddComponent<DottyAimHandler>(), aim->AddComponent<SilentTrajectory>()});
  }
  auto trajectories = aim->AddComponent<AimTrajectoriesContainer>();
  trajectories->SetTrajectories(std::move(pairs));

  auto tank = object.AddComponent<Controller>();
  tank->aimTrajectoriesContainer = trajectories;
  tank->weaponsInventoriesContainer = inventories;
  tank->motionController = std::static_pointer_cast<VehicleMotionController>(motion);
  tank->fuelController = fuel;
  tank->pushController = push;
  tank->pushReceiver = pushReceiver;
  tank->damageReceiver = damage;
  tank->explosionTemplate = parts.deathExplosion;
  return tank;
}

inline std::shared_ptr<TankController> WireTank(engine::GameObject& object, const TankParts& parts = {}) {
  return WireVehicle<TankController>(object, parts);
}

// What a wired tank is prepared with.
struct TankLoadout {
  std::string id = "tank";
  // World x on the ground.
  float x = 0.0f;
  VehicleDirection direction = VehicleDirection::Right;
  int team = 1;
  int order = 0;
  ActorType actor = ActorType::Player;
  int health = 100;
  // Set: the armour multiplier over the remote one.
  std::optional<float> armor;
  // Weapon templates under content/templates/weapons, in inventory order, all under the cannon's settings.
  std::vector<std::string> weapons{"arc_shell"};
  // Null: the fixture's skinTemplate_.
  std::shared_ptr<engine::GameObject> skinTemplate;
};

class TankFixture : public weapons::testing::ShotPipelineTest {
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
    common_ = std::make_shared<VehicleCommonData>();
    common_->MotionBounds = terrain_->BoundsHolder()->LevelBounds();
    common_->MotionResolver = &terrain_->GetMotionResolver();
  }

  void TearDown() override {
    ReleaseTanks();
    engine::FrameLoop::RemoveHook(update_hook_);
    engine::FrameLoop::RemoveHook(fixed_hook_);
    engine::FrameLoop::ResetAccumulator();
    ShotPipelineTest::TearDown();
  }

  // Deinitializes the tanks still standing and forgets them all.
  void ReleaseTanks() {
    for (auto& tank : tanks_)
      if (!tank->IsDestroyed()) tank->Deinitialize();
    tanks_.clear();
    for (auto& vehicle : other_vehicles_)
      if (!vehicle->IsDestroyed()) vehicle->Deinitialize();
    other_vehicles_.clear();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(weapons::testing::kStep);
  }

  // Along the ground, 0 at its left end and 1 at its right, of world x.
  static float StartPosition(float x) { return (x - kGroundLeft) / (kGroundRight - kGroundLeft); }

  // The battle's hubs a vehicle is initialized with.
  VehicleInitializationData BattleServices() {
    VehicleInitializationData init;
    init.LevelFlowEvents = &flow_;
    init.FeedbackEvents = &feedback_;
    init.TerrainEvents = &terrain_events_;
    init.ColorScheme = &scheme_;
    init.Updater = updater_;
    return init;
  }

  // The weapon of template `name` under the cannon's settings.
  std::shared_ptr<weapons::WeaponData> WeaponData(const std::string& name) const {
    auto config = std::make_shared<weapons::WeaponConfig>("cannon", "cannon", "", "");
    config->SetSettingsService(settings_.get());
    return std::make_shared<weapons::WeaponData>(
        config, std::make_shared<weapons::WeaponAssets>(Template(name)->GetGameObjectPtr()), nullptr);
  }

  std::shared_ptr<TankConfig> MakeTankConfig(const std::string& id) {
    auto config =
        std::make_shared<TankConfig>(VehicleConfigFields{.id = id}, TankConfigAssets{}, InventoryType::Static);
    config->SetSettingsService(&tank_settings_);
    return config;
  }

  std::shared_ptr<TankData> MakeTankData(const TankLoadout& loadout) {
    auto data = std::make_shared<TankData>();
    data->Id = loadout.id;
    data->StartPosition = StartPosition(loadout.x);
    data->Direction = loadout.direction;
    data->CommonData = common_;
    data->SkinTemplate = loadout.skinTemplate ? loadout.skinTemplate : skinTemplate_;
    data->SetConfig(MakeTankConfig(loadout.id));
    data->SetBaseParameters(loadout.health, 100, nullptr);
    if (loadout.armor) data->SetMultipliers(std::nullopt, *loadout.armor, std::nullopt);
    std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
    for (const auto& name : loadout.weapons) weapons.push_back(WeaponData(name));
    data->SetWeapons(weapons);
    return data;
  }

  // Prepares and initializes a wired tank; TearDown deinitializes it.
  template <class Controller>
  std::shared_ptr<Controller> ReadyTank(const std::shared_ptr<Controller>& tank, const TankLoadout& loadout,
                                        const VehicleInitializationData& init) {
    tank->Prepare(loadout.team, loadout.order, loadout.actor, MakeTankData(loadout), init, {});
    tank->Initialize();
    engine::PhysicsWorld::SyncTransforms();
    if constexpr (std::is_same_v<Controller, TankController>)
      tanks_.push_back(tank);
    else
      other_vehicles_.push_back(tank);
    return tank;
  }

  // The duel builder's services over this ground, with the content's tanks at 300 health.
  DuelTankServices DuelServices() {
    if (!duel_settings_) duel_settings_ = std::make_unique<DuelSettings>(QM_CONTENT_DIR, DuelTankValues{.health = 300});
    DuelTankServices services;
    services.initialization = BattleServices();
    services.commonData = common_;
    services.settings = duel_settings_.get();
    return services;
  }

  static RecordingSkin& Skin(const VehicleController& tank) {
    return dynamic_cast<RecordingSkin&>(*tank.CurrentSkin());
  }
  static std::string State(const TankController& tank) { return tank.TypedFlow()->CurrentStateAlias(); }

  // Aims `shooter` so that its shell comes down at `targetX` (45 degrees, strength by bisection).
  void AimAt(VehicleController& shooter, float targetX) {
    const engine::Vector3 start = shooter.AimStartPoint();
    const float side = targetX > start.x ? 1.0f : -1.0f;
    float low = 0.2f, high = 1.0f;
    for (int i = 0; i < 30; ++i) {
      const float mid = 0.5f * (low + high);
      const float landing = PredictedLanding("cannon", {start.x, start.y}, {side * mid * 0.7071f, mid * 0.7071f}).x;
      (std::abs(landing - start.x) < std::abs(targetX - start.x) ? low : high) = mid;
    }
    const float strength = 0.5f * (low + high);
    shooter.SetAim({side * strength * 0.7071f, strength * 0.7071f});
  }

  TestTankSettings tank_settings_;
  level::FeedbackEvents feedback_;
  std::unique_ptr<DuelSettings> duel_settings_;
  std::shared_ptr<VehicleCommonData> common_;
  // The skin a loadout without its own takes; null until a test makes one.
  std::shared_ptr<engine::GameObject> skinTemplate_;
  std::vector<std::shared_ptr<TankController>> tanks_;
  // Vehicles of the other kinds (forts, kamikaze units) made by ReadyTank.
  std::vector<std::shared_ptr<VehicleController>> other_vehicles_;
  int update_hook_ = 0;
  int fixed_hook_ = 0;
};

}  // namespace quillmoor::vehicles::testing
