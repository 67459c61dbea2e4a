/*
 * Builds a tank for a duel from plain values and content templates. DuelSettings plays the
 * settings service: it answers tank requests from the values it was built with and forwards weapon
 * requests to its weapon settings, read from the content root. BuildDuelTank joins a config, the
 * tank's data and its weapons, puts them on an instance of the controller template, then prepares
 * and initializes it. The same settings service goes into the tank's config and each weapon's
 * config, so both read their numbers from one source.
 */
#include "battle/vehicles/duel/duel_tank_builder.h"

#include <optional>

#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/sound/vehicle_sound.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_records.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::vehicles {

DuelSettings::DuelSettings(const std::filesystem::path& contentRoot, const DuelTankValues& values)
    : weapons_(contentRoot) {
  tank_.SpeedJson = values.speed;
  tank_.StartFuelAmountJson = values.fuel;
  // The one value here that does not come from DuelTankValues: it is 1 for every duel.
  tank_.FuelReductionRatioJson = 1.0f;
  tank_.BaseTankHealthJson = values.health;
  tank_.ArmorMultiplierJson = values.armor;
}

// Ignores both arguments, so every tank id gets the same config. The reference points into this
// object and lasts only as long as it does.
const settings::ExternalTankConfig& DuelSettings::GetTankConfig(const std::string&, bool) { return tank_; }

const settings::ExternalWeaponSettings& DuelSettings::GetWeaponSettings(const std::string& weaponId,
                                                                        bool useDevSettings) {
  return weapons_.GetWeaponSettings(weaponId, useDevSettings);
}

const settings::ExternalWeaponConfig& DuelSettings::GetWeaponConfig(const std::string& weaponId, bool useDevSettings) {
  return weapons_.GetWeaponConfig(weaponId, useDevSettings);
}

namespace {

// Throws with the template's name both when nothing was loaded and when the loaded object carries
// no Weapon, so callers need no null check.
std::shared_ptr<weapons::Weapon> WeaponTemplate(const std::string& name) {
  auto object = engine::LoadTemplate(name);
  auto weapon = object ? object->GetComponent<weapons::Weapon>() : nullptr;
  if (!weapon) throw VehicleException("Weapon template " + name + " has no Weapon");
  return weapon;
}

// The content's vehicle sounds, as every duel tank's config carries them.
std::shared_ptr<VehicleSoundConfig> DuelSoundConfig() {
  // Each call makes a new VehicleSoundConfig from the loaded one, so no two tanks share the
  // object.
  return std::make_shared<VehicleSoundConfig>(*VehicleSoundConfig::Load(VehicleSoundConfig::DefaultFileName));
}

}  // namespace

// The indent is added first because the explosion keeps a pointer to it. The object is created
// detached, and BuildDuelTank takes such an explosion through the services as the tank's explosion
// template.
std::shared_ptr<engine::GameObject> MakeDeathExplosion(float radius) {
  auto explosion = engine::GameObject::CreateDetached("Death Explosion");
  auto indent = explosion->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
  indent->SetRadius(radius);
  explosion->AddComponent<terrain::Explosion>()->indent = indent;
  return explosion;
}

// Throws VehicleException when the ground data, the settings, the skin template, a weapon template
// or the TankController is missing. The first four are checked before the controller is
// instantiated, so those failures have no tank object to remove.
std::shared_ptr<TankController> BuildDuelTank(const DuelTankSpec& look, const DuelTankServices& services) {
  if (!services.commonData || !services.settings) throw VehicleException("A duel tank needs its ground and settings");
  auto config =
      std::make_shared<TankConfig>(VehicleConfigFields{.id = look.id, .soundConfig = DuelSoundConfig()}, TankConfigAssets{}, InventoryType::Static);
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
  // Only the armour is given a value; the other two multipliers are passed as absent.
  data->SetMultipliers(std::nullopt, look.armor, std::nullopt);
  std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
  for (const auto& name : look.weaponTemplates) {
    auto weapon = WeaponTemplate(name);
    // Settings are looked up by the id the Weapon component carries, not by the template's name. A
    // name listed twice yields two separate WeaponData entries, and the list's order is kept.
    const std::string id = weapon->ExternalSettingsId();
    auto weaponConfig = std::make_shared<weapons::WeaponConfig>(id, id, "", "");
    weaponConfig->SetSettingsService(services.settings);
    weapons.push_back(std::make_shared<weapons::WeaponData>(
        weaponConfig, std::make_shared<weapons::WeaponAssets>(weapon->GetGameObjectPtr()), nullptr));
  }
  data->SetWeapons(weapons);

  // Every part as the controller template wires it (the battle's, else the content's); only what
  // differs per tank is set here.
  const auto& controllerTemplate = services.initialization.ControllerTemplate;
  auto object = controllerTemplate ? engine::Instantiate(*controllerTemplate)
                                   : engine::InstantiateTemplate(TankControllerTemplateName);
  object->SetName("Tank " + look.id);
  object->SetLayer(services.vehicleLayer);
  auto tank = object->GetComponent<TankController>();
  if (!tank) {
    // The instance already exists here, so it is destroyed before the throw or it would stay
    // behind without an owner.
    engine::Destroy(*object);
    throw VehicleException("The tank's controller template has no TankController");
  }
  // The battle's ground and death crater stand in for the template's.
  if (auto* push = tank->pushController.Get()) push->targetCastLayer = services.groundLayers;
  // Without a death explosion from the services, the controller keeps the one its template was
  // authored with.
  if (services.deathExplosion) tank->explosionTemplate = services.deathExplosion;

  // The ground layers and explosion are set before this call, so Prepare and Initialize already
  // work with the battle's values.
  tank->Prepare(look.team, 0, ActorType::Player, data, services.initialization, {});
  tank->Initialize();
  // Brings the physics world up to date with the new tank's transforms before the caller gets it.
  engine::PhysicsWorld::SyncTransforms();
  return tank;
}

}  // namespace quillmoor::vehicles
