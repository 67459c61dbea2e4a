// The duel played through its teams: a tank entity per side, the turn handed on through the team
// manager and the flow hub's turn start, and after each shot the weapons refresh and the teams'
// death step, as the level's turn flow runs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "engine/platform/haptics.h"
#include "support/duel_scene.h"
#include "teams/team_manager.h"
#include "battle/vehicles/entities/vehicle_entity.h"

namespace quillmoor::vehicles {
namespace {

using settings::TeamType;

using ::quillmoor::testing::DuelScene;

// The duel scene with the content's haptics recorded; `change` may set the duel's fields before it builds.
class HapticDuel : public DuelScene {
 public:
  // `change` is moved on to the scene, which applies it while building, so a test can't use it to
  // alter a duel that already stands. Haptics are recorded for each such scene, as
  // StartTurnHaptics reads that record.
  explicit HapticDuel(std::function<void(TankDuel&)> change = {})
      : DuelScene({.change = std::move(change), .recordHaptics = true}) {}

  // Looks for the tank's own affectable component by address, so an equal-looking component of the
  // other tank does not match. A tank with no such component counts as not registered.
  bool IsRegisteredWithAffects(const TankController& tank) {
    const auto registered = Duel().Affects()->Affectables();
    const weapons::IAffectable* own = tank.AffectableComponent();
    return own != nullptr && std::find(registered.begin(), registered.end(), own) != registered.end();
  }
  // Gives a running total, not the count since the last call: the fuel test expects 1 once the
  // scene is built and 2 after one shot. Static because the record belongs to engine::Haptics
  // rather than to a scene.
  static std::size_t StartTurnHaptics() {
    const auto& recorded = engine::Haptics::GetRecorded();
    return static_cast<std::size_t>(std::count_if(
        recorded.begin(), recorded.end(), [](const auto& record) { return record.id == "tank_player_start_turn"; }));
  }
};

TEST(DuelTeamsTest, EachSideHoldsItsTankEntityAndTheActingEntityFollowsTheTurn) {
  HapticDuel scene;
  TankDuel& duel = scene.Duel();
  teams::TeamManager* manager = duel.Teams();
  ASSERT_NE(manager, nullptr);
  // Checked before the loop below indexes the entities and tanks by 0 and 1.
  ASSERT_EQ(duel.Entities().size(), 2u);
  const struct {
    int index;
    TeamType team;
    const char* id;
  } sides[] = {{0, TeamType::Left, "left"}, {1, TeamType::Right, "right"}};
  for (const auto& side : sides) {
    SCOPED_TRACE(side.id);
    vehicles::TankEntity* entity = duel.Entity(side.index);
    ASSERT_NE(entity, nullptr);
    TankController& tank = *duel.Tank(side.index);
    EXPECT_EQ(entity->Controller(), &tank);
    EXPECT_EQ(entity->Actor().ActorType(), ActorType::Player);
    const auto& held = manager->Teams().at(side.team)->VehicleEntities();
    ASSERT_EQ(held.size(), 1u);
    // Compares addresses: the team must hold the very entity the duel hands out, not a second one
    // for the same side.
    EXPECT_EQ(held[0].get(), entity);
    EXPECT_EQ(tank.TeamId(), static_cast<std::int32_t>(side.team));
    EXPECT_EQ(tank.VehicleId(), side.id);
    // The entity made its controller under the duel, the battle's level root.
    EXPECT_EQ(tank.GetTransform().GetParent(), &duel.GetTransform());
    EXPECT_TRUE(scene.IsRegisteredWithAffects(tank)) << "registered when reported spawned";
  }

  // The left tank's turn, the right one's, the left one's again.
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    // Gives 0, 1, 0 for the three passes, so the turn is seen both leaving the left side and
    // coming back to it.
    const int acting = turn % 2;
    ASSERT_EQ(duel.ActingIndex(), acting);
    EXPECT_EQ(manager->ActingVehicleEntity(), duel.Entity(acting));
    EXPECT_EQ(manager->ActingTeamType(), acting == 0 ? TeamType::Left : TeamType::Right);
    EXPECT_EQ(manager->Teams().at(manager->ActingTeamType())->ActingVehicleEntity(), duel.Entity(acting));
    for (int i = 0; i < 2; ++i) {
      // Each side's only tank is that side's acting vehicle; only the acting side's has the controls.
      EXPECT_TRUE(duel.Entity(i)->IsActing()) << i;
      EXPECT_TRUE(duel.Entity(i)->Actor().CanAct) << i;
      EXPECT_TRUE(duel.Tank(i)->IsActing) << i;
      EXPECT_EQ(duel.Tank(i)->IsControlsEnabled(), i == acting) << i;
    }
    // The third pass only checks the state. Two shots are enough for three turns.
    if (turn == 2) break;
    ASSERT_TRUE(scene.FireAtOther());
    ASSERT_TRUE(scene.StepUntilLanded());
  }
}

TEST(DuelTeamsTest, TheTurnStartIsFeltByTheActingTanksPlayerAndFillsItsFuel) {
  HapticDuel scene;
  TankDuel& duel = scene.Duel();
  // Building the scene already starts the first turn, before any shot is fired.
  EXPECT_EQ(HapticDuel::StartTurnHaptics(), 1u) << "the left tank's first turn";
  TankController& right = *duel.Tank(1);
  // Emptied while the left tank still acts, so a full tank after the shot shows that the right
  // one's turn start filled it.
  right.SetCurrentFuelAmount(0.0f);
  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_EQ(duel.ActingIndex(), 1);
  EXPECT_EQ(HapticDuel::StartTurnHaptics(), 2u) << "the right tank's turn";
  // Without this, a maximum of zero would let the next check pass on an empty tank.
  EXPECT_GT(right.MaxFuelAmount(), 0.0f);
  EXPECT_EQ(right.CurrentFuelAmount(), right.MaxFuelAmount());
}

// The left tank fires a box weapon, which the weapons refresh takes out of its inventory.
TEST(DuelTeamsTest, AfterTheShotTheShooterRefreshesItsWeaponsThenTheTeamsKillThenTheNextTurnStarts) {
  // One run of the shot: the health set on the duel, the exact events expected in order, and the
  // index of the side that acts next.
  struct Case {
    const char* name;
    int health;
    std::vector<std::string> steps;
    int nextActing;
  };
  const Case cases[] = {
      {"the target survives", 300, {"refreshed left", "turn right"}, 1},
      {"the target is emptied", 5, {"refreshed left", "killed right", "turn left"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Health has to be set before the duel builds its tanks. Capturing `c` by reference is fine,
    // as `cases` outlives the scene.
    HapticDuel scene([&c](TankDuel& d) { d.health = c.health; });
    TankDuel& duel = scene.Duel();
    TankController& left = *duel.Tank(0);
    TankController& right = *duel.Tank(1);
    BaseWeaponsInventory& inventory = *left.WeaponsInventory();
    left.AddBoxWeapon(left.Data()->Weapons().front());
    ASSERT_EQ(inventory.CurrentBoxWeapons().size(), 1u);
    // Selected by hand so that the shot below spends this box weapon; the inventory is expected to
    // be empty of them afterwards.
    inventory.SelectBoxWeapon(*inventory.CurrentBoxWeapons().front());
    ASSERT_TRUE(inventory.SelectedInventoryWeapon()->IsBox());

    // All the callbacks append to this one list, so it keeps the order between the inventories,
    // the tanks and the flow hub.
    std::vector<std::string> steps;
    std::vector<int> refreshedTokens, killedTokens;
    // Both tanks are watched, though only the left one fires: a refresh of the right inventory
    // would add a step and fail the comparison.
    for (TankController* tank : {&left, &right}) {
      const std::string id = tank->VehicleId();
      // The inventory passed in is not asked whose it is, so the id is captured, by value because
      // `id` ends with each pass. The kill callback reads the id from the tank it is given.
      refreshedTokens.push_back(tank->WeaponsInventory()->SubscribeOnRefreshed(
          [&steps, id](BaseWeaponsInventory&) { steps.push_back("refreshed " + id); }));
      killedTokens.push_back(tank->ReadOnlyVehicleEvents().SubscribeOnVehicleKilled(
          [&steps](VehicleController& killed) { steps.push_back("killed " + killed.VehicleId()); }));
    }
    auto& flow = duel.Ground()->GetLevelFlowEvents();
    // Subscribed after the scene is built, so the left tank's first turn start is not among the
    // steps.
    const int turnToken = flow.SubscribeOnTurnStarted(
        [&steps](vehicles::VehicleEntity& entity) { steps.push_back("turn " + entity.Controller()->VehicleId()); });

    ASSERT_TRUE(scene.FireAtOther());
    ASSERT_TRUE(scene.StepUntilLanded());
    // Compares the whole list, so a missing, extra or reordered step fails. With health 5 the kill
    // must come before "turn left": the right side is then already dead, and the turn stays with
    // the survivor.
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(inventory.CurrentBoxWeapons().empty()) << "the fired box weapon is spent";
    EXPECT_EQ(duel.ActingIndex(), c.nextActing);
    // Health 5 marks the case in which the shell kills; with 300 the right tank must live on and
    // stay registered.
    EXPECT_EQ(right.IsDead(), c.health == 5);
    EXPECT_EQ(scene.IsRegisteredWithAffects(right), !right.IsDead()) << "a killed tank leaves the affects";
    EXPECT_TRUE(scene.IsRegisteredWithAffects(left));

    // The callbacks refer to `steps`, which is destroyed before the scene because it is declared
    // after it. They are removed here so that none can run on a dead list during teardown.
    flow.UnsubscribeOnTurnStarted(turnToken);
    // Walks the tanks in the order they subscribed, so token 0 is the left tank's and token 1 the
    // right one's.
    std::size_t i = 0;
    for (TankController* tank : {&left, &right}) {
      tank->WeaponsInventory()->UnsubscribeOnRefreshed(refreshedTokens[i]);
      tank->ReadOnlyVehicleEvents().UnsubscribeOnVehicleKilled(killedTokens[i]);
      ++i;
    }
  }
}

TEST(DuelTeamsTest, OnlyTheTeamOfAnEmptiedTankKillsItAndTheKillTakesItOutOfTheAffects) {
  HapticDuel scene;
  TankDuel& duel = scene.Duel();
  TankController& right = *duel.Tank(1);
  // Empties the tank without killing it: it becomes ready to die, and IsDead turns true only in
  // its team's step below.
  right.ApplyFatalDamage();
  ASSERT_TRUE(right.IsReadyToDie());
  EXPECT_TRUE(scene.IsRegisteredWithAffects(right)) << "an emptied tank stays until its team's death step";

  // The left team goes first on purpose. Once the right team's step had run, the tank would be
  // dead and this could no longer show that the other team leaves it alone.
  duel.Teams()->LeftTeam().TryKillVehicles();
  EXPECT_FALSE(right.IsDead());
  EXPECT_FALSE(duel.Tank(0)->IsDead());

  duel.Teams()->RightTeam().TryKillVehicles();
  EXPECT_TRUE(right.IsDead());
  EXPECT_FALSE(scene.IsRegisteredWithAffects(right));
  // The left tank was never emptied, so its own team's step must have left it both alive and
  // registered.
  EXPECT_TRUE(scene.IsRegisteredWithAffects(*duel.Tank(0)));
}

}  // namespace
}  // namespace quillmoor::vehicles
