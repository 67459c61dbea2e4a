/*
 * Covers the saved garage state: tanks, weapons, commanders, inventory, experience books, new-tank
 * marks and boosters. Tests call the prefs classes and then look at the raw keys in the store,
 * because key names and JSON text are the saved format that existing players' data depends on.
 * Many of the others pin down refusals: bad input throws PlayerPrefsException and leaves the
 * stored value as it was. Sums that would overflow stop at INT_MAX instead of throwing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/saved/garage/tank_prefs.h"
#include "support/log_capture.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;
using settings::ExperienceBookType;

// CustomPlayerPrefs is static and keeps the address of store_, so it has to be reset before the
// fixture and its store are destroyed.
class GaragePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { CustomPlayerPrefs::SetStore(&store_); }
  void TearDown() override { CustomPlayerPrefs::SetStore(nullptr); }
  engine::PreferencesStore store_;
};

// Only PlayerPrefsException is caught; another exception type leaves the helper and fails the
// test. Comparing the full message also checks the numbers and id put into it.
void ExpectPrefsError(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    FAIL() << "expected PlayerPrefsException";
  } catch (const PlayerPrefsException& error) {
    EXPECT_EQ(message, error.what());
  }
}

// Each setter is called once with a value that can be recognised under its key. Renaming a key or
// changing a JSON form would make values already saved on a device unreadable.
TEST_F(GaragePrefsTest, ValuesLandUnderTheirSavedKeys) {
  TankPrefs tanks;
  WeaponPrefs weapons;
  CommanderPrefs commanders;
  InventoryPrefs inventory;
  ExperienceBookPrefs books;
  TankSelectionScreenPrefs selection;
  BoostersPrefs boosters;

  tanks.SetCurrentTankId("t1");
  tanks.SetTankLevel("t1", 3);
  tanks.AddTankCards("t1", 4);
  tanks.SetTankPromotion("t1", 2);
  tanks.QueueUnlockedTank("t2");
  tanks.SetWeaponSlots("t1", {{0, "cannon"}});
  tanks.SetEquipmentSlots("t1", {{1, "armor"}});
  tanks.AddAvailableSkin("t1", "red");
  tanks.SetSkinSelected("t1", "red");
  weapons.SetFriendlyFireEnabled(true);
  weapons.SetWeaponDroppedOnce("cannon", true);
  commanders.SetCommanderCardsCount(6);
  commanders.SetCommanderLevel("t1", 2);
  inventory.SetDefaultEquipmentsAdded(true);
  books.AddBooks(ExperienceBookType::Epic, 5);
  selection.MarkTankAsNew("t1");
  boosters.SetCount("b1", 9);

  struct Case {
    const char* key;
    std::string value;
  };
  // Slots have one key per tank and hold an object indexed by slot number, whereas the skins of
  // all tanks share one dictionary keyed by tank id. The book key ends in the name of the enum
  // value, so renaming Epic would change the key.
  const std::vector<Case> cases = {
      {"quillmoor_2_current_tank_id", "t1"},
      {"quillmoor_2_tank_level_t1", "3"},
      {"quillmoor_2_tank_cards_t1", "4"},
      {"quillmoor_2_tank_promotion_t1", "2"},
      {"quillmoor_2_unlocked_tanks", R"(["t2"])"},
      {"quillmoor_2_tank_weapon_slots_t1", R"({"0":"cannon"})"},
      {"quillmoor_2_tank_equipment_slots_t1", R"({"1":"armor"})"},
      {"quillmoor_2_tanks_available_skins", R"({"t1":["red"]})"},
      {"quillmoor_2_tanks_selected_skins", R"({"t1":"red"})"},
      {"quillmoor_2_weapons_enable_friendly_fire", "1"},
      {"quillmoor_2_weapon_dropped_once_cannon", "1"},
      {"quillmoor_2_commander_cards_count", "6"},
      {"quillmoor_2_commander_level_t1", "2"},
      {"quillmoor_2_is_default_equipments_added", "1"},
      {"quillmoor_2_experience_book_count_Epic", "5"},
      {"quillmoor_2_new_tank_mark_t1", "1"},
      {"quillmoor_2_booster_count_b1", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(store_.HasKey(c.key));
    // The store keeps the kind of each entry, and the kind selects the matching getter. Booleans
    // are saved as the integer 1, so they take the integer path.
    const bool isInt = store_.GetKind(c.key) == engine::PreferenceKind::Int;
    EXPECT_EQ(c.value, isInt ? std::to_string(store_.GetInt(c.key)) : store_.GetString(c.key));
  }
  // Seventeen setters must leave exactly seventeen keys, so a setter that writes an extra one is
  // caught here.
  EXPECT_EQ(cases.size(), store_.Count());
}

// Reading must not create keys, or a default would become a saved value. The two skin lookups are
// the exception and write an empty dictionary each, so they come after the check for an empty
// store.
TEST_F(GaragePrefsTest, EmptyStoreReadsDefaultsAndWritesOnlyTheSkinDictionaries) {
  TankPrefs tanks;
  WeaponPrefs weapons;
  CommanderPrefs commanders;
  InventoryPrefs inventory;
  ExperienceBookPrefs books;
  TankSelectionScreenPrefs selection;
  BoostersPrefs boosters;
  EXPECT_EQ("fallback", tanks.GetCurrentTankId("fallback"));
  EXPECT_EQ(0, tanks.GetTankLevel("t"));
  EXPECT_EQ(0, tanks.GetTankCardsCount("t"));
  EXPECT_EQ(0, tanks.GetTankPromotion("t"));
  EXPECT_FALSE(tanks.TryGetNextQueuedUnlockedTank());
  EXPECT_FALSE(tanks.GetWeaponSlots("t"));
  EXPECT_FALSE(tanks.GetEquipmentSlots("t"));
  EXPECT_FALSE(weapons.IsFriendlyFireEnabled());
  EXPECT_FALSE(weapons.HasWeaponDroppedOnce("w"));
  EXPECT_EQ(0, commanders.CommanderCardsCount());
  EXPECT_EQ(0, commanders.GetCommanderLevel("t"));
  EXPECT_TRUE(inventory.WeaponsInventory().empty());
  EXPECT_TRUE(inventory.EquipmentsInventory().empty());
  EXPECT_FALSE(inventory.IsDefaultEquipmentsAdded());
  EXPECT_EQ(0, books.GetBooksCount(ExperienceBookType::Rare));
  EXPECT_FALSE(selection.IsTankMarkedAsNew("t"));
  EXPECT_EQ(0, boosters.GetCount("b"));
  EXPECT_EQ(0u, store_.Count());

  std::vector<std::string> skins;
  std::string selected;
  EXPECT_FALSE(tanks.TryGetAvailableSkins("t", skins));
  EXPECT_FALSE(tanks.TryGetSelectedSkin("t", selected));
  EXPECT_EQ("{}", store_.GetString("quillmoor_2_tanks_available_skins"));
  EXPECT_EQ("{}", store_.GetString("quillmoor_2_tanks_selected_skins"));
  EXPECT_EQ(2u, store_.Count());
}

// An unset tank reads as level 0, while the lowest level that can be written is 1, so 0 stays
// reserved for a tank without a saved level. A refused write must not even create the key.
TEST_F(GaragePrefsTest, TankLevelBelowMinimumIsRefused) {
  TankPrefs tanks;
  ExpectPrefsError([&] { tanks.SetTankLevel("t7", 0); },
                   "Tank level (0) cannot be less than min tank level (1). Id: t7");
  ExpectPrefsError([&] { tanks.SetTankLevel("t7", -4); },
                   "Tank level (-4) cannot be less than min tank level (1). Id: t7");
  EXPECT_FALSE(store_.HasKey(TankPrefs::GetTankLevelKey("t7")));
  tanks.SetTankLevel("t7", 1);
  EXPECT_EQ(1, tanks.GetTankLevel("t7"));
}

// Seven increases from 0 reach the limit with one event each. The eighth works out 8 and is
// refused before the store or the event is touched, so both totals stay at 7. The message quotes
// the rejected value, not the stored one.
TEST_F(GaragePrefsTest, PromotionStopsAtSevenWithoutAnEvent) {
  TankPrefs tanks;
  int events = 0;
  tanks.OnPromotionIncreased().Add([&events] { ++events; });
  for (int i = 0; i < 7; ++i) tanks.IncreaseTankPromotion("t");
  EXPECT_EQ(7, tanks.GetTankPromotion("t"));
  EXPECT_EQ(7, events);
  ExpectPrefsError([&] { tanks.IncreaseTankPromotion("t"); }, "Tank promotion (8) is invalid. Tank id: t");
  ExpectPrefsError([&] { tanks.SetTankPromotion("t", -1); }, "Tank promotion (-1) is invalid. Tank id: t");
  EXPECT_EQ(7, events);
  EXPECT_EQ(7, tanks.GetTankPromotion("t"));
}

TEST_F(GaragePrefsTest, CardsNeverGoBelowZeroNorOverflow) {
  TankPrefs tanks;
  // With 5 cards, taking 6 is refused and the message quotes both numbers; taking exactly 5 is
  // allowed and leaves 0.
  tanks.AddTankCards("t", 5);
  ExpectPrefsError([&] { tanks.ReduceTankCards("t", 6); },
                   "Tank cards (was 5, reduced by 6) cannot become less than zero. Id: t");
  // A negative reduction or add is refused instead of silently moving the count.
  EXPECT_THROW(tanks.ReduceTankCards("t", -3), PlayerPrefsException);
  EXPECT_THROW(tanks.AddTankCards("t", -3), PlayerPrefsException);
  EXPECT_EQ(5, tanks.GetTankCardsCount("t"));
  tanks.ReduceTankCards("t", 5);
  EXPECT_EQ(0, tanks.GetTankCardsCount("t"));

  // From 0 the count goes to INT_MAX - 1, and adding 10 more stops at INT_MAX instead of wrapping
  // to a negative number.
  tanks.AddTankCards("t", INT_MAX - 1);
  tanks.AddTankCards("t", 10);
  EXPECT_EQ(INT_MAX, tanks.GetTankCardsCount("t"));
}

// Queueing "a" again neither adds an entry nor moves it, so the list stays a, b. Looking at the
// next tank does not remove it; the caller dequeues by id, and an unknown id is ignored. Removing
// the last entry leaves an empty JSON list under the key instead of deleting the key.
TEST_F(GaragePrefsTest, UnlockQueueKeepsOrderAndOneEntryPerTank) {
  TankPrefs tanks;
  tanks.QueueUnlockedTank("a");
  tanks.QueueUnlockedTank("b");
  tanks.QueueUnlockedTank("a");
  EXPECT_EQ(R"(["a","b"])", store_.GetString(TankPrefs::GetUnlockedTanksKey()));
  EXPECT_EQ("a", tanks.TryGetNextQueuedUnlockedTank().value_or(""));
  tanks.DequeueUnlockedTank("a");
  EXPECT_EQ("b", tanks.TryGetNextQueuedUnlockedTank().value_or(""));
  tanks.DequeueUnlockedTank("missing");
  tanks.DequeueUnlockedTank("b");
  EXPECT_FALSE(tanks.TryGetNextQueuedUnlockedTank());
  EXPECT_EQ("[]", store_.GetString(TankPrefs::GetUnlockedTanksKey()));
}

TEST_F(GaragePrefsTest, SkinsAppendAndDuplicatesAreOnlyLogged) {
  TankPrefs tanks;
  tanks.AddAvailableSkin("t", "red");
  tanks.AddAvailableSkin("t", "blue");
  tanks.AddAvailableSkin("u", "red");
  {
    // The inner scope keeps the capture alive only around the duplicate add, which logs and
    // returns without throwing.
    quillmoor::testing::LogCapture log;
    tanks.AddAvailableSkin("t", "red");
    EXPECT_TRUE(log.Contains("Skin has already available ('t' - 'red')"));
  }
  std::vector<std::string> skins;
  ASSERT_TRUE(tanks.TryGetAvailableSkins("t", skins));
  EXPECT_EQ((std::vector<std::string>{"red", "blue"}), skins);

  std::string selected;
  tanks.SetSkinSelected("t", "red");
  tanks.SetSkinSelected("t", "blue");
  ASSERT_TRUE(tanks.TryGetSelectedSkin("t", selected));
  EXPECT_EQ("blue", selected);
  // Tank "u" owns a skin but never selected one; owning does not imply selecting. For "t" the
  // later choice replaced the earlier one.
  EXPECT_FALSE(tanks.TryGetSelectedSkin("u", selected));
}

TEST_F(GaragePrefsTest, SlotsRoundTripByIndex) {
  TankPrefs tanks;
  // Index 1 is left out on purpose: slots are matched by their number, so the gap must survive and
  // "mortar" must not slide down to 1.
  const TankSlotsData slots = {{0, "cannon"}, {2, "mortar"}};
  tanks.SetWeaponSlots("t", slots);
  // Falling back to an empty map turns a missing value into a failed comparison instead of a read
  // from an empty optional.
  EXPECT_EQ(slots, tanks.GetWeaponSlots("t").value_or(TankSlotsData{}));
  EXPECT_FALSE(tanks.GetEquipmentSlots("t"));
}

// The level cannot be set to 0, yet an unset commander reads 0, so the first increase brings it to
// the minimum of 1. The card count is a single number for all commanders; zero is valid and only
// negative values are refused.
TEST_F(GaragePrefsTest, CommanderRules) {
  CommanderPrefs commanders;
  ExpectPrefsError([&] { commanders.SetCommanderCardsCount(-1); }, "Commander cards cannot become less than zero");
  ExpectPrefsError([&] { commanders.SetCommanderLevel("t", 0); },
                   "Commander level (0) cannot be less than min commander level. Id: t");
  commanders.IncreaseCommanderLevel("t");
  EXPECT_EQ(1, commanders.GetCommanderLevel("t"));
  commanders.IncreaseCommanderLevel("t");
  EXPECT_EQ(2, commanders.GetCommanderLevel("t"));
  commanders.SetCommanderCardsCount(0);
  EXPECT_EQ(0, commanders.CommanderCardsCount());
}

TEST_F(GaragePrefsTest, InventoryListsKeepTheirJsonForm) {
  InventoryPrefs inventory;
  settings::InventoryWeaponData weapon{"0f8fad5b-d9cb-469f-a165-70867728950e", "cannon", 2, 3, 4};
  // A count of nullopt is written as JSON null and must come back as nullopt, not as 0.
  settings::InventoryWeaponData legacy{"7c9e6679-7425-40de-944b-e07fc1f90ae7", "mortar", 1, 1, std::nullopt};
  inventory.SetWeaponsInventory({weapon, legacy});
  EXPECT_EQ(R"([{"guid":"0f8fad5b-d9cb-469f-a165-70867728950e","weaponId":"cannon","rarity":2,"level":3,"count":4},)"
            R"({"guid":"7c9e6679-7425-40de-944b-e07fc1f90ae7","weaponId":"mortar","rarity":1,"level":1,"count":null}])",
            store_.GetString("quillmoor_2_weapons_inventory"));
  // A new InventoryPrefs does the reading, so the lists have to come from the stored text.
  EXPECT_EQ((std::vector<settings::InventoryWeaponData>{weapon, legacy}), InventoryPrefs().WeaponsInventory());

  const auto equipment = settings::InventoryEquipmentData::CreateNew("armor");
  // The text form of a guid is 32 hex digits and 4 hyphens. The fallback of -1 below separates a
  // missing count from a real 0.
  EXPECT_EQ(36u, equipment.guid.size());
  EXPECT_EQ(0, equipment.count.value_or(-1));
  inventory.SetEquipmentsInventory({equipment});
  const auto read = inventory.EquipmentsInventory();
  ASSERT_EQ(1u, read.size());
  EXPECT_EQ(equipment, read[0]);
  // The guid is generated and differs on each run, so only a fixed fragment of the JSON can be
  // compared.
  EXPECT_NE(std::string::npos, store_.GetString("quillmoor_2_equipments_inventory").find(R"("equipmentId":"armor")"));
}

// Adding zero books is refused along with negative counts, although the message speaks only of
// negative ones. Taking -2 must throw, since subtracting it would raise the balance from 3 to 5.
// Taking the whole balance is allowed.
TEST_F(GaragePrefsTest, ExperienceBooksRefuseBadCounts) {
  ExperienceBookPrefs books;
  ExpectPrefsError([&] { books.AddBooks(ExperienceBookType::Rare, 0); },
                   "Can't add negative experience books. Count: 0");
  books.AddBooks(ExperienceBookType::Rare, 3);
  ExpectPrefsError([&] { books.TakeBooks(ExperienceBookType::Rare, 4); },
                   "Can't take more books than on balance. Taking: 4, balance: 3");
  EXPECT_THROW(books.TakeBooks(ExperienceBookType::Rare, -2), PlayerPrefsException);
  EXPECT_EQ(3, books.GetBooksCount(ExperienceBookType::Rare));
  books.TakeBooks(ExperienceBookType::Rare, 3);
  EXPECT_EQ(0, books.GetBooksCount(ExperienceBookType::Rare));
  books.AddBooks(ExperienceBookType::Legendary, INT_MAX);
  books.AddBooks(ExperienceBookType::Legendary, 1);
  EXPECT_EQ(INT_MAX, books.GetBooksCount(ExperienceBookType::Legendary));
}

TEST_F(GaragePrefsTest, UnmarkWritesFalseAndKeepsTheKey) {
  TankSelectionScreenPrefs selection;
  // Unmarking a tank that was never marked still writes 0, so the presence of the key says
  // nothing; readers have to look at the value.
  selection.UnmarkTankAsNew("t");
  EXPECT_TRUE(store_.HasKey("quillmoor_2_new_tank_mark_t"));
  EXPECT_EQ(0, store_.GetInt("quillmoor_2_new_tank_mark_t"));
  selection.MarkTankAsNew("t");
  EXPECT_TRUE(selection.IsTankMarkedAsNew("t"));
  // A stored 2 is not the saved form of true.
  store_.SetInt("quillmoor_2_new_tank_mark_t", 2);
  EXPECT_FALSE(selection.IsTankMarkedAsNew("t"));
}

// The key getters return a reference, and equal addresses show that the joined string is kept and
// reused for the same id instead of being built on each call.
TEST_F(GaragePrefsTest, PerIdKeysAreJoinedOnce) {
  const std::string& first = TankPrefs::GetTankCardsKey("same");
  const std::string& second = TankPrefs::GetTankCardsKey("same");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ("quillmoor_2_tank_cards_same", first);
}

}  // namespace
}  // namespace quillmoor::settings
