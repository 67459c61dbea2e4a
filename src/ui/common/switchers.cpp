/*
 * Turns each listed object on or off by comparing its entry's value with the requested one, so a
 * value no entry carries hides them all.
 */
#include "ui/common/switchers.h"

namespace quillmoor::ui {

namespace {

template <class Entries, class Value, class Get>
void ShowMatching(Entries& entries, Value value, Get get) {
  // An object listed under two values keeps the state its later entry gives, since entries run in
  // order.
  for (auto& entry : entries)
    if (auto target = entry.target.Lock()) target->SetActive(get(entry) == value);
}

}  // namespace

void RaritySwitcher::Describe(engine::ComponentType<RaritySwitcher>& type) {
  type.Field("targets", &RaritySwitcher::targets_);
}

void RaritySwitcher::SwitchRarity(std::int32_t rarity) {
  ShowMatching(targets_, rarity, [](const RarityTarget& entry) { return entry.rarity; });
}

void WeaponTypeSwitcher::Describe(engine::ComponentType<WeaponTypeSwitcher>& type) {
  type.Field("weaponTypeItems", &WeaponTypeSwitcher::weapon_type_items_);
}

void WeaponTypeSwitcher::SetType(settings::WeaponType weaponType) {
  ShowMatching(weapon_type_items_, weaponType, [](const WeaponTypeItem& entry) { return entry.weaponType; });
}

}  // namespace quillmoor::ui
