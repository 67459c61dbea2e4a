#pragma once
// The game's settings as the other modules read them: one getter per JSON settings container
// (each throws ExternalSettingsException "<getter> is null" while its container is not loaded)
// and lookups by id.

#include <string>
#include <string_view>

#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "settings/bonus_boxes/bonus_box_settings_containers.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/boosters/lucky_roulette_configs_container.h"
#include "settings/boosters/promotion_container.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "settings/conventions/settings_conventions.h"
#include "settings/economy/commanders_upgrade_container.h"
#include "settings/economy/equipment_configs_container.h"
#include "settings/economy/upgrade_multiplier_container.h"
#include "settings/economy/upgrade_prices_container.h"
#include "settings/economy/upgrade_rarity_configs_container.h"
#include "settings/levels/common_level_configs_container.h"
#include "settings/matchmaking/matchmaking_intro_presets_container.h"
#include "settings/matchmaking/matchmaking_level_overrides_container.h"
#include "settings/matchmaking/matchmaking_presets_container.h"
#include "settings/progression/daily_reward_settings_container.h"
#include "settings/progression/piggy_bank_settings.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/quests/quests_settings_container.h"
#include "settings/rewards/game_mode_rewards_container.h"
#include "settings/rewards/pool_items_container.h"
#include "settings/store/store_settings_containers.h"
#include "settings/tournament/tournament_settings_container.h"
#include "settings/vehicles/tanks_upgrade_container.h"
#include "settings/vehicles/vehicle_configs_containers.h"
#include "settings/weapons/weapon_configs_container.h"
#include "settings/weapons/weapon_settings_container.h"
#include "settings/weapons/weapons_upgrade_info_container.h"

namespace quillmoor::settings {

class IExternalGameSettingsService {
 public:
  virtual ~IExternalGameSettingsService() = default;

  // The saved switch; the setter always throws (the built-in texts cannot be turned off).
  virtual bool ForceBuiltInSettings() const = 0;
  virtual void SetForceBuiltInSettings(bool value) = 0;

  virtual const settings::ProgressionSettingsContainer& ProgressionSettings() const = 0;
  virtual const settings::BonusBoxGeneralSettingsContainer& BonusBoxGeneralSettings() const = 0;
  virtual const settings::BonusBoxSpawnSettingsContainer& BonusBoxSpawnSettings() const = 0;
  virtual const settings::MatchmakingPresetsContainer& MatchmakingPresetsContainer() const = 0;
  virtual const settings::MatchmakingIntroPresetsContainer& MatchmakingIntroPresetsContainer() const = 0;
  virtual const settings::UpgradePricesContainer& WeaponUpgradePricesContainer() const = 0;
  virtual const settings::UpgradePricesContainer& EquipmentUpgradePricesContainer() const = 0;
  virtual const settings::UpgradeRarityConfigsContainer& WeaponRarityConfigsContainer() const = 0;
  virtual const settings::UpgradeRarityConfigsContainer& EquipmentRarityConfigsContainer() const = 0;
  virtual const settings::WeaponsUpgradeInfoContainer& WeaponsUpgradeInfoContainer() const = 0;
  virtual const settings::TanksUpgradeContainer& TanksUpgradeContainer() const = 0;
  virtual const settings::PromotionContainer& PromotionContainer() const = 0;
  virtual const settings::MatchmakingLevelOverridesContainer& MatchmakingLevelOverridesContainer() const = 0;
  virtual const settings::DefaultStoreSettingsContainer& SoftCurrencyStoreSettingsContainer() const = 0;
  virtual const settings::DefaultStoreSettingsContainer& HardCurrencyStoreSettingsContainer() const = 0;
  virtual const settings::DefaultStoreSettingsContainer& TicketsCurrencyStoreSettingsContainer() const = 0;
  virtual const settings::DefaultStoreSettingsContainer& SkinsStoreSettingsContainer() const = 0;
  virtual const settings::ChestStoreSettingsContainer& ChestStoreSettingsContainer() const = 0;
  virtual const settings::DailyStoreSettingsContainer& DailyDealsStoreSettingsContainer() const = 0;
  virtual const settings::OffersStoreSettingsContainer& OffersStoreSettingsContainer() const = 0;
  virtual const settings::RewardShopStoreSettingsContainer& RewardShopStoreSettingsContainer() const = 0;
  virtual const settings::OfferPopupSettingsContainer& OfferPopupSettingsContainer() const = 0;
  virtual const settings::GameModeRewardsContainer& GameModeRewardsContainer() const = 0;
  virtual const settings::CampaignLevelConfigsContainer& CampaignLevelConfigsContainer() const = 0;
  virtual const settings::CommonLevelConfigsContainer& CommonLevelConfigsContainer() const = 0;
  virtual const settings::CompetitionLevelConfigsContainer& CompetitionLevelConfigsContainer() const = 0;
  virtual const settings::BoosterSettingsContainer& BoosterSettingsContainer() const = 0;
  virtual const settings::BoosterPriceSettingsContainer& BoosterPriceSettingsContainer() const = 0;
  virtual const settings::CommandersUpgradeContainer& CommandersUpgradeContainer() const = 0;
  virtual const settings::TournamentSettingsContainer& TournamentSettingsContainer() const = 0;
  virtual const settings::QuestsSettingsContainer& QuestsSettingsContainer() const = 0;
  virtual const settings::QuestsContainer& QuestsContainer() const = 0;
  virtual const settings::UpgradeMultiplierContainer& CommanderLevelUpgradeMultiplierContainer() const = 0;
  virtual const settings::UpgradeMultiplierContainer& TankPromotionUpgradeMultiplierContainer() const = 0;
  virtual const settings::EquipmentConfigsContainer& EquipmentConfigsContainer() const = 0;
  virtual const settings::DailyRewardSettingsContainer& DailyRewardSettingsContainer() const = 0;
  virtual const settings::PiggyBankSettings& PiggyBankSettings() const = 0;
  virtual const settings::DefaultStoreSettingsContainer& PiggyBankStoreSettingsContainer() const = 0;
  virtual const settings::ExternalLuckyRouletteConfigsContainer& LuckyRouletteConfigsContainer() const = 0;

  // Lookups by id: the record under the key, with its id set to the key and validated; the same
  // record object for every caller. Absent keys throw ExternalSettingsException.
  virtual const ExternalWeaponSettings& GetWeaponSettings(const std::string& weaponId, bool useDevSettings) = 0;
  virtual const ExternalWeaponConfig& GetWeaponConfig(const std::string& weaponId, bool useDevSettings) = 0;
  virtual const ExternalTankConfig& GetTankConfig(const std::string& tankId, bool useDevSettings) = 0;
  virtual const ExternalPoolItemsConfig& GetPoolItems(const std::string& poolId, bool useDevSettings) = 0;
  // The container of one vehicle kind, or nullptr when there is none.
  virtual BaseExternalSettingsContainer* FindVehicleConfigsContainer(VehicleType type, bool useDevSettings) = 0;

  // T one of ExternalTankConfig, ExternalFortConfig, ExternalKamikadzeConfig.
  template <class T>
  const T& GetVehicleConfig(VehicleType type, const std::string& id, bool useDevSettings) {
    auto* container =
        dynamic_cast<CustomVehicleConfigsContainer<T>*>(FindVehicleConfigsContainer(type, useDevSettings));
    if (container == nullptr || !container->Configs()) {
      throw ExternalSettingsException("Configs for vehicle type '" + engine::EnumToString(type) + "' not found.");
    }
    auto found = container->Configs()->find(id);
    if (found == container->Configs()->end()) {
      throw ExternalSettingsException("Config for vehicle '" + id + "' not found.");
    }
    found->second.SetId(found->first);
    found->second.ValidateId();
    return found->second;
  }
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::IExternalGameSettingsService, "Quillmoor.Settings",
                 "IExternalGameSettingsService");
