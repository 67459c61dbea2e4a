#pragma once
// Who decides that hazards and pick-ups appear, and what the battle does when one acts. Random
// ground objects come once per battle (the turn flow's "terrain_interactable_objects_spawn" state:
// the mode must be listed, a draw must pass "spawnChance" and the tutorial step "progression" must be
// complete), one config drawn among the listed kinds' configs and placed up to the spawn config's
// maxAmount times; map presets arrive through the hub. A barrel, a mine and a hit heal pack fire
// their weapon at their place as a shot of the battle without a shooter; a collected heal pack heals
// the collector's team and a collected resources pack pays its currency to a player's collector,
// both through BoostersActivator, and the reward is announced.
//
// General config file (JSON): {"spawnChance": 0…1, "spawnConfig": spawn config file,
// "modesToRandomSpawn": [GameMode names], "objectTypesToRandomSpawn": ["Barrel", "Mine",
// "ResourcesPack", "HealPack"], "baseVehicleDamage", "weaponDamageMultiplier",
// "vehicleDamageMultiplier", "barrelConfigs": [{"id", "template", "weaponTemplateOnDamaged",
// "weaponTemplateOnCollided"}], "mineConfigs": [{"id", "template", "delay", "weaponTemplate",
// "turnsCountToActivation"}], "healPackConfigs": [{"id", "template", "boosterData": {"id",
// "multiplier"}, "weaponTemplate", "turnsCountToActivation"}], "resourcesPackConfigs": [{"id",
// "template", "boosterData": {"currency", "amount"}, "turnsCountToActivation"}],
// "airborneSpawnChance", "modesToRandomAirborneSpawn", "droneConfigs"}. A bad value fails at
// load naming the file and field. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/interactables/interactable_data.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "contracts/settings/enums.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::settings {
class ICurrencyPrefs;
}

namespace quillmoor::teams {

class TeamManager;

class TerrainInteractableObjectsGeneralConfig {
 public:
  float SpawnChance = 0.0f;
  std::string SpawnConfigName;
  std::shared_ptr<terrain::TerrainObjectSpawnConfig> SpawnConfig;
  std::vector<settings::GameMode> ModesToRandomSpawn;
  std::vector<terrain::TerrainInteractableObjectType> ObjectTypesToRandomSpawn;
  std::int32_t BaseVehicleDamage = 100;
  float WeaponDamageMultiplier = 1.0f;
  float VehicleDamageMultiplier = 1.0f;
  std::vector<terrain::BarrelConfig> BarrelConfigs;
  std::vector<terrain::MineConfig> MineConfigs;
  std::vector<terrain::ResourcesPackConfig> ResourcesPackConfigs;
  std::vector<terrain::HealPackConfig> HealPackConfigs;
  std::vector<terrain::DroneConfig> DroneConfigs;
  float AirborneSpawnChance = 0.0f;
  std::vector<settings::GameMode> ModesToRandomAirborneSpawn;

  // Throws engine::ContentError naming the file and the field.
  static TerrainInteractableObjectsGeneralConfig Load(const std::string& contentName);
  static TerrainInteractableObjectsGeneralConfig FromJson(const nlohmann::json& json, const std::string& source);
};

// The announcer of collected rewards (its least form: listeners hear the currency and amount).
class RewardAnnouncersManager {
 public:
  void Announce(settings::CurrencyType currency, int amount, engine::Vector2 position) {
    on_announced_.Raise(currency, amount, position);
  }
  foundation::CallbackList<settings::CurrencyType, int, engine::Vector2>& OnAnnounced() noexcept {
    return on_announced_;
  }

 private:
  foundation::CallbackList<settings::CurrencyType, int, engine::Vector2> on_announced_;
};

struct TerrainInteractableObjectsManagerServices {
  terrain::ITerrainInteractableObjectManagerEvents* managerEvents = nullptr;
  terrain::ITerrainInteractableObjectInternalEvents* internalEvents = nullptr;
  level::ILevelFlowEvents* levelFlowEvents = nullptr;
  TeamManager* teamManager = nullptr;
  settings::GameMode mode = settings::GameMode::Common;
  // The saved balance of a currency (null: not paid, logged).
  std::function<settings::ICurrencyPrefs*(settings::CurrencyType)> currency;
  // The introduction tutorial's step check; until the tutorial exists every step is complete.
  std::function<bool(std::string_view)> isTutorialStepComplete;
};

class TerrainInteractableObjectsManager {
 public:
  static constexpr std::string_view ProgressionTutorialStep = "progression";

  explicit TerrainInteractableObjectsManager(TerrainInteractableObjectsGeneralConfig generalConfig);
  ~TerrainInteractableObjectsManager();
  TerrainInteractableObjectsManager(const TerrainInteractableObjectsManager&) = delete;
  TerrainInteractableObjectsManager& operator=(const TerrainInteractableObjectsManager&) = delete;

  void Initialize(TerrainInteractableObjectsManagerServices services);
  void Deinitialize();

  // Once per battle, before the intro. A draw with no candidate configs logs and spawns nothing.
  // Answers whether objects were asked for.
  bool TryCreateRandomGroundObjects();
  bool TryCreateRandomTerrainInteractableObjects() { return TryCreateRandomGroundObjects(); }
  // Drones, once per battle: one of a drone config in each of the map's boxes, when the battle has
  // predefined drones or wins the airborne chance in a listed mode (and the tutorial step is
  // complete). Without boxes, configs or a left-team vehicle to take the health from: logged,
  // nothing spawned. Answers whether drones were asked for.
  bool TryCreatePresetTerrainInteractableObjects(const terrain::BoundsList& droneBoxes, bool hasPredefinedDrones = false);

  const TerrainInteractableObjectsGeneralConfig& GeneralConfig() const noexcept { return config_; }
  RewardAnnouncersManager& RewardAnnouncers() noexcept { return announcers_; }
  // Shots fired by the objects so far.
  int ShotsFired() const noexcept { return shots_fired_; }

 private:
  void ProcessSettingsAndSpawn(const terrain::InteractableObjectsSpawnSettings& settings);
  void CreateWeapon(const engine::Transform& transform, const std::shared_ptr<engine::GameObject>& weaponTemplate);
  bool RandomSpawnAllowed() const;

  TerrainInteractableObjectsGeneralConfig config_;
  TerrainInteractableObjectsManagerServices services_;
  RewardAnnouncersManager announcers_;
  std::vector<std::function<void()>> unsubscribe_;
  int shots_fired_ = 0;
};

}  // namespace quillmoor::teams
