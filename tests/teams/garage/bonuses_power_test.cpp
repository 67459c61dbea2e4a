// Stat bonuses, power and per-level values.

#include <cmath>

#include "battle/level/upgrade_data.h"
#include "support/log_capture.h"
#include "teams/garage/garage_fixture.h"

namespace quillmoor::teams::testing {
namespace {

using settings::BonusType;

// Builds one bonus entry field by field, so that a table of entries can be written inline as in
// the constructor below.
settings::LevelBonusData LevelEntry(BonusType type, float value, int level) {
  settings::LevelBonusData entry;
  entry.TypeJson = type;
  entry.ValueJson = value;
  entry.LevelJson = level;
  return entry;
}

// The content settings with one more tank record, whose commander bonuses the test sets.
class BonusSettings final : public settings::ExternalGameSettingsService {
 public:
  // Only the record is filled in here and the base service is never initialised, which is why
  // lookups of other tanks must go to the shared content settings.
  BonusSettings() : settings::ExternalGameSettingsService(QM_CONTENT_DIR) {
    record_.SetId("bonus_tank");
    // Each entry adds to the earlier ones once its level is reached: level 5 takes 10 + 20 = 30,
    // and level 10 takes 10 + 20 + 40 = 70.
    record_.CommanderLevelBonusesJson = std::vector<settings::LevelBonusData>{
        LevelEntry(BonusType::BonusHP, 10, 1), LevelEntry(BonusType::BonusHP, 20, 5),
        LevelEntry(BonusType::BonusHP, 40, 10)};
  }
  // Returns a reference into this object for the extra tank, so the object must outlive whoever
  // holds the result.
  const settings::ExternalTankConfig& GetTankConfig(const std::string& id, bool dev) override {
    return id == "bonus_tank" ? record_ : ContentSettings().GetTankConfig(id, dev);
  }
  settings::ExternalTankConfig record_;
};

// Adds to the garage fixture a tank whose settings come from the test's own record, so the
// expected sums don't depend on the content's commander tables.
class BonusesTest : public GarageTest {
 protected:
  void SetUp() override {
    // The base set-up must run first: it sets the content root and links the bonuses service that
    // the tests call.
    GarageTest::SetUp();
    tank_ = TankFromJson(R"({"id": "bonus_tank", "weaponsInfo": [{"id": "cannon"}], "inventoryType": "Static"})");
    // The tank is given a plain pointer to the member below. That member is declared before the
    // tank, so it is destroyed after the fixture has dropped its own hold on the tank.
    tank_->SetSettingsService(&tankSettings_);
  }
  BonusSettings tankSettings_;
  std::shared_ptr<vehicles::TankConfig> tank_;
};

TEST_F(BonusesTest, CommanderEntriesUpToTheLevelAndEquipmentLevelBonusesApply) {
  auto cannon = settings::InventoryWeaponData::CreateNew("cannon");
  auto plating = settings::InventoryEquipmentData::CreateNew("armor_plating");  // armour 2 + 0.5 x level
  plating.level = 4;
  const auto data = bonuses_->GetBonusData(5, *tank_, {cannon}, {plating});
  EXPECT_FLOAT_EQ(data->HealthBonus->HealthBonusValue(), 30.0f) << "the entries of levels 1 and 5";
  // Armour plating at level 4 gives 2 + 0.5 x 4 = 4.
  EXPECT_FLOAT_EQ(data->ArmorBonus->ArmorBonusMultiplier(), 4.0f);
  // An assertion that stops the test, because the next line indexes the first element.
  ASSERT_EQ(data->WeaponBonuses.size(), 1u);
  EXPECT_EQ(data->WeaponBonuses[0]->WeaponId(), "cannon");
  EXPECT_FLOAT_EQ(bonuses_->GetBonusData(10, *tank_, {cannon}, {})->HealthBonus->HealthBonusValue(), 70.0f);
  // An empty weapon list is refused with an exception rather than answered with empty bonuses.
  EXPECT_THROW(bonuses_->GetBonusData(5, *tank_, InventoryWeapons{}, {}), BonusException);
}

TEST_F(BonusesTest, WeaponRarityBonusesApplyFromTheirRarityUp) {
  // triple_shot: +5 % damage from rarity 3, +10 % more from rarity 5.
  EXPECT_FLOAT_EQ(bonuses_->GetWeaponBonus("triple_shot", 2)->DamageBonusMultiplier(), 0.0f);
  EXPECT_FLOAT_EQ(bonuses_->GetWeaponBonus("triple_shot", 3)->DamageBonusMultiplier(), 5.0f);
  // Rarity bonuses accumulate, 5 + 10 = 15, and are kept as percent figures, not as fractions such
  // as 0.15.
  EXPECT_FLOAT_EQ(bonuses_->GetWeaponBonus("triple_shot", 5)->DamageBonusMultiplier(), 15.0f);
  EXPECT_FLOAT_EQ(bonuses_->GetWeaponBonus("cannon", 5)->DamageBonusMultiplier(), 0.0f);
}

TEST(BonusesAggregatorTest, SumsPerKindAndRefusesWeaponEntriesWithoutAWeapon) {
  BonusesAggregator aggregator;
  // The range bonus for all weapons reaches each of the three results, while an entry with an id
  // goes to the first weapon of that id. So "b" gets 0.1 + 0.5 = 0.6 range, and the first "a" gets
  // 3 + 2 = 5 damage.
  const auto data = aggregator.AggregateBonuses(
      {{BonusType::BonusAllWeaponsRange, 0.1f}, {BonusType::BonusWeaponRange, 0.5f, "b"},
       {BonusType::BonusWeaponDmg, 3.0f, "a"}, {BonusType::BonusWeaponDmg, 2.0f, "a"}, {BonusType::BonusFuel, 7.0f}},
      {"a", "b", "a"});
  // There is one result for each id passed in, in the same order, and the repeated "a" keeps its
  // own place.
  ASSERT_EQ(data->WeaponBonuses.size(), 3u);
  EXPECT_FLOAT_EQ(data->WeaponBonuses[0]->ShotDistanceRangeBonusMultiplier(), 0.1f);
  EXPECT_FLOAT_EQ(data->WeaponBonuses[1]->ShotDistanceRangeBonusMultiplier(), 0.6f);
  EXPECT_FLOAT_EQ(data->WeaponBonuses[0]->DamageBonusValue(), 5.0f);
  EXPECT_FLOAT_EQ(data->WeaponBonuses[2]->DamageBonusValue(), 0.0f) << "only the first of a repeated id";
  EXPECT_FLOAT_EQ(data->FuelBonus->FuelBonusValue(), 7.0f);
  EXPECT_FLOAT_EQ(data->WeaponBonuses[1]->GetBonusByType(BonusType::BonusWeaponRange), 0.6f);
  // The all-weapons kind can't be asked of a single weapon, even though it has contributed to that
  // weapon's range.
  EXPECT_THROW(data->WeaponBonuses[1]->GetBonusByType(BonusType::BonusAllWeaponsRange), BonusException);

  // Runs one entry against the single weapon "a" and compares the whole message. A missing
  // exception is recorded without stopping, so the remaining cases still run.
  const auto fails = [&](AggregateBonusData entry, const char* message) {
    try {
      aggregator.AggregateBonuses({entry}, {"a"});
      ADD_FAILURE() << "no failure for " << entry.ToString();
    } catch (const BonusException& error) {
      EXPECT_STREQ(error.what(), message);
    }
  };
  // An equipment entry carries no weapon id.
  settings::EquipmentLevelBonusData equipmentEntry;
  equipmentEntry.TypeJson = BonusType::PercentBonusWeaponDmg;
  equipmentEntry.BaseValueJson = 1.0f;
  equipmentEntry.UpgradeValueJson = 0.0f;
  // Without a weapon id the message ends early; with an id that is not in the list, as in the next
  // case, it names that id.
  fails(AggregateBonusData::FromEquipmentLevel(equipmentEntry, 2), "Can not aggregate bonus weapon");
  fails({BonusType::BonusWeaponDmg, 1.0f, "z"}, "Can not aggregate bonus weapon for z");
  fails({BonusType::None, 1.0f}, "Invalid bonus type None");
  // The cast yields a value that the message prints as a number, where the case above prints a
  // name.
  fails({static_cast<BonusType>(14), 1.0f}, "Invalid bonus type 14");

  settings::EquipmentLevelBonusData armour;
  armour.TypeJson = BonusType::BonusArmor;
  armour.BaseValueJson = 2.0f;
  armour.UpgradeValueJson = 0.5f;
  EXPECT_FLOAT_EQ(AggregateBonusData::FromEquipmentLevel(armour, 4).Value, 4.0f);
  EXPECT_TRUE(vehicles::BonusData::CreateEmpty({})->WeaponBonuses.empty());
  // Replacing the results for one weapon with an empty collection is refused.
  EXPECT_THROW(vehicles::BonusData::CreateEmpty({"a"})->ModifyWeaponBonusesCollection({}), BonusException);
}

// A config with fixed numbers. The commander's health and damage are zero, so the expected values
// rest on the tank's own figures alone.
struct PowerConfig final : vehicles::IPowerCalculateConfig {
  PowerConfig(int health, int damage, float armor) : health_(health), damage_(damage), armor_(armor) {}
  const std::string& Id() const override { return id_; }
  int BaseTankHealth() const override { return health_; }
  int BaseCommanderHealth() const override { return 0; }
  int BaseTankDamage() const override { return damage_; }
  int BaseCommanderDamage() const override { return 0; }
  float ArmorMultiplier() const override { return armor_; }
  // The armour test looks for this id in the log, so the two texts must stay the same.
  std::string id_ = "power_tank";
  int health_;
  int damage_;
  float armor_;
};

TEST(PowerServiceTest, PowerHealthAndDamageFollowTheFormulaWithHalvesToEven) {
  PowerService power(1.02f);
  // An upgrade factor of 1 leaves the base figures unchanged.
  const vehicles::UpgradeBonus one(1.0f);
  // The expected value agrees with 1.02 x sqrt(1000 x 100 / (1 - 0.2)) = 360.62, rounded to 361.
  EXPECT_EQ(power.CalculatePower(PowerConfig(1000, 100, 0.2f), one, one, nullptr), 361);
  const vehicles::UpgradeBonus half(1.5f);
  // 5 x 1.5 = 7.5 goes up to 8, while 3 x 1.5 = 4.5 goes down to 4: a half goes to the even
  // neighbour. Ordinary rounding would give 5 in the second case.
  EXPECT_EQ(power.CalculateHealth(PowerConfig(5, 1, 0.0f), half, one, nullptr), 8);
  EXPECT_EQ(power.CalculateHealth(PowerConfig(3, 1, 0.0f), half, one, nullptr), 4);
  const vehicles::HealthBonus bonus(50.0f, 0.1f);
  // The fraction applies to the base only and the flat part is added apart from it: 1000 + 1000 x
  // 0.1 + 50 = 1150. Scaling the sum instead would give 1155.
  EXPECT_EQ(power.CalculateHealth(PowerConfig(1000, 1, 0.0f), one, one, &bonus), 1150);
  // The same 0.2 armour now comes from the bonus and not from the config, and the result must
  // match the first case.
  const vehicles::BonusData data(nullptr, nullptr, std::make_shared<vehicles::ArmorBonus>(0.2f), nullptr, {});
  EXPECT_EQ(power.CalculatePower(PowerConfig(1000, 100, 0.0f), one, one, &data), 361);
}

TEST(PowerServiceTest, AnArmourSumOfOneOrMoreIsHeldBelowOneWithAWarning) {
  PowerService power(1.02f);
  const vehicles::UpgradeBonus one(1.0f);
  // The values cover the exact limit, a sum beyond it, and NaN, for which an ordinary "greater or
  // equal" test is false.
  for (float armor : {1.0f, 1.3f, std::nanf("")}) {
    // A new capture for each value keeps the count of one warning separate per pass.
    quillmoor::testing::LogCapture log;
    const int value = power.CalculatePower(PowerConfig(900, 90, armor), one, one, nullptr);
    EXPECT_GT(value, 0) << armor;
    EXPECT_TRUE(log.Contains("power_tank")) << armor;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  }
  EXPECT_EQ(RoundToNearestEven(std::nanf("")), 0);
  // Converting a float outside the int range is undefined in C++, so the helper must clamp before
  // it converts; NaN gives 0 for the same reason.
  EXPECT_EQ(RoundToNearestEven(1e20f), INT_MAX);
  EXPECT_EQ(RoundToNearestEven(2.5f), 2);
  EXPECT_EQ(RoundToNearestEven(3.5f), 4);
}

TEST_F(GarageTest, TankPowerUsesThePlayersProgress) {
  StartGarage();
  const auto vask = tanks_->GetTankConfig("vask");
  // Taken before the unlock and the promotion, because the helper reads the progress current at
  // the time of the call. A locked tank still has a positive power.
  const int locked = PowerHelper::CalculateTankTotalPower(*vask, links_);
  tanks_->TryUnlockTank("vask", false);
  tankPrefs_.SetTankPromotion("vask", 3);
  const int promoted = PowerHelper::CalculateTankTotalPower(*vask, links_);
  EXPECT_GT(locked, 0);
  EXPECT_GT(promoted, locked);
}

TEST(ValueByLevelTest, StepLookupAndItsFailures) {
  // The entries are given out of order on purpose; std::map sorts them by level.
  const level::ValueByLevel<int> table(std::map<int, int>{{7, 25}, {1, 10}, {4, 16}});
  // Looks up a level within the range 1 to 10. The entry with the greatest key not above the level
  // wins: level 3 finds key 1 and gives 10, level 6 finds key 4 and gives 16.
  const auto at = [&](int current, int value) {
    int found = 0;
    EXPECT_TRUE(level::TryGetValueByLevel(table, level::UpgradeData{"w", current, 10, 1}, found));
    EXPECT_EQ(found, value) << current;
  };
  at(1, 10);
  at(3, 10);
  at(4, 16);
  at(6, 16);
  at(7, 25);
  at(10, 25);
  int value = 0;
  try {
    // A level outside the range throws despite the "Try" in the name, although key 7 would
    // otherwise have answered for level 11.
    level::TryGetValueByLevel(table, level::UpgradeData{"w", 11, 10, 1}, value);
    FAIL();
  } catch (const level::UpgradeValueException& error) {
    EXPECT_STREQ(error.what(), "Incorrect level (level: 11, maxLevel: 10, id: w).");
  }
  EXPECT_THROW(level::TryGetValueByLevel(table, level::UpgradeData{"w", 0, 10, 1}, value), level::UpgradeValueException);
  // The table must have an entry for the minimum level. This one fails even at level 2, for which
  // it does hold a value.
  const level::ValueByLevel<int> noMin(std::map<int, int>{{2, 5}});
  EXPECT_THROW(level::TryGetValueByLevel(noMin, level::UpgradeData{"w", 2, 10, 1}, value), level::UpgradeValueException);
  EXPECT_THROW(level::TryGetValueByLevel(level::ValueByLevel<int>(), level::UpgradeData{"w", 1, 10, 1}, value),
               level::UpgradeValueException);
  EXPECT_EQ(table.KeysCollection(), (std::vector<int>{1, 4, 7}));
  EXPECT_TRUE(table.ContainsKey(4));
  // Direct access needs an exact key and doesn't step down to 4: one form throws, the other
  // returns false.
  EXPECT_THROW(table.GetValue(5), level::UpgradeValueException);
  EXPECT_FALSE(table.TryGetValue(5, value));
}

// A minimal source of upgrade data: the weapon's id and current level are read through these two
// methods.
struct Shot {
  const std::string& WeaponId() const { return id; }
  int WeaponLevel() const { return 3; }
  std::string id;
};

TEST_F(GarageTest, WeaponUpgradeDataTakesTheLevelRangeFromTheWeaponsService) {
  // The level 3 comes from the shot, and the limits 10 and 1 from the weapons service. The garage
  // need not be started for this.
  const auto data = level::UpgradeData::GetWeaponUpgradeData(Shot{"cannon"}, *weapons_);
  EXPECT_EQ(data.Id, "cannon");
  EXPECT_EQ(data.CurrentLevel, 3);
  EXPECT_EQ(data.MaxLevel, 10);
  EXPECT_EQ(data.MinLevel, 1);
  // An id that the weapons service doesn't know throws instead of giving a default range.
  EXPECT_THROW(level::UpgradeData::GetWeaponUpgradeData(Shot{"ghost"}, *weapons_), level::UpgradeValueException);
}

}  // namespace
}  // namespace quillmoor::teams::testing
