#pragma once
// The player's weapon and equipment inventories: one counted record per owned item, loaded from
// the saved state at start, changed in memory and written back when asked and whenever the
// application loses focus (before the saved state is flushed). Main thread only.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "settings/saved/garage/inventory_records.h"
#include "teams/garage/garage_links.h"

namespace quillmoor::teams {

class InventoryService : public engine::Object, public IInventoryService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(400, IInventoryService);

  InventoryService();
  ~InventoryService() override;

  GarageLinks& Links() noexcept { return links_; }

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  // Loads both lists from the saved state (a start without the queue, as tests do).
  void Load();

  InventoryWeapons& WeaponsInventory() override { return weapons_; }
  InventoryEquipments& EquipmentsInventory() override { return equipments_; }
  void SaveWeaponsInventory() override;
  void SaveEquipmentsInventory() override;
  // Weapons first.
  void SaveInventory();

  settings::InventoryWeaponData* GetInventoryWeaponDataByGuid(const std::string& guid) override;
  settings::InventoryWeaponData* GetInventoryWeaponDataById(const std::string& weaponId) override;
  std::vector<settings::InventoryWeaponData*> GetAllInventoryWeaponsDataById(const std::string& weaponId) override;
  settings::InventoryEquipmentData* GetInventoryEquipmentDataByGuid(const std::string& guid) override;
  settings::InventoryEquipmentData* GetInventoryEquipmentDataById(const std::string& equipmentId);
  std::vector<settings::InventoryEquipmentData*> GetAllInventoryEquipmentsDataById(
      const std::string& equipmentId) override;

  // Adds to the first record of the id (a new one when none), clamped to 0..2147483647 in 64 bits.
  // A record of the older form stands for one copy: it gets 1 + count.
  void AddWeaponCount(const std::string& weaponId, int count, bool save) override;
  void AddEquipmentCount(const std::string& equipmentId, int count, bool save) override;
  void RemoveWeaponsRange(const InventoryWeapons& weaponsToRemove) override;
  void RemoveEquipmentsRange(const InventoryEquipments& equipmentsToRemove) override;

  // Losing focus writes both lists.
  void HandleFocusChanged(bool focused);

 private:
  GarageLinks links_;
  InventoryWeapons weapons_;
  InventoryEquipments equipments_;
  int focus_handler_ = 0;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::InventoryService, "Quillmoor.Teams", "InventoryService");
