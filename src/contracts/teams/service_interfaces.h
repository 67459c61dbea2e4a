#pragma once
// The garage and battle-team services that the game-service facade hands out. Each is registered
// under its interface by the start-up queue; the subsystem that implements one adds its operations.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/type_id.h"

namespace quillmoor::settings {
struct InventoryWeaponData;
struct InventoryEquipmentData;
class TankSlotsData;
}  // namespace quillmoor::settings
namespace quillmoor::vehicles {
class IAiBehaviour;
struct AiBehaviourParameters;
class IVehicleConfig;
class TankConfig;
class TankWeaponInfo;
struct TankWeaponSlotInfo;
struct TankWeaponUpgradeData;
struct BonusData;
struct WeaponCreationData;
class IPowerCalculateConfig;
class IUpgradeBonus;
class VehicleLoader;
class VehicleEntity;
class VehicleData;
class VehicleCreationData;
struct VehicleCommonData;
struct VehicleInitializationData;
class IHealthBonus;
class IDamageBonus;
}  // namespace quillmoor::vehicles
namespace quillmoor::weapons {
class WeaponAssets;
class WeaponConfig;
class IWeaponBonus;
}  // namespace quillmoor::weapons

namespace quillmoor::teams {

class EquipmentConfig;
struct TankEquipmentSlotInfo;
class IProgressionTanksModule;
class ITankWeaponSlotsModule;
class ITankEquipmentSlotsModule;
class ITanksInventoryModule;

using InventoryWeapons = std::vector<settings::InventoryWeaponData>;
using InventoryEquipments = std::vector<settings::InventoryEquipmentData>;

enum class TankUpgradeResult : std::int32_t {
  None = 0,
  NotEnoughCoins = 1,
  NotEnoughCards = 2,
  Succeed = 3,
  MaxPromotionReached = 4
};
enum class CommanderUpgradeResult : std::int32_t {
  None = 0,
  Succeed = 1,
  NotEnoughCoins = 2,
  NotEnoughCards = 3,
  CommanderLocked = 4,
  MaxLevelReached = 5
};

class IGameService {
 public:
  virtual ~IGameService() = default;
  // True while the game is paused: the entry component then stops driving the updater.
  virtual bool IsGamePaused() const = 0;
  // Stops (or restarts) the game clock and silences (or frees) sound and haptics under `reason`.
  virtual void PauseGame(bool isPaused, const std::string& reason) = 0;
};

// The player's tanks. Ids are catalogue ids unless an operation says it checks them.
// The battle side (config and skin template by id) is vehicles::IVehiclesService, which the
// implementation answers too.
class ITanksService {
 public:
  virtual ~ITanksService() = default;
  virtual std::vector<std::string> GetAllVehicleIds(bool exceptDebug) = 0;
  // Validates the id.
  virtual std::string GetCurrentSkinId(const std::string& vehicleId) = 0;
  virtual std::string GetDefaultSkinId(const std::string& vehicleId) = 0;
  virtual std::string StorageName() const = 0;
  using UnlockedHandler = std::function<void(const std::string& tankId)>;
  // Handlers get the tank id after each unlock; answers an id for RemoveOnNewTankUnlocked.
  virtual int AddOnNewTankUnlocked(UnlockedHandler handler) = 0;
  virtual void RemoveOnNewTankUnlocked(int id) = 0;
  virtual int GetLevel(const std::string& vehicleId) = 0;
  virtual std::string CurrentPlayerVehicleId() = 0;
  virtual void SetCurrentPlayerVehicleId(const std::string& tankId) = 0;
  virtual IProgressionTanksModule& ProgressionTanksModule() = 0;
  virtual ITankWeaponSlotsModule& WeaponSlotsModule() = 0;
  virtual ITankEquipmentSlotsModule& EquipmentSlotsModule() = 0;
  virtual ITanksInventoryModule& TanksInventoryModule() = 0;
  // Null when no config has the id.
  virtual std::shared_ptr<vehicles::TankConfig> GetTankConfig(const std::string& tankId) = 0;
  virtual const std::vector<std::shared_ptr<vehicles::TankConfig>>& GetAllTankConfigs(bool exceptDebug) = 0;
  virtual std::vector<std::string> GetAllUnlockedTankIds(bool exceptDebug) = 0;
  virtual std::vector<std::shared_ptr<vehicles::TankConfig>> GetAllUnlockedTankConfigs(bool exceptDebug) = 0;
  virtual std::vector<std::shared_ptr<vehicles::TankConfig>> GetAllLockedTankConfigs(bool exceptDebug) = 0;
  virtual const std::vector<std::shared_ptr<vehicles::TankConfig>>& GetComingSoonTankConfigs() = 0;
  virtual std::vector<std::string> GetAllWeaponsIds(const std::string& tankId) = 0;
  virtual InventoryWeapons GetInstalledWeapons(const std::string& tankId) = 0;
  virtual InventoryEquipments GetInstalledEquipments(const std::string& tankId) = 0;
  virtual bool IsTankUnlocked(const std::string& tankId) = 0;
  virtual bool IsTankComingSoon(const std::string& tankId) = 0;
  virtual bool TryUnlockTank(const std::string& tankId, bool needSelect) = 0;
  virtual void UnlockAllTanks() = 0;
  virtual bool IsTankValid(const std::string& tankId) = 0;
  virtual void ValidateTankId(const std::string& tankId) = 0;
  virtual void ValidateTankWeapon(const std::string& tankId, const std::string& weaponId) = 0;
  virtual void ValidateTankSkin(const std::string& tankId, const std::string& skinId) = 0;
  virtual std::string DefaultId() const = 0;
  virtual int GetAllUnlockedTankCount(bool exceptDebug) = 0;
  virtual void AddAllWeaponCardsForTank(const std::string& tankId, int times) = 0;
  virtual int GetSelectedSkinIndex(const std::string& tankId) = 0;
  virtual std::string GetSelectedSkinId(const std::string& tankId) = 0;
  virtual int GetTotalSkinsCount(const std::string& tankId) = 0;
  virtual bool IsSkinUnlocked(const std::string& tankId, const std::string& skinId) = 0;
  virtual std::string GetSkinIdByIndex(const std::string& tankId, int skinIndex) = 0;
  virtual int GetSkinIndexById(const std::string& tankId, const std::string& skinId) = 0;
  virtual void SetSelectedSkin(const std::string& tankId, const std::string& skinId) = 0;
  virtual void UnlockSkin(const std::string& tankId, const std::string& skinId) = 0;
  virtual bool IsMaxLevelReached(const std::string& tankId) = 0;
};

class ICustomVehiclesService {
 public:
  virtual ~ICustomVehiclesService() = default;
  // The AI behaviour the custom vehicle config of that id builds from the parameters; null when the
  // config gives none.
  virtual std::shared_ptr<vehicles::IAiBehaviour> GetAiBehaviour(
      const std::string& id, const vehicles::AiBehaviourParameters& aiBehaviourParameters) = 0;
  // The loader the config of the creation data's vehicle id makes; the id must be the catalogue's.
  virtual std::shared_ptr<vehicles::VehicleLoader> CreateVehicleLoader(
      std::shared_ptr<const vehicles::VehicleCommonData> vehicleCommonData,
      std::shared_ptr<const vehicles::VehicleCreationData> creationData) = 0;
  // The entity the config makes, with the config's own controller template.
  virtual std::shared_ptr<vehicles::VehicleEntity> CreateVehicleEntity(
      std::int32_t teamId, std::int32_t orderInTeam, const std::shared_ptr<vehicles::VehicleData>& vehicleData,
      std::shared_ptr<const vehicles::VehicleCreationData> creationData,
      const vehicles::VehicleInitializationData& vehicleInitializationData) = 0;
};

class IWeaponsService {
 public:
  virtual ~IWeaponsService() = default;
  // The garage record of a weapon id; null for an unknown id.
  virtual std::shared_ptr<weapons::WeaponConfig> GetConfig(const std::string& weaponId) = 0;
  // The gameplay assets that the config's assets link names.
  virtual std::shared_ptr<weapons::WeaponAssets> LoadWeaponAssets(weapons::WeaponConfig& config) = 0;
  // GetConfig of each id, in order.
  virtual std::vector<std::shared_ptr<weapons::WeaponConfig>> GetConfigs(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<weapons::WeaponConfig>> configs;
    for (const auto& id : ids) configs.push_back(GetConfig(id));
    return configs;
  }
  // Both throw WeaponsServiceException for an id the catalogue lacks.
  virtual bool HasWeaponDroppedOnce(const std::string& weaponId) = 0;
  virtual void SetWeaponDroppedOnce(const std::string& weaponId, bool value) = 0;
};

// The single number by which vehicles are compared.
class IPowerService {
 public:
  virtual ~IPowerService() = default;
  // `bonusData` and the stat bonuses may be null.
  virtual int CalculatePower(const vehicles::IPowerCalculateConfig& config, const vehicles::IUpgradeBonus& promotion,
                             const vehicles::IUpgradeBonus& commander, const vehicles::BonusData* bonusData) = 0;
  virtual int CalculateHealth(const vehicles::IPowerCalculateConfig& config, const vehicles::IUpgradeBonus& promotion,
                              const vehicles::IUpgradeBonus& commander, const vehicles::IHealthBonus* healthBonus) = 0;
  virtual int CalculateDamage(const vehicles::IPowerCalculateConfig& config, const vehicles::IUpgradeBonus& promotion,
                              const vehicles::IUpgradeBonus& commander, const vehicles::IDamageBonus* damageBonus) = 0;
};

class ITanksUpgradeService {
 public:
  virtual ~ITanksUpgradeService() = default;
  virtual bool CanBeUnlockedWithCards(const std::string& tankId) = 0;
  virtual bool IsPromotionAvailable(const std::string& tankId) = 0;
  virtual void AddTankCards(const std::string& tankId, int count, const std::string& eventSource) = 0;
  virtual void ReduceTankCards(const std::string& tankId, int count, const std::string& eventSource) = 0;
  virtual int GetTankCardsCount(const std::string& tankId) = 0;
  virtual int GetCardsCountToUnlock(const std::string& tankId) = 0;
  virtual std::optional<int> GetHardCurrencyPrice(const std::string& tankId) = 0;
  virtual int GetTankPromotion(const std::string& tankId) = 0;
  virtual bool AreEnoughCoinsToUpgrade(const std::string& tankId) = 0;
  virtual bool IsMaxPromotionReached(const std::string& tankId) = 0;
  virtual TankUpgradeResult TryPromoteTank(const std::string& tankId) = 0;
  virtual std::optional<int> GetCoinsCountToPromote(const std::string& tankId) = 0;
  virtual std::optional<int> GetCardsCountToPromote(const std::string& tankId) = 0;
  virtual vehicles::TankWeaponUpgradeData GetWeaponData(const std::string& tankId, const std::string& weaponId) = 0;
};

// Soft-coin price of a weapon or equipment level upgrade: none when the level has no entry.
class IWeaponsUpgradeService {
 public:
  virtual ~IWeaponsUpgradeService() = default;
  virtual std::optional<int> GetUpgradePriceForLevel(int level) = 0;
};
class IEquipmentsUpgradeService {
 public:
  virtual ~IEquipmentsUpgradeService() = default;
  virtual std::optional<int> GetUpgradePriceForLevel(int equipmentLevel) = 0;
};

// One commander per tank, named by the tank id.
class ICommandersService {
 public:
  virtual ~ICommandersService() = default;
  virtual bool IsCommanderUnlocked(const std::string& tankId) = 0;
  virtual bool IsCommanderMaxLevelReached(const std::string& tankId) = 0;
  virtual void UnlockCommander(const std::string& tankId) = 0;
  virtual int GetCommanderLevel(const std::string& tankId) = 0;
};
class ICommandersUpgradeService {
 public:
  virtual ~ICommandersUpgradeService() = default;
  virtual bool IsCommanderUpgradeAvailable(const std::string& tankId) = 0;
  // `coinsCount` gets the next level's price, 2147483647 when there is none.
  virtual bool AreEnoughCoinsToUpgrade(const std::string& tankId, int& coinsCount) = 0;
  virtual int GetCommanderCardsCount() = 0;
  virtual std::optional<int> GetCommanderCardsCountToUpgrade(const std::string& tankId) = 0;
  virtual std::optional<int> GetCoinsCountToUpgrade(const std::string& tankId) = 0;
  virtual CommanderUpgradeResult TryUpgradeCommander(const std::string& tankId) = 0;
};

// The player's weapon and equipment copies. The lists are handed out live; a pointer answered by
// a look-up stays valid until its list changes.
class IInventoryService {
 public:
  virtual ~IInventoryService() = default;
  virtual InventoryWeapons& WeaponsInventory() = 0;
  virtual InventoryEquipments& EquipmentsInventory() = 0;
  virtual void SaveWeaponsInventory() = 0;
  virtual void SaveEquipmentsInventory() = 0;
  virtual settings::InventoryWeaponData* GetInventoryWeaponDataByGuid(const std::string& guid) = 0;
  virtual settings::InventoryWeaponData* GetInventoryWeaponDataById(const std::string& weaponId) = 0;
  virtual std::vector<settings::InventoryWeaponData*> GetAllInventoryWeaponsDataById(const std::string& weaponId) = 0;
  virtual settings::InventoryEquipmentData* GetInventoryEquipmentDataByGuid(const std::string& guid) = 0;
  virtual std::vector<settings::InventoryEquipmentData*> GetAllInventoryEquipmentsDataById(
      const std::string& equipmentId) = 0;
  virtual void AddWeaponCount(const std::string& weaponId, int count, bool save) = 0;
  virtual void AddEquipmentCount(const std::string& equipmentId, int count, bool save) = 0;
  virtual void RemoveWeaponsRange(const InventoryWeapons& weaponsToRemove) = 0;
  virtual void RemoveEquipmentsRange(const InventoryEquipments& equipmentsToRemove) = 0;
};

class IEquipmentService {
 public:
  virtual ~IEquipmentService() = default;
  // Null when the catalogue lacks the id.
  virtual std::shared_ptr<EquipmentConfig> GetConfig(const std::string& id) = 0;
  virtual std::vector<std::shared_ptr<EquipmentConfig>> GetConfigs(const std::vector<std::string>& ids) = 0;
  virtual void AddAllEquipments(int times) = 0;
};

class IBonusesService {
 public:
  virtual ~IBonusesService() = default;
  virtual std::shared_ptr<vehicles::BonusData> GetBonusData(int commanderLevel, const vehicles::IVehicleConfig& config,
                                                            const InventoryWeapons& weapons,
                                                            const InventoryEquipments& equipments) = 0;
  // `equipments` may be null.
  virtual std::shared_ptr<vehicles::BonusData> GetBonusData(int commanderLevel, const vehicles::IVehicleConfig& config,
                                                            const std::vector<vehicles::WeaponCreationData>& weapons,
                                                            const InventoryEquipments* equipments) = 0;
  virtual std::shared_ptr<vehicles::BonusData> GetEmptyBonusData(
      const std::vector<vehicles::WeaponCreationData>& weapons) = 0;
  virtual std::shared_ptr<weapons::IWeaponBonus> GetWeaponBonus(const std::string& weaponId, int rarity) = 0;
  virtual std::shared_ptr<vehicles::IUpgradeBonus> GetTankPromotionBonus(int tankPromotion) = 0;
  virtual std::shared_ptr<vehicles::IUpgradeBonus> GetCommanderLevelBonus(int commanderLevel) = 0;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::IGameService, "Quillmoor.Teams", "IGameService");
QM_REGISTER_TYPE(quillmoor::teams::ITanksService, "Quillmoor.Teams", "ITanksService");
QM_REGISTER_TYPE(quillmoor::teams::ICustomVehiclesService, "Quillmoor.Teams", "ICustomVehiclesService");
QM_REGISTER_TYPE(quillmoor::teams::IWeaponsService, "Quillmoor.Teams", "IWeaponsService");
QM_REGISTER_TYPE(quillmoor::teams::IPowerService, "Quillmoor.Teams", "IPowerService");
QM_REGISTER_TYPE(quillmoor::teams::ITanksUpgradeService, "Quillmoor.Teams", "ITanksUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::IWeaponsUpgradeService, "Quillmoor.Teams", "IWeaponsUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::IEquipmentsUpgradeService, "Quillmoor.Teams", "IEquipmentsUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::ICommandersService, "Quillmoor.Teams", "ICommandersService");
QM_REGISTER_TYPE(quillmoor::teams::ICommandersUpgradeService, "Quillmoor.Teams", "ICommandersUpgradeService");
QM_REGISTER_TYPE(quillmoor::teams::IInventoryService, "Quillmoor.Teams", "IInventoryService");
QM_REGISTER_TYPE(quillmoor::teams::IEquipmentService, "Quillmoor.Teams", "IEquipmentService");
QM_REGISTER_TYPE(quillmoor::teams::IBonusesService, "Quillmoor.Teams", "IBonusesService");
