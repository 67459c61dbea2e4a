#pragma once
// The start-up configuration asset: the A/B project name and the three storages of service
// templates. Each storage field names a template (content/templates/<name>.json); its getter
// loads the template, and an unset field is a configuration error (ConfiguratorException), so a
// start-up never runs with a service silently missing. The asset is authored as a JSON object
// (the entry scene carries it on its entry component).

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::flow {

using TemplatePtr = std::shared_ptr<engine::GameObject>;

struct ExternalServicesStorage {
  std::string privacyManagerTemplate;
  std::string soundManagerTemplate;
  std::string uiManagerTemplate;
  std::string tutorialServiceTemplate;
  std::string schedulerTemplate;
  std::string localizationServiceTemplate;

  TemplatePtr UiManagerTemplate() const;
  TemplatePtr SchedulerTemplate() const;
  TemplatePtr LocalizationServiceTemplate() const;
};

struct CommonGameServicesStorage {
  std::string touchServiceTemplate;
  std::string tapticServiceTemplate;
  std::string scenesLoaderTemplate;
  std::string particleSystemsManagerTemplate;
  std::string crossSceneUIServiceTemplate;
  std::string crossFadeServiceTemplate;
  std::string assetsLoaderTemplate;
  std::string musicManagerTemplate;
  std::string remoteLoadingServiceTemplate;
  std::string localPushNotificationService;
  std::string rateUsServiceTemplate;

  TemplatePtr TouchServiceTemplate() const;
  TemplatePtr ScenesLoaderTemplate() const;
  TemplatePtr CrossFadeServiceTemplate() const;
  TemplatePtr ParticleSystemsManagerTemplate() const;
  TemplatePtr CrossSceneUIServiceTemplate() const;
  TemplatePtr AssetsLoaderTemplate() const;
};

struct GameMechanicsServicesStorage {
  std::string levelManagerTemplate;
  std::string gameServiceTemplate;
  std::string tanksServiceTemplate;
  std::string customVehiclesServiceTemplate;
  std::string tanksUpgradeServiceTemplate;
  std::string weaponsServiceTemplate;
  std::string weaponsUpgradeServiceTemplate;
  std::string externalGameSettingsServiceTemplate;
  std::string contentServiceTemplate;
  std::string chestServiceTemplate;
  std::string progressionServiceTemplate;
  std::string experienceBonusServiceTemplate;
  std::string powerServiceTemplate;
  std::string randomInsanityModeServiceTemplate;
  std::string commonModeServiceTemplate;
  std::string campaignModeServiceTemplate;
  std::string competitionModeService;
  std::string versusFriendModeService;
  std::string boostersServiceTemplate;
  std::string chargesServiceTemplate;
  std::string questsServiceTemplate;
  std::string inventoryServiceTemplate;
  std::string tournamentServiceTemplate;
  std::string playerProfileServiceTemplate;
  std::string usernameGenerationServiceTemplate;
  std::string adViewsChestServiceTemplate;
  std::string equipmentServiceTemplate;
  std::string storeServiceTemplate;
  std::string dailyRewardServiceTemplate;
  std::string offerableFeaturesServiceTemplate;
  std::string luckyRouletteServiceTemplate;

  TemplatePtr LevelManagerTemplate() const;
};

struct ApplicationConfig {
  std::string abTestProjectName;
  ExternalServicesStorage externalServicesStorage;
  CommonGameServicesStorage commonGameServicesStorage;
  GameMechanicsServicesStorage gameMechanicsServicesStorage;
};

// The template a storage field names. Throws ConfiguratorException when the field is empty and
// engine::SceneFileError when the template file is missing or faulty.
TemplatePtr RequireTemplate(std::string_view fieldName, const std::string& templateName);

// Unknown keys are refused, so a misspelt field is not read as an unset one.
void from_json(const nlohmann::json& json, ExternalServicesStorage& storage);
void to_json(nlohmann::json& json, const ExternalServicesStorage& storage);
void from_json(const nlohmann::json& json, CommonGameServicesStorage& storage);
void to_json(nlohmann::json& json, const CommonGameServicesStorage& storage);
void from_json(const nlohmann::json& json, GameMechanicsServicesStorage& storage);
void to_json(nlohmann::json& json, const GameMechanicsServicesStorage& storage);
void from_json(const nlohmann::json& json, ApplicationConfig& config);
void to_json(nlohmann::json& json, const ApplicationConfig& config);

}  // namespace quillmoor::flow
