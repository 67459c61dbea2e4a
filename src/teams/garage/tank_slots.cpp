/*
 * Decides which weapon or equipment record sits in which slot of a tank, and which slots are open.
 * Each tank's slot table maps a slot index to an inventory guid and lives in the tank saved state;
 * the record behind the guid is looked up in the inventory. Changes read a copy of the table, edit
 * it and write the whole table back, so later reads see them at once. The two modules mirror each
 * other, but weapon slots come from the tank's own config, while equipment slots come from one
 * list used for all tanks.
 */
#include "teams/garage/tank_slots.h"

#include "engine/core/format.h"
#include "teams/garage/tanks_service.h"

namespace quillmoor::teams {

namespace {

using settings::TankSlotsData;

// The saved table; a tank without one gets an empty one saved.
template <class Get, class Set>
TankSlotsData ReadTable(const std::string& tankId, Get get, Set set) {
  // An empty table counts as present here; only a tank with no table at all goes on to the write
  // below, so a plain read can change the saved state.
  if (auto table = get(tankId)) return *table;
  set(tankId, TankSlotsData{});
  // Reads back what was just stored instead of assuming it; if the saved state still has nothing,
  // the caller gets an empty table.
  return get(tankId).value_or(TankSlotsData{});
}

// Slots with an empty guid, and guids without an inventory record, count as not installed rather
// than as errors. TRecord has to be named by the caller, because a lambda passed as matches cannot
// be used to deduce it.
template <class TRecord, class Find>
bool AnyInstalled(const TankSlotsData& table, Find find, const std::function<bool(const TRecord&)>& matches) {
  for (const auto& [index, guid] : table) {
    if (guid.empty()) continue;
    const TRecord* record = find(guid);
    if (record != nullptr && matches(*record)) return true;
  }
  return false;
}

}  // namespace

// --- Weapons ---

const vehicles::TankConfig& TankWeaponSlotsModule::Config(const std::string& tankId) const {
  const auto config = storage_.Find(tankId);
  // Slot and default-weapon queries both come through here, so an unknown tank id surfaces as this
  // exception instead of as an empty slot list.
  if (!config) throw TanksServiceException("Tank config for " + tankId + " not found");
  return *config;
}

const std::vector<vehicles::TankWeaponSlotInfo>& TankWeaponSlotsModule::GetSlotsInfo(const std::string& tankId) {
  return Config(tankId).Slots();
}

settings::TankSlotsData TankWeaponSlotsModule::GetSlotsData(const std::string& tankId) {
  auto& prefs = links_.Require(&GarageLinks::tankPrefs, "tank saved state");
  return ReadTable(
      tankId, [&](const std::string& id) { return prefs.GetWeaponSlots(id); },
      [&](const std::string& id, const TankSlotsData& table) { prefs.SetWeaponSlots(id, table); });
}

// Gives one guid per table entry, in table order. Positions in the result are not slot indices:
// entries for slots 0 and 2 alone give a list of two.
std::vector<std::string> TankWeaponSlotsModule::GetInstalledInventoryWeaponGuids(const std::string& tankId) {
  std::vector<std::string> guids;
  for (const auto& [index, guid] : GetSlotsData(tankId)) guids.push_back(guid);
  return guids;
}

// Returns copies in the order of the guids, so editing them does not touch the inventory. The
// first guid without a record throws, and no partial list is returned.
InventoryWeapons TankWeaponSlotsModule::GetInventoryWeaponDataCollection(const std::vector<std::string>& guids) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  InventoryWeapons records;
  for (const auto& guid : guids) {
    const auto* record = inventory.GetInventoryWeaponDataByGuid(guid);
    if (record == nullptr) throw TanksServiceException("Weapons inventory does not contain data with given guid");
    records.push_back(*record);
  }
  return records;
}

// Indices run from 0 to the slot count minus one: with three slots 0..2 pass, while -1 and 3
// throw. Callers rely on the negative check before they convert the index to an unsigned one.
void TankWeaponSlotsModule::CheckIndex(const std::string& tankId, int slotIndex) {
  if (slotIndex < 0 || slotIndex >= static_cast<int>(GetSlotsInfo(tankId).size()))
    throw TanksServiceException(
        engine::Format("Incorrect weapon slot index (index: {0}, tankId: {1})", slotIndex, tankId));
}

// A default slot answers without needing the tanks upgrade service. Any other opens on reaching
// its promotion: with promotionToUnlock 2, promotion 1 gives false and 2 gives true.
bool TankWeaponSlotsModule::IsSlotAvailable(const std::string& tankId, int slotIndex) {
  CheckIndex(tankId, slotIndex);
  const auto& info = GetSlotsInfo(tankId)[static_cast<std::size_t>(slotIndex)];
  if (info.isAvailableByDefault) return true;
  return links_.Require(&GarageLinks::tanksUpgrade, "tanks upgrade").GetTankPromotion(tankId) >=
         info.promotionToUnlock;
}

// Matches any installed record of the same weapon id, even when its guid differs from that of
// data.
bool TankWeaponSlotsModule::IsWeaponAlreadyInstalledById(const std::string& tankId,
                                                         const settings::InventoryWeaponData& data) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  return AnyInstalled<settings::InventoryWeaponData>(
      GetSlotsData(tankId), [&](const std::string& guid) { return inventory.GetInventoryWeaponDataByGuid(guid); },
      [&](const settings::InventoryWeaponData& record) { return record.weaponId == data.weaponId; });
}

// Matches this very record; another record of the same weapon id does not count.
bool TankWeaponSlotsModule::IsWeaponAlreadyInstalledByGuid(const std::string& tankId,
                                                           const settings::InventoryWeaponData& data) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  return AnyInstalled<settings::InventoryWeaponData>(
      GetSlotsData(tankId), [&](const std::string& guid) { return inventory.GetInventoryWeaponDataByGuid(guid); },
      [&](const settings::InventoryWeaponData& record) { return record.guid == data.guid; });
}

// Rebuilds the tank's weapon slots from its config. The table is emptied first, so old installs do
// not take up slots, and the weapons are placed in config order. With slots 0 and 2 open and 1
// locked, the first two default weapons go to 0 and 2; a third finds no slot and stays only in the
// inventory.
void TankWeaponSlotsModule::SetDefaultTankInventory(const std::string& tankId) {
  auto& prefs = links_.Require(&GarageLinks::tankPrefs, "tank saved state");
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  prefs.SetWeaponSlots(tankId, TankSlotsData{});
  const int slotsCount = GetTankSlotsCount(tankId);
  for (const auto& info : Config(tankId).Weapons()) {
    auto* record = inventory.GetInventoryWeaponDataById(info.Id());
    if (record == nullptr) {
      // Added straight to the inventory's live list, and just when no record of this id exists, so
      // repeating the reset does not pile up records. The pointer is fetched again on every pass
      // because push_back may move earlier records.
      inventory.WeaponsInventory().push_back(settings::InventoryWeaponData::CreateNew(info.Id()));
      record = &inventory.WeaponsInventory().back();
    }
    // A weapon that is not installed by default still gets its inventory record above; it just
    // takes no slot.
    if (!info.IsDefaultInstalled()) continue;
    const int slot = GetFirstEmptyAvailableSlotIndex(tankId, slotsCount);
    // InstallWeapon saves the table at once, which is how the next search sees this slot as taken.
    if (slot >= 0) InstallWeapon(tankId, slot, *record);
  }
  // One save after the loop covers all the records added in it.
  inventory.SaveWeaponsInventory();
}

// Replaces whatever the slot held; other slots keep their entries. The index is checked before the
// edited table is written, so a bad one stores no entry. Only the range is checked here: whether
// the slot is open is for the caller to ask first, as SetDefaultTankInventory does through its
// slot search.
void TankWeaponSlotsModule::InstallWeapon(const std::string& tankId, int slotIndex,
                                          const settings::InventoryWeaponData& weapon) {
  auto table = GetSlotsData(tankId);
  CheckIndex(tankId, slotIndex);
  table.insert_or_assign(slotIndex, weapon.guid);
  links_.Require(&GarageLinks::tankPrefs, "tank saved state").SetWeaponSlots(tankId, table);
}

// A slot without an entry and one holding an empty guid both give an empty string, so IsSlotEmpty
// treats them alike. The index is not range-checked here.
std::string TankWeaponSlotsModule::GetInstalledWeaponGuid(const std::string& tankId, int slotIndex) {
  const auto table = GetSlotsData(tankId);
  const std::string* guid = table.Find(slotIndex);
  return guid == nullptr ? std::string() : *guid;
}

bool TankWeaponSlotsModule::IsSlotEmpty(const std::string& tankId, int slotIndex) {
  return GetInstalledWeaponGuid(tankId, slotIndex).empty();
}

bool TankWeaponSlotsModule::IsEmptyAvailableSlot(const std::string& tankId, int slotIndex) {
  // Availability goes first because it checks the range: an index outside the tank's slots throws
  // instead of passing as empty.
  return IsSlotAvailable(tankId, slotIndex) && IsSlotEmpty(tankId, slotIndex);
}

// Returns the lowest open and empty index, or -1 when there is none. slotsCount should not exceed
// the tank's slot count, since a search running past the last slot throws.
int TankWeaponSlotsModule::GetFirstEmptyAvailableSlotIndex(const std::string& tankId, int slotsCount) {
  for (int index = 0; index < slotsCount; ++index) {
    if (IsEmptyAvailableSlot(tankId, index)) return index;
  }
  return -1;
}

int TankWeaponSlotsModule::GetTankSlotsCount(const std::string& tankId) {
  return static_cast<int>(GetSlotsInfo(tankId).size());
}

// --- Equipment ---

settings::TankSlotsData TankEquipmentSlotsModule::GetSlotsData(const std::string& tankId) {
  auto& prefs = links_.Require(&GarageLinks::tankPrefs, "tank saved state");
  return ReadTable(
      tankId, [&](const std::string& id) { return prefs.GetEquipmentSlots(id); },
      [&](const std::string& id, const TankSlotsData& table) { prefs.SetEquipmentSlots(id, table); });
}

std::vector<std::string> TankEquipmentSlotsModule::GetInstalledInventoryEquipmentGuids(const std::string& tankId) {
  std::vector<std::string> guids;
  for (const auto& [index, guid] : GetSlotsData(tankId)) guids.push_back(guid);
  return guids;
}

// As with weapons, the result holds copies in guid order, and a guid missing from the inventory
// throws.
InventoryEquipments TankEquipmentSlotsModule::GetInventoryEquipmentDataCollection(
    const std::vector<std::string>& guids) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  InventoryEquipments records;
  for (const auto& guid : guids) {
    const auto* record = inventory.GetInventoryEquipmentDataByGuid(guid);
    if (record == nullptr) throw TanksServiceException("Equipments inventory does not contain data with given guid");
    records.push_back(*record);
  }
  return records;
}

// The range comes from the shared slot list, so the tank id serves only the message and no tank
// config is looked up.
void TankEquipmentSlotsModule::CheckIndex(const std::string& tankId, int slotIndex) const {
  if (slotIndex < 0 || slotIndex >= static_cast<int>(slot_infos_.size()))
    throw TanksServiceException(
        engine::Format("Incorrect equipment slot index (index: {0}, tankId: {1})", slotIndex, tankId));
}

bool TankEquipmentSlotsModule::IsSlotAvailable(const std::string& tankId, int slotIndex) {
  CheckIndex(tankId, slotIndex);
  const auto& info = slot_infos_[static_cast<std::size_t>(slotIndex)];
  if (info.isAvailableByDefault) return true;
  return links_.Require(&GarageLinks::tanksUpgrade, "tanks upgrade").GetTankPromotion(tankId) >=
         info.promotionToUnlock;
}

// Compares equipment ids, so a different record of the same equipment also counts; the guid
// variant below asks for this exact record.
bool TankEquipmentSlotsModule::IsEquipmentAlreadyInstalledById(const std::string& tankId,
                                                               const settings::InventoryEquipmentData& data) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  return AnyInstalled<settings::InventoryEquipmentData>(
      GetSlotsData(tankId), [&](const std::string& guid) { return inventory.GetInventoryEquipmentDataByGuid(guid); },
      [&](const settings::InventoryEquipmentData& record) { return record.equipmentId == data.equipmentId; });
}

bool TankEquipmentSlotsModule::IsEquipmentAlreadyInstalledByGuid(const std::string& tankId,
                                                                 const settings::InventoryEquipmentData& data) {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  return AnyInstalled<settings::InventoryEquipmentData>(
      GetSlotsData(tankId), [&](const std::string& guid) { return inventory.GetInventoryEquipmentDataByGuid(guid); },
      [&](const settings::InventoryEquipmentData& record) { return record.guid == data.guid; });
}

// Unlike weapons, equipment must match the type of its slot. All checks run before the table is
// written, so a refused install leaves the slot's earlier entry in place. Pass saveInventory when
// the equipment list has unsaved changes, such as a newly added record, so that the saved guid has
// its saved record.
void TankEquipmentSlotsModule::InstallEquipment(const std::string& tankId, int slotIndex,
                                                const settings::InventoryEquipmentData& equipment, bool saveInventory) {
  auto table = GetSlotsData(tankId);
  CheckIndex(tankId, slotIndex);
  const auto config = links_.Require(&GarageLinks::equipment, "equipment").GetConfig(equipment.equipmentId);
  // Equipment without a config counts as type None, so any slot of another type refuses it with
  // the mismatch error below.
  const EquipmentType type = config ? config->GetEquipmentType() : EquipmentType::None;
  const EquipmentType slotType = slot_infos_[static_cast<std::size_t>(slotIndex)].equipmentType;
  if (type != slotType) {
    throw TanksServiceException(
        engine::Format("New equipment type is not matching with installation slot type (equipment: {0}, slot: {1})",
                       engine::EnumToString(type), engine::EnumToString(slotType)));
  }
  table.insert_or_assign(slotIndex, equipment.guid);
  links_.Require(&GarageLinks::tankPrefs, "tank saved state").SetEquipmentSlots(tankId, table);
  if (saveInventory) links_.Require(&GarageLinks::inventory, "inventory").SaveEquipmentsInventory();
}

}  // namespace quillmoor::teams
