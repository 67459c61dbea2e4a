/*
 * Loads the settings of barrels, mine, packs and drones from JSON, asks for such objects to be
 * spawned, and applies what happens when they are hit or collected. The manager creates only the
 * data objects; placing them is requested through the manager events. Those data objects are given
 * the internal events, and the outcomes come back through the subscriptions made in Initialize,
 * where they become weapon shots, healing or currency. Initialize must run before the spawn
 * methods do anything, and Deinitialize drops the subscriptions and services together.
 */
#include "teams/interactables/terrain_interactable_objects_manager.h"

#include <stdexcept>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "teams/team.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"
#include "settings/saved/currency/currency_prefs.h"
#include "teams/boosters/booster_level_manager.h"
#include "teams/team_manager.h"

namespace quillmoor::teams {
namespace {

using Json = nlohmann::json;
using terrain::TerrainInteractableObjectType;

// Reads typed fields from one JSON object and reports errors with the full path of the field. It
// holds the JSON by reference, so the document must outlive the reader.
class Reader {
 public:
  Reader(const Json& json, std::string source, std::string where) : json_(json), source_(std::move(source)), where_(std::move(where)) {}

  // Builds the path shown in errors: at the root the key stands alone, as in spawnChance, while in
  // a nested reader it becomes mineConfigs[2].delay.
  std::string Field(const char* key) const { return where_.empty() ? key : where_ + "." + key; }
  [[noreturn]] void Fail(const char* key, const std::string& message) const {
    throw engine::ContentError(source_, Field(key) + ": " + message);
  }
  float Number(const char* key, float fallback, const engine::ValueRange& range) const {
    const auto found = json_.find(key);
    // Only an absent key gives the fallback, which is not range checked. A key that is present
    // with null fails as not being a number.
    if (found == json_.end()) return fallback;
    if (!found->is_number()) Fail(key, "must be a number");
    const float value = found->get<float>();
    engine::CheckRange(value, range, source_, Field(key));
    return value;
  }
  int Integer(const char* key, int fallback, const engine::ValueRange& range) const {
    const auto found = json_.find(key);
    if (found == json_.end()) return fallback;
    // The check is on the JSON type, so 3.0 is refused although its value is whole.
    if (!found->is_number_integer()) Fail(key, "must be a whole number");
    const int value = found->get<int>();
    engine::CheckRange(value, range, source_, Field(key));
    return value;
  }
  std::string Text(const char* key, bool required) const {
    const auto found = json_.find(key);
    if (found == json_.end()) {
      // Required covers only a missing key; a text that is present but empty is returned as it is.
      if (required) Fail(key, "is missing");
      return {};
    }
    if (!found->is_string()) Fail(key, "must be a text");
    return found->get<std::string>();
  }
  std::shared_ptr<engine::GameObject> Template(const char* key, bool required) const {
    const std::string name = Text(key, required);
    // An absent optional name or an empty text gives a null template, which CreateWeapon later
    // takes as no weapon.
    if (name.empty()) return nullptr;
    try {
      return engine::LoadTemplate(name);
    } catch (const std::exception& error) {
      // The load error is raised again as a content error that names the field and the template,
      // so the author can find the entry. Fail does not return, so no value is needed after it.
      Fail(key, std::string("template '") + name + "': " + error.what());
    }
  }
  template <class E>
  std::vector<E> Enums(const char* key) const {
    std::vector<E> values;
    const auto found = json_.find(key);
    if (found == json_.end()) return values;
    if (!found->is_array()) Fail(key, "must be a list");
    for (const auto& entry : *found) {
      std::optional<E> value;
      if (entry.is_string()) value = engine::EnumTryParse<E>(entry.get<std::string>());
      // An entry that is not a text leaves the value empty and fails here too, so one bad entry
      // rejects the whole list instead of being dropped.
      if (!value) Fail(key, "'" + entry.dump() + "' is not a known name");
      values.push_back(*value);
    }
    return values;
  }
  const Json& Raw() const { return json_; }
  const std::string& Source() const { return source_; }

 private:
  const Json& json_;
  std::string source_;
  std::string where_;
};

// Reads a list of configs that share an id and a template, and lets fill read the fields of the
// particular kind. A missing list gives no configs, while a bad entry throws and none of the list
// is returned.
template <class Config, class Fill>
std::vector<Config> ReadConfigs(const Reader& root, const char* key, Fill fill) {
  std::vector<Config> configs;
  const auto found = root.Raw().find(key);
  if (found == root.Raw().end()) return configs;
  if (!found->is_array()) root.Fail(key, "must be a list");
  for (std::size_t i = 0; i < found->size(); ++i) {
    // The reader is made before the entry's type is checked, so that the error can name the index,
    // as in barrelConfigs[1].
    const Reader entry((*found)[i], root.Source(), std::string(key) + "[" + std::to_string(i) + "]");
    if (!(*found)[i].is_object()) entry.Fail("id", "a config must be an object");
    Config config;
    config.Id = entry.Text("id", true);
    config.TemplateName = entry.Text("template", true);
    config.Template = entry.Template("template", true);
    // Fill runs after the shared fields are set; the heal pack's fill relies on this, as it may
    // fall back to the config's Id.
    fill(entry, config);
    configs.push_back(std::move(config));
  }
  return configs;
}

// The first config with the id wins if the list holds duplicates. The pointer goes into the
// vector, so it is valid only while the vector is unchanged.
template <class Config>
const Config* FindConfig(const std::vector<Config>& configs, const std::string& id) {
  for (const auto& config : configs)
    if (config.Id == id) return &config;
  return nullptr;
}

}  // namespace

// ---- General config

TerrainInteractableObjectsGeneralConfig TerrainInteractableObjectsGeneralConfig::Load(const std::string& contentName) {
  const auto file = engine::GetContentRoot() / contentName;
  // The full path is passed on as the source, so each content error names the file it came from.
  return FromJson(engine::ReadContentJson(file), file.string());
}

TerrainInteractableObjectsGeneralConfig TerrainInteractableObjectsGeneralConfig::FromJson(const Json& json,
                                                                                        const std::string& source) {
  if (!json.is_object()) throw engine::ContentError(source, "the interactable objects' config must be an object");
  const Reader root(json, source, "");
  TerrainInteractableObjectsGeneralConfig config;
  config.SpawnChance = root.Number("spawnChance", 0.0f, engine::kUnitInterval);
  config.SpawnConfigName = root.Text("spawnConfig", false);
  // The spawn config is optional: without a name the pointer stays null, and
  // TryCreateRandomGroundObjects then warns and spawns nothing. Fixed positions from a map preset
  // don't need it.
  if (!config.SpawnConfigName.empty())
    config.SpawnConfig =
        std::make_shared<terrain::TerrainObjectSpawnConfig>(terrain::TerrainObjectSpawnConfig::Load(config.SpawnConfigName));
  config.ModesToRandomSpawn = root.Enums<settings::GameMode>("modesToRandomSpawn");
  config.ObjectTypesToRandomSpawn = root.Enums<TerrainInteractableObjectType>("objectTypesToRandomSpawn");
  // This damage and the two multipliers below apply to every shot made by CreateWeapon, whichever
  // object caused it; the configs of single objects have no damage of their own here.
  config.BaseVehicleDamage = root.Integer("baseVehicleDamage", 100, engine::Between(0, 1e6));
  config.WeaponDamageMultiplier = root.Number("weaponDamageMultiplier", 1.0f, engine::Between(0, 1000));
  config.VehicleDamageMultiplier = root.Number("vehicleDamageMultiplier", 1.0f, engine::Between(0, 1000));
  config.BarrelConfigs = ReadConfigs<terrain::BarrelConfig>(root, "barrelConfigs", [](const Reader& entry, auto& c) {
    // The two weapons are independent and optional: a barrel can go off when shot, when touched,
    // in both cases or in neither.
    c.WeaponTemplateOnDamaged = entry.Template("weaponTemplateOnDamaged", false);
    c.WeaponTemplateOnCollided = entry.Template("weaponTemplateOnCollided", false);
  });
  config.MineConfigs = ReadConfigs<terrain::MineConfig>(root, "mineConfigs", [](const Reader& entry, auto& c) {
    c.Delay = entry.Number("delay", 0.0f, engine::Between(0, 60));
    c.WeaponTemplate = entry.Template("weaponTemplate", false);
    c.TurnsCountToActivation = entry.Integer("turnsCountToActivation", 0, engine::Between(0, 1000));
  });
  config.HealPackConfigs = ReadConfigs<terrain::HealPackConfig>(root, "healPackConfigs", [](const Reader& entry, auto& c) {
    const auto booster = entry.Raw().find("boosterData");
    // Unlike most fields, the booster data has no fallback: a pack without it stops the load of
    // the whole config.
    if (booster == entry.Raw().end() || !booster->is_object()) entry.Fail("boosterData", "must be an object");
    const Reader data(*booster, entry.Source(), entry.Field("boosterData"));
    // The booster's own id is optional; when it is absent or empty the pack's id is used.
    c.BoosterData = terrain::HealsBoxData(data.Text("id", false).empty() ? c.Id : data.Text("id", false),
                                          data.Number("multiplier", 0.0f, engine::Between(0, 100)));
    c.WeaponTemplate = entry.Template("weaponTemplate", false);
    c.TurnsCountToActivation = entry.Integer("turnsCountToActivation", 0, engine::Between(0, 1000));
  });
  config.ResourcesPackConfigs =
      ReadConfigs<terrain::ResourcesPackConfig>(root, "resourcesPackConfigs", [](const Reader& entry, auto& c) {
        const auto booster = entry.Raw().find("boosterData");
        if (booster == entry.Raw().end() || !booster->is_object()) entry.Fail("boosterData", "must be an object");
        const Reader data(*booster, entry.Source(), entry.Field("boosterData"));
        const auto currency = engine::EnumTryParse<settings::CurrencyType>(data.Text("currency", true));
        // None is a name the enum parser may accept, so it is refused separately; a pack has to
        // pay out a real currency.
        if (!currency || *currency == settings::CurrencyType::None) data.Fail("currency", "is not a known currency");
        c.BoosterData.CurrencyType = *currency;
        c.BoosterData.Amount = data.Integer("amount", 0, engine::Between(0, 1e6));
        c.TurnsCountToActivation = entry.Integer("turnsCountToActivation", 0, engine::Between(0, 1000));
      });
  config.DroneConfigs = ReadConfigs<terrain::DroneConfig>(root, "droneConfigs", [](const Reader& entry, auto& c) {
    c.FallingForceTemplate = entry.Template("fallingForceTemplate", false);
    c.HealthPointTankRate = entry.Number("healthPointTankRate", 0.25f, engine::Between(0, 100));
    c.MaxDelay = entry.Number("maxDelay", 2.0f, engine::Between(0, 60));
  });
  config.AirborneSpawnChance = root.Number("airborneSpawnChance", 0.0f, engine::kUnitInterval);
  config.ModesToRandomAirborneSpawn = root.Enums<settings::GameMode>("modesToRandomAirborneSpawn");
  return config;
}

// ---- Manager

TerrainInteractableObjectsManager::TerrainInteractableObjectsManager(TerrainInteractableObjectsGeneralConfig generalConfig)
    : config_(std::move(generalConfig)) {}

// The subscribed handlers capture this, so they must be removed before the manager goes away.
TerrainInteractableObjectsManager::~TerrainInteractableObjectsManager() { Deinitialize(); }

void TerrainInteractableObjectsManager::Initialize(TerrainInteractableObjectsManagerServices services) {
  // Starting again first removes the earlier subscriptions; otherwise each event would be handled
  // twice, with double shots and rewards.
  Deinitialize();
  services_ = std::move(services);
  auto* events = services_.managerEvents;
  if (events == nullptr) return;
  // Each subscription stores a matching function that undoes it. These functions hold the events
  // pointer itself, so the events object must live until Deinitialize has run.
  const auto keep = [this](auto unsubscribe) { unsubscribe_.push_back(std::move(unsubscribe)); };
  {
    const int token = events->SubscribeOnRequestedProcessSettingsAndSpawn(
        [this](const terrain::InteractableObjectsSpawnSettings& settings) {
          // ProcessSettingsAndSpawn throws on an unknown id or kind. The exception is logged here
          // so that one bad map preset does not break the code that raised the event.
          try {
            ProcessSettingsAndSpawn(settings);
          } catch (...) {
            engine::LogCurrentException("interactable objects: a map preset");
          }
        });
    keep([events, token] { events->UnsubscribeOnRequestedProcessSettingsAndSpawn(token); });
  }
  {
    const int token = events->SubscribeOnBarrelCollided([this](const terrain::BarrelData& data, engine::Transform& at) {
      CreateWeapon(at, data.Config().WeaponTemplateOnCollided);
    });
    keep([events, token] { events->UnsubscribeOnBarrelCollided(token); });
  }
  {
    const int token = events->SubscribeOnBarrelDamaged([this](const terrain::BarrelData& data, engine::Transform& at) {
      CreateWeapon(at, data.Config().WeaponTemplateOnDamaged);
    });
    keep([events, token] { events->UnsubscribeOnBarrelDamaged(token); });
  }
  {
    const int token = events->SubscribeOnMineCollided(
        [this](const terrain::MineData& data, engine::Transform& at) { CreateWeapon(at, data.Config().WeaponTemplate); });
    keep([events, token] { events->UnsubscribeOnMineCollided(token); });
  }
  {
    const int token = events->SubscribeOnHealPackDamaged([this](const terrain::HealPackData& data, engine::Transform& at) {
      CreateWeapon(at, data.Config().WeaponTemplate);
    });
    keep([events, token] { events->UnsubscribeOnHealPackDamaged(token); });
  }
  {
    const int token = events->SubscribeOnHealPackCollided(
        [this](const terrain::HealPackData& data, engine::Transform&, engine::Component* collector) {
          // The collector may be null or some other component; the cast gives null in both cases
          // and no boost is applied.
          auto* vehicle = dynamic_cast<vehicles::VehicleController*>(collector);
          // Vanished at its turn limit: nobody collected it.
          if (vehicle == nullptr || services_.teamManager == nullptr) return;
          BoostersActivator::ActivateHealBooster(data.Config().BoosterData, vehicle, *services_.teamManager);
        });
    keep([events, token] { events->UnsubscribeOnHealPackCollided(token); });
  }
  {
    const int token = events->SubscribeOnResourcesPackCollided(
        [this](const terrain::ResourcesPackData& data, engine::Transform& at, engine::Component* collector) {
          auto* vehicle = dynamic_cast<vehicles::VehicleController*>(collector);
          if (vehicle == nullptr) return;
          const auto& reward = data.Config().BoosterData;
          // With no currency lookup set, a null pointer is passed on, and the activator's answer
          // below decides whether anything is announced.
          settings::ICurrencyPrefs* currency = services_.currency ? services_.currency(reward.CurrencyType) : nullptr;
          // The announcement is made only if the activator reports success, so the player is not
          // shown a reward that was not given.
          if (BoostersActivator::ActivateResourcesBooster(reward.CurrencyType, reward.Amount, vehicle, currency)) {
            const engine::Vector3 position = at.GetPosition();
            announcers_.Announce(reward.CurrencyType, reward.Amount, {position.x, position.y});
          }
        });
    keep([events, token] { events->UnsubscribeOnResourcesPackCollided(token); });
  }
  {
    const int token = events->SubscribeOnDroneLethalDamaged(
        [this](const terrain::DroneData& data, engine::Transform& at, engine::Component*) {
          CreateWeapon(at, data.Config().FallingForceTemplate);
        });
    keep([events, token] { events->UnsubscribeOnDroneLethalDamaged(token); });
  }
}

// Requests one drone and answers whether it did. Drones placed by the map skip the mode, chance
// and tutorial checks, but still need boxes, a drone config and a vehicle to derive their health
// from.
bool TerrainInteractableObjectsManager::TryCreatePresetTerrainInteractableObjects(const terrain::BoundsList& droneBoxes,
                                                                                 bool hasPredefinedDrones) {
  if (services_.managerEvents == nullptr || services_.internalEvents == nullptr) return false;
  if (!hasPredefinedDrones) {
    const auto& modes = config_.ModesToRandomAirborneSpawn;
    if (std::find(modes.begin(), modes.end(), services_.mode) == modes.end()) return false;
    // The draw lies between 0 and 1 and passes up to the chance, so a chance of 0.3 lets through
    // about three draws in ten. It comes after the mode check, so an unlisted mode uses up no
    // random number.
    if (engine::Random::Range(0.0f, 1.0f) > config_.AirborneSpawnChance) return false;
    // The tutorial check is optional: with no function set, the step does not hold drones back.
    if (services_.isTutorialStepComplete && !services_.isTutorialStepComplete(ProgressionTutorialStep)) return false;
  }
  if (droneBoxes.empty() || config_.DroneConfigs.empty()) return false;
  // The drones' health is taken from the first vehicle of the left team.
  vehicles::VehicleController* first = nullptr;
  // Empty entries and vehicles without a controller are passed over until the first usable one is
  // found.
  if (services_.teamManager != nullptr)
    for (const auto& entity : services_.teamManager->LeftTeam().VehicleEntities())
      if (entity && entity->Controller() != nullptr) {
        first = entity->Controller();
        break;
      }
  if (first == nullptr) {
    engine::LogWarning("Interactable objects: no left-team vehicle to give drones their health; no drones");
    return false;
  }
  // One config is drawn with equal odds. The index needs the integer Range to leave out its upper
  // bound: with 3 configs it must give 0 to 2. The list was checked for emptiness above.
  const auto& config =
      config_.DroneConfigs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(config_.DroneConfigs.size())))];
  auto data = std::make_shared<terrain::DroneData>(
      *services_.internalEvents, config, terrain::DroneData::HealthFor(config.HealthPointTankRate, first->MaxHealthPoints()));
  services_.managerEvents->RequestSpawnInFixedBounds(data, droneBoxes);
  return true;
}

// May be called repeatedly or before Initialize: with no subscriptions left the loop does nothing.
// The services are cleared last, after which the spawn methods answer false or return at once.
void TerrainInteractableObjectsManager::Deinitialize() {
  for (auto& unsubscribe : unsubscribe_) unsubscribe();
  unsubscribe_.clear();
  services_ = {};
}

// Gates only the random ground objects; drones have their own mode list and chance. The checks run
// from mode to draw to tutorial, and a missing tutorial function counts as passed.
bool TerrainInteractableObjectsManager::RandomSpawnAllowed() const {
  const auto& modes = config_.ModesToRandomSpawn;
  if (std::find(modes.begin(), modes.end(), services_.mode) == modes.end()) return false;
  if (engine::Random::Range(0.0f, 1.0f) > config_.SpawnChance) return false;
  return !services_.isTutorialStepComplete || services_.isTutorialStepComplete(ProgressionTutorialStep);
}

// Collects one maker for each config of the listed kinds, draws one of them and requests a single
// object. True means that the request was sent, not that a place was found.
bool TerrainInteractableObjectsManager::TryCreateRandomGroundObjects() {
  if (services_.managerEvents == nullptr || services_.internalEvents == nullptr) return false;
  if (!RandomSpawnAllowed()) return false;
  if (!config_.SpawnConfig) {
    engine::LogWarning("Interactable objects: no spawn config, no random objects");
    return false;
  }
  // The makers hold references to the configs and the internal events, which is fine because they
  // are used only within this call. Only the drawn one runs, so no data object is built for the
  // others.
  std::vector<std::function<terrain::InteractableDataPtr()>> candidates;
  auto& internal = *services_.internalEvents;
  // The draw is over configs, not kinds: three barrel configs and one mine config give a barrel in
  // three cases of four. A kind listed twice has its configs counted twice.
  for (const TerrainInteractableObjectType type : config_.ObjectTypesToRandomSpawn) {
    switch (type) {
      case TerrainInteractableObjectType::Barrel:
        for (const auto& c : config_.BarrelConfigs)
          candidates.push_back([&internal, &c] { return std::make_shared<terrain::BarrelData>(internal, c); });
        break;
      case TerrainInteractableObjectType::Mine:
        for (const auto& c : config_.MineConfigs)
          candidates.push_back([&internal, &c] { return std::make_shared<terrain::MineData>(internal, c); });
        break;
      case TerrainInteractableObjectType::ResourcesPack:
        for (const auto& c : config_.ResourcesPackConfigs)
          candidates.push_back([&internal, &c] { return std::make_shared<terrain::ResourcesPackData>(internal, c); });
        break;
      case TerrainInteractableObjectType::HealPack:
        for (const auto& c : config_.HealPackConfigs)
          candidates.push_back([&internal, &c] { return std::make_shared<terrain::HealPackData>(internal, c); });
        break;
      // Drones end up here, as they need fixed bounds. The kind is logged and skipped, so the
      // other listed kinds can still be drawn.
      default:
        engine::LogError("Interactable objects: the kind " + engine::EnumToString(type) +
                         " cannot be spawned at random: skipped");
        break;
    }
  }
  // Nothing to draw from is an authoring slip, not a reason to fail the turn flow's state.
  if (candidates.empty()) {
    engine::LogWarning("Interactable objects: no configs for the kinds to spawn at random; nothing spawned");
    return false;
  }
  const auto& make = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  services_.managerEvents->RequestSpawnInRandomPositions(make(), *config_.SpawnConfig);
  return true;
}

// Spawns the object a map preset names by kind and id, at the preset's positions. No mode, chance
// or tutorial check applies. Bad settings throw, and the subscription in Initialize catches and
// logs that.
void TerrainInteractableObjectsManager::ProcessSettingsAndSpawn(const terrain::InteractableObjectsSpawnSettings& settings) {
  if (services_.managerEvents == nullptr || services_.internalEvents == nullptr) return;
  auto& internal = *services_.internalEvents;
  const std::string& id = settings.InteractableObjectId;
  terrain::InteractableDataPtr data;
  switch (settings.InteractableObjectType) {
    case TerrainInteractableObjectType::Barrel:
      if (const auto* c = FindConfig(config_.BarrelConfigs, id)) data = std::make_shared<terrain::BarrelData>(internal, *c);
      break;
    case TerrainInteractableObjectType::Mine:
      if (const auto* c = FindConfig(config_.MineConfigs, id)) data = std::make_shared<terrain::MineData>(internal, *c);
      break;
    case TerrainInteractableObjectType::ResourcesPack:
      if (const auto* c = FindConfig(config_.ResourcesPackConfigs, id))
        data = std::make_shared<terrain::ResourcesPackData>(internal, *c);
      break;
    case TerrainInteractableObjectType::HealPack:
      if (const auto* c = FindConfig(config_.HealPackConfigs, id)) data = std::make_shared<terrain::HealPackData>(internal, *c);
      break;
    case TerrainInteractableObjectType::Drone:
      // Drones are spawned through TryCreatePresetTerrainInteractableObjects, which supplies the
      // boxes they need.
      throw std::logic_error("Drones can be spawned only in predefined bounds");
    default:
      throw std::invalid_argument("No spawn handler for: " + engine::EnumToString(settings.InteractableObjectType));
  }
  // Unsupported kinds have already thrown, so empty data here means that no config of the kind has
  // this id.
  if (!data) throw std::invalid_argument("No " + engine::EnumToString(settings.InteractableObjectType) +
                                         " config with id '" + id + "'");
  // A single data object is passed with the whole list of positions, however many there are.
  services_.managerEvents->RequestSpawnInFixedPositions(data, settings.Positions);
}

// Fires the weapon of a template at the object's place, as a shot with one iteration handed to the
// level flow. A missing template is normal, since the weapon fields are optional, and ends
// quietly; a template without a Weapon is a content slip and is logged.
void TerrainInteractableObjectsManager::CreateWeapon(const engine::Transform& transform,
                                                     const std::shared_ptr<engine::GameObject>& weaponTemplate) {
  if (!weaponTemplate || services_.levelFlowEvents == nullptr) return;
  auto weapon = weaponTemplate->GetComponent<weapons::Weapon>();
  if (!weapon) {
    engine::LogWarning("Interactable object weapon '" + weaponTemplate->GetName() + "' has no Weapon");
    return;
  }
  // Only x and y are used, as the shot works in two dimensions.
  const engine::Vector3 at = transform.GetPosition();
  const std::string& weaponId = weapon->ExternalSettingsId();
  // The weapon's settings id names both the shot and its bonus, so the two refer to the same
  // weapon.
  auto shot = std::make_shared<weapons::ShotData>(nullptr, weaponId, 1, std::make_shared<weapons::WeaponBonus>(weaponId),
                                                  config_.BaseVehicleDamage, config_.WeaponDamageMultiplier,
                                                  config_.VehicleDamageMultiplier, false);
  // The iteration is added before StartShot, so that listeners receive a shot that already has its
  // weapon and position.
  shot->AddIteration(std::make_shared<weapons::ShotIterationData>(
      weapon, engine::Vector2{at.x, at.y}, engine::Vector2{0.0f, 0.0f}, weapons::ShotIterationData::FirstIterationNumber,
      weapons::ShotIterationData::FirstCameraPriority));
  // Counts only shots that are really handed over; the early returns above leave it unchanged.
  ++shots_fired_;
  services_.levelFlowEvents->StartShot(shot);
}

}  // namespace quillmoor::teams
