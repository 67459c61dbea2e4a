// The fort on the flat test ground: turrets lost with health after completed shots, one shot per
// living turret 0.2 s apart, its fatality's timing, its AI's turn without turrets and its plan
// against near, far and hidden targets.

#include "battle/vehicles/special/fort.h"
#include "battle/vehicles/special/fort_motion_controller.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "battle/contracts/weapons/damage.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/content.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "foundation/effects/collision_reporters.h"
#include "support/curves.h"
#include "support/log_capture.h"
#include "support/tank_fixture.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"

namespace quillmoor::vehicles {
namespace {

using testing::RecordingSkin;

// The names of the sound configs played.
class RecordingSounds final : public device::ISoundManager {
 public:
  bool IsSoundEnabled() const override { return true; }
  void SetSoundEnabled(bool) override {}
  bool IsMusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}
  // The recorder keeps the asset name of each config it is given, in play order, and skips null
  // ones. It hands back null instead of an audio source, so no sound is made and nothing remains
  // to be stopped.
  std::shared_ptr<device::IAudioSourceWrapper> Play(const std::shared_ptr<const device::SoundConfig>& config,
                                                    FinishPlayCallback, std::string_view) override {
    if (config) played.push_back(config->GetAssetName());
    return nullptr;
  }
  bool Stop(const std::shared_ptr<device::IAudioSourceWrapper>&) override { return false; }
  void StopAll() override {}
  void StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>&, float, std::function<void()>) override {}
  void SetBlocked(bool, std::string_view) override {}
  std::vector<std::string> played;
};

// Fixture for forts with turrets built by hand. It listens to the level flow and the feedback, so
// a test can compare when shots and the camera zoom happened with the time at which it started the
// action.
class FortTest : public testing::TankFixture {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    // A fixed seed makes the random draws the same on each run.
    engine::Random::Seed(17);
    // Shot and time are pushed together, so index i in shots_ and in shot_times_ means the same
    // shot.
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr& shot) {
      shots_.push_back(shot);
      shot_times_.push_back(engine::Time::GetTime());
    });
    feedback_.SubscribeOnCameraFatalityZoomRequested([this] { zoom_at_ = engine::Time::GetTime(); });
    deathExplosion_ = MakeDeathExplosion(1.5f);
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<RecordingSkin>()->gunHeight = 0.5f;
  }

  // Builds a fort with `authored` turret objects, then asks it to use turretsCount of them. The
  // two are separate so that a test can ask for more turrets than exist, or for none. The turrets
  // must be in fort->turrets before InitializeTurrets runs, as that call works on the authored
  // list.
  std::shared_ptr<FortController> Fort(int authored, int turretsCount, int health = 100,
                                       std::vector<std::string> weapons = {"arc_shell"}) {
    auto& object = *engine::GameObject::Create("Fort");
    auto fort = testing::WireVehicle<FortController>(object, {.deathExplosion = deathExplosion_});
    for (int i = 0; i < authored; ++i) {
      auto turret = engine::GameObject::Create("Turret " + std::to_string(i), &object.GetTransform());
      // Each turret gets its own x, one unit apart: four stand at -1.5, -0.5, 0.5 and 1.5. This
      // lets a test tell from a shell's spawn x which turret fired it.
      turret->GetTransform().SetLocalPosition({static_cast<float>(i) - 1.5f, 2.0f, 0.0f});
      turret->AddComponent<foundation::CollisionReporter2D>();
      // The child's name matters: the aiming test finds the barrel through Find("Gun") and reads
      // its rotation.
      engine::GameObject::Create("Gun", &turret->GetTransform());
      fort->turrets.push_back(std::dynamic_pointer_cast<engine::Transform>(turret->GetTransform().shared_from_this()));
    }
    VehicleInitializationData init = BattleServices();
    // The fort gets a plain pointer to the fixture's recorder, so the recorder has to live as long
    // as the fort uses it.
    init.SoundManager = &sounds_;
    ReadyTank(fort,
              {.id = "fort", .x = 10.0f, .team = 2, .actor = ActorType::Ai, .health = health, .weapons = std::move(weapons)},
              init);
    fort->InitializeTurrets(turretsCount);
    return fort;
  }
  // Takes health without completing a shot. Turret losses are settled when a shot completes, so a
  // test that wants them must call flow_.CompleteShot() afterwards.
  static void Damage(VehicleController& vehicle, int amount) {
    vehicle.ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, amount, amount));
  }

  std::shared_ptr<engine::GameObject> deathExplosion_;
  std::vector<weapons::ShotDataPtr> shots_;
  std::vector<double> shot_times_;
  // Starts at -1, a time the clock does not give, so a zoom that was not requested fails the
  // timing check.
  double zoom_at_ = -1;
  RecordingSounds sounds_;
};

TEST_F(FortTest, TurretsFollowHealthAfterCompletedShotsTheLastFirstAPartOfASecondApart) {
  auto fort = Fort(4, 4);
  ASSERT_EQ(fort->TotalTurretsCount(), 4);
  Damage(*fort, 1);
  flow_.CompleteShot();
  EXPECT_EQ(fort->ActiveTurrets().size(), 4u) << "99 %: ceil(3.96) keeps all four";
  // Together with the first point, this leaves 40 of 100 health. The fort may then keep ceil(4 *
  // 0.4) = ceil(1.6) = 2 turrets, so two of the four have to go.
  Damage(*fort, 59);
  EXPECT_EQ(fort->ActiveTurrets().size(), 4u) << "not at the moment of damage";
  // Turrets 2 and 3 are the pair expected to go, and index 3 must go before index 2.
  engine::Transform* third = fort->turrets[2].Get();
  engine::Transform* fourth = fort->turrets[3].Get();
  flow_.CompleteShot();
  EXPECT_EQ(fort->TypedFlow()->CurrentStateAlias(), "turret_death_state");
  EXPECT_EQ(fort->ActiveTurrets().size(), 3u);
  EXPECT_FALSE(fourth->GetGameObject().IsActiveSelf()) << "the last one goes first";
  // The first loss came at once with the completed shot. The second must still be pending 0.15 s
  // later and be done by about 0.25 s, which brackets the gap without tying the test to an exact
  // frame. The cast to int drops part of a frame, hence the extra one below.
  Frames(static_cast<int>(0.15 / weapons::testing::kStep));
  EXPECT_EQ(fort->ActiveTurrets().size(), 3u);
  Frames(static_cast<int>(0.1 / weapons::testing::kStep) + 1);
  EXPECT_EQ(fort->ActiveTurrets().size(), 2u);
  EXPECT_FALSE(third->GetGameObject().IsActiveSelf());
  // More kills than turrets are ignored.
  EXPECT_NE(fort->KillTurret(), nullptr);
  // Two turrets were left, so two kills return a turret and the third returns null.
  EXPECT_NE(fort->KillTurret(), nullptr);
  EXPECT_EQ(fort->KillTurret(), nullptr);
}

TEST_F(FortTest, MoreTurretsThanAuthoredUseAllAndNoneHidesThemAll) {
  // Asking for nine with three authored is capped at three.
  EXPECT_EQ(Fort(3, 9)->TotalTurretsCount(), 3);
  auto none = Fort(3, 0);
  EXPECT_EQ(none->TotalTurretsCount(), 0);
  // The turrets stay in the authored list when none is used, but each one's object is switched
  // off.
  for (const auto& turret : none->turrets) EXPECT_FALSE(turret.Get()->GetGameObject().IsActiveSelf());
}

TEST_F(FortTest, ThreeTurretsFireThreeShotsAFifthOfASecondApartEachFromItsTurret) {
  auto fort = Fort(3, 3);
  // The aim is set before the shot is requested, and DoShot then fires along it.
  fort->SetAim({-0.5f, 0.5f});
  fort->RequestShot();
  ASSERT_TRUE(fort->HasShootRequest);
  const double start = engine::Time::GetTime();
  fort->DoShot();
  // With shots at 0, 0.2 and 0.4 s, 0.6 s covers the whole salvo and leaves time for the return to
  // idle.
  Frames(static_cast<int>(0.6 / weapons::testing::kStep));
  // This is an ASSERT because the loop below indexes three shots and would read past the end with
  // fewer.
  ASSERT_EQ(shots_.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Shot i is due 0.2 * i seconds after the start: 0, 0.2 and 0.4. The turrets fire in list
    // order, first to last, while losses run from the last one backwards.
    EXPECT_NEAR(shot_times_[static_cast<std::size_t>(i)] - start, 0.2 * i, 0.02);
    const auto spawn = shots_[static_cast<std::size_t>(i)]->Iterations().front()->SpawnPosition();
    EXPECT_NEAR(spawn.x, fort->turrets[static_cast<std::size_t>(i)].Get()->GetPosition().x, 1e-4f);
    EXPECT_TRUE(shots_[static_cast<std::size_t>(i)]->IgnoreShooterCollider());
  }
  EXPECT_EQ(fort->TypedFlow()->CurrentStateAlias(), "idle_state");
}

TEST_F(FortTest, AFortKilledMidSalvoFiresNoMore) {
  auto fort = Fort(3, 3);
  fort->SetAim({-0.5f, 0.5f});
  fort->RequestShot();
  fort->DoShot();
  // The first shot starts inside DoShot itself, before any frame has run, so the kill below falls
  // between the first shot and the second.
  ASSERT_EQ(shots_.size(), 1u);
  fort->ApplyFatalDamage();
  fort->Kill();
  // Long enough for the shots due at 0.2 and 0.4 s to have come, had the salvo gone on.
  Frames(static_cast<int>(0.6 / weapons::testing::kStep));
  EXPECT_EQ(shots_.size(), 1u);
}

TEST_F(FortTest, AFortKilledOutsideAShotDiesFromIdleWithItsZoomAndFatalityOnTime) {
  auto fort = Fort(2, 2);
  ASSERT_EQ(fort->TypedFlow()->CurrentStateAlias(), "idle_state");
  int completed = 0;
  // Subscribed before the kill so that no completion can be missed; counting also shows up a
  // second one.
  fort->Events().SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  fort->ApplyFatalDamage();
  const double start = engine::Time::GetTime();
  fort->Kill();
  EXPECT_EQ(fort->TypedFlow()->CurrentStateAlias(), "death_state");
  // 4.6 s lies between the zoom at 3.6 s and the fatality at 4.7 s, so the first must have
  // happened and the second must not. The 0.2 s added below steps over the second mark.
  Frames(static_cast<int>(4.6 / weapons::testing::kStep));
  EXPECT_NEAR(zoom_at_ - start, 3.6, 0.03);
  EXPECT_EQ(fort->FatalitiesPlayed(), 0);
  Frames(static_cast<int>(0.2 / weapons::testing::kStep));
  EXPECT_EQ(fort->FatalitiesPlayed(), 1) << "4.7 s into its death";
  // With this plain skin the death completes within two frames of the fatality. The shipped skin,
  // tested below, holds it back until its animation ends.
  Frames(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(FortTest, InItsOwnSkinTheFortDarkensWithDamageTurnsItsGunsAndDiesOnlyWhenItsFatalityHasPlayed) {
  RegisterDuelComponents();
  // The template is swapped before Fort() is called, since the fort takes its skin while it is
  // being readied.
  skinTemplate_ = engine::LoadTemplate("vehicles/skins/fort_skin");
  auto fort = Fort(2, 2);
  fort->destroyingSound = "fort_destroying";
  // A shell striking a turret hurts the fort.
  for (engine::Transform* turret : fort->ActiveTurrets())
    EXPECT_EQ(turret->GetGameObject().GetComponent<foundation::CollisionReporter2D>()->Target(),
              static_cast<engine::Component*>(fort.get()));
  ASSERT_NE(fort->SkinObject(), nullptr);
  auto skeleton = fort->SkinObject()->GetComponent<engine::SkeletonAnimation>();
  ASSERT_TRUE(skeleton);
  // Looks the slot up and reads its tint afresh on each call, because the colour changes from
  // frame to frame. An index outside the poses makes at() throw instead of reading stray memory.
  const auto bodyRed = [&] {
    const int slot = skeleton->GetSkeletonData()->FindSlotIndex("body");
    return skeleton->GetSlotPoses().at(static_cast<std::size_t>(slot)).color.r;
  };
  // Returns -1 when the damage track is empty or plays something else. A plain 0 would make the
  // "held at the start" check pass with no animation at all.
  const auto damageTime = [&] {
    const engine::TrackEntry* entry = skeleton->GetCurrent(FortController::DamageTrack);
    return entry != nullptr && entry->GetAnimationName() == "damage" ? entry->GetAnimationTime() : -1.0f;
  };
  Frames(1);
  EXPECT_FLOAT_EQ(bodyRed(), 1.0f);
  Frames(static_cast<int>(1.0 / weapons::testing::kStep));
  EXPECT_FLOAT_EQ(damageTime(), 0.0f) << "an unhurt fort holds its damage animation at the start";
  Damage(*fort, 50);
  // The tint follows the health within one frame: half of the 0.38 drop in red gives 1 - 0.19 =
  // 0.81. The animation on the damage track takes longer to catch up.
  Frames(1);
  EXPECT_NEAR(fort->DamageProgress(), 0.5f, 1e-5f);
  EXPECT_NEAR(bodyRed(), 1.0f - 0.38f * 0.5f, 1e-3f) << "half way to the damaged tint";
  // The animation's speed equals the distance it still has to go, so it nears 0.5 ever more
  // slowly: after 2 s it is at about 0.5 * (1 - e^-2) = 0.43. That is why the bounds are above 0.4
  // and at most 0.5, not equality.
  Frames(static_cast<int>(2.0 / weapons::testing::kStep));
  EXPECT_GT(damageTime(), 0.4f) << "half the health lost: half of the one-second damage animation";
  EXPECT_LE(damageTime(), 0.5f) << "and never past it";
  // Up and to the left at equal parts is 135 degrees counter-clockwise from the right, and each
  // active gun must turn to it.
  fort->UpdateAim({-1.0f, 1.0f});
  for (engine::Transform* turret : fort->ActiveTurrets())
    EXPECT_NEAR(turret->Find("Gun")->GetRotation(), 135.0f, 1e-3f);
  int completed = 0;
  fort->Events().SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  fort->ApplyFatalDamage();
  fort->Kill();
  // 4.8 s is just past the start of the fatality at 4.7 s, so its animation is running and the
  // death must still be open.
  Frames(static_cast<int>(4.8 / weapons::testing::kStep));
  EXPECT_EQ(fort->FatalitiesPlayed(), 1);
  // Comparing the whole list checks that the sound played exactly once and that no other was
  // played.
  EXPECT_EQ(sounds_.played, std::vector<std::string>{"fort_destroying"});
  ASSERT_NE(skeleton->GetCurrent(0), nullptr);
  EXPECT_EQ(skeleton->GetCurrent(0)->GetAnimationName(), "fatality") << "the fatality takes the body over";
  EXPECT_EQ(completed, 0) << "the fatality animation is still playing";
  // This brings the total to 6.1 s, 1.4 s after the fatality began, by which time its animation
  // must be over.
  Frames(static_cast<int>(1.3 / weapons::testing::kStep));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(skeleton->GetSlotAttachment("body"), "") << "the ruin is left";
  EXPECT_EQ(skeleton->GetSlotAttachment("ruin"), "fort_ruin");
}

TEST(FortDamageAnimationTest, ItsSpeedIsHowFarItLagsBehindTheHealthLostNeverBackwards) {
  struct Case {
    float lost, length, time, speed;
  };
  const Case cases[] = {{0.0f, 1.0f, 0.0f, 0.0f},   // unhurt: held
                        {0.5f, 1.0f, 0.2f, 0.3f},   // behind: catches up
                        {0.5f, 1.0f, 0.7f, 0.0f},   // ahead (health came back): held
                        {1.5f, 2.0f, 0.5f, 1.5f}};  // a share above 1 counts as all
  for (const Case& c : cases)
    EXPECT_NEAR(FortController::DamageAnimationTimeScale(c.lost, c.length, c.time), c.speed, 1e-6f)
        << c.lost << " lost at " << c.time << " of " << c.length;
}

TEST_F(FortTest, AFortWithoutTurretsEndsItsActionAtOnce) {
  auto fort = Fort(2, 0);
  // Set by hand, as this test calls the behaviour directly instead of letting a turn begin.
  fort->IsActing = true;
  AiBehaviourParameters parameters;
  parameters.aiConfig = std::make_shared<AiConfig>();
  parameters.moveConfigs = std::make_shared<AiMoveConfig>();
  parameters.aimConfigs = std::make_shared<AiAimConfig>();
  parameters.OwnVehicle = std::dynamic_pointer_cast<VehicleController>(fort->shared_from_this());
  parameters.TerrainSpline = terrain_->Spline();
  parameters.LevelFlowEvents = &flow_;
  FortAiBehaviour behaviour(parameters);
  int finished = 0;
  fort->Events().SubscribeOnActionFinished([&] { ++finished; });
  // No frames are run here: the task must already be finished when Act returns, with the end of
  // the action reported once. Otherwise the turn would wait for a shot that no turret can fire.
  auto act = behaviour.Act({}, {});
  EXPECT_TRUE(act.IsCompletedSuccessfully());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fort->HasShootRequest);
}

// The fort's plan: every weapon is tried from the fort's own muzzle where the fort stands (not from
// the ground point under its centre), a target out of reach or behind ground too high leaves the
// fort with a fresh draw to fire anyway, and dead opponents are no target. The shells fly as the
// battle's arcs do, on the case's own ground: flat at y 0 like the fixture's, or with a ridge.
TEST_F(FortTest, ItsPlanAimsFromWhereItStandsAtTheLivingTargetAndFallsBackToADrawOutOfReach) {
  // Full strength on flat ground carries about 41 units and rises at most about 20.
  constexpr float kShellSpeed = 20.0f;
  // One call to the aim solver: what it was asked and what it answered. The checks below read the
  // planner's behaviour from the list of these.
  struct Solve {
    engine::Vector2 start, target, aim;
    bool found;
  };
  struct Case {
    const char* what;
    float ridgeHeight;  // at x 3, between the fort (x 10) and its targets
    float targetX;
    float sinkFort;     // the fort's body this far below its ground point
    bool deadNearTarget;
    bool aims;
  };
  // The numbers sit well clear of the limits. From x 10, a target at -4 is 14 units off and one at
  // -55 is 65, against a reach of about 41. The 12-high ridge is below the arc's 20-unit ceiling
  // and the 30-high one above it, while a fort sunk by 35 cannot lob its shell up to the surface.
  // The open-ground case must come first, since its angle is the measure for the ridge case.
  const Case cases[] = {
      {"in reach on open ground", 0.0f, -4.0f, 0.0f, false, true},
      {"beyond the shell's reach", 0.0f, -55.0f, 0.0f, false, false},
      {"in reach over a ridge a lob clears", 12.0f, -4.0f, 0.0f, false, true},
      {"behind a ridge higher than any arc", 30.0f, -4.0f, 0.0f, false, false},
      {"from a fort sunk far below its ground point", 0.0f, -4.0f, 35.0f, false, false},
      {"a dead target in reach, the living one beyond", 0.0f, -55.0f, 0.0f, true, false},
  };
  // The targets' centre stands above the ground, as a tank's does.
  auto targetSkin = engine::GameObject::CreateDetached("Target skin");
  targetSkin->AddComponent<RecordingSkin>();
  // This child raises the aiming point 1.5 units above the target's origin. The solver is expected
  // to receive that centre, not the point on the ground.
  engine::GameObject::Create("PointerAnchor", &targetSkin->GetTransform())->GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
  float openGroundAngle = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the previous case's tanks, so an old target cannot stand in for the
    // new one.
    ReleaseTanks();
    ::quillmoor::testing::LogCapture log;
    const engine::BezierCurve curve =
        c.ridgeHeight > 0.0f ? ::quillmoor::testing::MakeCurve({{kGroundLeft, 0.0f}, {0.0f, 0.0f}, {3.0f, c.ridgeHeight},
                                                                {6.0f, 0.0f}, {kGroundRight, 0.0f}})
                             : ::quillmoor::testing::MakeCurve({{kGroundLeft, 0.0f}, {kGroundRight, 0.0f}});
    // The ground given to the planner and its solver. The vehicles are still placed by the
    // fixture, so a ridge here changes the shell's path but not where the fort or its targets
    // stand.
    terrain::TerrainSpline ground(curve, 0.25f);
    // Two weapons show whether the planner stops at the first that can hit (one solve) or goes
    // through them all (two).
    auto fort = Fort(3, 3, 100, {"arc_shell", "cannon_shell"});
    if (c.sinkFort > 0.0f) {
      // Moves the body alone and leaves the ground point under it unchanged. A planner that aimed
      // from the ground point would find a hit here and fail the case.
      const engine::Vector3 at = fort->GetTransform().GetPosition();
      fort->GetTransform().SetPosition({at.x, at.y - c.sinkFort, at.z});
    }
    std::vector<VehicleController*> opponents;
    // The dead tank stands at x -4, well within reach, and comes first in the list. If the planner
    // took it, the solves would succeed and aim at the wrong x.
    if (c.deadNearTarget) {
      auto dead = ReadyTank(testing::WireTank(*engine::GameObject::Create("Dead"), {.deathExplosion = deathExplosion_}), {.id = "dead", .x = -4.0f, .skinTemplate = targetSkin},
                            BattleServices());
      dead->ApplyFatalDamage();
      dead->Kill();
      opponents.push_back(dead.get());
    }
    auto target = ReadyTank(testing::WireTank(*engine::GameObject::Create("Target"), {.deathExplosion = deathExplosion_}), {.id = "target", .x = c.targetX, .skinTemplate = targetSkin},
                            BattleServices());
    opponents.push_back(target.get());

    std::vector<Solve> solves;
    AiBehaviourParameters parameters;
    parameters.aiConfig = std::make_shared<AiConfig>();
    parameters.moveConfigs = std::make_shared<AiMoveConfig>();
    parameters.aimConfigs = std::make_shared<AiAimConfig>();
    parameters.OwnVehicle = std::dynamic_pointer_cast<VehicleController>(fort->shared_from_this());
    parameters.TerrainSpline = &ground;
    parameters.LevelFlowEvents = &flow_;
    // Runs the real arc solver with one fixed speed for either weapon and notes each call. It
    // writes to `solves` by reference, so that list is declared before the parameters and the
    // planner and outlives both.
    parameters.AimSolver = [&solves](weapons::Weapon&, const VehicleController&, engine::Vector2 normal,
                                     engine::Vector2 start, engine::Vector2 to, terrain::TerrainSpline& spline,
                                     std::optional<float> minAngle, engine::Vector2 wind, engine::Vector2& aim,
                                     float& length) {
      const bool found = weapons::ArcTrajectory::TryGetAimVector(spline, minAngle, kShellSpeed, {0.0f, -9.81f}, normal,
                                                                 start, to, wind, aim, length);
      solves.push_back({start, to, aim, found});
      return found;
    };
    FortAiPlanner planner(parameters);
    auto plan = planner.Plan(opponents, {});
    ASSERT_TRUE(plan.IsCompletedSuccessfully()) << "the fort's plan waits for nothing";

    const engine::Vector3 muzzle = fort->WeaponSpawnAnchor().GetPosition();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(solves.empty());
    for (const Solve& solve : solves) {
      EXPECT_NEAR(solve.start.x, muzzle.x, 1e-4f);
      EXPECT_NEAR(solve.start.y, muzzle.y, 1e-4f) << "from the fort's muzzle where it stands";
      EXPECT_NEAR(solve.target.x, target->CenterPosition().x, 1e-4f) << "at the living target";
    }
    ASSERT_NE(planner.AimingPlanner(), nullptr);
    // The target is kept even when no weapon can reach it, so this holds for the missed cases too.
    EXPECT_EQ(&planner.AimingPlanner()->Target(), target.get());
    EXPECT_EQ(planner.TargetMovePosition(), fort->GetTransform().GetPosition().XY()) << "a fort never moves";
    EXPECT_NE(planner.CurrentWeapon(), nullptr) << "the fort always has a weapon to fire";
    if (c.aims) {
      EXPECT_EQ(solves.size(), 1u) << "the first weapon that can hit is kept";
      EXPECT_TRUE(solves.back().found);
      EXPECT_FALSE(log.Contains("FortAiPlanner can`t aim by any weapon."));
      // The elevation above the horizontal, in degrees. The fort fires to the left, so x is taken
      // without its sign; otherwise a 30 degree lob would read as 150.
      const float angle = std::atan2(solves.back().aim.y, std::fabs(solves.back().aim.x)) * 180.0f / 3.14159265f;
      if (c.ridgeHeight > 0.0f)
        EXPECT_GT(angle, openGroundAngle + 1.0f) << "the ridge takes a steeper lob";
      else
        openGroundAngle = angle;
    } else {
      EXPECT_EQ(solves.size(), 2u) << "each weapon tried once";
      for (const Solve& solve : solves) EXPECT_FALSE(solve.found);
      EXPECT_TRUE(log.Contains("FortAiPlanner can`t aim by any weapon.")) << "the miss is logged";
    }
  }
}

// Each shipped fort hurts what it hits and can be hurt: a record without damage made a fort whose
// shells took nothing, and armour of the whole hit or more one that never died.
TEST(FortContentTest, TheGamesFortsHurtWhatTheyHitAndCanBeHurt) {
  const auto json =
      engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "settings/Balance/VehicleConfigs/Fort.json");
  ASSERT_TRUE(json.contains("Configs"));
  // An empty set would let the loop below check nothing and still pass.
  ASSERT_FALSE(json["Configs"].empty());
  for (const auto& [id, record] : json["Configs"].items()) {
    // The defaults are picked to fail: a record lacking BaseDmg or BaseHP reads as 0, and one
    // lacking Armor reads as 1, so a missing field is caught just like a bad value.
    EXPECT_GT(record.value("BaseDmg", 0.0), 0.0) << id;
    EXPECT_LT(record.value("Armor", 1.0), 1.0) << id;
    EXPECT_GT(record.value("BaseHP", 0.0), 0.0) << id;
  }
}

// A vehicle reaches its drive, a tank's or a fort's, through that drive's own calls: its frames run
// it, and the place it tells a follower is the drive's, the one-call place the three getters'
// answers bit for bit.
TEST_F(FortTest, AVehicleTakesItsFramesAndPlaceFromWhicheverDriveItHolds) {
  for (const bool fortDrive : {false, true}) {
    SCOPED_TRACE(fortDrive ? "a fort's drive" : "a tank's drive");
    auto& object = *engine::GameObject::Create("Vehicle");
    // The vehicle is a tank controller in both passes; the drive alone differs, so any difference
    // comes from the drive. The fort's drive has to replace the wired one before ReadyTank
    // initializes the vehicle.
    auto vehicle = testing::WireVehicle<TankController>(object, {.deathExplosion = deathExplosion_});
    if (fortDrive)
      vehicle->motionController =
          std::static_pointer_cast<VehicleMotionController>(object.AddComponent<FortMotionController>());
    ReadyTank(vehicle, {.id = "vehicle", .x = 10.0f, .team = 2, .actor = ActorType::Ai}, BattleServices());
    VehicleMotionController& drive = *vehicle->motionController.Get();
    ASSERT_EQ(drive.IsTankDrive(), !fortDrive);
    Frames(3);
    // Comparing bit patterns allows no rounding at all and even tells 0.0 from -0.0, which == does
    // not.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    // The -1 start values make it visible if SplinePlace leaves one of its three outputs
    // unwritten.
    float position = -1.0f, left = -1.0f, right = -1.0f;
    vehicle->SplinePlace(position, left, right);
    // A loose check that the drive really stands near x 10; without it, the exact comparisons
    // below could agree on a place that was never set.
    EXPECT_NEAR(drive.SplinePosition(), common_->MotionResolver->GetSplinePositionFromPositionX(10.0f), 0.5f);
    EXPECT_EQ(bits(vehicle->SplinePosition()), bits(drive.SplinePosition()));
    EXPECT_EQ(bits(position), bits(drive.SplinePosition()));
    EXPECT_EQ(bits(left), bits(drive.LeftBoundaryDistance()));
    EXPECT_EQ(bits(right), bits(drive.RightBoundaryDistance()));
    vehicle->Deinitialize();
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
