#include "settings/groups/settings_group_loaders.h"

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

VehicleTextMap BuildVehicleTextMap(const std::vector<VehicleTypeTextAsset>& entries, std::string_view group) {
  VehicleTextMap map;
  for (const auto& entry : entries) {
    if (!map.emplace(entry.type, entry.textAsset).second) {
      throw ExternalSettingsException("Vehicle type '" + engine::EnumToString(entry.type) +
                                      "' is listed twice in the " + std::string(group) + " settings.");
    }
  }
  return map;
}

void CommonSettingsLoader::LoadLocalFallbackContent() {
  const CommonSettingsLocalFallbackConfig& local = *LocalConfig();
  bonusBoxGeneralSettingsJson_ = local.bonusBoxGeneralSettingsJson;
  bonusBoxSpawnSettingsJson_ = local.bonusBoxSpawnSettingsJson;
  matchmakingPresetsJson_ = local.matchmakingPresetsJson;
  matchmakingIntroPresetsJson_ = local.matchmakingIntroPresetsJson;
  matchmakingLevelOverridesJson_ = local.matchmakingLevelOverridesJson;
}

void BalanceSettingsLoader::LoadLocalFallbackContent() {
  const BalanceSettingsLocalFallbackConfig& local = *LocalConfig();
  tankConfigsJson_ = local.tankConfigsJson;
  vehicleConfigsJsons_ = BuildVehicleTextMap(local.vehicleConfigsJsons, "Balance");
  weaponConfigsJson_ = local.weaponConfigsJson;
  weaponsInfoJson_ = local.weaponsInfoJson;
  weaponSettingsJson_ = local.weaponSettingsJson;
  commanderLevelUpgradeMultipliersJson_ = local.commanderLevelUpgradeMultipliersJson;
  tankPromotionUpgradeMultipliersJson_ = local.tankPromotionUpgradeMultipliersJson;
  boosterSettingsJson_ = local.boosterSettingsJson;
  boosterPriceSettingsJson_ = local.boosterPriceSettingsJson;
  equipmentConfigsJson_ = local.equipmentConfigsJson;
  questsSettingsJson_ = local.questsSettingsJson;
  questsJson_ = local.questsJson;
}

void EconomicSettingsLoader::LoadLocalFallbackContent() {
  const EconomicSettingsLocalFallbackConfig& local = *LocalConfig();
  piggyBankJson_ = local.piggyBankJson;
  contentRewardsJson_ = local.contentRewardsJson;
  progressionSettingsJson_ = local.progressionSettingsJson;
  tanksUpgradeSettingsJson_ = local.tanksUpgradeSettingsJson;
  weaponUpgradePricesJson_ = local.weaponUpgradePricesJson;
  equipmentUpgradePricesJson_ = local.equipmentUpgradePricesJson;
  weaponRarityConfigsJson_ = local.weaponRarityConfigsJson;
  equipmentRarityConfigsJson_ = local.equipmentRarityConfigsJson;
  promotionJson_ = local.promotionUpgradeJson;
  commandersUpgradeSettingsJson_ = local.commandersUpgradeSettingsJson;
  tournamentJson_ = local.tournamentJson;
  dailyRewardJson_ = local.dailyRewardJson;
  luckyRouletteJson_ = local.luckyRouletteJson;
}

void ModesSettingsLoader::LoadLocalFallbackContent() {
  const ModesSettingsLocalFallbackConfig& local = *LocalConfig();
  gameModeRewardsJson_ = local.gameModeRewardsJson;
  campaignLevelConfigsJson_ = local.campaignLevelConfigsJson;
  commonLevelConfigsJson_ = local.commonLevelConfigsJson;
  competitionLevelConfigsJson_ = local.competitionLevelConfigsJson;
}

void StoreSettingsLoader::LoadLocalFallbackContent() {
  const StoreSettingsLocalFallbackConfig& local = *LocalConfig();
  softCurrencyStoreSettingsJson_ = local.softCurrencyStoreSettingsJson;
  hardCurrencyStoreSettingsJson_ = local.hardCurrencyStoreSettingsJson;
  ticketsCurrencyStoreSettingsJson_ = local.ticketsCurrencyStoreSettingsJson;
  chestStoreSettingsJson_ = local.chestStoreSettingsJson;
  dailyDealsStoreSettingsJson_ = local.dailyDealsStoreSettingsJson;
  offersStoreSettingsJson_ = local.offersStoreSettingsJson;
  offerPopupSettingsJson_ = local.offerPopupSettingsJson;
  rewardShopStoreSettingsJson_ = local.rewardShopStoreSettingsJson;
  piggyBankStoreSettingsJson_ = local.piggyBankStoreSettingsJson;
  skinsStoreSettingsJson_ = local.skinsStoreSettingsJson;
}

void DevSettingsLoader::LoadLocalFallbackContent() {
  const DevSettingsLocalFallbackConfig& local = *LocalConfig();
  devWeaponSettingsJson_ = local.devWeaponSettingsJson;
  devWeaponConfigsJson_ = local.devWeaponConfigsJson;
  devTankConfigsJson_ = local.devTankConfigsJson;
  devVehicleConfigsJsons_ = BuildVehicleTextMap(local.devVehicleConfigsJsons, "Dev");
  devContentRewardsJson_ = local.devContentRewardsJson;
}

}  // namespace quillmoor::settings
