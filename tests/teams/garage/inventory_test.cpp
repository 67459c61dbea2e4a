// The inventory's records, counts and saves, and the default equipment.

#include <climits>

#include "framework/module_services/application_state_register.h"
#include "teams/garage/garage_fixture.h"

namespace quillmoor::teams::testing {
namespace {

using settings::InventoryEquipmentData;
using settings::InventoryWeaponData;

// An empty count is what makes a record older-form. CreateNew starts the count at 0, so the reset
// is needed: a count of 0 says no copies, while an empty one is taken as one copy.
InventoryWeaponData OlderForm(const std::string& id, int level, int rarity) {
  auto record = InventoryWeaponData::CreateNew(id);
  record.level = level;
  record.rarity = rarity;
  record.count.reset();
  return record;
}

// SetCount pulls an out-of-range number back into 0..INT_MAX without complaint, while SetRarity
// and SetLevel throw, so only the latter two need a caller that handles refusal.
TEST(InventoryRecordTest, CountsClampAndBoundsHold) {
  auto record = InventoryWeaponData::CreateNew("cannon");
  EXPECT_EQ(record.guid.size(), 36u);
  EXPECT_EQ(record.guid[8], '-');
  EXPECT_EQ(record.rarity, 1);
  EXPECT_EQ(record.level, 1);
  EXPECT_EQ(record.count, 0);
  record.SetCount(-5);
  EXPECT_EQ(record.count, 0);
  record.SetCount(std::nullopt);
  EXPECT_TRUE(record.IsValidCount());
  // The sum is built as a 64-bit value because INT_MAX + 10 would overflow an int before SetCount
  // had a chance to clamp it.
  record.SetCount(std::int64_t{INT_MAX} + 10);
  EXPECT_EQ(record.count, INT_MAX);
  EXPECT_TRUE(record.IsEnoughCount(INT_MAX));
  record.SetRarity(5);
  // Rarity 5 is the highest value accepted. A refused value must leave the stored one alone, which
  // the next check confirms.
  EXPECT_THROW(record.SetRarity(6), settings::InventoryWeaponException);
  EXPECT_EQ(record.rarity, 5);
  try {
    // Level 11 is tried against a maximum of 10. The message ends with the refused level, not the
    // maximum, and FAIL catches the case where nothing is thrown.
    record.SetLevel(11, 10);
    FAIL();
  } catch (const settings::InventoryWeaponException& error) {
    EXPECT_STREQ(error.what(), "Level more than max level: 11");
  }
  auto equipment = InventoryEquipmentData::CreateNew("armor_plating");
  EXPECT_THROW(equipment.SetRarity(6), settings::InventoryEquipmentException);
}

TEST_F(GarageTest, AddingCopiesCountsOlderFormRecordsAndClampsIn64Bits) {
  inventory_->Load();
  EXPECT_TRUE(inventory_->WeaponsInventory().empty());
  // With true as the last argument the new count reaches the saved preferences at once. With false
  // it stays in the in-memory list, so the later steps read it through the inventory instead.
  inventory_->AddWeaponCount("cannon", 3, true);
  ASSERT_EQ(inventoryPrefs_.WeaponsInventory().size(), 1u);
  EXPECT_EQ(inventoryPrefs_.WeaponsInventory()[0].count, 3);

  // An older-form record stands for one copy: two more make three, none is dropped.
  inventory_->WeaponsInventory().push_back(OlderForm("napalm", 1, 1));
  inventory_->AddWeaponCount("napalm", 2, false);
  EXPECT_EQ(inventory_->GetInventoryWeaponDataById("napalm")->count, 3);

  inventory_->GetInventoryWeaponDataById("cannon")->count = INT_MAX - 1;
  // INT_MAX - 1 plus INT_MAX does not fit in an int, so the total has to be formed in a wider type
  // and only then cut to INT_MAX.
  inventory_->AddWeaponCount("cannon", INT_MAX, false);
  EXPECT_EQ(inventory_->GetInventoryWeaponDataById("cannon")->count, INT_MAX);
  // INT_MAX + INT_MIN is -1, which becomes 0. The record itself stays in the list, since the
  // lookup below is dereferenced.
  inventory_->AddWeaponCount("cannon", INT_MIN, false);
  EXPECT_EQ(inventory_->GetInventoryWeaponDataById("cannon")->count, 0);
  inventory_->AddEquipmentCount("armor_plating", -4, false);
  EXPECT_EQ(inventory_->GetInventoryEquipmentDataById("armor_plating")->count, 0);
}

TEST_F(GarageTest, LookupsAndRemovalMatchByIdAndGuid) {
  inventory_->Load();
  auto first = InventoryWeaponData::CreateNew("cannon");
  auto second = InventoryWeaponData::CreateNew("cannon");
  inventory_->WeaponsInventory() = {first, second};
  // Two records share the id, and the lookup by id answers with the earlier one in list order.
  EXPECT_EQ(inventory_->GetInventoryWeaponDataById("cannon")->guid, first.guid);
  EXPECT_EQ(inventory_->GetAllInventoryWeaponsDataById("cannon").size(), 2u);
  // This record has the right id but a fresh guid, so it matches nothing: removal goes by guid,
  // and both cannons stay.
  inventory_->RemoveWeaponsRange({InventoryWeaponData::CreateNew("cannon")});
  EXPECT_EQ(inventory_->WeaponsInventory().size(), 2u);
  inventory_->RemoveWeaponsRange({second});
  ASSERT_EQ(inventory_->WeaponsInventory().size(), 1u);
  EXPECT_EQ(inventory_->GetInventoryWeaponDataByGuid(second.guid), nullptr);
}

TEST_F(GarageTest, LosingFocusWritesBothListsBeforeTheFlush) {
  bool done = false;
  // The callback has to run before InitializeService returns, because the flag is checked straight
  // afterwards without waiting.
  inventory_->InitializeService(framework::Services::Container(), [&] { done = true; }, nullptr);
  ASSERT_TRUE(done);
  inventory_->AddWeaponCount("cannon", 4, false);
  inventory_->AddEquipmentCount("fuel_tank", 1, false);
  EXPECT_TRUE(inventoryPrefs_.WeaponsInventory().empty());
  framework::RyApplicationStateRegister::RaiseFocusChanged(true);
  EXPECT_TRUE(inventoryPrefs_.WeaponsInventory().empty()) << "regaining focus writes nothing";
  // Only the loss of focus writes. The two unsaved additions above, one per list, must both be in
  // the preferences by the time this call returns.
  framework::RyApplicationStateRegister::RaiseFocusChanged(false);
  ASSERT_EQ(inventoryPrefs_.WeaponsInventory().size(), 1u);
  EXPECT_EQ(inventoryPrefs_.WeaponsInventory()[0].count, 4);
  EXPECT_EQ(inventoryPrefs_.EquipmentsInventory().size(), 1u);
}

TEST_F(GarageTest, DefaultEquipmentIsGivenOnceAndOnlyForIdsWithoutRecord) {
  auto held = InventoryEquipmentData::CreateNew("armor_plating");
  held.count = 3;
  // The held record goes into the preferences before Load, which reads it into the live list.
  inventoryPrefs_.SetEquipmentsInventory({held});
  inventory_->Load();
  equipment_->AddDefaultEquipments();
  const auto& list = inventory_->EquipmentsInventory();
  ASSERT_EQ(list.size(), 2u);
  // The whole record is compared, so its count of 3 must survive too. Of the two default ids only
  // long_scope lacked a record, and it is added with count 0.
  EXPECT_EQ(list[0], held) << "the held record stays the one record of its id";
  EXPECT_EQ(list[1].equipmentId, "long_scope");
  EXPECT_EQ(list[1].count, 0);
  EXPECT_TRUE(inventoryPrefs_.IsDefaultEquipmentsAdded());
  EXPECT_EQ(inventoryPrefs_.EquipmentsInventory().size(), 2u);

  // Emptying the live list makes both ids look missing again, so the second call can only hold
  // back because of remembered state, not because of what the list contains.
  inventory_->EquipmentsInventory().clear();
  equipment_->AddDefaultEquipments();
  EXPECT_TRUE(inventory_->EquipmentsInventory().empty()) << "a second start gives nothing more";
}

TEST_F(GarageTest, AddAllEquipmentsAddsOneOfEachForTimesBelowTwo) {
  inventory_->Load();
  // A times value of 0 still gives one of each. The records are read from the preferences, so the
  // call must also save them.
  equipment_->AddAllEquipments(0);
  ASSERT_EQ(inventoryPrefs_.EquipmentsInventory().size(), equipment_->Storage().configs.size());
  for (const auto& record : inventoryPrefs_.EquipmentsInventory()) EXPECT_EQ(record.count, 1);
}

TEST_F(GarageTest, UpgradePricesAnswerNoneForALevelWithoutEntry) {
  WeaponsUpgradeService weaponsUpgrade;
  weaponsUpgrade.Links() = links_;
  EXPECT_TRUE(weaponsUpgrade.GetUpgradePriceForLevel(1).has_value());
  // A price is filed under the level being left: the entry for 1 pays for going to 2, and a weapon
  // at 10 has nowhere to go.
  EXPECT_FALSE(weaponsUpgrade.GetUpgradePriceForLevel(10).has_value()) << "the maximum level has no next level";
  EquipmentsUpgradeService equipmentsUpgrade;
  equipmentsUpgrade.Links() = links_;
  EXPECT_FALSE(equipmentsUpgrade.GetUpgradePriceForLevel(99).has_value());
}

TEST_F(GarageTest, WeaponDataIsMadeForTheShortestOfTheThreeLists) {
  const auto configs = weapons_->GetConfigs({"cannon", "napalm", "frost_bomb"});
  // The fill constructor copies one pointer, so all three entries share a single WeaponAssets
  // object.
  const std::vector<std::shared_ptr<weapons::WeaponAssets>> assets(3, std::make_shared<weapons::WeaponAssets>());
  // Two entries against three configs and three assets limit the result to two. Their being null
  // does not matter, as only the list's length counts here.
  const std::vector<std::shared_ptr<engine::Object>> gui(2, nullptr);
  const auto data = WeaponsService::LoadWeaponData(configs, assets, gui, [](const auto& config, const auto& asset, const auto& ui) {
    return std::make_shared<weapons::WeaponData>(config, asset, ui);
  });
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[1]->Config()->Id(), "napalm");
  EXPECT_EQ(weapons_->GetConfig("ghost"), nullptr);
}

}  // namespace
}  // namespace quillmoor::teams::testing
