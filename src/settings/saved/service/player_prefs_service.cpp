/*
 * Creates the prefs objects of the saved state one after another and keeps them in the service's
 * members. Two of them take something from other services, the statistics manager and the
 * progression settings; the rest are built without arguments. A step name is set ahead of each
 * creation, so a failure can be logged with the name of the object that caused it. The run ends in
 * the error callback after a std::exception, otherwise in the completion callback.
 */
#include "settings/saved/service/player_prefs_service.h"

#include <exception>

#include "engine/core/log.h"
#include "framework/container/services.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::settings {

void PlayerPrefsService::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                           ErrorCallback onErrorCallback) {
  // Declared outside the try, because the catch block reads it.
  const char* step = "";
  try {
    // Fetched inside the try, so a std::exception from the lookup also ends in the error callback.
    // It comes before the first object, so no member has been replaced when it throws.
    auto settingsService = framework::Services::GetRequiredService<IExternalGameSettingsService>();
    // The name is set before its object is made; set afterwards, the log would name the previous
    // object instead.
    step = "CommonPrefs";
    Common_ = std::make_shared<::quillmoor::settings::CommonPrefs>(framework::Services::StatisticsManager());
    step = "SoftCurrencyPrefs";
    SoftCurrency_ = std::make_shared<::quillmoor::settings::SoftCurrencyPrefs>();
    step = "HardCurrencyPrefs";
    HardCurrency_ = std::make_shared<::quillmoor::settings::HardCurrencyPrefs>();
    step = "TimerPrefs";
    Timer_ = std::make_shared<::quillmoor::settings::TimerPrefs>();
    step = "CheatsPrefs";
    Cheats_ = std::make_shared<::quillmoor::settings::CheatsPrefs>();
    step = "TankPrefs";
    Tank_ = std::make_shared<::quillmoor::settings::TankPrefs>();
    step = "WeaponPrefs";
    Weapon_ = std::make_shared<::quillmoor::settings::WeaponPrefs>();
    step = "BattleStatisticPrefs";
    BattleStatistic_ = std::make_shared<::quillmoor::settings::BattleStatisticPrefs>();
    step = "ProgressionPrefs";
    // The constructor reads the four medal limits once and keeps them, so the progression settings
    // have to be loaded by now.
    Progression_ = std::make_shared<::quillmoor::settings::ProgressionPrefs>(settingsService->ProgressionSettings());
    step = "AdsPopupPrefs";
    AdsPopup_ = std::make_shared<::quillmoor::settings::AdsPopupPrefs>();
    step = "AdsPrefs";
    Ads_ = std::make_shared<::quillmoor::settings::AdsPrefs>();
    step = "ResultScreenPrefs";
    ResultScreen_ = std::make_shared<::quillmoor::settings::ResultScreenPrefs>();
    step = "RewardPoolPrefs";
    RewardPool_ = std::make_shared<::quillmoor::settings::RewardPoolPrefs>();
    step = "TankSelectionScreenPrefs";
    TankSelectionScreen_ = std::make_shared<::quillmoor::settings::TankSelectionScreenPrefs>();
    step = "TutorialPrefs";
    Tutorial_ = std::make_shared<::quillmoor::settings::TutorialPrefs>();
    step = "MatchmakingPrefs";
    MatchmakingPrefs_ = std::make_shared<::quillmoor::settings::MatchmakingPrefs>();
    step = "StorePrefs";
    Store_ = std::make_shared<::quillmoor::settings::StorePrefs>();
    step = "ExperienceBookPrefs";
    ExperienceBookPrefs_ = std::make_shared<::quillmoor::settings::ExperienceBookPrefs>();
    step = "RandomInsanityModePrefs";
    RandomInsanityModePrefs_ = std::make_shared<::quillmoor::settings::RandomInsanityModePrefs>();
    step = "CampaignModePrefs";
    CampaignModePrefs_ = std::make_shared<::quillmoor::settings::CampaignModePrefs>();
    step = "CommonModePrefs";
    CommonModePrefs_ = std::make_shared<::quillmoor::settings::CommonModePrefs>();
    step = "CompetitionModePrefs";
    CompetitionModePrefs_ = std::make_shared<::quillmoor::settings::CompetitionModePrefs>();
    step = "VersusFriendModePrefs";
    // Constructing it only builds the key; the saved record is read later, on each CachedData
    // call.
    VersusFriendModePrefs_ = std::make_shared<::quillmoor::settings::VersusFriendModePrefs>();
    step = "BoostersPrefs";
    Boosters_ = std::make_shared<::quillmoor::settings::BoostersPrefs>();
    step = "ChargesPrefs";
    ChargesPrefs_ = std::make_shared<::quillmoor::settings::ChargesPrefs>();
    step = "QuestsPrefs";
    Quests_ = std::make_shared<::quillmoor::settings::QuestsPrefs>();
    step = "CommanderPrefs";
    Commander_ = std::make_shared<::quillmoor::settings::CommanderPrefs>();
    step = "InventoryPrefs";
    InventoryPrefs_ = std::make_shared<::quillmoor::settings::InventoryPrefs>();
    step = "TournamentPrefs";
    // Its last added points start at 0 with this new object, while the saved points carry on.
    Tournament_ = std::make_shared<::quillmoor::settings::TournamentPrefs>();
    step = "PlayerProfilePrefs";
    PlayerProfile_ = std::make_shared<::quillmoor::settings::PlayerProfilePrefs>();
    step = "AdChestPrefs";
    AdChestPrefs_ = std::make_shared<::quillmoor::settings::AdChestPrefs>();
    step = "DailyRewardPrefs";
    DailyRewardPrefs_ = std::make_shared<::quillmoor::settings::DailyRewardPrefs>();
    step = "LocalPushNotificationPrefs";
    NotificationPrefs_ = std::make_shared<::quillmoor::settings::LocalPushNotificationPrefs>();
    step = "LevelPrefs";
    LevelPrefs_ = std::make_shared<::quillmoor::settings::LevelPrefs>();
    step = "AdTicketsPrefs";
    AdTicketsPrefs_ = std::make_shared<::quillmoor::settings::AdTicketsPrefs>();
    step = "PiggyBankPrefs";
    PiggyBankPrefs_ = std::make_shared<::quillmoor::settings::PiggyBankPrefs>();
  } catch (const std::exception& error) {
    // Reported, not thrown: an exception here would unwind through the previous service's
    // completion and leave half of the saved state unmade without a word.
    engine::LogError(std::string("Saved state: cannot create ") + step + ": " + error.what());
    // Members made before the failing one stay set and the later ones are left as they were, so
    // after this callback the service may hold only part of the saved state.
    if (onErrorCallback) onErrorCallback(this, framework::InitializationStatus::Failed);
    return;
  }
  // Called outside the try, so an exception from the callback goes on to the caller and isn't
  // logged as a failed creation or followed by the error callback.
  if (onCompleteCallback) onCompleteCallback();
}

}  // namespace quillmoor::settings
