#pragma once
// The settings group loaders: each obtains the JSON texts of one settings group and holds them,
// one property per text, for the settings service. Sources in order: the group's bundle from the
// endpoint, the same bundle from the bundle cache, the built-in texts of the group's local config.
// Forcing the built-in texts skips the first two.
//
// Load is a task: the bundle sources wait on the remote loading service; with the built-in texts
// forced it completes inside the call.

#include <map>
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "settings/conventions/settings_exception.h"
#include "settings/groups/settings_group_assets.h"
#include "settings/remote/remote_loading_service.h"
#include "settings/remote/remote_loading_types.h"
#include "settings/service_interfaces.h"

namespace quillmoor::settings {

using VehicleTextMap = std::map<VehicleType, TextAssetPtr>;

// Builds a vehicle map from a config's list; a kind listed twice fails with ExternalSettingsException.
VehicleTextMap BuildVehicleTextMap(const std::vector<VehicleTypeTextAsset>& entries, std::string_view group);
[[noreturn]] void ThrowVehicleListedTwice(VehicleType type, std::string_view group);

enum class RemoteLoadSource { Endpoint = 0, Cache = 1 };

template <class TRemoteConfig, class TLocalConfig>
class BaseRemoteLoader {
 public:
  BaseRemoteLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService,
                   std::shared_ptr<const TRemoteConfig> remoteConfig, std::shared_ptr<const TLocalConfig> localConfig)
      : remoteLoadingService_(std::move(remoteLoadingService)),
        remoteConfig_(std::move(remoteConfig)),
        localConfig_(std::move(localConfig)) {}
  virtual ~BaseRemoteLoader() = default;

  const std::shared_ptr<const TRemoteConfig>& RemoteConfig() const { return remoteConfig_; }
  const std::shared_ptr<const TLocalConfig>& LocalConfig() const { return localConfig_; }
  const std::shared_ptr<IRemoteLoadingService>& RemoteLoadingService() const { return remoteLoadingService_; }

  // Fills every property from one source and names that source: the endpoint's bundle, else the
  // cached bundle, else the built-in texts. A failure of the built-in fill (no local or remote
  // config, a vehicle kind listed twice) is the failure of the load.
  engine::Task<std::shared_ptr<ILoadResult>> Load(bool forceBuiltIn) {
    if (!forceBuiltIn) {
      // A plain counter: a braced list would not outlive a suspension in the loop.
      for (int source = 0; source < 2; ++source) {
        std::shared_ptr<ILoadResult> result;
        try {
          result = co_await LoadFromBundle(source == 0 ? RemoteLoadSource::Endpoint : RemoteLoadSource::Cache);
        } catch (...) {
          // Any failure of a bundle source moves on to the next source.
        }
        if (result) co_return result;
      }
    }
    if (!remoteConfig_) throw ExternalSettingsException("The settings group has no remote config to name its load.");
    if (!localConfig_)
      throw ExternalSettingsException("The settings group '" + remoteConfig_->BundleName() +
                                      "' has no local fallback config.");
    LoadLocalFallbackContent();
    co_return std::make_shared<BuiltInLoadResult>(remoteConfig_->BundleName());
  }

 protected:
  // Fills the properties from the local config, in table order.
  virtual void LoadLocalFallbackContent() = 0;
  // Fills the properties from a loaded bundle, in table order, one request at a time; the first
  // failing request fails the fill.
  virtual engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) = 0;

  // One text asset of `bundle`, named by its asset name.
  engine::Task<TextAssetPtr> LoadText(std::shared_ptr<AssetBundle> bundle, std::string assetName) {
    std::string text = co_await remoteLoadingService_->LoadAssetBundleContent(std::move(bundle), assetName);
    co_return std::make_shared<const TextAsset>(std::move(assetName), std::move(text));
  }

  // A vehicle map from the remote config's list, each kind's text loaded from its path; `into` is
  // emptied first. A kind listed twice fails the fill.
  engine::Task<> LoadVehicleTexts(std::shared_ptr<AssetBundle> bundle, std::vector<VehicleTypePath> paths,
                                  VehicleTextMap& into, std::string group) {
    into.clear();
    for (const VehicleTypePath& entry : paths) {
      if (into.contains(entry.type)) ThrowVehicleListedTwice(entry.type, group);
      TextAssetPtr text = co_await LoadText(bundle, entry.path);
      into.emplace(entry.type, std::move(text));
    }
  }

 private:
  engine::Task<std::shared_ptr<ILoadResult>> LoadFromBundle(RemoteLoadSource source) {
    if (!remoteLoadingService_) throw RemoteLoadingException("There is no remote loading service.");
    if (!remoteConfig_) throw RemoteLoadingException("The settings group has no remote config.");
    const std::string bundleName = remoteConfig_->BundleName();
    // The request is named first: a conditional operand of co_await miscompiles here.
    engine::Task<RemoteLoadResult> request;
    if (source == RemoteLoadSource::Endpoint) {
      request = remoteLoadingService_->LoadAssetBundleFromCdn(bundleName);
    } else {
      request = remoteLoadingService_->LoadAssetBundleFromCache(bundleName);
    }
    RemoteLoadResult result = co_await request;
    co_await LoadContentFromAssetBundle(result.Bundle);
    co_return std::make_shared<RemoteLoadResult>(std::move(result));
  }

 private:
  std::shared_ptr<IRemoteLoadingService> remoteLoadingService_;
  std::shared_ptr<const TRemoteConfig> remoteConfig_;
  std::shared_ptr<const TLocalConfig> localConfig_;
};

class CommonSettingsLoader
    : public BaseRemoteLoader<CommonSettingsRemoteAssetBundleConfig, CommonSettingsLocalFallbackConfig> {
 public:
  // The container's remote config (for this platform) and local config.
  CommonSettingsLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService,
                       const CommonSettingsContainer& container)
      : BaseRemoteLoader(std::move(remoteLoadingService), container.RemoteConfig(), container.LocalConfig()) {}

  const TextAssetPtr& BonusBoxGeneralSettingsJson() const { return bonusBoxGeneralSettingsJson_; }
  const TextAssetPtr& BonusBoxSpawnSettingsJson() const { return bonusBoxSpawnSettingsJson_; }
  const TextAssetPtr& MatchmakingPresetsJson() const { return matchmakingPresetsJson_; }
  const TextAssetPtr& MatchmakingIntroPresetsJson() const { return matchmakingIntroPresetsJson_; }
  const TextAssetPtr& MatchmakingLevelOverridesJson() const { return matchmakingLevelOverridesJson_; }

 protected:
  void LoadLocalFallbackContent() override;
  engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) override;

 private:
  TextAssetPtr bonusBoxGeneralSettingsJson_;
  TextAssetPtr bonusBoxSpawnSettingsJson_;
  TextAssetPtr matchmakingPresetsJson_;
  TextAssetPtr matchmakingIntroPresetsJson_;
  TextAssetPtr matchmakingLevelOverridesJson_;
};

class BalanceSettingsLoader
    : public BaseRemoteLoader<BalanceSettingsRemoteAssetBundleConfig, BalanceSettingsLocalFallbackConfig> {
 public:
  // The container's remote config (for this platform) and local config.
  BalanceSettingsLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService,
                        const BalanceSettingsContainer& container)
      : BaseRemoteLoader(std::move(remoteLoadingService), container.RemoteConfig(), container.LocalConfig()) {}

  const TextAssetPtr& TankConfigsJson() const { return tankConfigsJson_; }
  const VehicleTextMap& VehicleConfigsJsons() const { return vehicleConfigsJsons_; }
  const TextAssetPtr& WeaponConfigsJson() const { return weaponConfigsJson_; }
  const TextAssetPtr& WeaponsInfoJson() const { return weaponsInfoJson_; }
  const TextAssetPtr& WeaponSettingsJson() const { return weaponSettingsJson_; }
  const TextAssetPtr& CommanderLevelUpgradeMultipliersJson() const { return commanderLevelUpgradeMultipliersJson_; }
  const TextAssetPtr& TankPromotionUpgradeMultipliersJson() const { return tankPromotionUpgradeMultipliersJson_; }
  const TextAssetPtr& BoosterSettingsJson() const { return boosterSettingsJson_; }
  const TextAssetPtr& BoosterPriceSettingsJson() const { return boosterPriceSettingsJson_; }
  const TextAssetPtr& EquipmentConfigsJson() const { return equipmentConfigsJson_; }
  const TextAssetPtr& QuestsSettingsJson() const { return questsSettingsJson_; }
  const TextAssetPtr& QuestsJson() const { return questsJson_; }

 protected:
  void LoadLocalFallbackContent() override;
  engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) override;

 private:
  TextAssetPtr tankConfigsJson_;
  VehicleTextMap vehicleConfigsJsons_;
  TextAssetPtr weaponConfigsJson_;
  TextAssetPtr weaponsInfoJson_;
  TextAssetPtr weaponSettingsJson_;
  TextAssetPtr commanderLevelUpgradeMultipliersJson_;
  TextAssetPtr tankPromotionUpgradeMultipliersJson_;
  TextAssetPtr boosterSettingsJson_;
  TextAssetPtr boosterPriceSettingsJson_;
  TextAssetPtr equipmentConfigsJson_;
  TextAssetPtr questsSettingsJson_;
  TextAssetPtr questsJson_;
};

class EconomicSettingsLoader
    : public BaseRemoteLoader<EconomicSettingsRemoteAssetBundleConfig, EconomicSettingsLocalFallbackConfig> {
 public:
  // The container's remote config (for this platform) and local config.
  EconomicSettingsLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService,
                         const EconomicSettingsContainer& container)
      : BaseRemoteLoader(std::move(remoteLoadingService), container.RemoteConfig(), container.LocalConfig()) {}

  const TextAssetPtr& PiggyBankJson() const { return piggyBankJson_; }
  const TextAssetPtr& ContentRewardsJson() const { return contentRewardsJson_; }
  const TextAssetPtr& ProgressionSettingsJson() const { return progressionSettingsJson_; }
  const TextAssetPtr& TanksUpgradeSettingsJson() const { return tanksUpgradeSettingsJson_; }
  const TextAssetPtr& WeaponUpgradePricesJson() const { return weaponUpgradePricesJson_; }
  const TextAssetPtr& EquipmentUpgradePricesJson() const { return equipmentUpgradePricesJson_; }
  const TextAssetPtr& WeaponRarityConfigsJson() const { return weaponRarityConfigsJson_; }
  const TextAssetPtr& EquipmentRarityConfigsJson() const { return equipmentRarityConfigsJson_; }
  const TextAssetPtr& PromotionJson() const { return promotionJson_; }
  const TextAssetPtr& CommandersUpgradeSettingsJson() const { return commandersUpgradeSettingsJson_; }
  const TextAssetPtr& TournamentJson() const { return tournamentJson_; }
  const TextAssetPtr& DailyRewardJson() const { return dailyRewardJson_; }
  const TextAssetPtr& LuckyRouletteJson() const { return luckyRouletteJson_; }

 protected:
  void LoadLocalFallbackContent() override;
  engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) override;

 private:
  TextAssetPtr piggyBankJson_;
  TextAssetPtr contentRewardsJson_;
  TextAssetPtr progressionSettingsJson_;
  TextAssetPtr tanksUpgradeSettingsJson_;
  TextAssetPtr weaponUpgradePricesJson_;
  TextAssetPtr equipmentUpgradePricesJson_;
  TextAssetPtr weaponRarityConfigsJson_;
  TextAssetPtr equipmentRarityConfigsJson_;
  TextAssetPtr promotionJson_;
  TextAssetPtr commandersUpgradeSettingsJson_;
  TextAssetPtr tournamentJson_;
  TextAssetPtr dailyRewardJson_;
  TextAssetPtr luckyRouletteJson_;
};

class ModesSettingsLoader
    : public BaseRemoteLoader<ModesSettingsRemoteAssetBundleConfig, ModesSettingsLocalFallbackConfig> {
 public:
  // The container's remote config (for this platform) and local config.
  ModesSettingsLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService,
                      const ModesSettingsContainer& container)
      : BaseRemoteLoader(std::move(remoteLoadingService), container.RemoteConfig(), container.LocalConfig()) {}

  const TextAssetPtr& GameModeRewardsJson() const { return gameModeRewardsJson_; }
  const TextAssetPtr& CampaignLevelConfigsJson() const { return campaignLevelConfigsJson_; }
  const TextAssetPtr& CommonLevelConfigsJson() const { return commonLevelConfigsJson_; }
  const TextAssetPtr& CompetitionLevelConfigsJson() const { return competitionLevelConfigsJson_; }

 protected:
  void LoadLocalFallbackContent() override;
  engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) override;

 private:
  TextAssetPtr gameModeRewardsJson_;
  TextAssetPtr campaignLevelConfigsJson_;
  TextAssetPtr commonLevelConfigsJson_;
  TextAssetPtr competitionLevelConfigsJson_;
};

class StoreSettingsLoader
    : public BaseRemoteLoader<StoreSettingsRemoteAssetBundleConfig, StoreSettingsLocalFallbackConfig> {
 public:
  // The container's remote config (for this platform) and local config.
  StoreSettingsLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService,
                      const StoreSettingsContainer& container)
      : BaseRemoteLoader(std::move(remoteLoadingService), container.RemoteConfig(), container.LocalConfig()) {}

  const TextAssetPtr& SoftCurrencyStoreSettingsJson() const { return softCurrencyStoreSettingsJson_; }
  const TextAssetPtr& HardCurrencyStoreSettingsJson() const { return hardCurrencyStoreSettingsJson_; }
  const TextAssetPtr& TicketsCurrencyStoreSettingsJson() const { return ticketsCurrencyStoreSettingsJson_; }
  const TextAssetPtr& ChestStoreSettingsJson() const { return chestStoreSettingsJson_; }
  const TextAssetPtr& DailyDealsStoreSettingsJson() const { return dailyDealsStoreSettingsJson_; }
  const TextAssetPtr& OffersStoreSettingsJson() const { return offersStoreSettingsJson_; }
  const TextAssetPtr& OfferPopupSettingsJson() const { return offerPopupSettingsJson_; }
  const TextAssetPtr& RewardShopStoreSettingsJson() const { return rewardShopStoreSettingsJson_; }
  const TextAssetPtr& PiggyBankStoreSettingsJson() const { return piggyBankStoreSettingsJson_; }
  const TextAssetPtr& SkinsStoreSettingsJson() const { return skinsStoreSettingsJson_; }

 protected:
  void LoadLocalFallbackContent() override;
  engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) override;

 private:
  TextAssetPtr softCurrencyStoreSettingsJson_;
  TextAssetPtr hardCurrencyStoreSettingsJson_;
  TextAssetPtr ticketsCurrencyStoreSettingsJson_;
  TextAssetPtr chestStoreSettingsJson_;
  TextAssetPtr dailyDealsStoreSettingsJson_;
  TextAssetPtr offersStoreSettingsJson_;
  TextAssetPtr offerPopupSettingsJson_;
  TextAssetPtr rewardShopStoreSettingsJson_;
  TextAssetPtr piggyBankStoreSettingsJson_;
  TextAssetPtr skinsStoreSettingsJson_;
};

class DevSettingsLoader : public BaseRemoteLoader<DevSettingsRemoteAssetBundleConfig, DevSettingsLocalFallbackConfig> {
 public:
  // The container's remote config (for this platform) and local config.
  DevSettingsLoader(std::shared_ptr<IRemoteLoadingService> remoteLoadingService, const DevSettingsContainer& container)
      : BaseRemoteLoader(std::move(remoteLoadingService), container.RemoteConfig(), container.LocalConfig()) {}

  const TextAssetPtr& DevWeaponSettingsJson() const { return devWeaponSettingsJson_; }
  const TextAssetPtr& DevWeaponConfigsJson() const { return devWeaponConfigsJson_; }
  const TextAssetPtr& DevTankConfigsJson() const { return devTankConfigsJson_; }
  const VehicleTextMap& DevVehicleConfigsJsons() const { return devVehicleConfigsJsons_; }
  const TextAssetPtr& DevContentRewardsJson() const { return devContentRewardsJson_; }

 protected:
  void LoadLocalFallbackContent() override;
  engine::Task<> LoadContentFromAssetBundle(std::shared_ptr<AssetBundle> bundle) override;

 private:
  TextAssetPtr devWeaponSettingsJson_;
  TextAssetPtr devWeaponConfigsJson_;
  TextAssetPtr devTankConfigsJson_;
  VehicleTextMap devVehicleConfigsJsons_;
  TextAssetPtr devContentRewardsJson_;
};

}  // namespace quillmoor::settings
