/*
 * Checks the weapon inventories of a vehicle: which weapon is selected after set-up, after a shot
 * and after a change of box weapons, and which events and exceptions come with it. The fixture
 * supplies cooldowns set in code, so the turn counts in the tests can be worked out by hand. A
 * test initializes an inventory, selects a weapon and calls Refresh, which stands for the end of a
 * shot by the selected weapon. Initialize copies the common weapons, so tests must fetch the
 * inventory's own copies before selecting or inspecting them. Event order is checked through a log
 * that subscribes to the inventory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/vehicles_test_kit.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/weapons/core/weapon.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"

namespace quillmoor::vehicles {
namespace {

using testkit::MakeBoxWeapon;
using testkit::MakeWeapons;

// E has to be named by the caller, while F is deduced. An exception of another type is not caught
// here and fails the test through gtest. The text must match in full, not just in part.
template <class E, class F>
void ExpectThrowMessage(F&& action, const std::string& message) {
  try {
    action();
    // FAIL returns from this helper only, so the calling test carries on with its next line.
    FAIL() << "expected: " << message;
  } catch (const E& error) {
    EXPECT_EQ(message, error.what());
  }
}

// Keeps the order of the list, so comparing the result also checks the order of the weapons.
std::vector<std::string> Ids(const InventoryWeaponList& list) {
  std::vector<std::string> ids;
  for (const auto& weapon : list) ids.push_back(weapon->ConfigId());
  return ids;
}

// Records every inventory event as one line, in raise order.
class EventLog {
 public:
  // The handlers capture this log's address, so it must not be copied or moved, and it must exist
  // as long as the inventory raises events. Events raised before it is constructed are not
  // recorded.
  explicit EventLog(BaseWeaponsInventory& inventory) {
    // The weapon is read from the inventory at the moment of the event, so the new selection must
    // already be in place when the event is raised.
    inventory.SubscribeOnWeaponSelected(
        [this](BaseWeaponsInventory& i) { lines.push_back("selected " + i.SelectedInventoryWeapon()->ConfigId()); });
    inventory.SubscribeOnRefreshed([this](BaseWeaponsInventory&) { lines.push_back("refreshed"); });
    inventory.SubscribeOnBoxWeaponsAdded([this](const InventoryWeaponList& l) { Box("added", l); });
    inventory.SubscribeOnBoxWeaponsChanged([this](const InventoryWeaponList& l) { Box("changed", l); });
    inventory.SubscribeOnBoxWeaponsRemoved([this](const InventoryWeaponList& l) { Box("removed", l); });
  }
  std::vector<std::string> lines;

 private:
  // Writes one line per weapon, so an event with an empty list leaves no trace in the log.
  void Box(const std::string& what, const InventoryWeaponList& list) {
    for (const auto& weapon : list) lines.push_back(what + " " + weapon->ConfigId());
  }
};

class WeaponsInventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes picks from the engine's random source repeat from run to run.
    engine::Random::Seed(7);
    // Common start / shot cooldowns.
    settings_.Add("cannon", 0, 0);
    settings_.Add("laser", 0, 1);
    // The only weapon with its own insanity pair: 2 and 2 in the common mode, 0 and 1 in random
    // insanity.
    settings_.Add("napalm", 2, 2, 0, 1);
    settings_.Add("mortar", 1, 3);
    settings_.Add("slow", 3, 3);
    settings_.Add("heavy", 2, 3);
    settings_.Add("gift", 0, 0);
    settings_.Add("gift2", 0, 0);
  }

  // The weapons' configs are given a pointer to settings_, which as a fixture member outlives the
  // locals of a test body.
  InventoryWeaponList Weapons(const std::vector<std::string>& ids,
                              settings::GameMode mode = settings::GameMode::Common) {
    return MakeWeapons(ids, &settings_, mode);
  }
  InventoryWeaponPtr Box(const std::string& id) { return MakeBoxWeapon(id, &settings_); }
  // The common weapon of that id.
  static InventoryWeaponPtr Common(const BaseWeaponsInventory& inventory, const std::string& id) {
    // Returns the inventory's own copy, whose index is cached and whose cooldown moves. With two
    // weapons of the same id the first one is returned.
    for (const auto& weapon : inventory.CurrentCommonWeapons()) {
      if (weapon->ConfigId() == id) return weapon;
    }
    return nullptr;
  }

  testkit::CooldownSettings settings_;
};

TEST_F(WeaponsInventoryTest, InitializeRefusesAnEmptyListAndSelectsTheFirstAvailable) {
  StaticInventory empty;
  ExpectThrowMessage<VehicleInventoryException>([&] { empty.Initialize({}); }, "Weapons list is null or empty");

  StaticInventory inventory;
  // Napalm comes first although its start cooldown is 2, so selecting it shows that the cooldown
  // plays no part.
  const auto given = Weapons({"napalm", "cannon"});
  inventory.Initialize(given);
  EXPECT_EQ(given, inventory.AllWeapons());
  // The common list holds copies with cached indices, and is the current one.
  ASSERT_EQ(2u, inventory.CurrentCommonWeapons().size());
  // Shared pointers compare by address, so this tells a copy from the given object even though
  // both have the same id.
  EXPECT_NE(given[0], inventory.CurrentCommonWeapons()[0]);
  EXPECT_EQ(std::optional<int>(1), inventory.CurrentCommonWeapons()[1]->CachedIndex());
  EXPECT_FALSE(given[1]->CachedIndex());
  // Compares addresses: the current inventory is the common list itself, not an equal copy.
  EXPECT_EQ(&inventory.CurrentCommonWeapons(), &inventory.CurrentInventory());
  // A static inventory ignores cooldowns.
  EXPECT_EQ("napalm", inventory.SelectedInventoryWeapon()->ConfigId());
  EXPECT_EQ(2u, inventory.CurrentAvailableWeapons().size());
}

TEST_F(WeaponsInventoryTest, StaticRefreshDropsAFiredBoxWeaponOnly) {
  StaticInventory inventory;
  inventory.Initialize(Weapons({"cannon", "laser", "napalm"}));
  EventLog log(inventory);

  // Selecting needs a cached index, which the inventory's copies have and freshly made weapons
  // lack.
  inventory.SelectWeapon(*Common(inventory, "laser"));
  inventory.Refresh();  // a common weapon was fired: nothing happens
  EXPECT_EQ((std::vector<std::string>{"selected laser"}), log.lines);
  EXPECT_EQ("laser", inventory.SelectedInventoryWeapon()->ConfigId());

  inventory.AddBoxWeapons({Box("gift")});
  inventory.SelectBoxWeapon(*inventory.CurrentBoxWeapons()[0]);
  // Drops the lines for adding and selecting the gift, so that only what Refresh raises is
  // counted.
  log.lines.clear();
  inventory.Refresh();
  EXPECT_TRUE(inventory.CurrentBoxWeapons().empty());
  // The second line is the new selection. Its id is left open; the checks below only require a
  // common weapon of this inventory.
  ASSERT_EQ(2u, log.lines.size());  // no box removal event
  EXPECT_EQ("refreshed", log.lines[0]);
  EXPECT_FALSE(inventory.SelectedInventoryWeapon()->IsBox());
  EXPECT_NE(nullptr, Common(inventory, inventory.SelectedInventoryWeapon()->ConfigId()));
}

TEST_F(WeaponsInventoryTest, CooldownsCountDownOverRefreshes) {
  CooldownInventory inventory;
  inventory.Initialize(Weapons({"cannon", "napalm", "laser"}));
  const auto napalm = Common(inventory, "napalm");
  const auto laser = Common(inventory, "laser");
  EXPECT_FALSE(napalm->IsAvailableToUse());
  EXPECT_EQ(2, napalm->CurrentCooldown());
  EXPECT_EQ("cannon", inventory.SelectedInventoryWeapon()->ConfigId());

  // Fire the laser (shot cooldown 1): it waits one turn, and the last available weapon is taken.
  inventory.SelectWeapon(*laser);
  // Refresh gives the fired weapon its shot cooldown and takes one turn off the others: laser 0 to
  // 1, napalm 2 to 1, cannon stays at 0.
  inventory.Refresh();
  EXPECT_FALSE(laser->IsAvailableToUse());
  EXPECT_EQ(1, laser->CurrentCooldown());
  EXPECT_FALSE(napalm->IsAvailableToUse());  // one turn of two
  EXPECT_EQ("cannon", inventory.SelectedInventoryWeapon()->ConfigId());

  // Fire the cannon (no cooldown): everything else comes one turn closer.
  inventory.Refresh();
  // Napalm goes from 1 to 0 and laser from 1 to 0, while the fired cannon gets its shot cooldown
  // of 0. With all three ready, the last in the list, laser, is selected.
  EXPECT_TRUE(napalm->IsAvailableToUse());
  EXPECT_TRUE(laser->IsAvailableToUse());
  EXPECT_TRUE(Common(inventory, "cannon")->IsAvailableToUse());
  EXPECT_EQ("laser", inventory.SelectedInventoryWeapon()->ConfigId());
  EXPECT_EQ((std::vector<std::string>{"cannon", "napalm", "laser"}), Ids(inventory.CurrentAvailableWeapons()));
}

// The mode is given when the weapon is made and must survive the copying in Initialize, since the
// checks look at the inventory's copy.
TEST_F(WeaponsInventoryTest, GameModeChoosesTheCooldownPair) {
  CooldownInventory inventory;
  inventory.Initialize(Weapons({"napalm", "cannon"}, settings::GameMode::RandomInsanity));
  const auto napalm = Common(inventory, "napalm");
  EXPECT_TRUE(napalm->IsAvailableToUse());  // insanity start 0
  EXPECT_EQ(1, napalm->CooldownController()->ShotCooldown());
  EXPECT_EQ("napalm", inventory.SelectedInventoryWeapon()->ConfigId());
}

TEST_F(WeaponsInventoryTest, CooldownRefreshRaisesInOrderAfterABoxShot) {
  CooldownInventory inventory;
  inventory.Initialize(Weapons({"cannon", "mortar"}));
  inventory.AddBoxWeapons({Box("gift")});
  inventory.SelectBoxWeapon(*inventory.CurrentBoxWeapons()[0]);
  EventLog log(inventory);

  inventory.Refresh();
  // Removal comes before the refresh event and the new selection comes last. Mortar is chosen
  // because both common weapons are ready and it stands last.
  EXPECT_EQ((std::vector<std::string>{"removed gift", "refreshed", "selected mortar"}), log.lines);
  EXPECT_TRUE(inventory.CurrentBoxWeapons().empty());
  // The box shot starts no common cooldown; the mortar counted down from 1.
  EXPECT_EQ(0, Common(inventory, "cannon")->CurrentCooldown());
  // Mortar's shot cooldown is 3, so 0 shows that it was reduced and not reset.
  EXPECT_EQ(0, Common(inventory, "mortar")->CurrentCooldown());
}

TEST_F(WeaponsInventoryTest, BoxWeaponsChangeOneForOneAndReselect) {
  StaticInventory inventory;
  inventory.Initialize(Weapons({"cannon"}));
  EventLog log(inventory);
  inventory.AddBoxWeapons({Box("gift")});
  inventory.SelectWeaponOptimized(*inventory.CurrentBoxWeapons()[0]);

  const auto replacement = Box("gift2");
  inventory.ChangeBoxWeapons({replacement});
  inventory.TryReselectBoxWeapon();
  // The same object is expected here: box weapons are kept as given, whereas common weapons are
  // copied.
  EXPECT_EQ(replacement, inventory.SelectedInventoryWeapon());
  // Since the object is not copied, its index is cached on the caller's own weapon.
  EXPECT_EQ(std::optional<int>(0), replacement->CachedIndex());

  // Another count changes nothing (the mismatch is only logged).
  inventory.ChangeBoxWeapons({Box("gift"), Box("gift2")});
  EXPECT_EQ((InventoryWeaponList{replacement}), inventory.CurrentBoxWeapons());
  // The change with two weapons for one slot adds no line, so listeners hear nothing of it.
  EXPECT_EQ((std::vector<std::string>{"added gift", "selected gift", "changed gift2", "selected gift2"}), log.lines);

  // Reselecting with a common weapon selected does nothing.
  inventory.SelectWeaponOptimized(*Common(inventory, "cannon"));
  inventory.TryReselectBoxWeapon();
  EXPECT_EQ("cannon", inventory.SelectedInventoryWeapon()->ConfigId());
}

TEST_F(WeaponsInventoryTest, MatchingNeedsCachedIndexAndSamePosition) {
  StaticInventory inventory;
  inventory.Initialize(Weapons({"cannon", "cannon"}));
  const auto second = inventory.CurrentCommonWeapons()[1];
  inventory.SelectWeapon(*second);
  EXPECT_EQ(second, inventory.SelectedInventoryWeapon());  // the same config at another slot stays apart
  EXPECT_EQ(1, inventory.SelectedWeaponLevel());

  // A clone does not take over the cached index, so it cannot be matched although its config is
  // the same.
  const auto fresh = second->Clone();
  EXPECT_FALSE(fresh->CachedIndex());
  ExpectThrowMessage<VehicleInventoryException>([&] { inventory.SelectWeapon(*fresh); }, "Index is not cached");
  // An empty box list is searched without a check.
  ExpectThrowMessage<VehicleInventoryException>([&] { inventory.SelectBoxWeapon(*fresh); },
                                                "Box inventory does not contain selected weapon (weapon - id: cannon)");
  // After the failed selects no weapon is selected. The getters below then answer with INT_MIN or
  // no value instead of throwing.
  EXPECT_EQ(nullptr, inventory.SelectedInventoryWeapon());
  EXPECT_EQ(INT_MIN, inventory.SelectedWeaponLevel());
  EXPECT_EQ(INT_MIN, inventory.SelectedWeaponRarity());
  EXPECT_EQ(std::nullopt, inventory.SelectedWeaponDamageMultiplier());

  // Nothing selected after the failed select: the selection is made again as at the start.
  inventory.EnsureSelection();
  EXPECT_EQ(inventory.CurrentCommonWeapons()[0], inventory.SelectedInventoryWeapon());
  inventory.EnsureSelection();  // with a selection it stays
  EXPECT_EQ(inventory.CurrentCommonWeapons()[0], inventory.SelectedInventoryWeapon());

  // Index 0 exists in the inventory, but a cannon sits there. A valid position alone is not
  // enough; the config must match too.
  const auto stranger = Weapons({"laser"})[0];
  stranger->CacheIndex(0);
  ExpectThrowMessage<VehicleInventoryException>([&] { inventory.SelectWeapon(*stranger); },
                                                "Inventory does not contain selected weapon (weapon - id: laser)");
  ExpectThrowMessage<VehicleInventoryException>(
      [&] { inventory.SelectCommonWeapon(*stranger); },
      "Common inventory does not contain selected weapon (weapon - id: laser)");
}

TEST_F(WeaponsInventoryTest, CooldownStepsNeedAController) {
  const auto weapon = Weapons({"cannon"})[0];
  ExpectThrowMessage<WeaponCooldownException>([&] { weapon->TryReduceCooldown(); }, "Cooldown is not prepared");
  ExpectThrowMessage<WeaponCooldownException>([&] { weapon->ResetCooldown(); }, "Cooldown is not prepared");
  // Without a controller a weapon counts as ready, even though stepping its cooldown throws.
  EXPECT_TRUE(weapon->IsAvailableToUse());

  // Starts at 2 and waits 4 after a shot. Three reductions go 2, 1, 0, 0, because the count stops
  // at zero, and only then is Reset allowed.
  CooldownController controller(2, 4);
  ExpectThrowMessage<WeaponCooldownException>([&] { controller.Reset(); }, "Cooldown is still in progress");
  controller.TryReduce();
  controller.TryReduce();
  controller.TryReduce();
  EXPECT_EQ(0, controller.CurrentCooldown);
  controller.Reset();
  EXPECT_EQ(4, controller.CurrentCooldown);
}

TEST_F(WeaponsInventoryTest, AllCoolingRefreshGoesOnWithTheWeaponReadySoonest) {
  CooldownInventory inventory;
  inventory.Initialize(Weapons({"laser", "slow", "heavy"}));
  // The turn counts below hold only if the laser is fired first, so the test stops here otherwise.
  ASSERT_EQ("laser", inventory.SelectedInventoryWeapon()->ConfigId());

  // Firing the only ready weapon leaves every weapon cooling and no box weapon: laser 1, slow 2,
  // heavy 1. The soonest is taken, the later one on a tie.
  EXPECT_NO_THROW(inventory.Refresh());
  // The selected weapon need not be among the available ones: when none is ready, the fallback
  // looks at the cooling weapons.
  EXPECT_TRUE(inventory.CurrentAvailableWeapons().empty());
  EXPECT_EQ("heavy", inventory.SelectedInventoryWeapon()->ConfigId());

  // Heavy fired as it became ready: laser 0, slow 1, heavy 3.
  EXPECT_NO_THROW(inventory.Refresh());
  EXPECT_EQ("laser", inventory.SelectedInventoryWeapon()->ConfigId());
  // Heavy was selected with 1 turn left. The refresh brought it to 0 and then gave it its shot
  // cooldown of 3.
  EXPECT_EQ(3, Common(inventory, "heavy")->CurrentCooldown());
  EXPECT_NO_THROW(inventory.Refresh());  // laser 1, slow 0, heavy 2
  EXPECT_EQ("slow", inventory.SelectedInventoryWeapon()->ConfigId());
}

TEST_F(WeaponsInventoryTest, NothingReadyStillSelectsAndRefreshes) {
  // A loadout that only cools: Initialize selects the soonest weapon, and firing it while it is
  // still cooling does not break the refresh; it keeps counting down.
  CooldownInventory inventory;
  EXPECT_NO_THROW(inventory.Initialize(Weapons({"slow", "napalm"})));
  EXPECT_EQ("napalm", inventory.SelectedInventoryWeapon()->ConfigId());

  // Napalm is fired with 2 turns left and drops to 1. It must not be reset here, because a
  // controller still counting throws on Reset.
  EXPECT_NO_THROW(inventory.Refresh());  // slow 2, napalm 1
  EXPECT_EQ(1, Common(inventory, "napalm")->CurrentCooldown());
  EXPECT_EQ("napalm", inventory.SelectedInventoryWeapon()->ConfigId());
  EXPECT_NO_THROW(inventory.Refresh());  // slow 1, napalm fired when ready: 2
  EXPECT_EQ(2, Common(inventory, "napalm")->CurrentCooldown());
  // Slow has 1 turn left against napalm's 2, so the selection moves although neither is ready.
  EXPECT_EQ("slow", inventory.SelectedInventoryWeapon()->ConfigId());
}

TEST_F(WeaponsInventoryTest, BuiltInCooldownsComeFromTheWeaponConfigs) {
  CooldownInventory inventory;
  inventory.Initialize(
      MakeWeapons({"cannon", "triple_shot", "laser_beam", "tesla_orb", "frost_bomb"}, &testkit::BuiltInSettings()));
  EXPECT_EQ((std::vector<std::string>{"cannon"}), Ids(inventory.CurrentAvailableWeapons()));
  // One refresh takes frost_bomb from 2 to 1, which is why it is still missing from the second
  // list.
  EXPECT_EQ(2, Common(inventory, "frost_bomb")->CurrentCooldown());
  inventory.Refresh();
  EXPECT_EQ((std::vector<std::string>{"cannon", "triple_shot", "laser_beam", "tesla_orb"}),
            Ids(inventory.CurrentAvailableWeapons()));
  EXPECT_EQ("tesla_orb", inventory.SelectedInventoryWeapon()->ConfigId());
}

TEST_F(WeaponsInventoryTest, SelectionTakesTheWeaponComponentOfTheTemplate) {
  auto root = engine::GameObject::CreateDetached("shell_template");
  const auto weapon = root->AddComponent<weapons::Weapon>();
  auto data = testkit::MakeWeaponData("cannon", &settings_, 4);
  // Data is built anew around the same config because the assets are passed to the constructor.
  // The level set on the first object does not carry over and is set again below.
  data = std::make_shared<weapons::WeaponData>(data->Config(), std::make_shared<weapons::WeaponAssets>(root), nullptr);
  data->CurrentLevel = 4;
  data->CurrentRarity = 3;
  data->DamageMultiplier = 1.2f;

  StaticInventory inventory;
  inventory.Initialize({std::make_shared<InventoryWeapon>(data, false, settings::GameMode::Common)});
  // The template is the Weapon component found on the root object, not the object itself.
  EXPECT_EQ(weapon, inventory.SelectedWeaponTemplate());
  EXPECT_EQ(4, inventory.SelectedWeaponLevel());
  EXPECT_EQ(3, inventory.SelectedWeaponRarity());
  EXPECT_EQ(std::optional<float>(1.2f), inventory.SelectedWeaponDamageMultiplier());
}

TEST(WeaponsInventoriesContainerTest, LaterEntryWinsAndMissingTypesFail) {
  WeaponsInventoriesContainer container;
  const auto first = std::make_shared<StaticInventory>();
  const auto second = std::make_shared<StaticInventory>();
  // Holds a repeated type and a null inventory at once. The null entry counts as missing, so the
  // Try method returns false and the Get method throws.
  container.Inventories() = {
      {InventoryType::Static, first}, {InventoryType::Static, second}, {InventoryType::Cooldown, nullptr}};
  EXPECT_EQ(second, container.GetInventoryByType(InventoryType::Static));
  EXPECT_TRUE(container.ContainsDuplicates());
  std::shared_ptr<BaseWeaponsInventory> found;
  EXPECT_FALSE(container.TryGetInventoryByType(InventoryType::Cooldown, found));
  ExpectThrowMessage<VehicleInventoryException>([&] { container.GetInventoryByType(InventoryType::Cooldown); },
                                                "There is no inventory with type : Cooldown");
  ExpectThrowMessage<VehicleInventoryException>([&] { container.GetInventoryByType(InventoryType::None); },
                                                "There is no inventory with type : None");
  // The first pop removes the null entry and the second the later static one, leaving a single
  // entry.
  container.Inventories().pop_back();
  container.Inventories().pop_back();
  EXPECT_FALSE(container.ContainsDuplicates());
}

}  // namespace
}  // namespace quillmoor::vehicles
