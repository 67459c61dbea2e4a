#pragma once
// A vehicle's stat bonuses from its commander's level, its weapons' rarity and its equipment's
// level and rarity: the entries that apply are selected from the settings and summed per kind
// into one BonusData. Also the upgrade multipliers of tank promotion and commander level.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "settings/economy/bonus_data.h"
#include "settings/economy/equipment_configs_container.h"
#include "teams/garage/garage_links.h"

namespace quillmoor::teams {

using weapons::BonusException;

// One selected entry before summing; RelatedWeaponId is empty for entries of no weapon.
struct AggregateBonusData {
  AggregateBonusData(settings::BonusType type, float value, std::string relatedWeaponId = {})
      : Type(type), Value(value), RelatedWeaponId(std::move(relatedWeaponId)) {}
  static AggregateBonusData FromRarity(const settings::RarityBonusData& entry, const std::string& relatedWeaponId);
  static AggregateBonusData FromLevel(const settings::LevelBonusData& entry);
  // BaseValue + UpgradeValue * level.
  static AggregateBonusData FromEquipmentLevel(const settings::EquipmentLevelBonusData& entry, int level);
  std::string ToString() const;

  settings::BonusType Type;
  float Value;
  std::string RelatedWeaponId;
};

class BonusesAggregator {
 public:
  // Sums the entries per kind; weapon kinds go to the first weapon bonus of the related id,
  // BonusAllWeaponsRange to every one. Throws BonusException for a weapon entry without a weapon
  // ("Can not aggregate bonus weapon"), for an id without a weapon bonus and for kind None or an
  // unknown kind ("Invalid bonus type {0}").
  std::shared_ptr<vehicles::BonusData> AggregateBonuses(const std::vector<AggregateBonusData>& entries,
                                                        const std::vector<std::string>& weaponIds) const;
  std::shared_ptr<weapons::IWeaponBonus> AggregateWeaponBonus(const std::vector<AggregateBonusData>& entries,
                                                              const std::string& weaponId) const;
};

class BonusesService : public engine::Object, public IBonusesService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(600, IBonusesService);

  // One installed item as the bonuses see it.
  struct InventoryItemData {
    std::string Id;
    int Rarity = 1;
    int Level = 1;
  };

  BonusesService() : engine::Object("BonusesService") {}
  GarageLinks& Links() noexcept { return links_; }

  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    links_.ResolveAfresh();
    onComplete();
  }

  std::shared_ptr<vehicles::BonusData> GetBonusData(int commanderLevel, const vehicles::IVehicleConfig& config,
                                                    const InventoryWeapons& weapons,
                                                    const InventoryEquipments& equipments) override;
  std::shared_ptr<vehicles::BonusData> GetBonusData(int commanderLevel, const vehicles::IVehicleConfig& config,
                                                    const std::vector<vehicles::WeaponCreationData>& weapons,
                                                    const InventoryEquipments* equipments) override;
  std::shared_ptr<vehicles::BonusData> GetEmptyBonusData(
      const std::vector<vehicles::WeaponCreationData>& weapons) override;
  std::shared_ptr<weapons::IWeaponBonus> GetWeaponBonus(const std::string& weaponId, int rarity) override;
  std::shared_ptr<vehicles::IUpgradeBonus> GetTankPromotionBonus(int tankPromotion) override;
  std::shared_ptr<vehicles::IUpgradeBonus> GetCommanderLevelBonus(int commanderLevel) override;

  // Throws BonusException "Weapons collection is null or empty" without weapons.
  std::shared_ptr<vehicles::BonusData> GetBonusData(int commanderLevel, const vehicles::IVehicleConfig& config,
                                                    const std::vector<InventoryItemData>& weapons,
                                                    const std::vector<InventoryItemData>& equipments);

 private:
  GarageLinks links_;
  BonusesAggregator aggregator_;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::BonusesService, "Quillmoor.Teams", "BonusesService");
