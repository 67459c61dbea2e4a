#pragma once
// Vehicle entities on a flat ground with the battle's real hubs: a controller template built in
// code (as the content's template wires a tank), a skin that reports to its controller, a
// recorder for each vehicle's sounds and haptics, and the settings a tank and a custom tank read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../battle/weapons/shots/shots_test_support.h"
#include "battle/level/feedback_events.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/ai/ai_manager_contract.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/custom_vehicle_config.h"
#include "battle/vehicles/data/tank_creation_data.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "settings/service/external_game_settings_service.h"
#include "teams/vehicle_entity.h"

namespace quillmoor::teams::testing {

using vehicles::ActorType;
using vehicles::VehicleController;

constexpr int kVehicleLayer = 9;
// The weapon every test vehicle carries: the content's arc shell under its settings id.
inline const std::string kWeaponId = "cannon";

template <class E, class F>
void ExpectThrowMessage(F&& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const E& error) {
    EXPECT_EQ(message, error.what());
  }
}

// A box collider skin; every copy builds its own parts when the controller adopts it.
class TestSkin final : public engine::Component, public vehicles::IControllerSkin {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<TestSkin>(*this); }

  vehicles::VehicleDirection Direction() const override { return direction; }
  void SetDirection(vehicles::VehicleDirection value) override { direction = value; }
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
  const vehicles::VehicleDeathConfig* DeathConfig() const override { return &deathConfig; }
  void PlayIdleAnimation() override {}
  void PlayMoveAnimation() override {}
  void PlayStopAnimation(vehicles::MovementDirection) override {}
  void PlayShootAnimation() override {}
  void Bounce() override {}
  void Shake(int, int) override {}
  void ResetShake() override {}
  void SetFrozen(bool) override {}
  void SetVisible(bool) override {}
  void Deinitialize() override {}

  vehicles::VehicleDirection direction = vehicles::VehicleDirection::Right;
  vehicles::VehicleDeathConfig deathConfig;
  std::shared_ptr<engine::BoxCollider2D> collider;
};

class SilentTrajectory final : public vehicles::BaseAimTrajectory {
 public:
  // Nothing of its own to copy: a fresh preview.
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<SilentTrajectory>(); }

 protected:
  void UpdateTrajectory(float) override {}
  void HideCompletely() override {}
};

// What one vehicle played and stopped, in order ("haptic:<id>", "stop:movement", "stop:damage", …).
class FeedbackRecorder final : public engine::Component,
                               public vehicles::IVehicleSoundPlayer,
                               public vehicles::IVehicleTapticPlayer {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<FeedbackRecorder>(*this); }

  void StartMovementSound() override { calls.push_back("start:movement"); }
  void StopMovementSound() override { calls.push_back("stop:movement"); }
  void PlayDamageSound() override { calls.push_back("play:damage"); }
  void StopDamageSound() override { calls.push_back("stop:damage"); }
  void PlayExplosionSound() override { calls.push_back("play:explosion"); }
  void Play(const std::string& tapticId) override { calls.push_back("haptic:" + tapticId); }
  void StartRepeating(const std::string& tapticId) override { calls.push_back("repeat:" + tapticId); }
  void StopRepeating(const std::string& tapticId) override { calls.push_back("unrepeat:" + tapticId); }

  std::vector<std::string> calls;
};

class RecordingAiManager final : public vehicles::IAiManager {
 public:
  void Act(VehicleController& vehicle) override { acted.push_back(&vehicle); }
  std::vector<VehicleController*> acted;
};

// A tank's remote numbers for every id, and one custom tank record ("boss").
class TeamTestSettings final : public settings::ExternalGameSettingsService {
 public:
  TeamTestSettings() {
    tank.SpeedJson = 4.0f;
    tank.StartFuelAmountJson = 1.0f;
    tank.FuelReductionRatioJson = 1.0f;
    tank.BaseTankHealthJson = 100;
    tank.ArmorMultiplierJson = 0.25f;
  }
  const settings::ExternalTankConfig& GetTankConfig(const std::string&, bool) override { return tank; }
  settings::BaseExternalSettingsContainer* FindVehicleConfigsContainer(settings::VehicleType type, bool) override {
    if (type != settings::VehicleType::Tank) return nullptr;
    if (!custom_tanks_) {
      vehicles::CustomTankConfig reader({}, nullptr, "", "", vehicles::InventoryType::Static);
      custom_tanks_ = reader.DeserializeContainer(
          R"({"version": "1", "Configs": {"boss": {"Speed": 4, "StartFuelAmount": 1, "FuelReductionRatio": 1,
              "BaseHP": 300, "Armor": 0.5}}})");
    }
    return custom_tanks_.get();
  }

  settings::ExternalTankConfig tank;

 private:
  std::shared_ptr<settings::BaseExternalSettingsContainer> custom_tanks_;
};

struct EntityOptions {
  ActorType actor = ActorType::Player;
  // World x on the ground.
  float x = 0.0f;
  int baseHealth = 100;
  std::optional<float> healthMultiplier;
  std::optional<float> armorMultiplier;
  // The presentation of every actor type.
  vehicles::VehiclePresentationSettings presentation;
};

class TeamTest : public weapons::testing::ShotPipelineTest {
 protected:
  void SetUp() override {
    ShotPipelineTest::SetUp();
    vehicles::RegisterControllerComponents();
    common_ = std::make_shared<vehicles::VehicleCommonData>();
    common_->MotionBounds = terrain_->BoundsHolder()->LevelBounds();
    common_->MotionResolver = &terrain_->GetMotionResolver();
    common_->LevelRoot = &level_->GetTransform();
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<TestSkin>();
    controllerTemplate_ = MakeControllerTemplate();
  }

  void TearDown() override {
    for (auto& entity : entities_) entity->Deinitialize();
    entities_.clear();
    ShotPipelineTest::TearDown();
  }

  // A tank controller template as the content wires one, outside every scene.
  static std::shared_ptr<engine::GameObject> MakeControllerTemplate() {
    auto root = engine::GameObject::CreateDetached("Tank Controller");
    auto pathMotion = root->AddComponent<terrain::SplinePathMotion>();
    auto pathRotation = root->AddComponent<terrain::SplinePathComplexRotation>();
    auto motion = root->AddComponent<vehicles::TankMotionController>();
    motion->splinePathMotion = pathMotion;
    motion->splinePathRotation = pathRotation;
    auto fuel = root->AddComponent<vehicles::VehicleFuelController>();
    auto push = root->AddComponent<vehicles::VehiclePushController>();
    push->targetCastLayer = 1u;
    auto pushReceiver = root->AddComponent<vehicles::VehiclePushReceiver>();
    auto damage = root->AddComponent<vehicles::VehicleDamageReceiver>();
    auto inventories = root->AddComponent<vehicles::WeaponsInventoriesContainer>();
    inventories->Inventories().push_back(
        {vehicles::InventoryType::Static, root->AddComponent<vehicles::StaticInventory>()});
    auto feedback = root->AddComponent<FeedbackRecorder>();
    auto aim = engine::GameObject::Create("Aim", &root->GetTransform());
    auto trajectories = aim->AddComponent<vehicles::AimTrajectoriesContainer>();
    std::vector<vehicles::TrajectoryByType> pairs;
    pairs.push_back({vehicles::TrajectoryViewType::Dotty, aim->AddComponent<vehicles::DottyAimHandler>(),
                     aim->AddComponent<SilentTrajectory>()});
    trajectories->SetTrajectories(std::move(pairs));

    auto tank = root->AddComponent<vehicles::TankController>();
    tank->aimTrajectoriesContainer = trajectories;
    tank->weaponsInventoriesContainer = inventories;
    tank->motionController = std::static_pointer_cast<vehicles::VehicleMotionController>(motion);
    tank->fuelController = fuel;
    tank->pushController = push;
    tank->pushReceiver = pushReceiver;
    tank->damageReceiver = damage;
    tank->soundPlayer = feedback;
    tank->tapticPlayer = feedback;
    tank->explosionTemplate = engine::GameObject::CreateDetached("Death Explosion");
    auto indent = tank->explosionTemplate->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
    indent->SetRadius(1.5f);
    tank->explosionTemplate->AddComponent<terrain::Explosion>()->indent = indent;
    return root;
  }

  vehicles::VehicleInitializationData InitializationData(const vehicles::VehiclePresentationSettings& presentation) {
    vehicles::VehicleInitializationData init;
    init.LevelRoot = &level_->GetTransform();
    init.AiManager = &ai_manager_;
    init.ControllerTemplate = controllerTemplate_;
    init.PresentationSettingsByActorTypes = {{ActorType::Player, presentation}, {ActorType::Ai, presentation}};
    init.LevelFlowEvents = &flow_;
    init.FeedbackEvents = &feedback_;
    init.TerrainEvents = &terrain_events_;
    init.ColorScheme = &scheme_;
    init.Updater = updater_;
    return init;
  }

  // The matchmaking's tank: the test weapon at level 3, rarity 2, with its (empty) bonus.
  static std::shared_ptr<vehicles::TankCreationData> CreationData(const std::string& id,
                                                                  const EntityOptions& options = {}) {
    auto creation = std::make_shared<vehicles::TankCreationData>();
    creation->Id = id;
    creation->ActorType = options.actor;
    creation->BaseHealth = options.baseHealth;
    creation->BaseDamage = 100;
    creation->Weapons = {{kWeaponId, 3, 2}};
    auto bonus = std::make_shared<BonusData>();
    bonus->WeaponBonuses.push_back(std::make_shared<weapons::WeaponBonus>(kWeaponId));
    creation->BonusData = bonus;
    creation->HealthMultiplier = options.healthMultiplier;
    creation->ArmorMultiplier = options.armorMultiplier;
    return creation;
  }

  std::shared_ptr<weapons::WeaponData> WeaponData() const {
    auto config = std::make_shared<weapons::WeaponConfig>(kWeaponId, kWeaponId, "", "");
    config->SetSettingsService(settings_.get());
    return std::make_shared<weapons::WeaponData>(
        config, std::make_shared<weapons::WeaponAssets>(Template("arc_shell")->GetGameObjectPtr()), nullptr);
  }

  // A tank's battle data at ground x, its weapons loaded.
  template <class TData = vehicles::TankData>
  std::shared_ptr<TData> VehicleData(const std::string& id, float x, std::shared_ptr<vehicles::IVehicleConfig> config) {
    auto data = std::make_shared<TData>();
    data->Id = id;
    data->StartPosition = (x - kGroundLeft) / (kGroundRight - kGroundLeft);
    data->CommonData = common_;
    data->SkinTemplate = skinTemplate_;
    data->SetConfig(std::move(config));
    data->SetWeapons({WeaponData()});
    return data;
  }

  std::shared_ptr<vehicles::TankConfig> TankConfig(const std::string& id) {
    auto config = std::make_shared<vehicles::TankConfig>(vehicles::VehicleConfigFields{.id = id},
                                                         vehicles::TankConfigAssets{}, vehicles::InventoryType::Static);
    config->SetSettingsService(&tank_settings_);
    return config;
  }

  // Constructed only: prepared, not initialized.
  std::shared_ptr<TankEntity> MakeEntity(const std::string& id, settings::TeamType team, int order,
                                         const EntityOptions& options = {}) {
    auto entity =
        std::make_shared<TankEntity>(static_cast<std::int32_t>(team), order, VehicleData(id, options.x, TankConfig(id)),
                                     InitializationData(options.presentation), CreationData(id, options));
    entities_.push_back(entity);
    return entity;
  }

  // Constructed, initialized and with its bonuses, as a team sets up its vehicles.
  std::shared_ptr<TankEntity> MakeReadyEntity(const std::string& id, settings::TeamType team, int order,
                                              const EntityOptions& options = {}) {
    auto entity = MakeEntity(id, team, order, options);
    entity->Initialize();
    entity->ApplyBonuses();
    return entity;
  }

  static FeedbackRecorder& Feedback(const TankEntity& entity) {
    return dynamic_cast<FeedbackRecorder&>(*entity.Controller()->tapticPlayer);
  }

  TeamTestSettings tank_settings_;
  level::FeedbackEvents feedback_;
  RecordingAiManager ai_manager_;
  std::shared_ptr<vehicles::VehicleCommonData> common_;
  std::shared_ptr<engine::GameObject> skinTemplate_;
  std::shared_ptr<engine::GameObject> controllerTemplate_;
  std::vector<std::shared_ptr<TankEntity>> entities_;
};

}  // namespace quillmoor::teams::testing
