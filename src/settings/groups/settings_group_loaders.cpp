/*
 * Fills the text members of each settings loader from one of two sources. LoadLocalFallbackContent
 * runs straight through and assigns the texts held by the local config; LoadContentFromAssetBundle
 * is a coroutine that awaits the texts one after another from a given bundle, under the names in
 * the remote config. Both write the same members, so later readers need not know the source, and a
 * text added to one method must be added to the other. Vehicle texts go into a map by type, and
 * the fallback route rejects a type that is listed twice.
 */
#include "settings/groups/settings_group_loaders.h"

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

// Does not return. The group goes into the message because Balance and Dev both have vehicle
// lists, so a text ending in "is listed twice in the Dev settings." shows which one to correct.
// The view is turned into a std::string first, as the concatenation needs one.
void ThrowVehicleListedTwice(VehicleType type, std::string_view group) {
  throw ExternalSettingsException("Vehicle type '" + engine::EnumToString(type) + "' is listed twice in the " +
                                  std::string(group) + " settings.");
}

// Turns the list into a map with one text per type. An empty list gives an empty map, and an entry
// with a null text is kept as a key with a null value. Type None gets no special treatment, so two
// entries left at their default type count as duplicates.
VehicleTextMap BuildVehicleTextMap(const std::vector<VehicleTypeTextAsset>& entries, std::string_view group) {
  VehicleTextMap map;
  for (const auto& entry : entries) {
    // emplace leaves an existing key alone and reports false, where operator[] would silently let
    // the later text win. With the types A, B, A, the third call returns false and the function
    // throws, discarding the partial map.
    if (!map.emplace(entry.type, entry.textAsset).second) ThrowVehicleListedTwice(entry.type, group);
  }
  return map;
}

// Requires a local config, which is dereferenced without a test. A null text in the config is
// assigned too, so it replaces a text from an earlier load instead of leaving it in place.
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
  // The map is built in full before it is assigned, so a duplicate type leaves the old map
  // untouched. By then tankConfigsJson_ is already new, while the members below keep their former
  // values.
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
  // The config field is called promotionUpgradeJson, while the loader member and the remote path
  // use the shorter stem.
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
  // The group name passed here is used only for the error text. If this throws, the three members
  // above are already replaced and devContentRewardsJson_ is not.
  devVehicleConfigsJsons_ = BuildVehicleTextMap(local.devVehicleConfigsJsons, "Dev");
  devContentRewardsJson_ = local.devContentRewardsJson;
}

// The bundle is taken by value so that the coroutine holds its own reference across each
// suspension. The loader itself is not kept alive this way: it must outlive the task, which writes
// to its members after resuming.
engine::Task<> CommonSettingsLoader::LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) {
  // Plain auto drops a reference, so the coroutine keeps its own handle to the config for all the
  // awaits below.
  const auto remote = RemoteConfig();
  // Each text is awaited before the next is requested, and its member changes only when that wait
  // ends. An observer between two steps can therefore see new texts beside old ones, and an
  // exception leaves that mixture in place.
  bonusBoxGeneralSettingsJson_ = co_await LoadText(bundle, remote->bonusBoxGeneralSettingsPath);
  bonusBoxSpawnSettingsJson_ = co_await LoadText(bundle, remote->bonusBoxSpawnSettingsPath);
  matchmakingPresetsJson_ = co_await LoadText(bundle, remote->matchmakingPresetsPath);
  matchmakingIntroPresetsJson_ = co_await LoadText(bundle, remote->matchmakingIntroPresetsPath);
  matchmakingLevelOverridesJson_ = co_await LoadText(bundle, remote->matchmakingLevelOverridesPath);
}

engine::Task<> BalanceSettingsLoader::LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) {
  const auto remote = RemoteConfig();
  tankConfigsJson_ = co_await LoadText(bundle, remote->tankConfigsPath);
  // Unlike the single texts, the vehicle texts are not returned: the call is given the member map
  // to fill, together with the list of types and names.
  co_await LoadVehicleTexts(bundle, remote->vehicleConfigsPaths, vehicleConfigsJsons_, "Balance");
  weaponConfigsJson_ = co_await LoadText(bundle, remote->weaponConfigsPath);
  weaponsInfoJson_ = co_await LoadText(bundle, remote->weaponsInfoPath);
  weaponSettingsJson_ = co_await LoadText(bundle, remote->weaponSettingsPath);
  commanderLevelUpgradeMultipliersJson_ = co_await LoadText(bundle, remote->commanderLevelUpgradeMultipliersPath);
  tankPromotionUpgradeMultipliersJson_ = co_await LoadText(bundle, remote->tankPromotionUpgradeMultipliersPath);
  boosterSettingsJson_ = co_await LoadText(bundle, remote->boosterSettingsPath);
  boosterPriceSettingsJson_ = co_await LoadText(bundle, remote->boosterPriceSettingsPath);
  equipmentConfigsJson_ = co_await LoadText(bundle, remote->equipmentConfigsPath);
  questsSettingsJson_ = co_await LoadText(bundle, remote->questsSettingsPath);
  questsJson_ = co_await LoadText(bundle, remote->questsPath);
}

engine::Task<> EconomicSettingsLoader::LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) {
  const auto remote = RemoteConfig();
  piggyBankJson_ = co_await LoadText(bundle, remote->piggyBankPath);
  contentRewardsJson_ = co_await LoadText(bundle, remote->contentRewardsPath);
  progressionSettingsJson_ = co_await LoadText(bundle, remote->progressionSettingsPath);
  tanksUpgradeSettingsJson_ = co_await LoadText(bundle, remote->tanksUpgradeSettingsPath);
  weaponUpgradePricesJson_ = co_await LoadText(bundle, remote->weaponUpgradePricesPath);
  equipmentUpgradePricesJson_ = co_await LoadText(bundle, remote->equipmentUpgradePricesPath);
  // The two rarity names come from fields without the Path ending, but they are asset names like
  // the rest.
  weaponRarityConfigsJson_ = co_await LoadText(bundle, remote->weaponRarityConfigs);
  equipmentRarityConfigsJson_ = co_await LoadText(bundle, remote->equipmentRarityConfigs);
  promotionJson_ = co_await LoadText(bundle, remote->promotionPath);
  commandersUpgradeSettingsJson_ = co_await LoadText(bundle, remote->commandersUpgradeSettingsPath);
  tournamentJson_ = co_await LoadText(bundle, remote->tournamentPath);
  dailyRewardJson_ = co_await LoadText(bundle, remote->dailyRewardPath);
  luckyRouletteJson_ = co_await LoadText(bundle, remote->luckyRoulettePath);
}

engine::Task<> ModesSettingsLoader::LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) {
  const auto remote = RemoteConfig();
  gameModeRewardsJson_ = co_await LoadText(bundle, remote->gameModeRewardsPath);
  campaignLevelConfigsJson_ = co_await LoadText(bundle, remote->campaignLevelConfigsJsonPath);
  commonLevelConfigsJson_ = co_await LoadText(bundle, remote->commonLevelConfigsJsonPath);
  competitionLevelConfigsJson_ = co_await LoadText(bundle, remote->competitionLevelConfigsJsonPath);
}

engine::Task<> StoreSettingsLoader::LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) {
  const auto remote = RemoteConfig();
  softCurrencyStoreSettingsJson_ = co_await LoadText(bundle, remote->softCurrencyStoreSettingsPath);
  hardCurrencyStoreSettingsJson_ = co_await LoadText(bundle, remote->hardCurrencyStoreSettingsPath);
  ticketsCurrencyStoreSettingsJson_ = co_await LoadText(bundle, remote->ticketsCurrencyStoreSettingsPath);
  chestStoreSettingsJson_ = co_await LoadText(bundle, remote->chestStoreSettingsPath);
  dailyDealsStoreSettingsJson_ = co_await LoadText(bundle, remote->dailyDealsStoreSettingsPath);
  offersStoreSettingsJson_ = co_await LoadText(bundle, remote->offersStoreSettingsPath);
  offerPopupSettingsJson_ = co_await LoadText(bundle, remote->offerPopupSettingsPath);
  rewardShopStoreSettingsJson_ = co_await LoadText(bundle, remote->rewardShopStoreSettingsPath);
  piggyBankStoreSettingsJson_ = co_await LoadText(bundle, remote->piggyBankStoreSettingsPath);
  skinsStoreSettingsJson_ = co_await LoadText(bundle, remote->skinsStoreSettingsPath);
}

engine::Task<> DevSettingsLoader::LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) {
  const auto remote = RemoteConfig();
  devWeaponSettingsJson_ = co_await LoadText(bundle, remote->devWeaponSettingsPath);
  devWeaponConfigsJson_ = co_await LoadText(bundle, remote->devWeaponConfigsPath);
  devTankConfigsJson_ = co_await LoadText(bundle, remote->devTankConfigsPath);
  // Same helper as in the Balance load, with the Dev list, map and group name; these three
  // arguments have to be changed together.
  co_await LoadVehicleTexts(bundle, remote->devVehicleConfigsPaths, devVehicleConfigsJsons_, "Dev");
  devContentRewardsJson_ = co_await LoadText(bundle, remote->devContentRewardsPath);
}

}  // namespace quillmoor::settings
