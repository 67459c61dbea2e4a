/*
 * Each getter goes through links_ on every call, to progression for the rank and to the saved
 * preferences for the battle total and both currency counts, so no figure is stored in this class.
 */
#include "meta/services/data_collector_service.h"

#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"

namespace quillmoor::meta {

int DataCollectorService::PlayerRank() const { return links_.Require(&MetaLinks::progression, "progression").Rank(); }
int DataCollectorService::MatchCount() const {
  return links_.Prefs(&settings::IPlayerPrefsService::BattleStatistic, "battle statistics").TotalBattlesCount();
}
int DataCollectorService::SoftCurrency() const {
  return links_.Prefs(&settings::IPlayerPrefsService::SoftCurrency, "soft currency").CurrencyCount();
}
int DataCollectorService::HardCurrency() const {
  return links_.Prefs(&settings::IPlayerPrefsService::HardCurrency, "hard currency").CurrencyCount();
}

}  // namespace quillmoor::meta
