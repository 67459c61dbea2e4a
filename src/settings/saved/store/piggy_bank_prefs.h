#pragma once
// The saved state of the piggy bank: collected currency, counted battles and the view flags.
// Every get reads the store. Main thread.

#include "framework/events/multicast_event.h"

namespace quillmoor::settings {

class IPiggyBankPrefs {
 public:
  virtual ~IPiggyBankPrefs() = default;
  // Raised after every change of CurrencyCount through add or take.
  virtual framework::MulticastEvent<>& OnCurrencyCountChanged() = 0;
  virtual int LastAddedPointsCount() const = 0;
  virtual int CompletedBattlesCount() const = 0;
  virtual int CurrencyCount() const = 0;
  virtual bool WasViewShown() const = 0;
  virtual void SetWasViewShown(bool value) = 0;
  virtual bool IsFirstPiggyBankViewShow() const = 0;
  virtual void SetFirstPiggyBankViewShow(bool value) = 0;
  virtual void AddCurrency(int count, int maxCount, bool cacheLastAddedPoints) = 0;
  virtual void TakeCurrency(int count) = 0;
  virtual void IncrementBattlesCount() = 0;
  virtual void ResetBattlesCount() = 0;
  virtual void ResetData() = 0;
  virtual void ResetLastAddedPointsCount() = 0;
};

class PiggyBankPrefs : public IPiggyBankPrefs {
 public:
  PiggyBankPrefs() = default;

  framework::MulticastEvent<>& OnCurrencyCountChanged() override { return on_currency_count_changed_; }
  int LastAddedPointsCount() const override { return last_added_points_count_; }
  int CompletedBattlesCount() const override;
  int CurrencyCount() const override;
  bool WasViewShown() const override;
  void SetWasViewShown(bool value) override;
  bool IsFirstPiggyBankViewShow() const override;
  void SetFirstPiggyBankViewShow(bool value) override;
  // Throws PlayerPrefsException for a count below 1. The count is capped at maxCount; the amount
  // above it is not counted as added.
  void AddCurrency(int count, int maxCount, bool cacheLastAddedPoints) override;
  // Never goes below 0; a negative count throws PlayerPrefsException instead of adding.
  void TakeCurrency(int count) override;
  void IncrementBattlesCount() override;
  void ResetBattlesCount() override;
  // Clears the currency, the last-added counter and the view flags; keeps the battles; no event.
  void ResetData() override;
  void ResetLastAddedPointsCount() override { last_added_points_count_ = 0; }

 private:
  void SetCurrencyCount(int value);

  framework::MulticastEvent<> on_currency_count_changed_;
  int last_added_points_count_ = 0;
};

}  // namespace quillmoor::settings
