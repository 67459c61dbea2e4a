/*
 * Stores the garage's small records in CustomPlayerPrefs, with each class covering one kind of
 * data and holding no balances or flags in memory. Single values use one fixed key, per-id values
 * join a root key with the tank, weapon, booster or book type, and the inventories are saved as
 * whole lists. The commander and book setters check their input before writing, so a refused call
 * throws and leaves the saved value as it was. Changes to counts are a read followed by a write,
 * with no locking between them.
 */
#include "settings/saved/garage/garage_prefs.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/format.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/prefs/enum_names.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// Function-local statics hold the fixed keys, so each is resolved on first use and shared by all
// instances.
const std::string& FriendlyFireKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::WeaponsEnableFriendlyFireKey);
  return key;
}
const std::string& WeaponDroppedOnceKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::WeaponDroppedOncePrefix);
  return key;
}
const std::string& CommanderCardsKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::CommanderCardsCountKey);
  return key;
}
// The cache is static as well, so instances share the joined keys. Keeping the root in its own
// static means that it is resolved once and not for each tank.
const std::string& CommanderLevelKey(std::string_view tankId) {
  static PerIdKeyCache cache;
  static const std::string plain = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::CommanderLevelKeyPrefix);
  return cache.Get(plain, tankId);
}
// The key uses the enumerator's text, not its number, so reordering the enum keeps saved counts
// reachable, while renaming an enumerator would leave its old count under the old key.
const std::string& BooksKey(settings::ExperienceBookType bookType) {
  static PerIdKeyCache cache;
  static const std::string plain = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ExperienceBookCount);
  return cache.Get(plain, framework::EnumToText(bookType));
}
const std::string& NewTankMarkKey(std::string_view tankId) {
  static PerIdKeyCache cache;
  static const std::string plain = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::NewTankMarkPrefix);
  return cache.Get(plain, tankId);
}
const std::string& BoosterCountKey(std::string_view boosterId) {
  static PerIdKeyCache cache;
  static const std::string plain = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::BoosterCountPrefix);
  return cache.Get(plain, boosterId);
}

}  // namespace

bool WeaponPrefs::IsFriendlyFireEnabled() const { return CustomPlayerPrefs::GetBool(FriendlyFireKey(), false); }
void WeaponPrefs::SetFriendlyFireEnabled(bool value) { CustomPlayerPrefs::SetBool(FriendlyFireKey(), value); }
bool WeaponPrefs::HasWeaponDroppedOnce(std::string_view weaponId) const {
  return CustomPlayerPrefs::GetBool(PlayerPrefsHelper::GetPerIdKey(WeaponDroppedOnceKey(), weaponId), false);
}
void WeaponPrefs::SetWeaponDroppedOnce(std::string_view weaponId, bool value) {
  CustomPlayerPrefs::SetBool(PlayerPrefsHelper::GetPerIdKey(WeaponDroppedOnceKey(), weaponId), value);
}

int CommanderPrefs::CommanderCardsCount() const { return CustomPlayerPrefs::GetInt(CommanderCardsKey(), 0); }
void CommanderPrefs::SetCommanderCardsCount(int value) {
  // Zero is allowed, so the last card can be spent.
  if (value < 0) throw PlayerPrefsException("Commander cards cannot become less than zero");
  CustomPlayerPrefs::SetInt(CommanderCardsKey(), value);
}
// Returns 0 for a tank with no saved level; SetCommanderLevel refuses 0, so the two cases stay
// distinct.
int CommanderPrefs::GetCommanderLevel(std::string_view tankId) const {
  return CustomPlayerPrefs::GetInt(CommanderLevelKey(tankId), 0);
}
void CommanderPrefs::SetCommanderLevel(std::string_view tankId, int commanderLevel) {
  if (commanderLevel <= 0) {
    throw PlayerPrefsException(engine::Format("Commander level ({0}) cannot be less than min commander level. Id: {1}",
                                              commanderLevel, tankId));
  }
  CustomPlayerPrefs::SetInt(CommanderLevelKey(tankId), commanderLevel);
}
void CommanderPrefs::IncreaseCommanderLevel(std::string_view tankId) {
  // Added in 64 bits because int overflow is undefined: 2147483647 becomes 2147483648 and is then
  // cut back to 2147483647.
  const std::int64_t next = static_cast<std::int64_t>(GetCommanderLevel(tankId)) + 1;
  // Goes through SetCommanderLevel so that its lower limit applies here too: a saved level of -3
  // would give -2 and throw.
  SetCommanderLevel(tankId, static_cast<int>(std::min<std::int64_t>(next, INT_MAX)));
}

// These keys are resolved per object in the constructor, unlike the shared statics used by the
// other classes.
InventoryPrefs::InventoryPrefs()
    : weapons_inventory_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::WeaponsInventory)),
      equipments_inventory_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::EquipmentsInventory)),
      is_default_equipments_added_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsDefaultEquipmentsAdded)) {}

std::vector<settings::InventoryWeaponData> InventoryPrefs::WeaponsInventory() const {
  return CustomPlayerPrefs::GetObjectValue<std::vector<settings::InventoryWeaponData>>(weapons_inventory_key_, {});
}
std::vector<settings::InventoryEquipmentData> InventoryPrefs::EquipmentsInventory() const {
  return CustomPlayerPrefs::GetObjectValue<std::vector<settings::InventoryEquipmentData>>(equipments_inventory_key_, {});
}
bool InventoryPrefs::IsDefaultEquipmentsAdded() const {
  return CustomPlayerPrefs::GetBool(is_default_equipments_added_key_, false);
}
// Only records the flag; it neither adds equipment nor looks at the saved list.
void InventoryPrefs::SetDefaultEquipmentsAdded(bool value) {
  CustomPlayerPrefs::SetBool(is_default_equipments_added_key_, value);
}
// Replaces the whole saved list. To add one weapon, read the list, append to the copy and pass all
// of it back, or the other weapons are lost.
void InventoryPrefs::SetWeaponsInventory(const std::vector<settings::InventoryWeaponData>& weaponsInventory) {
  CustomPlayerPrefs::SetObjectValue(weapons_inventory_key_, weaponsInventory);
}
void InventoryPrefs::SetEquipmentsInventory(const std::vector<settings::InventoryEquipmentData>& equipmentsInventory) {
  CustomPlayerPrefs::SetObjectValue(equipments_inventory_key_, equipmentsInventory);
}

void ExperienceBookPrefs::AddBooks(settings::ExperienceBookType bookType, int count) {
  if (count <= 0) throw PlayerPrefsException(engine::Format("Can't add negative experience books. Count: {0}", count));
  // The sum is formed in 64 bits so that it can pass the int maximum: 2147483640 + 10 gives
  // 2147483650, saved as 2147483647. Only an upper limit is needed because count is positive here.
  const std::int64_t sum = static_cast<std::int64_t>(GetBooksCount(bookType)) + count;
  CustomPlayerPrefs::SetInt(BooksKey(bookType), static_cast<int>(std::min<std::int64_t>(sum, INT_MAX)));
}
int ExperienceBookPrefs::GetBooksCount(settings::ExperienceBookType bookType) const {
  return CustomPlayerPrefs::GetInt(BooksKey(bookType), 0);
}
void ExperienceBookPrefs::TakeBooks(settings::ExperienceBookType bookType, int count) {
  // A negative take would add books.
  if (count < 0) throw PlayerPrefsException(engine::Format("Can't take negative experience books. Count: {0}", count));
  // Read once, so the balance that is checked is the one subtracted from and quoted in the error.
  const int balance = GetBooksCount(bookType);
  // Taking the exact balance is allowed: with 5 books, taking 5 leaves 0 and taking 6 throws. A
  // count of 0 passes and writes the same balance back.
  if (balance < count) {
    throw PlayerPrefsException(
        engine::Format("Can't take more books than on balance. Taking: {0}, balance: {1}", count, balance));
  }
  CustomPlayerPrefs::SetInt(BooksKey(bookType), balance - count);
}

void TankSelectionScreenPrefs::MarkTankAsNew(std::string_view tankId) {
  CustomPlayerPrefs::SetBool(NewTankMarkKey(tankId), true);
}
void TankSelectionScreenPrefs::UnmarkTankAsNew(std::string_view tankId) {
  CustomPlayerPrefs::SetBool(NewTankMarkKey(tankId), false);
}
// A tank that was never marked and one that was unmarked both read as false.
bool TankSelectionScreenPrefs::IsTankMarkedAsNew(std::string_view tankId) const {
  return CustomPlayerPrefs::GetBool(NewTankMarkKey(tankId), false);
}

// A booster that was never saved reads as 0, the same as one whose count was set to 0.
int BoostersPrefs::GetCount(std::string_view boosterId) const {
  return CustomPlayerPrefs::GetInt(BoosterCountKey(boosterId), 0);
}
void BoostersPrefs::SetCount(std::string_view boosterId, int count) {
  CustomPlayerPrefs::SetInt(BoosterCountKey(boosterId), count);
}

}  // namespace quillmoor::settings
