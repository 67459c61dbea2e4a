/*
 * Checks the saved state of the store: items, offers, daily deals and cooldowns, along with the ad
 * counters, reward probabilities and the piggy bank. Unlike a purely in-memory setup, each test
 * opens its store on a directory of its own, which makes the difference between a changed value
 * and a flushed one visible through HasUnsavedChanges. The local time comes from a manual source,
 * so registration dates can be compared exactly. The piggy bank fixture extends the store fixture
 * and counts change events, because its tests are as much about when an event is raised as about
 * the amounts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/prefs/json_object_mapper.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/saved/store/ads_prefs.h"
#include "settings/saved/store/piggy_bank_prefs.h"
#include "settings/saved/store/store_prefs.h"

namespace quillmoor::settings {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;
using framework::CustomPlayerPrefs;

// A record standing in for the store's daily deal settings.
struct DailyDeal {
  std::string StoreId;
  int RankMin = 0;
  // Lets the round trip through JSON be compared as a whole vector.
  bool operator==(const DailyDeal&) const = default;
};
// The members are listed in the order in which they appear in the saved JSON text.
QM_JSON_OBJECT(DailyDeal, StoreId, RankMin)

// A store on its own file, so flushes are visible; a fixed local clock.
class StorePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test its own directory, so tests running at the
    // same time don't share files.
    dir_ = fs::temp_directory_path() / ("qm_store_prefs_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed earlier run with the same process id could have left files, and a fresh store must
    // start empty.
    fs::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_));
    CustomPlayerPrefs::SetStore(&store_);
    // 12:00 UTC with an offset of two hours makes the local time 14:00. The offset is not zero, so
    // code mixing up UTC and local time gives a different value.
    source_ = std::make_shared<engine::ManualDateSource>(DateTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc),
                                                         engine::TimeSpan(2, 0, 0));
    engine::SetDateSource(source_);
  }
  void TearDown() override {
    // Undone in reverse: the global pointers go first, then the store is closed, and its directory
    // is removed last, once nothing has it open.
    engine::SetDateSource(nullptr);
    CustomPlayerPrefs::SetStore(nullptr);
    store_.Close();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  engine::PreferencesStore store_;
  std::shared_ptr<engine::ManualDateSource> source_;
};

// Reads must not write. Every getter here returns its default, and the last line shows that the
// store still has no key at all.
TEST_F(StorePrefsTest, FreshStoreItemReadsUntouched) {
  StorePrefs store;
  EXPECT_EQ(0, store.CurrentSession());
  EXPECT_EQ(DateTime::MinValue(), store.LastPurchaseDate());
  EXPECT_FALSE(store.IsStoreItemViewed("i"));
  EXPECT_FALSE(store.IsStoreItemPurchased("i"));
  EXPECT_EQ(store.DefaultRegisteredDate(), store.GetOfferRegisteredDate("i"));
  // With nothing saved, the caller's second argument is the answer, so the same offer can read as
  // available or not.
  EXPECT_TRUE(store.IsOfferAvailable("i", true));
  EXPECT_FALSE(store.IsOfferAvailable("i", false));
  EXPECT_FALSE(store.IsOfferActive("i"));
  EXPECT_FALSE(store.HasOfferBeenActivated("i"));
  EXPECT_FALSE(store.WasOfferWidgetDisplayed("i"));
  EXPECT_EQ(0, store.GetOfferDeactivateSession("i"));
  EXPECT_EQ(DateTime::MinValue(), store.GetDailyDealsRegisteredDate());
  // The optional getters tell "never saved" apart from a real value by returning nothing.
  EXPECT_FALSE(store.GetLastSelectedDailyItems<DailyDeal>());
  EXPECT_FALSE(store.GetLastCooldownUsageDate("i"));
  EXPECT_EQ(0, store.GetCooldownUsagesPerDay("i"));
  EXPECT_EQ(0u, store_.Count());
}

// Each setter is called once, and the list holds the full saved key for each. Comparing its size
// with the store's count also catches a setter that writes an extra key nobody listed.
TEST_F(StorePrefsTest, ValuesLandUnderTheirSavedKeys) {
  StorePrefs store;
  store.SetCurrentSession(4);
  store.SetLastPurchaseDate(DateTime(2024, 1, 1, DateTimeKind::Utc));
  store.SetStoreItemViewed("i");
  store.SetStoreItemAsPurchased("i");
  store.SetOfferRegisteredDate("i");
  store.SetOfferAvailable("i", false);
  store.SetOfferActive("i", true);
  store.SetOfferWidgetAsDisplayed("i", true);
  store.SetOfferDeactivateSession("i", 3);
  store.SetDailyDealsRegisteredDate();
  store.SetLastSelectedDailyItems(std::vector<DailyDeal>{{"d1", 2}});
  store.SetLastCooldownUsageDate("i", DateTime(2024, 2, 2, DateTimeKind::Local));
  store.SetCooldownUsagesPerDay("i", 2);
  const std::vector<std::string> keys = {"quillmoor_2_current_session_key",
                                         "quillmoor_2_store_last_purchase_date",
                                         "quillmoor_2_store_viewed_item_i",
                                         "quillmoor_2_store_purchased_item_i",
                                         "quillmoor_2_store_offer_registered_date_i",
                                         "quillmoor_2_store_offer_available_i",
                                         "quillmoor_2_store_offer_active_i",
                                         "quillmoor_2_store_offer_widget_active_i",
                                         "quillmoor_2_store_offer_deactivate_session_i",
                                         "quillmoor_2_store_daily_deals_registered_date",
                                         "quillmoor_2_store_last_selected_daily_items",
                                         "quillmoor_2_store_last_cooldown_usage_date_i",
                                         "quillmoor_2_store_cooldown_usages_per_day_i"};
  for (const std::string& key : keys) EXPECT_TRUE(store_.HasKey(key)) << key;
  EXPECT_EQ(keys.size(), store_.Count());
  EXPECT_EQ(StorePrefs::GetDailyDealsRegisteredDateKey(), "quillmoor_2_store_daily_deals_registered_date");
  EXPECT_EQ(R"([{"StoreId":"d1","RankMin":2}])", store_.GetString("quillmoor_2_store_last_selected_daily_items"));
  EXPECT_EQ((std::vector<DailyDeal>{{"d1", 2}}), store.GetLastSelectedDailyItems<DailyDeal>().value());
  // Registration dates are the local now.
  EXPECT_EQ(DateTime::Now(), store.GetOfferRegisteredDate("i"));
  EXPECT_EQ(DateTimeKind::Local, store.GetDailyDealsRegisteredDate().Kind());
  EXPECT_EQ(DateTime::Now(), store.GetDailyDealsRegisteredDate());
  // The saved false wins over the default true passed here.
  EXPECT_FALSE(store.IsOfferAvailable("i", true));
  store.ResetStoreItemAsPurchased("i");
  EXPECT_FALSE(store.IsStoreItemPurchased("i"));
}

TEST_F(StorePrefsTest, OfferActivatedOnceEvenWhenSetInactive) {
  StorePrefs store;
  // Any saved state marks the offer as activated, even false. So an offer that was switched off
  // can still be told from one that was never touched.
  store.SetOfferActive("o", false);
  EXPECT_TRUE(store.HasOfferBeenActivated("o"));
  EXPECT_FALSE(store.IsOfferActive("o"));
}

TEST_F(StorePrefsTest, ClearingCooldownDateDeletesAndFlushesAndStillRaises) {
  StorePrefs store;
  std::vector<std::string> raised;
  store.OnSetCooldownUsageData().Add([&raised](const std::string& id) { raised.push_back(id); });
  const DateTime used(2024, 4, 30, 8, 0, 0, DateTimeKind::Local);
  store.SetLastCooldownUsageDate("c", used);
  // The fallback is a date that can't equal the expected one, so a missing value fails the
  // comparison instead of throwing.
  EXPECT_EQ(used, store.GetLastCooldownUsageDate("c").value_or(DateTime::MaxValue()));
  // An ordinary set only changes memory, and the flush after clearing can be seen because the
  // store is dirty at this point.
  EXPECT_TRUE(store_.HasUnsavedChanges());

  // Passing no date deletes the key and writes the store out at once. The event is raised for this
  // too, so the id is seen twice, once for the set and once for the clear.
  store.SetLastCooldownUsageDate("c", std::nullopt);
  EXPECT_FALSE(store_.HasKey("quillmoor_2_store_last_cooldown_usage_date_c"));
  EXPECT_FALSE(store_.HasUnsavedChanges());
  EXPECT_FALSE(store.GetLastCooldownUsageDate("c"));
  EXPECT_EQ((std::vector<std::string>{"c", "c"}), raised);
}

TEST_F(StorePrefsTest, SettersDoNotFlush) {
  StorePrefs store;
  // Writing to disk is left to the caller, so a batch of changes doesn't cost a file write each.
  store.SetCurrentSession(1);
  EXPECT_TRUE(store_.HasUnsavedChanges());
}

TEST_F(StorePrefsTest, AdsPopupDefaultsAndOptionalDate) {
  AdsPopupPrefs popup;
  // The lowest int stands for "no refresh yet", which no ordinary rank, zero included, can be
  // mistaken for.
  EXPECT_EQ(INT_MIN, popup.LastRewardsRefreshPlayerRank());
  EXPECT_EQ(4, popup.MaxSlotsCount());
  EXPECT_EQ(DateTime::MinValue(), popup.LastRewardsRefreshDate());
  EXPECT_EQ(DateTime::MinValue(), popup.LastDateTimerSkipped());
  EXPECT_EQ(0, popup.ReceivedRewardsCount());
  EXPECT_FALSE(popup.LastAllRewardsTakenDate());

  popup.SetLastRewardsRefreshPlayerRank(12);
  popup.SetReceivedRewardsCount(2);
  const DateTime taken(2024, 4, 1, DateTimeKind::Local);
  popup.SetLastAllRewardsTakenDate(taken);
  EXPECT_EQ(12, store_.GetInt("quillmoor_2_last_rewards_refresh_player_rank"));
  EXPECT_EQ(2, store_.GetInt("quillmoor_2_received_rewards_count"));
  // A second, newly built object reads the date, which shows that it came from the store and not
  // from a member of popup.
  EXPECT_EQ(taken, AdsPopupPrefs().LastAllRewardsTakenDate().value_or(DateTime::MaxValue()));
  popup.SetLastAllRewardsTakenDate(std::nullopt);
  EXPECT_FALSE(store_.HasKey("quillmoor_2_last_all_rewards_taken_date"));
}

TEST_F(StorePrefsTest, AdCountersKeepTheirKeys) {
  AdsPrefs ads;
  AdChestPrefs chest;
  ResultScreenPrefs result;
  EXPECT_FALSE(ads.IsRewardWatcher());
  ads.SetRewardWatcher();
  EXPECT_TRUE(ads.IsRewardWatcher());
  // The numbers 1 to 4 all differ, so counters saved under each other's key would show up. The two
  // names ending in given_rewards_count are easily confused.
  chest.SetRegisteredAdViews(1);
  chest.SetAdViewsGivenRewardsCount(2);
  chest.SetAdChestGivenRewardsCount(3);
  result.SetRvWatchesCount(4);
  const DateTime expires(2024, 6, 1, DateTimeKind::Local);
  result.SetLastRvWatchesExpirationDate(expires);
  // The yes/no flag is saved as the integer 1.
  EXPECT_EQ(1, store_.GetInt("quillmoor_2_rv_watcher"));
  EXPECT_EQ(1, store_.GetInt("quillmoor_2_chest_registered_ad_views"));
  EXPECT_EQ(2, store_.GetInt("quillmoor_2_ad_views_chest_given_rewards_count"));
  EXPECT_EQ(3, store_.GetInt("quillmoor_2_ad_chest_given_rewards_count"));
  EXPECT_EQ(4, store_.GetInt("quillmoor_2_rv_watches_count"));
  // Dates are stored as the decimal text of their binary form, so the key holds a string, not a
  // number.
  EXPECT_EQ(std::to_string(expires.ToBinary()), store_.GetString("quillmoor_2_last_rv_watches_expiration_date"));
  EXPECT_EQ(expires, result.LastRvWatchesExpirationDate());
  EXPECT_EQ(3, chest.AdChestGivenRewardsCount());
}

TEST_F(StorePrefsTest, RewardProbabilitiesFallBackToTheDefault) {
  RewardPoolPrefs pool;
  EXPECT_EQ(25, pool.GetProbability("r", 25));
  pool.SetProbability("r", 40);
  pool.SetProbability("s", 5);
  EXPECT_EQ(40, pool.GetProbability("r", 25));
  // The default belongs to the call and isn't saved: the JSON below holds just the two ids that
  // were set. All ids share one key, so setting s has to keep the entry for r.
  EXPECT_EQ(25, pool.GetProbability("other", 25));
  EXPECT_EQ(R"({"r":40,"s":5})", store_.GetString("quillmoor_2_reward_probabilities"));
}

class PiggyBankPrefsTest : public StorePrefsTest {
 protected:
  // The base SetUp runs first so that the store and clock are in place. piggy_ itself is built
  // before that, along with the fixture, so it has to look up the store when it is used.
  void SetUp() override {
    StorePrefsTest::SetUp();
    // Capturing this is fine because the listener and the counter it changes are members of the
    // same fixture.
    piggy_.OnCurrencyCountChanged().Add([this] { ++events_; });
  }
  PiggyBankPrefs piggy_;
  int events_ = 0;
};

TEST_F(PiggyBankPrefsTest, AddIsCappedAndTheOverflowIsNotCountedAsAdded) {
  piggy_.AddCurrency(90, 100, true);
  EXPECT_EQ(90, piggy_.LastAddedPointsCount());
  // Only 10 of the 30 fit under the cap of 100, so the last-added figure grows from 90 to 100, not
  // to 120.
  piggy_.AddCurrency(30, 100, true);
  EXPECT_EQ(100, piggy_.CurrencyCount());
  EXPECT_EQ(100, piggy_.LastAddedPointsCount());
  // Nothing fits any more, yet the event is still raised, which makes three. Listeners can't take
  // an event as proof that the amount changed.
  piggy_.AddCurrency(5, 100, true);
  EXPECT_EQ(100, piggy_.CurrencyCount());
  EXPECT_EQ(100, piggy_.LastAddedPointsCount());
  EXPECT_EQ(3, events_);
  EXPECT_EQ(100, store_.GetInt("quillmoor_2_piggy_bank_currency_count"));
}

TEST_F(PiggyBankPrefsTest, AddRefusesNonPositiveCounts) {
  // The lowest int is included because negating it would overflow, so a check built on the
  // absolute value could let it through.
  for (int count : {0, -1, INT_MIN}) {
    try {
      piggy_.AddCurrency(count, 100, true);
      FAIL() << count;
    } catch (const PlayerPrefsException& error) {
      EXPECT_STREQ("You cannot add currency with a count equal to or less than 0!", error.what());
    }
  }
  // The count is checked before anything else happens: no event, no last-added amount and no key.
  EXPECT_EQ(0, events_);
  EXPECT_EQ(0, piggy_.LastAddedPointsCount());
  EXPECT_FALSE(store_.HasKey("quillmoor_2_piggy_bank_currency_count"));
}

TEST_F(PiggyBankPrefsTest, TakeStopsAtZeroAndANegativeTakeNeverAdds) {
  piggy_.AddCurrency(10, 100, false);
  // 10 - 25 stops at 0 and raises an event like any other take.
  piggy_.TakeCurrency(25);
  EXPECT_EQ(0, piggy_.CurrencyCount());
  EXPECT_EQ(2, events_);
  piggy_.AddCurrency(10, 100, false);
  // A negative take would otherwise work as an add that ignores the cap: 10 - (-50) = 60. It
  // throws, and neither the amount nor the event count moves.
  EXPECT_THROW(piggy_.TakeCurrency(-50), PlayerPrefsException);
  EXPECT_EQ(10, piggy_.CurrencyCount());
  EXPECT_EQ(3, events_);
}

TEST_F(PiggyBankPrefsTest, HugeAddsNeverOverflow) {
  piggy_.AddCurrency(INT_MAX - 1, INT_MAX, true);
  // One more fits below the cap. Adding the two ints directly would overflow before the cap could
  // be applied, so the sum has to be widened or the free room worked out first. The last-added
  // figure ends at INT_MAX - 1 + 1.
  piggy_.AddCurrency(INT_MAX, INT_MAX, true);
  EXPECT_EQ(INT_MAX, piggy_.CurrencyCount());
  EXPECT_EQ(INT_MAX, piggy_.LastAddedPointsCount());
}

TEST_F(PiggyBankPrefsTest, ResetDataKeepsBattlesAndRaisesNothing) {
  EXPECT_TRUE(piggy_.IsFirstPiggyBankViewShow());
  EXPECT_FALSE(piggy_.WasViewShown());
  piggy_.AddCurrency(10, 100, true);
  piggy_.IncrementBattlesCount();
  piggy_.IncrementBattlesCount();
  piggy_.SetWasViewShown(true);
  piggy_.SetFirstPiggyBankViewShow(false);
  EXPECT_EQ(2, store_.GetInt("quillmoor_2_piggy_bank_completed_battles_count"));
  EXPECT_EQ(1, store_.GetInt("quillmoor_2_piggy_bank_was_view_shown"));
  // The default of 7 tells a saved 0 apart from a missing key, which would return 7.
  EXPECT_EQ(0, store_.GetInt("quillmoor_2_is_first_piggy_view_show", 7));
  const int before = events_;
  // Both view flags go back to their first-run values along with the amounts. No event is raised,
  // so a view that shows the amount has to refresh itself after a reset.
  piggy_.ResetData();
  EXPECT_EQ(before, events_);
  EXPECT_EQ(0, piggy_.CurrencyCount());
  EXPECT_EQ(0, piggy_.LastAddedPointsCount());
  EXPECT_FALSE(piggy_.WasViewShown());
  EXPECT_TRUE(piggy_.IsFirstPiggyBankViewShow());
  EXPECT_EQ(2, piggy_.CompletedBattlesCount());
  // The battle count has a reset of its own, which is why ResetData leaves it at 2.
  piggy_.ResetBattlesCount();
  EXPECT_EQ(0, piggy_.CompletedBattlesCount());
}

}  // namespace
}  // namespace quillmoor::settings
