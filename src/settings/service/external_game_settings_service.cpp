/*
 * Loads the game's settings texts and hands them out as typed containers. InitializeService picks
 * the content root and the remote service, then starts LoadSettings, which reads the common,
 * balance, economic, modes and store groups one after another. Each group's loader is built from
 * the built-in texts and the remote service; the texts it yields are deserialized into members,
 * and A/B test texts amend or replace a few of them. The getters and the lookups by id throw while
 * their container is null, so callers should wait for the completion callback. currentText_
 * follows the load so that a failure can name its text.
 */
#include "settings/service/external_game_settings_service.h"

#include <exception>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "framework/container/service_provider_extensions.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/meta_records/ab_test_data.h"
#include "settings/groups/settings_group_loaders.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/matchmaking/matchmaking_presets_deserializer.h"
#include "settings/remote/remote_loading_service.h"

namespace quillmoor::settings {

// The final key is built once here, and ForceBuiltIn then reads the store afresh at each call.
ExternalGameSettingsPrefs::ExternalGameSettingsPrefs()
    : key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ExternalSettingsForceBuiltIn)) {}

// Defaults to true: with nothing saved, the loaders are told to use the built-in settings.
bool ExternalGameSettingsPrefs::ForceBuiltIn() const { return framework::CustomPlayerPrefs::GetBool(key_, true); }

ExternalGameSettingsService::ExternalGameSettingsService() : engine::Object("ExternalGameSettingsService") {
  // An empty list selects the three default vehicle kinds, so customVehicleConfigs_ is filled from
  // construction on.
  SetCustomVehicleConfigs({});
}

// Delegates first so that the default vehicle configs are set. A root given here takes precedence
// over engine::GetContentRoot in InitializeService.
ExternalGameSettingsService::ExternalGameSettingsService(std::filesystem::path contentRoot)
    : ExternalGameSettingsService() {
  contentRoot_ = std::move(contentRoot);
}

// Replaces the whole list and does not add to it. The list is read by LoadBalanceSettings, so a
// change after that step has no effect on the containers already loaded.
void ExternalGameSettingsService::SetCustomVehicleConfigs(
    std::vector<std::shared_ptr<const CustomVehicleConfig>> configs) {
  if (configs.empty()) {
    configs = {std::make_shared<CustomTankConfig>("CustomTankConfig"),
               std::make_shared<KamikadzeConfig>("KamikadzeConfig"), std::make_shared<FortConfig>("FortConfig")};
  }
  customVehicleConfigs_ = std::move(configs);
}

// Call this before InitializeService to supply a service; the container is asked only when none is
// set.
void ExternalGameSettingsService::SetRemoteLoadingService(std::shared_ptr<IRemoteLoadingService> service) {
  remoteLoadingService_ = std::move(service);
}

// A failure during setup is logged, passed to onErrorCallback and then rethrown, so the caller
// learns of it twice. A failure inside the load is reported through the callback alone.
void ExternalGameSettingsService::InitializeService(framework::IServiceContainer& container,
                                                    CompleteCallback onCompleteCallback,
                                                    ErrorCallback onErrorCallback) {
  try {
    // Created before the load starts, because ForceBuiltInSettings reads through it for every
    // group.
    prefs_ = std::make_unique<ExternalGameSettingsPrefs>();
    activeRoot_ = contentRoot_ ? *contentRoot_ : engine::GetContentRoot();
    // A service set earlier, or found by an earlier call, is kept and not looked up again.
    if (!remoteLoadingService_) remoteLoadingService_ = framework::GetService<IRemoteLoadingService>(container);
    // Runs inside this call up to the first remote wait; it reports through the callbacks.
    loadTask_ = LoadSettings(std::move(onCompleteCallback), onErrorCallback);
  } catch (const std::exception& error) {
    engine::LogException(error, "ExternalGameSettingsService.InitializeService");
    // LoadSettings was given a copy of this callback, while onCompleteCallback was moved; the copy
    // is what keeps this call possible.
    if (onErrorCallback) onErrorCallback(this, framework::InitializationStatus::Failed);
    throw;
  }
}

// Runs the groups strictly in order and gathers any std::exception from them in one place. The
// first failure ends the sequence: if the modes group throws, the common, balance and economic
// containers stay as read and the store group is not started.
engine::Task<> ExternalGameSettingsService::LoadSettings(CompleteCallback onCompleteCallback,
                                                         ErrorCallback onErrorCallback) {
  // Expires when the service goes away during a wait. This copy lives in the coroutine's own
  // frame, so it can be tested after a co_await without touching the service's members.
  const std::weak_ptr<const bool> alive = alive_;
  // Carries the error text out of the catch block, so that logging and callbacks run outside the
  // try. Empty means success.
  std::string failure;
  try {
    co_await LoadCommonSettings();
    // Tested before each further group, since starting one calls a member function on a service
    // that may be gone.
    if (!alive.expired()) co_await LoadBalanceSettings();
    if (!alive.expired()) co_await LoadEconomicSettings();
    if (!alive.expired()) co_await LoadModesSettings();
    if (!alive.expired()) co_await LoadStoreSettings();
  } catch (const std::exception& error) {
    failure = error.what();
    // An exception with an empty message would otherwise look like success at the check below.
    if (failure.empty()) failure = "unknown error";
  }
  // Has to come before any use of currentText_ or this. Neither callback is called for a service
  // that is gone.
  if (alive.expired()) co_return;
  if (!failure.empty()) {
    // Reported, not rethrown: the queue stops on Failed and names us.
    engine::LogError(
        engine::Format("External settings: cannot load the settings text '{0}': {1}", currentText_, failure));
    // The callbacks exclude each other: this path returns before onCompleteCallback can be
    // reached.
    if (onErrorCallback) onErrorCallback(this, framework::InitializationStatus::Failed);
    co_return;
  }
  // Cleared before the completion callback, so no text is named as current once loading is over.
  currentText_.clear();
  // Outside the try: the queue goes on from this call, and its failures are not ours.
  if (onCompleteCallback) onCompleteCallback();
}

template <class T>
std::shared_ptr<T> ExternalGameSettingsService::Read(const TextAssetPtr& text, std::string_view property) {
  // Set before anything can throw, so the error logged by LoadSettings names this text. A missing
  // text has no name of its own and is shown by its property name.
  currentText_ = text ? text->Name() : std::string(property);
  if (!text) throw ExternalSettingsException("The settings text '" + std::string(property) + "' is missing.");
  // Parse errors are not caught here; they travel up to LoadSettings and fail the whole load.
  // TryGetContainerFromJson is the tolerant counterpart for optional texts.
  return DeserializeSettings<T>(text->Text());
}

// Adds one entry per group to loadLog_: the loader's result followed by the container versions,
// one per line. The pointers are borrowed and are not kept after the call.
void ExternalGameSettingsService::Log(const ILoadResult& result,
                                      const std::vector<const BaseExternalSettingsContainer*>& logged) {
  std::string contents;
  for (const BaseExternalSettingsContainer* container : logged) {
    if (container == nullptr) continue;  // read to nothing: no version to show
    // The separator goes in front of a version and only after earlier text, so versions 4, null
    // and 7 give 4 and 7 on two lines with no blank line between them.
    if (!contents.empty()) contents += "\n";
    contents += container->Version();
  }
  // The service's logger discards every message; the lines are kept for inspection.
  loadLog_.push_back(engine::Format("{0}\nContents:\n{1}", result.ToString(), contents));
}

// Sets the pattern the other group methods follow: build the loader from the built-in texts, wait
// for it, check that the service still exists, then read the texts into members and log the
// versions. Since members are assigned one at a time, a failure halfway leaves the earlier ones
// filled.
engine::Task<> ExternalGameSettingsService::LoadCommonSettings() {
  // Held in the coroutine frame for the whole method, so the built-in texts the loader was made
  // from outlive the wait.
  const auto group = LoadBuiltInCommonSettingsContainer(activeRoot_);
  CommonSettingsLoader loader(remoteLoadingService_, *group);
  // No single text is being read during the wait, so a failure in Load is reported under the
  // group's name.
  currentText_ = "Common settings";
  const std::weak_ptr<const bool> alive = alive_;
  // The force flag is read again for each group, so a change of the saved value between groups
  // affects the ones still to come.
  const auto result = co_await loader.Load(ForceBuiltInSettings());
  // The check in LoadSettings comes too late for this method: the assignments below would already
  // write into a destroyed service.
  if (alive.expired()) co_return;
  bonusBoxGeneralSettingsContainer_ = Read<settings::BonusBoxGeneralSettingsContainer>(
      loader.BonusBoxGeneralSettingsJson(), "BonusBoxGeneralSettingsJson");
  bonusBoxSpawnSettingsContainer_ =
      Read<settings::BonusBoxSpawnSettingsContainer>(loader.BonusBoxSpawnSettingsJson(), "BonusBoxSpawnSettingsJson");
  {
    // These presets need their own deserializer, so the steps of Read are repeated by hand: set
    // the current text, reject a missing one, then parse. A change to Read's error handling
    // belongs here too.
    const TextAssetPtr& text = loader.MatchmakingPresetsJson();
    currentText_ = text ? text->Name() : "MatchmakingPresetsJson";
    if (!text) throw ExternalSettingsException("The settings text 'MatchmakingPresetsJson' is missing.");
    matchmakingPresetsContainer_ = MatchmakingPresetsContainerDeserializer().Deserialize(text->Text());
  }
  matchmakingIntroPresetsContainer_ = Read<settings::MatchmakingIntroPresetsContainer>(
      loader.MatchmakingIntroPresetsJson(), "MatchmakingIntroPresetsJson");
  matchmakingLevelOverridesContainer_ = Read<settings::MatchmakingLevelOverridesContainer>(
      loader.MatchmakingLevelOverridesJson(), "MatchmakingLevelOverridesJson");
  Log(*result, {bonusBoxGeneralSettingsContainer_.get(), bonusBoxSpawnSettingsContainer_.get(),
                matchmakingPresetsContainer_.get(), matchmakingIntroPresetsContainer_.get(),
                matchmakingLevelOverridesContainer_.get()});
}

// Reads the weapon, tank, upgrade, booster, equipment and quest texts, plus one text for each
// configured vehicle kind. The vehicle texts sit in a map by type, not behind named getters, and
// so need a loop of their own.
engine::Task<> ExternalGameSettingsService::LoadBalanceSettings() {
  const auto group = LoadBuiltInBalanceSettingsContainer(activeRoot_);
  BalanceSettingsLoader loader(remoteLoadingService_, *group);
  currentText_ = "Balance settings";
  const std::weak_ptr<const bool> alive = alive_;
  const auto result = co_await loader.Load(ForceBuiltInSettings());
  if (alive.expired()) co_return;
  weaponSettingsContainer_ = Read<WeaponSettingsContainer>(loader.WeaponSettingsJson(), "WeaponSettingsJson");
  weaponConfigsContainer_ = Read<WeaponConfigsContainer>(loader.WeaponConfigsJson(), "WeaponConfigsJson");
  tankConfigsContainer_ = Read<TankConfigsContainer>(loader.TankConfigsJson(), "TankConfigsJson");

  // Without this, a repeated load would find the old entries in the check below and keep them
  // instead of reading the new texts.
  vehicleConfigsContainers_.clear();
  for (const auto& config : customVehicleConfigs_) {
    const VehicleType type = config->VehicleType();
    // When two configs share a type, the first in the list decides how the text is deserialized
    // and the later one is ignored.
    if (vehicleConfigsContainers_.contains(type)) continue;  // each kind's text is read once
    const std::string name = "VehicleConfigs/" + engine::EnumToString(type);
    // Set before the lookup so that a missing vehicle text is reported by this name; Read does the
    // same for the other texts.
    currentText_ = name;
    const auto text = loader.VehicleConfigsJsons().find(type);
    // A type absent from the map and a type with a null text are treated alike, and either one
    // fails the load.
    if (text == loader.VehicleConfigsJsons().end() || !text->second) {
      throw ExternalSettingsException("The settings text '" + name + "' is missing.");
    }
    // The config object creates the container, so each vehicle kind can have its own container
    // class behind the common base.
    vehicleConfigsContainers_[type] = config->DeserializeContainer(text->second->Text());
  }

  weaponsUpgradeInfoContainer_ =
      Read<settings::WeaponsUpgradeInfoContainer>(loader.WeaponsInfoJson(), "WeaponsInfoJson");
  // Commander levels and tank promotions share one container type but come from different texts.
  // The compiler would not notice if the two were swapped.
  commanderLevelUpgradeMultiplierContainer_ = Read<settings::UpgradeMultiplierContainer>(
      loader.CommanderLevelUpgradeMultipliersJson(), "CommanderLevelUpgradeMultipliersJson");
  tankPromotionUpgradeMultiplierContainer_ = Read<settings::UpgradeMultiplierContainer>(
      loader.TankPromotionUpgradeMultipliersJson(), "TankPromotionUpgradeMultipliersJson");
  boosterSettingsContainer_ =
      Read<settings::BoosterSettingsContainer>(loader.BoosterSettingsJson(), "BoosterSettingsJson");
  boosterPriceSettingsContainer_ =
      Read<settings::BoosterPriceSettingsContainer>(loader.BoosterPriceSettingsJson(), "BoosterPriceSettingsJson");
  equipmentConfigsContainer_ =
      Read<settings::EquipmentConfigsContainer>(loader.EquipmentConfigsJson(), "EquipmentConfigsJson");
  questsSettingsContainer_ = Read<settings::QuestsSettingsContainer>(loader.QuestsSettingsJson(), "QuestsSettingsJson");
  questsContainer_ = Read<settings::QuestsContainer>(loader.QuestsJson(), "QuestsJson");
  // Runs last, once the containers exist; one that was read to nothing is passed as null and
  // skipped by Log.
  Log(*result, {weaponSettingsContainer_.get(), weaponConfigsContainer_.get(), tankConfigsContainer_.get(),
                weaponsUpgradeInfoContainer_.get(), commanderLevelUpgradeMultiplierContainer_.get(),
                tankPromotionUpgradeMultiplierContainer_.get(), boosterSettingsContainer_.get(),
                boosterPriceSettingsContainer_.get(), equipmentConfigsContainer_.get(), questsSettingsContainer_.get(),
                questsContainer_.get()});
}

// Reads rewards, progression, prices, rarities, upgrades and the tournament, daily reward, piggy
// bank and roulette settings. The reward pools can be amended by an A/B test text after they are
// read.
engine::Task<> ExternalGameSettingsService::LoadEconomicSettings() {
  const auto group = LoadBuiltInEconomicSettingsContainer(activeRoot_);
  EconomicSettingsLoader loader(remoteLoadingService_, *group);
  currentText_ = "Economic settings";
  const std::weak_ptr<const bool> alive = alive_;
  const auto result = co_await loader.Load(ForceBuiltInSettings());
  if (alive.expired()) co_return;
  poolItemsContainer_ = Read<PoolItemsContainer>(loader.ContentRewardsJson(), "ContentRewardsJson");
  // The override is applied on top of the loaded pools, so those must be read first. With no
  // override text, or one that cannot be parsed, poolOverride is null and the loaded pools stay as
  // they are.
  if (auto poolOverride = TryGetContainerFromJson<PoolItemsContainer>(
          settings::RewardsAbTestData::Instance().ContentRewardsJsonOverride, "AB config pool items override",
          "Quillmoor.Settings.PoolItemsContainer");
      poolOverride && poolItemsContainer_) {
    poolItemsContainer_->OverrideBy(*poolOverride);
  }
  progressionSettingsContainer_ =
      Read<settings::ProgressionSettingsContainer>(loader.ProgressionSettingsJson(), "ProgressionSettingsJson");
  // Weapon and equipment prices share a container type, as do the two rarity tables below, so the
  // pairing of member, text and property name has to be kept by hand.
  weaponUpgradePricesContainer_ =
      Read<settings::UpgradePricesContainer>(loader.WeaponUpgradePricesJson(), "WeaponUpgradePricesJson");
  equipmentUpgradePricesContainer_ =
      Read<settings::UpgradePricesContainer>(loader.EquipmentUpgradePricesJson(), "EquipmentUpgradePricesJson");
  weaponRarityConfigsContainer_ =
      Read<settings::UpgradeRarityConfigsContainer>(loader.WeaponRarityConfigsJson(), "WeaponRarityConfigsJson");
  equipmentRarityConfigsContainer_ =
      Read<settings::UpgradeRarityConfigsContainer>(loader.EquipmentRarityConfigsJson(), "EquipmentRarityConfigsJson");
  tanksUpgradeContainer_ =
      Read<settings::TanksUpgradeContainer>(loader.TanksUpgradeSettingsJson(), "TanksUpgradeSettingsJson");
  promotionContainer_ = Read<settings::PromotionContainer>(loader.PromotionJson(), "PromotionJson");
  commandersUpgradeContainer_ = Read<settings::CommandersUpgradeContainer>(loader.CommandersUpgradeSettingsJson(),
                                                                           "CommandersUpgradeSettingsJson");
  tournamentSettingsContainer_ = Read<settings::TournamentSettingsContainer>(loader.TournamentJson(), "TournamentJson");
  dailyRewardSettingsContainer_ =
      Read<settings::DailyRewardSettingsContainer>(loader.DailyRewardJson(), "DailyRewardJson");
  piggyBankSettings_ = Read<settings::PiggyBankSettings>(loader.PiggyBankJson(), "PiggyBankJson");
  luckyRouletteConfigsContainer_ =
      Read<settings::ExternalLuckyRouletteConfigsContainer>(loader.LuckyRouletteJson(), "LuckyRouletteJson");
  Log(*result, {poolItemsContainer_.get(), progressionSettingsContainer_.get(), weaponUpgradePricesContainer_.get(),
                equipmentUpgradePricesContainer_.get(), weaponRarityConfigsContainer_.get(),
                equipmentRarityConfigsContainer_.get(), tanksUpgradeContainer_.get(), commandersUpgradeContainer_.get(),
                tournamentSettingsContainer_.get(), dailyRewardSettingsContainer_.get()});
}

// Reads the mode rewards and the campaign, common and competition levels. No A/B text is consulted
// here.
engine::Task<> ExternalGameSettingsService::LoadModesSettings() {
  const auto group = LoadBuiltInModesSettingsContainer(activeRoot_);
  ModesSettingsLoader loader(remoteLoadingService_, *group);
  currentText_ = "Modes settings";
  const std::weak_ptr<const bool> alive = alive_;
  const auto result = co_await loader.Load(ForceBuiltInSettings());
  if (alive.expired()) co_return;
  gameModeRewardsContainer_ =
      Read<settings::GameModeRewardsContainer>(loader.GameModeRewardsJson(), "GameModeRewardsJson");
  campaignLevelConfigsContainer_ =
      Read<settings::CampaignLevelConfigsContainer>(loader.CampaignLevelConfigsJson(), "CampaignLevelConfigsJson");
  commonLevelConfigsContainer_ =
      Read<settings::CommonLevelConfigsContainer>(loader.CommonLevelConfigsJson(), "CommonLevelConfigsJson");
  competitionLevelConfigsContainer_ = Read<settings::CompetitionLevelConfigsContainer>(
      loader.CompetitionLevelConfigsJson(), "CompetitionLevelConfigsJson");
  Log(*result, {gameModeRewardsContainer_.get(), campaignLevelConfigsContainer_.get()});
}

// Reads the shop sections, offers and popups as the last group. Two of the sections, hard currency
// and tickets, may come entirely from A/B test texts.
engine::Task<> ExternalGameSettingsService::LoadStoreSettings() {
  const auto group = LoadBuiltInStoreSettingsContainer(activeRoot_);
  StoreSettingsLoader loader(remoteLoadingService_, *group);
  currentText_ = "Store settings";
  const std::weak_ptr<const bool> alive = alive_;
  const auto result = co_await loader.Load(ForceBuiltInSettings());
  if (alive.expired()) co_return;
  // Fetched after the wait, so the override texts are used as they stand once the group has
  // loaded.
  const settings::StoreAbTestData& ab = settings::StoreAbTestData::Instance();
  softCurrencyStoreSettingsContainer_ =
      Read<DefaultStoreSettingsContainer>(loader.SoftCurrencyStoreSettingsJson(), "SoftCurrencyStoreSettingsJson");
  // Unlike the pool override, this text replaces the loaded one and is not merged with it, so it
  // has to be a complete container.
  hardCurrencyStoreSettingsContainer_ = TryGetContainerFromJson<DefaultStoreSettingsContainer>(
      ab.HardCurrencyStoreSettingsOverrideJson, "AB config hard currency store settings",
      DefaultStoreSettingsContainer::FullTypeName);
  // Reached when there is no override or its parsing failed. When the override is good, the
  // loader's text is not read, and its absence would go unnoticed.
  if (!hardCurrencyStoreSettingsContainer_) {
    hardCurrencyStoreSettingsContainer_ =
        Read<DefaultStoreSettingsContainer>(loader.HardCurrencyStoreSettingsJson(), "HardCurrencyStoreSettingsJson");
  }
  // The same choice as for hard currency, made independently: a broken tickets override does not
  // affect a good hard currency one.
  ticketsCurrencyStoreSettingsContainer_ = TryGetContainerFromJson<DefaultStoreSettingsContainer>(
      ab.AdTicketsStoreSettingsOverrideJson, "AB config ad tickets store settings",
      DefaultStoreSettingsContainer::FullTypeName);
  if (!ticketsCurrencyStoreSettingsContainer_) {
    ticketsCurrencyStoreSettingsContainer_ = Read<DefaultStoreSettingsContainer>(
        loader.TicketsCurrencyStoreSettingsJson(), "TicketsCurrencyStoreSettingsJson");
  }
  skinsCurrencyStoreSettingsContainer_ =
      Read<DefaultStoreSettingsContainer>(loader.SkinsStoreSettingsJson(), "SkinsStoreSettingsJson");
  chestStoreSettingsContainer_ =
      Read<settings::ChestStoreSettingsContainer>(loader.ChestStoreSettingsJson(), "ChestStoreSettingsJson");
  dailyDealsStoreSettingsContainer_ =
      Read<DailyStoreSettingsContainer>(loader.DailyDealsStoreSettingsJson(), "DailyDealsStoreSettingsJson");
  offersStoreSettingsContainer_ =
      Read<settings::OffersStoreSettingsContainer>(loader.OffersStoreSettingsJson(), "OffersStoreSettingsJson");
  offerPopupSettingsContainer_ =
      Read<settings::OfferPopupSettingsContainer>(loader.OfferPopupSettingsJson(), "OfferPopupSettingsJson");
  rewardShopStoreSettingsContainer_ = Read<settings::RewardShopStoreSettingsContainer>(
      loader.RewardShopStoreSettingsJson(), "RewardShopStoreSettingsJson");
  piggyBankStoreSettingsContainer_ =
      Read<DefaultStoreSettingsContainer>(loader.PiggyBankStoreSettingsJson(), "PiggyBankStoreSettingsJson");
  Log(*result,
      {softCurrencyStoreSettingsContainer_.get(), hardCurrencyStoreSettingsContainer_.get(),
       chestStoreSettingsContainer_.get(), dailyDealsStoreSettingsContainer_.get(), offersStoreSettingsContainer_.get(),
       offerPopupSettingsContainer_.get(), rewardShopStoreSettingsContainer_.get()});
}

// Parses an optional text without failing the load. A null result tells the caller to carry on
// with the regular settings; alias and fullTypeName serve the log message alone.
template <class T>
std::shared_ptr<T> ExternalGameSettingsService::TryGetContainerFromJson(const std::optional<std::string>& text,
                                                                        std::string_view alias,
                                                                        std::string_view fullTypeName) {
  // No value and an empty string both mean that no override is set, and neither is logged.
  if (!text || text->empty()) return nullptr;
  try {
    // Only SettingsJsonException is absorbed. Another exception type passes through and ends the
    // load in LoadSettings.
    return DeserializeSettings<T>(*text);
  } catch (const SettingsJsonException& error) {
    // The exception is built to be logged and is not thrown; it wraps the parser's message with
    // the alias, which tells which override was bad.
    engine::LogException(ExternalSettingsException(
        engine::Format("Cannot parse container '{0}' of type '{1}'. Error message: '{2}'", std::string(alias),
                       std::string(fullTypeName), std::string(error.what()))));
    return nullptr;
  }
}

// prefs_ exists only once InitializeService has run. Before that a temporary reads the same key,
// so the answer does not depend on the order of calls.
bool ExternalGameSettingsService::ForceBuiltInSettings() const {
  return prefs_ ? prefs_->ForceBuiltIn() : ExternalGameSettingsPrefs().ForceBuiltIn();
}

// Throws for either value, so the saved flag cannot be changed through this service.
void ExternalGameSettingsService::SetForceBuiltInSettings(bool /*value*/) {
  throw ExternalSettingsException("Trying to modify ForceBuiltIn value. This is not allowed in release builds");
}

// Turns a container that is not loaded into an exception carrying the getter's name. The reference
// points into the shared object, so do not hold it across another load, which replaces the member.
template <class T>
const T& ExternalGameSettingsService::Require(const std::shared_ptr<T>& container, std::string_view name) {
  if (!container) throw ExternalSettingsException(std::string(name) + " is null");
  return *container;
}

// This getter and the ones that follow go through Require. They work as soon as their own text has
// been read, even before the completion callback, and throw until then.
const ProgressionSettingsContainer& ExternalGameSettingsService::ProgressionSettings() const {
  return Require(progressionSettingsContainer_, "ProgressionSettings");
}
const BonusBoxGeneralSettingsContainer& ExternalGameSettingsService::BonusBoxGeneralSettings() const {
  return Require(bonusBoxGeneralSettingsContainer_, "BonusBoxGeneralSettings");
}
const BonusBoxSpawnSettingsContainer& ExternalGameSettingsService::BonusBoxSpawnSettings() const {
  return Require(bonusBoxSpawnSettingsContainer_, "BonusBoxSpawnSettings");
}
const MatchmakingPresetsContainer& ExternalGameSettingsService::MatchmakingPresetsContainer() const {
  return Require(matchmakingPresetsContainer_, "MatchmakingPresetsContainer");
}
const MatchmakingIntroPresetsContainer& ExternalGameSettingsService::MatchmakingIntroPresetsContainer() const {
  return Require(matchmakingIntroPresetsContainer_, "MatchmakingIntroPresetsContainer");
}
// Returns the same type as EquipmentUpgradePricesContainer, so a caller that picks the wrong one
// gets valid but unrelated prices.
const UpgradePricesContainer& ExternalGameSettingsService::WeaponUpgradePricesContainer() const {
  return Require(weaponUpgradePricesContainer_, "WeaponUpgradePricesContainer");
}
const UpgradePricesContainer& ExternalGameSettingsService::EquipmentUpgradePricesContainer() const {
  return Require(equipmentUpgradePricesContainer_, "EquipmentUpgradePricesContainer");
}
const UpgradeRarityConfigsContainer& ExternalGameSettingsService::WeaponRarityConfigsContainer() const {
  return Require(weaponRarityConfigsContainer_, "WeaponRarityConfigsContainer");
}
const UpgradeRarityConfigsContainer& ExternalGameSettingsService::EquipmentRarityConfigsContainer() const {
  return Require(equipmentRarityConfigsContainer_, "EquipmentRarityConfigsContainer");
}
const WeaponsUpgradeInfoContainer& ExternalGameSettingsService::WeaponsUpgradeInfoContainer() const {
  return Require(weaponsUpgradeInfoContainer_, "WeaponsUpgradeInfoContainer");
}
const TanksUpgradeContainer& ExternalGameSettingsService::TanksUpgradeContainer() const {
  return Require(tanksUpgradeContainer_, "TanksUpgradeContainer");
}
const PromotionContainer& ExternalGameSettingsService::PromotionContainer() const {
  return Require(promotionContainer_, "PromotionContainer");
}
const MatchmakingLevelOverridesContainer& ExternalGameSettingsService::MatchmakingLevelOverridesContainer() const {
  return Require(matchmakingLevelOverridesContainer_, "MatchmakingLevelOverridesContainer");
}
// The store group is read last, so after a failure in any earlier group of a first load this and
// the other store getters throw.
const DefaultStoreSettingsContainer& ExternalGameSettingsService::SoftCurrencyStoreSettingsContainer() const {
  return Require(softCurrencyStoreSettingsContainer_, "SoftCurrencyStoreSettingsContainer");
}
// Holds either the A/B override or the loaded text; the caller cannot tell which from the result.
const DefaultStoreSettingsContainer& ExternalGameSettingsService::HardCurrencyStoreSettingsContainer() const {
  return Require(hardCurrencyStoreSettingsContainer_, "HardCurrencyStoreSettingsContainer");
}
const DefaultStoreSettingsContainer& ExternalGameSettingsService::TicketsCurrencyStoreSettingsContainer() const {
  return Require(ticketsCurrencyStoreSettingsContainer_, "TicketsCurrencyStoreSettingsContainer");
}
const DefaultStoreSettingsContainer& ExternalGameSettingsService::SkinsStoreSettingsContainer() const {
  return Require(skinsCurrencyStoreSettingsContainer_, "SkinsStoreSettingsContainer");
}
const ChestStoreSettingsContainer& ExternalGameSettingsService::ChestStoreSettingsContainer() const {
  return Require(chestStoreSettingsContainer_, "ChestStoreSettingsContainer");
}
const DailyStoreSettingsContainer& ExternalGameSettingsService::DailyDealsStoreSettingsContainer() const {
  return Require(dailyDealsStoreSettingsContainer_, "DailyDealsStoreSettingsContainer");
}
const OffersStoreSettingsContainer& ExternalGameSettingsService::OffersStoreSettingsContainer() const {
  return Require(offersStoreSettingsContainer_, "OffersStoreSettingsContainer");
}
const RewardShopStoreSettingsContainer& ExternalGameSettingsService::RewardShopStoreSettingsContainer() const {
  return Require(rewardShopStoreSettingsContainer_, "RewardShopStoreSettingsContainer");
}
const OfferPopupSettingsContainer& ExternalGameSettingsService::OfferPopupSettingsContainer() const {
  return Require(offerPopupSettingsContainer_, "OfferPopupSettingsContainer");
}
const DefaultStoreSettingsContainer& ExternalGameSettingsService::PiggyBankStoreSettingsContainer() const {
  return Require(piggyBankStoreSettingsContainer_, "PiggyBankStoreSettingsContainer");
}
// The modes group is fourth in the order, so these four containers depend on the common, balance
// and economic groups having succeeded.
const GameModeRewardsContainer& ExternalGameSettingsService::GameModeRewardsContainer() const {
  return Require(gameModeRewardsContainer_, "GameModeRewardsContainer");
}
const CampaignLevelConfigsContainer& ExternalGameSettingsService::CampaignLevelConfigsContainer() const {
  return Require(campaignLevelConfigsContainer_, "CampaignLevelConfigsContainer");
}
const CommonLevelConfigsContainer& ExternalGameSettingsService::CommonLevelConfigsContainer() const {
  return Require(commonLevelConfigsContainer_, "CommonLevelConfigsContainer");
}
const CompetitionLevelConfigsContainer& ExternalGameSettingsService::CompetitionLevelConfigsContainer() const {
  return Require(competitionLevelConfigsContainer_, "CompetitionLevelConfigsContainer");
}
const BoosterSettingsContainer& ExternalGameSettingsService::BoosterSettingsContainer() const {
  return Require(boosterSettingsContainer_, "BoosterSettingsContainer");
}
const BoosterPriceSettingsContainer& ExternalGameSettingsService::BoosterPriceSettingsContainer() const {
  return Require(boosterPriceSettingsContainer_, "BoosterPriceSettingsContainer");
}
const CommandersUpgradeContainer& ExternalGameSettingsService::CommandersUpgradeContainer() const {
  return Require(commandersUpgradeContainer_, "CommandersUpgradeContainer");
}
const TournamentSettingsContainer& ExternalGameSettingsService::TournamentSettingsContainer() const {
  return Require(tournamentSettingsContainer_, "TournamentSettingsContainer");
}
const QuestsSettingsContainer& ExternalGameSettingsService::QuestsSettingsContainer() const {
  return Require(questsSettingsContainer_, "QuestsSettingsContainer");
}
const QuestsContainer& ExternalGameSettingsService::QuestsContainer() const {
  return Require(questsContainer_, "QuestsContainer");
}
// Shares its type with the tank promotion multipliers below; the name passed to Require is what
// tells the two apart in an error.
const UpgradeMultiplierContainer& ExternalGameSettingsService::CommanderLevelUpgradeMultiplierContainer() const {
  return Require(commanderLevelUpgradeMultiplierContainer_, "CommanderLevelUpgradeMultiplierContainer");
}
const UpgradeMultiplierContainer& ExternalGameSettingsService::TankPromotionUpgradeMultiplierContainer() const {
  return Require(tankPromotionUpgradeMultiplierContainer_, "TankPromotionUpgradeMultiplierContainer");
}
const EquipmentConfigsContainer& ExternalGameSettingsService::EquipmentConfigsContainer() const {
  return Require(equipmentConfigsContainer_, "EquipmentConfigsContainer");
}
const DailyRewardSettingsContainer& ExternalGameSettingsService::DailyRewardSettingsContainer() const {
  return Require(dailyRewardSettingsContainer_, "DailyRewardSettingsContainer");
}
const PiggyBankSettings& ExternalGameSettingsService::PiggyBankSettings() const {
  return Require(piggyBankSettings_, "PiggyBankSettings");
}
const ExternalLuckyRouletteConfigsContainer& ExternalGameSettingsService::LuckyRouletteConfigsContainer() const {
  return Require(luckyRouletteConfigsContainer_, "LuckyRouletteConfigsContainer");
}

namespace {

// The record under `id` in a container's "Configs", with its id set and validated.
template <class Container>
auto& FindConfig(const std::shared_ptr<Container>& container, const std::string& id, const std::string& missing) {
  // A container that is not loaded, one without Configs and an unknown id all give the caller's
  // message, so the message does not show which of them happened.
  if (!container || !container->Configs()) throw ExternalSettingsException(missing);
  auto found = container->Configs()->find(id);
  if (found == container->Configs()->end()) throw ExternalSettingsException(missing);
  // The id is the map key, so it is copied into the record before ValidateId looks at it. This
  // repeats at each lookup and writes into the container, which is why the lookup is not const.
  found->second.SetId(found->first);
  found->second.ValidateId();
  // Refers to the record inside the container's map, so it stays usable only while that container
  // is alive and keeps the entry.
  return found->second;
}

}  // namespace

// The dev flag picks the container and nothing else. An id missing from the dev set throws and
// does not fall back to the regular set.
const ExternalWeaponSettings& ExternalGameSettingsService::GetWeaponSettings(const std::string& weaponId,
                                                                             bool useDevSettings) {
  return FindConfig(useDevSettings ? devWeaponSettingsContainer_ : weaponSettingsContainer_, weaponId,
                    "Settings for weapon '" + weaponId + "' not found.");
}

const ExternalWeaponConfig& ExternalGameSettingsService::GetWeaponConfig(const std::string& weaponId,
                                                                         bool useDevSettings) {
  return FindConfig(useDevSettings ? devWeaponConfigsContainer_ : weaponConfigsContainer_, weaponId,
                    "Config for weapon '" + weaponId + "' not found.");
}

// Takes the same path as the weapon lookups, so the returned record has its id set and checked on
// the way out.
const ExternalTankConfig& ExternalGameSettingsService::GetTankConfig(const std::string& tankId, bool useDevSettings) {
  return FindConfig(useDevSettings ? devTankConfigsContainer_ : tankConfigsContainer_, tankId,
                    "Config for tank '" + tankId + "' not found.");
}

// Does not use FindConfig because pools are kept in ListsJson and need two checks beyond the id.
const ExternalPoolItemsConfig& ExternalGameSettingsService::GetPoolItems(const std::string& poolId,
                                                                         bool useDevSettings) {
  const auto& container = useDevSettings ? devPoolItemsContainer_ : poolItemsContainer_;
  const std::string missing = "Items list for pool '" + poolId + "' not found.";
  if (!container || !container->ListsJson) throw ExternalSettingsException(missing);
  auto found = container->ListsJson->find(poolId);
  if (found == container->ListsJson->end()) throw ExternalSettingsException(missing);
  // The id goes in first so that the checks after it work on a record that already knows its pool.
  found->second.SetId(found->first);
  found->second.ValidateId();
  // Drop size and items are checked at lookup, so the checks see the pool as an A/B override has
  // left it.
  found->second.ValidateDropSize();
  found->second.ValidateItems();
  return found->second;
}

// Returns null for a type that was not read instead of throwing as the lookups above do, so the
// caller has to check. The pointer does not own the container and goes stale when the balance
// group is loaded again.
BaseExternalSettingsContainer* ExternalGameSettingsService::FindVehicleConfigsContainer(VehicleType type,
                                                                                        bool useDevSettings) {
  auto& containers = useDevSettings ? devVehicleConfigsContainers_ : vehicleConfigsContainers_;
  // Uses find because operator[] would insert an empty entry for an unknown type, and
  // LoadBalanceSettings takes any entry to mean already read.
  auto found = containers.find(type);
  return found == containers.end() ? nullptr : found->second.get();
}

}  // namespace quillmoor::settings
