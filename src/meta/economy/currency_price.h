#pragma once
// Prices in a game currency: which currency, how much, whether the player has enough and paying
// it. Only the validated part of a balance counts for paying. Main thread only.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {
class ICurrencyPrefs;
}  // namespace quillmoor::settings

namespace quillmoor::meta {

struct MetaLinks;

enum class CurrencyType : std::int32_t { None = 0, Soft = 1, Hard = 2, Tickets = 3 };
QM_ENUM_NAMES(CurrencyType, None, Soft, Hard, Tickets);

class ICurrencyPrice {
 public:
  virtual ~ICurrencyPrice() = default;
  virtual meta::CurrencyType CurrencyType() const = 0;
  virtual int CurrencyCount() const = 0;
  virtual bool IsEnoughCurrency() const = 0;
  // Throws std::invalid_argument "Not enough currency." or "Argument cannot be less than zero.".
  virtual void TakeCurrency() const = 0;
  // Takes the amount when it is enough; otherwise changes nothing and answers false.
  virtual bool TryTakeCurrency() const = 0;
};

// A price set in a content record. Soft and Hard pay from their saved balances; None and Tickets
// have none, so only CurrencyType and CurrencyCount answer (the rest throw MetaServiceException).
class CurrencyPrice : public ICurrencyPrice {
 public:
  CurrencyPrice() = default;
  CurrencyPrice(meta::CurrencyType type, int count, MetaLinks* links = nullptr)
      : currency_type_(type), currency_count_(count), links_(links) {}
  // {"currencyType": "Soft" | "Hard" | …, "currencyCount": n (0 or more)}; throws
  // engine::ContentError naming `source` and the field.
  static CurrencyPrice FromJson(const nlohmann::json& json, const std::string& source, MetaLinks* links = nullptr);

  meta::CurrencyType CurrencyType() const override { return currency_type_; }
  int CurrencyCount() const override { return currency_count_; }
  bool IsEnoughCurrency() const override;
  void TakeCurrency() const override;
  bool TryTakeCurrency() const override;

 private:
  settings::ICurrencyPrefs& Prefs() const;

  meta::CurrencyType currency_type_ = meta::CurrencyType::None;
  int currency_count_ = 0;
  // Null: the game's shared links.
  MetaLinks* links_ = nullptr;
};

// A soft-currency amount made in code (the upgrade prices).
class SoftCurrencyPrice : public ICurrencyPrice {
 public:
  explicit SoftCurrencyPrice(int count, MetaLinks* links = nullptr) : price_(meta::CurrencyType::Soft, count, links) {}
  meta::CurrencyType CurrencyType() const override { return meta::CurrencyType::Soft; }
  int CurrencyCount() const override { return price_.CurrencyCount(); }
  bool IsEnoughCurrency() const override { return price_.IsEnoughCurrency(); }
  void TakeCurrency() const override { price_.TakeCurrency(); }
  bool TryTakeCurrency() const override { return price_.TryTakeCurrency(); }

 private:
  CurrencyPrice price_;
};

}  // namespace quillmoor::meta
