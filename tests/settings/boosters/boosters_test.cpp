/*
 * Checks the booster, lucky roulette and promotion settings from two sides: the built-in JSON
 * texts must load with usable values, and small inline texts pin down what lookups do when
 * something is missing. A test turns a text into a container with DeserializeSettings and then
 * reads it through the container's accessors. An absent member does not stop the load; the error
 * comes later, when an accessor needs that member, so those checks wrap the accessor call in a
 * lambda. Numbers outside their range behave differently and fail the load itself.
 */
#include <gtest/gtest.h>

#include "settings/boosters/booster_settings_container.h"
#include "settings/boosters/lucky_roulette_configs_container.h"
#include "settings/boosters/promotion_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;

TEST(BoosterSettingsTest, BuiltInTextsLoad) {
  const auto settings =
      DeserializeSettings<BoosterSettingsContainer>(testing::ReadSettingsContent("Balance/BoosterSettings.json"));
  const auto prices = DeserializeSettings<BoosterPriceSettingsContainer>(
      testing::ReadSettingsContent("Balance/BoosterPriceSettings.json"));
  // Stops the test here because both pointers are dereferenced below, and a blank or null text
  // deserializes to a null pointer instead of throwing.
  ASSERT_NE(nullptr, settings);
  ASSERT_NE(nullptr, prices);
  EXPECT_EQ("booster_settings : 1", settings->Version());
  EXPECT_EQ("booster_price_settings : 1", prices->Version());
  // The battle knows these three boosters; each has settings and a price.
  for (const std::string id : {"heal_booster", "protect_booster", "damage_booster"}) {
    // The lookup also gives the record its id, so the Id() checks below hold only for records
    // fetched this way.
    const IBoosterData& data = settings->GetSettingsById(id);
    EXPECT_EQ(id, data.Id());
    EXPECT_GT(data.Multiplier(), 0.0f) << id;
    const ExternalBoosterPriceSettings& price = prices->GetPriceSettingsById(id);
    EXPECT_EQ(id, price.Id());
    EXPECT_GT(price.Price(), 0) << id;
    EXPECT_GT(price.Count(), 0) << id;
  }
  // The round count is optional and comes back as an empty optional when the text leaves it out,
  // while Multiplier() throws in that case.
  EXPECT_EQ(3, settings->GetSettingsById("protect_booster").RoundsCount().value());
  EXPECT_FALSE(settings->GetSettingsById("heal_booster").RoundsCount().has_value());
}

TEST(BoosterSettingsTest, LookupsAndMissingMembers) {
  // Record "b" lacks its multiplier, the empty key holds a complete record, and "d" is never
  // passed to the lookup. Each of them leads to a different error below.
  auto settings = DeserializeSettings<BoosterSettingsContainer>(R"({"Settings": {
    "a": {"Multiplier": 1.5}, "b": {}, "": {"Multiplier": 1}, "d": {"Multiplier": 2}}})");
  ExternalBoosterSettings& a = settings->GetSettingsById("a");
  EXPECT_FLOAT_EQ(1.5f, a.Multiplier());
  EXPECT_FALSE(a.RoundsCount().has_value());
  // The lookup of "b" succeeds and Multiplier() is what throws. The message names the C++ member,
  // 'MultiplierJson', and not the JSON property "Multiplier".
  ExpectSettingsError([&] { settings->GetSettingsById("b").Multiplier(); },
                      "Member 'MultiplierJson' was not set for ExternalBoosterSettings");
  ExpectSettingsError([&] { settings->GetSettingsById("c"); }, "Settings not found for id c");
  // The text does have an entry under the empty key, so this shows that the id is rejected as such
  // and not reported as not found.
  ExpectSettingsError([&] { settings->GetSettingsById(""); }, "Invalid id");
  // A record never looked up has no id.
  ExpectSettingsError([&] { settings->Settings().at("d").Id(); }, "Invalid id");

  auto prices = DeserializeSettings<BoosterPriceSettingsContainer>(R"({"Settings": {"a": {"Price": 10}}})");
  EXPECT_EQ(10, prices->GetPriceSettingsById("a").Price());
  // Members are required one by one: the same record has just returned its price of 10 although
  // its count is absent.
  ExpectSettingsError([&] { prices->GetPriceSettingsById("a").Count(); },
                      "Member 'CountJson' was not set for ExternalBoosterPriceSettings");
  ExpectSettingsError([&] { prices->GetPriceSettingsById("z"); }, "Price settings not found by id z");

  // An empty object still yields a container. Its missing table is reported as an unset member,
  // which differs from the "not found" error of a table without the id.
  auto empty = DeserializeSettings<BoosterSettingsContainer>(R"({})");
  ExpectSettingsError([&] { empty->GetSettingsById("a"); },
                      "Member 'SettingsJson' was not set for BoosterSettingsContainer");
  auto emptyPrices = DeserializeSettings<BoosterPriceSettingsContainer>(R"({})");
  ExpectSettingsError([&] { emptyPrices->GetPriceSettingsById("a"); },
                      "Member 'SettingsJson' was not set for BoosterPriceSettingsContainer");
}

TEST(LuckyRouletteSettingsTest, BuiltInTextLoads) {
  auto roulette = DeserializeSettings<ExternalLuckyRouletteConfigsContainer>(
      testing::ReadSettingsContent("Economic/LuckyRoulette.json"));
  ASSERT_NE(nullptr, roulette);
  EXPECT_EQ("external_lucky_roulette_configs : 1", roulette->Version());
  int index = 0;
  int valuable = 0;
  long total = 0;
  auto sectors = roulette->GetEnumerator();
  // MoveNext has to succeed before Current is read, also for the first sector.
  while (sectors.MoveNext()) {
    const ExternalLuckyRouletteConfig& sector = sectors.Current();
    // The walk numbers the sectors by position, so the first has id "0" and the last of the eight
    // has id "7".
    EXPECT_EQ(std::to_string(index), sector.Id());
    EXPECT_FALSE(sector.RewardId().empty());
    EXPECT_GT(sector.RewardCount(), 0);
    EXPECT_GE(sector.Weight(), 0);
    total += sector.Weight();
    // Only valuable sectors are checked for these two members, because a plain sector reads 0 for
    // both even when the text omits them.
    if (sector.IsValuable()) {
      ++valuable;
      EXPECT_GT(sector.BonusWeight(), 0) << index;
      EXPECT_GT(sector.Cooldown(), 0.0) << index;
    }
    ++index;
  }
  EXPECT_EQ(8, index);
  EXPECT_EQ(3, valuable);
  // A single weight may be 0, so the sum is what proves that at least one sector has a positive
  // weight.
  EXPECT_GT(total, 0);
  EXPECT_EQ("hard_currency", roulette->GetConfig(5).RewardId());
  EXPECT_DOUBLE_EQ(720.0, roulette->GetConfig(5).Cooldown());
}

TEST(LuckyRouletteSettingsTest, SectorsAndValuableMembers) {
  // The first sector is plain, the second is valuable without a bonus weight, and the third is
  // valuable without a name or count.
  auto roulette = DeserializeSettings<ExternalLuckyRouletteConfigsContainer>(R"({"Configs": [
    {"Name": "coins", "Count": 5, "Weight": 10, "IsValuable": false},
    {"Name": "gems", "Count": 1, "Weight": 1, "IsValuable": true, "Cooldown": 90.5},
    {"Weight": 2, "IsValuable": true, "BonusWeight": 7, "CoolDown": 30}]})");
  // For a sector that is not valuable the absent bonus weight and cooldown read as 0 instead of
  // throwing.
  const auto& plain = roulette->GetConfig(0);
  EXPECT_EQ(0, plain.BonusWeight());
  EXPECT_DOUBLE_EQ(0.0, plain.Cooldown());
  // "Cooldown" fills the "CoolDown" member through the letter-case match.
  const auto& gems = roulette->GetConfig(1);
  EXPECT_DOUBLE_EQ(90.5, gems.Cooldown());
  // Being valuable makes the bonus weight mandatory, so the same gap that reads as 0 in the plain
  // sector is an error here.
  ExpectSettingsError([&] { gems.BonusWeight(); }, "Member 'BonusWeight' was not set for ExternalRewardConfig");
  const auto& bare = roulette->GetConfig(2);
  EXPECT_EQ(7, bare.BonusWeight());
  ExpectSettingsError([&] { bare.RewardId(); }, "Member 'RewardId' was not set for ExternalRewardConfig");
  // GetConfig leaves the id alone.
  EXPECT_EQ("", bare.Id());

  // Three sectors give the valid indexes 0 to 2. An index past either end produces the same
  // message as a text without the list.
  ExpectSettingsError([&] { roulette->GetConfig(3); },
                      "Member 'Configs' was not set for ExternalLuckyRouletteConfigsContainer");
  ExpectSettingsError([&] { roulette->GetConfig(-1); },
                      "Member 'Configs' was not set for ExternalLuckyRouletteConfigsContainer");

  auto walk = roulette->GetEnumerator();
  // Two steps reach the second sector, which has index 1 and therefore id "1".
  ASSERT_TRUE(walk.MoveNext());
  ASSERT_TRUE(walk.MoveNext());
  EXPECT_EQ("1", walk.Current().Id());
  ASSERT_TRUE(walk.MoveNext());
  // The walk writes ids into the container's own records: this sector had an empty id when read
  // through GetConfig above, and has "2" once the walk has passed it.
  EXPECT_EQ("2", roulette->GetConfig(2).Id());
  EXPECT_FALSE(walk.MoveNext());

  auto missing = DeserializeSettings<ExternalLuckyRouletteConfigsContainer>(R"({"Configs": [{}]})");
  ExpectSettingsError([&] { missing->GetConfig(0).Weight(); }, "Member 'Weight' was not set for ExternalRewardConfig");
  ExpectSettingsError([&] { missing->GetConfig(0).IsValuable(); },
                      "Member 'IsValuable' was not set for ExternalRewardConfig");
  // Cooldown() looks at the valuable flag first, so an empty record complains about 'IsValuable'
  // and not about the cooldown.
  ExpectSettingsError([&] { missing->GetConfig(0).Cooldown(); },
                      "Member 'IsValuable' was not set for ExternalRewardConfig");

  auto unset = DeserializeSettings<ExternalLuckyRouletteConfigsContainer>(R"({})");
  // Creating the walk does not touch the list; the missing member shows up at the first MoveNext.
  auto unsetWalk = unset->GetEnumerator();
  ExpectSettingsError([&] { unsetWalk.MoveNext(); },
                      "Member 'Configs' was not set for ExternalLuckyRouletteConfigsContainer");
}

TEST(PromotionSettingsTest, BuiltInTextLoads) {
  const auto promotion =
      DeserializeSettings<PromotionContainer>(testing::ReadSettingsContent("Economic/Promotion.json"));
  ASSERT_NE(nullptr, promotion);
  EXPECT_EQ("promotion : 1", promotion->Version());
  for (const std::string tank : {"vask", "bruno", "stinger", "goliath"}) {
    const PromotionConfigsByLevel& levels = promotion->GetConfigsByTankId(tank);
    // Starts again at 0 for each tank, so the first level must cost something and each later one
    // more than the level before it. The comparison relies on Upgrades() yielding the levels in
    // rising order.
    int previousCoins = 0;
    for (const auto& [level, config] : levels.Upgrades()) {
      EXPECT_GT(config.CardsCount(), 0) << tank << level;
      EXPECT_GT(config.CoinsCount(), previousCoins) << tank << level;
      previousCoins = config.CoinsCount();
    }
  }
  EXPECT_EQ(10, promotion->GetConfigsByTankId("vask").GetConfigByLevel(1).CardsCount());
  EXPECT_EQ(200, promotion->GetConfigsByTankId("vask").GetConfigByLevel(1).CoinsCount());
}

TEST(PromotionSettingsTest, LookupsHaveNoFallback) {
  // Level 2 lacks its coins, level 3 lacks both members, and tank "u" has no level table at all.
  const auto promotion = DeserializeSettings<PromotionContainer>(R"({"PriceConfig": {
    "t": {"UpgradePrices": {"1": {"CardsCount": 1, "CoinsCount": 10}, "2": {"CardsCount": 2}, "3": {}}},
    "u": {}}})");
  const PromotionConfigsByLevel& levels = promotion->GetConfigsByTankId("t");
  EXPECT_EQ(10, levels.GetConfigByLevel(1).CoinsCount());
  // Level 1 costs 10 coins, but that value is not carried over to level 2.
  ExpectSettingsError([&] { levels.GetConfigByLevel(2).CoinsCount(); },
                      "Member 'CoinsCountJson' was not set for PromotionConfig");
  ExpectSettingsError([&] { levels.GetConfigByLevel(3).CardsCount(); },
                      "Member 'CardsCountJson' was not set for PromotionConfig");
  ExpectSettingsError([&] { levels.GetConfigByLevel(4); }, "Can not get config for tank level 4");
  // Tank "u" is found, so the error comes from the level lookup in its unset table. Tank "v" below
  // fails one step earlier, at the tank lookup.
  ExpectSettingsError([&] { promotion->GetConfigsByTankId("u").GetConfigByLevel(1); },
                      "Member 'UpgradesJson' was not set for PromotionConfigsByLevel");
  ExpectSettingsError([&] { promotion->GetConfigsByTankId("v"); }, "Can not get configs for tank v");
  const auto none = DeserializeSettings<PromotionContainer>(R"({})");
  ExpectSettingsError([&] { none->GetConfigsByTankId("t"); },
                      "Member 'ConfigsJson' was not set for PromotionContainer");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(BoosterSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Roulette = ExternalLuckyRouletteConfigsContainer;
  // Each case names the container to read, the text and the full message expected. Paths use the
  // JSON property names, with map keys joined by dots and list positions in brackets counted from
  // 0, so a bad weight in the second sector is 'Configs[1].Weight'.
  testing::ExpectRangeFailures({
      testing::RangeCase<BoosterSettingsContainer>(R"({"Settings": {"armor": {"Multiplier": -0.5}}})",
                                                   "Settings value at 'Settings.armor.Multiplier' is -0.5, allowed 0 or more."),
      testing::RangeCase<BoosterSettingsContainer>(R"({"Settings": {"armor": {"Multiplier": 0.5, "RoundsCount": -3}}})",
                                                   "Settings value at 'Settings.armor.RoundsCount' is -3, allowed 0 or more."),
      testing::RangeCase<BoosterPriceSettingsContainer>(R"({"Settings": {"armor": {"Price": -300, "Count": 2}}})",
                                                        "Settings value at 'Settings.armor.Price' is -300, allowed 0 or more."),
      testing::RangeCase<Roulette>(R"({"Configs": [{"Weight": 10}, {"Weight": -1}]})",
                                   "Settings value at 'Configs[1].Weight' is -1, allowed 0 or more."),
      testing::RangeCase<Roulette>(R"({"Configs": [{"IsValuable": true, "BonusWeight": 2, "CoolDown": -720}]})",
                                   "Settings value at 'Configs[0].CoolDown' is -720, allowed 0 or more."),
      testing::RangeCase<Roulette>(R"({"Configs": [{"Name": "soft_currency", "Count": -300}]})",
                                   "Settings value at 'Configs[0].Count' is -300, allowed 0 or more."),
      testing::RangeCase<PromotionContainer>(
          R"({"PriceConfig": {"tank_1": {"UpgradePrices": {"2": {"CardsCount": 10, "CoinsCount": -200}}}}})",
          "Settings value at 'PriceConfig.tank_1.UpgradePrices.2.CoinsCount' is -200, allowed 0 or more."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
