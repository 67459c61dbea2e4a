/*
 * Loads economy settings from the built-in texts to check that their numbers make sense, and from
 * short JSON strings to check what happens when members or keys are absent. Text goes through
 * DeserializeSettings or ReadSettingsRecord, and the getters are then called on the result. A
 * missing member does not fail the load; the getter that needs it throws, which is why getter
 * calls are wrapped in ExpectSettingsError with the expected message. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "settings/economy/commanders_upgrade_container.h"
#include "settings/economy/equipment_configs_container.h"
#include "settings/economy/upgrade_multiplier_container.h"
#include "settings/economy/upgrade_prices_container.h"
#include "settings/economy/upgrade_rarity_configs_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;
using testing::ReadSettingsContent;

TEST(UpgradeMultiplierContainerTest, BuiltInTextsLoad) {
  for (const char* text :
       {"Balance/CommanderLevelUpgradeMultipliers.json", "Balance/TankPromotionUpgradeMultipliers.json"}) {
    SCOPED_TRACE(text);
    const auto container = DeserializeSettings<UpgradeMultiplierContainer>(ReadSettingsContent(text));
    ASSERT_NE(nullptr, container);
    EXPECT_EQ("upgrade_multiplier : 1", container->Version());
    // Starts below zero so that a first multiplier of 0 would still pass. The strict comparison
    // shows growth only if the map iterates in rising step order.
    float previous = -1.0f;
    for (const auto& [step, config] : container->UpgradeMultipliers()) {
      EXPECT_GT(config.TotalPercent(), previous) << step;  // multipliers grow with progress
      previous = config.TotalPercent();
    }
  }
  const auto commander = DeserializeSettings<UpgradeMultiplierContainer>(
      ReadSettingsContent("Balance/CommanderLevelUpgradeMultipliers.json"));
  // The base stats are multiplied by it directly: level 1 leaves them as they are.
  EXPECT_FLOAT_EQ(1.0f, commander->GetUpgradeMultiplierConfig(1).TotalPercent());
  // The value is the whole factor, not the added part: a base stat of 200 becomes 210 at level 2.
  EXPECT_FLOAT_EQ(1.05f, commander->GetUpgradeMultiplierConfig(2).TotalPercent());
}

TEST(UpgradeMultiplierContainerTest, LookupFailures) {
  // Step 1 exists but is an empty object, so looking it up succeeds and the error comes later,
  // from TotalPercent(). Step 7 has no entry, so there the lookup itself fails.
  const auto container = DeserializeSettings<UpgradeMultiplierContainer>(R"({"Upgrades": {"1": {}}})");
  ExpectSettingsError([&] { container->GetUpgradeMultiplierConfig(7); },
                      "Can not get upgrade multiplier for progress 7");
  ExpectSettingsError([&] { container->GetUpgradeMultiplierConfig(1).TotalPercent(); },
                      "Member 'TotalPercentJson' was not set for UpgradeMultiplierConfig");
  // An absent map is reported differently from an absent step: the message names the member and
  // the container, not the progress asked for.
  const auto empty = DeserializeSettings<UpgradeMultiplierContainer>("{}");
  ExpectSettingsError([&] { empty->GetUpgradeMultiplierConfig(1); },
                      "Member 'UpgradeMultipliers' was not set for UpgradeMultiplierContainer");
}

TEST(UpgradePricesContainerTest, BuiltInTextsGrowAndEndWithoutNextPrice) {
  for (const char* text : {"Economic/WeaponUpgradePrices.json", "Economic/EquipmentUpgradePrices.json"}) {
    SCOPED_TRACE(text);
    const auto container = DeserializeSettings<UpgradePricesContainer>(ReadSettingsContent(text));
    ASSERT_NE(nullptr, container);
    // Finding level 2 also shows that there are prices at all, which the rbegin() call at the end
    // of this loop body needs.
    ASSERT_NE(nullptr, container->GetConfigByLevel(2));
    // Starting at 0 with a strict comparison also requires the first price to be positive.
    int previous = 0;
    for (const auto& [level, config] : container->UpgradeConfigs()) {
      EXPECT_GT(config.CoinsCount(), previous) << level;
      previous = config.CoinsCount();
    }
    // Beyond the top level there is no price.
    EXPECT_EQ(nullptr, container->GetConfigByLevel(container->UpgradeConfigs().rbegin()->first + 1));
  }
  // A null result means "no price for this level". When the whole price map is absent the lookup
  // throws instead, so broken settings can't pass for a maxed-out item.
  const auto missing = DeserializeSettings<UpgradePricesContainer>("{}");
  ExpectSettingsError([&] { missing->GetConfigByLevel(2); },
                      "Member 'UpgradeConfigsJson' was not set for UpgradePricesContainer");
}

// Entries are found by position, which is the rarity's number minus one. Rare is 2, so it reads
// position 1; Common to Mythic cover positions 0 to 5, hence the size check before indexing.
TEST(UpgradeRarityConfigsContainerTest, EntryByRarity) {
  const auto weapons =
      DeserializeSettings<UpgradeRarityConfigsContainer>(ReadSettingsContent("Economic/WeaponRarityConfigs.json"));
  const auto equipment =
      DeserializeSettings<UpgradeRarityConfigsContainer>(ReadSettingsContent("Economic/EquipmentRarityConfigs.json"));
  for (const auto& container : {weapons, equipment}) {
    ASSERT_NE(nullptr, container);
    ASSERT_EQ(6u, container->RarityConfigs().size());  // Common to Mythic
    // Comparing addresses proves that the lookup returns the stored entry itself, not a copy or an
    // equal entry at another position.
    EXPECT_EQ(&container->RarityConfigs()[0], &container->GetConfigByRarity(TankRarity::Common));
    EXPECT_EQ(&container->RarityConfigs()[5], &container->GetConfigByRarity(TankRarity::Mythic));
    EXPECT_LT(container->GetConfigByRarity(TankRarity::Common).MaxLevel(),
              container->GetConfigByRarity(TankRarity::Mythic).MaxLevel());
  }

  // Two entries cover Common and Rare only, so the same container serves both the successful
  // lookups and the ones that run past the end.
  const auto container = DeserializeSettings<UpgradeRarityConfigsContainer>(
      R"({"Upgrades": [{"NeedScore": 0, "MaxLevel": 3}, {"NeedScore": 10, "MaxLevel": 5}]})");
  EXPECT_EQ(10, container->GetConfigByRarity(TankRarity::Rare).PointsToUpgrade());
  EXPECT_EQ(5, container->GetConfigByRarity(TankRarity::Rare).MaxLevel());
  // None has no entry: a clear error instead of position -1.
  ExpectSettingsError([&] { container->GetConfigByRarity(TankRarity::None); },
                      "Can not get rarity config for rarity None");
  // A value with no enumeration name appears in the message as its number.
  ExpectSettingsError([&] { container->GetConfigByRarity(static_cast<TankRarity>(-3)); },
                      "Can not get rarity config for rarity -3");
  // SuperRare is a real rarity, but its position lies past this two-entry array. That surfaces as
  // std::out_of_range, not as the settings error used for None.
  EXPECT_THROW(container->GetConfigByRarity(TankRarity::SuperRare), std::out_of_range);
}

TEST(EquipmentConfigsContainerTest, BuiltInTextLoads) {
  const auto container =
      DeserializeSettings<EquipmentConfigsContainer>(ReadSettingsContent("Balance/EquipmentConfigs.json"));
  ASSERT_NE(nullptr, container);
  for (const auto& config : container->Configs()) {
    SCOPED_TRACE(config.Id());
    // GetConfig returns the first record with a matching id, so this address check also fails if
    // two built-in records share an id: the second would find the first.
    EXPECT_EQ(&config, &container->GetConfig(config.Id()));
    EXPECT_FALSE(config.Type().empty());
    EXPECT_GT(config.MaxLevel(), 0);
    // Stops the test here when absent, because the optional is dereferenced in the next loop.
    ASSERT_TRUE(config.LevelBonuses().has_value());
    for (const auto& bonus : *config.LevelBonuses()) {
      EXPECT_NE(BonusType::None, bonus.Type());
      // With MaxLevel above 0, this holds only if UpgradeValue is positive. For example, base 10
      // with 2 per level and 5 levels gives 20, which is above 10.
      EXPECT_GT(bonus.BaseValue() + bonus.UpgradeValue() * config.MaxLevel(), bonus.BaseValue());
    }
    // Rarity bonuses may be left out of a record, unlike the level bonuses required above.
    if (config.RarityBonuses()) {
      for (const auto& bonus : *config.RarityBonuses()) EXPECT_GT(bonus.Value(), 0.0f);
    }
  }
  const auto& armor = container->GetConfig("armor_plating");
  EXPECT_EQ(BonusType::BonusArmor, (*armor.LevelBonuses())[0].Type());
  EXPECT_EQ(TankRarity::Epic, (*armor.RarityBonuses())[0].Rarity());
}

// The third record has no "Id" on purpose: whether a lookup trips over it shows how far the search
// went.
TEST(EquipmentConfigsContainerTest, LookupByExactIdInArrayOrder) {
  const auto container = DeserializeSettings<EquipmentConfigsContainer>(R"({"Configs": [
    {"Id": "scope", "Type": "Sight", "MaxLevel": 3},
    {"Id": "scope", "Type": "Other", "MaxLevel": 4},
    {"Type": "NoId"}
  ]})");
  // The search stops at the first "scope", so neither the duplicate nor the record without an id
  // is reached.
  const auto& first = container->GetConfig("scope");
  EXPECT_EQ("Sight", first.Type());
  EXPECT_FALSE(first.LevelBonuses().has_value());
  EXPECT_FALSE(first.RarityBonuses().has_value());
  // The search walks past both "scope" records and meets the record without "Id".
  ExpectSettingsError([&] { container->GetConfig("Scope"); },
                      "Member 'IdJson' was not set for ExternalEquipmentConfig");

  // Here the one record has its id, so a failed search reaches the end and gives the "not found"
  // message instead of the missing member one.
  const auto complete = DeserializeSettings<EquipmentConfigsContainer>(R"({"Configs": [{"Id": "scope"}]})");
  ExpectSettingsError([&] { complete->GetConfig("radar"); }, "Can not found equipment config : radar");
  ExpectSettingsError([&] { complete->GetConfig("scope").MaxLevel(); },
                      "Member 'MaxLevelJson' was not set for ExternalEquipmentConfig");
  ExpectSettingsError([&] { DeserializeSettings<EquipmentConfigsContainer>("{}")->Configs(); },
                      "Member 'ConfigsJson' was not set for EquipmentConfigsContainer");
}

// Type and Value can be read from both record classes, so an error has to name the class actually
// read for the faulty settings to be found.
TEST(BonusDataTest, MessagesNameTheRecordsOwnClass) {
  const auto level = ReadSettingsRecord<LevelBonusData>(ParseSettingsText(R"({"Type": "BonusHP", "Value": 5})"));
  EXPECT_EQ(BonusType::BonusHP, level.Type());
  ExpectSettingsError([&] { level.Level(); }, "Member 'LevelJson' was not set for LevelBonusData");

  // The bonus type can be given by number as well as by name: 13 reads as BonusWeaponCutoutRadius,
  // while the record above uses the text "BonusHP".
  const auto rarity = ReadSettingsRecord<RarityBonusData>(ParseSettingsText(R"({"Type": 13, "Rarity": 2})"));
  EXPECT_EQ(BonusType::BonusWeaponCutoutRadius, rarity.Type());
  EXPECT_EQ(TankRarity::Rare, rarity.Rarity());
  ExpectSettingsError([&] { rarity.Value(); }, "Member 'ValueJson' was not set for RarityBonusData");
  // An absent type is an error and does not quietly become BonusType::None.
  ExpectSettingsError([&] { ReadSettingsRecord<RarityBonusData>(ParseSettingsText("{}")).Type(); },
                      "Member 'TypeJson' was not set for RarityBonusData");

  // The bonus rarity is an integer member, not an enumeration name.
  EXPECT_THROW(ReadSettingsRecord<RarityBonusData>(ParseSettingsText(R"({"Rarity": "Rare"})")), SettingsJsonException);
}

// Unlike the upgrade prices, where an unknown level gives null, an unknown commander level throws.
// Callers get a reference and have no null to test for.
TEST(CommandersUpgradeContainerTest, PricesByCommanderLevel) {
  const auto container =
      DeserializeSettings<CommandersUpgradeContainer>(ReadSettingsContent("Economic/CommandersUpgradeSettings.json"));
  ASSERT_NE(nullptr, container);
  int previousCoins = 0;
  for (const auto& [level, config] : container->Configs()) {
    EXPECT_GT(config.CardsCount(), 0) << level;
    // Coins must rise strictly from level to level, while cards only have to be positive and may
    // repeat.
    EXPECT_GT(config.CoinsCount(), previousCoins) << level;
    previousCoins = config.CoinsCount();
  }
  EXPECT_EQ(100, container->GetConfigByCommanderLevel(1).CoinsCount());
  ExpectSettingsError([&] { container->GetConfigByCommanderLevel(0); }, "Can not get config for commander level 0");

  // Level 2 exists with coins but no cards, so the lookup works and the error waits until
  // CardsCount() is read.
  const auto partial = DeserializeSettings<CommandersUpgradeContainer>(R"({"Configs": {"2": {"CoinsCount": 5}}})");
  ExpectSettingsError([&] { partial->GetConfigByCommanderLevel(2).CardsCount(); },
                      "Member 'CardsCountJson' was not set for CommanderUpgradeConfig");
}

}  // namespace
}  // namespace quillmoor::settings
