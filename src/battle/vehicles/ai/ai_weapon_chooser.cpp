#include "battle/vehicles/ai/ai_weapon_chooser.h"

#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "engine/core/log.h"

namespace quillmoor::vehicles {

AiWeaponChooser::AiWeaponChooser(const AiConfig& aiConfig, BaseWeaponsInventory& inventory)
    : ai_config_(aiConfig), inventory_(inventory) {}

void AiWeaponChooser::PrepareWeapons() {
  if (bag_) bag_->Clear();
  bag_ = std::make_unique<foundation::WeightedList<WeightedWeapon>>();
  AddWeapons(inventory_.CurrentBoxWeapons(), ai_config_.BoxSlotsWeights());
  AddWeapons(inventory_.CurrentCommonWeapons(), ai_config_.WeaponSlotsWeights());
  if (bag_->IsEmpty()) {
    // The act ends without a shot, so no refresh will count this turn. A loadout of cooling
    // weapons alone (the computer's draw can give one) would then never fire: the turn sat out
    // counts toward every cooling weapon instead.
    inventory_.CountTurnTowardCooldowns();
    throw AiWeaponChooserException("No available weapons");
  }
}

void AiWeaponChooser::AddWeapons(const InventoryWeaponList& weapons, const std::vector<float>& weights) {
  // The configs are checked at load; an empty array here gives nothing rather than a division by 0.
  if (weights.empty()) return;
  for (std::size_t index = 0; index < weapons.size(); ++index) {
    const auto& weapon = weapons[index];
    if (!weapon || !weapon->IsAvailableToUse()) continue;
    bag_->Add(WeightedWeapon(weapon, weights[index % weights.size()]));
  }
}

std::shared_ptr<weapons::Weapon> AiWeaponChooser::GetNextRandomWeapon() {
  if (!bag_ || bag_->IsEmpty())
    throw AiWeaponChooserException(
        "No weapons to choose. Try call 'PrepareWeapons'. Then try call GetNextRandomWeapon again.");
  InventoryWeaponPtr weapon;
  while (!weapon) {
    // The plan runs over frames: a box collected meanwhile may have replaced box weapons the bag
    // still holds. Those are passed over; a bag left with none is filled anew from what is held.
    if (bag_->IsEmpty()) PrepareWeapons();
    const int index = bag_->RandomIndex();
    InventoryWeaponPtr drawn = (*bag_)[index].Value();
    bag_->RemoveAt(index);
    if (inventory_.Holds(drawn)) weapon = std::move(drawn);
  }
  engine::LogInfo("AiPlanner: " + weapon->ConfigId());
  current_weapon_ = SelectInventoryWeapon(*weapon);
  return current_weapon_;
}

std::shared_ptr<weapons::Weapon> AiWeaponChooser::SelectInventoryWeapon(const InventoryWeapon& weapon) {
  // The drawn weapon itself: a box copy of a common weapon matches the common one first, which
  // may still be cooling, and a cooling weapon cannot fire.
  inventory_.SelectWeaponOptimized(weapon);
  return inventory_.SelectedWeaponTemplate();
}

}  // namespace quillmoor::vehicles
