/*
 * Gives callers read access to the loaded settings without pulling in a single record definition.
 * Containers and records are only forward-declared, which is enough to pass references around;
 * code that reads a member must also include the header defining that type. Data leaves by two
 * routes: const getters return a whole container, and non-const lookups take a string key and
 * return one record. Vehicle records have a template of their own, which is only declared here.
 * The registration at the end sits outside the namespace and so spells the type in full.
 */
#pragma once
// The game's settings as the game-service facade hands them out: one getter per JSON settings
// container (each throws ExternalSettingsException "<getter> is null" while its container is not
// loaded) and lookups by id. settings/service/ implements it and holds the settings records.

#include <string>

#include "contracts/settings/enums.h"
#include "engine/core/type_id.h"

namespace quillmoor::settings {

// Reached only through the vehicle container finder, which returns it by plain pointer and not by
// const reference like the getters.
class BaseExternalSettingsContainer;
class BonusBoxGeneralSettingsContainer;
class BonusBoxSpawnSettingsContainer;
class BoosterPriceSettingsContainer;
class BoosterSettingsContainer;
class CampaignLevelConfigsContainer;
class ChestStoreSettingsContainer;
class CommandersUpgradeContainer;
class CommonLevelConfigsContainer;
class CompetitionLevelConfigsContainer;
class DailyRewardSettingsContainer;
class DailyStoreSettingsContainer;
class DefaultStoreSettingsContainer;
class EquipmentConfigsContainer;
class ExternalLuckyRouletteConfigsContainer;
class ExternalPoolItemsConfig;
// Of the three record types the vehicle template accepts, only this one is declared here. A caller
// asking for a fort or kamikadze record needs that type's own header before it can name it.
class ExternalTankConfig;
class ExternalWeaponConfig;
class ExternalWeaponSettings;
class GameModeRewardsContainer;
class MatchmakingIntroPresetsContainer;
class MatchmakingLevelOverridesContainer;
class MatchmakingPresetsContainer;
class OfferPopupSettingsContainer;
class OffersStoreSettingsContainer;
class PiggyBankSettings;
class ProgressionSettingsContainer;
class PromotionContainer;
class QuestsContainer;
class QuestsSettingsContainer;
class RewardShopStoreSettingsContainer;
class TanksUpgradeContainer;
class TournamentSettingsContainer;
class UpgradeMultiplierContainer;
class UpgradePricesContainer;
class UpgradeRarityConfigsContainer;
class WeaponsUpgradeInfoContainer;

// Everything but the vehicle template is pure virtual. A member template cannot be virtual, so
// implementers do not override it, and a caller that uses it without including its definition
// fails to link unless it is instantiated elsewhere.
class IExternalGameSettingsService {
 public:
  virtual ~IExternalGameSettingsService() = default;

  // The saved switch; the setter always throws (the built-in texts cannot be turned off).
  virtual bool ForceBuiltInSettings() const = 0;
  virtual void SetForceBuiltInSettings(bool value) = 0;

  // A reference cannot be null, so there is nothing to test on return: before loading, this call
  // throws with the text "ProgressionSettings is null". Code that may run that early has to catch
  // it.
  virtual const settings::ProgressionSettingsContainer& ProgressionSettings() const = 0;
  virtual const settings::BonusBoxGeneralSettingsContainer& BonusBoxGeneralSettings() const = 0;
  virtual const settings::BonusBoxSpawnSettingsContainer& BonusBoxSpawnSettings() const = 0;
  // The getter has the same name as its type, which it hides inside the class. The settings::
  // prefix makes the return type resolve in the namespace; without it the declaration would not
  // compile. The same holds for the other getters named after their type.
  virtual const settings::MatchmakingPresetsContainer& MatchmakingPresetsContainer() const = 0;
  virtual const settings::MatchmakingIntroPresetsContainer& MatchmakingIntroPresetsContainer() const = 0;
  // Weapon and equipment prices share one type, as do the two rarity getters below, so the
  // compiler does not notice when one is used in place of the other.
  virtual const settings::UpgradePricesContainer& WeaponUpgradePricesContainer() const = 0;
  virtual const settings::UpgradePricesContainer& EquipmentUpgradePricesContainer() const = 0;
  virtual const settings::UpgradeRarityConfigsContainer& WeaponRarityConfigsContainer() const = 0;
  virtual const settings::UpgradeRarityConfigsContainer& EquipmentRarityConfigsContainer() const = 0;
  virtual const settings::WeaponsUpgradeInfoContainer& WeaponsUpgradeInfoContainer() const = 0;
  virtual const settings::TanksUpgradeContainer& TanksUpgradeContainer() const = 0;
  virtual const settings::PromotionContainer& PromotionContainer() const = 0;
  virtual const settings::MatchmakingLevelOverridesContainer& MatchmakingLevelOverridesContainer() const = 0;
  // Five getters return this type: soft, hard, tickets, skins and, further down, the piggy bank
  // store. Only the getter's name tells which store the container belongs to.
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
  // Commander levels and tank promotion also share a container type; choose by getter name.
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
  // The last lookup that throws on a missing key. The finder below answers nullptr instead, so its
  // result must be tested, and its pointer lets the caller change the container.
  virtual const ExternalPoolItemsConfig& GetPoolItems(const std::string& poolId, bool useDevSettings) = 0;
  // The container of one vehicle kind, or nullptr when there is none.
  virtual BaseExternalSettingsContainer* FindVehicleConfigsContainer(VehicleType type, bool useDevSettings) = 0;

  // T one of ExternalTankConfig, ExternalFortConfig, ExternalKamikadzeConfig; defined in
  // settings/service/external_game_settings_service_interface.h.
  template <class T>
  const T& GetVehicleConfig(VehicleType type, const std::string& id, bool useDevSettings);
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::IExternalGameSettingsService, "Quillmoor.Settings",
                 "IExternalGameSettingsService");
