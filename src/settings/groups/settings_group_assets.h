/*
 * Describes where each settings group gets its texts, as plain data for the loaders. A group has
 * two parallel classes, one with shared pointers to the texts themselves and one with the names of
 * the same texts inside an asset bundle, and a container that pairs them and picks the remote
 * description by platform. A loader either takes the local pointers or requests each name from a
 * bundle, and ends with the same set of members. A new text therefore needs a field in both
 * classes and a line in both load methods. Nothing here validates: pointers may be null and names
 * empty.
 */
#pragma once
// The settings assets of the JSON settings groups (Common, Balance, Economic, Modes, Store, Dev):
// per group a local fallback config with the group's built-in texts, a remote bundle config that
// names the group's settings bundle and the asset name of each text inside it, and a container
// that ties one local config to the Android and iOS remote configs.
//
// The built-in texts are the files <content root>/settings/<Group>/<TextName>.json (vehicle texts
// <Group>/VehicleConfigs/<VehicleType>.json); LoadBuiltIn*SettingsContainer reads them. A text
// whose file is absent stays unassigned (null), as an unassigned member of an authored asset.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contracts/settings/enums.h"

namespace quillmoor::settings {

// One whole text (a JSON document) and the name it is known by.
class TextAsset {
 public:
  // Both strings are taken by value and moved in, so a caller that passes temporaries pays for no
  // copy of the document. There is no setter, and holders of a TextAssetPtr see a const object, so
  // they can share one text without altering it for each other.
  TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  // This reference and the one from Text() point into the asset, so keep the TextAssetPtr for as
  // long as either string is in use.
  const std::string& Name() const noexcept { return name_; }
  const std::string& Text() const noexcept { return text_; }

 private:
  std::string name_;
  std::string text_;
};
using TextAssetPtr = std::shared_ptr<const TextAsset>;

// Reads a whole file into a text asset named `name`; nullptr when the file cannot be opened.
TextAssetPtr ReadTextAssetFile(const std::filesystem::path& file, std::string name);

// Read-only view of a bundle description. The names of the single texts are not part of it,
// because they differ by group; code that needs them must hold the concrete group type.
class IRemoteAssetBundleConfig {
 public:
  // Virtual so that a group config owned through a pointer to this interface is destroyed whole,
  // including the strings of the derived class.
  virtual ~IRemoteAssetBundleConfig() = default;
  virtual const std::string& BundleName() const = 0;
  virtual const std::string& TargetPlatform() const = 0;
  virtual std::uint32_t Version() const = 0;
  virtual std::string ToString() const = 0;
};

// Common part of the group descriptions. The fields are public so that a builder can fill them
// directly; each accessor returns the field whose name differs from its own in the case of the
// first letter.
class BaseRemoteAssetBundleConfig : public IRemoteAssetBundleConfig {
 public:
  // One bundle serves the whole group: the names in a derived class are looked up inside the
  // bundle named here.
  std::string bundleName;
  // Descriptive only: nothing reads these at run time (the fetched version comes from the
  // endpoint's versions list).
  std::string targetPlatform;
  std::uint32_t version = 0;

  const std::string& BundleName() const override { return bundleName; }
  const std::string& TargetPlatform() const override { return targetPlatform; }
  std::uint32_t Version() const override { return version; }
  // "BundleName: <name>, Version: <version>"
  std::string ToString() const override;
};

// Marker of the configs that hold built-in texts.
class ILocalFallbackConfig {
 public:
  // The marker offers no way to reach the texts, since their fields differ by group; this
  // destructor lets a config be deleted through a marker pointer.
  virtual ~ILocalFallbackConfig() = default;
};

// One vehicle type and the bundle asset name of its text. It is used in lists, so the set of
// vehicle types is a matter of data and not of fields. An entry that is never filled in has type
// None and an empty path.
struct VehicleTypePath {
  VehicleType type = VehicleType::None;
  std::string path;
  VehicleType Type() const noexcept { return type; }
  const std::string& Path() const noexcept { return path; }
};

// Local counterpart of VehicleTypePath, with the text itself in place of its name. A null
// textAsset does not remove the entry: BuildVehicleTextMap still makes a key for the type, with a
// null value.
struct VehicleTypeTextAsset {
  VehicleType type = VehicleType::None;
  TextAssetPtr textAsset;
  VehicleType Type() const noexcept { return type; }
  // Within this struct the method name hides the class TextAsset, which is why the field and the
  // return type are written with the alias TextAssetPtr.
  const TextAssetPtr& TextAsset() const noexcept { return textAsset; }
};

// RemoteConfigFor tests for IPhone alone, so Android and Desktop both lead to the Android
// description. A platform added here would do the same until that test is extended.
enum class SettingsPlatform { Android = 0, IPhone = 1, Desktop = 2 };

// The platform the application runs on; never iOS here.
SettingsPlatform CurrentSettingsPlatform();

// Ties the two sources of one group together. The remote type is the first argument and the local
// type the second; the template puts no constraint on either, so swapped arguments would be
// accepted here and show up only where a field of the expected type is used.
template <class TRemoteConfig, class TLocalConfig>
class BaseConfigContainer {
 public:
  using RemoteConfigType = TRemoteConfig;
  using LocalConfigType = TLocalConfig;
  // The group containers add no state of their own, but they may be owned through this base, and
  // deleting them that way needs a virtual destructor.
  virtual ~BaseConfigContainer() = default;

  // Null until assigned, and LocalConfig() hands it out unchecked. The fallback load dereferences
  // its local config at once, so this has to be set before a group is loaded from its built-in
  // texts.
  std::shared_ptr<TLocalConfig> localConfig;
  // Each platform has its own pointer, and nothing requires the two to point to different objects.
  // If one is unset, RemoteConfigFor returns null for that platform and does not fall back to the
  // other.
  std::shared_ptr<TRemoteConfig> androidRemoteConfig;
  std::shared_ptr<TRemoteConfig> iosRemoteConfig;

  // Returns a reference to the field, so it shows a later reassignment and is valid only while the
  // container lives. Copy the pointer to keep the config longer than that.
  const std::shared_ptr<TLocalConfig>& LocalConfig() const { return localConfig; }
  // The iOS description on iOS, the Android one everywhere else.
  const std::shared_ptr<TRemoteConfig>& RemoteConfig() const { return RemoteConfigFor(CurrentSettingsPlatform()); }
  // Takes the platform as an argument, so either description can be reached whatever the host is.
  // For example, Desktop is not IPhone and yields androidRemoteConfig. Both branches are members
  // of the same type, so the returned reference is bound to a field and not to a temporary.
  const std::shared_ptr<TRemoteConfig>& RemoteConfigFor(SettingsPlatform platform) const {
    return platform == SettingsPlatform::IPhone ? iosRemoteConfig : androidRemoteConfig;
  }
};

// Texts for bonus boxes and matchmaking. The loader assigns the five fields one by one without
// looking inside them, so a null in one does not keep the other four from being loaded.
class CommonSettingsLocalFallbackConfig : public ILocalFallbackConfig {
 public:
  TextAssetPtr bonusBoxGeneralSettingsJson;
  TextAssetPtr bonusBoxSpawnSettingsJson;
  TextAssetPtr matchmakingPresetsJson;
  // A document of its own next to matchmakingPresetsJson; it reaches a separate loader member, and
  // neither text replaces the other when one is null.
  TextAssetPtr matchmakingIntroPresetsJson;
  TextAssetPtr matchmakingLevelOverridesJson;

  const TextAssetPtr& BonusBoxGeneralSettingsJson() const { return bonusBoxGeneralSettingsJson; }
  const TextAssetPtr& BonusBoxSpawnSettingsJson() const { return bonusBoxSpawnSettingsJson; }
  const TextAssetPtr& MatchmakingPresetsJson() const { return matchmakingPresetsJson; }
  const TextAssetPtr& MatchmakingIntroPresetsJson() const { return matchmakingIntroPresetsJson; }
  const TextAssetPtr& MatchmakingLevelOverridesJson() const { return matchmakingLevelOverridesJson; }
};

// Each field pairs with the local one of the same stem: bonusBoxSpawnSettingsPath names the bundle
// asset that fills the same loader member as bonusBoxSpawnSettingsJson. The types do not enforce
// this pairing, so both sides have to be kept in step by hand.
class CommonSettingsRemoteAssetBundleConfig : public BaseRemoteAssetBundleConfig {
 public:
  std::string bonusBoxGeneralSettingsPath;
  std::string bonusBoxSpawnSettingsPath;
  std::string matchmakingPresetsPath;
  std::string matchmakingIntroPresetsPath;
  std::string matchmakingLevelOverridesPath;

  const std::string& BonusBoxGeneralSettingsPath() const { return bonusBoxGeneralSettingsPath; }
  const std::string& BonusBoxSpawnSettingsPath() const { return bonusBoxSpawnSettingsPath; }
  const std::string& MatchmakingPresetsPath() const { return matchmakingPresetsPath; }
  const std::string& MatchmakingIntroPresetsPath() const { return matchmakingIntroPresetsPath; }
  const std::string& MatchmakingLevelOverridesPath() const { return matchmakingLevelOverridesPath; }
};

// Adds nothing to the base but a distinct type, so a container of one group cannot be passed where
// that of another is expected. The same is true of the containers of the other groups.
class CommonSettingsContainer
    : public BaseConfigContainer<CommonSettingsRemoteAssetBundleConfig, CommonSettingsLocalFallbackConfig> {};

// The Common group over the built-in texts under <contentRoot>/settings/Common/; both remote configs
// name the bundle "common_settings" and each text by its file name.
std::shared_ptr<CommonSettingsContainer> LoadBuiltInCommonSettingsContainer(const std::filesystem::path& contentRoot);

// Eleven single texts and one list with a text per vehicle type. The list is the only part that
// the loader checks, so it is also the only part whose contents can stop a fallback load.
class BalanceSettingsLocalFallbackConfig : public ILocalFallbackConfig {
 public:
  TextAssetPtr tankConfigsJson;
  // Entries may come in any order, but a type must not occur twice. The vector accepts a duplicate
  // without notice; it comes to light at load time, when BuildVehicleTextMap throws and the rest
  // of the Balance texts are not assigned.
  std::vector<VehicleTypeTextAsset> vehicleConfigsJsons;
  // weaponConfigsJson, weaponsInfoJson and weaponSettingsJson are three different documents with
  // close names and the same type, so the compiler cannot catch one being used for another.
  TextAssetPtr weaponConfigsJson;
  TextAssetPtr weaponsInfoJson;
  TextAssetPtr weaponSettingsJson;
  TextAssetPtr commanderLevelUpgradeMultipliersJson;
  TextAssetPtr tankPromotionUpgradeMultipliersJson;
  TextAssetPtr boosterSettingsJson;
  TextAssetPtr boosterPriceSettingsJson;
  TextAssetPtr equipmentConfigsJson;
  // The quest settings and the quests are separate texts, and one can be null while the other is
  // set.
  TextAssetPtr questsSettingsJson;
  TextAssetPtr questsJson;

  const TextAssetPtr& TankConfigsJson() const { return tankConfigsJson; }
  const std::vector<VehicleTypeTextAsset>& VehicleConfigsJsons() const { return vehicleConfigsJsons; }
  const TextAssetPtr& WeaponConfigsJson() const { return weaponConfigsJson; }
  const TextAssetPtr& WeaponsInfoJson() const { return weaponsInfoJson; }
  const TextAssetPtr& WeaponSettingsJson() const { return weaponSettingsJson; }
  const TextAssetPtr& CommanderLevelUpgradeMultipliersJson() const { return commanderLevelUpgradeMultipliersJson; }
  const TextAssetPtr& TankPromotionUpgradeMultipliersJson() const { return tankPromotionUpgradeMultipliersJson; }
  const TextAssetPtr& BoosterSettingsJson() const { return boosterSettingsJson; }
  const TextAssetPtr& BoosterPriceSettingsJson() const { return boosterPriceSettingsJson; }
  const TextAssetPtr& EquipmentConfigsJson() const { return equipmentConfigsJson; }
  const TextAssetPtr& QuestsSettingsJson() const { return questsSettingsJson; }
  const TextAssetPtr& QuestsJson() const { return questsJson; }
};

// Follows the local class field by field, with asset names in place of texts. The order of the
// fields has no effect on loading, since the loader refers to each by name.
class BalanceSettingsRemoteAssetBundleConfig : public BaseRemoteAssetBundleConfig {
 public:
  std::string tankConfigsPath;
  // Tells the bundle load which vehicle types to fetch and under which names. Keep the types in
  // step with vehicleConfigsJsons, or the set of vehicles that have a text will depend on which
  // source was used.
  std::vector<VehicleTypePath> vehicleConfigsPaths;
  std::string weaponConfigsPath;
  std::string weaponsInfoPath;
  std::string weaponSettingsPath;
  std::string commanderLevelUpgradeMultipliersPath;
  std::string tankPromotionUpgradeMultipliersPath;
  std::string boosterSettingsPath;
  std::string boosterPriceSettingsPath;
  std::string equipmentConfigsPath;
  std::string questsSettingsPath;
  std::string questsPath;

  const std::string& TankConfigsPath() const { return tankConfigsPath; }
  const std::vector<VehicleTypePath>& VehicleConfigsPaths() const { return vehicleConfigsPaths; }
  const std::string& WeaponConfigsPath() const { return weaponConfigsPath; }
  const std::string& WeaponsInfoPath() const { return weaponsInfoPath; }
  const std::string& WeaponSettingsPath() const { return weaponSettingsPath; }
  const std::string& CommanderLevelUpgradeMultipliersPath() const { return commanderLevelUpgradeMultipliersPath; }
  const std::string& TankPromotionUpgradeMultipliersPath() const { return tankPromotionUpgradeMultipliersPath; }
  const std::string& BoosterSettingsPath() const { return boosterSettingsPath; }
  const std::string& BoosterPriceSettingsPath() const { return boosterPriceSettingsPath; }
  const std::string& EquipmentConfigsPath() const { return equipmentConfigsPath; }
  const std::string& QuestsSettingsPath() const { return questsSettingsPath; }
  const std::string& QuestsPath() const { return questsPath; }
};

class BalanceSettingsContainer
    : public BaseConfigContainer<BalanceSettingsRemoteAssetBundleConfig, BalanceSettingsLocalFallbackConfig> {};

// The Balance group over the built-in texts under <contentRoot>/settings/Balance/; both remote configs
// name the bundle "balance_settings" and each text by its file name.
std::shared_ptr<BalanceSettingsContainer> LoadBuiltInBalanceSettingsContainer(const std::filesystem::path& contentRoot);

// Thirteen single texts and no vehicle list, so the fallback load of this group is a plain series
// of assignments with no check that could reject the data.
class EconomicSettingsLocalFallbackConfig : public ILocalFallbackConfig {
 public:
  TextAssetPtr piggyBankJson;
  TextAssetPtr contentRewardsJson;
  TextAssetPtr progressionSettingsJson;
  TextAssetPtr tanksUpgradeSettingsJson;
  TextAssetPtr weaponUpgradePricesJson;
  TextAssetPtr equipmentUpgradePricesJson;
  TextAssetPtr weaponRarityConfigsJson;
  TextAssetPtr equipmentRarityConfigsJson;
  // The name changes along the way: this text ends up in promotionJson_ of the loader, and its
  // remote counterpart is promotionPath. A search for one of the names will not find the other
  // two.
  TextAssetPtr promotionUpgradeJson;
  TextAssetPtr commandersUpgradeSettingsJson;
  TextAssetPtr tournamentJson;
  TextAssetPtr dailyRewardJson;
  TextAssetPtr luckyRouletteJson;

  const TextAssetPtr& PiggyBankJson() const { return piggyBankJson; }
  const TextAssetPtr& ContentRewardsJson() const { return contentRewardsJson; }
  const TextAssetPtr& ProgressionSettingsJson() const { return progressionSettingsJson; }
  const TextAssetPtr& TanksUpgradeSettingsJson() const { return tanksUpgradeSettingsJson; }
  const TextAssetPtr& WeaponUpgradePricesJson() const { return weaponUpgradePricesJson; }
  const TextAssetPtr& EquipmentUpgradePricesJson() const { return equipmentUpgradePricesJson; }
  const TextAssetPtr& WeaponRarityConfigsJson() const { return weaponRarityConfigsJson; }
  const TextAssetPtr& EquipmentRarityConfigsJson() const { return equipmentRarityConfigsJson; }
  const TextAssetPtr& PromotionUpgradeJson() const { return promotionUpgradeJson; }
  const TextAssetPtr& CommandersUpgradeSettingsJson() const { return commandersUpgradeSettingsJson; }
  const TextAssetPtr& TournamentJson() const { return tournamentJson; }
  const TextAssetPtr& DailyRewardJson() const { return dailyRewardJson; }
  const TextAssetPtr& LuckyRouletteJson() const { return luckyRouletteJson; }
};

// Asset names for the same thirteen texts as in the local class. All are plain strings, so two
// names swapped by mistake still compile and put each text into the other's loader member.
class EconomicSettingsRemoteAssetBundleConfig : public BaseRemoteAssetBundleConfig {
 public:
  std::string piggyBankPath;
  std::string contentRewardsPath;
  std::string progressionSettingsPath;
  std::string tanksUpgradeSettingsPath;
  std::string weaponUpgradePricesPath;
  std::string equipmentUpgradePricesPath;
  // This field and the next hold asset names like their neighbours, although they lack the Path
  // ending. They are passed to the bundle lookup in the same way and pair with
  // weaponRarityConfigsJson and equipmentRarityConfigsJson.
  std::string weaponRarityConfigs;
  std::string equipmentRarityConfigs;
  std::string promotionPath;
  std::string commandersUpgradeSettingsPath;
  std::string tournamentPath;
  std::string dailyRewardPath;
  std::string luckyRoulettePath;

  const std::string& PiggyBankPath() const { return piggyBankPath; }
  const std::string& ContentRewardsPath() const { return contentRewardsPath; }
  const std::string& ProgressionSettingsPath() const { return progressionSettingsPath; }
  const std::string& TanksUpgradeSettingsPath() const { return tanksUpgradeSettingsPath; }
  const std::string& WeaponUpgradePricesPath() const { return weaponUpgradePricesPath; }
  const std::string& EquipmentUpgradePricesPath() const { return equipmentUpgradePricesPath; }
  const std::string& WeaponRarityConfigs() const { return weaponRarityConfigs; }
  const std::string& EquipmentRarityConfigs() const { return equipmentRarityConfigs; }
  const std::string& PromotionPath() const { return promotionPath; }
  const std::string& CommandersUpgradeSettingsPath() const { return commandersUpgradeSettingsPath; }
  const std::string& TournamentPath() const { return tournamentPath; }
  const std::string& DailyRewardPath() const { return dailyRewardPath; }
  const std::string& LuckyRoulettePath() const { return luckyRoulettePath; }
};

class EconomicSettingsContainer
    : public BaseConfigContainer<EconomicSettingsRemoteAssetBundleConfig, EconomicSettingsLocalFallbackConfig> {};

// The Economic group over the built-in texts under <contentRoot>/settings/Economic/; both remote configs
// name the bundle "economic_settings" and each text by its file name.
std::shared_ptr<EconomicSettingsContainer> LoadBuiltInEconomicSettingsContainer(
    const std::filesystem::path& contentRoot);

// One text of rewards and three of level configs. The campaign, common and competition levels stay
// apart all the way into the loader, which neither merges them nor uses one in place of another.
class ModesSettingsLocalFallbackConfig : public ILocalFallbackConfig {
 public:
  TextAssetPtr gameModeRewardsJson;
  TextAssetPtr campaignLevelConfigsJson;
  TextAssetPtr commonLevelConfigsJson;
  TextAssetPtr competitionLevelConfigsJson;

  const TextAssetPtr& GameModeRewardsJson() const { return gameModeRewardsJson; }
  const TextAssetPtr& CampaignLevelConfigsJson() const { return campaignLevelConfigsJson; }
  const TextAssetPtr& CommonLevelConfigsJson() const { return commonLevelConfigsJson; }
  const TextAssetPtr& CompetitionLevelConfigsJson() const { return competitionLevelConfigsJson; }
};

// The three level fields end in JsonPath and the rewards field in Path, but all four are used
// alike, as asset names within the group's bundle.
class ModesSettingsRemoteAssetBundleConfig : public BaseRemoteAssetBundleConfig {
 public:
  std::string gameModeRewardsPath;
  std::string campaignLevelConfigsJsonPath;
  std::string commonLevelConfigsJsonPath;
  std::string competitionLevelConfigsJsonPath;

  const std::string& GameModeRewardsPath() const { return gameModeRewardsPath; }
  const std::string& CampaignLevelConfigsJsonPath() const { return campaignLevelConfigsJsonPath; }
  const std::string& CommonLevelConfigsJsonPath() const { return commonLevelConfigsJsonPath; }
  const std::string& CompetitionLevelConfigsJsonPath() const { return competitionLevelConfigsJsonPath; }
};

class ModesSettingsContainer
    : public BaseConfigContainer<ModesSettingsRemoteAssetBundleConfig, ModesSettingsLocalFallbackConfig> {};

// The Modes group over the built-in texts under <contentRoot>/settings/Modes/; both remote configs
// name the bundle "modes_settings" and each text by its file name.
std::shared_ptr<ModesSettingsContainer> LoadBuiltInModesSettingsContainer(const std::filesystem::path& contentRoot);

// Ten single texts for the store, each loaded by itself. As in the other groups, the documents are
// not parsed here, so a malformed one is passed on like any other.
class StoreSettingsLocalFallbackConfig : public ILocalFallbackConfig {
 public:
  TextAssetPtr softCurrencyStoreSettingsJson;
  TextAssetPtr hardCurrencyStoreSettingsJson;
  TextAssetPtr ticketsCurrencyStoreSettingsJson;
  TextAssetPtr chestStoreSettingsJson;
  TextAssetPtr dailyDealsStoreSettingsJson;
  TextAssetPtr offersStoreSettingsJson;
  // Separate from offersStoreSettingsJson above, despite the close name; each has its own path in
  // the remote config and its own loader member.
  TextAssetPtr offerPopupSettingsJson;
  TextAssetPtr rewardShopStoreSettingsJson;
  // Not the same text as piggyBankJson of the Economic group: that one belongs to another config
  // and is loaded by another loader, so a change to one leaves the other as it is.
  TextAssetPtr piggyBankStoreSettingsJson;
  TextAssetPtr skinsStoreSettingsJson;

  const TextAssetPtr& SoftCurrencyStoreSettingsJson() const { return softCurrencyStoreSettingsJson; }
  const TextAssetPtr& HardCurrencyStoreSettingsJson() const { return hardCurrencyStoreSettingsJson; }
  const TextAssetPtr& TicketsCurrencyStoreSettingsJson() const { return ticketsCurrencyStoreSettingsJson; }
  const TextAssetPtr& ChestStoreSettingsJson() const { return chestStoreSettingsJson; }
  const TextAssetPtr& DailyDealsStoreSettingsJson() const { return dailyDealsStoreSettingsJson; }
  const TextAssetPtr& OffersStoreSettingsJson() const { return offersStoreSettingsJson; }
  const TextAssetPtr& OfferPopupSettingsJson() const { return offerPopupSettingsJson; }
  const TextAssetPtr& RewardShopStoreSettingJson() const { return rewardShopStoreSettingsJson; }
  const TextAssetPtr& PiggyBankStoreSettingsJson() const { return piggyBankStoreSettingsJson; }
  const TextAssetPtr& SkinsStoreSettingsJson() const { return skinsStoreSettingsJson; }
};

// Every field here has a local text of the same stem, for example chestStoreSettingsPath and
// chestStoreSettingsJson. Removing a text means removing both fields and the two loader lines that
// read them.
class StoreSettingsRemoteAssetBundleConfig : public BaseRemoteAssetBundleConfig {
 public:
  std::string softCurrencyStoreSettingsPath;
  std::string hardCurrencyStoreSettingsPath;
  std::string ticketsCurrencyStoreSettingsPath;
  std::string chestStoreSettingsPath;
  std::string dailyDealsStoreSettingsPath;
  std::string offersStoreSettingsPath;
  std::string offerPopupSettingsPath;
  std::string rewardShopStoreSettingsPath;
  std::string piggyBankStoreSettingsPath;
  std::string skinsStoreSettingsPath;

  const std::string& SoftCurrencyStoreSettingsPath() const { return softCurrencyStoreSettingsPath; }
  const std::string& HardCurrencyStoreSettingsPath() const { return hardCurrencyStoreSettingsPath; }
  const std::string& TicketsCurrencyStoreSettingsPath() const { return ticketsCurrencyStoreSettingsPath; }
  const std::string& ChestStoreSettingsPath() const { return chestStoreSettingsPath; }
  const std::string& DailyDealsStoreSettingsPath() const { return dailyDealsStoreSettingsPath; }
  const std::string& OffersStoreSettingsPath() const { return offersStoreSettingsPath; }
  const std::string& OfferPopupSettingsPath() const { return offerPopupSettingsPath; }
  const std::string& RewardShopStoreSettingsPath() const { return rewardShopStoreSettingsPath; }
  const std::string& PiggyBankStoreSettingsPath() const { return piggyBankStoreSettingsPath; }
  const std::string& SkinsStoreSettingsPath() const { return skinsStoreSettingsPath; }
};

class StoreSettingsContainer
    : public BaseConfigContainer<StoreSettingsRemoteAssetBundleConfig, StoreSettingsLocalFallbackConfig> {};

// The Store group over the built-in texts under <contentRoot>/settings/Store/; both remote configs
// name the bundle "store_settings" and each text by its file name.
std::shared_ptr<StoreSettingsContainer> LoadBuiltInStoreSettingsContainer(const std::filesystem::path& contentRoot);

// Dev versions of texts that also occur in Balance (weapon settings, weapon configs, tank configs,
// vehicle configs) and in Economic (content rewards). They are loaded into members of
// DevSettingsLoader, so loading this group does not overwrite the texts held by the other loaders.
class DevSettingsLocalFallbackConfig : public ILocalFallbackConfig {
 public:
  TextAssetPtr devWeaponSettingsJson;
  TextAssetPtr devWeaponConfigsJson;
  TextAssetPtr devTankConfigsJson;
  // Under the same rule as the Balance list: one entry at most per vehicle type. The two lists are
  // checked separately, so a type may appear once in each.
  std::vector<VehicleTypeTextAsset> devVehicleConfigsJsons;
  TextAssetPtr devContentRewardsJson;

  const TextAssetPtr& DevWeaponSettingsJson() const { return devWeaponSettingsJson; }
  const TextAssetPtr& DevWeaponConfigsJson() const { return devWeaponConfigsJson; }
  const TextAssetPtr& DevTankConfigsJson() const { return devTankConfigsJson; }
  // Returns the whole list, not a single text, although the method name has the singular Json
  // where the field has Jsons.
  const std::vector<VehicleTypeTextAsset>& DevVehicleConfigsJson() const { return devVehicleConfigsJsons; }
  const TextAssetPtr& DevContentRewardsJson() const { return devContentRewardsJson; }
};

class DevSettingsRemoteAssetBundleConfig : public BaseRemoteAssetBundleConfig {
 public:
  std::string devWeaponSettingsPath;
  std::string devWeaponConfigsPath;
  std::string devTankConfigsPath;
  // An empty list is a legal state for the class and names no vehicle text at all. Its types
  // should match those of devVehicleConfigsJsons, so that both sources offer the same vehicles.
  std::vector<VehicleTypePath> devVehicleConfigsPaths;
  std::string devContentRewardsPath;

  const std::string& DevWeaponSettingsPath() const { return devWeaponSettingsPath; }
  const std::string& DevWeaponConfigsPath() const { return devWeaponConfigsPath; }
  const std::string& DevTankConfigsPath() const { return devTankConfigsPath; }
  const std::vector<VehicleTypePath>& DevVehicleConfigsPaths() const { return devVehicleConfigsPaths; }
  const std::string& DevContentRewardsPath() const { return devContentRewardsPath; }
};

class DevSettingsContainer
    : public BaseConfigContainer<DevSettingsRemoteAssetBundleConfig, DevSettingsLocalFallbackConfig> {};

// The Dev group over the built-in texts under <contentRoot>/settings/Dev/; both remote configs
// name the bundle "dev_settings" and each text by its file name.
std::shared_ptr<DevSettingsContainer> LoadBuiltInDevSettingsContainer(const std::filesystem::path& contentRoot);

}  // namespace quillmoor::settings
