// The actors of a vehicle: the weapons set-up from the matchmaking's description and who acts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/actors/ai_actor.h"
#include "battle/vehicles/actors/player_actor.h"
#include "battle/vehicles/ai/ai_manager_contract.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "battle/vehicles/data/vehicle_exceptions.h"

namespace quillmoor::vehicles {
namespace {

// The id fills the config's first two arguments. The other parts stay null because the tests here
// read only level, rarity and bonus.
std::shared_ptr<weapons::WeaponData> Weapon(const std::string& id) {
  return std::make_shared<weapons::WeaponData>(std::make_shared<weapons::WeaponConfig>(id, id, "", ""), nullptr,
                                               nullptr);
}

// Keeps the address of each vehicle it is asked to play, in call order and without owning it, so a
// test can check both how often an actor asked and for which vehicle.
class CountingAiManager final : public IAiManager {
 public:
  void Act(VehicleController& vehicle) override { acted.push_back(&vehicle); }
  std::vector<VehicleController*> acted;
};

TEST(VehicleActorTest, SetupWeaponsTakesEachWeaponsLevelRarityAndBonusByIdOrFails) {
  auto cannonBonus = std::make_shared<weapons::WeaponBonus>("cannon");
  auto mortarBonus = std::make_shared<weapons::WeaponBonus>("mortar");
  vehicles::VehicleCreationData creation;
  // The order is the reverse of the vehicle's weapons, so matching by position would give the
  // cannon level 4 instead of 2. The repeated cannon entry (9, 9) must lose to the earlier (2, 5).
  creation.Weapons = {{"mortar", 4, 3}, {"cannon", 2, 5}, {"cannon", 9, 9}};
  auto bonuses = std::make_shared<vehicles::BonusData>();
  // The null entry comes first, so the search for either bonus has to step over it without reading
  // an id from it.
  bonuses->WeaponBonuses = {nullptr, cannonBonus, mortarBonus};
  creation.BonusData = bonuses;

  VehicleData data;
  data.SetWeapons({Weapon("cannon"), Weapon("mortar")});
  PlayerActor actor;
  actor.SetupWeapons(data, creation);
  EXPECT_EQ(data.Weapons()[0]->CurrentLevel, 2) << "the first entry of the id";
  EXPECT_EQ(data.Weapons()[0]->CurrentRarity, 5);
  EXPECT_EQ(data.Weapons()[0]->WeaponBonus, cannonBonus);
  EXPECT_EQ(data.Weapons()[1]->CurrentLevel, 4);
  EXPECT_EQ(data.Weapons()[1]->WeaponBonus, mortarBonus);

  struct Case {
    const char* name;
    std::vector<vehicles::WeaponCreationData> weapons;
    std::shared_ptr<vehicles::BonusData> bonusData;
    std::string message;
  };
  auto onlyMortar = std::make_shared<vehicles::BonusData>();
  onlyMortar->WeaponBonuses = {mortarBonus};
  // Each row takes away one thing the cannon needs. A bonus list without its id and a missing
  // bonus object must end in the same message.
  const Case cases[] = {
      {"no creation entry", {{"mortar", 1, 1}}, bonuses, "Weapon creation data not found"},
      {"no bonus of the id", {{"cannon", 1, 1}}, onlyMortar, "Weapon bonus data not found"},
      {"no bonus data", {{"cannon", 1, 1}}, nullptr, "Weapon bonus data not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vehicles::VehicleCreationData odd;
    odd.Weapons = c.weapons;
    odd.BonusData = c.bonusData;
    // Fresh data for each case, so nothing set by an earlier case can carry over.
    VehicleData one;
    one.SetWeapons({Weapon("cannon")});
    // Caught by hand because the message is compared too; an exception of another type escapes the
    // loop and fails the test.
    try {
      actor.SetupWeapons(one, odd);
      ADD_FAILURE() << "expected " << c.message;
    } catch (const vehicles::VehicleActorTypeException& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // SetWeapons was never called here. The creation data is the set that worked above, so the
  // exception can only come from the vehicle's data, and its type differs from the lookup
  // failures.
  VehicleData unloaded;
  EXPECT_THROW(actor.SetupWeapons(unloaded, creation), VehicleDataException);
}

TEST(VehicleActorTest, AnAiActorActsThroughItsManagerWhileItMayAndItsVehicleExists) {
  engine::SceneManager::Reset();
  auto controller = engine::GameObject::Create("Tank")->AddComponent<TankController>();
  CountingAiManager manager;
  AiActor actor(&manager, controller, 3);
  EXPECT_EQ(actor.ActorType(), ActorType::Ai);
  EXPECT_EQ(actor.AiDifficulty(), 3);
  EXPECT_TRUE(actor.CanAct) << "an actor may act from its creation";
  actor.TryAct();
  actor.CanAct = false;
  actor.TryAct();
  // Two tries but one act, since the second came with CanAct off. The assertion stops the test
  // here if the list is empty, as front() would then be undefined.
  ASSERT_EQ(manager.acted.size(), 1u);
  EXPECT_EQ(manager.acted.front(), controller.get());

  AiActor unmanaged(nullptr, controller, 0);
  unmanaged.TryAct();  // no manager: nothing to ask
  // Permission is restored first, so that the destroyed vehicle is the only reason left for the
  // count to stay at 1.
  actor.CanAct = true;
  engine::DestroyImmediate(controller->GetGameObject());
  actor.TryAct();
  EXPECT_EQ(manager.acted.size(), 1u) << "a destroyed vehicle is not played";
  EXPECT_EQ(PlayerActor().ActorType(), ActorType::Player);
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::vehicles
