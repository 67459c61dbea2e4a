#pragma once
// Holds every balance, economy, mode and store number of the game. At start-up it reads the
// JSON texts of the settings groups Common, Balance, Economic, Modes and Store (in that order)
// through the group loaders into their containers, then hands them out; it never writes or
// reloads them. With the built-in texts the whole load runs inside InitializeService; when the
// loaders ask the remote loading service, it completes later (the start-up queue waits).
//
// A text that fails (absent, invalid JSON, values that do not fit) stops the load: the error is
// logged with the text's name and the start-up queue is told Failed, so start-up ends with a
// clear error instead of waiting for ever. The A/B test data (meta/ab_test_data.h) may replace
// the hard currency and ad tickets store texts and add to the reward pools.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "settings/groups/settings_group_assets.h"
#include "settings/remote/remote_loading_types.h"
#include "settings/service/external_game_settings_service_interface.h"
#include "settings/vehicles/custom_vehicle_config.h"

namespace quillmoor::settings {

class IRemoteLoadingService;

// The saved switch of the built-in texts: "external_settings_force_builtin", default true. It is
// never written, so bundles are never fetched.
class ExternalGameSettingsPrefs {
 public:
  ExternalGameSettingsPrefs();
  bool ForceBuiltIn() const;

 private:
  std::string key_;
};

class ExternalGameSettingsService : public engine::Object,
                                    public IExternalGameSettingsService,
                                    public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-200, IExternalGameSettingsService);

  // Reads the built-in texts under the engine's content root (as it is at InitializeService).
  ExternalGameSettingsService();
  // Reads the built-in texts under `contentRoot` (the folder holding settings/).
  explicit ExternalGameSettingsService(std::filesystem::path contentRoot);

  // The custom vehicle kinds whose texts the Balance group reads, in order; by default one each
  // of tanks, kamikaze units and forts.
  void SetCustomVehicleConfigs(std::vector<std::shared_ptr<const CustomVehicleConfig>> configs);
  // The bundle source of the loaders; when not set, InitializeService takes the one registered
  // in its container (if any). Without one, every bundle source fails and the built-in texts hold.
  void SetRemoteLoadingService(std::shared_ptr<IRemoteLoadingService> service);

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  // The load started by InitializeService (it never fails: failures are reported to the queue).
  const engine::Task<>& SettingsLoadTask() const noexcept { return loadTask_; }

  // The group load lines: "<load result>\nContents:\n<version lines>", one per loaded group.
  const std::vector<std::string>& LoadLog() const noexcept { return loadLog_; }

  bool ForceBuiltInSettings() const override;
  void SetForceBuiltInSettings(bool value) override;

  const settings::ProgressionSettingsContainer& ProgressionSettings() const override;
  const settings::BonusBoxGeneralSettingsContainer& BonusBoxGeneralSettings() const override;
  const settings::BonusBoxSpawnSettingsContainer& BonusBoxSpawnSettings() const override;
  const settings::MatchmakingPresetsContainer& MatchmakingPresetsContainer() const override;
  const settings::MatchmakingIntroPresetsContainer& MatchmakingIntroPresetsContainer() const override;
  const settings::UpgradePricesContainer& WeaponUpgradePricesContainer() const override;
  const settings::UpgradePricesContainer& EquipmentUpgradePricesContainer() const override;
  const settings::UpgradeRarityConfigsContainer& WeaponRarityConfigsContainer() const override;
  const settings::UpgradeRarityConfigsContainer& EquipmentRarityConfigsContainer() const override;
  const settings::WeaponsUpgradeInfoContainer& WeaponsUpgradeInfoContainer() const override;
  const settings::TanksUpgradeContainer& TanksUpgradeContainer() const override;
  const settings::PromotionContainer& PromotionContainer() const override;
  const settings::MatchmakingLevelOverridesContainer& MatchmakingLevelOverridesContainer() const override;
  const settings::DefaultStoreSettingsContainer& SoftCurrencyStoreSettingsContainer() const override;
  const settings::DefaultStoreSettingsContainer& HardCurrencyStoreSettingsContainer() const override;
  const settings::DefaultStoreSettingsContainer& TicketsCurrencyStoreSettingsContainer() const override;
  const settings::DefaultStoreSettingsContainer& SkinsStoreSettingsContainer() const override;
  const settings::ChestStoreSettingsContainer& ChestStoreSettingsContainer() const override;
  const settings::DailyStoreSettingsContainer& DailyDealsStoreSettingsContainer() const override;
  const settings::OffersStoreSettingsContainer& OffersStoreSettingsContainer() const override;
  const settings::RewardShopStoreSettingsContainer& RewardShopStoreSettingsContainer() const override;
  const settings::OfferPopupSettingsContainer& OfferPopupSettingsContainer() const override;
  const settings::GameModeRewardsContainer& GameModeRewardsContainer() const override;
  const settings::CampaignLevelConfigsContainer& CampaignLevelConfigsContainer() const override;
  const settings::CommonLevelConfigsContainer& CommonLevelConfigsContainer() const override;
  const settings::CompetitionLevelConfigsContainer& CompetitionLevelConfigsContainer() const override;
  const settings::BoosterSettingsContainer& BoosterSettingsContainer() const override;
  const settings::BoosterPriceSettingsContainer& BoosterPriceSettingsContainer() const override;
  const settings::CommandersUpgradeContainer& CommandersUpgradeContainer() const override;
  const settings::TournamentSettingsContainer& TournamentSettingsContainer() const override;
  const settings::QuestsSettingsContainer& QuestsSettingsContainer() const override;
  const settings::QuestsContainer& QuestsContainer() const override;
  const settings::UpgradeMultiplierContainer& CommanderLevelUpgradeMultiplierContainer() const override;
  const settings::UpgradeMultiplierContainer& TankPromotionUpgradeMultiplierContainer() const override;
  const settings::EquipmentConfigsContainer& EquipmentConfigsContainer() const override;
  const settings::DailyRewardSettingsContainer& DailyRewardSettingsContainer() const override;
  const settings::PiggyBankSettings& PiggyBankSettings() const override;
  const settings::DefaultStoreSettingsContainer& PiggyBankStoreSettingsContainer() const override;
  const settings::ExternalLuckyRouletteConfigsContainer& LuckyRouletteConfigsContainer() const override;

  const ExternalWeaponSettings& GetWeaponSettings(const std::string& weaponId, bool useDevSettings) override;
  const ExternalWeaponConfig& GetWeaponConfig(const std::string& weaponId, bool useDevSettings) override;
  const ExternalTankConfig& GetTankConfig(const std::string& tankId, bool useDevSettings) override;
  const ExternalPoolItemsConfig& GetPoolItems(const std::string& poolId, bool useDevSettings) override;
  BaseExternalSettingsContainer* FindVehicleConfigsContainer(VehicleType type, bool useDevSettings) override;

 private:
  template <class T>
  static const T& Require(const std::shared_ptr<T>& container, std::string_view name);

  engine::Task<> LoadSettings(CompleteCallback onCompleteCallback, ErrorCallback onErrorCallback);
  engine::Task<> LoadCommonSettings();
  engine::Task<> LoadBalanceSettings();
  engine::Task<> LoadEconomicSettings();
  engine::Task<> LoadModesSettings();
  engine::Task<> LoadStoreSettings();
  // Deserializes one text of the current group; an absent text fails with its name.
  template <class T>
  std::shared_ptr<T> Read(const TextAssetPtr& text, std::string_view property);
  // An A/B override text read as T; nothing when it is absent, empty, JSON null or unreadable
  // (logged as "Cannot parse container ...").
  template <class T>
  static std::shared_ptr<T> TryGetContainerFromJson(const std::optional<std::string>& text, std::string_view alias,
                                                    std::string_view fullTypeName);
  void Log(const ILoadResult& result, const std::vector<const BaseExternalSettingsContainer*>& logged);

  std::optional<std::filesystem::path> contentRoot_;
  std::filesystem::path activeRoot_;
  std::shared_ptr<IRemoteLoadingService> remoteLoadingService_;
  std::vector<std::shared_ptr<const CustomVehicleConfig>> customVehicleConfigs_;
  std::unique_ptr<ExternalGameSettingsPrefs> prefs_;
  std::vector<std::string> loadLog_;
  engine::Task<> loadTask_;
  // Expires with the service: a load resumed after it is gone stops without touching it.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  // The text being read, for the failure message.
  std::string currentText_;

  std::shared_ptr<settings::ProgressionSettingsContainer> progressionSettingsContainer_;
  std::shared_ptr<settings::BonusBoxGeneralSettingsContainer> bonusBoxGeneralSettingsContainer_;
  std::shared_ptr<settings::BonusBoxSpawnSettingsContainer> bonusBoxSpawnSettingsContainer_;
  std::shared_ptr<settings::MatchmakingPresetsContainer> matchmakingPresetsContainer_;
  std::shared_ptr<settings::MatchmakingIntroPresetsContainer> matchmakingIntroPresetsContainer_;
  std::shared_ptr<settings::UpgradePricesContainer> weaponUpgradePricesContainer_;
  std::shared_ptr<settings::UpgradePricesContainer> equipmentUpgradePricesContainer_;
  std::shared_ptr<settings::UpgradeRarityConfigsContainer> weaponRarityConfigsContainer_;
  std::shared_ptr<settings::UpgradeRarityConfigsContainer> equipmentRarityConfigsContainer_;
  std::shared_ptr<settings::WeaponsUpgradeInfoContainer> weaponsUpgradeInfoContainer_;
  std::shared_ptr<settings::TanksUpgradeContainer> tanksUpgradeContainer_;
  std::shared_ptr<settings::PromotionContainer> promotionContainer_;
  std::shared_ptr<settings::MatchmakingLevelOverridesContainer> matchmakingLevelOverridesContainer_;
  std::shared_ptr<settings::GameModeRewardsContainer> gameModeRewardsContainer_;
  std::shared_ptr<settings::CampaignLevelConfigsContainer> campaignLevelConfigsContainer_;
  std::shared_ptr<settings::CommonLevelConfigsContainer> commonLevelConfigsContainer_;
  std::shared_ptr<settings::CompetitionLevelConfigsContainer> competitionLevelConfigsContainer_;
  std::shared_ptr<settings::BoosterSettingsContainer> boosterSettingsContainer_;
  std::shared_ptr<settings::BoosterPriceSettingsContainer> boosterPriceSettingsContainer_;
  std::shared_ptr<settings::CommandersUpgradeContainer> commandersUpgradeContainer_;
  std::shared_ptr<settings::TournamentSettingsContainer> tournamentSettingsContainer_;
  std::shared_ptr<settings::QuestsSettingsContainer> questsSettingsContainer_;
  std::shared_ptr<settings::QuestsContainer> questsContainer_;
  std::shared_ptr<settings::UpgradeMultiplierContainer> commanderLevelUpgradeMultiplierContainer_;
  std::shared_ptr<settings::UpgradeMultiplierContainer> tankPromotionUpgradeMultiplierContainer_;
  std::shared_ptr<settings::EquipmentConfigsContainer> equipmentConfigsContainer_;
  std::shared_ptr<settings::DailyRewardSettingsContainer> dailyRewardSettingsContainer_;
  std::shared_ptr<settings::PiggyBankSettings> piggyBankSettings_;
  std::shared_ptr<settings::ExternalLuckyRouletteConfigsContainer> luckyRouletteConfigsContainer_;
  std::shared_ptr<settings::DefaultStoreSettingsContainer> softCurrencyStoreSettingsContainer_;
  std::shared_ptr<settings::DefaultStoreSettingsContainer> hardCurrencyStoreSettingsContainer_;
  std::shared_ptr<settings::DefaultStoreSettingsContainer> ticketsCurrencyStoreSettingsContainer_;
  std::shared_ptr<settings::DefaultStoreSettingsContainer> skinsCurrencyStoreSettingsContainer_;
  std::shared_ptr<settings::ChestStoreSettingsContainer> chestStoreSettingsContainer_;
  std::shared_ptr<settings::DailyStoreSettingsContainer> dailyDealsStoreSettingsContainer_;
  std::shared_ptr<settings::OffersStoreSettingsContainer> offersStoreSettingsContainer_;
  std::shared_ptr<settings::RewardShopStoreSettingsContainer> rewardShopStoreSettingsContainer_;
  std::shared_ptr<settings::OfferPopupSettingsContainer> offerPopupSettingsContainer_;
  std::shared_ptr<settings::DefaultStoreSettingsContainer> piggyBankStoreSettingsContainer_;
  std::shared_ptr<WeaponSettingsContainer> weaponSettingsContainer_;
  std::shared_ptr<WeaponConfigsContainer> weaponConfigsContainer_;
  std::shared_ptr<TankConfigsContainer> tankConfigsContainer_;
  std::shared_ptr<PoolItemsContainer> poolItemsContainer_;
  std::map<VehicleType, std::shared_ptr<BaseExternalSettingsContainer>> vehicleConfigsContainers_;
  // Filled only by the developer group, which start-up never loads.
  std::shared_ptr<WeaponSettingsContainer> devWeaponSettingsContainer_;
  std::shared_ptr<WeaponConfigsContainer> devWeaponConfigsContainer_;
  std::shared_ptr<TankConfigsContainer> devTankConfigsContainer_;
  std::shared_ptr<PoolItemsContainer> devPoolItemsContainer_;
  std::map<VehicleType, std::shared_ptr<BaseExternalSettingsContainer>> devVehicleConfigsContainers_;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::ExternalGameSettingsService, "Quillmoor.Settings", "ExternalGameSettingsService");
