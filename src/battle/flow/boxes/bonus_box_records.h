#pragma once
// The contents of supply boxes (what each kind holds, authored in the general config file) and the
// record of each dropped box kind. The heal and damage contents draw their multiplier afresh on
// every read, so each receiving vehicle gets its own share. Main thread only.
//
// General config file (JSON, "bonus_boxes/bonus_box_general_config.json"):
//   {"skinSettings": [{"boxType": "Heals", "skinName": "heals"}, ...],
//    "healBoxes": [{"healsMultiplierRange": [0.2, 0.3]}],
//    "resourceBoxes": [{"currencyType": "Soft", "value": 50}],
//    "damageAllTanksBoxes": [{"hpMultiplierRange": [0.1, 0.2]}], "damageNearestTankBoxes": [...],
//    "randomBoxes": [{"boxType": "Heals", "healValue": {...}, "resourceValue": {...},
//                     "damageAllTanksValue": {...}, "damageNearestTankValue": {...}}],
//    "weaponBoxes": ["weapon id", ...]}
// Every list may be missing or empty (that kind never drops). A bad value fails at load naming
// the file and the field.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/level/bonus_box_data.h"
#include "battle/terrain/interactables/interactable_data.h"
#include "foundation/ranges/min_max_value.h"
#include "framework/events/multicast_event.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/bonus_boxes/bonus_box_spawn_helper_data.h"

namespace quillmoor::weapons {
class WeaponData;
}

namespace quillmoor::level {

using settings::BonusBoxException;

// The heal a box gives: the share of each receiver's maximum hit points.
class HealsBoxData final : public settings::IBoosterData {
 public:
  static constexpr const char* BoosterId = "heal_booster";
  HealsBoxData() = default;
  explicit HealsBoxData(foundation::MinMaxFloat range) : healsMultiplierRange(range) {}
  const std::string& Id() const override;
  // A fresh uniform draw within the range on every read.
  float Multiplier() const override;
  foundation::MinMaxFloat healsMultiplierRange;
};

// The damage a box deals: the share of each receiver's current hit points.
class DamageBoxData final : public settings::IBoosterData {
 public:
  static constexpr const char* BoosterId = "damage_booster";
  DamageBoxData() = default;
  explicit DamageBoxData(foundation::MinMaxFloat range) : hpMultiplierRange(range) {}
  const std::string& Id() const override;
  float Multiplier() const override;
  foundation::MinMaxFloat hpMultiplierRange;
};

// The same record the ground's resources packs pay out.
using ResourcesBoxData = terrain::ResourcesBoxData;

struct RandomBoxData {
  RandomBonusBoxType boxType = RandomBonusBoxType::None;
  HealsBoxData healValue;
  ResourcesBoxData resourceValue;
  DamageBoxData damageAllTanksValue;
  DamageBoxData damageNearestTankValue;
};

struct BonusBoxSkinInfo {
  BonusBoxType boxType = BonusBoxType::None;
  std::string skinName;
};

class BonusBoxGeneralConfig {
 public:
  static constexpr const char* DefaultContentName = "bonus_boxes/bonus_box_general_config.json";

  std::vector<BonusBoxSkinInfo> skinSettings;
  std::vector<HealsBoxData> healBoxes;
  std::vector<ResourcesBoxData> resourceBoxes;
  std::vector<DamageBoxData> damageAllTanksBoxes;
  std::vector<DamageBoxData> damageNearestTankBoxes;
  std::vector<RandomBoxData> randomBoxes;
  std::vector<std::string> weaponBoxes;

  const std::vector<HealsBoxData>& HealBoxes() const noexcept { return healBoxes; }
  const std::vector<ResourcesBoxData>& ResourceBoxes() const noexcept { return resourceBoxes; }
  const std::vector<DamageBoxData>& DamageAllTanksBoxes() const noexcept { return damageAllTanksBoxes; }
  const std::vector<DamageBoxData>& DamageNearestTankBoxes() const noexcept { return damageNearestTankBoxes; }
  const std::vector<RandomBoxData>& RandomBoxes() const noexcept { return randomBoxes; }
  const std::vector<std::string>& WeaponBoxes() const noexcept { return weaponBoxes; }

  // The skin of the first entry of the type; throws BonusBoxException
  // "Can't find for bonus box type <type> skin settings" without one.
  const std::string& GetBonusBoxSkinName(BonusBoxType boxType) const;

  // Throws engine::ContentError naming the file and the field.
  static std::shared_ptr<BonusBoxGeneralConfig> Load(const std::string& contentName = DefaultContentName);
  static std::shared_ptr<BonusBoxGeneralConfig> FromJson(const nlohmann::json& json, const std::string& source);
};

// A dropped box of one kind. Constructed with the hub, the box template, the general config (for
// the kind's skin) and the ground parameter of the drop point.
template <BonusBoxType Kind>
class TypedBonusBoxData : public BonusBoxData {
 public:
  TypedBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                    const BonusBoxGeneralConfig& config, float splineTf)
      : BonusBoxData(events, std::move(boxTemplate), config.GetBonusBoxSkinName(Kind), splineTf) {}
  BonusBoxType BoxType() const override { return Kind; }
};

class HealsBonusBoxData final : public TypedBonusBoxData<BonusBoxType::Heals> {
 public:
  HealsBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                    const BonusBoxGeneralConfig& config, float splineTf, HealsBoxData heals)
      : TypedBonusBoxData(events, std::move(boxTemplate), config, splineTf), HealsPercent(heals) {}
  void OnCollect(vehicles::VehicleController& collector) override;
  HealsBoxData HealsPercent;
};

class WeaponBonusBoxData final : public TypedBonusBoxData<BonusBoxType::Weapon> {
 public:
  WeaponBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                     const BonusBoxGeneralConfig& config, float splineTf, std::shared_ptr<weapons::WeaponData> weapon)
      : TypedBonusBoxData(events, std::move(boxTemplate), config, splineTf), Weapon(std::move(weapon)) {}
  void OnCollect(vehicles::VehicleController& collector) override;
  // Shared with every other box of the same weapon id and with the vehicles that receive it.
  std::shared_ptr<weapons::WeaponData> Weapon;
};

class ResourceBonusBoxData final : public TypedBonusBoxData<BonusBoxType::Resources> {
 public:
  ResourceBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                       const BonusBoxGeneralConfig& config, float splineTf, ResourcesBoxData resources)
      : TypedBonusBoxData(events, std::move(boxTemplate), config, splineTf), Resources(resources) {}
  void OnCollect(vehicles::VehicleController& collector) override;
  ResourcesBoxData Resources;
};

class RandomBonusBoxData final : public TypedBonusBoxData<BonusBoxType::Random> {
 public:
  RandomBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                     const BonusBoxGeneralConfig& config, float splineTf, RandomBoxData random)
      : TypedBonusBoxData(events, std::move(boxTemplate), config, splineTf), RandomBox(std::move(random)) {}
  void OnCollect(vehicles::VehicleController& collector) override;
  RandomBoxData RandomBox;
};

class DamageAllTanksBonusBoxData final : public TypedBonusBoxData<BonusBoxType::DamageAllTanks> {
 public:
  DamageAllTanksBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                             const BonusBoxGeneralConfig& config, float splineTf, level::DamageBoxData damage)
      : TypedBonusBoxData(events, std::move(boxTemplate), config, splineTf), DamageBoxData(damage) {}
  void OnCollect(vehicles::VehicleController& collector) override;
  level::DamageBoxData DamageBoxData;
};

class DamageNearestTankBonusBoxData final : public TypedBonusBoxData<BonusBoxType::DamageNearestTank> {
 public:
  DamageNearestTankBonusBoxData(IBonusBoxEvents* events, std::shared_ptr<engine::GameObject> boxTemplate,
                                const BonusBoxGeneralConfig& config, float splineTf, level::DamageBoxData damage)
      : TypedBonusBoxData(events, std::move(boxTemplate), config, splineTf), DamageBoxData(damage) {}
  void OnCollect(vehicles::VehicleController& collector) override;
  level::DamageBoxData DamageBoxData;
};

// A developer's request for one box of a kind.
struct BonusBoxDebugData {
  level::BonusBoxType BonusBoxType = level::BonusBoxType::None;
  level::RandomBonusBoxType RandomBonusBoxType = level::RandomBonusBoxType::None;
  static constexpr int SimultaneousSpawnBoxesCount = 1;
};

// The developer menu's box request, raised only by the developer tools; the running battle's box
// manager listens between Initialize and Deinitialize.
struct BonusBoxesTab {
  static framework::MulticastEvent<const BonusBoxDebugData&>& OnBonusBoxSpawnRequested() {
    static framework::MulticastEvent<const BonusBoxDebugData&> event;
    return event;
  }
};

}  // namespace quillmoor::level
