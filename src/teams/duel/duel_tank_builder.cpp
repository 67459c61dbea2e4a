/*
 * Turns a tank description and the battle's services into an initialized vehicle entity. The three
 * build functions share one template, which fills the vehicle's data, writes the matching creation
 * record, pairs each weapon template with its config, and then lets the entity make its controller
 * from a template on the vehicle layer. Bad input ends in a VehicleException where the code checks
 * for it, partly before the entity exists and partly after. DuelSettings supplies the external
 * tank and weapon settings that such a build can be given as its settings service.
 */
#include "teams/duel/duel_tank_builder.h"

#include <type_traits>

#include "contracts/teams/service_interfaces.h"
#include "foundation/services/cached_services.h"

#include <optional>

#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/data/tank_creation_data.h"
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
#include "battle/vehicles/entities/vehicle_entity.h"

namespace quillmoor::vehicles {

// The tank config is filled once here and not changed afterwards by this class, so new values need
// a new DuelSettings.
DuelSettings::DuelSettings(const std::filesystem::path& contentRoot, const DuelTankValues& values)
    : weapons_(contentRoot) {
  tank_.SpeedJson = values.speed;
  tank_.StartFuelAmountJson = values.fuel;
  tank_.FuelReductionRatioJson = 1.0f;
  tank_.BaseTankHealthJson = values.health;
  tank_.ArmorMultiplierJson = values.armor;
  // The class the computer opponent reads for its preferred side: none of either.
  tank_.TankTypeJson = settings::TankType::Medium;
}

// Both arguments are ignored: whatever id is asked for, the answer is the same config. The
// reference points at a member, so it must not outlive this object.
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
  // A template that did not load and one without a Weapon component both come out as null here and
  // end in the same exception.
  auto weapon = object ? object->GetComponent<weapons::Weapon>() : nullptr;
  if (!weapon) throw VehicleException("Weapon template " + name + " has no Weapon");
  return weapon;
}

// The content's vehicle sounds, as every duel tank's config carries them.
std::shared_ptr<VehicleSoundConfig> DuelSoundConfig() {
  // Copies the loaded config, so each tank owns its sound config and a change to one does not
  // reach another.
  return std::make_shared<VehicleSoundConfig>(*VehicleSoundConfig::Load(VehicleSoundConfig::DefaultFileName));
}

}  // namespace

std::shared_ptr<engine::GameObject> MakeDeathExplosion(float radius) {
  auto explosion = engine::GameObject::CreateDetached("Death Explosion");
  auto indent = explosion->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
  indent->SetRadius(radius);
  // The indent sits on the same object as the explosion that refers to it, so the two live and are
  // cloned together.
  explosion->AddComponent<terrain::Explosion>()->indent = indent;
  return explosion;
}

std::shared_ptr<engine::GameObject> DuelControllerTemplate(const DuelTankServices& services) {
  const auto& given = services.initialization.ControllerTemplate;
  auto source = given ? given : engine::LoadTemplate(TankControllerTemplateName);
  // With the default layer 9, a template already on layer 9 is handed out itself, uncopied, while
  // one on layer 0 goes on to be copied. The layer is set on the copy, so a source shared with
  // others keeps its own.
  if (source->GetLayer() == services.vehicleLayer) return source;
  // The copy lives under a holder outside every scene; the handed-out pointer shares the holder's
  // ownership, so the copy lasts as long as anyone builds from it.
  auto holder = engine::GameObject::CreateDetached("Duel Controller Template");
  auto copy = engine::Instantiate(*source, &holder->GetTransform());
  copy->SetName(source->GetName());
  copy->SetLayer(services.vehicleLayer);
  return std::shared_ptr<engine::GameObject>(holder, copy.get());
}

namespace {

// A tank entity (`Entity` TankEntity, its template's controller a TankController) or another kind's.
template <class Entity>
std::shared_ptr<Entity> BuildEntity(const DuelTankSpec& look, const DuelTankServices& services) {
  constexpr bool kTank = std::is_same_v<Entity, vehicles::TankEntity>;
  // Checked before anything is made, because both pointers are handed on below.
  if (!services.commonData || !services.settings) throw VehicleException("A duel tank needs its ground and settings");
  auto config = std::make_shared<TankConfig>(VehicleConfigFields{.id = look.id, .soundConfig = DuelSoundConfig()},
                                             TankConfigAssets{}, InventoryType::Static);
  config->SetSettingsService(services.settings);
  auto data = std::make_shared<TankData>();
  data->Id = look.id;
  data->StartPosition = look.startPosition;
  data->Direction = look.direction;
  data->CommonData = services.commonData;
  data->SkinTemplate = engine::LoadTemplate(look.skinTemplate);
  if (!data->SkinTemplate) throw VehicleException("No skin template " + look.skinTemplate);
  data->SetConfig(config);
  // Armour is given twice from the same value, here to the data and below to the creation record;
  // change both together.
  data->SetMultipliers(std::nullopt, look.armor, std::nullopt);

  // The matchmaking's description: the actor moves health, damage and the (empty) weapon bonuses
  // into the data and the weapons.
  auto creation = std::make_shared<TankCreationData>();
  creation->Id = look.id;
  creation->ActorType = look.actor;
  creation->AiDifficulty = look.aiDifficulty;
  creation->SpawnDirection = look.direction;
  creation->SpawnSplinePositionNormalized = look.startPosition;
  creation->BaseHealth = look.health;
  creation->BaseDamage = look.baseDamage;
  creation->ArmorMultiplier = look.armor;
  auto bonuses = std::make_shared<vehicles::BonusData>();
  std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
  // Each pass adds one entry to the record's weapons, to the bonuses and to the data's weapons, so
  // the three lists keep the same order and length. Two template names give two entries in each; a
  // name listed twice gets two separate entries.
  for (const auto& name : look.weaponTemplates) {
    auto weapon = WeaponTemplate(name);
    const std::string id = weapon->ExternalSettingsId();
    // The garage's record of the weapon when the game has a weapons service that knows it; the
    // developer scenes without a garage make their own.
    std::shared_ptr<weapons::WeaponConfig> weaponConfig;
    // No weapons service and a service that returns no config for this id both leave the pointer
    // null and lead to the config made below. A config from the garage is used as it comes,
    // without this build's settings service being set on it.
    if (auto garage = foundation::CachedServices::Weapons()) weaponConfig = garage->GetConfig(id);
    if (!weaponConfig) {
      weaponConfig = std::make_shared<weapons::WeaponConfig>(id, id, "", "");
      weaponConfig->SetSettingsService(services.settings);
    }
    auto weaponData = std::make_shared<weapons::WeaponData>(
        weaponConfig, std::make_shared<weapons::WeaponAssets>(weapon->GetGameObjectPtr()), nullptr);
    // Level and rarity are read back from the weapon data, so this must come after its
    // construction and before the move below empties the pointer.
    creation->Weapons.push_back({id, weaponData->CurrentLevel, weaponData->CurrentRarity});
    bonuses->WeaponBonuses.push_back(std::make_shared<weapons::WeaponBonus>(id));
    weapons.push_back(std::move(weaponData));
  }
  creation->BonusData = bonuses;
  data->SetWeapons(weapons);

  // Every part as the controller template wires it (the battle's, else the content's); only what
  // differs per tank is set here.
  VehicleInitializationData initialization = services.initialization;
  // This changes a local copy, so the caller's services keep their own template. The copy also
  // keeps the template's owner alive while the entity is built.
  initialization.ControllerTemplate = DuelControllerTemplate(services);
  // Catches a wrong template while there is still no entity or controller to clean up. Vehicles of
  // other kinds skip the check.
  if (kTank && !initialization.ControllerTemplate->GetComponent<TankController>())
    throw VehicleException("The tank's controller template has no TankController");
  if (initialization.PresentationSettingsByActorTypes.empty())
    initialization.PresentationSettingsByActorTypes.push_back({ActorType::Player, VehiclePresentationSettings{}});
  auto entity = std::make_shared<Entity>(look.team, 0, data, initialization, creation);
  // For a tank the cast gives null when the controller is of another type; for other kinds null
  // means that there is no controller at all.
  VehicleController* tank = kTank ? dynamic_cast<TankController*>(entity->Controller()) : entity->Controller();
  if (tank == nullptr) {
    // The entity's controller already has a game object by now, so it is destroyed before the
    // throw instead of being left behind in the level.
    if (auto* controller = entity->Controller()) engine::Destroy(controller->GetGameObject());
    throw VehicleException("The tank's controller template has no TankController");
  }
  tank->GetGameObject().SetName("Tank " + look.id);
  // The battle's ground and death crater stand in for the template's.
  if (auto* push = tank->pushController.Get()) push->targetCastLayer = services.groundLayers;
  if (services.deathExplosion) tank->explosionTemplate = services.deathExplosion;

  // The name, push layers and explosion are set before this call, so initialization runs with the
  // battle's values; the bonuses follow once the entity is initialized.
  entity->Initialize();
  entity->ApplyBonuses();
  // Brings the physics world up to date with the new vehicle's transforms before the caller gets
  // it.
  engine::PhysicsWorld::SyncTransforms();
  return entity;
}

}  // namespace

std::shared_ptr<vehicles::TankEntity> BuildDuelTankEntity(const DuelTankSpec& look, const DuelTankServices& services) {
  return BuildEntity<vehicles::TankEntity>(look, services);
}

std::shared_ptr<vehicles::VehicleEntity> BuildDuelVehicleEntity(const DuelTankSpec& look,
                                                                const DuelTankServices& services) {
  return BuildEntity<vehicles::VehicleEntity>(look, services);
}

std::shared_ptr<TankController> BuildDuelTank(const DuelTankSpec& look, const DuelTankServices& services) {
  auto entity = BuildDuelTankEntity(look, services);
  // The cast cannot fail, since the build has already thrown for a missing controller or one of
  // another type. The result shares ownership of the controller, while the local entity pointer is
  // released on return.
  return std::dynamic_pointer_cast<TankController>(entity->Controller()->shared_from_this());
}

}  // namespace quillmoor::vehicles
