/*
 * Keeps the owned weapons and equipment as two in-memory lists and answers lookups by guid or by
 * item id. Starting up resolves the links, copies both lists from the saved state and listens for
 * focus changes; from then on reads and changes work on the copies, and the saved state catches up
 * when a save method runs. Both kinds share the templates at the top. Lookups return pointers into
 * the lists, so adding, removing or loading records can leave earlier pointers dangling.
 */
#include "teams/garage/inventory_service.h"

#include <algorithm>
#include <unordered_set>

#include "framework/module_services/application_state_register.h"
#include "settings/saved/garage/garage_prefs.h"

namespace quillmoor::teams {

namespace {

// The member pointer picks the key, so one linear search serves both guid and id lookups. Where
// several records match, the earliest wins; no match gives null.
template <class TRecord>
TRecord* FindFirst(std::vector<TRecord>& records, const std::string& value, std::string TRecord::*member) {
  for (auto& record : records) {
    if (record.*member == value) return &record;
  }
  return nullptr;
}

template <class TRecord>
std::vector<TRecord*> FindAll(std::vector<TRecord>& records, const std::string& id) {
  std::vector<TRecord*> found;
  for (auto& record : records) {
    if (record.ItemId() == id) found.push_back(&record);
  }
  return found;
}

template <class TRecord>
void AddCount(std::vector<TRecord>& records, const std::string& id, int count) {
  TRecord* record = nullptr;
  for (auto& entry : records) {
    if (entry.ItemId() == id) {
      record = &entry;
      break;
    }
  }
  if (record == nullptr) {
    // push_back may move the records to new storage, so the pointer is taken from back()
    // afterwards.
    records.push_back(TRecord::CreateNew(id));
    record = &records.back();
  }
  // An older-form record is one copy of its own; the added copies come on top.
  const std::int64_t current = record->count.value_or(1);
  // Adding in 64 bits keeps the sum from overflowing before SetCount receives it: 2147483647 + 1
  // arrives as 2147483648. A record without a count starts from 1, so adding 2 gives 3. A negative
  // count subtracts.
  record->SetCount(current + static_cast<std::int64_t>(count));
}

// The guids are copied into a set before anything is erased, so toRemove may even be the list
// being changed. Guids without a record are ignored, and the remaining records keep their order.
template <class TRecord>
void RemoveByGuid(std::vector<TRecord>& records, const std::vector<TRecord>& toRemove) {
  std::unordered_set<std::string> guids;
  for (const auto& record : toRemove) guids.insert(record.guid);
  records.erase(std::remove_if(records.begin(), records.end(),
                               [&](const TRecord& record) { return guids.contains(record.guid); }),
                records.end());
}

}  // namespace

InventoryService::InventoryService() : engine::Object("InventoryService") {}

// The handler captures this, so it must not outlive the service; 0 means none was added.
InventoryService::~InventoryService() {
  if (focus_handler_ != 0) framework::RyApplicationStateRegister::OnApplicationFocusChanged().Remove(focus_handler_);
}

// The links come first because Load reads through them. A second start reloads the lists, dropping
// unsaved changes, but keeps the one focus handler, so a focus loss does not save twice.
// Completion is reported last, once the lists are filled; if the saved state is missing, Load
// throws and onComplete is not called.
void InventoryService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  links_.ResolveAfresh();
  Load();
  if (focus_handler_ == 0) {
    focus_handler_ = framework::RyApplicationStateRegister::OnApplicationFocusChanged().Add(
        [this](bool focused) { HandleFocusChanged(focused); });
  }
  onComplete();
}

void InventoryService::Load() {
  auto& prefs = links_.Require(&GarageLinks::inventoryPrefs, "inventory saved state");
  weapons_ = prefs.WeaponsInventory();
  equipments_ = prefs.EquipmentsInventory();
}

void InventoryService::HandleFocusChanged(bool focused) {
  if (focused) return;
  SaveWeaponsInventory();
  SaveEquipmentsInventory();
}

void InventoryService::SaveWeaponsInventory() {
  links_.Require(&GarageLinks::inventoryPrefs, "inventory saved state").SetWeaponsInventory(weapons_);
}

void InventoryService::SaveEquipmentsInventory() {
  links_.Require(&GarageLinks::inventoryPrefs, "inventory saved state").SetEquipmentsInventory(equipments_);
}

void InventoryService::SaveInventory() {
  SaveWeaponsInventory();
  SaveEquipmentsInventory();
}

settings::InventoryWeaponData* InventoryService::GetInventoryWeaponDataByGuid(const std::string& guid) {
  return FindFirst(weapons_, guid, &settings::InventoryWeaponData::guid);
}
settings::InventoryWeaponData* InventoryService::GetInventoryWeaponDataById(const std::string& weaponId) {
  return FindFirst(weapons_, weaponId, &settings::InventoryWeaponData::weaponId);
}
std::vector<settings::InventoryWeaponData*> InventoryService::GetAllInventoryWeaponsDataById(
    const std::string& weaponId) {
  return FindAll(weapons_, weaponId);
}
settings::InventoryEquipmentData* InventoryService::GetInventoryEquipmentDataByGuid(const std::string& guid) {
  return FindFirst(equipments_, guid, &settings::InventoryEquipmentData::guid);
}
settings::InventoryEquipmentData* InventoryService::GetInventoryEquipmentDataById(const std::string& equipmentId) {
  return FindFirst(equipments_, equipmentId, &settings::InventoryEquipmentData::equipmentId);
}
std::vector<settings::InventoryEquipmentData*> InventoryService::GetAllInventoryEquipmentsDataById(
    const std::string& equipmentId) {
  return FindAll(equipments_, equipmentId);
}

void InventoryService::AddWeaponCount(const std::string& weaponId, int count, bool save) {
  AddCount(weapons_, weaponId, count);
  if (save) SaveWeaponsInventory();
}

void InventoryService::AddEquipmentCount(const std::string& equipmentId, int count, bool save) {
  AddCount(equipments_, equipmentId, count);
  if (save) SaveEquipmentsInventory();
}

// Changes memory only; the saved list follows at the next save or focus loss.
void InventoryService::RemoveWeaponsRange(const InventoryWeapons& weaponsToRemove) {
  RemoveByGuid(weapons_, weaponsToRemove);
}

void InventoryService::RemoveEquipmentsRange(const InventoryEquipments& equipmentsToRemove) {
  RemoveByGuid(equipments_, equipmentsToRemove);
}

}  // namespace quillmoor::teams
