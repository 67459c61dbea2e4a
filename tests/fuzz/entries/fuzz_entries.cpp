/*
 * Feeds arbitrary text to the parsers for settings, templates, scenes, AI configs and saved state,
 * and reports whether each accepted it. For the text parsers, the exceptions that stand for bad
 * input become Outcome::Refused, while any other exception leaves the function and reaches the
 * caller. ReadAnyInput is the single entry for raw bytes: its first byte picks one of the other
 * readers and the rest is the text. Prepare has to run first, because the saved-state path builds
 * a settings service from the content root. That path also shares process-wide state: services
 * registered once, and the store that CustomPlayerPrefs points to.
 */
#include "fuzz/entries/fuzz_entries.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "battle/vehicles/ai/ai_configs.h"
#include "engine/core/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_internal.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "framework/container/services.h"
#include "framework/module_services/statistics_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "game/startup/game_startup.h"
#include "settings/bonus_boxes/bonus_box_settings_containers.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/boosters/lucky_roulette_configs_container.h"
#include "settings/boosters/promotion_container.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "settings/conventions/settings_reader.h"
#include "settings/economy/commanders_upgrade_container.h"
#include "settings/economy/equipment_configs_container.h"
#include "settings/economy/upgrade_multiplier_container.h"
#include "settings/economy/upgrade_prices_container.h"
#include "settings/economy/upgrade_rarity_configs_container.h"
#include "settings/levels/common_level_configs_container.h"
#include "settings/matchmaking/matchmaking_intro_presets_container.h"
#include "settings/matchmaking/matchmaking_level_overrides_container.h"
#include "settings/matchmaking/matchmaking_presets_deserializer.h"
#include "settings/progression/daily_reward_settings_container.h"
#include "settings/progression/piggy_bank_settings.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/quests/quests_settings_container.h"
#include "settings/rewards/game_mode_rewards_container.h"
#include "settings/rewards/pool_items_container.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service.h"
#include "settings/store/store_settings_containers.h"
#include "settings/tournament/tournament_settings_container.h"
#include "settings/vehicles/tanks_upgrade_container.h"
#include "settings/vehicles/vehicle_configs_containers.h"
#include "settings/weapons/weapon_configs_container.h"
#include "settings/weapons/weapon_settings_container.h"
#include "settings/weapons/weapons_upgrade_info_container.h"

namespace quillmoor::fuzz {
namespace {

using SettingsRead = std::function<void(std::string_view)>;

// Hides the settings type behind one signature so that all readers fit in one map. The parsed
// result is dropped, as the callers only need to know whether parsing threw.
template <class T>
SettingsRead Container() {
  return [](std::string_view text) { (void)settings::DeserializeSettings<T>(text); };
}

// Built on the first call and then shared, so iterators from separate calls belong to the same map
// and can be compared. The map keeps its keys sorted, and ReadAnyInput picks readers by that
// position: a new entry shifts the number of each one after it, and stored inputs that begin with
// the same byte then reach a different reader.
const std::map<std::string, SettingsRead>& SettingsReaders() {
  using namespace settings;
  static const std::map<std::string, SettingsRead> readers = {
      {"Balance/BoosterPriceSettings.json", Container<BoosterPriceSettingsContainer>()},
      {"Balance/BoosterSettings.json", Container<BoosterSettingsContainer>()},
      {"Balance/CommanderLevelUpgradeMultipliers.json", Container<UpgradeMultiplierContainer>()},
      {"Balance/EquipmentConfigs.json", Container<EquipmentConfigsContainer>()},
      {"Balance/Quests.json", Container<QuestsContainer>()},
      {"Balance/QuestsSettings.json", Container<QuestsSettingsContainer>()},
      {"Balance/TankConfigs.json", Container<TankConfigsContainer>()},
      {"Balance/TankPromotionUpgradeMultipliers.json", Container<UpgradeMultiplierContainer>()},
      {"Balance/WeaponConfigs.json", Container<WeaponConfigsContainer>()},
      {"Balance/WeaponSettings.json", Container<WeaponSettingsContainer>()},
      {"Balance/WeaponsInfo.json", Container<WeaponsUpgradeInfoContainer>()},
      {"Common/BonusBoxGeneralSettings.json", Container<BonusBoxGeneralSettingsContainer>()},
      {"Common/BonusBoxSpawnSettings.json", Container<BonusBoxSpawnSettingsContainer>()},
      {"Common/MatchmakingIntroPresets.json", Container<MatchmakingIntroPresetsContainer>()},
      {"Common/MatchmakingLevelOverrides.json", Container<MatchmakingLevelOverridesContainer>()},
      {"Common/MatchmakingPresets.json",
       [](std::string_view text) { (void)MatchmakingPresetsContainerDeserializer().Deserialize(text); }},
      {"Economic/CommandersUpgradeSettings.json", Container<CommandersUpgradeContainer>()},
      {"Economic/ContentRewards.json", Container<PoolItemsContainer>()},
      {"Economic/DailyReward.json", Container<DailyRewardSettingsContainer>()},
      {"Economic/EquipmentRarityConfigs.json", Container<UpgradeRarityConfigsContainer>()},
      {"Economic/EquipmentUpgradePrices.json", Container<UpgradePricesContainer>()},
      {"Economic/LuckyRoulette.json", Container<ExternalLuckyRouletteConfigsContainer>()},
      {"Economic/PiggyBank.json", Container<PiggyBankSettings>()},
      {"Economic/ProgressionSettings.json", Container<ProgressionSettingsContainer>()},
      {"Economic/Promotion.json", Container<PromotionContainer>()},
      {"Economic/TanksUpgradeSettings.json", Container<TanksUpgradeContainer>()},
      {"Economic/Tournament.json", Container<TournamentSettingsContainer>()},
      {"Economic/WeaponRarityConfigs.json", Container<UpgradeRarityConfigsContainer>()},
      {"Economic/WeaponUpgradePrices.json", Container<UpgradePricesContainer>()},
      {"Modes/CampaignLevelConfigs.json", Container<CampaignLevelConfigsContainer>()},
      {"Modes/CommonLevelConfigs.json", Container<CommonLevelConfigsContainer>()},
      {"Modes/CompetitionLevelConfigs.json", Container<CompetitionLevelConfigsContainer>()},
      {"Modes/GameModeRewards.json", Container<GameModeRewardsContainer>()},
      {"Store/ChestStoreSettings.json", Container<ChestStoreSettingsContainer>()},
      {"Store/DailyDealsStoreSettings.json", Container<DailyStoreSettingsContainer>()},
      {"Store/HardCurrencyStoreSettings.json", Container<DefaultStoreSettingsContainer>()},
      {"Store/OfferPopupSettings.json", Container<OfferPopupSettingsContainer>()},
      {"Store/OffersStoreSettings.json", Container<OffersStoreSettingsContainer>()},
      {"Store/RewardShopStoreSettings.json", Container<RewardShopStoreSettingsContainer>()},
      {"Store/SoftCurrencyStoreSettings.json", Container<DefaultStoreSettingsContainer>()},
  };
  return readers;
}

// The settings service and statistics manager the saved-state components ask for, as the
// start-up queue leaves them.
void RegisterStartedServices() {
  // The initializer of a function-local static runs once, so repeated calls from SeedSavedState
  // and ReadSavedState register the services a single time. If it throws, the static stays unset
  // and the next call tries again.
  static const bool done = [] {
    // Takes the content root as it is at this moment. Calling Prepare later with another directory
    // does not rebuild this service.
    auto settingsService = std::make_shared<settings::ExternalGameSettingsService>(engine::GetContentRoot());
    settingsService->InitializeService(framework::Services::Container(), nullptr, nullptr);
    framework::Services::CreateServiceSingleton<settings::IExternalGameSettingsService,
                                                settings::ExternalGameSettingsService>(settingsService);
    framework::Services::CreateServiceSingleton<framework::IStatisticsManager, framework::StatisticsManager>(
        std::make_shared<framework::StatisticsManager>());
    return true;
  }();
  (void)done;
}

// Only the field that matches the kind is written: an Int entry uses number and ignores real and
// text.
void Fill(engine::PreferencesStore& store, const std::vector<SavedValue>& values) {
  for (const auto& value : values) {
    switch (value.kind) {
      case SavedValue::Kind::Int: store.SetInt(value.key, value.number); break;
      case SavedValue::Kind::Float: store.SetFloat(value.key, value.real); break;
      case SavedValue::Kind::String: store.SetString(value.key, value.text); break;
    }
  }
}

// Starts the components and reads through the ones whose values are records or lists.
void StartAndRead(bool play) {
  // With play set, some progress is written first, so that a run on an empty store leaves values
  // behind to collect. Without it, the same getters run over whatever the store already holds.
  auto service = std::make_shared<settings::PlayerPrefsService>();
  bool failed = false;
  service->InitializeService(
      framework::Services::Container(), nullptr,
      [&](framework::IInitializableService*, framework::InitializationStatus) { failed = true; });
  // The callback above ignores its status argument, so being called at all counts as failure. The
  // exception is a logic_error, which no function here turns into Refused, so a failed start
  // reaches the caller.
  if (failed || !service->IsInitialized()) throw std::logic_error("the saved-state components could not start");
  if (play) {
    service->SoftCurrency()->AddCurrency(250, "test", true, false);
    service->HardCurrency()->AddCurrency(7, "test", true, false);
    // The same id is used for the cards and the battle result below and for the card count read at
    // the end, so that read meets a value written here.
    service->Tank()->SetCurrentTankId("bruno");
    service->Tank()->AddTankCards("bruno", 12);
    service->BattleStatistic()->IncrementBattleStatistics("bruno", settings::LevelResultType::Success,
                                                          settings::LevelType::Common);
    service->LevelPrefs()->AddNewColorScheme("green_meadow");
  }
  (void)service->SoftCurrency()->CurrencyCount();
  (void)service->HardCurrency()->CurrencyCount();
  (void)service->Tank()->GetCurrentTankId("vask");
  (void)service->Tank()->GetTankCardsCount("bruno");
  (void)service->BattleStatistic()->TotalBattlesWon();
  (void)service->BattleStatistic()->GetTotalBattlesCountByLevelType(settings::LevelType::Common);
  (void)service->Quests()->GetCurrentQuestIds();
}

}  // namespace

void Prepare(const std::filesystem::path& contentDir) {
  engine::SetContentRoot(contentDir);
  game::RegisterGameComponents();
}

std::vector<std::string> SettingsTextNames() {
  std::vector<std::string> names;
  for (const auto& [name, unused] : SettingsReaders()) names.push_back(name);
  return names;
}

// An unknown name is a mistake of the caller and not bad input, so it throws instead of returning
// Refused. Names must match a key from SettingsTextNames exactly, folder and extension included.
Outcome ReadSettingsText(std::string_view name, std::string_view text) {
  const auto found = SettingsReaders().find(std::string(name));
  if (found == SettingsReaders().end()) throw std::logic_error("no reader for " + std::string(name));
  // Only these two exception types mean that the text was turned down. Catching more broadly would
  // hide other failures behind an ordinary Refused.
  try {
    found->second(text);
    return Outcome::Read;
  } catch (const settings::SettingsJsonException&) {
    return Outcome::Refused;
  } catch (const settings::ExternalSettingsException&) {
    return Outcome::Refused;
  }
}

Outcome ReadTemplateText(std::string_view text) {
  try {
    const auto json = engine::ParseContentJson(text, "fuzzed template");
    // The object is built and then written back out, so text that parses but yields an object that
    // cannot be serialized is covered as well. A ContentError from any of the three steps gives
    // Refused.
    auto root = engine::DeserializeObject(json, "fuzzed template");
    (void)engine::SerializeObject(*root);
    return Outcome::Read;
  } catch (const engine::ContentError&) {
    return Outcome::Refused;
  }
}

Outcome ReadAiConfigsText(std::string_view text) {
  try {
    (void)vehicles::ReadAiConfigsContainers(engine::ParseContentJson(text, "fuzzed AI configs"), "fuzzed AI configs");
    return Outcome::Read;
  } catch (const engine::ContentError&) {
    return Outcome::Refused;
  }
}

Outcome ReadSceneText(std::string_view text, const std::filesystem::path& scratchFile) {
  // The scene reader takes a path, so the text goes through a file. The stream is a temporary that
  // is destroyed at the end of this statement, which flushes and closes the file before it is
  // read. Binary mode keeps line ends unchanged, and trunc drops the tail of a longer earlier
  // input. Callers running at the same time need different scratch files.
  std::ofstream(scratchFile, std::ios::binary | std::ios::trunc).write(text.data(),
                                                                       static_cast<std::streamsize>(text.size()));
  try {
    std::string name;
    (void)engine::ReadSceneFile(scratchFile, name);
    return Outcome::Read;
  } catch (const engine::ContentError&) {
    return Outcome::Refused;
  }
}

// Plays a little on an empty store and returns all that was saved, giving ReadAnyInput a realistic
// state to alter.
std::vector<SavedValue> SeedSavedState() {
  RegisterStartedServices();
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  StartAndRead(true);
  framework::CustomPlayerPrefs::SetStore(nullptr);
  std::vector<SavedValue> values;
  for (const auto& key : store.Keys()) {
    SavedValue value;
    value.key = key;
    switch (store.GetKind(key)) {
      case engine::PreferenceKind::Int:
        value.kind = SavedValue::Kind::Int;
        value.number = store.GetInt(key);
        break;
      case engine::PreferenceKind::Float:
        value.kind = SavedValue::Kind::Float;
        value.real = store.GetFloat(key);
        break;
      // Sets only the text and leaves kind at the initial value that SavedValue gives it, so this
      // branch relies on that value being String.
      default: value.text = store.GetString(key); break;
    }
    values.push_back(std::move(value));
  }
  return values;
}

// Has no Refused result: a state that cannot be started or read ends in an exception.
Outcome ReadSavedState(const std::vector<SavedValue>& values) {
  RegisterStartedServices();
  engine::PreferencesStore store;
  Fill(store, values);
  framework::CustomPlayerPrefs::SetStore(&store);
  try {
    StartAndRead(false);
  } catch (...) {
    // The store is a local variable, so the shared pointer must be cleared on this path too, or it
    // would point to a destroyed object once the exception leaves. The bare throw passes on the
    // original exception unchanged.
    framework::CustomPlayerPrefs::SetStore(nullptr);
    throw;
  }
  framework::CustomPlayerPrefs::SetStore(nullptr);
  return Outcome::Read;
}

Outcome ReadAnyInput(const std::uint8_t* data, std::size_t size, const std::filesystem::path& scratchFile) {
  // Without a first byte there is nothing to choose a reader by. A single byte is enough: size - 1
  // is then 0 and the chosen reader gets an empty text.
  if (size == 0) return Outcome::Refused;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto names = SettingsTextNames();
  // The 40 settings readers come first, then four more choices, 44 in all. Byte 0 selects the
  // first settings name, 84 gives 84 % 44 = 40 and so the template reader, 41 is a scene, 42 the
  // AI configs, and 43 falls through to the saved state.
  const std::size_t choice = data[0] % (names.size() + 4);
  if (choice < names.size()) return ReadSettingsText(names[choice], text);
  if (choice == names.size()) return ReadTemplateText(text);
  if (choice == names.size() + 1) return ReadSceneText(text, scratchFile);
  if (choice == names.size() + 2) return ReadAiConfigsText(text);
  // A saved state whose first text value is the input.
  static const std::vector<SavedValue> seed = SeedSavedState();
  // Works on a copy, since the seed is built once and must stay unaltered for later inputs.
  auto values = seed;
  if (values.empty()) return Outcome::Refused;
  // The length of the text decides which value is replaced: with 10 saved values, a text of 23
  // bytes replaces the one at index 3. The same input therefore hits the same key each time, as
  // long as the seed is the same.
  auto& target = values[text.size() % values.size()];
  // Whatever kind the value had, it is stored as a string now, so a getter that expects a number
  // may meet text under its key.
  target.kind = SavedValue::Kind::String;
  target.text = std::string(text);
  return ReadSavedState(values);
}

}  // namespace quillmoor::fuzz
