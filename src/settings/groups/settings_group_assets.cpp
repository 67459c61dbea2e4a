#include "settings/groups/settings_group_assets.h"

#include <fstream>
#include <sstream>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

TextAssetPtr ReadTextAssetFile(const std::filesystem::path& file, std::string name) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return nullptr;
  std::ostringstream text;
  text << stream.rdbuf();
  return std::make_shared<TextAsset>(std::move(name), text.str());
}

std::string BaseRemoteAssetBundleConfig::ToString() const {
  return "BundleName: " + bundleName + ", Version: " + std::to_string(version);
}

SettingsPlatform CurrentSettingsPlatform() { return SettingsPlatform::Desktop; }

namespace {

constexpr VehicleType kVehicleTypes[] = {VehicleType::Tank, VehicleType::Kamikadze, VehicleType::Fort};

std::vector<VehicleTypeTextAsset> ReadVehicleTexts(const std::filesystem::path& folder) {
  std::vector<VehicleTypeTextAsset> texts;
  for (VehicleType type : kVehicleTypes) {
    const std::string name = engine::EnumToString(type);
    if (auto asset = ReadTextAssetFile(folder / (name + ".json"), "VehicleConfigs/" + name)) {
      texts.push_back({type, std::move(asset)});
    }
  }
  return texts;
}

std::vector<VehicleTypePath> VehiclePaths(const std::vector<VehicleTypeTextAsset>& texts) {
  std::vector<VehicleTypePath> paths;
  for (const auto& entry : texts) paths.push_back({entry.type, entry.textAsset->Name()});
  return paths;
}

}  // namespace

std::shared_ptr<CommonSettingsContainer> LoadBuiltInCommonSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Common";
  auto local = std::make_shared<CommonSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<CommonSettingsRemoteAssetBundleConfig>();
  remote->bundleName = "common_settings";
  local->bonusBoxGeneralSettingsJson =
      ReadTextAssetFile(folder / "BonusBoxGeneralSettings.json", "BonusBoxGeneralSettings");
  remote->bonusBoxGeneralSettingsPath = "BonusBoxGeneralSettings";
  local->bonusBoxSpawnSettingsJson = ReadTextAssetFile(folder / "BonusBoxSpawnSettings.json", "BonusBoxSpawnSettings");
  remote->bonusBoxSpawnSettingsPath = "BonusBoxSpawnSettings";
  local->matchmakingPresetsJson = ReadTextAssetFile(folder / "MatchmakingPresets.json", "MatchmakingPresets");
  remote->matchmakingPresetsPath = "MatchmakingPresets";
  local->matchmakingIntroPresetsJson =
      ReadTextAssetFile(folder / "MatchmakingIntroPresets.json", "MatchmakingIntroPresets");
  remote->matchmakingIntroPresetsPath = "MatchmakingIntroPresets";
  local->matchmakingLevelOverridesJson =
      ReadTextAssetFile(folder / "MatchmakingLevelOverrides.json", "MatchmakingLevelOverrides");
  remote->matchmakingLevelOverridesPath = "MatchmakingLevelOverrides";
  auto container = std::make_shared<CommonSettingsContainer>();
  container->localConfig = std::move(local);
  container->iosRemoteConfig = std::make_shared<CommonSettingsRemoteAssetBundleConfig>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

std::shared_ptr<BalanceSettingsContainer> LoadBuiltInBalanceSettingsContainer(
    const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Balance";
  auto local = std::make_shared<BalanceSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<BalanceSettingsRemoteAssetBundleConfig>();
  remote->bundleName = "balance_settings";
  local->tankConfigsJson = ReadTextAssetFile(folder / "TankConfigs.json", "TankConfigs");
  remote->tankConfigsPath = "TankConfigs";
  local->vehicleConfigsJsons = ReadVehicleTexts(folder / "VehicleConfigs");
  remote->vehicleConfigsPaths = VehiclePaths(local->vehicleConfigsJsons);
  local->weaponConfigsJson = ReadTextAssetFile(folder / "WeaponConfigs.json", "WeaponConfigs");
  remote->weaponConfigsPath = "WeaponConfigs";
  local->weaponsInfoJson = ReadTextAssetFile(folder / "WeaponsInfo.json", "WeaponsInfo");
  remote->weaponsInfoPath = "WeaponsInfo";
  local->weaponSettingsJson = ReadTextAssetFile(folder / "WeaponSettings.json", "WeaponSettings");
  remote->weaponSettingsPath = "WeaponSettings";
  local->commanderLevelUpgradeMultipliersJson =
      ReadTextAssetFile(folder / "CommanderLevelUpgradeMultipliers.json", "CommanderLevelUpgradeMultipliers");
  remote->commanderLevelUpgradeMultipliersPath = "CommanderLevelUpgradeMultipliers";
  local->tankPromotionUpgradeMultipliersJson =
      ReadTextAssetFile(folder / "TankPromotionUpgradeMultipliers.json", "TankPromotionUpgradeMultipliers");
  remote->tankPromotionUpgradeMultipliersPath = "TankPromotionUpgradeMultipliers";
  local->boosterSettingsJson = ReadTextAssetFile(folder / "BoosterSettings.json", "BoosterSettings");
  remote->boosterSettingsPath = "BoosterSettings";
  local->boosterPriceSettingsJson = ReadTextAssetFile(folder / "BoosterPriceSettings.json", "BoosterPriceSettings");
  remote->boosterPriceSettingsPath = "BoosterPriceSettings";
  local->equipmentConfigsJson = ReadTextAssetFile(folder / "EquipmentConfigs.json", "EquipmentConfigs");
  remote->equipmentConfigsPath = "EquipmentConfigs";
  local->questsSettingsJson = ReadTextAssetFile(folder / "QuestsSettings.json", "QuestsSettings");
  remote->questsSettingsPath = "QuestsSettings";
  local->questsJson = ReadTextAssetFile(folder / "Quests.json", "Quests");
  remote->questsPath = "Quests";
  auto container = std::make_shared<BalanceSettingsContainer>();
  container->localConfig = std::move(local);
  container->iosRemoteConfig = std::make_shared<BalanceSettingsRemoteAssetBundleConfig>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

std::shared_ptr<EconomicSettingsContainer> LoadBuiltInEconomicSettingsContainer(
    const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Economic";
  auto local = std::make_shared<EconomicSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<EconomicSettingsRemoteAssetBundleConfig>();
  remote->bundleName = "economic_settings";
  local->piggyBankJson = ReadTextAssetFile(folder / "PiggyBank.json", "PiggyBank");
  remote->piggyBankPath = "PiggyBank";
  local->contentRewardsJson = ReadTextAssetFile(folder / "ContentRewards.json", "ContentRewards");
  remote->contentRewardsPath = "ContentRewards";
  local->progressionSettingsJson = ReadTextAssetFile(folder / "ProgressionSettings.json", "ProgressionSettings");
  remote->progressionSettingsPath = "ProgressionSettings";
  local->tanksUpgradeSettingsJson = ReadTextAssetFile(folder / "TanksUpgradeSettings.json", "TanksUpgradeSettings");
  remote->tanksUpgradeSettingsPath = "TanksUpgradeSettings";
  local->weaponUpgradePricesJson = ReadTextAssetFile(folder / "WeaponUpgradePrices.json", "WeaponUpgradePrices");
  remote->weaponUpgradePricesPath = "WeaponUpgradePrices";
  local->equipmentUpgradePricesJson =
      ReadTextAssetFile(folder / "EquipmentUpgradePrices.json", "EquipmentUpgradePrices");
  remote->equipmentUpgradePricesPath = "EquipmentUpgradePrices";
  local->weaponRarityConfigsJson = ReadTextAssetFile(folder / "WeaponRarityConfigs.json", "WeaponRarityConfigs");
  remote->weaponRarityConfigs = "WeaponRarityConfigs";
  local->equipmentRarityConfigsJson =
      ReadTextAssetFile(folder / "EquipmentRarityConfigs.json", "EquipmentRarityConfigs");
  remote->equipmentRarityConfigs = "EquipmentRarityConfigs";
  local->promotionUpgradeJson = ReadTextAssetFile(folder / "Promotion.json", "Promotion");
  remote->promotionPath = "Promotion";
  local->commandersUpgradeSettingsJson =
      ReadTextAssetFile(folder / "CommandersUpgradeSettings.json", "CommandersUpgradeSettings");
  remote->commandersUpgradeSettingsPath = "CommandersUpgradeSettings";
  local->tournamentJson = ReadTextAssetFile(folder / "Tournament.json", "Tournament");
  remote->tournamentPath = "Tournament";
  local->dailyRewardJson = ReadTextAssetFile(folder / "DailyReward.json", "DailyReward");
  remote->dailyRewardPath = "DailyReward";
  local->luckyRouletteJson = ReadTextAssetFile(folder / "LuckyRoulette.json", "LuckyRoulette");
  remote->luckyRoulettePath = "LuckyRoulette";
  auto container = std::make_shared<EconomicSettingsContainer>();
  container->localConfig = std::move(local);
  container->iosRemoteConfig = std::make_shared<EconomicSettingsRemoteAssetBundleConfig>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

std::shared_ptr<ModesSettingsContainer> LoadBuiltInModesSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Modes";
  auto local = std::make_shared<ModesSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<ModesSettingsRemoteAssetBundleConfig>();
  remote->bundleName = "modes_settings";
  local->gameModeRewardsJson = ReadTextAssetFile(folder / "GameModeRewards.json", "GameModeRewards");
  remote->gameModeRewardsPath = "GameModeRewards";
  local->campaignLevelConfigsJson = ReadTextAssetFile(folder / "CampaignLevelConfigs.json", "CampaignLevelConfigs");
  remote->campaignLevelConfigsJsonPath = "CampaignLevelConfigs";
  local->commonLevelConfigsJson = ReadTextAssetFile(folder / "CommonLevelConfigs.json", "CommonLevelConfigs");
  remote->commonLevelConfigsJsonPath = "CommonLevelConfigs";
  local->competitionLevelConfigsJson =
      ReadTextAssetFile(folder / "CompetitionLevelConfigs.json", "CompetitionLevelConfigs");
  remote->competitionLevelConfigsJsonPath = "CompetitionLevelConfigs";
  auto container = std::make_shared<ModesSettingsContainer>();
  container->localConfig = std::move(local);
  container->iosRemoteConfig = std::make_shared<ModesSettingsRemoteAssetBundleConfig>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

std::shared_ptr<StoreSettingsContainer> LoadBuiltInStoreSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Store";
  auto local = std::make_shared<StoreSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<StoreSettingsRemoteAssetBundleConfig>();
  remote->bundleName = "store_settings";
  local->softCurrencyStoreSettingsJson =
      ReadTextAssetFile(folder / "SoftCurrencyStoreSettings.json", "SoftCurrencyStoreSettings");
  remote->softCurrencyStoreSettingsPath = "SoftCurrencyStoreSettings";
  local->hardCurrencyStoreSettingsJson =
      ReadTextAssetFile(folder / "HardCurrencyStoreSettings.json", "HardCurrencyStoreSettings");
  remote->hardCurrencyStoreSettingsPath = "HardCurrencyStoreSettings";
  local->ticketsCurrencyStoreSettingsJson =
      ReadTextAssetFile(folder / "TicketsCurrencyStoreSettings.json", "TicketsCurrencyStoreSettings");
  remote->ticketsCurrencyStoreSettingsPath = "TicketsCurrencyStoreSettings";
  local->chestStoreSettingsJson = ReadTextAssetFile(folder / "ChestStoreSettings.json", "ChestStoreSettings");
  remote->chestStoreSettingsPath = "ChestStoreSettings";
  local->dailyDealsStoreSettingsJson =
      ReadTextAssetFile(folder / "DailyDealsStoreSettings.json", "DailyDealsStoreSettings");
  remote->dailyDealsStoreSettingsPath = "DailyDealsStoreSettings";
  local->offersStoreSettingsJson = ReadTextAssetFile(folder / "OffersStoreSettings.json", "OffersStoreSettings");
  remote->offersStoreSettingsPath = "OffersStoreSettings";
  local->offerPopupSettingsJson = ReadTextAssetFile(folder / "OfferPopupSettings.json", "OfferPopupSettings");
  remote->offerPopupSettingsPath = "OfferPopupSettings";
  local->rewardShopStoreSettingsJson =
      ReadTextAssetFile(folder / "RewardShopStoreSettings.json", "RewardShopStoreSettings");
  remote->rewardShopStoreSettingsPath = "RewardShopStoreSettings";
  local->piggyBankStoreSettingsJson =
      ReadTextAssetFile(folder / "PiggyBankStoreSettings.json", "PiggyBankStoreSettings");
  remote->piggyBankStoreSettingsPath = "PiggyBankStoreSettings";
  local->skinsStoreSettingsJson = ReadTextAssetFile(folder / "SkinsStoreSettings.json", "SkinsStoreSettings");
  remote->skinsStoreSettingsPath = "SkinsStoreSettings";
  auto container = std::make_shared<StoreSettingsContainer>();
  container->localConfig = std::move(local);
  container->iosRemoteConfig = std::make_shared<StoreSettingsRemoteAssetBundleConfig>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

std::shared_ptr<DevSettingsContainer> LoadBuiltInDevSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Dev";
  auto local = std::make_shared<DevSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<DevSettingsRemoteAssetBundleConfig>();
  remote->bundleName = "dev_settings";
  local->devWeaponSettingsJson = ReadTextAssetFile(folder / "DevWeaponSettings.json", "DevWeaponSettings");
  remote->devWeaponSettingsPath = "DevWeaponSettings";
  local->devWeaponConfigsJson = ReadTextAssetFile(folder / "DevWeaponConfigs.json", "DevWeaponConfigs");
  remote->devWeaponConfigsPath = "DevWeaponConfigs";
  local->devTankConfigsJson = ReadTextAssetFile(folder / "DevTankConfigs.json", "DevTankConfigs");
  remote->devTankConfigsPath = "DevTankConfigs";
  local->devVehicleConfigsJsons = ReadVehicleTexts(folder / "VehicleConfigs");
  remote->devVehicleConfigsPaths = VehiclePaths(local->devVehicleConfigsJsons);
  local->devContentRewardsJson = ReadTextAssetFile(folder / "DevContentRewards.json", "DevContentRewards");
  remote->devContentRewardsPath = "DevContentRewards";
  auto container = std::make_shared<DevSettingsContainer>();
  container->localConfig = std::move(local);
  container->iosRemoteConfig = std::make_shared<DevSettingsRemoteAssetBundleConfig>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

}  // namespace quillmoor::settings
