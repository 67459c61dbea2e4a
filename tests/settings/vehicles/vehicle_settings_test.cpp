/*
 * Checks the vehicle settings: that the built-in tanks, forts and kamikadzes are complete, that
 * tank prices match the tanks, and that bad or missing values give the right error. Vehicle
 * records sit in a map and do not know their own key, so a test has to pass it to SetId before
 * reading members; until then the accessors fail with "Invalid id". Tanks and their unlock prices
 * live in separate containers joined by tank id. Custom vehicles go through a kind object, which
 * picks the record type and returns a container that the test casts down. Out-of-range values fail
 * at load, absent ones when read.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "settings/settings_content.h"
#include "settings/vehicles/custom_vehicle_config.h"
#include "settings/vehicles/tanks_upgrade_container.h"
#include "settings/vehicles/vehicle_configs_containers.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;
using testing::ReadSettingsContent;

// Calling the accessors is half of the test: a required member that is absent throws, so each call
// proves presence and the bound comes on top. The record needs its id set beforehand. Taking the
// common ExternalVehicleConfig lets tanks, forts and kamikadzes share these checks.
void ExpectCompleteVehicle(const ExternalVehicleConfig& vehicle) {
  EXPECT_GT(vehicle.MaxLevel(), 0);
  EXPECT_GT(vehicle.BaseTankHealth(), 0);
  // Commander health and both damages may be 0, but they still have to be present.
  EXPECT_GE(vehicle.BaseCommanderHealth(), 0);
  EXPECT_GE(vehicle.BaseTankDamage(), 0);
  EXPECT_GE(vehicle.BaseCommanderDamage(), 0);
  // Loading allows armour from 0 to 1; a built-in vehicle may not use the 0.
  EXPECT_GT(vehicle.ArmorMultiplier(), 0.0f);
  // The bonuses are optional: their accessor returns an empty optional instead of throwing, so a
  // vehicle without them passes and only listed bonuses are checked.
  if (vehicle.CommanderLevelBonuses()) {
    for (const auto& bonus : *vehicle.CommanderLevelBonuses()) {
      EXPECT_NE(BonusType::None, bonus.Type());
      EXPECT_GT(bonus.Level(), 0);
      EXPECT_GT(bonus.Value(), 0.0f);
    }
  }
}

// Adds the tank members to the common vehicle checks. The custom tanks go through it as well, so a
// demand added here applies to both the tank configs and VehicleConfigs/Tank.json.
void ExpectCompleteTank(const ExternalTankConfig& tank) {
  ExpectCompleteVehicle(tank);
  EXPECT_GE(tank.Speed(), 0.0f);
  EXPECT_GE(tank.StartFuelAmount(), 0.0f);
  // Loading accepts 0 for the indicator count and the reduction ratio; the built-in tanks need
  // more than that.
  EXPECT_GT(tank.FuelIndicatorCount(), 0);
  EXPECT_GT(tank.FuelReductionRatio(), 0.0f);
  EXPECT_NE(TankType::None, tank.TankType());
  EXPECT_NE(TankRarity::None, tank.Rarity());
  EXPECT_GE(tank.MinRankForAvailability(), 0);
}

TEST(TankConfigsTest, BuiltInTanksReadCompletelyAndHaveUnlockPrices) {
  const auto tanks = DeserializeSettings<TankConfigsContainer>(ReadSettingsContent("Balance/TankConfigs.json"));
  const auto prices =
      DeserializeSettings<TanksUpgradeContainer>(ReadSettingsContent("Economic/TanksUpgradeSettings.json"));
  ASSERT_NE(nullptr, tanks);
  ASSERT_NE(nullptr, prices);
  // Without a minimum size, an empty Configs would let the loop below pass with nothing checked.
  ASSERT_GE(tanks->Configs()->size(), 3u);
  // The record is taken by non-const reference because SetId changes it inside the container.
  for (auto& [id, tank] : *tanks->Configs()) {
    SCOPED_TRACE(id);
    tank.SetId(id);
    ExpectCompleteTank(tank);
    // Both lookups throw when their entry is absent, so every tank in the one file needs an
    // UnlockPrice in the other. The reverse, a price without a tank, is not checked here.
    const auto& unlock = prices->GetConfigsByTankId(id).GetUnlockConfig();
    EXPECT_GE(unlock.CardsCount(), 0);
    // Called only because it throws when the member is unset; either answer is fine, so the result
    // is dropped.
    unlock.UnlockedWithCards();
  }
  // Has to stay after the loop, which gave this record its id; at throws if the tank is gone from
  // the file.
  auto& heavy = tanks->Configs()->at("goliath");
  EXPECT_EQ(TankType::Heavy, heavy.TankType());
  EXPECT_EQ(TankRarity::Epic, heavy.Rarity());
  EXPECT_EQ("tank_configs : 1", tanks->Version());
}

TEST(TanksUpgradeTest, BuiltInPricesGrowWithTheTanksRank) {
  const auto tanks = DeserializeSettings<TankConfigsContainer>(ReadSettingsContent("Balance/TankConfigs.json"));
  const auto prices =
      DeserializeSettings<TanksUpgradeContainer>(ReadSettingsContent("Economic/TanksUpgradeSettings.json"));
  // Ordered by the rank that makes each tank available, unlock prices never fall.
  std::multimap<int, std::string> byRank;
  for (auto& [id, tank] : *tanks->Configs()) {
    tank.SetId(id);
    // Several tanks may share a rank, hence the multimap. Equal ranks keep their insertion order,
    // so prices within one rank are compared in the order in which Configs lists the tanks.
    byRank.emplace(tank.MinRankForAvailability(), id);
  }
  // Starts below a count of 0, so the first tank passes the comparison and also counts as a rise.
  int previousCards = -1;
  int growing = 0;
  for (const auto& [rank, id] : byRank) {
    const int cards = prices->GetConfigsByTankId(id).Unlock().CardsCount();
    EXPECT_GE(cards, previousCards) << id;
    growing += cards > previousCards ? 1 : 0;
    previousCards = cards;
  }
  // Prices that are all equal would satisfy the check in the loop but leave growing at 1. Counts
  // of 0, 0, 5 and 9 give 3, with the first tank included, and just pass.
  EXPECT_GE(growing, 3);
  EXPECT_FALSE(prices->GetConfigsByTankId("vask").Unlock().UnlockedWithCards());
  // GemsCount returns an optional, so a tank without a gem price is legal and has to be asked for
  // with has_value.
  EXPECT_TRUE(prices->GetConfigsByTankId("goliath").Unlock().GemsCount().has_value());
}

TEST(TankConfigsTest, MissingMembersAndEnumerations) {
  // Enumerations can be written as a name or as a number: "Epic" and 4 give the same rarity. The
  // lower-case "medium" is read as Medium, so the case of a name does not matter.
  const auto container = DeserializeSettings<TankConfigsContainer>(R"({"Configs": {
    "a": {"Rarity": "Epic", "TankType": "medium"},
    "b": {"Rarity": 4, "TankType": 3}
  }})");
  auto& a = container->Configs()->at("a");
  auto& b = container->Configs()->at("b");
  // The id is checked before the member: RankMin is missing too, but the error is about the id.
  // The same call below reports RankMin once SetId has run, so the order of these lines matters.
  ExpectSettingsError([&] { a.MinRankForAvailability(); }, "Invalid id");
  a.SetId("a");
  b.SetId("b");
  EXPECT_EQ(TankRarity::Epic, a.Rarity());
  EXPECT_EQ(TankRarity::Epic, b.Rarity());
  EXPECT_EQ(TankType::Medium, a.TankType());
  EXPECT_EQ(TankType::Heavy, b.TankType());
  ExpectSettingsError([&] { a.MinRankForAvailability(); }, "Parameter 'RankMin' not set to 'a'");
  // The messages quote the JSON keys, BaseHP here, and not the accessor names.
  ExpectSettingsError([&] { a.BaseTankHealth(); }, "Parameter 'BaseHP' not set to 'a'");
  ExpectSettingsError([&] { a.ArmorMultiplier(); }, "Parameter 'Armor' not set to 'a'");
  EXPECT_FALSE(a.CommanderLevelBonuses().has_value());
}

TEST(CustomVehicleConfigTest, EachKindReadsItsOwnText) {
  // A kind object reports its VehicleType and turns text into a container of its own record type.
  // It is const and keeps its type between calls, so one object serves several texts.
  const CustomTankConfig tankKind;
  const FortConfig fortKind;
  const KamikadzeConfig kamikadzeKind;
  EXPECT_EQ(VehicleType::Tank, tankKind.VehicleType());
  EXPECT_EQ(VehicleType::Fort, fortKind.VehicleType());
  EXPECT_EQ(VehicleType::Kamikadze, kamikadzeKind.VehicleType());

  // A custom tank carries the same members as one from the tank configs.
  const auto tanks = std::dynamic_pointer_cast<CustomVehicleConfigsContainer<ExternalTankConfig>>(
      tankKind.DeserializeContainer(ReadSettingsContent("Balance/VehicleConfigs/Tank.json")));
  // The cast gives null both when no container came back and when it holds another record type.
  ASSERT_NE(nullptr, tanks);
  ASSERT_FALSE(tanks->Configs()->empty());
  for (auto& [id, tank] : *tanks->Configs()) {
    SCOPED_TRACE(id);
    tank.SetId(id);
    ExpectCompleteTank(tank);
  }

  const auto forts = fortKind.DeserializeContainer(ReadSettingsContent("Balance/VehicleConfigs/Fort.json"));
  // A fort container must not pass for a tank container. A null forts would also satisfy this
  // line; the assertion on fortContainer rules that out.
  EXPECT_EQ(nullptr, std::dynamic_pointer_cast<CustomVehicleConfigsContainer<ExternalTankConfig>>(forts));
  const auto fortContainer = std::dynamic_pointer_cast<CustomVehicleConfigsContainer<ExternalFortConfig>>(forts);
  ASSERT_NE(nullptr, fortContainer);
  for (auto& [id, fort] : *fortContainer->Configs()) {
    SCOPED_TRACE(id);
    fort.SetId(id);
    ExpectCompleteVehicle(fort);
  }

  const auto kamikadze = std::dynamic_pointer_cast<CustomVehicleConfigsContainer<ExternalKamikadzeConfig>>(
      kamikadzeKind.DeserializeContainer(ReadSettingsContent("Balance/VehicleConfigs/Kamikadze.json")));
  ASSERT_NE(nullptr, kamikadze);
  for (auto& [id, unit] : *kamikadze->Configs()) {
    SCOPED_TRACE(id);
    unit.SetId(id);
    ExpectCompleteVehicle(unit);
    // Stricter than loading, which accepts two equal distances.
    EXPECT_LT(unit.MinMoveDistance(), unit.MaxMoveDistance());
    EXPECT_GT(unit.Speed(), 0.0f);
  }

  // A Configs of the wrong JSON type throws at load; it is not treated as an absent member.
  EXPECT_THROW(kamikadzeKind.DeserializeContainer("{\"Configs\": 3}"), SettingsJsonException);
  EXPECT_EQ(nullptr, fortKind.DeserializeContainer(""));
}

TEST(CustomVehicleConfigTest, KamikadzeAndCustomRecordMembers) {
  // Reads a single record without a container around it. The id still has to be set by hand, and
  // its text matters only for the error message.
  auto unit = ReadSettingsRecord<ExternalKamikadzeConfig>(ParseSettingsText(R"({"Speed": 2})"));
  unit.SetId("drone");
  EXPECT_FLOAT_EQ(2.0f, unit.Speed());
  ExpectSettingsError([&] { unit.MaxMoveDistance(); }, "Parameter 'MaxMoveDistance' not set to 'drone'");

  auto custom = ReadSettingsRecord<ExternalCustomVehicleConfig>(ParseSettingsText(R"({"VehicleTypeJson": "Fort"})"));
  custom.SetId("c");
  EXPECT_EQ(VehicleType::Fort, custom.VehicleType());
  // The key this record reads is VehicleTypeJson. A text with VehicleType loads without complaint
  // and leaves the member unset, so the mistake shows only when the accessor is called.
  auto unnamed = ReadSettingsRecord<ExternalCustomVehicleConfig>(ParseSettingsText(R"({"VehicleType": "Fort"})"));
  unnamed.SetId("c");
  ExpectSettingsError([&] { unnamed.VehicleType(); }, "Parameter 'VehicleTypeJson' not set to 'c'");
}

TEST(TanksUpgradeTest, UnlockRecordsAndLookups) {
  // The entries differ in what they leave out: "a" has no gem price, "b" has no UnlockWithCards
  // and "c" has no UnlockPrice at all. All three load.
  const auto container = DeserializeSettings<TanksUpgradeContainer>(R"({"PriceConfig": {
    "a": {"UnlockPrice": {"UnlockWithCards": true, "CardsCount": 12}},
    "b": {"UnlockPrice": {"CardsCount": 3, "GemsCount": 40}},
    "c": {}
  }})");
  const auto& a = container->GetConfigsByTankId("a").GetUnlockConfig();
  EXPECT_TRUE(a.UnlockedWithCards());
  EXPECT_EQ(12, a.CardsCount());
  EXPECT_FALSE(a.GemsCount().has_value());
  // Compares an optional with a number, which holds only if the price is set and equals 40.
  EXPECT_EQ(40, container->GetConfigsByTankId("b").Unlock().GemsCount());
  // The message names the class member, UnlockedWithCardsJson, while the key in the text is
  // UnlockWithCards.
  ExpectSettingsError([&] { container->GetConfigsByTankId("b").Unlock().UnlockedWithCards(); },
                      "Member 'UnlockedWithCardsJson' was not set for TankUnlockConfig");
  ExpectSettingsError([&] { container->GetConfigsByTankId("c").GetUnlockConfig(); },
                      "Member 'UnlockJson' was not set for TankUpgradePriceConfigs");
  // An unknown tank has its own message, distinct from an entry without UnlockPrice above and from
  // a text without PriceConfig below.
  ExpectSettingsError([&] { container->GetConfigsByTankId("tiger"); }, "Can not get configs for tank tiger");
  // The temporary container lives until the end of the whole expression, long enough for the
  // lookup.
  ExpectSettingsError([&] { DeserializeSettings<TanksUpgradeContainer>("{}")->GetConfigsByTankId("a"); },
                      "Member 'ConfigsJson' was not set for TanksUpgradeContainer");
}

TEST(TanksUpgradeTest, UnloadedTankUpgradeRecords) {
  // The highest level does not hold the most experience: levels 1 to 3 have 10, 40 and 25.
  // MaxExperience must therefore compare them all and return 40, not the 25 of level 3.
  const auto experience = DeserializeSettings<TankUpgradeExperienceContainer>(
      R"({"Upgrades": {"1": {"Exp": 10}, "2": {"Exp": 40}, "3": {"Exp": 25}}})");
  EXPECT_EQ(40, experience->MaxExperience());
  EXPECT_EQ(25, experience->GetConfigByLevel(3).Experience());
  ExpectSettingsError([&] { experience->GetConfigByLevel(4); }, "Can not get experience config for level 4");

  const auto upgrade = ReadSettingsRecord<TankUpgradeConfig>(ParseSettingsText(R"({"CardsCount": 1})"));
  EXPECT_EQ(1, upgrade.CardsCount());
  ExpectSettingsError([&] { upgrade.CoinsCount(); }, "Member 'CoinsCountJson' was not set for TankUpgradeConfig");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(VehicleSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Tanks = TankConfigsContainer;
  using Kamikadzes = CustomVehicleConfigsContainer<ExternalKamikadzeConfig>;
  using Forts = CustomVehicleConfigsContainer<ExternalFortConfig>;
  // Map keys become parts of the path: in the first case "t" is fine, so the error has to name
  // "u". Base health and the maximum level start at 1, most other members at 0, and armour also
  // has an upper limit of 1. A map key can fail as well as a value, as the experience level -1
  // does with its "Settings key" message.
  testing::ExpectRangeFailures({
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"BaseHP": 1000}, "u": {"BaseHP": 0}}})",
                                "Settings value at 'Configs.u.BaseHP' is 0, allowed 1 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"MaxLevel": 0}}})",
                                "Settings value at 'Configs.t.MaxLevel' is 0, allowed 1 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"BaseCommanderHP": -90}}})",
                                "Settings value at 'Configs.t.BaseCommanderHP' is -90, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"BaseDmg": -1}}})",
                                "Settings value at 'Configs.t.BaseDmg' is -1, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"BaseCommanderDmg": -18}}})",
                                "Settings value at 'Configs.t.BaseCommanderDmg' is -18, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"Armor": -0.5}}})",
                                "Settings value at 'Configs.t.Armor' is -0.5, allowed from 0 to 1."),
      // Armour that absorbs more than the whole hit would make the vehicle invulnerable.
      testing::RangeCase<Forts>(R"({"Configs": {"fort": {"Armor": 1.5}}})",
                                "Settings value at 'Configs.fort.Armor' is 1.5, allowed from 0 to 1."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"Speed": -2.4}}})",
                                "Settings value at 'Configs.t.Speed' is -2.4, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"StartFuelAmount": -1}}})",
                                "Settings value at 'Configs.t.StartFuelAmount' is -1, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"FuelIndicatorCount": -5}}})",
                                "Settings value at 'Configs.t.FuelIndicatorCount' is -5, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"FuelReductionRatio": -1}}})",
                                "Settings value at 'Configs.t.FuelReductionRatio' is -1, allowed 0 or more."),
      testing::RangeCase<Tanks>(R"({"Configs": {"t": {"RankMin": -1}}})",
                                "Settings value at 'Configs.t.RankMin' is -1, allowed 0 or more."),
      testing::RangeCase<Forts>(R"({"Configs": {"fort": {"BaseHP": -300}}})",
                                "Settings value at 'Configs.fort.BaseHP' is -300, allowed 1 or more."),
      testing::RangeCase<Kamikadzes>(R"({"Configs": {"k": {"Speed": -3}}})",
                                     "Settings value at 'Configs.k.Speed' is -3, allowed 0 or more."),
      testing::RangeCase<Kamikadzes>(R"({"Configs": {"k": {"MinMoveDistance": -2}}})",
                                     "Settings value at 'Configs.k.MinMoveDistance' is -2, allowed 0 or more."),
      // One turn's drive is drawn between the two distances.
      testing::RangeCase<Kamikadzes>(R"({"Configs": {"k": {"MinMoveDistance": 8, "MaxMoveDistance": 6}}})",
                                     "Settings value at 'Configs.k.MinMoveDistance' is 8, allowed 6 or less (the "
                                     "value at 'Configs.k.MaxMoveDistance')."),
      testing::RangeCase<TankUpgradeExperienceContainer>(R"({"Upgrades": {"1": {"Exp": 10}, "2": {"Exp": -10}}})",
                                                         "Settings value at 'Upgrades.2.Exp' is -10, allowed 0 or more."),
      testing::RangeCase<TankUpgradeExperienceContainer>(R"({"Upgrades": {"-1": {"Exp": 10}}})",
                                                         "Settings key at 'Upgrades.-1' is -1, allowed 0 or more."),
  });
}

// Numbers that are not finite never reach a record: JSON has none, and the largest doubles
// overflow the single-precision members.
TEST(VehicleSettingsTest, NumbersBeyondSinglePrecisionFail) {
  // Both numbers are finite doubles, but a float ends at about 3.4e38. Speed has no upper limit of
  // its own, so its range alone would not stop 1e300.
  for (const char* text : {R"({"Configs": {"t": {"Speed": 1e300}}})", R"({"Configs": {"t": {"Armor": -1e39}}})"}) {
    SCOPED_TRACE(text);
    // The cast to void marks the unused result as intended. Only the exception type is checked,
    // not its message.
    EXPECT_THROW((void)DeserializeSettings<TankConfigsContainer>(text), SettingsJsonException);
  }
}

}  // namespace
}  // namespace quillmoor::settings
