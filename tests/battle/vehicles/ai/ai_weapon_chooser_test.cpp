// The weapon chooser: the weighted bag of ready weapons and the draws without putting back.

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/vehicles/ai/ai_weapon_chooser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_exceptions.h"
#include "battle/vehicles/data/vehicles_test_kit.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "engine/core/random.h"

namespace quillmoor::vehicles {
namespace {

class AiWeaponChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::Seed(11);
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) settings_.Add(id, 0, 0);
    settings_.Add("cooling", 2, 2);
  }
  std::map<std::string, float> Weights(const AiWeaponChooser& chooser) {
    std::map<std::string, float> weights;
    for (const auto& item : *chooser.Bag()) weights[item.Value()->ConfigId()] = item.Weight();
    return weights;
  }
  testkit::CooldownSettings settings_;
  AiConfig config_;
};

TEST_F(AiWeaponChooserTest, WeightsRepeatPastTheArrayAndACoolingWeaponNeverEntersTheBag) {
  CooldownInventory inventory;
  inventory.Initialize(testkit::MakeWeapons({"a", "b", "c", "d", "e", "f", "cooling"}, &settings_));
  inventory.AddBoxWeapons({testkit::MakeBoxWeapon("a", &settings_)});
  AiWeaponChooser chooser(config_, inventory);
  chooser.PrepareWeapons();
  const auto weights = Weights(chooser);
  // [1, 1, 1, 1, 2]: the fifth weighs 2, the sixth wraps to the first weight; the box weapon 2.
  EXPECT_EQ(weights.at("e"), 2.0f);
  EXPECT_EQ(weights.at("f"), 1.0f);
  EXPECT_EQ(weights.at("b"), 1.0f);
  EXPECT_EQ(weights.count("cooling"), 0u);
  EXPECT_EQ(chooser.AvailableWeaponsCount(), 7);  // six common and the box copy of "a"
}

TEST_F(AiWeaponChooserTest, EachDrawSelectsTheWeaponAndTakesItOutUntilTheBagIsEmpty) {
  StaticInventory inventory;
  inventory.Initialize(testkit::MakeWeapons({"a", "b", "c"}, &settings_));
  AiWeaponChooser chooser(config_, inventory);
  EXPECT_FALSE(chooser.HasNextRandomWeapons()) << "nothing before the first preparation";
  chooser.PrepareWeapons();
  std::map<std::string, int> drawn;
  while (chooser.HasNextRandomWeapons()) {
    chooser.GetNextRandomWeapon();
    ++drawn[inventory.SelectedInventoryWeapon()->ConfigId()];
  }
  EXPECT_EQ(drawn, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
  try {
    chooser.GetNextRandomWeapon();
    FAIL();
  } catch (const AiWeaponChooserException& error) {
    EXPECT_STREQ(error.what(),
                 "No weapons to choose. Try call 'PrepareWeapons'. Then try call GetNextRandomWeapon again.");
  }
}

TEST_F(AiWeaponChooserTest, TheFifthWeaponIsDrawnFirstAboutTwiceAsOftenAsAnother) {
  StaticInventory inventory;
  inventory.Initialize(testkit::MakeWeapons({"a", "b", "c", "d", "e"}, &settings_));
  std::map<std::string, int> first;
  for (int i = 0; i < 1200; ++i) {
    AiWeaponChooser chooser(config_, inventory);
    chooser.PrepareWeapons();
    chooser.GetNextRandomWeapon();
    ++first[inventory.SelectedInventoryWeapon()->ConfigId()];
  }
  // Expected 400 for "e", 200 for each of the others.
  EXPECT_NEAR(first["e"], 400, 70);
  EXPECT_NEAR(first["a"], 200, 60);
}

TEST_F(AiWeaponChooserTest, NoWeaponReadyOrEveryWeightTooSmallFailsThePreparation) {
  CooldownInventory cooling;
  settings_.Add("cold", 3, 3);
  cooling.Initialize(testkit::MakeWeapons({"cooling", "cold", "a"}, &settings_));
  // "a" is ready, but weighs 0.
  config_.weaponSlotsWeights = {1, 1, 0.005f};
  AiWeaponChooser chooser(config_, cooling);
  try {
    chooser.PrepareWeapons();
    FAIL();
  } catch (const AiWeaponChooserException& error) {
    EXPECT_STREQ(error.what(), "No available weapons");
  }
}

TEST_F(AiWeaponChooserTest, TheBoxWeightOverrideGivesEveryBoxWeaponThatWeight) {
  StaticInventory inventory;
  inventory.Initialize(testkit::MakeWeapons({"a"}, &settings_));
  inventory.AddBoxWeapons({testkit::MakeBoxWeapon("b", &settings_), testkit::MakeBoxWeapon("c", &settings_)});
  config_.boxSlotsWeights = {2, 3};
  foundation::OverrideDevContentProperties::AiWeaponBoxWeight() = 6.0f;
  AiWeaponChooser chooser(config_, inventory);
  chooser.PrepareWeapons();
  foundation::OverrideDevContentProperties::ResetForTests();
  const auto weights = Weights(chooser);
  EXPECT_EQ(weights.at("b"), 6.0f);
  EXPECT_EQ(weights.at("c"), 6.0f);
  EXPECT_EQ(weights.at("a"), 1.0f);
}

// A loadout of cooling weapons alone: each turn it sits out counts, so the one ready soonest
// comes into the bag on the turn it would have after as many refreshes.
TEST_F(AiWeaponChooserTest, ATurnSatOutForWantOfAReadyWeaponCountsTowardTheCooldowns) {
  CooldownInventory cooling;
  settings_.Add("cold", 3, 3);
  cooling.Initialize(testkit::MakeWeapons({"cooling", "cold"}, &settings_));
  AiWeaponChooser chooser(config_, cooling);
  for (int turn = 1; turn <= 2; ++turn) {
    try {
      chooser.PrepareWeapons();
      FAIL() << "turn " << turn << " has a weapon ready";
    } catch (const AiWeaponChooserException& error) {
      EXPECT_STREQ(error.what(), "No available weapons");
    }
  }
  chooser.PrepareWeapons();
  EXPECT_EQ(Weights(chooser), (std::map<std::string, float>{{"cooling", 1.0f}}));
  EXPECT_EQ(cooling.CurrentCommonWeapons()[1]->CurrentCooldown(), 1);
}

// A box copy of a cooling common weapon is ready: drawn, it is the one selected, so it can fire.
TEST_F(AiWeaponChooserTest, ADrawnBoxCopyOfACoolingWeaponIsTheOneSelected) {
  CooldownInventory inventory;
  inventory.Initialize(testkit::MakeWeapons({"cooling"}, &settings_));
  inventory.AddBoxWeapons({testkit::MakeBoxWeapon("cooling", &settings_)});
  AiWeaponChooser chooser(config_, inventory);
  chooser.PrepareWeapons();
  ASSERT_EQ(chooser.AvailableWeaponsCount(), 1);
  chooser.GetNextRandomWeapon();
  ASSERT_TRUE(inventory.SelectedInventoryWeapon());
  EXPECT_TRUE(inventory.SelectedInventoryWeapon()->IsBox());
  EXPECT_TRUE(inventory.SelectedInventoryWeapon()->IsAvailableToUse());
}

// A box collected while the plan runs over frames replaces the box weapons the bag was filled
// from: a replaced one is passed over, never selected (which would leave nothing selected), and a
// bag holding only replaced ones is filled anew from what the tank now holds.
TEST_F(AiWeaponChooserTest, BoxWeaponsReplacedWhileThePlanRunsAreNeverDrawn) {
  StaticInventory inventory;
  inventory.Initialize(testkit::MakeWeapons({"a"}, &settings_));
  inventory.AddBoxWeapons({testkit::MakeBoxWeapon("b", &settings_), testkit::MakeBoxWeapon("c", &settings_)});
  config_.weaponSlotsWeights = {0.001f};  // under the bag's threshold: only box weapons are drawn
  AiWeaponChooser chooser(config_, inventory);
  chooser.PrepareWeapons();
  ASSERT_EQ(chooser.AvailableWeaponsCount(), 2);
  chooser.GetNextRandomWeapon();
  inventory.ChangeBoxWeapons({testkit::MakeBoxWeapon("d", &settings_), testkit::MakeBoxWeapon("e", &settings_)});
  ASSERT_TRUE(chooser.HasNextRandomWeapons());
  chooser.GetNextRandomWeapon();
  ASSERT_TRUE(inventory.SelectedInventoryWeapon());
  const std::string id = inventory.SelectedInventoryWeapon()->ConfigId();
  EXPECT_TRUE(id == "d" || id == "e") << id;
  EXPECT_TRUE(inventory.Holds(inventory.SelectedInventoryWeapon()));
}

}  // namespace
}  // namespace quillmoor::vehicles
