/*
 * Does the balance arithmetic once in CurrencyPrefs and leaves storage to the subclasses, which
 * map the validated count to a saved integer under their own key. AddCurrency puts an amount into
 * pending, ValidateCurrency moves pending into the saved count, and InvalidateCurrency drops it,
 * while TakeCurrency spends from the saved count. State is updated before the change event is
 * raised, so handlers read the new balance. Two instances of one currency share the saved count
 * but not the pending amount.
 */
#include "settings/saved/currency/currency_prefs.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// Sums of saved counts saturate instead of overflowing.
int SaturatedSum(int a, int b) {
  // Widened to 64 bits before adding, since int overflow is undefined: 2147483647 + 1 gives
  // 2147483648, which the clamp brings back to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// This and the key functions below resolve their key on the first call and return that same string
// for the rest of the run.
const std::string& SoftKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::SoftCurrencyCount);
  return key;
}
const std::string& SoftIncomeKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IncomeSoftCurrencyCount);
  return key;
}
const std::string& HardKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::HardCurrencyCount);
  return key;
}
const std::string& AdTicketsKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::AdTicketsCount);
  return key;
}
const std::string& ChargesKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::ChargesCount);
  return key;
}
const std::string& LastTimeChargesChangedKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LastTimeChargesChanged);
  return key;
}
const std::string& InfiniteChargesExpirationDateKey() {
  static const std::string key = PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::InfiniteChargesExpirationDate);
  return key;
}

}  // namespace

int CurrencyPrefs::CurrencyCount() const { return SaturatedSum(ValidatedCurrency(), not_validated_currency_count_); }

void CurrencyPrefs::AddCurrency(int count, std::string_view /*eventSource*/, bool validated, bool cacheLastCount) {
  // Checked before any state changes, so a refused call leaves the counts alone and raises no
  // event.
  if (count < 0) throw std::invalid_argument(NegativeArgumentMessage);
  if (cacheLastCount) last_added_currency_count_ = SaturatedSum(last_added_currency_count_, count);
  // Validated amounts pass through pending too, so a validated add also banks what was waiting:
  // saved 100 and pending 20, adding 30, ends at saved 150 and pending 0.
  not_validated_currency_count_ = SaturatedSum(not_validated_currency_count_, count);
  SetValidatedIncomeCurrency(SaturatedSum(ValidatedIncomeCurrency(), count));
  if (validated) {
    // ValidateCurrency raises the event itself; raising it here as well would notify handlers
    // twice for one add.
    ValidateCurrency();
  } else {
    on_currency_count_changed_.Invoke();
  }
}

void CurrencyPrefs::TakeCurrency(int count) {
  if (count < 0) throw std::invalid_argument(NegativeArgumentMessage);
  const int validated = ValidatedCurrency();
  // Pending amounts cannot be spent: saved 30 with pending 25 shows a balance of 55, yet taking 40
  // throws.
  if (validated < count) throw std::invalid_argument(NotEnoughCurrencyMessage);
  SetValidatedCurrency(validated - count);
  on_currency_count_changed_.Invoke();
}

void CurrencyPrefs::ValidateCurrency() {
  SetValidatedCurrency(SaturatedSum(ValidatedCurrency(), not_validated_currency_count_));
  // Cleared before the event, or a handler reading CurrencyCount would see the banked amount
  // twice.
  not_validated_currency_count_ = 0;
  on_currency_count_changed_.Invoke();
}

void CurrencyPrefs::InvalidateCurrency() {
  not_validated_currency_count_ = 0;
  on_currency_count_changed_.Invoke();
}

bool CurrencyPrefs::IsEnoughCurrency(int cost, bool considerInvalid) const {
  // The 64-bit sum needs no clamp. With saved 30, pending 25 and cost 50, the answer is true when
  // considerInvalid is set (55) and false otherwise (30).
  std::int64_t available = ValidatedCurrency();
  if (considerInvalid) available += not_validated_currency_count_;
  return available >= cost;
}

int SoftCurrencyPrefs::ValidatedCurrency() const { return CustomPlayerPrefs::GetInt(SoftKey(), 0); }
void SoftCurrencyPrefs::SetValidatedCurrency(int value) { CustomPlayerPrefs::SetInt(SoftKey(), value); }
int SoftCurrencyPrefs::ValidatedIncomeCurrency() const { return CustomPlayerPrefs::GetInt(SoftIncomeKey(), 0); }
void SoftCurrencyPrefs::SetValidatedIncomeCurrency(int value) { CustomPlayerPrefs::SetInt(SoftIncomeKey(), value); }

int HardCurrencyPrefs::ValidatedCurrency() const { return CustomPlayerPrefs::GetInt(HardKey(), 0); }
void HardCurrencyPrefs::SetValidatedCurrency(int value) { CustomPlayerPrefs::SetInt(HardKey(), value); }

int AdTicketsPrefs::ValidatedCurrency() const { return CustomPlayerPrefs::GetInt(AdTicketsKey(), 0); }
void AdTicketsPrefs::SetValidatedCurrency(int value) { CustomPlayerPrefs::SetInt(AdTicketsKey(), value); }

void AdTicketsPrefs::TakeTicket() {
  // Handlers of the balance change run inside this call, so they finish before those of
  // OnTicketTaken start.
  TakeCurrency(1);
  on_ticket_taken_.Invoke();
}

int ChargesPrefs::ValidatedCurrency() const { return CustomPlayerPrefs::GetInt(ChargesKey(), 0); }
void ChargesPrefs::SetValidatedCurrency(int value) { CustomPlayerPrefs::SetInt(ChargesKey(), value); }

engine::DateTime ChargesPrefs::LastTimeChargesChanged() const {
  return CustomPlayerPrefs::GetDateTime(LastTimeChargesChangedKey(), engine::DateTime::MinValue());
}
void ChargesPrefs::SetLastTimeChargesChanged(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(LastTimeChargesChangedKey(), value);
}
engine::DateTime ChargesPrefs::InfiniteChargesExpirationDate() const {
  // A date that was never saved reads as MinValue, which compares as long expired.
  return CustomPlayerPrefs::GetDateTime(InfiniteChargesExpirationDateKey(), engine::DateTime::MinValue());
}
void ChargesPrefs::SetInfiniteChargesExpirationDate(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(InfiniteChargesExpirationDateKey(), value);
}

}  // namespace quillmoor::settings
