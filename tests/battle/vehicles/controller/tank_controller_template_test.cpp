// The content's tank controller template: every part it wires belongs to the instance, instances
// share nothing, and a tank built from it drives, aims, fires and dies on a real ground.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/level/damage_announcers.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_controller_fields.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/vehicles/parts/explosion_controller.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

// The object at the top of `object`'s hierarchy.
const engine::GameObject& TopOf(const engine::GameObject& object) {
  // Follows parent links up to the object that has none. A root passed in comes back as itself, so
  // callers can compare the result by address.
  const engine::GameObject* top = &object;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return *top;
}

// A wired part may be a game object or a component, so both casts are tried. The comparison is
// with the top of the part's hierarchy, so `instance` has to be a root: given a child object, the
// answer would be false even for parts under that child.
bool BelongsTo(const engine::Object* part, const engine::GameObject& instance) {
  if (const auto* object = dynamic_cast<const engine::GameObject*>(part)) return &TopOf(*object) == &instance;
  const auto* component = dynamic_cast<const engine::Component*>(part);
  // dynamic_cast turns null into null, so a null part falls through both casts to here and counts
  // as not belonging.
  return component != nullptr && &TopOf(component->GetGameObject()) == &instance;
}

// Every part the template wires, by name: the controller's own and those its parts wire in turn.
std::vector<std::pair<std::string, const engine::Object*>> WiredComponents(const TankController& tank) {
  // The pointers are borrowed from the tank, so the list must not outlive it. Nulls are kept on
  // purpose: the test can then name the part that is not wired. The order is fixed, which lets the
  // lists of two instances be compared index by index. The sound and taptic players are cast
  // across to engine::Object, so a player that is no engine object also shows up as null.
  std::vector<std::pair<std::string, const engine::Object*>> parts{
      {"skinRoot", tank.skinRoot.Get()},
      {"aimTrajectoriesContainer", tank.aimTrajectoriesContainer.Get()},
      {"weaponsInventoriesContainer", tank.weaponsInventoriesContainer.Get()},
      {"explosionTemplate", tank.explosionTemplate.get()},
      {"motionController", tank.motionController.Get()},
      {"damageReceiver", tank.damageReceiver.Get()},
      {"pushController", tank.pushController.Get()},
      {"pushReceiver", tank.pushReceiver.Get()},
      {"fuelController", tank.fuelController.Get()},
      {"soundPlayer", dynamic_cast<const engine::Object*>(tank.soundPlayer.get())},
      {"tapticPlayer", dynamic_cast<const engine::Object*>(tank.tapticPlayer.get())},
      {"affectController", tank.affectController.Get()},
      {"boosterComponentsImplementor", tank.boosterComponentsImplementor.Get()},
      {"pointerController", tank.pointerController.Get()},
      {"damageAnnouncersManager", tank.damageAnnouncersManager.Get()},
      {"impactsHelper", tank.impactsHelper.Get()},
  };
  // Parts wired by other parts can be read only when their owner is there. If the owner is
  // missing, its children add no entries, but the owner's own null is already in the list above.
  if (auto* motion = dynamic_cast<const TankMotionController*>(tank.motionController.Get())) {
    parts.emplace_back("motion/splinePathMotion", motion->splinePathMotion.Get());
    parts.emplace_back("motion/splinePathRotation", motion->splinePathRotation.Get());
  }
  if (auto* affects = tank.affectController.Get())
    parts.emplace_back("affects/motion", affects->motionController.Get());
  if (auto* helper = tank.impactsHelper.Get())
    parts.emplace_back("impacts/effects", helper->healthDependentEffectsController.Get());
  if (auto* boosters = tank.boosterComponentsImplementor.Get()) {
    // Each element gets its own entry under the same name, so the length of the list depends on
    // how many components the template wires.
    for (const auto& part : boosters->boosterActivatorComponents) parts.emplace_back("boosters/activator", part.Get());
    for (const auto& part : boosters->boosterDeactivatorComponents)
      parts.emplace_back("boosters/deactivator", part.Get());
  }
  if (tank.explosionTemplate)
    if (auto wrapper = tank.explosionTemplate->GetComponent<ExplosionController>())
      parts.emplace_back("explosion/explosion", wrapper->explosion.Get());
  if (auto* inventories = tank.weaponsInventoriesContainer.Get())
    for (const InventoryType type : {InventoryType::Static, InventoryType::Cooldown})
      parts.emplace_back("inventory " + std::to_string(static_cast<int>(type)),
                         inventories->GetInventoryByType(type).get());
  // Asks for the three preview kinds in turn and reads the anchor straight through the preview, so
  // each kind needs a preview. The enumerator's number ends up in the part's name, because the
  // enum has no text of its own here.
  if (auto* aim = tank.aimTrajectoriesContainer.Get()) {
    for (const TrajectoryViewType type :
         {TrajectoryViewType::Dotty, TrajectoryViewType::Linear, TrajectoryViewType::None}) {
      const TrajectoryByType pair = aim->GetTrajectoryByType(type);
      const std::string kind = std::to_string(static_cast<int>(type));
      parts.emplace_back("aim handler " + kind, pair.aimHandler.get());
      parts.emplace_back("preview " + kind, pair.aimTrajectory.get());
      parts.emplace_back("preview anchor " + kind, pair.aimTrajectory->TrajectoryAnchor().get());
    }
    // Only the dotted preview owns dots, hence the downcast. The local shared pointer keeps the
    // preview alive while its dots are listed.
    auto dotty =
        std::dynamic_pointer_cast<DottyTrajectory>(aim->GetTrajectoryByType(TrajectoryViewType::Dotty).aimTrajectory);
    if (dotty)
      for (const auto& dot : dotty->Dots()) parts.emplace_back("dot", dot.get());
  }
  return parts;
}

class TankControllerTemplateTest : public testing::TankFixture {
 protected:
  // The template and skeleton caches are emptied first, so no test reuses an object loaded by an
  // earlier one. Component types are registered before a template is loaded, because serialized
  // objects name their components by registered type.
  void SetUp() override {
    TankFixture::SetUp();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    RegisterDuelComponents();
    services_ = DuelServices();
  }

  // Tanks are released while the base fixture is still up, then the remaining tweens are killed,
  // and only then does the base come down. The template cache goes last, so nothing loaded here
  // stays for the next test.
  void TearDown() override {
    ReleaseTanks();
    engine::Tweens::KillAll();
    TankFixture::TearDown();
    engine::ClearTemplateCache();
  }

  // A tank of the content's template at ground x, facing `direction`, with a cannon.
  TankController& MakeTank(const std::string& id, float x, VehicleDirection direction, int team) {
    DuelTankSpec look;
    look.id = id;
    look.skinTemplate = "vehicles/skins/tank_vask_skin";
    look.startPosition = StartPosition(x);
    look.direction = direction;
    look.team = team;
    look.health = 300;
    look.weaponTemplates = {"weapons/arc_shell"};
    // The fixture keeps the tank and the caller gets a reference to the tank itself, not to the
    // vector's element, so later calls that grow the vector leave earlier references valid. If the
    // builder throws, nothing is added.
    tanks_.push_back(BuildDuelTank(look, services_));
    return *tanks_.back();
  }

  // Refilled for each test in SetUp. A test may change it before calling MakeTank, as the one that
  // supplies its own controller template does.
  DuelTankServices services_;
};

TEST_F(TankControllerTemplateTest, EveryWiredComponentIsOfItsOwnInstanceAndInstancesShareNone) {
  auto original = engine::LoadTemplate(TankControllerTemplateName);
  ASSERT_NE(original, nullptr);
  ASSERT_NE(original->GetComponent<TankController>(), nullptr);
  // Two clones of one template are needed: one shows that references moved from the template to
  // the clone, the second that clones do not share a part with each other.
  auto first = engine::Instantiate(*original);
  auto second = engine::Instantiate(*original);
  const auto firstWired = WiredComponents(*first->GetComponent<TankController>());
  const auto secondWired = WiredComponents(*second->GetComponent<TankController>());
  // The loop indexes both lists with one counter, so unequal lengths must stop the test here.
  ASSERT_EQ(firstWired.size(), secondWired.size());
  for (std::size_t i = 0; i < firstWired.size(); ++i) {
    const auto& [name, part] = firstWired[i];
    // Fatal, unlike the checks after it: BelongsTo would report a null as foreign and hide the
    // real cause, a reference that was left empty.
    ASSERT_NE(part, nullptr) << name << " is not wired";
    EXPECT_TRUE(BelongsTo(part, *first)) << name << " is not the instance's";
    // A reference still pointing into the template would fail this check and the one before it.
    // One pointing at some third object would fail only the one before it, so the two messages
    // tell these cases apart.
    EXPECT_FALSE(BelongsTo(part, *original)) << name << " is the template's";
    EXPECT_NE(part, secondWired[i].second) << name << " is shared by two instances";
    EXPECT_TRUE(BelongsTo(secondWired[i].second, *second)) << name << " of the second instance";
  }

  // The authored values came along with the parts.
  const auto& tank = *first->GetComponent<TankController>();
  // The lookup returns a general inventory pointer, so the cast is what shows that each type is
  // served by its own concrete class.
  EXPECT_NE(
      dynamic_cast<StaticInventory*>(tank.weaponsInventoriesContainer->GetInventoryByType(InventoryType::Static).get()),
      nullptr);
  EXPECT_NE(dynamic_cast<CooldownInventory*>(
                tank.weaponsInventoriesContainer->GetInventoryByType(InventoryType::Cooldown).get()),
            nullptr);
  EXPECT_EQ(tank.anchorType, level::AnchorType::Vehicle);
  EXPECT_EQ(tank.damageReceiver->applicableHealBoosterIds, std::vector<std::string>{"heal_booster"});
  EXPECT_EQ(tank.damageReceiver->applicableProtectBoosterIds, std::vector<std::string>{"protect_booster"});
  EXPECT_EQ(tank.damageReceiver->applicableDamageBoosterIds, std::vector<std::string>{"damage_booster"});
  EXPECT_EQ(tank.pushController->targetCastLayer, 1u);
  EXPECT_FALSE(tank.explosionTemplate->IsActiveSelf()) << "the fallback explosion waits inactive until cloned";
  auto dotty = std::dynamic_pointer_cast<DottyTrajectory>(
      tank.aimTrajectoriesContainer->GetTrajectoryByType(TrajectoryViewType::Dotty).aimTrajectory);
  // Fatal because the dots are read through this pointer on the next line.
  ASSERT_NE(dotty, nullptr);
  EXPECT_FALSE(dotty->Dots().empty());
  EXPECT_FALSE(tank.aimTrajectoriesContainer->ContainsDuplicates());
}

TEST_F(TankControllerTemplateTest, ATankFromTheTemplateDrivesAimsAndFires) {
  TankController& shooter = MakeTank("shooter", -10.0f, VehicleDirection::Right, 1);
  TankController& target = MakeTank("target", 10.0f, VehicleDirection::Left, 2);
  EXPECT_NE(&shooter.GetGameObject(), &target.GetGameObject());
  EXPECT_EQ(shooter.GetGameObject().GetLayer(), services_.vehicleLayer);

  // Drives right on fuel, then brakes back to idle on the ground.
  const float startX = shooter.GetTransform().GetPosition().x;
  // A positive direction drives right. The result is asserted because every later check of
  // position and fuel needs the move to have begun.
  ASSERT_TRUE(shooter.TryToStartMove(1.0f));
  Frames(20);
  EXPECT_EQ(shooter.TypedFlow()->CurrentStateAlias(), "move_state");
  shooter.FinishMove();
  // Leaves time for the brake to end and the tank to settle before its height is compared with the
  // ground.
  Frames(60);
  const engine::Vector3 parked = shooter.GetTransform().GetPosition();
  EXPECT_GT(parked.x, startX + 0.5f);
  // The ground is sampled at the tank's new x, since it has driven away from where it started.
  EXPECT_NEAR(parked.y, GroundHeight(parked.x), 0.1f);
  EXPECT_LT(shooter.CurrentFuelAmount(), shooter.MaxFuelAmount());
  EXPECT_EQ(shooter.TypedFlow()->CurrentStateAlias(), "idle_state");

  // Aims through its own dotted pair and shows its preview.
  shooter.SetIsAimVisible(true);
  shooter.SetIsControlsEnabled(true);
  const auto pair = shooter.aimTrajectoriesContainer->GetTrajectoryByType(TrajectoryViewType::Dotty);
  // Compared by address: an equal handler belonging to another tank or to the template would not
  // do.
  EXPECT_EQ(shooter.CurrentAimHandler(), pair.aimHandler.get());
  EXPECT_EQ(shooter.CurrentAimTrajectory(), pair.aimTrajectory.get());
  AimAt(shooter, target.GetTransform().GetPosition().x);
  // The target stands to the right, so x must be positive, and y is positive because the shell is
  // lobbed upwards.
  EXPECT_GT(shooter.AimVector().x, 0.0f);
  EXPECT_GT(shooter.AimVector().y, 0.0f);
  Frames(15);
  EXPECT_TRUE(pair.aimTrajectory->TrajectoryAnchor()->IsActiveSelf());
  // Only the shooter was told to show its aim. A preview shared between the tanks would be active
  // here too.
  EXPECT_FALSE(target.aimTrajectoriesContainer->GetTrajectoryByType(TrajectoryViewType::Dotty)
                   .aimTrajectory->TrajectoryAnchor()
                   ->IsActiveSelf());

  // Fires: the shell lands on the target, which takes damage and stays alive.
  const int before = completed_;
  shooter.RequestShot();
  shooter.DoShot();
  // Steps one frame at a time and leaves on completion. The limit of 900 frames turns a shot that
  // does not complete into a failed assertion instead of an endless loop.
  for (int i = 0; i < 900 && completed_ == before; ++i) Frames(1);
  ASSERT_GT(completed_, before) << "the shot never completed";
  EXPECT_LT(target.CurrentHealthPoints(), target.MaxHealthPoints());
  EXPECT_GT(target.CurrentHealthPoints(), 0);
  EXPECT_EQ(shooter.CurrentHealthPoints(), shooter.MaxHealthPoints());
}

TEST_F(TankControllerTemplateTest, WithoutTheBattlesExplosionTheTemplatesOwnDigsWhereTheTankDies) {
  TankController& tank = MakeTank("doomed", 5.0f, VehicleDirection::Right, 1);
  // Noted before the death, so the explosion and the crater are measured where the tank stood when
  // it was hit.
  const float x = tank.GetTransform().GetPosition().x;
  explosions_.clear();
  tank.ApplyFatalDamage();
  // Fatal damage only makes the tank ready to die. The explosion belongs to the death that Kill
  // starts.
  ASSERT_TRUE(tank.IsReadyToDie());
  tank.Kill();
  Frames(150);
  ASSERT_EQ(explosions_.size(), 1u);
  EXPECT_NEAR(explosions_.front().x, x, 1.0f);
  EXPECT_LT(GroundHeight(x), -0.5f) << "no crater under the dead tank";
}

TEST_F(TankControllerTemplateTest, TheBattlesControllerTemplateIsUsedAndOneWithoutATankControllerIsRefused) {
  services_.initialization.ControllerTemplate = engine::LoadTemplate(TankControllerTemplateName);
  TankController& tank = MakeTank("given", 0.0f, VehicleDirection::Right, 1);
  // A template handed in by the battle must be cloned as well, so the part has to sit under the
  // tank's own root.
  EXPECT_TRUE(BelongsTo(tank.damageReceiver.Get(), tank.GetGameObject()));
  services_.initialization.ControllerTemplate = engine::GameObject::CreateDetached("No Controller");
  // The exception leaves the builder before the tank is stored, so teardown finds only the first
  // tank.
  EXPECT_THROW(MakeTank("broken", 0.0f, VehicleDirection::Right, 1), VehicleException);
}

// A holder of one death config, as a skin or settings asset would carry it.
class DeathConfigHolder final : public engine::Component {
 public:
  // Binds the JSON key "deathConfig" to the member `config`. The two names differ, and the
  // documents read below use the key.
  static void Describe(engine::ComponentType<DeathConfigHolder>& type) {
    type.Field("deathConfig", &DeathConfigHolder::config);
  }
  VehicleDeathConfig config;
};

TEST(VehicleDeathConfigFileTest, ReadsItsFieldsKeepsDefaultsAndRefusesUnknownOnes) {
  // The registry is shared by the whole process, so the type is added here and taken out again at
  // the end of the test.
  engine::ComponentRegistry::RegisterOnce<DeathConfigHolder>("DeathConfigHolder");
  // Wraps one config in a whole object document. The child named "Grave" is there so that a
  // reference by that name has something to resolve to.
  const auto read = [](nlohmann::json config) {
    return engine::DeserializeObject(
        {{"name", "Holder"},
         {"components", {{{"type", "DeathConfigHolder"}, {"fields", {{"deathConfig", std::move(config)}}}}}},
         {"children", {{{"name", "Grave"}}}}},
        "death config test");
  };
  // Gives only some of the keys, so the checks below can tell values read from the file from
  // defaults left alone.
  auto holder = read({{"hasGrave", false},
                      {"graveTemplate", {{"ref", "Grave"}}},
                      {"deadTankExplosionDelay", 0.5},
                      {"graveExplosionOffset", {1.0, 2.0}}});
  const VehicleDeathConfig& config = holder->GetComponent<DeathConfigHolder>()->config;
  EXPECT_FALSE(config.hasGrave);
  ASSERT_NE(config.graveTemplate, nullptr);
  EXPECT_EQ(config.graveTemplate->GetName(), "Grave");
  EXPECT_EQ(config.graveExplosionTemplate, nullptr);
  EXPECT_FLOAT_EQ(config.deadTankExplosionDelay, 0.5f);
  EXPECT_FLOAT_EQ(config.graveExplosionOffset.y, 2.0f);
  EXPECT_FLOAT_EQ(config.fatalityAnimationStartDelayAfterExplosion, 1.1f) << "a missing key keeps its default";

  // The clone's grave is the clone's own child.
  auto copy = engine::Instantiate(*holder);
  // Instantiate must redirect the reference to the copied child. A plain member copy would still
  // point at the holder's own grave.
  EXPECT_EQ(copy->GetComponent<DeathConfigHolder>()->config.graveTemplate.get(), &copy->GetChild(0));

  // Three ways to be wrong: a key the config does not have, a number where a boolean belongs, and
  // an array in place of the object.
  for (const nlohmann::json& wrong :
       {nlohmann::json{{"explosionOffset", {0, 0}}}, nlohmann::json{{"hasGrave", 1}}, nlohmann::json::array()})
    EXPECT_THROW(read(wrong), engine::SceneFileError) << wrong.dump();
  engine::ComponentRegistry::Unregister("DeathConfigHolder");
}

}  // namespace
}  // namespace quillmoor::vehicles
