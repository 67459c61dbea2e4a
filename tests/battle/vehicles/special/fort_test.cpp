// The fort on the flat test ground: turrets lost with health after completed shots, one shot per
// living turret 0.2 s apart, its fatality's timing, and its AI's turn without turrets.

#include "battle/vehicles/special/fort.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/vehicles/ai/ai_configs.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "battle/contracts/weapons/damage.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/content.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "foundation/effects/collision_reporters.h"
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

class FortTest : public testing::TankFixture {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    engine::Random::Seed(17);
    flow_.SubscribeOnShotStarted([this](const weapons::ShotDataPtr& shot) {
      shots_.push_back(shot);
      shot_times_.push_back(engine::Time::GetTime());
    });
    feedback_.SubscribeOnCameraFatalityZoomRequested([this] { zoom_at_ = engine::Time::GetTime(); });
    deathExplosion_ = MakeDeathExplosion(1.5f);
    skinTemplate_ = engine::GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<RecordingSkin>()->gunHeight = 0.5f;
  }

  std::shared_ptr<FortController> Fort(int authored, int turretsCount, int health = 100) {
    auto& object = *engine::GameObject::Create("Fort");
    auto fort = testing::WireVehicle<FortController>(object, {.deathExplosion = deathExplosion_});
    for (int i = 0; i < authored; ++i) {
      auto turret = engine::GameObject::Create("Turret " + std::to_string(i), &object.GetTransform());
      turret->GetTransform().SetLocalPosition({static_cast<float>(i) - 1.5f, 2.0f, 0.0f});
      turret->AddComponent<foundation::CollisionReporter2D>();
      engine::GameObject::Create("Gun", &turret->GetTransform());
      fort->turrets.push_back(std::dynamic_pointer_cast<engine::Transform>(turret->GetTransform().shared_from_this()));
    }
    VehicleInitializationData init = BattleServices();
    init.SoundManager = &sounds_;
    ReadyTank(fort, {.id = "fort", .x = 10.0f, .team = 2, .actor = ActorType::Ai, .health = health}, init);
    fort->InitializeTurrets(turretsCount);
    return fort;
  }
  static void Damage(VehicleController& vehicle, int amount) {
    vehicle.ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, amount, amount));
  }

  std::shared_ptr<engine::GameObject> deathExplosion_;
  std::vector<weapons::ShotDataPtr> shots_;
  std::vector<double> shot_times_;
  double zoom_at_ = -1;
  RecordingSounds sounds_;
};

TEST_F(FortTest, TurretsFollowHealthAfterCompletedShotsTheLastFirstAPartOfASecondApart) {
  auto fort = Fort(4, 4);
  ASSERT_EQ(fort->TotalTurretsCount(), 4);
  Damage(*fort, 1);
  flow_.CompleteShot();
  EXPECT_EQ(fort->ActiveTurrets().size(), 4u) << "99 %: ceil(3.96) keeps all four";
  Damage(*fort, 59);
  EXPECT_EQ(fort->ActiveTurrets().size(), 4u) << "not at the moment of damage";
  engine::Transform* third = fort->turrets[2].Get();
  engine::Transform* fourth = fort->turrets[3].Get();
  flow_.CompleteShot();
  EXPECT_EQ(fort->TypedFlow()->CurrentStateAlias(), "turret_death_state");
  EXPECT_EQ(fort->ActiveTurrets().size(), 3u);
  EXPECT_FALSE(fourth->GetGameObject().IsActiveSelf()) << "the last one goes first";
  Frames(static_cast<int>(0.15 / weapons::testing::kStep));
  EXPECT_EQ(fort->ActiveTurrets().size(), 3u);
  Frames(static_cast<int>(0.1 / weapons::testing::kStep) + 1);
  EXPECT_EQ(fort->ActiveTurrets().size(), 2u);
  EXPECT_FALSE(third->GetGameObject().IsActiveSelf());
  // More kills than turrets are ignored.
  EXPECT_NE(fort->KillTurret(), nullptr);
  EXPECT_NE(fort->KillTurret(), nullptr);
  EXPECT_EQ(fort->KillTurret(), nullptr);
}

TEST_F(FortTest, MoreTurretsThanAuthoredUseAllAndNoneHidesThemAll) {
  EXPECT_EQ(Fort(3, 9)->TotalTurretsCount(), 3);
  auto none = Fort(3, 0);
  EXPECT_EQ(none->TotalTurretsCount(), 0);
  for (const auto& turret : none->turrets) EXPECT_FALSE(turret.Get()->GetGameObject().IsActiveSelf());
}

TEST_F(FortTest, ThreeTurretsFireThreeShotsAFifthOfASecondApartEachFromItsTurret) {
  auto fort = Fort(3, 3);
  fort->SetAim({-0.5f, 0.5f});
  fort->RequestShot();
  ASSERT_TRUE(fort->HasShootRequest);
  const double start = engine::Time::GetTime();
  fort->DoShot();
  Frames(static_cast<int>(0.6 / weapons::testing::kStep));
  ASSERT_EQ(shots_.size(), 3u);
  for (int i = 0; i < 3; ++i) {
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
  ASSERT_EQ(shots_.size(), 1u);
  fort->ApplyFatalDamage();
  fort->Kill();
  Frames(static_cast<int>(0.6 / weapons::testing::kStep));
  EXPECT_EQ(shots_.size(), 1u);
}

TEST_F(FortTest, AFortKilledOutsideAShotDiesFromIdleWithItsZoomAndFatalityOnTime) {
  auto fort = Fort(2, 2);
  ASSERT_EQ(fort->TypedFlow()->CurrentStateAlias(), "idle_state");
  int completed = 0;
  fort->Events().SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  fort->ApplyFatalDamage();
  const double start = engine::Time::GetTime();
  fort->Kill();
  EXPECT_EQ(fort->TypedFlow()->CurrentStateAlias(), "death_state");
  Frames(static_cast<int>(4.6 / weapons::testing::kStep));
  EXPECT_NEAR(zoom_at_ - start, 3.6, 0.03);
  EXPECT_EQ(fort->FatalitiesPlayed(), 0);
  Frames(static_cast<int>(0.2 / weapons::testing::kStep));
  EXPECT_EQ(fort->FatalitiesPlayed(), 1) << "4.7 s into its death";
  Frames(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(FortTest, InItsOwnSkinTheFortDarkensWithDamageTurnsItsGunsAndDiesOnlyWhenItsFatalityHasPlayed) {
  RegisterDuelComponents();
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
  const auto bodyRed = [&] {
    const int slot = skeleton->GetSkeletonData()->FindSlotIndex("body");
    return skeleton->GetSlotPoses().at(static_cast<std::size_t>(slot)).color.r;
  };
  const auto damageTime = [&] {
    const engine::TrackEntry* entry = skeleton->GetCurrent(FortController::DamageTrack);
    return entry != nullptr && entry->GetAnimationName() == "damage" ? entry->GetAnimationTime() : -1.0f;
  };
  Frames(1);
  EXPECT_FLOAT_EQ(bodyRed(), 1.0f);
  Frames(static_cast<int>(1.0 / weapons::testing::kStep));
  EXPECT_FLOAT_EQ(damageTime(), 0.0f) << "an unhurt fort holds its damage animation at the start";
  Damage(*fort, 50);
  Frames(1);
  EXPECT_NEAR(fort->DamageProgress(), 0.5f, 1e-5f);
  EXPECT_NEAR(bodyRed(), 1.0f - 0.38f * 0.5f, 1e-3f) << "half way to the damaged tint";
  Frames(static_cast<int>(2.0 / weapons::testing::kStep));
  EXPECT_GT(damageTime(), 0.4f) << "half the health lost: half of the one-second damage animation";
  EXPECT_LE(damageTime(), 0.5f) << "and never past it";
  fort->UpdateAim({-1.0f, 1.0f});
  for (engine::Transform* turret : fort->ActiveTurrets())
    EXPECT_NEAR(turret->Find("Gun")->GetRotation(), 135.0f, 1e-3f);
  int completed = 0;
  fort->Events().SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  fort->ApplyFatalDamage();
  fort->Kill();
  Frames(static_cast<int>(4.8 / weapons::testing::kStep));
  EXPECT_EQ(fort->FatalitiesPlayed(), 1);
  EXPECT_EQ(sounds_.played, std::vector<std::string>{"fort_destroying"});
  ASSERT_NE(skeleton->GetCurrent(0), nullptr);
  EXPECT_EQ(skeleton->GetCurrent(0)->GetAnimationName(), "fatality") << "the fatality takes the body over";
  EXPECT_EQ(completed, 0) << "the fatality animation is still playing";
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
  auto act = behaviour.Act({}, {});
  EXPECT_TRUE(act.IsCompletedSuccessfully());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fort->HasShootRequest);
}

// Each shipped fort hurts what it hits and can be hurt: a record without damage made a fort whose
// shells took nothing, and armour of the whole hit or more one that never died.
TEST(FortContentTest, TheGamesFortsHurtWhatTheyHitAndCanBeHurt) {
  const auto json =
      engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "settings/Balance/VehicleConfigs/Fort.json");
  ASSERT_TRUE(json.contains("Configs"));
  ASSERT_FALSE(json["Configs"].empty());
  for (const auto& [id, record] : json["Configs"].items()) {
    EXPECT_GT(record.value("BaseDmg", 0.0), 0.0) << id;
    EXPECT_LT(record.value("Armor", 1.0), 1.0) << id;
    EXPECT_GT(record.value("BaseHP", 0.0), 0.0) << id;
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
