/*
 * Builds the settings containers from JSON files under the content root, one loader per group.
 * Each loader fills two configs side by side: a local one with the texts read from disk and a
 * remote one with the bundle name and the matching paths inside it. MakeGroupContainer then joins
 * them, giving iOS and Android separate copies of the remote config. A missing file leaves its
 * text null, while a file that exists but cannot be read ends the whole load with an exception.
 */
#include "settings/groups/settings_group_assets.h"

#include <system_error>

#include "engine/core/content.h"
#include "engine/core/type_enum.h"
#include "settings/conventions/settings_exception.h"

namespace quillmoor::settings {

// Keeps absence and failure apart: nullptr means there is no such file, and an exception means the
// file is there but its content is unusable.
TextAssetPtr ReadTextAssetFile(const std::filesystem::path& file, std::string name) {
  std::error_code error;
  // The error_code overload reports a failed check through error instead of throwing, and a false
  // answer is treated as an absent file.
  if (!std::filesystem::exists(file, error)) return nullptr;
  try {
    return std::make_shared<TextAsset>(std::move(name), engine::ReadContentText(file));
  } catch (const engine::ContentError& unusable) {
    // Translates the content error into the settings exception type, so callers of the loaders
    // handle one type for unusable text. The original message is kept as the tail.
    throw ExternalSettingsException(std::string("Settings text ") + unusable.what());
  }
}

// A bundle named common_settings with version 3 prints as "BundleName: common_settings, Version:
// 3".
std::string BaseRemoteAssetBundleConfig::ToString() const {
  return "BundleName: " + bundleName + ", Version: " + std::to_string(version);
}

// The answer is fixed, with no detection at run time, even though the containers carry remote
// configs for iOS and Android.
SettingsPlatform CurrentSettingsPlatform() { return SettingsPlatform::Desktop; }

namespace {

// Lists the vehicle types that are looked for on disk, and its order becomes the order of the text
// and path lists. A type left out here is not loaded for Balance or Dev, even if its file exists.
constexpr VehicleType kVehicleTypes[] = {VehicleType::Tank, VehicleType::Kamikadze, VehicleType::Fort};

// Returns one entry per vehicle file found, so the result can be shorter than the type list or
// empty. Entries carry their type because a position alone does not identify it once a file is
// missing.
std::vector<VehicleTypeTextAsset> ReadVehicleTexts(const std::filesystem::path& folder) {
  std::vector<VehicleTypeTextAsset> texts;
  for (VehicleType type : kVehicleTypes) {
    const std::string name = engine::EnumToString(type);
    // The asset name includes the subfolder but no extension: for the name Tank, the file
    // Tank.json in this folder becomes the asset VehicleConfigs/Tank. VehiclePaths later reuses
    // that name as the bundle path.
    if (auto asset = ReadTextAssetFile(folder / (name + ".json"), "VehicleConfigs/" + name)) {
      // Only non-null assets are stored, and VehiclePaths relies on this when it dereferences each
      // one.
      texts.push_back({type, std::move(asset)});
    }
  }
  return texts;
}

// Derives the paths from the texts that were loaded, so a vehicle without a file gets no path
// either. The single-file settings differ: their path is set even when the text is null.
std::vector<VehicleTypePath> VehiclePaths(const std::vector<VehicleTypeTextAsset>& texts) {
  std::vector<VehicleTypePath> paths;
  for (const auto& entry : texts) paths.push_back({entry.type, entry.textAsset->Name()});
  return paths;
}

}  // namespace

// A group's container: the built-in texts, and the same bundle paths for both platforms.
template <class Container, class Local, class Remote>
std::shared_ptr<Container> MakeGroupContainer(std::shared_ptr<Local> local, std::shared_ptr<Remote> remote) {
  // Container has to be named by the caller, while Local and Remote are deduced from the
  // arguments.
  auto container = std::make_shared<Container>();
  container->localConfig = std::move(local);
  // The copy must be made before the next line moves remote away, since the moved-from pointer is
  // null. As iOS gets its own object, a later change to one platform's config does not reach the
  // other.
  container->iosRemoteConfig = std::make_shared<Remote>(*remote);
  container->androidRemoteConfig = std::move(remote);
  return container;
}

// Loads the Common group. The other group loaders follow the same steps with their own folder,
// bundle name and fields.
std::shared_ptr<CommonSettingsContainer> LoadBuiltInCommonSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Common";
  auto local = std::make_shared<CommonSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<CommonSettingsRemoteAssetBundleConfig>();
  // Takes both destination fields by reference, so one call fills the text and its path under one
  // name. The compiler rejects swapped arguments because their types differ, but it accepts a text
  // paired with the wrong path field, so check the pairs when adding a setting.
  const auto readText = [&folder](TextAssetPtr& text, std::string& path, const std::string& name) {
    text = ReadTextAssetFile(folder / (name + ".json"), name);
    // Runs whether or not the file was found, so an absent built-in text still has a path within
    // the bundle. The path is the bare name, without folder or extension.
    path = name;
  };
  remote->bundleName = "common_settings";
  readText(local->bonusBoxGeneralSettingsJson, remote->bonusBoxGeneralSettingsPath, "BonusBoxGeneralSettings");
  readText(local->bonusBoxSpawnSettingsJson, remote->bonusBoxSpawnSettingsPath, "BonusBoxSpawnSettings");
  readText(local->matchmakingPresetsJson, remote->matchmakingPresetsPath, "MatchmakingPresets");
  readText(local->matchmakingIntroPresetsJson, remote->matchmakingIntroPresetsPath, "MatchmakingIntroPresets");
  readText(local->matchmakingLevelOverridesJson, remote->matchmakingLevelOverridesPath, "MatchmakingLevelOverrides");
  // Both pointers are given up here, so every field has to be filled before this call.
  return MakeGroupContainer<CommonSettingsContainer>(std::move(local), std::move(remote));
}

// Loads the Balance group, which mixes single-file settings with a set of texts per vehicle type.
std::shared_ptr<BalanceSettingsContainer> LoadBuiltInBalanceSettingsContainer(
    const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Balance";
  auto local = std::make_shared<BalanceSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<BalanceSettingsRemoteAssetBundleConfig>();
  const auto readText = [&folder](TextAssetPtr& text, std::string& path, const std::string& name) {
    text = ReadTextAssetFile(folder / (name + ".json"), name);
    path = name;
  };
  remote->bundleName = "balance_settings";
  readText(local->tankConfigsJson, remote->tankConfigsPath, "TankConfigs");
  local->vehicleConfigsJsons = ReadVehicleTexts(folder / "VehicleConfigs");
  // Has to follow the read above, because the paths are taken from the loaded texts. Run earlier,
  // it would see an empty list and leave the remote config without vehicle paths.
  remote->vehicleConfigsPaths = VehiclePaths(local->vehicleConfigsJsons);
  readText(local->weaponConfigsJson, remote->weaponConfigsPath, "WeaponConfigs");
  readText(local->weaponsInfoJson, remote->weaponsInfoPath, "WeaponsInfo");
  readText(local->weaponSettingsJson, remote->weaponSettingsPath, "WeaponSettings");
  readText(local->commanderLevelUpgradeMultipliersJson, remote->commanderLevelUpgradeMultipliersPath,
           "CommanderLevelUpgradeMultipliers");
  readText(local->tankPromotionUpgradeMultipliersJson, remote->tankPromotionUpgradeMultipliersPath,
           "TankPromotionUpgradeMultipliers");
  readText(local->boosterSettingsJson, remote->boosterSettingsPath, "BoosterSettings");
  readText(local->boosterPriceSettingsJson, remote->boosterPriceSettingsPath, "BoosterPriceSettings");
  readText(local->equipmentConfigsJson, remote->equipmentConfigsPath, "EquipmentConfigs");
  readText(local->questsSettingsJson, remote->questsSettingsPath, "QuestsSettings");
  readText(local->questsJson, remote->questsPath, "Quests");
  return MakeGroupContainer<BalanceSettingsContainer>(std::move(local), std::move(remote));
}

// Loads the Economic group, where some field names differ from the file names; the string literal
// decides which file is read.
std::shared_ptr<EconomicSettingsContainer> LoadBuiltInEconomicSettingsContainer(
    const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Economic";
  auto local = std::make_shared<EconomicSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<EconomicSettingsRemoteAssetBundleConfig>();
  const auto readText = [&folder](TextAssetPtr& text, std::string& path, const std::string& name) {
    text = ReadTextAssetFile(folder / (name + ".json"), name);
    path = name;
  };
  remote->bundleName = "economic_settings";
  readText(local->piggyBankJson, remote->piggyBankPath, "PiggyBank");
  readText(local->contentRewardsJson, remote->contentRewardsPath, "ContentRewards");
  readText(local->progressionSettingsJson, remote->progressionSettingsPath, "ProgressionSettings");
  readText(local->tanksUpgradeSettingsJson, remote->tanksUpgradeSettingsPath, "TanksUpgradeSettings");
  readText(local->weaponUpgradePricesJson, remote->weaponUpgradePricesPath, "WeaponUpgradePrices");
  readText(local->equipmentUpgradePricesJson, remote->equipmentUpgradePricesPath, "EquipmentUpgradePrices");
  // The remote rarity fields here and on the next line hold paths like the others, although their
  // names lack the Path ending.
  readText(local->weaponRarityConfigsJson, remote->weaponRarityConfigs, "WeaponRarityConfigs");
  readText(local->equipmentRarityConfigsJson, remote->equipmentRarityConfigs, "EquipmentRarityConfigs");
  // The text field is called promotionUpgradeJson, but the file is Promotion.json and the path is
  // Promotion.
  readText(local->promotionUpgradeJson, remote->promotionPath, "Promotion");
  readText(local->commandersUpgradeSettingsJson, remote->commandersUpgradeSettingsPath, "CommandersUpgradeSettings");
  readText(local->tournamentJson, remote->tournamentPath, "Tournament");
  readText(local->dailyRewardJson, remote->dailyRewardPath, "DailyReward");
  readText(local->luckyRouletteJson, remote->luckyRoulettePath, "LuckyRoulette");
  return MakeGroupContainer<EconomicSettingsContainer>(std::move(local), std::move(remote));
}

// Loads the Modes group, with rewards and three separate sets of level configs, each from its own
// file.
std::shared_ptr<ModesSettingsContainer> LoadBuiltInModesSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Modes";
  auto local = std::make_shared<ModesSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<ModesSettingsRemoteAssetBundleConfig>();
  const auto readText = [&folder](TextAssetPtr& text, std::string& path, const std::string& name) {
    text = ReadTextAssetFile(folder / (name + ".json"), name);
    path = name;
  };
  remote->bundleName = "modes_settings";
  readText(local->gameModeRewardsJson, remote->gameModeRewardsPath, "GameModeRewards");
  readText(local->campaignLevelConfigsJson, remote->campaignLevelConfigsJsonPath, "CampaignLevelConfigs");
  readText(local->commonLevelConfigsJson, remote->commonLevelConfigsJsonPath, "CommonLevelConfigs");
  readText(local->competitionLevelConfigsJson, remote->competitionLevelConfigsJsonPath, "CompetitionLevelConfigs");
  return MakeGroupContainer<ModesSettingsContainer>(std::move(local), std::move(remote));
}

// Loads the Store group, one file per store section. PiggyBankStoreSettings is a different file
// from the PiggyBank text of the Economic group.
std::shared_ptr<StoreSettingsContainer> LoadBuiltInStoreSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Store";
  auto local = std::make_shared<StoreSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<StoreSettingsRemoteAssetBundleConfig>();
  const auto readText = [&folder](TextAssetPtr& text, std::string& path, const std::string& name) {
    text = ReadTextAssetFile(folder / (name + ".json"), name);
    path = name;
  };
  remote->bundleName = "store_settings";
  readText(local->softCurrencyStoreSettingsJson, remote->softCurrencyStoreSettingsPath, "SoftCurrencyStoreSettings");
  readText(local->hardCurrencyStoreSettingsJson, remote->hardCurrencyStoreSettingsPath, "HardCurrencyStoreSettings");
  readText(local->ticketsCurrencyStoreSettingsJson, remote->ticketsCurrencyStoreSettingsPath,
           "TicketsCurrencyStoreSettings");
  readText(local->chestStoreSettingsJson, remote->chestStoreSettingsPath, "ChestStoreSettings");
  readText(local->dailyDealsStoreSettingsJson, remote->dailyDealsStoreSettingsPath, "DailyDealsStoreSettings");
  readText(local->offersStoreSettingsJson, remote->offersStoreSettingsPath, "OffersStoreSettings");
  readText(local->offerPopupSettingsJson, remote->offerPopupSettingsPath, "OfferPopupSettings");
  readText(local->rewardShopStoreSettingsJson, remote->rewardShopStoreSettingsPath, "RewardShopStoreSettings");
  readText(local->piggyBankStoreSettingsJson, remote->piggyBankStoreSettingsPath, "PiggyBankStoreSettings");
  readText(local->skinsStoreSettingsJson, remote->skinsStoreSettingsPath, "SkinsStoreSettings");
  return MakeGroupContainer<StoreSettingsContainer>(std::move(local), std::move(remote));
}

// Loads the Dev group into its own container. Nothing is merged with the Balance group here, even
// where both cover weapons, tanks and vehicles.
std::shared_ptr<DevSettingsContainer> LoadBuiltInDevSettingsContainer(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "settings" / "Dev";
  auto local = std::make_shared<DevSettingsLocalFallbackConfig>();
  auto remote = std::make_shared<DevSettingsRemoteAssetBundleConfig>();
  const auto readText = [&folder](TextAssetPtr& text, std::string& path, const std::string& name) {
    text = ReadTextAssetFile(folder / (name + ".json"), name);
    path = name;
  };
  remote->bundleName = "dev_settings";
  readText(local->devWeaponSettingsJson, remote->devWeaponSettingsPath, "DevWeaponSettings");
  readText(local->devWeaponConfigsJson, remote->devWeaponConfigsPath, "DevWeaponConfigs");
  readText(local->devTankConfigsJson, remote->devTankConfigsPath, "DevTankConfigs");
  // Vehicle files carry no Dev prefix, unlike the other texts in this group. Their asset names and
  // paths therefore take the same form as in Balance, such as VehicleConfigs/Tank, and only the
  // folder and the bundle name tell the two sets apart.
  local->devVehicleConfigsJsons = ReadVehicleTexts(folder / "VehicleConfigs");
  remote->devVehicleConfigsPaths = VehiclePaths(local->devVehicleConfigsJsons);
  readText(local->devContentRewardsJson, remote->devContentRewardsPath, "DevContentRewards");
  return MakeGroupContainer<DevSettingsContainer>(std::move(local), std::move(remote));
}

}  // namespace quillmoor::settings
