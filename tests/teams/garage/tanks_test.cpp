// Tanks: unlocking, the current tank, skins, slots and the content's catalogue and prices.

#include "support/log_capture.h"
#include "teams/garage/garage_fixture.h"
#include "teams/garage/tanks_inventory_validator.h"

namespace quillmoor::teams::testing {
namespace {

TEST_F(GarageTest, UnlockGivesLevelCommanderDefaultWeaponsAndSelectsTheTankOnce) {
  StartGarage();
  // Added to the live list before the unlock, so that the unlock meets an id that already has a
  // record and must not create a second one.
  auto existing = settings::InventoryWeaponData::CreateNew("napalm");
  existing.count = 7;
  inventory_->WeaponsInventory().push_back(existing);
  std::vector<std::string> unlocked;
  tanks_->AddOnNewTankUnlocked([&](const std::string& id) { unlocked.push_back(id); });

  EXPECT_FALSE(tanks_->IsTankUnlocked("trio"));
  ASSERT_TRUE(tanks_->TryUnlockTank("trio", false));
  EXPECT_EQ(tanks_->GetLevel("trio"), 1);
  EXPECT_EQ(commanders_->GetCommanderLevel("trio"), 1);
  EXPECT_EQ(tanks_->CurrentPlayerVehicleId(), "trio");
  EXPECT_EQ(unlocked, std::vector<std::string>{"trio"});

  // Three default weapons, two open slots: the first two in the config's order are installed.
  const auto installed = tanks_->GetInstalledWeapons("trio");
  // Asserted rather than expected, because the checks below index both entries.
  ASSERT_EQ(installed.size(), 2u);
  EXPECT_EQ(installed[0].weaponId, "cannon");
  EXPECT_EQ(installed[1].weaponId, "napalm");
  EXPECT_EQ(installed[1].guid, existing.guid) << "the existing record is reused";
  EXPECT_EQ(inventory_->GetAllInventoryWeaponsDataById("napalm").size(), 1u);
  EXPECT_NE(inventory_->GetInventoryWeaponDataById("frost_bomb"), nullptr) << "the third gets a record";
  auto& slots = tanks_->WeaponSlotsModule();
  // A default weapon beyond the open slots is owned but not installed, so having a record does not
  // imply being in a slot.
  EXPECT_FALSE(slots.IsWeaponAlreadyInstalledById("trio", *inventory_->GetInventoryWeaponDataById("frost_bomb")));
  // Equal sizes show that the unlock also saved the list, including the napalm record pushed in by
  // hand.
  EXPECT_EQ(inventoryPrefs_.WeaponsInventory().size(), inventory_->WeaponsInventory().size());

  // A repeated unlock answers false and must not notify again, so the listener still has one
  // entry.
  EXPECT_FALSE(tanks_->TryUnlockTank("trio", false));
  EXPECT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(tanks_->GetAllUnlockedTankIds(true), std::vector<std::string>{"trio"});
}

TEST_F(GarageTest, DebugAndComingSoonTanksAndTheCurrentTankAtStart) {
  // Both values are written before StartGarage, because the replacement of a lost current tank
  // happens during the start.
  tankPrefs_.SetCurrentTankId("retired_tank");
  tankPrefs_.SetTankLevel("titan", 3);
  StartGarage();
  EXPECT_EQ(tankPrefs_.GetCurrentTankId(""), "vask") << "a lost current tank becomes the default, saved";
  // A saved level normally makes a tank unlocked, but titan is coming soon, and that wins over its
  // stored level 3. The same level is also kept out of the progression levels checked at the end.
  EXPECT_FALSE(tanks_->IsTankUnlocked("titan"));
  EXPECT_TRUE(tanks_->IsTankComingSoon("titan"));
  // True leaves out the debug tank here, and in GetAllConfigs below as well. The order is the
  // catalogue's, with the debug tank last when it is included.
  EXPECT_EQ(tanks_->GetAllVehicleIds(true), (std::vector<std::string>{"vask", "bruno", "stinger", "trio"}));
  EXPECT_EQ(tanks_->GetAllVehicleIds(false).back(), "sandbox");
  const auto withDebug = tanks_->GetAllConfigs(false);
  const auto withoutDebug = tanks_->GetAllConfigs(true);
  EXPECT_EQ(withDebug.size(), withoutDebug.size() + 1);
  EXPECT_EQ(withDebug.back()->Key(), "sandbox");
  for (const auto& config : withoutDebug) EXPECT_NE(config->Key(), "sandbox");
  EXPECT_THROW(tanks_->ValidateTankId("titan"), TanksServiceException);
  EXPECT_TRUE(tanks_->ProgressionTanksModule().GetAllProgressionTankLevels(false).empty());
}

TEST_F(GarageTest, ASelectedSkinTheConfigNoLongerListsFallsBackToTheDefault) {
  StartGarage();
  tanks_->TryUnlockTank("vask", false);
  // Written straight to the preferences, so the service meets the unlisted skin only when it is
  // asked for the current one.
  tankPrefs_.SetSkinSelected("vask", "vask_gold");
  quillmoor::testing::LogCapture log;
  EXPECT_EQ(tanks_->GetCurrentSkinId("vask"), "vask_default");
  std::string saved;
  // Reads the stored value without the fallback. It shows that GetCurrentSkinId is not a pure
  // read: for an unlocked tank it replaces the saved skin.
  ASSERT_TRUE(tankPrefs_.TryGetSelectedSkin("vask", saved));
  EXPECT_EQ(saved, "vask_default") << "saved for an unlocked tank";
  EXPECT_TRUE(log.Contains("vask_gold"));

  tankPrefs_.SetSkinSelected("bruno", "bruno_gold");
  // The answer is again the default, but bruno is locked, so this time nothing is written.
  EXPECT_EQ(tanks_->GetCurrentSkinId("bruno"), "bruno_default");
  ASSERT_TRUE(tankPrefs_.TryGetSelectedSkin("bruno", saved));
  EXPECT_EQ(saved, "bruno_gold") << "a locked tank's saved skin is left alone";

  // An owned, listed skin stays selected; a listed one not owned falls back.
  tanks_->UnlockSkin("vask", "vask_desert");
  // The skin has to be unlocked first: bruno's case below selects a listed skin without owning it,
  // and the default is reported instead.
  tanks_->SetSelectedSkin("vask", "vask_desert");
  EXPECT_EQ(tanks_->GetCurrentSkinId("vask"), "vask_desert");
  EXPECT_EQ(tanks_->GetSelectedSkinIndex("vask"), 1);
  tanks_->SetSelectedSkin("bruno", "bruno_winter");
  EXPECT_EQ(tanks_->GetCurrentSkinId("bruno"), "bruno_default");
  // Indexes start at 0 and vask_desert is 1, so 2 lies just past vask's last skin; it throws
  // instead of falling back.
  EXPECT_THROW(tanks_->GetSkinIdByIndex("vask", 2), TanksServiceException);
}

TEST_F(GarageTest, WeaponSlotsOpenByPromotionAndKeepTheirFirstFillOrder) {
  StartGarage();
  tanks_->TryUnlockTank("trio", false);
  auto& slots = tanks_->WeaponSlotsModule();
  EXPECT_FALSE(slots.IsSlotAvailable("trio", 2));
  tankPrefs_.SetTankPromotion("trio", 1);
  // The slot needs promotion 2: it is closed at 0 and at 1, and opens exactly at 2.
  EXPECT_FALSE(slots.IsSlotAvailable("trio", 2));
  tankPrefs_.SetTankPromotion("trio", 2);
  EXPECT_TRUE(slots.IsSlotAvailable("trio", 2));
  // A slot number the tank does not have is an error, unlike an existing but closed slot, which
  // answers false.
  EXPECT_THROW(slots.IsSlotAvailable("trio", 3), TanksServiceException);

  // Copied, not kept as a pointer: the lookup points into the live list, and the push_back two
  // lines down may move its records.
  const auto frost = *inventory_->GetInventoryWeaponDataById("frost_bomb");
  const auto laser = settings::InventoryWeaponData::CreateNew("laser_beam");
  // The record must be in the inventory as well as in the slot, since slots keep only guids and
  // the records are looked up by them.
  inventory_->WeaponsInventory().push_back(laser);
  slots.InstallWeapon("trio", 2, frost);
  slots.InstallWeapon("trio", 0, laser);  // refill the first slot
  // The guids come back in the order the slots were first filled: 0 and 1 by the unlock, then 2.
  // Refilling slot 0 swaps its guid in place.
  const auto guids = slots.GetInstalledInventoryWeaponGuids("trio");
  ASSERT_EQ(guids.size(), 3u);
  EXPECT_EQ(guids[0], laser.guid) << "a refilled slot keeps its position";
  EXPECT_EQ(guids[2], frost.guid);
  const std::string saved = framework::CustomPlayerPrefs::GetString(settings::TankPrefs::GetWeaponSlotsKey("trio"));
  // The saved text is checked too, because a table that moved a refilled slot to the end would
  // write "0" last.
  EXPECT_EQ(saved.substr(0, 5), "{\"0\":");
  EXPECT_LT(saved.find("\"1\":"), saved.find("\"2\":"));

  // Removing a record does not clear the slot that names it. Resolving the old guids then throws
  // instead of returning a shorter list.
  inventory_->RemoveWeaponsRange({laser});
  EXPECT_THROW(slots.GetInventoryWeaponDataCollection(guids), TanksServiceException);
}

TEST_F(GarageTest, EquipmentGoesOnlyIntoASlotOfItsTypeAndKeepsTheSlotOrder) {
  StartGarage();
  tanks_->TryUnlockTank("vask", false);
  auto& slots = tanks_->EquipmentSlotsModule();
  const auto* attack = inventory_->GetInventoryEquipmentDataById("long_scope");
  const auto* defense = inventory_->GetInventoryEquipmentDataById("armor_plating");
  ASSERT_NE(attack, nullptr);
  ASSERT_NE(defense, nullptr);
  try {
    slots.InstallEquipment("vask", 1, *attack, false);
    FAIL() << "an Attack item went into a Defense slot";
  } catch (const TanksServiceException& error) {
    EXPECT_STREQ(error.what(),
                 "New equipment type is not matching with installation slot type (equipment: Attack, slot: Defense)");
  }
  // The type is checked before anything is stored, so the refused item leaves no trace.
  EXPECT_TRUE(slots.GetInstalledInventoryEquipmentGuids("vask").empty());
  // Slot 1 is filled first, then 0, then 1 again. The order therefore stays 1, 0, and the defense
  // item comes first in the list below.
  slots.InstallEquipment("vask", 1, *defense, true);
  slots.InstallEquipment("vask", 0, *attack, false);
  slots.InstallEquipment("vask", 1, *defense, false);
  const auto guids = slots.GetInstalledInventoryEquipmentGuids("vask");
  ASSERT_EQ(guids.size(), 2u);
  EXPECT_EQ(guids[0], defense->guid);
  EXPECT_EQ(guids[1], attack->guid);
  // The saved order survives a read back from the store.
  const auto table = tankPrefs_.GetEquipmentSlots("vask");
  ASSERT_TRUE(table);
  // A table sorted by slot number would give 0 here; first-fill order gives 1, so the stored form
  // must keep insertion order.
  EXPECT_EQ(table->begin()->first, 1);
  EXPECT_TRUE(slots.IsEquipmentAlreadyInstalledById("vask", *attack));
  EXPECT_FALSE(slots.IsSlotAvailable("vask", 2));
  EXPECT_THROW(slots.InstallEquipment("vask", 3, *attack, false), TanksServiceException);
}

// The content garage: the catalogue, its default tank, and a price for every entry and level.
TEST_F(GarageTest, ContentCatalogueHasAPriceForEveryEntryAndLevel) {
  // A service built here, not the fixture's tanks_, whose catalogue differs: it has trio and
  // titan, which are absent from the lists below.
  TanksService tanks;
  EXPECT_EQ(tanks.DefaultId(), "vask");
  EXPECT_EQ(tanks.GetAllVehicleIds(true), (std::vector<std::string>{"vask", "stinger", "bruno", "goliath"}));
  EXPECT_EQ(tanks.GetAllVehicleIds(false).size(), 5u);
  EXPECT_EQ(tanks.GetComingSoonTankConfigs().size(), 1u);
  EXPECT_EQ(tanks.EquipmentSlotsModule().GetSlotsInfo().size(), 4u);
  auto& settings = ContentSettings();
  for (const auto& config : tanks.GetAllTankConfigs(false)) {
    SCOPED_TRACE(config->Id());
    // The whole chain is evaluated inside the check, so a missing tank entry or a missing unlock
    // price fails alike.
    EXPECT_NO_THROW(settings.TanksUpgradeContainer().GetConfigsByTankId(config->Id()).Unlock().CardsCount());
    // Promotion prices are filed under the promotion being reached, so they run from 1 to 7 with
    // no entry needed for 0.
    for (int level = 1; level <= 7; ++level)
      EXPECT_NO_THROW(settings.PromotionContainer().GetConfigsByTankId(config->Id()).GetConfigByLevel(level));
    for (const auto& skin : config->AllSkinIds()) EXPECT_TRUE(tanks.TankSkinsStorage().contains(skin)) << skin;
  }
  // Commander prices are filed under the level being left, so the loop stops one short of the
  // maximum. The weapon and equipment loops below follow the same rule.
  for (int level = 1; level < CommandersService::kMaxCommanderLevel; ++level)
    EXPECT_NO_THROW(settings.CommandersUpgradeContainer().GetConfigByCommanderLevel(level)) << level;
  // Multipliers apply to the promotion a tank has, not to a step between two, so 0 and the maximum
  // both need one. For commanders the range likewise includes the top level.
  for (int promotion = 0; promotion <= 7; ++promotion)
    EXPECT_NO_THROW(settings.TankPromotionUpgradeMultiplierContainer().GetUpgradeMultiplierConfig(promotion));
  for (int level = 1; level <= CommandersService::kMaxCommanderLevel; ++level)
    EXPECT_NO_THROW(settings.CommanderLevelUpgradeMultiplierContainer().GetUpgradeMultiplierConfig(level));
  WeaponsService weapons;
  weapons.Links().settings = &settings;
  for (const auto& id : weapons.AllWeaponIds()) {
    // GetConfig answers null for an unknown id; the dereference relies on the ids coming from the
    // service's own list.
    const int maxLevel = weapons.GetConfig(id)->MaxLevel();
    for (int level = 1; level < maxLevel; ++level)
      EXPECT_NE(settings.WeaponUpgradePricesContainer().GetConfigByLevel(level), nullptr) << id << " " << level;
  }
  EquipmentService equipment;
  equipment.Links().settings = &settings;
  EXPECT_EQ(equipment.Storage().defaultEquipmentIds.size(), 2u);
  for (const auto& config : equipment.Storage().configs) {
    const int maxLevel = equipment.GetConfig(config->Id())->MaxLevel();
    for (int level = 1; level < maxLevel; ++level)
      EXPECT_NE(settings.EquipmentUpgradePricesContainer().GetConfigByLevel(level), nullptr) << config->Id();
  }
  EXPECT_FLOAT_EQ(PowerService().PowerMultiplier(), 1.02f);
}

}  // namespace
}  // namespace quillmoor::teams::testing
