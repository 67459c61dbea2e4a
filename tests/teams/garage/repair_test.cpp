// The start-up repair of older saved inventories.

#include "settings/keys/player_prefs_helper.h"
#include "support/log_capture.h"
#include "teams/garage/garage_fixture.h"

namespace quillmoor::teams::testing {
namespace {

using settings::InventoryEquipmentData;
using settings::InventoryWeaponData;

// Works for weapon and equipment records alike, as both have level, rarity and an optional count.
// The record is taken by value, so the caller's own object is not changed.
template <class T>
T OlderForm(T record, int level, int rarity) {
  record.level = level;
  record.rarity = rarity;
  record.count.reset();
  return record;
}

class RepairTest : public GarageTest {
 protected:
  // Levels are 2, 4, 3 and rarities 1, 2, 1. The largest of each sits in the middle record, so a
  // fold that merely kept the first or the last record's values would be noticed.
  std::vector<InventoryWeaponData> Cannons(std::string id = "cannon") {
    return {OlderForm(InventoryWeaponData::CreateNew(id), 2, 1), OlderForm(InventoryWeaponData::CreateNew(id), 4, 2),
            OlderForm(InventoryWeaponData::CreateNew(id), 3, 1)};
  }
};

TEST_F(RepairTest, OlderCopiesFoldIntoTheFirstRecordWithTheirLargestLevelAndRarity) {
  const auto saved = Cannons();
  // The preferences must be filled before StartGarage, since the repair works on what is saved at
  // that moment.
  inventoryPrefs_.SetWeaponsInventory(saved);
  StartGarage();
  const auto records = inventory_->GetAllInventoryWeaponsDataById("cannon");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->guid, saved[0].guid);
  EXPECT_EQ(records[0]->level, 4);
  EXPECT_EQ(records[0]->rarity, 2);
  // Three records without a count stand for one copy each, so the survivor ends with 3.
  EXPECT_EQ(records[0]->count, 3);
  EXPECT_TRUE(weaponPrefs_.HasWeaponDroppedOnce("cannon"));
  EXPECT_EQ(inventoryPrefs_.WeaponsInventory(), inventory_->WeaponsInventory()) << "the repair saves";
}

TEST_F(RepairTest, TheRecordASlotHoldsIsTheOneKept) {
  const auto saved = Cannons();
  inventoryPrefs_.SetWeaponsInventory(saved);
  tankPrefs_.SetTankLevel("vask", 1);
  // Slots refer to a record by guid. Slot 0 names the second cannon, so folding into the first, as
  // in the test above, would leave the slot pointing at a record that is gone.
  tankPrefs_.SetWeaponSlots("vask", {{0, saved[1].guid}});
  StartGarage();
  const auto records = inventory_->GetAllInventoryWeaponsDataById("cannon");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->guid, saved[1].guid);
  EXPECT_EQ(records[0]->count, 3);
  // The unlocked tank's other weapons got their records; nothing was installed by the repair.
  EXPECT_NE(inventory_->GetInventoryWeaponDataById("laser_beam"), nullptr);
  EXPECT_EQ(tanks_->WeaponSlotsModule().GetInstalledInventoryWeaponGuids("vask").size(), 1u);
}

TEST_F(RepairTest, ACountedTargetLeavesItsGroupAlone) {
  auto saved = Cannons();
  // The first record is the one the others would fold into, and it already has a count. The group
  // is then skipped whole: the two uncounted records remain, and the weapon is not marked as
  // dropped either.
  saved[0].count = 5;
  inventoryPrefs_.SetWeaponsInventory(saved);
  StartGarage();
  EXPECT_EQ(inventory_->GetAllInventoryWeaponsDataById("cannon").size(), 3u);
  EXPECT_FALSE(weaponPrefs_.HasWeaponDroppedOnce("cannon"));
}

TEST_F(RepairTest, RecordsThatCannotFoldAsWrittenFoldAsFarAsTheyGoAndAreLogged) {
  auto ghosts = Cannons("ghost_gun");
  // Rarity 7 is above the bound of 5 and is cut to it, while the level is still the largest of 2,
  // 4 and 3.
  ghosts[2].rarity = 7;
  auto cannons = Cannons();
  cannons[1].level = 12;
  auto equipment = OlderForm(InventoryEquipmentData::CreateNew("lost_gadget"), 3, 9);
  std::vector<InventoryWeaponData> saved = ghosts;
  saved.insert(saved.end(), cannons.begin(), cannons.end());
  inventoryPrefs_.SetWeaponsInventory(saved);
  // Levels 3 and 5 with rarities 9 and 1 fold to level 5, rarity 5 after the cut, and count 2.
  inventoryPrefs_.SetEquipmentsInventory({equipment, OlderForm(InventoryEquipmentData::CreateNew("lost_gadget"), 5, 1)});
  quillmoor::testing::LogCapture log;
  // SetRarity throws for values above 5, so the repair has to bound such values or handle the
  // exception itself; one bad record must not stop the start.
  ASSERT_NO_THROW(StartGarage());

  const auto ghost = inventory_->GetAllInventoryWeaponsDataById("ghost_gun");
  ASSERT_EQ(ghost.size(), 1u);
  EXPECT_EQ(ghost[0]->rarity, 5);
  EXPECT_EQ(ghost[0]->level, 4);
  EXPECT_EQ(ghost[0]->count, 3);
  EXPECT_TRUE(log.Contains("ghost_gun"));
  const auto cannon = inventory_->GetAllInventoryWeaponsDataById("cannon");
  ASSERT_EQ(cannon.size(), 1u);
  EXPECT_EQ(cannon[0]->level, 10) << "bounded by the weapon's maximum level";
  const auto gadget = inventory_->GetAllInventoryEquipmentsDataById("lost_gadget");
  ASSERT_EQ(gadget.size(), 1u);
  EXPECT_EQ(gadget[0]->level, 5);
  EXPECT_EQ(gadget[0]->rarity, 5);
  EXPECT_EQ(gadget[0]->count, 2);
  EXPECT_TRUE(log.Contains("lost_gadget"));
}

TEST_F(RepairTest, AnEmptyInventoryStaysEmptyAndBothListsAreSaved) {
  StartGarage();
  EXPECT_TRUE(inventory_->WeaponsInventory().empty());
  // An unsaved list also reads back as empty, so only the key's presence shows that the repair
  // wrote it.
  EXPECT_TRUE(framework::CustomPlayerPrefs::HasKey(settings::PlayerPrefsHelper::GetFinalKey("weapons_inventory")));
  EXPECT_TRUE(framework::CustomPlayerPrefs::HasKey(settings::PlayerPrefsHelper::GetFinalKey("equipments_inventory")));
}

}  // namespace
}  // namespace quillmoor::teams::testing
