#pragma once
// Builds a battle tank as a team holds it: a player's tank entity whose controller comes from the
// controller template (the initialization data's ControllerTemplate, else the content's
// vehicles/tank_controller: the ground motion, fuel, push, damage, inventories, the aim pairs with
// their previews, sound, pointer and the fallback death explosion), and gives it what differs per
// tank: its data and the matchmaking's description of it (id, skin, position, facing, health,
// armour, weapons in a static inventory), team, physics layer, the battle's ground layers and death
// explosion. The tank is prepared, initialized and given its bonuses on the ground its services
// name, on its own physics layer so that a push lands on the ground, not on itself.
//
// DuelSettings answers the tank's external config from the values given and forwards the weapon
// look-ups to the content's weapon settings. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/weapons/shots/content_weapon_settings.h"
#include "engine/render/render_types.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::vehicles {

struct DuelTankValues {
  int health = 100;
  float armor = 0.0f;
  float speed = 4.0f;
  float fuel = 1.0f;
};

class DuelSettings final : public settings::ExternalGameSettingsService {
 public:
  DuelSettings(const std::filesystem::path& contentRoot, const DuelTankValues& values);

  const settings::ExternalTankConfig& GetTankConfig(const std::string& tankId, bool useDevSettings) override;
  const settings::ExternalWeaponSettings& GetWeaponSettings(const std::string& weaponId, bool useDevSettings) override;
  const settings::ExternalWeaponConfig& GetWeaponConfig(const std::string& weaponId, bool useDevSettings) override;

 private:
  weapons::ContentWeaponSettings weapons_;
  settings::ExternalTankConfig tank_;
};

struct DuelTankSpec {
  std::string id;
  // A content template name, e.g. "vehicles/skins/tank_vask_skin".
  std::string skinTemplate;
  // Along the ground, 0 at its left end, 1 at its right.
  float startPosition = 0.5f;
  VehicleDirection direction = VehicleDirection::Right;
  std::int32_t team = 1;
  int health = 100;
  float armor = 0.0f;
  // The vehicle damage of its shots before the weapon's own.
  int baseDamage = 100;
  // Weapon template names (e.g. "weapons/arc_shell"), in inventory order.
  std::vector<std::string> weaponTemplates;
  // Who plays it; the computer at this difficulty.
  ActorType actor = ActorType::Player;
  int aiDifficulty = 0;
};

struct DuelTankServices {
  VehicleInitializationData initialization;
  std::shared_ptr<VehicleCommonData> commonData;
  settings::IExternalGameSettingsService* settings = nullptr;
  // Cloned at the tank's death; null: the template's own.
  std::shared_ptr<engine::GameObject> deathExplosion;
  int vehicleLayer = 9;
  // The layers a push casts against (the ground's).
  std::uint32_t groundLayers = 1u;
};

// The template the tanks' controllers are made from: the services' (else the content's) when it
// already stands on the vehicle layer, else a copy outside every scene that does (the skin takes
// its layer from the controller when it is prepared).
std::shared_ptr<engine::GameObject> DuelControllerTemplate(const DuelTankServices& services);

// The tank's entity of team `look.team`, created under the initialization data's LevelRoot with
// its presentation settings for a player (defaults when it names none), initialized and with its
// bonuses. Throws what the entity and the controller throw for a tank they cannot build (missing
// skin, weapon, preview), and VehicleException for a controller template without a
// TankController.
std::shared_ptr<vehicles::TankEntity> BuildDuelTankEntity(const DuelTankSpec& look, const DuelTankServices& services);

// The same for a vehicle of another kind (a kamikaze unit, a fort) from the controller template the
// services name: a plain vehicle entity.
std::shared_ptr<vehicles::VehicleEntity> BuildDuelVehicleEntity(const DuelTankSpec& look,
                                                                const DuelTankServices& services);

// The controller of a tank built as above, for a tank that plays without a team.
std::shared_ptr<TankController> BuildDuelTank(const DuelTankSpec& look, const DuelTankServices& services);

// A detached explosion template that digs a circle of `radius` where a tank dies.
std::shared_ptr<engine::GameObject> MakeDeathExplosion(float radius);

}  // namespace quillmoor::vehicles
