#include "battle/vehicles/duel/duel_tank_builder.h"

#include <optional>

#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_records.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::vehicles {

DuelSettings::DuelSettings(const std::filesystem::path& contentRoot, const DuelTankValues& values)
    : weapons_(contentRoot) {
  tank_.SpeedJson = values.speed;
  tank_.StartFuelAmountJson = values.fuel;
  tank_.FuelReductionRatioJson = 1.0f;
  tank_.BaseTankHealthJson = values.health;
  tank_.ArmorMultiplierJson = values.armor;
}

const settings::ExternalTankConfig& DuelSettings::GetTankConfig(const std::string&, bool) { return tank_; }

const settings::ExternalWeaponSettings& DuelSettings::GetWeaponSettings(const std::string& weaponId,
                                                                        bool useDevSettings) {
  return weapons_.GetWeaponSettings(weaponId, useDevSettings);
}

const settings::ExternalWeaponConfig& DuelSettings::GetWeaponConfig(const std::string& weaponId, bool useDevSettings) {
  return weapons_.GetWeaponConfig(weaponId, useDevSettings);
}

namespace {

std::shared_ptr<weapons::Weapon> WeaponTemplate(const std::string& name) {
  auto object = engine::LoadTemplate(name);
  auto weapon = object ? object->GetComponent<weapons::Weapon>() : nullptr;
  if (!weapon) throw VehicleException("Weapon template " + name + " has no Weapon");
  return weapon;
}

// The dotted preview with its dots under a preview root that the preview shows and hides.
std::shared_ptr<DottyTrajectory> MakeDottyPreview(engine::GameObject& aim, const DuelTankSpec& look) {
  auto preview = aim.AddComponent<DottyTrajectory>();
  auto root = engine::GameObject::Create("Dotted Preview", &aim.GetTransform());
  std::vector<std::shared_ptr<engine::SpriteRenderer>> dots;
  for (int i = 0; i < look.dotCount; ++i) {
    auto dot = engine::GameObject::Create("Dot", &root->GetTransform())->AddComponent<engine::SpriteRenderer>();
    dot->SetSize({look.dotSize, look.dotSize});
    dot->SetColor(look.dotColor);
    dot->SetSortingOrder(look.dotSortingOrder);
    dots.push_back(dot);
  }
  preview->SetDots(std::move(dots));
  preview->SetTrajectoryAnchor(root);
  engine::Color faded = look.dotColor;
  faded.a = 0.35f;
  preview->SetColors(look.dotColor, faded);
  preview->SetDotScales(0.6f, 1.0f);
  // The acting tank's preview shows at once when its turn starts.
  preview->SetAppear(0.0f, 0.15f);
  return preview;
}

}  // namespace

std::shared_ptr<engine::GameObject> MakeDeathExplosion(float radius) {
  auto explosion = engine::GameObject::CreateDetached("Death Explosion");
  auto indent = explosion->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
  indent->SetRadius(radius);
  explosion->AddComponent<terrain::Explosion>()->indent = indent;
  return explosion;
}

std::shared_ptr<TankController> BuildDuelTank(const DuelTankSpec& look, const DuelTankServices& services) {
  if (!services.commonData || !services.settings) throw VehicleException("A duel tank needs its ground and settings");
  auto object = engine::GameObject::Create("Tank " + look.id);
  object->SetLayer(services.vehicleLayer);
  object->AddComponent<terrain::SplinePathMotion>();
  object->AddComponent<terrain::SplinePathComplexRotation>();
  auto motion = object->AddComponent<TankMotionController>();
  auto fuel = object->AddComponent<VehicleFuelController>();
  auto push = object->AddComponent<VehiclePushController>();
  push->targetCastLayer = services.groundLayers;
  auto pushReceiver = object->AddComponent<VehiclePushReceiver>();
  auto damage = object->AddComponent<VehicleDamageReceiver>();
  auto inventories = object->AddComponent<WeaponsInventoriesContainer>();
  inventories->Inventories().push_back({InventoryType::Static, object->AddComponent<StaticInventory>()});

  auto aim = engine::GameObject::Create("Aim", &object->GetTransform());
  auto trajectories = aim->AddComponent<AimTrajectoriesContainer>();
  std::vector<TrajectoryByType> pairs;
  pairs.push_back({TrajectoryViewType::Dotty, aim->AddComponent<DottyAimHandler>(), MakeDottyPreview(*aim, look)});
  trajectories->SetTrajectories(std::move(pairs));

  auto tank = object->AddComponent<TankController>();
  tank->aimTrajectoriesContainer = trajectories;
  tank->weaponsInventoriesContainer = inventories;
  tank->motionController = std::static_pointer_cast<VehicleMotionController>(motion);
  tank->fuelController = fuel;
  tank->pushController = push;
  tank->pushReceiver = pushReceiver;
  tank->damageReceiver = damage;
  tank->explosionTemplate = services.deathExplosion;

  auto config =
      std::make_shared<TankConfig>(VehicleConfigFields{.id = look.id}, TankConfigAssets{}, InventoryType::Static);
  config->SetSettingsService(services.settings);
  auto data = std::make_shared<TankData>();
  data->Id = look.id;
  data->StartPosition = look.startPosition;
  data->Direction = look.direction;
  data->CommonData = services.commonData;
  data->SkinTemplate = engine::LoadTemplate(look.skinTemplate);
  if (!data->SkinTemplate) throw VehicleException("No skin template " + look.skinTemplate);
  data->SetConfig(config);
  data->SetBaseParameters(look.health, look.baseDamage, nullptr);
  data->SetMultipliers(std::nullopt, look.armor, std::nullopt);
  std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
  for (const auto& name : look.weaponTemplates) {
    auto weapon = WeaponTemplate(name);
    const std::string id = weapon->ExternalSettingsId();
    auto weaponConfig = std::make_shared<weapons::WeaponConfig>(id, id, "", "");
    weaponConfig->SetSettingsService(services.settings);
    weapons.push_back(std::make_shared<weapons::WeaponData>(
        weaponConfig, std::make_shared<weapons::WeaponAssets>(weapon->GetGameObjectPtr()), nullptr));
  }
  data->SetWeapons(weapons);

  tank->Prepare(look.team, 0, ActorType::Player, data, services.initialization, {});
  tank->Initialize();
  engine::PhysicsWorld::SyncTransforms();
  return tank;
}

}  // namespace quillmoor::vehicles
