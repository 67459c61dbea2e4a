/*
 * Reads store settings texts into their container types and checks which numbers are accepted. The
 * built-in texts must all load, while a number outside its range must fail the whole read with one
 * exact message. RangeCase ties a container type to a bad text and its message, and
 * ExpectRangeFailures runs the list and compares each message in full.
 */
#include <gtest/gtest.h>

#include "settings/settings_content.h"
#include "settings/store/store_settings_containers.h"

namespace quillmoor::settings {
namespace {

TEST(StoreSettingsTest, BuiltInTextsLoad) {
  // These five texts share one container type, so a change to DefaultStoreSettingsContainer
  // affects them all. The texts after the loop have types of their own.
  for (const char* file : {"Store/HardCurrencyStoreSettings.json", "Store/SoftCurrencyStoreSettings.json",
                           "Store/TicketsCurrencyStoreSettings.json", "Store/SkinsStoreSettings.json",
                           "Store/PiggyBankStoreSettings.json"}) {
    // Names the file in a failure, which would otherwise point at the same line for all five.
    SCOPED_TRACE(file);
    EXPECT_NO_THROW(DeserializeSettings<DefaultStoreSettingsContainer>(testing::ReadSettingsContent(file)));
  }
  EXPECT_NO_THROW(
      DeserializeSettings<ChestStoreSettingsContainer>(testing::ReadSettingsContent("Store/ChestStoreSettings.json")));
  EXPECT_NO_THROW(DeserializeSettings<DailyStoreSettingsContainer>(
      testing::ReadSettingsContent("Store/DailyDealsStoreSettings.json")));
  EXPECT_NO_THROW(DeserializeSettings<OffersStoreSettingsContainer>(
      testing::ReadSettingsContent("Store/OffersStoreSettings.json")));
  EXPECT_NO_THROW(DeserializeSettings<RewardShopStoreSettingsContainer>(
      testing::ReadSettingsContent("Store/RewardShopStoreSettings.json")));
  EXPECT_NO_THROW(DeserializeSettings<OfferPopupSettingsContainer>(
      testing::ReadSettingsContent("Store/OfferPopupSettings.json")));
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(StoreSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Default = DefaultStoreSettingsContainer;
  // Each text holds a single bad value, so the message can point at one place only. Indexes in
  // paths count from 0: a Discount of 20 passes and the 150 after it is reported at Settings[1].
  // In the last case the limit comes from the same record: RankMin 3 with RankMax 3 is accepted
  // because equal ranks are allowed, while 10 against 7 fails with 7 as the upper limit. Changing
  // the wording of a message means changing it here too.
  testing::ExpectRangeFailures({
      testing::RangeCase<Default>(R"({"Settings": [{"StoreId": "a", "Price": -1}]})",
                                  "Settings value at 'Settings[0].Price' is -1, allowed 0 or more."),
      // The discount is in percent.
      testing::RangeCase<Default>(R"({"Settings": [{"Discount": 20}, {"Discount": 150}]})",
                                  "Settings value at 'Settings[1].Discount' is 150, allowed from 0 to 100."),
      testing::RangeCase<Default>(R"({"Settings": [{"StoreItems": [{"Field": "soft_currency", "Count": -100}]}]})",
                                  "Settings value at 'Settings[0].StoreItems[0].Count' is -100, allowed 0 or more."),
      testing::RangeCase<Default>(
          R"({"Settings": [{"CooldownSettings": {"Minutes": 30, "Hours": -8, "MaxCountPerDay": 3}}]})",
          "Settings value at 'Settings[0].CooldownSettings.Hours' is -8, allowed 0 or more."),
      testing::RangeCase<ChestStoreSettingsContainer>(
          R"({"Settings": [{"Prices": [{"PaymentType": 1, "Price": 800}, {"Price": -1}]}]})",
          "Settings value at 'Settings[0].Prices[1].Price' is -1, allowed 0 or more."),
      testing::RangeCase<DailyStoreSettingsContainer>(R"({"Duration": -1440, "ItemsCount": 3})",
                                                      "Settings value at 'Duration' is -1440, allowed 0 or more."),
      testing::RangeCase<DailyStoreSettingsContainer>(R"({"ItemsCount": -3})",
                                                      "Settings value at 'ItemsCount' is -3, allowed 0 or more."),
      testing::RangeCase<DailyStoreSettingsContainer>(R"({"Settings": [{"RankMin": -1, "RankMax": 10}]})",
                                                      "Settings value at 'Settings[0].RankMin' is -1, allowed 0 or more."),
      testing::RangeCase<DailyStoreSettingsContainer>(
          R"({"Settings": [{"RankMin": 3, "RankMax": 3}, {"RankMin": 10, "RankMax": 7}]})",
          "Settings value at 'Settings[1].RankMin' is 10, allowed 7 or less (the value at 'Settings[1].RankMax')."),
  });
}

// An offer's duration of 0 or below means an offer without a timer, so it is not a range fault.
TEST(StoreSettingsTest, OfferWithoutTimerReads) {
  // The same member name follows another rule in daily deals, where a Duration of -1440 is
  // refused. A shared check for both containers would break one of them.
  const auto offers = DeserializeSettings<OffersStoreSettingsContainer>(R"({"Settings": [{"Duration": -1}]})");
  // Stops the test before the pointer is used below.
  ASSERT_NE(nullptr, offers);
  // The offer has to remain in the list; dropping it quietly would also read without an error.
  ASSERT_EQ(1u, offers->Settings().size());
}

}  // namespace
}  // namespace quillmoor::settings
