/*
 * Reads the catalogue of custom vehicles from JSON and serves configs, skins, loaders and entities
 * from it. VehiclesStorage turns each entry into a config through a process-wide table of
 * factories, so a kind must be registered before the storage is loaded. The service keeps one
 * storage for its lifetime, and requests for behaviours, loaders and entities go through Require,
 * which finds the config and throws if there is none. Settings reach the configs either pushed by
 * SetSettingsService or, while none is set, at each lookup by id. Controller templates are
 * resolved only when an entity is made.
 */
#include "teams/services/custom_vehicles_service.h"

#include <nlohmann/json.hpp>

#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/data/custom_vehicle_config.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/entities/vehicle_loader.h"
#include "battle/vehicles/special/unit_configs.h"
#include "engine/scene/game_object.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::teams {

namespace {

// A function-local static is built on first use, so RegisterKind also works from another file's
// static initialiser, whatever the order in which those run. The built-in kinds are in place
// before the first outside registration.
std::map<std::string, VehiclesStorage::Factory>& Factories() {
  static std::map<std::string, VehiclesStorage::Factory> factories = [] {
    std::map<std::string, VehiclesStorage::Factory> built;
    built["CustomTank"] = [](const nlohmann::json& entry) -> std::shared_ptr<vehicles::CustomVehicleConfig> {
      // The controller template is loaded at the first entity (the storage loads before the
      // component types are known).
      return std::make_shared<vehicles::CustomTankConfig>(vehicles::VehicleConfigFields::FromJson(entry), nullptr,
                                                          entry.value("cardAssetLink", std::string{}),
                                                          entry.value("tankGraveAssetLink", std::string{}),
                                                          vehicles::InventoryType::Static);
    };
    built["Fort"] = [](const nlohmann::json& entry) -> std::shared_ptr<vehicles::CustomVehicleConfig> {
      return std::make_shared<vehicles::FortConfig>(vehicles::VehicleConfigFields::FromJson(entry), nullptr,
                                                    entry.value("cardAssetLink", std::string{}));
    };
    built["Kamikadze"] = [](const nlohmann::json& entry) -> std::shared_ptr<vehicles::CustomVehicleConfig> {
      return std::make_shared<vehicles::KamikadzeConfig>(vehicles::VehicleConfigFields::FromJson(entry), nullptr,
                                                         entry.value("cardAssetLink", std::string{}));
    };
    return built;
  }();
  return factories;
}

// Each kind's own controller when the entry names none.
std::string DefaultControllerTemplate(const std::string& kind) {
  // A kind added through RegisterKind without a case here falls through to the tank's controller.
  if (kind == "Fort") return "vehicles/fort_controller";
  if (kind == "Kamikadze") return "vehicles/kamikadze_controller";
  return vehicles::TankControllerTemplateName;
}

// The config's controller on the battle template's layer (the skin takes its layer from the
// controller): the template itself when it already stands there, else a copy outside every scene.
std::shared_ptr<engine::GameObject> OnLayerOf(std::shared_ptr<engine::GameObject> own,
                                              const std::shared_ptr<engine::GameObject>& battle) {
  // A missing template on either side also returns own as it is, null included, since there is no
  // layer to compare or copy.
  if (!own || !battle || own->GetLayer() == battle->GetLayer()) return own;
  auto holder = engine::GameObject::CreateDetached("Custom Vehicle Controller Template");
  // The layer is set on a copy, so the config's own template keeps the layer it had.
  auto copy = engine::Instantiate(*own, &holder->GetTransform());
  copy->SetName(own->GetName());
  copy->SetLayer(battle->GetLayer());
  // The aliasing constructor makes the result point at the copy while sharing ownership of the
  // holder, its parent. The detached holder thus lives as long as somebody holds the returned
  // pointer.
  return std::shared_ptr<engine::GameObject>(holder, copy.get());
}

}  // namespace

// Registering a kind again replaces its factory, built-in ones included. Storages that are already
// loaded keep the configs they have.
void VehiclesStorage::RegisterKind(const std::string& kind, Factory factory) { Factories()[kind] = std::move(factory); }

VehiclesStorage VehiclesStorage::Load() {
  const auto file = engine::ResolveContentFile("garage", kContentName);
  return FromJson(engine::ReadContentJson(file), file.string());
}

// Builds the storage in a local and returns it only when the whole document passed, so a failure
// leaves no half-filled catalogue behind. "configs" is required; "debugVehicleIds" and "skins"
// default to empty.
VehiclesStorage VehiclesStorage::FromJson(const nlohmann::json& json, const std::string& source) {
  VehiclesStorage storage;
  try {
    storage.debugVehicleIds = json.value("debugVehicleIds", std::vector<std::string>{});
    storage.skins = json.value("skins", std::map<std::string, std::string>{});
    for (const auto& [skin, name] : storage.skins)
      if (!engine::IsContentName(name)) throw std::invalid_argument("skins." + skin + " is not a content name");
    const auto& configs = json.at("configs");
    for (std::size_t i = 0; i < configs.size(); ++i) {
      const auto& entry = configs[i];
      // Kind and id are read before the factory lookup, so an entry lacking either fails the load
      // even if its kind would have been skipped.
      const std::string kind = entry.at("kind").get<std::string>();
      const std::string id = entry.at("id").get<std::string>();
      const auto factory = Factories().find(kind);
      if (factory == Factories().end()) {
        engine::LogWarning(source + ": configs[" + std::to_string(i) + "] '" + id + "' is of kind " + kind +
                        ", which no subsystem registered; skipped");
        // A skipped entry leaves nothing in the storage: its id stays unknown to Find and does not
        // count as a repeat for later entries.
        continue;
      }
      const std::string controller = entry.value("controllerTemplate", DefaultControllerTemplate(kind));
      if (!engine::IsContentName(controller))
        throw std::invalid_argument("configs[" + std::to_string(i) + "].controllerTemplate is not a content name");
      storage.controllerTemplates[id] = controller;
      // The factory gets the raw entry and reads the id itself, which is why the result is
      // compared with the id read here. Find must run before the push_back, or each config would
      // be reported as its own duplicate.
      auto config = factory->second(entry);
      if (!config || config->Id() != id || config->IsIdInvalid() || storage.Find(id))
        throw std::invalid_argument("configs[" + std::to_string(i) + "] has an invalid or repeated id '" + id + "'");
      storage.configs.push_back(std::move(config));
    }
  } catch (const engine::ContentError&) {
    // Handlers are tried in order, so this one has to come first to let a ContentError through
    // unchanged. Other exceptions, such as JSON type errors or the invalid_argument thrown above,
    // are wrapped with the source name below.
    throw;
  } catch (const std::exception& error) {
    throw engine::ContentError(source, error.what());
  }
  return storage;
}

std::vector<std::string> VehiclesStorage::AllVehicleIdsExceptDebug() const {
  std::vector<std::string> ids;
  for (const auto& config : VehicleConfigsExceptDebug()) ids.push_back(config->Id());
  return ids;
}

// Keeps the storage order and shares the config objects rather than copying them. A debug id that
// matches no config has no effect.
std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>> VehiclesStorage::VehicleConfigsExceptDebug() const {
  std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>> result;
  for (const auto& config : configs)
    if (std::find(debugVehicleIds.begin(), debugVehicleIds.end(), config->Id()) == debugVehicleIds.end())
      result.push_back(config);
  return result;
}

// Linear search returning the first match. FromJson guarantees unique ids, but a storage filled by
// hand through its public fields has no such check.
std::shared_ptr<vehicles::CustomVehicleConfig> VehiclesStorage::Find(const std::string& id) const {
  for (const auto& config : configs)
    if (config->Id() == id) return config;
  return nullptr;
}

// --- service ---

CustomVehiclesService::CustomVehiclesService() : engine::Object("CustomVehiclesService") {
  // A load failure is kept as text instead of leaving the constructor; the object then exists with
  // an empty storage until InitializeService reports the error.
  try {
    storage_ = VehiclesStorage::Load();
  } catch (const std::exception& error) {
    content_error_ = error.what();
  }
}

CustomVehiclesService::CustomVehiclesService(VehiclesStorage storage)
    : engine::Object("CustomVehiclesService"), storage_(std::move(storage)) {}

void CustomVehiclesService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete,
                                              ErrorCallback) {
  // The failure is thrown, not passed to the error callback, and onComplete is not called.
  if (!content_error_.empty()) throw VehiclesServiceException(content_error_);
  onComplete();
}

// Pushes the service into all configs at once. Passing null makes later lookups by id fall back to
// the cached service again.
void CustomVehiclesService::SetSettingsService(settings::IExternalGameSettingsService* service) {
  settings_service_ = service;
  for (const auto& config : storage_.configs) config->SetSettingsService(service);
}

settings::IExternalGameSettingsService* CustomVehiclesService::Settings() const {
  return settings_service_ != nullptr ? settings_service_
                                      : foundation::CachedServices::ExternalGameSettingsService().get();
}

std::shared_ptr<vehicles::CustomVehicleConfig> CustomVehiclesService::GetCustomVehicleConfig(const std::string& id) const {
  // While no service has been set explicitly, each lookup hands the config the currently cached
  // one, so a config first fetched too early is brought up to date by the next lookup. An
  // explicitly set service needs no refresh, as SetSettingsService already distributed it.
  auto config = storage_.Find(id);
  // The settings come up after this service: the records are looked up at first use.
  if (config && settings_service_ == nullptr) config->SetSettingsService(Settings());
  return config;
}

// Returns a reference into the service's own storage, so it must not outlive the service;
// GetAllConfigs returns a separate list.
const std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>>& CustomVehiclesService::GetAllCustomVehicleConfigs()
    const {
  return storage_.configs;
}

std::shared_ptr<vehicles::IVehicleConfig> CustomVehiclesService::GetConfig(const std::string& vehicleId) {
  return GetCustomVehicleConfig(vehicleId);
}

std::shared_ptr<engine::GameObject> CustomVehiclesService::GetSkinTemplate(const std::string& skinId) {
  const auto found = storage_.skins.find(skinId);
  // An id missing from the skins map throws, whereas GetConfig answers null for an unknown
  // vehicle.
  if (found == storage_.skins.end()) throw VehiclesServiceException("Vehicle skin " + skinId + " has no template");
  return engine::LoadTemplate(found->second);
}

std::vector<std::string> CustomVehiclesService::GetAllVehicleIds(bool exceptDebug) const {
  if (exceptDebug) return storage_.AllVehicleIdsExceptDebug();
  std::vector<std::string> ids;
  for (const auto& config : storage_.configs) ids.push_back(config->Id());
  return ids;
}

std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>> CustomVehiclesService::GetAllConfigs(
    bool exceptDebug) const {
  return exceptDebug ? storage_.VehicleConfigsExceptDebug() : storage_.configs;
}

bool CustomVehiclesService::IsValid(const std::string& vehicleId) const { return storage_.Find(vehicleId) != nullptr; }

void CustomVehiclesService::ValidateId(const std::string& vehicleId) const {
  if (!IsValid(vehicleId)) throw VehiclesServiceException("Vehicles storage is not contain  " + vehicleId + ".");
}

std::string CustomVehiclesService::GetDefaultSkinId(const std::string& vehicleId) const {
  // Must come first: it throws for an unknown id, so the result of Find below can be dereferenced
  // without a null check.
  ValidateId(vehicleId);
  const auto& skins = storage_.Find(vehicleId)->AllSkinIds();
  // Calling front on an empty list would be undefined behaviour, so a vehicle without skins throws
  // instead.
  if (skins.empty()) throw VehiclesServiceException(" " + vehicleId + " has no skin.");
  return skins.front();
}

// The throwing counterpart of GetCustomVehicleConfig. Going through it rather than through
// storage_.Find also gives the config its settings before it is used.
std::shared_ptr<vehicles::CustomVehicleConfig> CustomVehiclesService::Require(const std::string& id) const {
  auto config = GetCustomVehicleConfig(id);
  if (!config) throw VehiclesServiceException("Vehicles storage is not contain  " + id + ".");
  return config;
}

std::shared_ptr<vehicles::IAiBehaviour> CustomVehiclesService::GetAiBehaviour(
    const std::string& id, const vehicles::AiBehaviourParameters& aiBehaviourParameters) {
  return Require(id)->GetAiBehaviour(aiBehaviourParameters);
}

std::shared_ptr<vehicles::VehicleLoader> CustomVehiclesService::CreateVehicleLoader(
    std::shared_ptr<const vehicles::VehicleCommonData> vehicleCommonData,
    std::shared_ptr<const vehicles::VehicleCreationData> creationData) {
  if (!creationData) throw VehiclesServiceException("No creation data for a custom vehicle");
  // The id is read before creationData is moved into the call, because C++17 evaluates the object
  // expression ahead of the arguments. The service passes itself on, together with the weapons and
  // settings services current at this moment.
  return Require(creationData->Id)
      ->GetVehicleLoader(std::move(vehicleCommonData), std::move(creationData), this,
                         foundation::CachedServices::Weapons().get(), Settings());
}

std::shared_ptr<vehicles::VehicleEntity> CustomVehiclesService::CreateVehicleEntity(
    std::int32_t teamId, std::int32_t orderInTeam, const std::shared_ptr<vehicles::VehicleData>& vehicleData,
    std::shared_ptr<const vehicles::VehicleCreationData> creationData,
    const vehicles::VehicleInitializationData& vehicleInitializationData) {
  if (!creationData) throw VehiclesServiceException("No creation data for a custom vehicle");
  // Looked up into a local because creationData is moved away in the last call, after its id has
  // also served the template lookup.
  const auto config = Require(creationData->Id);
  // The vehicle's own controller template, whatever the battle's template is.
  vehicles::VehicleInitializationData own = vehicleInitializationData;
  // Only the copy is changed: the caller's initialization data is const and CreateWave reuses it
  // for each vehicle of the wave.
  own.ControllerTemplate = config->ControllerTemplate();
  if (!own.ControllerTemplate) {
    const auto name = storage_.controllerTemplates.find(creationData->Id);
    // FromJson records a name for each config it keeps, so the tank fallback applies to storages
    // assembled without the controllerTemplates map. The loaded template is not written back to
    // the config.
    const std::string templateName =
        name != storage_.controllerTemplates.end() ? name->second : std::string(vehicles::TankControllerTemplateName);
    own.ControllerTemplate = engine::LoadTemplate(templateName);
  }
  // Compares with the caller's template, not the one in own, which has just been replaced.
  own.ControllerTemplate = OnLayerOf(own.ControllerTemplate, vehicleInitializationData.ControllerTemplate);
  return config->GetVehicleEntity(teamId, orderInTeam, vehicleData, std::move(creationData), own);
}

}  // namespace quillmoor::teams
