/*
 * Keeps the piggy bank's numbers and flags in CustomPlayerPrefs under keys built on first use; the
 * last-added amount alone lives in the object and is lost with it. Adding and taking read the
 * saved count, bound it, write it back and then raise the change event, so a handler that reads
 * the count sees the new value. Resets and battle counting write without raising it.
 */
#include "settings/saved/store/piggy_bank_prefs.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// Callers do their sums in 64 bits and narrow them here, so INT_MAX + 1 stays INT_MAX instead of
// wrapping.
int Saturate(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// The local static delays GetFinalKey until the first call, clear of static initialisation order.
const std::string& CurrencyKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::PiggyBankCurrencyCountKey);
  return key;
}
const std::string& BattlesKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::PiggyBankCompletedBattlesCountKey);
  return key;
}
const std::string& WasViewShownKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::PiggyBankWasViewShownKey);
  return key;
}
const std::string& FirstViewShowKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsFirstPiggyBankViewShowKey);
  return key;
}

}  // namespace

int PiggyBankPrefs::CompletedBattlesCount() const { return CustomPlayerPrefs::GetInt(BattlesKey(), 0); }
int PiggyBankPrefs::CurrencyCount() const { return CustomPlayerPrefs::GetInt(CurrencyKey(), 0); }
void PiggyBankPrefs::SetCurrencyCount(int value) { CustomPlayerPrefs::SetInt(CurrencyKey(), value); }
bool PiggyBankPrefs::WasViewShown() const { return CustomPlayerPrefs::GetBool(WasViewShownKey(), false); }
void PiggyBankPrefs::SetWasViewShown(bool value) { CustomPlayerPrefs::SetBool(WasViewShownKey(), value); }
// Defaults to true, unlike WasViewShown; ResetData writes back these same two defaults.
bool PiggyBankPrefs::IsFirstPiggyBankViewShow() const { return CustomPlayerPrefs::GetBool(FirstViewShowKey(), true); }
void PiggyBankPrefs::SetFirstPiggyBankViewShow(bool value) { CustomPlayerPrefs::SetBool(FirstViewShowKey(), value); }

void PiggyBankPrefs::AddCurrency(int count, int maxCount, bool cacheLastAddedPoints) {
  if (count < 1) throw PlayerPrefsException("You cannot add currency with a count equal to or less than 0!");
  std::int64_t lastAdded = last_added_points_count_;
  if (cacheLastAddedPoints) lastAdded += count;
  std::int64_t newCount = static_cast<std::int64_t>(CurrencyCount()) + count;
  // Capped at the int range as well, so the sum can never overflow the saved value.
  const std::int64_t cap = std::min<std::int64_t>(maxCount, INT_MAX);
  if (newCount > cap) {
    // With 90 saved, count 20 and maxCount 100, newCount is 110, so 100 - 110 takes 10 off the 20
    // and 10 counts as added. This has to run before newCount is overwritten.
    if (cacheLastAddedPoints) lastAdded += cap - newCount;
    newCount = cap;
  }
  last_added_points_count_ = Saturate(lastAdded);
  SetCurrencyCount(Saturate(newCount));
  on_currency_count_changed_.Invoke();
}

void PiggyBankPrefs::TakeCurrency(int count) {
  // A negative take would add currency past the cap.
  if (count < 0) throw PlayerPrefsException("You cannot take currency with a count less than 0!");
  // Taking 50 from 30 gives -20, which is stored as 0. The event follows even when the count did
  // not change.
  SetCurrencyCount(std::max(CurrencyCount() - count, 0));
  on_currency_count_changed_.Invoke();
}

void PiggyBankPrefs::IncrementBattlesCount() {
  CustomPlayerPrefs::SetInt(BattlesKey(), Saturate(static_cast<std::int64_t>(CompletedBattlesCount()) + 1));
}
void PiggyBankPrefs::ResetBattlesCount() { CustomPlayerPrefs::SetInt(BattlesKey(), 0); }

void PiggyBankPrefs::ResetData() {
  last_added_points_count_ = 0;
  SetCurrencyCount(0);
  SetWasViewShown(false);
  SetFirstPiggyBankViewShow(true);
}

}  // namespace quillmoor::settings
