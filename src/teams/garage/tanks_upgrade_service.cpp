/*
 * Answers questions about a tank's cards, promotion and weapon access, and carries out a promotion
 * by taking cards and coins and then raising the level. It keeps no progress of its own: card
 * counts and promotion are read from the tank saved state on each call, and prices from the
 * settings containers. The price getters answer an empty optional at the top promotion, and the
 * affordability checks turn that into false. Other services are reached through the links, which
 * InitializeService resolves afresh before it keeps a pointer to the upgrade container.
 */
#include "teams/garage/tanks_upgrade_service.h"

#include "battle/vehicles/data/vehicle_config.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "settings/saved/common/cheats_prefs.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/garage/tank_prefs.h"
#include "settings/service/external_game_settings_service_interface.h"
#include "teams/garage/tanks_service.h"

namespace quillmoor::teams {

void TanksUpgradeService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete,
                                            ErrorCallback) {
  // The links are resolved again before the container is taken, so the pointer kept below comes
  // from the settings service of this start.
  links_.ResolveAfresh();
  container_ = &links_.Require(&GarageLinks::settings, "settings").TanksUpgradeContainer();
  onComplete();
}

const settings::TankUnlockConfig& TanksUpgradeService::GetUnlockConfig(const std::string& tankId) {
  // Fetches the container on first use, so this also works when called before InitializeService
  // has run. The pointer is borrowed from the settings service, which must outlive its use here.
  if (container_ == nullptr) container_ = &links_.Require(&GarageLinks::settings, "settings").TanksUpgradeContainer();
  return container_->GetConfigsByTankId(tankId).Unlock();
}

// The level is the one being bought, not the one held: callers pass the current promotion plus
// one.
const settings::PromotionConfig& TanksUpgradeService::GetPromotionConfig(const std::string& tankId, int level) {
  return links_.Require(&GarageLinks::settings, "settings")
      .PromotionContainer()
      .GetConfigsByTankId(tankId)
      .GetConfigByLevel(level);
}

// Progression tanks are refused even when their config allows cards, because the progression track
// grants them. An unlocked tank also answers false, as there is nothing left to unlock.
bool TanksUpgradeService::CanBeUnlockedWithCards(const std::string& tankId) {
  if (!GetUnlockConfig(tankId).UnlockedWithCards()) return false;
  auto& tanks = links_.Require(&GarageLinks::tanks, "tanks");
  if (tanks.ProgressionTanksModule().IsProgressionTank(tankId)) return false;
  return !tanks.IsTankUnlocked(tankId);
}

bool TanksUpgradeService::IsPromotionAvailable(const std::string& tankId) {
  return links_.Require(&GarageLinks::tanks, "tanks").IsTankUnlocked(tankId) && !IsMaxPromotionReached(tankId) &&
         AreEnoughCoinsToUpgrade(tankId) && AreEnoughCardsToUpgrade(tankId);
}

void TanksUpgradeService::AddTankCards(const std::string& tankId, int count, const std::string&) {
  links_.Require(&GarageLinks::tanks, "tanks").ValidateTankId(tankId);
  // Only a negative count is refused; zero passes through to the saved state. The id is checked
  // first, so a bad tank is reported before a bad count.
  if (count < 0) throw TanksUpgradeServiceException(engine::Format("Can't add negative count ({0}) Id: {1}", count, tankId));
  links_.Require(&GarageLinks::tankPrefs, "tank saved state").AddTankCards(tankId, count);
}

void TanksUpgradeService::ReduceTankCards(const std::string& tankId, int count, const std::string&) {
  links_.Require(&GarageLinks::tanks, "tanks").ValidateTankId(tankId);
  if (count < 0)
    throw TanksUpgradeServiceException(engine::Format("Can't reduce negative count ({0}) from Id: {1}", count, tankId));
  // The count goes to the saved state as given; this method does not compare it with the cards
  // held. TryPromoteTank makes that comparison itself before it takes cards.
  links_.Require(&GarageLinks::tankPrefs, "tank saved state").ReduceTankCards(tankId, count);
}

int TanksUpgradeService::GetTankCardsCount(const std::string& tankId) {
  links_.Require(&GarageLinks::tanks, "tanks").ValidateTankId(tankId);
  return links_.Require(&GarageLinks::tankPrefs, "tank saved state").GetTankCardsCount(tankId);
}

int TanksUpgradeService::GetCardsCountToUnlock(const std::string& tankId) { return GetUnlockConfig(tankId).CardsCount(); }

std::optional<int> TanksUpgradeService::GetHardCurrencyPrice(const std::string& tankId) {
  const auto& gems = GetUnlockConfig(tankId).GemsCount();
  // A price of zero is treated like a missing one, so a caller that gets a value can rely on it
  // being positive.
  if (gems && *gems > 0) return gems;
  return std::nullopt;
}

int TanksUpgradeService::GetTankPromotion(const std::string& tankId) {
  return links_.Require(&GarageLinks::tankPrefs, "tank saved state").GetTankPromotion(tankId);
}

bool TanksUpgradeService::IsMaxPromotionReached(const std::string& tankId) {
  // With kMaxPromotion at 7 the test is promotion > 6, so 7 counts as the maximum and so would a
  // larger saved value.
  return GetTankPromotion(tankId) > kMaxPromotion - 1;
}

std::optional<int> TanksUpgradeService::GetCoinsCountToPromote(const std::string& tankId) {
  if (IsMaxPromotionReached(tankId)) return std::nullopt;
  // Prices are stored under the level they lead to: a tank at promotion 3 is priced by the config
  // of level 4, and one at 6 by level 7. The check above keeps level 8 from being asked for.
  return GetPromotionConfig(tankId, GetTankPromotion(tankId) + 1).CoinsCount();
}

std::optional<int> TanksUpgradeService::GetCardsCountToPromote(const std::string& tankId) {
  if (IsMaxPromotionReached(tankId)) return std::nullopt;
  return GetPromotionConfig(tankId, GetTankPromotion(tankId) + 1).CardsCount();
}

bool TanksUpgradeService::AreEnoughCoinsToUpgrade(const std::string& tankId) {
  const auto coins = GetCoinsCountToPromote(tankId);
  // No price means the maximum is reached, which counts as not affordable rather than free.
  if (!coins) return false;
  return links_.Require(&GarageLinks::softCurrency, "soft currency").IsEnoughCurrency(*coins, false);
}

bool TanksUpgradeService::AreEnoughCardsToUpgrade(const std::string& tankId) {
  const auto cards = GetCardsCountToPromote(tankId);
  if (!cards) return false;
  return GetTankCardsCount(tankId) >= *cards;
}

// Checks everything first and pays last, since nothing here gives cards or coins back. The order
// of the checks decides the answer: a tank short of both cards and coins reports NotEnoughCards.
TankUpgradeResult TanksUpgradeService::TryPromoteTank(const std::string& tankId) {
  // Only an owned tank can be promoted: a caller that skipped IsPromotionAvailable gets nothing.
  if (!links_.Require(&GarageLinks::tanks, "tanks").IsTankUnlocked(tankId)) return TankUpgradeResult::None;
  const auto coins = GetCoinsCountToPromote(tankId);
  const auto cards = GetCardsCountToPromote(tankId);
  // At the maximum both prices are empty, so this must come before the price checks or the caller
  // would be told NotEnoughCards.
  if (IsMaxPromotionReached(tankId)) return TankUpgradeResult::MaxPromotionReached;
  if (!cards || GetTankCardsCount(tankId) < *cards) return TankUpgradeResult::NotEnoughCards;
  auto& currency = links_.Require(&GarageLinks::softCurrency, "soft currency");
  if (!coins || !currency.IsEnoughCurrency(*coins, false)) return TankUpgradeResult::NotEnoughCoins;
  auto& prefs = links_.Require(&GarageLinks::tankPrefs, "tank saved state");
  prefs.ReduceTankCards(tankId, *cards);
  currency.TakeCurrency(*coins);
  prefs.IncreaseTankPromotion(tankId);
  // The promotion is read back after the increase, so a step from 3 to 4 reports 4.
  SendPromoteTankEvent(tankId, prefs.GetTankPromotion(tankId));
  return TankUpgradeResult::Succeed;
}

// The reference points into the tank's config, while the local shared pointer ends with this call.
// It stays valid because the catalogue keeps holding the config. An unknown tank and an unknown
// weapon throw the same exception.
const vehicles::TankWeaponInfo& TanksUpgradeService::GetWeaponInfo(const std::string& tankId,
                                                                   const std::string& weaponId) {
  const auto config = links_.Require(&GarageLinks::tanks, "tanks").GetTankConfig(tankId);
  const vehicles::TankWeaponInfo* info = config ? config->GetWeaponInfoById(weaponId) : nullptr;
  if (info == nullptr) throw TanksUpgradeServiceException("Weapon " + weaponId + " not found in tank " + tankId + ".");
  return *info;
}

bool TanksUpgradeService::IsWeaponAvailableByPromotion(const std::string& tankId, const std::string& weaponId) {
  links_.Require(&GarageLinks::tanks, "tanks").ValidateTankId(tankId);
  // The required promotion is inclusive: a weapon asking for 2 is available from promotion 2 on.
  return GetTankPromotion(tankId) >= GetWeaponInfo(tankId, weaponId).TankPromotionToUse();
}

bool TanksUpgradeService::IsWeaponAvailableByBoxDrop(const std::string& tankId, const std::string& weaponId) {
  links_.Require(&GarageLinks::tanks, "tanks").ValidateTankId(tankId);
  const auto& info = GetWeaponInfo(tankId, weaponId);
  const bool dropped = links_.Require(&GarageLinks::weapons, "weapons").HasWeaponDroppedOnce(weaponId);
  // One reason is enough: the weapon comes installed by default, it does not wait for a box, or it
  // has dropped at least once.
  return info.IsDefaultInstalled() || !info.WaitDropFromBoxToUse() || dropped;
}

vehicles::TankWeaponUpgradeData TanksUpgradeService::GetWeaponData(const std::string& tankId,
                                                                   const std::string& weaponId) {
  vehicles::TankWeaponUpgradeData data;
  data.WeaponInfo = GetWeaponInfo(tankId, weaponId);
  data.IsAvailableByPromotion = IsWeaponAvailableByPromotion(tankId, weaponId);
  data.IsAvailableByBoxDrop = IsWeaponAvailableByBoxDrop(tankId, weaponId);
  links_.Resolve();
  // The cheat overrides both flags only after the normal lookups, so an unknown weapon still
  // throws with the cheat on. Absent cheat prefs or an unset value leave the flags as computed.
  if (links_.cheatsPrefs != nullptr && links_.cheatsPrefs->IsAllWeaponsUnlocked().value_or(false)) {
    data.IsAvailableByPromotion = true;
    data.IsAvailableByBoxDrop = true;
  }
  return data;
}

void TanksUpgradeService::SendEvent(const std::string& name,
                                    const analytics::ICustomAnalyticsService::EventParameters& parameters) {
  links_.Resolve();
  // Analytics is optional: without it the event is written to the log as name and key=value pairs,
  // and the caller goes on as usual.
  if (links_.analytics != nullptr) {
    links_.analytics->SendEvent(name, parameters);
    return;
  }
  std::string text = "Analytics event " + name;
  for (const auto& [key, value] : parameters) text += " " + key + "=" + value;
  engine::LogInfo(text);
}

void TanksUpgradeService::SendPromoteTankEvent(const std::string& tankId, int tankCrown) {
  SendEvent("upgrade_tank", {{"tank_id", tankId}, {"tank_crown", std::to_string(tankCrown)}});
}

// The eventId becomes the name of the event, while eventSource travels as a parameter.
void TanksUpgradeService::SendUpdateCardsAmountEvent(int count, const std::string& eventSource,
                                                     const std::string& eventId) {
  SendEvent(eventId, {{"values_source", eventSource}, {"values_type", "tank_cards"},
                      {"values_count", std::to_string(count)}});
}

}  // namespace quillmoor::teams
