#pragma once
// The player's countable balances: a saved, validated count that can be spent, plus an in-memory
// pending amount that counts toward the shown balance until it is validated (banked) or invalidated
// (dropped). Every get reads the store; every set writes it without a flush. Main thread.

#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::settings {

class ICurrencyPrefs {
 public:
  virtual ~ICurrencyPrefs() = default;

  // Raised after every change of the balance (Add / Remove a handler).
  virtual framework::MulticastEvent<>& OnCurrencyCountChanged() = 0;
  virtual int LastAddedCurrencyCount() const = 0;
  // Validated plus pending.
  virtual int CurrencyCount() const = 0;
  virtual int IncomeCurrencyCount() const = 0;
  // Throws std::invalid_argument for a negative count; eventSource is for the caller's records.
  virtual void AddCurrency(int count, std::string_view eventSource, bool validated, bool cacheLastCount) = 0;
  // Spends from the validated count only; throws std::invalid_argument for a negative count or a
  // count beyond the validated balance.
  virtual void TakeCurrency(int count) = 0;
  virtual void ValidateCurrency() = 0;
  virtual void InvalidateCurrency() = 0;
  virtual bool IsEnoughCurrency(int cost, bool considerInvalid) const = 0;
};

class CurrencyPrefs : public ICurrencyPrefs {
 public:
  static constexpr const char* NegativeArgumentMessage = "Argument cannot be less than zero.";
  static constexpr const char* NotEnoughCurrencyMessage = "Not enough currency.";

  framework::MulticastEvent<>& OnCurrencyCountChanged() override { return on_currency_count_changed_; }
  int LastAddedCurrencyCount() const override { return last_added_currency_count_; }
  int CurrencyCount() const override;
  int IncomeCurrencyCount() const override { return ValidatedIncomeCurrency(); }
  void AddCurrency(int count, std::string_view eventSource, bool validated, bool cacheLastCount) override;
  void TakeCurrency(int count) override;
  void ValidateCurrency() override;
  void InvalidateCurrency() override;
  bool IsEnoughCurrency(int cost, bool considerInvalid) const override;

  void ResetLastAddedCurrencyCount() { last_added_currency_count_ = 0; }
  int NotValidatedCurrencyCount() const { return not_validated_currency_count_; }

  // The saved count.
  virtual int ValidatedCurrency() const = 0;
  virtual void SetValidatedCurrency(int value) = 0;
  // The balance's analytics id.
  virtual std::string AnalyticsCurrencyId() const = 0;
  // The income counter; the base keeps it in memory.
  virtual int ValidatedIncomeCurrency() const { return validated_income_currency_; }
  virtual void SetValidatedIncomeCurrency(int value) { validated_income_currency_ = value; }

 private:
  framework::MulticastEvent<> on_currency_count_changed_;
  int last_added_currency_count_ = 0;
  int validated_income_currency_ = 0;
  int not_validated_currency_count_ = 0;
};

// "soft_currency_count"; the income counter is saved too, under "income_soft_currency_count".
class SoftCurrencyPrefs : public CurrencyPrefs {
 public:
  SoftCurrencyPrefs() = default;
  int ValidatedCurrency() const override;
  void SetValidatedCurrency(int value) override;
  std::string AnalyticsCurrencyId() const override { return "soft"; }
  int ValidatedIncomeCurrency() const override;
  void SetValidatedIncomeCurrency(int value) override;
};

// "hard_currency_count".
class HardCurrencyPrefs : public CurrencyPrefs {
 public:
  HardCurrencyPrefs() = default;
  int ValidatedCurrency() const override;
  void SetValidatedCurrency(int value) override;
  std::string AnalyticsCurrencyId() const override { return "hard"; }
};

// "ad_tickets_count".
class AdTicketsPrefs : public CurrencyPrefs {
 public:
  AdTicketsPrefs() = default;
  int ValidatedCurrency() const override;
  void SetValidatedCurrency(int value) override;
  std::string AnalyticsCurrencyId() const override { return "ad_tickets"; }

  framework::MulticastEvent<>& OnTicketTaken() { return on_ticket_taken_; }
  // Takes one ticket, then raises OnTicketTaken; with no ticket it throws and raises nothing.
  void TakeTicket();

 private:
  framework::MulticastEvent<> on_ticket_taken_;
};

// "charges_count", with the two dates the charges logic keeps beside it.
class ChargesPrefs : public CurrencyPrefs {
 public:
  ChargesPrefs() = default;
  int ValidatedCurrency() const override;
  void SetValidatedCurrency(int value) override;
  std::string AnalyticsCurrencyId() const override { return "charges"; }

  engine::DateTime LastTimeChargesChanged() const;
  void SetLastTimeChargesChanged(engine::DateTime value);
  engine::DateTime InfiniteChargesExpirationDate() const;
  void SetInfiniteChargesExpirationDate(engine::DateTime value);
};

}  // namespace quillmoor::settings
