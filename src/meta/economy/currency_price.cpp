/*
 * Reads a price from a record and pays it from the saved balance of its currency. The paying
 * methods go through Prefs(), which finds the balance anew on each call.
 */
#include "meta/economy/currency_price.h"

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "meta/meta_links.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::meta {

CurrencyPrice CurrencyPrice::FromJson(const nlohmann::json& json, const std::string& source, MetaLinks* links) {
  if (!json.is_object()) throw engine::ContentError(source, "a price must be an object");
  // An absent type reads as None, which gives a price that can be shown but not paid.
  const auto typeName = json.value("currencyType", std::string("None"));
  const auto type = engine::EnumTryParse<meta::CurrencyType>(typeName);
  if (!type) throw engine::ContentError(source, "currencyType '" + typeName + "' is none of None, Soft, Hard, Tickets");
  // The two branches yield a temporary that this reference keeps alive, so an absent count safely
  // reads as 0.
  const auto& count = json.contains("currencyCount") ? json.at("currencyCount") : nlohmann::json(0);
  if (!count.is_number_integer()) throw engine::ContentError(source, "currencyCount must be a whole number");
  const auto value = count.get<long long>();
  // The upper bound is the largest int, so the cast below loses nothing: 2147483648 is refused,
  // not wrapped.
  engine::CheckRange(static_cast<double>(value), engine::Between(0, 2147483647), source, "currencyCount");
  return CurrencyPrice(*type, static_cast<int>(value), links);
}

settings::ICurrencyPrefs& CurrencyPrice::Prefs() const {
  MetaLinks& links = links_ != nullptr ? *links_ : SharedMetaLinks();
  switch (currency_type_) {
    case meta::CurrencyType::Soft:
      return links.Prefs(&settings::IPlayerPrefsService::SoftCurrency, "soft currency");
    case meta::CurrencyType::Hard:
      return links.Prefs(&settings::IPlayerPrefsService::HardCurrency, "hard currency");
    default:
      throw MetaServiceException("No currency prefs for currency type " + engine::EnumToString(currency_type_));
  }
}

bool CurrencyPrice::IsEnoughCurrency() const { return Prefs().IsEnoughCurrency(currency_count_, false); }

void CurrencyPrice::TakeCurrency() const { Prefs().TakeCurrency(currency_count_); }

bool CurrencyPrice::TryTakeCurrency() const {
  auto& prefs = Prefs();
  // Checked first because TakeCurrency throws when the balance is too small, while this method
  // answers false.
  if (!prefs.IsEnoughCurrency(currency_count_, false)) return false;
  prefs.TakeCurrency(currency_count_);
  return true;
}

}  // namespace quillmoor::meta
