#pragma once
// In which order the computer opponent tries its weapons: every weapon ready to fire goes into a
// weighted bag (box weapons and common weapons each weighted by position from the difficulty
// config, the weights repeating past the array's end), then weapons are drawn one at a time
// without putting them back, each draw selecting the weapon in the inventory. Main thread only.

#include <memory>

#include "battle/vehicles/data/inventory_weapon.h"
#include "foundation/random/random_weightable.h"
#include "foundation/random/weighted_list.h"

namespace quillmoor::weapons {
class Weapon;
}

namespace quillmoor::vehicles {

class BaseWeaponsInventory;
struct AiConfig;

// The weapon the planners aim with.
class IWeaponHolder {
 public:
  virtual ~IWeaponHolder() = default;
  virtual const std::shared_ptr<weapons::Weapon>& CurrentWeapon() const = 0;
  virtual void SetCurrentWeapon(std::shared_ptr<weapons::Weapon> weapon) = 0;
};

class AiWeaponChooser final : public IWeaponHolder {
 public:
  // Both borrowed; the inventory is the own vehicle's.
  AiWeaponChooser(const AiConfig& aiConfig, BaseWeaponsInventory& inventory);

  // Fills a new bag; throws AiWeaponChooserException "No available weapons" when it stays empty,
  // after counting the turn it sits out toward every cooling common weapon.
  void PrepareWeapons();
  bool HasNextRandomWeapons() const noexcept { return AvailableWeaponsCount() > 0; }
  int AvailableWeaponsCount() const noexcept { return bag_ ? bag_->Count() : 0; }
  // Draws by weight, removes it and selects it; throws AiWeaponChooserException on an empty bag.
  // A drawn weapon the inventory no longer holds is passed over (the bag is filled anew if that
  // empties it).
  std::shared_ptr<weapons::Weapon> GetNextRandomWeapon();
  std::shared_ptr<weapons::Weapon> SelectInventoryWeapon(const InventoryWeapon& weapon);

  const std::shared_ptr<weapons::Weapon>& CurrentWeapon() const override { return current_weapon_; }
  void SetCurrentWeapon(std::shared_ptr<weapons::Weapon> weapon) override { current_weapon_ = std::move(weapon); }
  // The bag's items (tests, diagnostics).
  using WeightedWeapon = foundation::Weightable<InventoryWeaponPtr>;
  const foundation::WeightedList<WeightedWeapon>* Bag() const noexcept { return bag_.get(); }

 private:
  void AddWeapons(const InventoryWeaponList& weapons, const std::vector<float>& weights);

  const AiConfig& ai_config_;
  BaseWeaponsInventory& inventory_;
  std::unique_ptr<foundation::WeightedList<WeightedWeapon>> bag_;
  std::shared_ptr<weapons::Weapon> current_weapon_;
};

}  // namespace quillmoor::vehicles
