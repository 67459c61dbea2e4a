// The kamikaze unit on the flat test ground: its drive at the nearest living opponent, its fuel as
// distance, its one explosion on enemy contact, its record's checks.

#include "battle/vehicles/special/kamikadze.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "engine/core/content.h"
#include "engine/core/random.h"
#include "settings/conventions/settings_exception.h"
#include "support/tank_fixture.h"
#include "teams/duel/duel_tank_builder.h"
#include "engine/async/cancellation.h"
#include "teams/duel/tank_duel.h"
#include "engine/scene/serialization.h"

namespace quillmoor::vehicles {
namespace {

using testing::RecordingSkin;

// Runs a kamikaze vehicle and its AI behaviour on the fixture's ground frame by frame, then reads
// position, fuel, aim and the shots reported on the shared flow. Tank places opponents, Unit
// places the vehicle in team 2, and Behaviour joins that vehicle to the move config, the terrain
// and the flow. RunAct then steps frames until the act completes, and needs behaviour_owner_ set
// first. The record and content tests further down use no fixture: they parse JSON or instantiate
// the template directly.
class KamikadzeTest : public testing::TankFixture {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    engine::Random::Seed(13);
    // Takes in shots from whichever vehicle the flow reports, so a test interested in the unit
    // alone has to compare the shooter.
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr& shot) { shots_.push_back(shot); });
    deathExplosion_ = MakeDeathExplosion(1.5f);
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<RecordingSkin>()->gunHeight = 0.5f;
    move_ = std::make_shared<AiMoveConfig>();
    move_->startDelay = 0.2f;
    move_->pointStopDelay = 0.1f;
    // As a kamikaze's config gives it: one unit of fuel per unit of ground at top speed.
    tank_settings_.tank.FuelReductionRatioJson = tank_settings_.tank.SpeedJson;
  }

  std::shared_ptr<TankController> Tank(float x, int team) {
    auto tank = testing::WireTank(*engine::GameObject::Create("Tank"), {.deathExplosion = deathExplosion_});
    // The id is built from the position, so Tank(40.0f, 1) becomes "tank40.000000"; two tanks at
    // the same x would share an id.
    return ReadyTank(tank, {.id = "tank" + std::to_string(x), .x = x, .team = team}, BattleServices());
  }

  std::shared_ptr<KamikadzeController> Unit(float x, float distance) {
    auto& object = *engine::GameObject::Create("Kamikadze");
    auto unit = testing::WireVehicle<KamikadzeController>(object, {.deathExplosion = deathExplosion_});
    // Set by hand because this object is assembled in code; the template's own detector wiring is
    // checked in KamikadzeContentTest.
    unit->collisionDetector = object.AddComponent<ShooterCollisionDetector>();
    // With both ends equal the range holds a single value, so a test can count on the exact
    // distance it passed in.
    unit->minMoveDistance = unit->maxMoveDistance = distance;
    return ReadyTank(unit, {.id = "kamikadze", .x = x, .team = 2, .actor = ActorType::Ai}, BattleServices());
  }

  KamikadzeAiBehaviour Behaviour(KamikadzeController& unit) {
    AiBehaviourParameters parameters;
    parameters.moveConfigs = move_;
    // shared_from_this needs the unit to be owned by a shared_ptr already, which holds for what
    // Unit returns.
    parameters.OwnVehicle = std::dynamic_pointer_cast<VehicleController>(unit.shared_from_this());
    parameters.TerrainSpline = terrain_->Spline();
    parameters.LevelFlowEvents = &flow_;
    return KamikadzeAiBehaviour(parameters);
  }

  // Runs the act to its end (false when it never ends).
  bool RunAct(KamikadzeAiBehaviour& behaviour, std::vector<VehicleController*> opponents, int* finished) {
    VehicleController& own = *behaviour_owner_;
    // Adds to the caller's counter without resetting it, so a second run with the same counter
    // goes on from the first one's total.
    const int token = own.Events().SubscribeOnActionFinished([finished] { ++*finished; });
    auto act = behaviour.Act(std::move(opponents), {});
    // The cap of 3000 frames keeps an act that never ends from hanging the test; it is then still
    // incomplete and the result is false.
    for (int i = 0; i < 3000 && !act.IsCompleted(); ++i) Frames(1);
    // The handler holds a pointer to a local of the test, so it must not stay subscribed after the
    // run.
    own.Events().UnsubscribeOnActionFinished(token);
    return act.IsCompletedSuccessfully();
  }

  std::shared_ptr<engine::GameObject> deathExplosion_;
  std::vector<weapons::ShotDataPtr> shots_;
  std::shared_ptr<AiMoveConfig> move_;
  VehicleController* behaviour_owner_ = nullptr;
};

// The opponents stand 40 to the right, 15 to the left but dead, and 25 to the left. The fuel of 6
// ends 19 short of the living one on the left, so the drive ends by fuel and not by contact.
TEST_F(KamikadzeTest, ItDrivesAtTheNearestLivingOpponentAndStopsWhereItsFuelEnds) {
  auto unit = Unit(0.0f, 6.0f);
  auto far = Tank(40.0f, 1);
  auto nearDead = Tank(-15.0f, 1);
  auto near = Tank(-25.0f, 1);
  nearDead->ApplyFatalDamage();
  nearDead->Kill();
  auto behaviour = Behaviour(*unit);
  behaviour_owner_ = unit.get();
  int finished = 0;
  ASSERT_TRUE(RunAct(behaviour, {far.get(), nearDead.get(), near.get()}, &finished));
  EXPECT_EQ(finished, 1);
  // Left, towards the nearest living one, as far as its fuel of 6 carries it.
  // (It speeds up from standing, so a little less than 6 of ground.)
  const float x = unit->GetTransform().GetPosition().x;
  EXPECT_LT(x, -3.0f);
  EXPECT_GT(x, -7.5f);
  EXPECT_GT(behaviour.LastDistancePassed(), 3.0f);
  EXPECT_LE(behaviour.LastDistancePassed(), 6.0f + 0.1f);
  EXPECT_LE(unit->CurrentFuelAmount(), 0.0f) << "it stopped because its fuel ended";
  EXPECT_LT(unit->AimVector().x, 0.0f);
  for (const auto& shot : shots_) EXPECT_NE(shot->Shooter(), static_cast<weapons::IShooter*>(unit.get())) << "no contact, no explosion";
}

// With fuel for 30 and the target 40 away, neither an empty tank nor contact can end this drive
// early, which leaves the cancellation as the cause of the stop.
TEST_F(KamikadzeTest, ADriveCutShortStopsTheUnitWhereItIs) {
  auto unit = Unit(0.0f, 30.0f);
  auto target = Tank(-40.0f, 1);
  auto behaviour = Behaviour(*unit);
  int finished = 0;
  const int token = unit->Events().SubscribeOnActionFinished([&finished] { ++finished; });
  engine::CancellationTokenSource cancel;
  auto act = behaviour.Act({target.get()}, cancel.GetToken());
  // The unit does not move at once, so wait for its move state; cancelling before that would not
  // test a stop in mid-drive.
  for (int i = 0; i < 600 && !unit->TypedFlow()->IsMoving(); ++i) Frames(1);
  ASSERT_TRUE(unit->TypedFlow()->IsMoving());
  Frames(20);
  // The player action ends mid-drive: the act stops, and so does the unit (left in its move
  // state it would roll on to the map's edge).
  cancel.Cancel();
  Frames(2);
  EXPECT_TRUE(act.IsCanceled());
  EXPECT_FALSE(unit->TypedFlow()->IsMoving());
  const float stoppedAt = unit->GetTransform().GetPosition().x;
  Frames(120);
  // The long wait shows a unit that is still rolling, while the tolerance of 0.5 leaves room for
  // it to settle.
  EXPECT_NEAR(unit->GetTransform().GetPosition().x, stoppedAt, 0.5f);
  EXPECT_GT(stoppedAt, -30.0f) << "it stopped well short of its fuel";
  EXPECT_EQ(finished, 0) << "a cancelled act does not finish the action";
  unit->Events().UnsubscribeOnActionFinished(token);
}

TEST_F(KamikadzeTest, ATieKeepsTheEarlierOpponentAndNoneAliveFinishesWhereItStands) {
  auto unit = Unit(0.0f, 4.0f);
  auto right = Tank(30.0f, 1);
  auto left = Tank(-30.0f, 1);
  auto behaviour = Behaviour(*unit);
  // Selecting a position also turns the unit's aim, and that is how the choice is read here.
  ASSERT_TRUE(behaviour.SelectClosestMovePosition({right.get(), left.get()}).has_value());
  EXPECT_GT(unit->AimVector().x, 0.0f) << "the earlier of two at the same distance";
  // The same two tanks in reverse order: the left one wins now, so list order decides the tie and
  // not the side.
  behaviour.SelectClosestMovePosition({left.get(), right.get()});
  EXPECT_LT(unit->AimVector().x, 0.0f);

  for (auto* tank : {right.get(), left.get()}) {
    tank->ApplyFatalDamage();
    tank->Kill();
  }
  EXPECT_FALSE(behaviour.SelectClosestMovePosition({right.get(), left.get()}).has_value());
  behaviour_owner_ = unit.get();
  int finished = 0;
  const float before = unit->GetTransform().GetPosition().x;
  // Having no target is a normal end: the act completes successfully and reports the action
  // finished, without moving.
  ASSERT_TRUE(RunAct(behaviour, {right.get(), left.get()}, &finished));
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(unit->GetTransform().GetPosition().x, before);
  // An empty opponent list as well.
  ASSERT_TRUE(RunAct(behaviour, {}, &finished));
  EXPECT_EQ(finished, 2);
}

TEST_F(KamikadzeTest, ContactWithAnEnemyExplodesOnceAtItsOwnPositionAndItsOwnTeamNever) {
  auto unit = Unit(0.0f, 4.0f);
  // The friend overlaps the unit before any enemy exists, so a shot in these frames could come
  // only from contact within the team.
  auto friendTank = Tank(0.4f, 2);
  Frames(5);
  EXPECT_TRUE(shots_.empty()) << "its own team";
  auto enemy = Tank(-0.5f, 1);
  Frames(5);
  // An assertion and not an expectation, because the lines below index the first shot.
  ASSERT_EQ(shots_.size(), 1u);
  const auto& iteration = *shots_[0]->Iterations().front();
  EXPECT_NEAR(iteration.SpawnPosition().x, unit->GetTransform().GetPosition().x, 1e-4f);
  EXPECT_FALSE(shots_[0]->IgnoreShooterCollider());
  // The detector going inactive is what keeps the explosion single while the enemy stays in place.
  EXPECT_FALSE(unit->collisionDetector->IsActive());
  Frames(10);
  EXPECT_EQ(shots_.size(), 1u) << "once";
  // The flow has no shoot state.
  unit->TypedFlow()->ExecuteTransition("to_shoot");
  EXPECT_EQ(unit->TypedFlow()->CurrentStateAlias(), "idle_state");
}

// A missing value and a bad one fail at different times: Read accepts a record without Speed and
// the getter throws when asked, while a reversed range or a negative Speed is refused by Read
// itself.
TEST(KamikadzeRecordTest, ItsDistancesAreCheckedAtLoadAndAMissingOneNamesTheRecord) {
  const auto ok = ExternalKamikadzeConfig::Read(nlohmann::json::parse(R"({"MinMoveDistance": 3, "MaxMoveDistance": 9})"),
                                                "kamikadze_1", "Kamikadze.json");
  EXPECT_EQ(ok.MinMoveDistance(), 3);
  try {
    (void)ok.Speed();
    // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
    FAIL();
  } catch (const settings::ExternalSettingsException& error) {
    EXPECT_STREQ(error.what(), "Parameter 'Speed' not set to 'kamikadze_1'");
  }
  try {
    ExternalKamikadzeConfig::Read(nlohmann::json::parse(R"({"MinMoveDistance": 10, "MaxMoveDistance": 9})"),
                                  "kamikadze_1", "Kamikadze.json");
    FAIL();
  } catch (const engine::ContentError& error) {
    // The source is the file name given to Read, so the error leads to the file as well as to the
    // two values in conflict.
    EXPECT_EQ(error.GetSource(), "Kamikadze.json");
    EXPECT_NE(std::string(error.what()).find("MinMoveDistance 10 is above MaxMoveDistance 9"), std::string::npos);
  }
  EXPECT_THROW(ExternalKamikadzeConfig::Read(nlohmann::json::parse(R"({"Speed": -1})"), "k", "K.json"),
               engine::ContentError);
}

}  // namespace
}  // namespace quillmoor::vehicles

namespace quillmoor::vehicles {
namespace {

TEST(KamikadzeContentTest, TheTemplatesDetectorIsWiredToExplodeWhichSwitchesItOff) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  // The component types have to be registered before the template that uses them is instantiated.
  RegisterDuelComponents();
  auto copy = engine::InstantiateTemplate("vehicles/kamikadze_controller");
  ASSERT_NE(copy, nullptr);
  auto unit = copy->GetComponent<KamikadzeController>();
  ASSERT_NE(unit, nullptr);
  ShooterCollisionDetector* detector = unit->collisionDetector.Get();
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->shooter.Get(), unit.get());
  ASSERT_EQ(detector->onCollided.GetWiredListenerCount(), 1);
  EXPECT_EQ(detector->onCollided.GetWiredListeners()[0].operation, "Explode");
  // Checked before the event fires, so that the inactive state afterwards can be put down to the
  // explosion.
  EXPECT_TRUE(detector->IsActive());
  // Fires the event directly, without a physical contact, so the wired operation is tested on its
  // own.
  detector->onCollided.Invoke();
  EXPECT_FALSE(detector->IsActive()) << "one explosion";
  EXPECT_TRUE(unit->HasExploded());
  engine::DestroyImmediate(*copy);
}

TEST(KamikadzeContentTest, TheGamesKamikazeRecordsPassTheirChecks) {
  const auto json = engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "settings/Balance/VehicleConfigs/Kamikadze.json");
  ASSERT_TRUE(json.contains("Configs"));
  int records = 0;
  for (const auto& [id, record] : json["Configs"].items()) {
    // A record that breaks a check throws here and fails the test; its id is passed along as the
    // record's name.
    const auto config = ExternalKamikadzeConfig::Read(record, id, "Kamikadze.json");
    EXPECT_LE(config.MinMoveDistance(), config.MaxMoveDistance());
    // The getter throws when Speed is absent, so this also requires each record to have one.
    EXPECT_GT(config.Speed(), 0.0f);
    ++records;
  }
  // An empty Configs would skip the loop and pass with nothing checked.
  EXPECT_GT(records, 0);
}

}  // namespace
}  // namespace quillmoor::vehicles
