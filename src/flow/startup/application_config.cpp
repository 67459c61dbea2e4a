/*
 * Converts the start-up configuration between JSON and its structs, and loads the templates it
 * names. Each storage has one table that pairs JSON keys with string members; ReadFields and
 * WriteFields both walk it, so the two directions agree on the names. Reading only stores names,
 * and an empty one is accepted there. It is refused later, when a getter passes it to
 * RequireTemplate.
 */
#include "flow/startup/application_config.h"

#include <array>
#include <utility>

#include "engine/scene/serialization.h"
#include "flow/startup/flow_exceptions.h"

namespace quillmoor::flow {
namespace {

// One row for each field: the JSON key and a pointer to the member it fills. N must equal the
// number of rows. Too many rows do not compile, while too few leave null names at the end, which
// the key comparison in ReadFields cannot take.
template <class T, std::size_t N>
using FieldTable = std::array<std::pair<const char*, std::string T::*>, N>;

// Walks the keys of the JSON, not the table, so a field missing from the JSON keeps its current
// value: {"uiManagerTemplate": "Ui"} sets that member and leaves the other five alone. A throw
// part-way leaves the members already read in place. what names the object in the error messages.
template <class T, std::size_t N>
void ReadFields(const nlohmann::json& json, T& record, const FieldTable<T, N>& fields, std::string_view what) {
  if (!json.is_object()) throw ConfiguratorException(std::string(what) + " must be an object");
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (const auto& [name, member] : fields) {
      if (key != name) continue;
      // A null value counts as a known key but leaves the member unchanged. Any other value that
      // is not a string makes get throw the JSON library's own type error, not a
      // ConfiguratorException.
      if (!value.is_null()) record.*member = value.template get<std::string>();
      known = true;
    }
    if (!known) throw ConfiguratorException(std::string(what) + " has no field " + key);
  }
}

// Writes unset fields too, as empty strings, and these read back as unset.
template <class T, std::size_t N>
void WriteFields(nlohmann::json& json, const T& record, const FieldTable<T, N>& fields) {
  json = nlohmann::json::object();
  for (const auto& [name, member] : fields) json[name] = record.*member;
}

// The member's name becomes the JSON key, so renaming a member also changes the format of the
// configuration.
#define QM_FIELD(Type, name) std::pair<const char*, std::string Type::*>(#name, &Type::name)

// The order of the rows has no effect: reading matches by name, and nlohmann::json sorts object
// keys by default.
const FieldTable<ExternalServicesStorage, 6> kExternalFields{{
    QM_FIELD(ExternalServicesStorage, privacyManagerTemplate),
    QM_FIELD(ExternalServicesStorage, soundManagerTemplate),
    QM_FIELD(ExternalServicesStorage, uiManagerTemplate),
    QM_FIELD(ExternalServicesStorage, tutorialServiceTemplate),
    QM_FIELD(ExternalServicesStorage, schedulerTemplate),
    QM_FIELD(ExternalServicesStorage, localizationServiceTemplate),
}};

// The keys follow the members exactly, so localPushNotificationService has no Template suffix in
// the JSON either.
const FieldTable<CommonGameServicesStorage, 11> kCommonFields{{
    QM_FIELD(CommonGameServicesStorage, touchServiceTemplate),
    QM_FIELD(CommonGameServicesStorage, tapticServiceTemplate),
    QM_FIELD(CommonGameServicesStorage, scenesLoaderTemplate),
    QM_FIELD(CommonGameServicesStorage, particleSystemsManagerTemplate),
    QM_FIELD(CommonGameServicesStorage, crossSceneUIServiceTemplate),
    QM_FIELD(CommonGameServicesStorage, crossFadeServiceTemplate),
    QM_FIELD(CommonGameServicesStorage, assetsLoaderTemplate),
    QM_FIELD(CommonGameServicesStorage, musicManagerTemplate),
    QM_FIELD(CommonGameServicesStorage, remoteLoadingServiceTemplate),
    QM_FIELD(CommonGameServicesStorage, localPushNotificationService),
    QM_FIELD(CommonGameServicesStorage, rateUsServiceTemplate),
}};

// A new storage field needs a row here and a larger N. Without the row, ReadFields refuses its key
// as unknown and WriteFields leaves it out.
const FieldTable<GameMechanicsServicesStorage, 31> kMechanicsFields{{
    QM_FIELD(GameMechanicsServicesStorage, levelManagerTemplate),
    QM_FIELD(GameMechanicsServicesStorage, gameServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, tanksServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, customVehiclesServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, tanksUpgradeServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, weaponsServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, weaponsUpgradeServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, externalGameSettingsServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, contentServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, chestServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, progressionServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, experienceBonusServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, powerServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, randomInsanityModeServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, commonModeServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, campaignModeServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, competitionModeService),
    QM_FIELD(GameMechanicsServicesStorage, versusFriendModeService),
    QM_FIELD(GameMechanicsServicesStorage, boostersServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, chargesServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, questsServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, inventoryServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, tournamentServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, playerProfileServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, usernameGenerationServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, adViewsChestServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, equipmentServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, storeServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, dailyRewardServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, offerableFeaturesServiceTemplate),
    QM_FIELD(GameMechanicsServicesStorage, luckyRouletteServiceTemplate),
}};

#undef QM_FIELD

}  // namespace

// fieldName serves only the error message: an empty uiManagerTemplate gives "Service template
// uiManagerTemplate not set". The name is tested first, so LoadTemplate is never asked for an
// empty one.
TemplatePtr RequireTemplate(std::string_view fieldName, const std::string& templateName) {
  if (templateName.empty()) throw ConfiguratorException("Service template " + std::string(fieldName) + " not set");
  return engine::LoadTemplate(templateName);
}

// The getters repeat the field's name as a literal, which the compiler does not compare with the
// member. Keep the two in step when renaming, or the error will point to the wrong field.
TemplatePtr ExternalServicesStorage::UiManagerTemplate() const {
  return RequireTemplate("uiManagerTemplate", uiManagerTemplate);
}
TemplatePtr ExternalServicesStorage::SchedulerTemplate() const {
  return RequireTemplate("schedulerTemplate", schedulerTemplate);
}
TemplatePtr ExternalServicesStorage::LocalizationServiceTemplate() const {
  return RequireTemplate("localizationServiceTemplate", localizationServiceTemplate);
}
TemplatePtr CommonGameServicesStorage::TouchServiceTemplate() const {
  return RequireTemplate("touchServiceTemplate", touchServiceTemplate);
}
TemplatePtr CommonGameServicesStorage::ScenesLoaderTemplate() const {
  return RequireTemplate("scenesLoaderTemplate", scenesLoaderTemplate);
}
TemplatePtr CommonGameServicesStorage::CrossFadeServiceTemplate() const {
  return RequireTemplate("crossFadeServiceTemplate", crossFadeServiceTemplate);
}
// The one getter of this storage; its other thirty names are only read and written here.
TemplatePtr GameMechanicsServicesStorage::LevelManagerTemplate() const {
  return RequireTemplate("levelManagerTemplate", levelManagerTemplate);
}
TemplatePtr CommonGameServicesStorage::ParticleSystemsManagerTemplate() const {
  return RequireTemplate("particleSystemsManagerTemplate", particleSystemsManagerTemplate);
}
TemplatePtr CommonGameServicesStorage::CrossSceneUIServiceTemplate() const {
  return RequireTemplate("crossSceneUIServiceTemplate", crossSceneUIServiceTemplate);
}
TemplatePtr CommonGameServicesStorage::AssetsLoaderTemplate() const {
  return RequireTemplate("assetsLoaderTemplate", assetsLoaderTemplate);
}

// The JSON library finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the storages.
void from_json(const nlohmann::json& json, ExternalServicesStorage& storage) {
  ReadFields(json, storage, kExternalFields, "externalServicesStorage");
}
void to_json(nlohmann::json& json, const ExternalServicesStorage& storage) {
  WriteFields(json, storage, kExternalFields);
}
void from_json(const nlohmann::json& json, CommonGameServicesStorage& storage) {
  ReadFields(json, storage, kCommonFields, "commonGameServicesStorage");
}
void to_json(nlohmann::json& json, const CommonGameServicesStorage& storage) {
  WriteFields(json, storage, kCommonFields);
}
void from_json(const nlohmann::json& json, GameMechanicsServicesStorage& storage) {
  ReadFields(json, storage, kMechanicsFields, "gameMechanicsServicesStorage");
}
void to_json(nlohmann::json& json, const GameMechanicsServicesStorage& storage) {
  WriteFields(json, storage, kMechanicsFields);
}

// Applies the unknown-key rule of ReadFields by hand, because the values differ in type. Null is
// not skipped here: for abTestProjectName it raises the JSON library's type error, and for a
// storage it ends in a ConfiguratorException, as null is not an object.
void from_json(const nlohmann::json& json, ApplicationConfig& config) {
  if (!json.is_object()) throw ConfiguratorException("applicationConfig must be an object");
  for (const auto& [key, value] : json.items()) {
    if (key == "abTestProjectName") {
      config.abTestProjectName = value.get<std::string>();
    } else if (key == "externalServicesStorage") {
      // get builds a new storage and assigns it whole, so a field missing from the nested object
      // ends up empty, whatever config held before.
      config.externalServicesStorage = value.get<ExternalServicesStorage>();
    } else if (key == "commonGameServicesStorage") {
      config.commonGameServicesStorage = value.get<CommonGameServicesStorage>();
    } else if (key == "gameMechanicsServicesStorage") {
      config.gameMechanicsServicesStorage = value.get<GameMechanicsServicesStorage>();
    } else {
      throw ConfiguratorException("applicationConfig has no field " + key);
    }
  }
}

void to_json(nlohmann::json& json, const ApplicationConfig& config) {
  // The library makes an object of this list because each element is a pair that starts with a
  // string. The storages are converted by their own to_json.
  json = nlohmann::json{{"abTestProjectName", config.abTestProjectName},
                        {"externalServicesStorage", config.externalServicesStorage},
                        {"commonGameServicesStorage", config.commonGameServicesStorage},
                        {"gameMechanicsServicesStorage", config.gameMechanicsServicesStorage}};
}

}  // namespace quillmoor::flow
