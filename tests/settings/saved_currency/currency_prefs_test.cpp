/*
 * Exercises the four currency balances (soft, hard, ad tickets, charges) through their common
 * CurrencyPrefs interface, then the ticket event and charge dates that two of them add. A balance
 * has a banked part, kept in the store, and a pending part, held in the object until
 * ValidateCurrency banks it or InvalidateCurrency drops it. Tests drive these calls and compare
 * the object's answers, the raw store keys and the number of change events. Prefs objects built
 * later over the same store stand for a new session.
 */
#include "settings/saved/currency/currency_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// Prefs objects are locals of the test body, so they are gone before the fixture destroys the
// store and the counters that their event handlers point to.
class CurrencyPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { CustomPlayerPrefs::SetStore(&store_); }
  void TearDown() override { CustomPlayerPrefs::SetStore(nullptr); }

  // Counts change events of `prefs` for the test's lifetime.
  int* CountEvents(ICurrencyPrefs& prefs) {
    // Each counter has its own heap allocation, so the pointer captured by the handler stays valid
    // when the vector grows. Storing plain ints in the vector would let a second CountEvents call
    // move the first counter.
    counters_.push_back(std::make_unique<int>(0));
    int* counter = counters_.back().get();
    prefs.OnCurrencyCountChanged().Add([counter] { ++*counter; });
    return counter;
  }

  engine::PreferencesStore store_;
  std::vector<std::unique_ptr<int>> counters_;
};

// The text is compared as well as the type, because both refusals, negative amount and lack of
// funds, throw std::invalid_argument. FAIL only leaves this helper; the calling test carries on.
void ExpectInvalidArgument(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    FAIL() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(message, error.what());
  }
}

TEST_F(CurrencyPrefsTest, EachBalanceKeepsItsCountUnderItsKey) {
  SoftCurrencyPrefs soft;
  HardCurrencyPrefs hard;
  AdTicketsPrefs tickets;
  ChargesPrefs charges;
  struct Case {
    CurrencyPrefs* prefs;
    const char* key;
    const char* analyticsId;
  };
  // The amounts run 10, 20, 30, 40, so two balances sharing a key would show up as a wrong number.
  const std::vector<Case> cases = {{&soft, "quillmoor_2_soft_currency_count", "soft"},
                                   {&hard, "quillmoor_2_hard_currency_count", "hard"},
                                   {&tickets, "quillmoor_2_ad_tickets_count", "ad_tickets"},
                                   {&charges, "quillmoor_2_charges_count", "charges"}};
  int amount = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(0, c.prefs->CurrencyCount());
    c.prefs->AddCurrency(amount, "test", true, false);
    EXPECT_EQ(amount, store_.GetInt(c.key));
    // Every get reads the store.
    store_.SetInt(c.key, amount + 1);
    EXPECT_EQ(amount + 1, c.prefs->CurrencyCount());
    EXPECT_EQ(c.analyticsId, c.prefs->AnalyticsCurrencyId());
    amount += 10;
  }
  // Only the first case, with amount 10, touched the soft balance; adds to the other three must
  // not move its income.
  EXPECT_EQ(10, store_.GetInt("quillmoor_2_income_soft_currency_count"));
}

// With 100 banked and 50 pending the count shows 150, but only 100 can be spent. The second
// argument of IsEnoughCurrency decides whether the pending part is included, so 120 is affordable
// with it and not without it. TakeCurrency applies the stricter rule and leaves balance and events
// untouched on refusal.
TEST_F(CurrencyPrefsTest, PendingPartCountsButNeverPays) {
  HardCurrencyPrefs hard;
  hard.AddCurrency(100, "seed", true, false);
  int* events = CountEvents(hard);

  hard.AddCurrency(50, "battle", false, false);
  EXPECT_EQ(1, *events);
  EXPECT_EQ(150, hard.CurrencyCount());
  EXPECT_EQ(100, store_.GetInt("quillmoor_2_hard_currency_count"));
  EXPECT_FALSE(hard.IsEnoughCurrency(120, false));
  EXPECT_TRUE(hard.IsEnoughCurrency(120, true));
  ExpectInvalidArgument([&] { hard.TakeCurrency(120); }, "Not enough currency.");
  EXPECT_EQ(150, hard.CurrencyCount());
  EXPECT_EQ(1, *events);

  // Banking moves the 50 into the store, so the same payment of 120 now succeeds and leaves 30.
  hard.ValidateCurrency();
  EXPECT_EQ(2, *events);
  EXPECT_EQ(150, store_.GetInt("quillmoor_2_hard_currency_count"));
  EXPECT_EQ(0, hard.NotValidatedCurrencyCount());
  hard.TakeCurrency(120);
  EXPECT_EQ(30, hard.CurrencyCount());
  EXPECT_EQ(3, *events);
}

TEST_F(CurrencyPrefsTest, InvalidateDropsOnlyThePendingPart) {
  SoftCurrencyPrefs soft;
  soft.AddCurrency(40, "seed", true, false);
  soft.AddCurrency(25, "battle", false, false);
  // Counting starts after both adds, so only the later calls are seen: two invalidations and one
  // validation make three.
  int* events = CountEvents(soft);
  soft.InvalidateCurrency();
  EXPECT_EQ(40, soft.CurrencyCount());
  EXPECT_EQ(1, *events);
  // The income counter keeps what was added, banked or not.
  EXPECT_EQ(65, soft.IncomeCurrencyCount());
  // Nothing pending still raises the event.
  soft.InvalidateCurrency();
  soft.ValidateCurrency();
  EXPECT_EQ(3, *events);
  EXPECT_EQ(40, soft.CurrencyCount());
}

// Adding straight to the bank must not notify once for the add and again for the banking. An
// amount of zero, added or taken, still raises its event.
TEST_F(CurrencyPrefsTest, ValidatedAddRaisesExactlyOneEvent) {
  AdTicketsPrefs tickets;
  int* events = CountEvents(tickets);
  tickets.AddCurrency(3, "ad", true, false);
  EXPECT_EQ(1, *events);
  tickets.AddCurrency(0, "nothing", false, false);
  EXPECT_EQ(2, *events);
  tickets.TakeCurrency(0);
  EXPECT_EQ(3, *events);
}

// The check has to run before any of the four numbers (balance, last added, income, pending) is
// touched. Both values of the validated flag are tried, since a refusal must hold for pending and
// banked adds alike.
TEST_F(CurrencyPrefsTest, NegativeAmountsAreRefusedBeforeAnyChange) {
  SoftCurrencyPrefs soft;
  soft.AddCurrency(5, "seed", true, true);
  int* events = CountEvents(soft);
  ExpectInvalidArgument([&] { soft.AddCurrency(-1, "bad", false, true); }, "Argument cannot be less than zero.");
  ExpectInvalidArgument([&] { soft.AddCurrency(-1, "bad", true, true); }, "Argument cannot be less than zero.");
  ExpectInvalidArgument([&] { soft.TakeCurrency(-3); }, "Argument cannot be less than zero.");
  EXPECT_EQ(0, *events);
  EXPECT_EQ(5, soft.CurrencyCount());
  EXPECT_EQ(5, soft.LastAddedCurrencyCount());
  EXPECT_EQ(5, soft.IncomeCurrencyCount());
  EXPECT_EQ(0, soft.NotValidatedCurrencyCount());
}

TEST_F(CurrencyPrefsTest, TakeOnEmptyBalanceSucceedsOnlyForZero) {
  ChargesPrefs charges;
  int* events = CountEvents(charges);
  charges.TakeCurrency(0);
  EXPECT_EQ(1, *events);
  ExpectInvalidArgument([&] { charges.TakeCurrency(1); }, "Not enough currency.");
  EXPECT_EQ(1, *events);
  EXPECT_EQ(0, charges.CurrencyCount());
}

// The last argument of AddCurrency decides whether the amount joins the last-added count: 7 and 3
// do, 100 does not, giving 10. Being pending makes no difference, as the 3 shows, nor does later
// banking or spending.
TEST_F(CurrencyPrefsTest, LastAddedCountGrowsOnlyWithCachingAndResetsOnlyByReset) {
  HardCurrencyPrefs hard;
  hard.AddCurrency(7, "a", true, true);
  hard.AddCurrency(100, "b", true, false);
  hard.AddCurrency(3, "c", false, true);
  EXPECT_EQ(10, hard.LastAddedCurrencyCount());
  hard.ValidateCurrency();
  hard.InvalidateCurrency();
  hard.TakeCurrency(50);
  EXPECT_EQ(10, hard.LastAddedCurrencyCount());
  hard.ResetLastAddedCurrencyCount();
  EXPECT_EQ(0, hard.LastAddedCurrencyCount());
}

// Soft income is written to the store, while hard income lives in the object and ends with the
// inner scope. The second pair of objects reads the same store.
TEST_F(CurrencyPrefsTest, OnlySoftIncomeSurvivesARestart) {
  {
    SoftCurrencyPrefs soft;
    HardCurrencyPrefs hard;
    soft.AddCurrency(30, "a", true, false);
    hard.AddCurrency(20, "a", false, false);
    EXPECT_EQ(30, soft.IncomeCurrencyCount());
    EXPECT_EQ(20, hard.IncomeCurrencyCount());
  }
  SoftCurrencyPrefs soft;
  HardCurrencyPrefs hard;
  EXPECT_EQ(30, soft.IncomeCurrencyCount());
  EXPECT_EQ(0, hard.IncomeCurrencyCount());
  // The pending amount of the last session is gone.
  EXPECT_EQ(0, hard.CurrencyCount());
}

TEST_F(CurrencyPrefsTest, SumsSaturateInsteadOfOverflowing) {
  SoftCurrencyPrefs soft;
  store_.SetInt("quillmoor_2_soft_currency_count", INT_MAX - 5);
  store_.SetInt("quillmoor_2_income_soft_currency_count", INT_MAX - 1);
  // Balance and income would pass INT_MAX by 5 and 9, so both stop there.
  soft.AddCurrency(10, "big", false, true);
  EXPECT_EQ(INT_MAX, soft.CurrencyCount());
  EXPECT_EQ(INT_MAX, soft.IncomeCurrencyCount());
  // A wrapped sum would be negative and make this false. Without the pending part the bank holds
  // INT_MAX - 5, which is too little.
  EXPECT_TRUE(soft.IsEnoughCurrency(INT_MAX, true));
  EXPECT_FALSE(soft.IsEnoughCurrency(INT_MAX, false));
  // The last-added count was 10 and would overflow too; it is clamped in the same way.
  soft.AddCurrency(INT_MAX, "bigger", false, true);
  EXPECT_EQ(INT_MAX, soft.LastAddedCurrencyCount());
  soft.ValidateCurrency();
  EXPECT_EQ(INT_MAX, store_.GetInt("quillmoor_2_soft_currency_count"));
  soft.TakeCurrency(INT_MAX);
  EXPECT_EQ(0, soft.CurrencyCount());
}

// A ticket costs one unit. When the payment is refused, neither the general change event nor
// OnTicketTaken may fire. The final count of two changes is the add plus the successful take.
TEST_F(CurrencyPrefsTest, TakeTicketRaisesBothEventsOrNeither) {
  AdTicketsPrefs tickets;
  int* changed = CountEvents(tickets);
  int taken = 0;
  tickets.OnTicketTaken().Add([&taken] { ++taken; });
  ExpectInvalidArgument([&] { tickets.TakeTicket(); }, "Not enough currency.");
  EXPECT_EQ(0, *changed);
  EXPECT_EQ(0, taken);
  tickets.AddCurrency(2, "ad", true, false);
  tickets.TakeTicket();
  EXPECT_EQ(1, tickets.CurrencyCount());
  EXPECT_EQ(2, *changed);
  EXPECT_EQ(1, taken);
}

// Dates are saved as the decimal text of ToBinary. One Local and one Utc value are used so that
// both kinds go through the round trip, each read back by a new ChargesPrefs.
TEST_F(CurrencyPrefsTest, ChargeDatesDefaultToTheMinimumAndRoundTrip) {
  ChargesPrefs charges;
  EXPECT_EQ(engine::DateTime::MinValue(), charges.LastTimeChargesChanged());
  EXPECT_EQ(engine::DateTime::MinValue(), charges.InfiniteChargesExpirationDate());
  const engine::DateTime changed(2024, 3, 4, 5, 6, 7, engine::DateTimeKind::Local);
  const engine::DateTime expires(2025, 1, 2, engine::DateTimeKind::Utc);
  charges.SetLastTimeChargesChanged(changed);
  charges.SetInfiniteChargesExpirationDate(expires);
  EXPECT_EQ(std::to_string(changed.ToBinary()), store_.GetString("quillmoor_2_last_time_charges_changed"));
  EXPECT_EQ(std::to_string(expires.ToBinary()), store_.GetString("quillmoor_2_infinite_charges_expiration_date"));
  EXPECT_EQ(changed, ChargesPrefs().LastTimeChargesChanged());
  EXPECT_EQ(expires, ChargesPrefs().InfiniteChargesExpirationDate());
}

}  // namespace
}  // namespace quillmoor::settings
