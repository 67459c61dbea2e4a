#pragma once
// The player's tanks: the catalogue (TanksStorage, content/garage/tanks_storage.json), which tanks
// are unlocked, the current tank, levels and skins, and the modules the garage works through
// (progression tanks, weapon and equipment slots, tank inventories, the start-up repair). It also
// answers the battle's vehicles service for tanks. Every persistent fact lives in the tank saved
// state; the service keeps only caches of the catalogue, which never changes while the game runs.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/events/multicast_event.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "teams/garage/tank_slots.h"

namespace quillmoor::teams {

class TanksInventoryValidator;

class TanksStorage {
 public:
  static constexpr const char* kContentName = "tanks_storage";
  static constexpr const char* kStorageName = "Tanks_Storage";
  // {"defaultSelectedTankId", "debugTankIds", "catalogue" (a tank configs file of the content, in
  // display order), "extraConfigs" (configs after those), "comingSoonTankConfigs"}. Throws
  // TanksServiceException naming the source.
  static TanksStorage FromJson(const nlohmann::json& json, const std::string& sourceName);
  TanksStorage() = default;
  TanksStorage(std::string defaultSelectedTankId, std::vector<std::string> debugTankIds,
               std::vector<std::shared_ptr<vehicles::TankConfig>> configs,
               std::vector<std::shared_ptr<vehicles::TankConfig>> comingSoonTankConfigs);

  const std::string& DefaultSelectedTankId() const noexcept { return default_selected_tank_id_; }
  const std::vector<std::string>& DebugTankIds() const noexcept { return debug_tank_ids_; }
  const std::vector<std::shared_ptr<vehicles::TankConfig>>& Configs() const noexcept { return configs_; }
  const std::vector<std::shared_ptr<vehicles::TankConfig>>& ComingSoonTankConfigs() const noexcept {
    return coming_soon_;
  }
  std::vector<std::shared_ptr<vehicles::TankConfig>> TankConfigsExceptDebug() const;
  bool IsDebug(const std::string& tankId) const;
  // The first config of the id, or null.
  std::shared_ptr<vehicles::TankConfig> Find(const std::string& tankId) const;
  void SetSettingsService(settings::IExternalGameSettingsService* service) const;

 private:
  std::string default_selected_tank_id_;
  std::vector<std::string> debug_tank_ids_;
  std::vector<std::shared_ptr<vehicles::TankConfig>> configs_;
  std::vector<std::shared_ptr<vehicles::TankConfig>> coming_soon_;
};

class IProgressionTanksModule {
 public:
  virtual ~IProgressionTanksModule() = default;
  virtual const std::map<std::string, int>& GetAllProgressionTankLevels(bool exceptDebug) = 0;
  virtual bool IsProgressionTank(const std::string& tankId) = 0;
  virtual std::optional<int> GetProgressionTankLevel(bool exceptDebug, const std::string& tankId) = 0;
};

// The tanks the progression track grants, by the progression level granting each, built on first
// use from the track's level rewards. Until the progression and content services exist it answers
// empty dictionaries and keeps none.
class ProgressionTanksModule final : public IProgressionTanksModule {
 public:
  explicit ProgressionTanksModule(const TanksStorage& storage) : storage_(storage) {}
  const std::map<std::string, int>& GetAllProgressionTankLevels(bool exceptDebug) override;
  bool IsProgressionTank(const std::string& tankId) override;
  std::optional<int> GetProgressionTankLevel(bool exceptDebug, const std::string& tankId) override;

 private:
  void Build();
  const TanksStorage& storage_;
  std::optional<std::map<std::string, int>> all_;
  std::optional<std::map<std::string, int>> except_debug_;
  std::map<std::string, int> scratch_all_;
  std::map<std::string, int> scratch_except_debug_;
};

class ITanksInventoryModule {
 public:
  virtual ~ITanksInventoryModule() = default;
  virtual InventoryWeapons GetTankWeaponsInventory(const std::string& tankId) = 0;
  virtual InventoryEquipments GetEquipmentsInventory() = 0;
};

class TanksInventoryModule final : public ITanksInventoryModule {
 public:
  TanksInventoryModule(const TanksStorage& storage, GarageLinks& links) : storage_(storage), links_(links) {}
  // Throws TanksServiceException for a tank without config or a weapon without record.
  InventoryWeapons GetTankWeaponsInventory(const std::string& tankId) override;
  InventoryEquipments GetEquipmentsInventory() override;

 private:
  const TanksStorage& storage_;
  GarageLinks& links_;
};

class TanksService : public engine::Object,
                     public ITanksService,
                     public vehicles::IVehiclesService,
                     public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(520, ITanksService);

  // Reads the catalogue, the skin storages and the equipment slots from the content.
  TanksService();
  TanksService(TanksStorage storage, std::map<std::string, std::string> tankSkinsStorage,
               std::vector<TankEquipmentSlotInfo> equipmentSlotInfos);
  ~TanksService() override;

  GarageLinks& Links() noexcept { return links_; }
  const TanksStorage& Storage() const noexcept { return storage_; }
  TanksInventoryValidator& Validator() { return *validator_; }
  // The battle skin templates by skin id.
  const std::map<std::string, std::string>& TankSkinsStorage() const noexcept { return skins_; }
  // The menu skin templates by skin id.
  const std::map<std::string, std::string>& TankUiSkinsStorage() const noexcept { return ui_skins_; }

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  // The start without the queue (tests): fixes the current tank, makes the modules, runs the repair.
  void Start();

  // vehicles::IVehiclesService
  std::shared_ptr<vehicles::IVehicleConfig> GetConfig(const std::string& vehicleId) override;
  std::shared_ptr<engine::GameObject> GetSkinTemplate(const std::string& skinId) override;

  std::vector<std::string> GetAllVehicleIds(bool exceptDebug) override;
  // A new list of every tank config, the debug tanks left out when asked.
  std::vector<std::shared_ptr<vehicles::IVehicleConfig>> GetAllConfigs(bool exceptDebug);
  std::string GetCurrentSkinId(const std::string& vehicleId) override;
  std::string GetDefaultSkinId(const std::string& vehicleId) override;
  std::string StorageName() const override { return TanksStorage::kStorageName; }
  int AddOnNewTankUnlocked(UnlockedHandler handler) override;
  void RemoveOnNewTankUnlocked(int id) override;
  int GetLevel(const std::string& vehicleId) override;
  std::string CurrentPlayerVehicleId() override;
  void SetCurrentPlayerVehicleId(const std::string& tankId) override;
  IProgressionTanksModule& ProgressionTanksModule() override;
  ITankWeaponSlotsModule& WeaponSlotsModule() override;
  ITankEquipmentSlotsModule& EquipmentSlotsModule() override;
  ITanksInventoryModule& TanksInventoryModule() override;
  std::shared_ptr<vehicles::TankConfig> GetTankConfig(const std::string& tankId) override;
  const std::vector<std::shared_ptr<vehicles::TankConfig>>& GetAllTankConfigs(bool exceptDebug) override;
  std::vector<std::string> GetAllUnlockedTankIds(bool exceptDebug) override;
  std::vector<std::shared_ptr<vehicles::TankConfig>> GetAllUnlockedTankConfigs(bool exceptDebug) override;
  std::vector<std::shared_ptr<vehicles::TankConfig>> GetAllLockedTankConfigs(bool exceptDebug) override;
  const std::vector<std::shared_ptr<vehicles::TankConfig>>& GetComingSoonTankConfigs() override;
  std::vector<std::string> GetAllWeaponsIds(const std::string& tankId) override;
  InventoryWeapons GetInstalledWeapons(const std::string& tankId) override;
  InventoryEquipments GetInstalledEquipments(const std::string& tankId) override;
  bool IsTankUnlocked(const std::string& tankId) override;
  bool IsTankComingSoon(const std::string& tankId) override;
  bool TryUnlockTank(const std::string& tankId, bool needSelect) override;
  void UnlockAllTanks() override;
  bool IsTankValid(const std::string& tankId) override;
  void ValidateTankId(const std::string& tankId) override;
  void ValidateTankWeapon(const std::string& tankId, const std::string& weaponId) override;
  void ValidateTankSkin(const std::string& tankId, const std::string& skinId) override;
  std::string DefaultId() const override { return storage_.DefaultSelectedTankId(); }
  int GetAllUnlockedTankCount(bool exceptDebug) override;
  void AddAllWeaponCardsForTank(const std::string& tankId, int times) override;
  int GetSelectedSkinIndex(const std::string& tankId) override;
  std::string GetSelectedSkinId(const std::string& tankId) override;
  int GetTotalSkinsCount(const std::string& tankId) override;
  bool IsSkinUnlocked(const std::string& tankId, const std::string& skinId) override;
  std::string GetSkinIdByIndex(const std::string& tankId, int skinIndex) override;
  int GetSkinIndexById(const std::string& tankId, const std::string& skinId) override;
  void SetSelectedSkin(const std::string& tankId, const std::string& skinId) override;
  void UnlockSkin(const std::string& tankId, const std::string& skinId) override;
  bool IsMaxLevelReached(const std::string& tankId) override;

 private:
  settings::ITankPrefs& Prefs();
  const vehicles::TankConfig& RequireConfig(const std::string& tankId);
  void MakeModules();

  GarageLinks links_;
  TanksStorage storage_;
  std::map<std::string, std::string> skins_;
  std::map<std::string, std::string> ui_skins_;
  std::vector<TankEquipmentSlotInfo> equipment_slot_infos_;
  std::vector<std::shared_ptr<vehicles::TankConfig>> configs_except_debug_;
  framework::MulticastEvent<const std::string&> on_new_tank_unlocked_;
  std::unique_ptr<teams::ProgressionTanksModule> progression_;
  std::unique_ptr<TankWeaponSlotsModule> weapon_slots_;
  std::unique_ptr<teams::TanksInventoryModule> inventory_module_;
  std::unique_ptr<TankEquipmentSlotsModule> equipment_slots_;
  std::unique_ptr<TanksInventoryValidator> validator_;
  std::string content_error_;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::TanksService, "Quillmoor.Teams", "TanksService");
