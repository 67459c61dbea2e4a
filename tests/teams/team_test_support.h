#pragma once
// Vehicle entities on a flat ground with the battle's real hubs: a controller template built in
// code (as the content's template wires a tank), a skin that reports to its controller, a
// recorder for each vehicle's sounds and haptics, and the settings a tank and a custom tank read.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/feedback_events.h"
#include "battle/vehicles/ai/ai_manager_contract.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/tank_creation_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/entities/vehicle_loader.h"
#include "contracts/teams/service_interfaces.h"
#include "support/tank_fixture.h"
#include "teams/team_manager.h"

namespace quillmoor::teams::testing {

using vehicles::ActorType;
using vehicles::BonusData;
using vehicles::IVehiclesService;
using vehicles::TankEntity;
using vehicles::VehicleActorTypeException;
using vehicles::VehicleConfigurationException;
using vehicles::VehicleController;
using vehicles::VehicleCreationData;
using vehicles::VehicleLoader;
using vehicles::WeaponCreationData;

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

class TeamTest : public vehicles::testing::TankFixture {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    vehicles::RegisterControllerComponents();
    // A tank's remote numbers for every id, and one custom tank record ("boss").
    tank_settings_.tank.ArmorMultiplierJson = 0.25f;
    tank_settings_.customTanks =
        R"({"version": "1", "Configs": {"boss": {"Speed": 4, "StartFuelAmount": 1, "FuelReductionRatio": 1,
              "BaseHP": 300, "Armor": 0.5}}})";
    common_->LevelRoot = &level_->GetTransform();
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<vehicles::testing::RecordingSkin>();
    controllerTemplate_ = MakeControllerTemplate();
  }

  void TearDown() override {
    for (auto& entity : entities_) entity->Deinitialize();
    entities_.clear();
    TankFixture::TearDown();
  }

  // A tank controller template as the content wires one, outside every scene.
  static std::shared_ptr<engine::GameObject> MakeControllerTemplate() {
    auto root = engine::GameObject::CreateDetached("Tank Controller");
    auto tank = vehicles::testing::WireTank(*root, {.deathExplosion = vehicles::MakeDeathExplosion(1.5f)});
    auto feedback = root->AddComponent<FeedbackRecorder>();
    tank->soundPlayer = feedback;
    tank->tapticPlayer = feedback;
    return root;
  }

  vehicles::VehicleInitializationData InitializationData(const vehicles::VehiclePresentationSettings& presentation) {
    vehicles::VehicleInitializationData init = BattleServices();
    init.LevelRoot = &level_->GetTransform();
    init.AiManager = &ai_manager_;
    init.ControllerTemplate = controllerTemplate_;
    init.PresentationSettingsByActorTypes = {{ActorType::Player, presentation}, {ActorType::Ai, presentation}};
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

  std::shared_ptr<weapons::WeaponData> WeaponData() const { return TankFixture::WeaponData("arc_shell"); }

  // A tank's battle data at ground x, its weapons loaded.
  template <class TData = vehicles::TankData>
  std::shared_ptr<TData> VehicleData(const std::string& id, float x, std::shared_ptr<vehicles::IVehicleConfig> config) {
    auto data = std::make_shared<TData>();
    data->Id = id;
    data->StartPosition = StartPosition(x);
    data->CommonData = common_;
    data->SkinTemplate = skinTemplate_;
    data->SetConfig(std::move(config));
    data->SetWeapons({WeaponData()});
    return data;
  }

  std::shared_ptr<vehicles::TankConfig> TankConfig(const std::string& id) { return MakeTankConfig(id); }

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

  RecordingAiManager ai_manager_;
  std::shared_ptr<engine::GameObject> controllerTemplate_;
  std::vector<std::shared_ptr<TankEntity>> entities_;
};

// Services that answer every tank id with the test tank's config and the recording skin, and the
// test weapon with the content's arc shell.
class TemplateVehicles final : public vehicles::IVehiclesService {
 public:
  std::function<std::shared_ptr<vehicles::IVehicleConfig>(const std::string&)> config;
  std::shared_ptr<engine::GameObject> skin;
  std::shared_ptr<vehicles::IVehicleConfig> GetConfig(const std::string& vehicleId) override { return config(vehicleId); }
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string&) override { return skin; }
};

class TemplateWeapons final : public teams::IWeaponsService {
 public:
  std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) override {
    if (weaponId != kWeaponId) return nullptr;
    return std::make_shared<weapons::WeaponConfig>(weaponId, weaponId, "", "");
  }
  std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig&) override { return assets; }
  bool HasWeaponDroppedOnce(const std::string&) override { return false; }
  void SetWeaponDroppedOnce(const std::string&, bool) override {}
  std::shared_ptr<weapons::WeaponAssets> assets;
};

// TeamTest with those services filled, for fixtures whose team manager builds whole sides.
class TemplateServicesTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    vehicles_.config = [this](const std::string& id) { return MakeTankConfig(id); };
    vehicles_.skin = skinTemplate_;
    weapons_.assets = std::make_shared<weapons::WeaponAssets>(Template("arc_shell")->GetGameObjectPtr());
  }
  // The team manager's data for `lineUp` over the fixture's ground, hubs and services.
  teams::TeamManagerData TeamData(std::shared_ptr<teams::MatchmakingData> lineUp) {
    teams::TeamManagerData data;
    data.LevelRoot = &level_->GetTransform();
    data.VehicleCommonData = common_;
    data.AiManager = &ai_manager_;
    data.LevelFlowEvents = &flow_;
    data.FeedbackEvents = &feedback_;
    data.TerrainEvents = &terrain_events_;
    data.ColorScheme = &scheme_;
    data.MatchmakingData = std::move(lineUp);
    data.TanksService = &vehicles_;
    data.WeaponsService = &weapons_;
    data.ExternalGameSettingsService = settings_.get();
    data.MotionResolver = common_->MotionResolver;
    data.Updater = updater_;
    return data;
  }

  TemplateVehicles vehicles_;
  TemplateWeapons weapons_;
};

}  // namespace quillmoor::teams::testing
