#pragma once
// The vehicles that are not player tanks (custom tanks, forts, kamikaze units): their configs by
// id from the vehicles storage (content/garage/vehicles_storage.json), their battle skins, AI
// behaviours, loaders and entities. Start order -210. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
}
namespace quillmoor::vehicles {
class CustomVehicleConfig;
}

namespace quillmoor::teams {

class VehiclesServiceException : public std::runtime_error {
 public:
  explicit VehiclesServiceException(const std::string& message) : std::runtime_error(message) {}
};

// The catalogue of custom vehicles. Each entry names its "kind"; a kind is built by the factory
// registered for it ("CustomTank", "Fort", "Kamikadze"; an entry without "controllerTemplate" gets
// its kind's controller). An entry of a kind nobody registered is skipped with a warning naming it.
class VehiclesStorage {
 public:
  static constexpr const char* kContentName = "vehicles_storage";
  using Factory = std::function<std::shared_ptr<vehicles::CustomVehicleConfig>(const nlohmann::json& entry)>;
  static void RegisterKind(const std::string& kind, Factory factory);

  // Throws engine::ContentError naming the file and entry.
  static VehiclesStorage FromJson(const nlohmann::json& json, const std::string& source);
  static VehiclesStorage Load();

  std::vector<std::string> debugVehicleIds;
  std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>> configs;
  // Skin id → battle skin template name.
  std::map<std::string, std::string> skins;
  // Vehicle id → controller template name.
  std::map<std::string, std::string> controllerTemplates;

  std::vector<std::string> AllVehicleIdsExceptDebug() const;
  std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>> VehicleConfigsExceptDebug() const;
  std::shared_ptr<vehicles::CustomVehicleConfig> Find(const std::string& id) const;
};

class CustomVehiclesService final : public engine::Object,
                                    public ICustomVehiclesService,
                                    public vehicles::IVehiclesService,
                                    public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-210, ICustomVehiclesService);

  // Reads the content's storage; a faulty file fails the start.
  CustomVehiclesService();
  explicit CustomVehiclesService(VehiclesStorage storage);

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;

  // The service the configs read their remote records from (borrowed); unset: the game's.
  void SetSettingsService(settings::IExternalGameSettingsService* service);

  // vehicles::IVehiclesService: null for an unknown id; throws VehiclesServiceException for a skin
  // without a template.
  std::shared_ptr<vehicles::IVehicleConfig> GetConfig(const std::string& vehicleId) override;
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string& skinId) override;

  std::vector<std::string> GetAllVehicleIds(bool exceptDebug) const;
  std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>> GetAllConfigs(bool exceptDebug) const;
  // Custom vehicles have no skin choice: both answer the first skin. Throw for an unknown id.
  std::string GetCurrentSkinId(const std::string& vehicleId) const { return GetDefaultSkinId(vehicleId); }
  std::string GetDefaultSkinId(const std::string& vehicleId) const;
  // "Vehicles storage is not contain  <id>." for an unknown id.
  void ValidateId(const std::string& vehicleId) const;
  bool IsValid(const std::string& vehicleId) const;
  std::string StorageName() const { return VehiclesStorage::kContentName; }

  std::shared_ptr<vehicles::CustomVehicleConfig> GetCustomVehicleConfig(const std::string& id) const;
  const std::vector<std::shared_ptr<vehicles::CustomVehicleConfig>>& GetAllCustomVehicleConfigs() const;

  // ICustomVehiclesService
  std::shared_ptr<vehicles::IAiBehaviour> GetAiBehaviour(
      const std::string& id, const vehicles::AiBehaviourParameters& aiBehaviourParameters) override;
  std::shared_ptr<vehicles::VehicleLoader> CreateVehicleLoader(
      std::shared_ptr<const vehicles::VehicleCommonData> vehicleCommonData,
      std::shared_ptr<const vehicles::VehicleCreationData> creationData) override;
  std::shared_ptr<vehicles::VehicleEntity> CreateVehicleEntity(
      std::int32_t teamId, std::int32_t orderInTeam, const std::shared_ptr<vehicles::VehicleData>& vehicleData,
      std::shared_ptr<const vehicles::VehicleCreationData> creationData,
      const vehicles::VehicleInitializationData& vehicleInitializationData) override;

 private:
  std::shared_ptr<vehicles::CustomVehicleConfig> Require(const std::string& id) const;
  settings::IExternalGameSettingsService* Settings() const;

  VehiclesStorage storage_;
  std::string content_error_;
  settings::IExternalGameSettingsService* settings_service_ = nullptr;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::CustomVehiclesService, "Quillmoor.Teams", "CustomVehiclesService");
