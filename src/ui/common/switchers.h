#pragma once
// Switchers that show the child objects matching a value (a rarity, a weapon type) and hide the
// rest. Several entries may share a value; all of them are then shown.
//
// Scene file types "RaritySwitcher": "targets" ([{"rarity": n, "target": object}, …]);
// "WeaponTypeSwitcher": "weaponTypeItems" ([{"weaponType": n, "target": object}, …]).

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "contracts/settings/enums.h"

namespace quillmoor::ui {

struct RarityTarget {
  std::int32_t rarity = 0;
  engine::Handle<engine::GameObject> target;
};

struct WeaponTypeItem {
  settings::WeaponType weaponType = settings::WeaponType::None;
  engine::Handle<engine::GameObject> target;
};

class RaritySwitcher : public engine::Component {
 public:
  void SwitchRarity(std::int32_t rarity);
  std::vector<RarityTarget>& GetTargets() noexcept { return targets_; }

  static void Describe(engine::ComponentType<RaritySwitcher>& type);

 private:
  std::vector<RarityTarget> targets_;
};

class WeaponTypeSwitcher : public engine::Component {
 public:
  void SetType(settings::WeaponType weaponType);
  std::vector<WeaponTypeItem>& GetItems() noexcept { return weapon_type_items_; }

  static void Describe(engine::ComponentType<WeaponTypeSwitcher>& type);

 private:
  std::vector<WeaponTypeItem> weapon_type_items_;
};

namespace switcher_detail {

// An entry object {"<value name>": value, "target": object reference}.
template <class Entry, class Value, Value Entry::*member, const char* valueName>
struct EntryCodec {
  static void Read(const nlohmann::json& json, Entry& value, engine::ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    if (auto found = json.find(valueName); found != json.end())
      engine::FieldCodec<Value>::Read(*found, value.*member, context);
    if (auto found = json.find("target"); found != json.end())
      engine::FieldCodec<engine::Handle<engine::GameObject>>::Read(*found, value.target, context);
  }
  static void Write(nlohmann::json& json, const Entry& value, engine::WriteContext& context) {
    json = nlohmann::json::object();
    engine::FieldCodec<Value>::Write(json[valueName], value.*member, context);
    engine::FieldCodec<engine::Handle<engine::GameObject>>::Write(json["target"], value.target, context);
  }
  static void Remap(Entry& value, const engine::CloneContext& context) { value.target = context.Map(value.target); }
};

inline constexpr char kRarityName[] = "rarity";
inline constexpr char kWeaponTypeName[] = "weaponType";

}  // namespace switcher_detail
}  // namespace quillmoor::ui

namespace quillmoor::engine {

template <>
struct FieldCodec<ui::RarityTarget>
    : ui::switcher_detail::EntryCodec<ui::RarityTarget, std::int32_t, &ui::RarityTarget::rarity,
                                      ui::switcher_detail::kRarityName> {};

template <>
struct FieldCodec<ui::WeaponTypeItem>
    : ui::switcher_detail::EntryCodec<ui::WeaponTypeItem, settings::WeaponType, &ui::WeaponTypeItem::weaponType,
                                      ui::switcher_detail::kWeaponTypeName> {};

}  // namespace quillmoor::engine
