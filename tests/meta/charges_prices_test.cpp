/*
 * Checks how charges refill, run out and become unlimited for a while, and how a price is paid out
 * of a balance. The charge tests write a saved count and time, build a controller or service over
 * those saved values, then move the fixture's clock by hand. That clock stands still between
 * advances, so times are compared for exact equality. The price tests fill the fixture's balances
 * first and then check both the answer and what is left.
 */
#include <gtest/gtest.h>

#include "meta/charges/charges_service.h"
#include "meta/economy/currency_price.h"
#include "meta_fixture.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::meta::testing {
namespace {

using engine::TimeSpan;

TimeSpan Seconds(double seconds) { return TimeSpan::FromSeconds(seconds); }

class ChargesTest : public MetaTest {
 protected:
  settings::ChargesPrefs& Saved() { return *prefs_.ChargesPrefs_; }
  // A saved state as a player leaves it: `count` charges, the last change `ago` before now.
  void LeaveWith(int count, TimeSpan ago) {
    Saved().SetValidatedCurrency(count);
    Saved().SetLastTimeChargesChanged(engine::DateTime::Now() - ago);
  }
  // Each call builds a new controller over the same saved values, so it stands for another game
  // start; call LeaveWith first to choose what that start finds.
  std::unique_ptr<FiniteChargesController> Finite() {
    return std::make_unique<FiniteChargesController>(Saved(), 5, 15);
  }
  // The links go in before Start. The fixture keeps the service alive for the returned reference,
  // and another call replaces it.
  ChargesService& Service() {
    service_ = std::make_shared<ChargesService>(ChargesValues{});
    service_->Links() = links;
    service_->Start();
    return *service_;
  }
  std::shared_ptr<ChargesService> service_;
};

TEST_F(ChargesTest, FirstStartFillsTheCountAndSavesNow) {
  const auto charges = Finite();
  EXPECT_EQ(5, charges->ChargesCount());
  EXPECT_EQ(engine::DateTime::Now(), Saved().LastTimeChargesChanged());
  EXPECT_FALSE(charges->RemainingTime());
}

TEST_F(ChargesTest, TheFirstChargeSpentFromFullStartsTheRechargeLaterOnesLeaveIt) {
  const auto charges = Finite();
  const auto firstSpend = engine::DateTime::Now();
  charges->TakeCharge();
  clock->Advance(Seconds(6));
  charges->TakeCharge();
  EXPECT_EQ(3, charges->ChargesCount());
  EXPECT_EQ(firstSpend, charges->LastChange());
  EXPECT_EQ(Seconds(9), *charges->RemainingTime());
  clock->Advance(Seconds(8.9));
  charges->CustomUpdate(0.016f);
  EXPECT_EQ(3, charges->ChargesCount());
  clock->Advance(Seconds(0.1));
  charges->CustomUpdate(0.016f);
  EXPECT_EQ(4, charges->ChargesCount());
  // The next cooldown counts from the tick.
  EXPECT_EQ(engine::DateTime::Now(), charges->LastChange());
}

// The last change moves on by 15 s for each charge credited: 40 s away credits 3, and -40 + 45
// puts it 5 s ahead of now. With 600 s away only 5 fit, hence -600 + 75 = -525.
TEST_F(ChargesTest, AStartCatchesUpTheTimeAwayRoundingToTheNearestHalvesToEven) {
  struct Case {
    int count;
    double away;
    int expected;
    double lastChangeFromNow;  // seconds; positive lies ahead
  };
  const Case cases[] = {
      {2, 40, 5, 5},      // 2.67 cooldowns round to 3
      {3, 22, 4, -7},     // 1.47 round to 1: the next charge 8 s after the start
      {1, 22.5, 3, 7.5},  // 1.5 rounds to 2
      {1, 37.5, 3, -7.5}, // 2.5 rounds to 2 as well
      {0, 600, 5, -525},  // never more than the maximum
  };
  for (const auto& c : cases) {
    LeaveWith(c.count, Seconds(c.away));
    const auto charges = Finite();
    EXPECT_EQ(c.expected, charges->ChargesCount()) << c.away;
    EXPECT_EQ(engine::DateTime::Now() + Seconds(c.lastChangeFromNow), charges->LastChange()) << c.away;
  }
  LeaveWith(3, Seconds(22));
  EXPECT_EQ(Seconds(8), *Finite()->RemainingTime());
}

// Zero time away keeps the start from crediting anything, so the count really is 0 when the charge
// is taken.
TEST_F(ChargesTest, TakingWithoutChargesFailsAndAddingClampsToTheRoom) {
  LeaveWith(0, Seconds(0));
  const auto charges = Finite();
  EXPECT_EQ("Not enough charges", MessageOf([&] { charges->TakeCharge(); }));
  charges->AddCharges(-3);
  EXPECT_EQ(0, charges->ChargesCount());
  charges->AddCharges(9);
  EXPECT_EQ(5, charges->ChargesCount());
}

// Two charges are spent first, so the saved count of 3 shows that a take in infinite mode costs
// nothing, while an add still reaches the saved count. The mode has ended 301 s later without any
// update call.
TEST_F(ChargesTest, InfiniteModeCountsTheIntLimitAndSpendsNothing) {
  auto& service = Service();
  service.TakeCharge();
  service.TakeCharge();
  int started = 0;
  service.AddOnInfiniteModeStarted([&] { ++started; });
  service.ActivateInfiniteMode();
  EXPECT_EQ(1, started);
  EXPECT_TRUE(service.IsInfiniteModeActive());
  EXPECT_EQ(2147483647, service.ChargesCount());
  EXPECT_TRUE(service.HasMaxCharges());
  EXPECT_FALSE(service.RemainingTimeForMaxLives());
  service.TakeCharge();
  EXPECT_EQ(3, prefs_.ChargesPrefs_->CurrencyCount());
  service.AddCharges(2);
  EXPECT_EQ(5, prefs_.ChargesPrefs_->CurrencyCount());
  clock->Advance(Seconds(301));
  EXPECT_FALSE(service.IsInfiniteModeActive());
  EXPECT_EQ(5, service.ChargesCount());
}

// With 100 s still left, the second activation gives 300 s, not 400.
TEST_F(ChargesTest, ActivatingARunningInfiniteModeReplacesItsEnd) {
  auto& service = Service();
  service.ActivateInfiniteMode();
  clock->Advance(Seconds(200));
  service.ActivateInfiniteMode();
  EXPECT_EQ(Seconds(300), *service.RemainingTime());
}

TEST_F(ChargesTest, TheContentValuesAreThoseOfTheIssue) {
  const auto values = ChargesValues::FromContent();
  EXPECT_EQ(5, values.maxChargesCount);
  EXPECT_EQ(15, values.rechargeCooldownSeconds);
  EXPECT_EQ(300, values.infiniteModeDurationSeconds);
  EXPECT_EQ(CurrencyType::Hard, values.fullChargesPrice.CurrencyType());
  EXPECT_GT(values.fullChargesPrice.CurrencyCount(), 0);
  const auto bad = nlohmann::json::parse(R"({"rechargeCooldownSeconds": 0})");
  EXPECT_NE(std::string::npos, MessageOf([&] { ChargesValues::FromJson(bad, "meta/charges"); }).find("rechargeCooldownSeconds"));
}

class PricesTest : public MetaTest {};

TEST_F(PricesTest, ZeroIsAlwaysEnoughAndOnlyTheValidatedPartPays) {
  const CurrencyPrice free(CurrencyType::Soft, 0, &links);
  EXPECT_TRUE(free.IsEnoughCurrency());
  EXPECT_TRUE(free.TryTakeCurrency());
  EXPECT_EQ(0, coins_.CurrencyCount());

  coins_.AddCurrency(100, "test", true, false);
  coins_.AddCurrency(50, "test", false, false);
  // The total of 150 would cover 120, but only 100 of it is validated, so the price is refused and
  // both counts stay as they were.
  const CurrencyPrice dear(CurrencyType::Soft, 120, &links);
  EXPECT_FALSE(dear.IsEnoughCurrency());
  EXPECT_FALSE(dear.TryTakeCurrency());
  EXPECT_EQ(100, coins_.ValidatedCurrency());
  EXPECT_EQ(150, coins_.CurrencyCount());
  EXPECT_EQ("Not enough currency.", MessageOf([&] { dear.TakeCurrency(); }));

  const SoftCurrencyPrice exact(100, &links);
  EXPECT_TRUE(exact.TryTakeCurrency());
  EXPECT_EQ(0, coins_.ValidatedCurrency());
  EXPECT_EQ(50, coins_.CurrencyCount());
}

// A tickets price can be built and read, but asking whether it is affordable throws.
TEST_F(PricesTest, CurrenciesWithoutBalanceAnswerTypeAndCountOnly) {
  const CurrencyPrice tickets(CurrencyType::Tickets, 3, &links);
  EXPECT_EQ(CurrencyType::Tickets, tickets.CurrencyType());
  EXPECT_EQ(3, tickets.CurrencyCount());
  EXPECT_THROW(tickets.IsEnoughCurrency(), MetaServiceException);
  const CurrencyPrice hard(CurrencyType::Hard, 5, &links);
  prefs_.HardCurrency_->AddCurrency(5, "test", true, false);
  EXPECT_TRUE(hard.TryTakeCurrency());
  EXPECT_EQ(0, prefs_.HardCurrency_->CurrencyCount());
}

}  // namespace
}  // namespace quillmoor::meta::testing
