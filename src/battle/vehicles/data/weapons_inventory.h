#pragma once
// A battle vehicle's weapons inventory: the weapons it may fire in this battle and the selected
// one. Common weapons are the vehicle's own loadout, given once at Initialize; box weapons come
// from bonus boxes, are fired once and leave at the next Refresh. The static kind can always fire
// its common weapons; in the cooldown kind each common weapon waits a number of the team's turns
// before its first use and after each use.
//
// A weapon is found by config id and cached position, so two copies of one weapon in different
// slots stay apart. Events are raised synchronously. Main thread only.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::weapons {
class Weapon;
}

namespace quillmoor::vehicles {

class BaseWeaponsInventory : public engine::Component {
 public:
  static constexpr std::int32_t NothingSelected = INT_MIN;

  // Throws VehicleInventoryException "Weapons list is null or empty", "Inventory weapons data is
  // null or empty" or (static kind) "Available weapons list is null or empty".
  void Initialize(InventoryWeaponList weapons);

  // Each throws VehicleInventoryException "... does not contain selected weapon (weapon - id: X)"
  // without a match and then has nothing selected; "Index is not cached" when a compared weapon
  // has no cached index.
  void SelectWeapon(const InventoryWeapon& weapon);
  void SelectCommonWeapon(const InventoryWeapon& weapon);
  void SelectBoxWeapon(const InventoryWeapon& weapon);
  // The box or the common search by the weapon's box flag (the weapon bar's choice).
  void SelectWeaponOptimized(const InventoryWeapon& weapon);
  // The first, a uniformly random or the last available weapon; each throws
  // VehicleInventoryException "Available weapons list is null or empty" when none is available.
  void SelectCurrentWeapon();
  void SelectNextWeaponRandom();
  void SelectNextWeaponLast();
  // With a box weapon selected, selects the first box weapon (a replaced one gives way to the new).
  void TryReselectBoxWeapon();
  // With nothing selected (a failed select leaves none), selects as Initialize does: a vehicle
  // needs a selected weapon to start its turn.
  void EnsureSelection();

  // Whether this very object is in the common or the box list.
  bool Holds(const InventoryWeaponPtr& weapon) const;

  void AddBoxWeapons(const InventoryWeaponList& weapons);
  // Only one for one: another count is logged and changes nothing.
  void ChangeBoxWeapons(const InventoryWeaponList& weapons);
  // Removes the very objects of the list.
  void RemoveBoxWeapons(const InventoryWeaponList& weapons);

  // The end-of-turn update of the concrete kind, after the vehicle's shot.
  virtual void Refresh() = 0;
  // Every cooling common weapon one turn closer to use, as a refresh counts a turn.
  void CountTurnTowardCooldowns();
  // Raised by each kind's Refresh.
  virtual int SubscribeOnRefreshed(std::function<void(BaseWeaponsInventory&)> callback) {
    return on_refreshed_.Subscribe(std::move(callback));
  }
  virtual void UnsubscribeOnRefreshed(int token) { on_refreshed_.Unsubscribe(token); }

  int SubscribeOnWeaponSelected(std::function<void(BaseWeaponsInventory&)> callback) {
    return on_weapon_selected_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnWeaponSelected(int token) { on_weapon_selected_.Unsubscribe(token); }
  int SubscribeOnBoxWeaponsAdded(std::function<void(const InventoryWeaponList&)> callback) {
    return on_box_weapons_added_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnBoxWeaponsAdded(int token) { on_box_weapons_added_.Unsubscribe(token); }
  int SubscribeOnBoxWeaponsChanged(std::function<void(const InventoryWeaponList&)> callback) {
    return on_box_weapons_changed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnBoxWeaponsChanged(int token) { on_box_weapons_changed_.Unsubscribe(token); }
  int SubscribeOnBoxWeaponsRemoved(std::function<void(const InventoryWeaponList&)> callback) {
    return on_box_weapons_removed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnBoxWeaponsRemoved(int token) { on_box_weapons_removed_.Unsubscribe(token); }

  const InventoryWeaponPtr& SelectedInventoryWeapon() const noexcept { return selected_inventory_weapon_; }
  // Stores the weapon, takes the Weapon component of its gameplay template and raises
  // OnWeaponSelected; null clears the selection without the event.
  void SetSelectedInventoryWeapon(InventoryWeaponPtr weapon);
  // Null when nothing is selected or the weapon has no gameplay template.
  const std::shared_ptr<weapons::Weapon>& SelectedWeaponTemplate() const noexcept { return selected_weapon_template_; }

  const InventoryWeaponList& CurrentBoxWeapons() const noexcept { return current_box_weapons_; }
  const InventoryWeaponList& CurrentCommonWeapons() const noexcept { return current_common_weapons_; }
  // After configuration the common list; afterwards the list the last search went through.
  const InventoryWeaponList& CurrentInventory() const noexcept;
  // The list given to Initialize, unchanged.
  const InventoryWeaponList& AllWeapons() const noexcept { return all_weapons_; }
  // Common then box weapons that may be fired now.
  InventoryWeaponList CurrentAvailableWeapons() const;

  // NothingSelected when nothing is selected.
  std::int32_t SelectedWeaponLevel() const noexcept;
  std::int32_t SelectedWeaponRarity() const noexcept;
  std::optional<float> SelectedWeaponDamageMultiplier() const noexcept;

 protected:
  BaseWeaponsInventory() = default;
  BaseWeaponsInventory(const BaseWeaponsInventory& other) : engine::Component(other) {}

  virtual void ConfigureWeapons() = 0;
  // The selection at the end of Initialize.
  virtual void SelectInitialWeapon() { SelectCurrentWeapon(); }

  static void CacheIndices(InventoryWeaponList& list);
  // Clones of AllWeapons as the common list, which becomes the current one, with indices cached.
  InventoryWeaponList& CopyAllWeaponsToCommon();
  bool IsSelectedBoxWeapon() const;
  // Box weapons as the inventory itself drops them, without OnBoxWeaponsRemoved.
  void EraseBoxWeapon(const InventoryWeaponPtr& weapon);
  void RaiseWeaponSelected() { on_weapon_selected_.Raise(*this); }
  void RaiseRefreshed() { on_refreshed_.Raise(*this); }

 private:
  InventoryWeaponPtr SelectFrom(const InventoryWeaponList& list, const InventoryWeapon& weapon);
  void ClearSelection();
  void ThrowIfNoneAvailable(const InventoryWeaponList& available) const;

  InventoryWeaponPtr selected_inventory_weapon_;
  std::shared_ptr<weapons::Weapon> selected_weapon_template_;
  InventoryWeaponList current_box_weapons_;
  InventoryWeaponList current_common_weapons_;
  const InventoryWeaponList* current_inventory_ = nullptr;
  InventoryWeaponList all_weapons_;
  foundation::CallbackList<BaseWeaponsInventory&> on_weapon_selected_;
  foundation::CallbackList<BaseWeaponsInventory&> on_refreshed_;
  foundation::CallbackList<const InventoryWeaponList&> on_box_weapons_added_;
  foundation::CallbackList<const InventoryWeaponList&> on_box_weapons_changed_;
  foundation::CallbackList<const InventoryWeaponList&> on_box_weapons_removed_;
};

// Common weapons can always be fired.
class StaticInventory final : public BaseWeaponsInventory {
 public:
  StaticInventory() = default;
  std::shared_ptr<engine::Component> Clone() const override;

  // A fired box weapon leaves (no OnBoxWeaponsRemoved), OnRefreshed is raised and a random
  // available weapon is selected; after a common weapon nothing happens.
  void Refresh() override;

 protected:
  StaticInventory(const StaticInventory& other) : BaseWeaponsInventory(other) {}
  void ConfigureWeapons() override;

};

// Each common weapon counts down its team's turns before use.
class CooldownInventory final : public BaseWeaponsInventory {
 public:
  CooldownInventory() = default;
  std::shared_ptr<engine::Component> Clone() const override;

  // In order: a fired box weapon leaves (OnBoxWeaponsRemoved); every common weapon counts one turn
  // down and a fired common weapon starts its shot cooldown; OnRefreshed; the last available
  // weapon is selected. When every common weapon is cooling and no box weapon is held, the common
  // weapon ready soonest is selected instead of failing, so the turn goes on.
  void Refresh() override;

 protected:
  CooldownInventory(const CooldownInventory& other) : BaseWeaponsInventory(other) {}
  void ConfigureWeapons() override;
  // Falls back to the common weapon ready soonest when none is available yet.
  void SelectInitialWeapon() override;

 private:
  void SelectSoonestCommonWeapon();
};

struct WeaponsInventoryByType {
  InventoryType type = InventoryType::None;
  std::shared_ptr<BaseWeaponsInventory> inventory;
};

// The inventories of a controller template by kind. Template type "WeaponsInventoriesContainer",
// field "inventories": [{"type": number, "inventory": ref}].
class WeaponsInventoriesContainer final : public engine::Component {
 public:
  static void Describe(engine::ComponentType<WeaponsInventoriesContainer>& type);

  WeaponsInventoriesContainer() = default;
  std::shared_ptr<engine::Component> Clone() const override;
  void RemapReferences(const engine::CloneContext& context) override;

  std::vector<WeaponsInventoryByType>& Inventories() noexcept { return inventories_; }
  // The last entry of the type; throws VehicleInventoryException "There is no inventory with
  // type : <name>" when there is none or it holds no inventory.
  std::shared_ptr<BaseWeaponsInventory> GetInventoryByType(InventoryType type) const;
  bool TryGetInventoryByType(InventoryType type, std::shared_ptr<BaseWeaponsInventory>& inventory) const;
  // Some type occurs in more than one entry.
  bool ContainsDuplicates() const;

 protected:
  WeaponsInventoriesContainer(const WeaponsInventoriesContainer& other)
      : engine::Component(other), inventories_(other.inventories_) {}

 private:
  std::vector<WeaponsInventoryByType> inventories_;
};

}  // namespace quillmoor::vehicles
