/*
 * Keeps a vehicle's common and box weapon lists and its one selected weapon. Initialize comes
 * first: it stores the given list, lets the concrete kind build the common list, then makes the
 * first selection. The select methods find a weapon through SelectFrom by config id and cached
 * index and hand the match to SetSelectedInventoryWeapon, which raises the event, so indices must
 * be renewed after each list change. Refresh closes a turn by dropping a fired box weapon,
 * counting cooldowns in the cooldown kind, and selecting again where needed. The container looks
 * inventories up by type.
 */
#include "battle/vehicles/data/weapons_inventory.h"

#include <algorithm>

#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/weapons/core/weapon.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "foundation/utils/list_extensions.h"
#include "foundation/utils/list_utils.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::vehicles {

namespace {

const InventoryWeaponList& EmptyList() {
  static const InventoryWeaponList empty;
  return empty;
}

// Compares pointers, so another object with the same id does not count, and null is never held.
bool ListHolds(const InventoryWeaponList& list, const InventoryWeaponPtr& weapon) {
  return weapon && std::find(list.begin(), list.end(), weapon) != list.end();
}

}  // namespace

// ConfigureWeapons must run before the selection, which reads the common list and its cached
// indices. A throw leaves the stored list already replaced.
void BaseWeaponsInventory::Initialize(InventoryWeaponList weapons) {
  all_weapons_ = std::move(weapons);
  if (all_weapons_.empty()) throw VehicleInventoryException("Weapons list is null or empty");
  ConfigureWeapons();
  if (CurrentInventory().empty()) throw VehicleInventoryException("Inventory weapons data is null or empty");
  SelectInitialWeapon();
}

const InventoryWeaponList& BaseWeaponsInventory::CurrentInventory() const noexcept {
  return current_inventory_ != nullptr ? *current_inventory_ : EmptyList();
}

// A cached index must equal the weapon's position, so call this after each insert, replacement or
// erase. Removing the first of three turns indices 1 and 2 into 0 and 1. Null entries keep their
// slot.
void BaseWeaponsInventory::CacheIndices(InventoryWeaponList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->CacheIndex(static_cast<std::int32_t>(i));
  }
}

InventoryWeaponList& BaseWeaponsInventory::CopyAllWeaponsToCommon() {
  current_common_weapons_ = foundation::ListExtensions::GetCopy(all_weapons_);
  current_inventory_ = &current_common_weapons_;
  CacheIndices(current_common_weapons_);
  return current_common_weapons_;
}

// Returns the list's own object, which may differ from the argument. With one id at positions 0
// and 2, an argument with index 2 passes over the first and yields the second. Entries are checked
// on the way, so a null or unindexed one ahead of the match throws.
InventoryWeaponPtr BaseWeaponsInventory::SelectFrom(const InventoryWeaponList& list, const InventoryWeapon& weapon) {
  // Set before the search, so CurrentInventory refers to this list even when nothing matches.
  current_inventory_ = &list;
  for (const auto& element : list) {
    if (!element || !element->CachedIndex() || !weapon.CachedIndex()) {
      throw VehicleInventoryException("Index is not cached");
    }
    if (element->ConfigId() == weapon.ConfigId() && *element->CachedIndex() == *weapon.CachedIndex()) return element;
  }
  return nullptr;
}

void BaseWeaponsInventory::SetSelectedInventoryWeapon(InventoryWeaponPtr weapon) {
  // Listeners read the selected weapon, so a null one clears the selection without the event.
  if (!weapon) {
    ClearSelection();
    return;
  }
  selected_inventory_weapon_ = std::move(weapon);
  // Dropped first, so a weapon without a gameplay template cannot keep its predecessor's.
  selected_weapon_template_.reset();
  const auto& data = selected_inventory_weapon_->Data();
  if (data && data->Assets() && data->Assets()->GameplayWeaponTemplate()) {
    selected_weapon_template_ = data->Assets()->GameplayWeaponTemplate()->GetComponent<weapons::Weapon>();
  }
  // Raised last, because listeners run synchronously and must see the weapon and its template
  // agree.
  RaiseWeaponSelected();
}

void BaseWeaponsInventory::ClearSelection() {
  selected_inventory_weapon_.reset();
  selected_weapon_template_.reset();
}

void BaseWeaponsInventory::SelectWeapon(const InventoryWeapon& weapon) {
  auto match = SelectFrom(current_common_weapons_, weapon);
  // The common list goes first and wins if a box weapon shares both id and index.
  if (!match) match = SelectFrom(current_box_weapons_, weapon);
  if (!match) {
    // Cleared before the throw, so a caller that catches it can let EnsureSelection pick again.
    ClearSelection();
    throw VehicleInventoryException("Inventory does not contain selected weapon (" + weapon.ToString() + ")");
  }
  SetSelectedInventoryWeapon(std::move(match));
}

void BaseWeaponsInventory::SelectCommonWeapon(const InventoryWeapon& weapon) {
  auto match = SelectFrom(current_common_weapons_, weapon);
  if (!match) {
    ClearSelection();
    throw VehicleInventoryException("Common inventory does not contain selected weapon (" + weapon.ToString() + ")");
  }
  SetSelectedInventoryWeapon(std::move(match));
}

void BaseWeaponsInventory::SelectBoxWeapon(const InventoryWeapon& weapon) {
  auto match = SelectFrom(current_box_weapons_, weapon);
  if (!match) {
    ClearSelection();
    throw VehicleInventoryException("Box inventory does not contain selected weapon (" + weapon.ToString() + ")");
  }
  SetSelectedInventoryWeapon(std::move(match));
}

void BaseWeaponsInventory::SelectWeaponOptimized(const InventoryWeapon& weapon) {
  if (weapon.IsBox()) {
    SelectBoxWeapon(weapon);
  } else {
    SelectCommonWeapon(weapon);
  }
}

void BaseWeaponsInventory::ThrowIfNoneAvailable(const InventoryWeaponList& available) const {
  if (available.empty()) throw VehicleInventoryException("Available weapons list is null or empty");
}

void BaseWeaponsInventory::SelectCurrentWeapon() {
  // The local list shares ownership of the weapons, so the reference passed on stays valid
  // throughout the select and its event.
  const auto available = CurrentAvailableWeapons();
  ThrowIfNoneAvailable(available);
  SelectWeapon(*available.front());
}

void BaseWeaponsInventory::SelectNextWeaponRandom() {
  const auto available = CurrentAvailableWeapons();
  ThrowIfNoneAvailable(available);
  SelectWeapon(*foundation::ListUtils::RandomObject(available));
}

void BaseWeaponsInventory::SelectNextWeaponLast() {
  // Box weapons follow common ones here, so a usable box weapon is preferred, and of several the
  // last.
  const auto available = CurrentAvailableWeapons();
  ThrowIfNoneAvailable(available);
  SelectWeapon(*available.back());
}

// Reads the box flag of the selected object itself, so it still works once ChangeBoxWeapons has
// taken that object off the list.
void BaseWeaponsInventory::TryReselectBoxWeapon() {
  // Without box weapons there is nothing to reselect; the selection stays.
  if (IsSelectedBoxWeapon() && !current_box_weapons_.empty()) SelectBoxWeapon(*current_box_weapons_.front());
}

void BaseWeaponsInventory::EnsureSelection() {
  if (!selected_inventory_weapon_) SelectInitialWeapon();
}

bool BaseWeaponsInventory::Holds(const InventoryWeaponPtr& weapon) const {
  return ListHolds(current_common_weapons_, weapon) ||
         ListHolds(current_box_weapons_, weapon);
}

bool BaseWeaponsInventory::IsSelectedBoxWeapon() const {
  return selected_inventory_weapon_ && selected_inventory_weapon_->IsBox();
}

void BaseWeaponsInventory::AddBoxWeapons(const InventoryWeaponList& weapons) {
  current_box_weapons_.insert(current_box_weapons_.end(), weapons.begin(), weapons.end());
  // Renumbers before the event, so a listener can select a new weapon at once. With two held, the
  // next one gets index 2.
  CacheIndices(current_box_weapons_);
  on_box_weapons_added_.Raise(weapons);
}

void BaseWeaponsInventory::ChangeBoxWeapons(const InventoryWeaponList& weapons) {
  if (weapons.size() != current_box_weapons_.size()) {
    framework::CustomDebug::LogErrorFormat("Can not change from {0} to {1} box weapons", current_box_weapons_.size(),
                                           weapons.size());
    return;
  }
  // The selection is untouched and may still hold a replaced weapon until TryReselectBoxWeapon
  // moves it on.
  current_box_weapons_ = weapons;
  CacheIndices(current_box_weapons_);
  on_box_weapons_changed_.Raise(weapons);
}

void BaseWeaponsInventory::RemoveBoxWeapons(const InventoryWeaponList& weapons) {
  std::erase_if(current_box_weapons_, [&weapons](const InventoryWeaponPtr& held) { return ListHolds(weapons, held); });
  CacheIndices(current_box_weapons_);
  // Passes the requested list, including weapons that were not held; the selection stays as it
  // was.
  on_box_weapons_removed_.Raise(weapons);
}

void BaseWeaponsInventory::EraseBoxWeapon(const InventoryWeaponPtr& weapon) {
  std::erase(current_box_weapons_, weapon);
  CacheIndices(current_box_weapons_);
}

InventoryWeaponList BaseWeaponsInventory::CurrentAvailableWeapons() const {
  InventoryWeaponList available;
  for (const auto* list : {&current_common_weapons_, &current_box_weapons_}) {
    for (const auto& weapon : *list) {
      if (weapon && weapon->IsAvailableToUse()) available.push_back(weapon);
    }
  }
  return available;
}

// A selected weapon without data also gives NothingSelected, so that value does not prove the
// selection is empty.
std::int32_t BaseWeaponsInventory::SelectedWeaponLevel() const noexcept {
  const auto& weapon = selected_inventory_weapon_;
  return weapon && weapon->Data() ? weapon->Data()->CurrentLevel : NothingSelected;
}

std::int32_t BaseWeaponsInventory::SelectedWeaponRarity() const noexcept {
  const auto& weapon = selected_inventory_weapon_;
  return weapon && weapon->Data() ? weapon->Data()->CurrentRarity : NothingSelected;
}

std::optional<float> BaseWeaponsInventory::SelectedWeaponDamageMultiplier() const noexcept {
  const auto& weapon = selected_inventory_weapon_;
  return weapon && weapon->Data() ? weapon->Data()->DamageMultiplier : std::nullopt;
}

// The base copy constructor copies the component part alone, so a clone has no weapons, selection
// or subscribers and needs its own Initialize. Plain new is used because make_shared cannot reach
// the protected copy constructor.
std::shared_ptr<engine::Component> StaticInventory::Clone() const {
  return std::shared_ptr<StaticInventory>(new StaticInventory(*this));
}

void StaticInventory::ConfigureWeapons() { CopyAllWeaponsToCommon(); }

void StaticInventory::Refresh() {
  // A copy, not a reference: the selection changes before the method ends, and the fired weapon
  // must outlive its removal.
  const auto selected = SelectedInventoryWeapon();
  if (!IsSelectedBoxWeapon() || !ListHolds(CurrentBoxWeapons(), selected)) return;
  EraseBoxWeapon(selected);
  // Listeners still see the fired weapon selected; the new choice follows, and throws if nothing
  // is available.
  RaiseRefreshed();
  SelectNextWeaponRandom();
}

std::shared_ptr<engine::Component> CooldownInventory::Clone() const {
  return std::shared_ptr<CooldownInventory>(new CooldownInventory(*this));
}

// Cooldowns are enabled before SelectInitialWeapon runs, so that choice already respects the wait
// before first use.
void CooldownInventory::ConfigureWeapons() {
  for (const auto& weapon : CopyAllWeaponsToCommon()) weapon->EnableCooldown();
}

void CooldownInventory::SelectInitialWeapon() {
  if (CurrentAvailableWeapons().empty()) {
    SelectSoonestCommonWeapon();
  } else {
    SelectCurrentWeapon();
  }
}

// Weapons without a cooldown controller are skipped, so either kind of inventory can be asked to
// count.
void BaseWeaponsInventory::CountTurnTowardCooldowns() {
  for (const auto& weapon : CurrentCommonWeapons())
    if (weapon && weapon->CooldownController()) weapon->TryReduceCooldown();
}

void CooldownInventory::Refresh() {
  const auto selected = SelectedInventoryWeapon();
  if (IsSelectedBoxWeapon() && ListHolds(CurrentBoxWeapons(), selected)) RemoveBoxWeapons({selected});

  // Counts before the reset below, so a weapon fired now keeps its full wait: one of 2 turns stays
  // at 2, where counting afterwards would leave 1.
  CountTurnTowardCooldowns();
  if (selected && !selected->IsBox()) {
    if (selected->IsAvailableToUse()) {
      selected->ResetCooldown();
    } else {
      // Fired while still cooling (nothing was ready): it keeps counting down.
      framework::CustomDebug::LogWarning("Fired weapon is still cooling: " + selected->ToString(), this);
    }
  }

  RaiseRefreshed();
  // Checked first because SelectNextWeaponLast throws when nothing is available.
  if (CurrentAvailableWeapons().empty()) {
    SelectSoonestCommonWeapon();
  } else {
    SelectNextWeaponLast();
  }
}

// Needs a non-empty common list, since the found iterator is dereferenced; Initialize throws
// earlier on an empty one. min_element keeps the first smallest it meets, which going backwards is
// the last in the list: cooldowns 3, 1, 1 select index 2.
void CooldownInventory::SelectSoonestCommonWeapon() {
  const auto& common = CurrentCommonWeapons();
  // Ties go to the later weapon, as the last available one would.
  auto soonest = std::min_element(common.rbegin(), common.rend(), [](const auto& a, const auto& b) {
    return a->CurrentCooldown() < b->CurrentCooldown();
  });
  framework::CustomDebug::LogWarning("No weapon is ready; selecting the one ready soonest", this);
  SelectCommonWeapon(**soonest);
}

// The copied entries share the source's inventories until RemapReferences runs.
std::shared_ptr<engine::Component> WeaponsInventoriesContainer::Clone() const {
  return std::shared_ptr<WeaponsInventoriesContainer>(new WeaponsInventoriesContainer(*this));
}

// Swaps each inventory for its counterpart in the clone. A mapped object that is not an inventory
// becomes null, which lookups then report as missing.
void WeaponsInventoriesContainer::RemapReferences(const engine::CloneContext& context) {
  for (auto& entry : inventories_) {
    if (entry.inventory)
      entry.inventory = std::dynamic_pointer_cast<BaseWeaponsInventory>(context.MapObject(entry.inventory));
  }
}

bool WeaponsInventoriesContainer::TryGetInventoryByType(InventoryType type,
                                                        std::shared_ptr<BaseWeaponsInventory>& inventory) const {
  inventory.reset();
  for (const auto& entry : inventories_) {
    // No early exit, so a later entry of the same type overrides an earlier one; if the later one
    // holds null, the result is false.
    if (entry.type == type) inventory = entry.inventory;
  }
  return inventory != nullptr;
}

std::shared_ptr<BaseWeaponsInventory> WeaponsInventoriesContainer::GetInventoryByType(InventoryType type) const {
  std::shared_ptr<BaseWeaponsInventory> inventory;
  if (!TryGetInventoryByType(type, inventory)) {
    throw VehicleInventoryException("There is no inventory with type : " + engine::EnumToString(type));
  }
  return inventory;
}

// Compares each pair once, by type alone; with fewer than two entries the answer is false.
bool WeaponsInventoriesContainer::ContainsDuplicates() const {
  for (std::size_t i = 0; i < inventories_.size(); ++i) {
    for (std::size_t j = i + 1; j < inventories_.size(); ++j) {
      if (inventories_[i].type == inventories_[j].type) return true;
    }
  }
  return false;
}

}  // namespace quillmoor::vehicles
