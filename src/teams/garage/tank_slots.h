#pragma once
// The tanks' weapon and equipment slots. A tank config lists its weapon slots; the equipment slots
// are one list shared by every tank. A slot is open from the start or from a promotion on. The
// tables (slot index to inventory guid, first-fill order) live only in the saved state and are
// re-read on every call; reading a tank's table saves an empty one when it has none. Main thread.

#include <string>
#include <vector>

#include "settings/saved/garage/inventory_records.h"
#include "settings/saved/garage/tank_prefs.h"
#include "teams/garage/catalogue_services.h"

namespace quillmoor::vehicles {
class TankConfig;
}

namespace quillmoor::teams {

class TanksStorage;

struct TankEquipmentSlotInfo {
  EquipmentType equipmentType = EquipmentType::None;
  bool isAvailableByDefault = false;
  int promotionToUnlock = 0;
};

class ITankWeaponSlotsModule {
 public:
  virtual ~ITankWeaponSlotsModule() = default;
  virtual const std::vector<vehicles::TankWeaponSlotInfo>& GetSlotsInfo(const std::string& tankId) = 0;
  virtual settings::TankSlotsData GetSlotsData(const std::string& tankId) = 0;
  virtual std::vector<std::string> GetInstalledInventoryWeaponGuids(const std::string& tankId) = 0;
  // Throws TanksServiceException "Weapons inventory does not contain data with given guid".
  virtual InventoryWeapons GetInventoryWeaponDataCollection(const std::vector<std::string>& guids) = 0;
  virtual bool IsSlotAvailable(const std::string& tankId, int slotIndex) = 0;
  virtual bool IsWeaponAlreadyInstalledById(const std::string& tankId, const settings::InventoryWeaponData& data) = 0;
  virtual bool IsWeaponAlreadyInstalledByGuid(const std::string& tankId, const settings::InventoryWeaponData& data) = 0;
  virtual void SetDefaultTankInventory(const std::string& tankId) = 0;
  virtual void InstallWeapon(const std::string& tankId, int slotIndex, const settings::InventoryWeaponData& weapon) = 0;
};

class ITankEquipmentSlotsModule {
 public:
  virtual ~ITankEquipmentSlotsModule() = default;
  virtual const std::vector<TankEquipmentSlotInfo>& GetSlotsInfo() = 0;
  virtual settings::TankSlotsData GetSlotsData(const std::string& tankId) = 0;
  virtual std::vector<std::string> GetInstalledInventoryEquipmentGuids(const std::string& tankId) = 0;
  virtual InventoryEquipments GetInventoryEquipmentDataCollection(const std::vector<std::string>& guids) = 0;
  virtual bool IsSlotAvailable(const std::string& tankId, int slotIndex) = 0;
  virtual bool IsEquipmentAlreadyInstalledById(const std::string& tankId,
                                               const settings::InventoryEquipmentData& data) = 0;
  virtual bool IsEquipmentAlreadyInstalledByGuid(const std::string& tankId,
                                                 const settings::InventoryEquipmentData& data) = 0;
  virtual void InstallEquipment(const std::string& tankId, int slotIndex,
                                const settings::InventoryEquipmentData& equipment, bool saveInventory) = 0;
};

class TankWeaponSlotsModule final : public ITankWeaponSlotsModule {
 public:
  TankWeaponSlotsModule(const TanksStorage& storage, GarageLinks& links) : storage_(storage), links_(links) {}

  const std::vector<vehicles::TankWeaponSlotInfo>& GetSlotsInfo(const std::string& tankId) override;
  settings::TankSlotsData GetSlotsData(const std::string& tankId) override;
  std::vector<std::string> GetInstalledInventoryWeaponGuids(const std::string& tankId) override;
  InventoryWeapons GetInventoryWeaponDataCollection(const std::vector<std::string>& guids) override;
  bool IsSlotAvailable(const std::string& tankId, int slotIndex) override;
  bool IsWeaponAlreadyInstalledById(const std::string& tankId, const settings::InventoryWeaponData& data) override;
  bool IsWeaponAlreadyInstalledByGuid(const std::string& tankId, const settings::InventoryWeaponData& data) override;
  void SetDefaultTankInventory(const std::string& tankId) override;
  // Throws TanksServiceException "Incorrect weapon slot index (index: {0}, tankId: {1})".
  void InstallWeapon(const std::string& tankId, int slotIndex, const settings::InventoryWeaponData& weapon) override;

  // The slot's guid, or empty.
  std::string GetInstalledWeaponGuid(const std::string& tankId, int slotIndex);
  bool IsSlotEmpty(const std::string& tankId, int slotIndex);
  bool IsEmptyAvailableSlot(const std::string& tankId, int slotIndex);
  int GetFirstEmptyAvailableSlotIndex(const std::string& tankId, int slotsCount);
  int GetTankSlotsCount(const std::string& tankId);

 private:
  const vehicles::TankConfig& Config(const std::string& tankId) const;
  void CheckIndex(const std::string& tankId, int slotIndex);

  const TanksStorage& storage_;
  GarageLinks& links_;
};

class TankEquipmentSlotsModule final : public ITankEquipmentSlotsModule {
 public:
  TankEquipmentSlotsModule(std::vector<TankEquipmentSlotInfo> slotInfos, GarageLinks& links)
      : slot_infos_(std::move(slotInfos)), links_(links) {}

  const std::vector<TankEquipmentSlotInfo>& GetSlotsInfo() override { return slot_infos_; }
  settings::TankSlotsData GetSlotsData(const std::string& tankId) override;
  std::vector<std::string> GetInstalledInventoryEquipmentGuids(const std::string& tankId) override;
  InventoryEquipments GetInventoryEquipmentDataCollection(const std::vector<std::string>& guids) override;
  bool IsSlotAvailable(const std::string& tankId, int slotIndex) override;
  bool IsEquipmentAlreadyInstalledById(const std::string& tankId, const settings::InventoryEquipmentData& data) override;
  bool IsEquipmentAlreadyInstalledByGuid(const std::string& tankId,
                                         const settings::InventoryEquipmentData& data) override;
  // Throws TanksServiceException for a bad index and for an equipment type that is not the slot's
  // ("New equipment type is not matching with installation slot type (equipment: {0}, slot: {1})").
  void InstallEquipment(const std::string& tankId, int slotIndex, const settings::InventoryEquipmentData& equipment,
                        bool saveInventory) override;

 private:
  void CheckIndex(const std::string& tankId, int slotIndex) const;

  std::vector<TankEquipmentSlotInfo> slot_infos_;
  GarageLinks& links_;
};

}  // namespace quillmoor::teams
