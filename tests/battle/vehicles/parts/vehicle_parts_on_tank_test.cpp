// The small parts on a prepared tank over the battle's real hubs and ground: the damage numbers of
// a hit, the health effects, the pointer from preparation to teardown and the death explosion made
// through the template's explosion wrapper.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../weapons/shots/shots_test_support.h"
#include "battle/level/anchors.h"
#include "battle/level/damage_announcers.h"
#include "battle/level/feedback_events.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/effects/health_dependent_effects.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/vehicles/parts/explosion_controller.h"
#include "battle/vehicles/parts/register_vehicle_parts.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/core/frame_loop.h"
#include "engine/render/text_renderer.h"
#include "engine/tween/tween.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::vehicles {
namespace {

using engine::GameObject;
using engine::Vector3;
using weapons::testing::kStep;

// A skin with a pointer anchor 2 above its origin that records the effects asked of it.
class PartsSkin final : public engine::Component, public IControllerSkin, public ISkinEffects {
 public:
  PartsSkin() { deathConfig.hasGrave = false; }
  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<PartsSkin>(*this); }

  VehicleDirection Direction() const override { return direction; }
  void SetDirection(VehicleDirection value) override { direction = value; }
  void TurnMuzzle(engine::Vector2) override {}
  engine::Transform* WeaponSpawnAnchor() const override { return nullptr; }
  engine::Transform* PointerAnchor() const override { return GetTransform().Find("PointerAnchor"); }
  engine::Collider2D* Collider() const override { return nullptr; }
  void ReportCollisionsTo(const std::shared_ptr<engine::Component>&) override {}
  std::shared_ptr<GameObject> ExplosionTemplate() const override { return nullptr; }
  const VehicleDeathConfig* DeathConfig() const override { return &deathConfig; }
  void PlayIdleAnimation() override {}
  void PlayMoveAnimation() override {}
  void PlayStopAnimation(MovementDirection) override {}
  void PlayShootAnimation() override {}
  void Bounce() override {}
  void Shake(int, int) override {}
  void ResetShake() override {}
  void SetFrozen(bool) override {}
  void SetVisible(bool) override {}
  void Deinitialize() override {}

  void SpawnEffects(const std::string& id) override { effects.push_back("spawn " + id); }
  void StopEffects(const std::string& id) override { effects.push_back("stop " + id); }
  void KillEffects(const std::string& id) override { effects.push_back("kill " + id); }

  VehicleDirection direction = VehicleDirection::Right;
  VehicleDeathConfig deathConfig;
  std::vector<std::string> effects;
};

class SilentTrajectory final : public BaseAimTrajectory {
 protected:
  void UpdateTrajectory(float) override {}
  void HideCompletely() override {}
};

class PartsTankSettings final : public settings::ExternalGameSettingsService {
 public:
  PartsTankSettings() {
    tank.SpeedJson = 4.0f;
    tank.StartFuelAmountJson = 1.0f;
    tank.FuelReductionRatioJson = 1.0f;
    tank.BaseTankHealthJson = 100;
    tank.ArmorMultiplierJson = 0.0f;
  }
  const settings::ExternalTankConfig& GetTankConfig(const std::string&, bool) override { return tank; }
  settings::ExternalTankConfig tank;
};

constexpr float kPointerDepth = -4.0f;

class VehiclePartsOnTankTest : public weapons::testing::ShotPipelineTest {
 protected:
  void SetUp() override {
    ShotPipelineTest::SetUp();
    RegisterVehiclePartsComponents();
    engine::Tweens::KillAll();
    engine::FrameLoop::ResetAccumulator();
    update_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::Update, 0, [this] {
      updater_->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
    });
    fixed_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::FixedUpdate, 0, [this] {
      updater_->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
    });
    anchors_.Register(level::AnchorType::UnderUi, kPointerDepth);
    anchors_.Register(level::AnchorType::Vehicle, 0.0f);
    common_ = std::make_shared<VehicleCommonData>();
    common_->MotionBounds = terrain_->BoundsHolder()->LevelBounds();
    common_->MotionResolver = &terrain_->GetMotionResolver();
    common_->LevelRoot = &level_->GetTransform();
    skinTemplate_ = GameObject::CreateDetached("Skin");
    skinTemplate_->AddComponent<PartsSkin>()->deathConfig.ExplosionOffset = {0.5f, 0.7f};
    GameObject::Create("PointerAnchor", &skinTemplate_->GetTransform())
        ->GetTransform()
        .SetLocalPosition({0.0f, 2.0f, 0.0f});
    // The death explosion as content makes it: the wrapper on top, the blast on a child off centre,
    // so that only the wrapper's placement puts the crater at the tank plus the offset.
    deathTemplate_ = GameObject::CreateDetached("Death Explosion");
    auto wrapper = deathTemplate_->AddComponent<ExplosionController>();
    auto blast = GameObject::Create("Blast", &deathTemplate_->GetTransform());
    blast->GetTransform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    auto indent = blast->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
    indent->SetRadius(1.0f);
    auto explosion = blast->AddComponent<terrain::Explosion>();
    explosion->indent = indent;
    wrapper->explosion = explosion;
  }

  void TearDown() override {
    if (tank_) tank_->Deinitialize();
    tank_.reset();
    engine::Tweens::KillAll();
    engine::FrameLoop::RemoveHook(update_hook_);
    engine::FrameLoop::RemoveHook(fixed_hook_);
    engine::FrameLoop::ResetAccumulator();
    ShotPipelineTest::TearDown();
  }

  // A tank wired as its controller template wires it, with the pointer, the damage numbers and
  // the impacts helper on children, prepared and initialized at ground x 0.
  void MakeTank() {
    auto object = GameObject::Create("Tank");
    object->AddComponent<terrain::SplinePathMotion>();
    object->AddComponent<terrain::SplinePathComplexRotation>();
    auto motion = object->AddComponent<TankMotionController>();
    auto inventories = object->AddComponent<WeaponsInventoriesContainer>();
    inventories->Inventories().push_back({InventoryType::Static, object->AddComponent<StaticInventory>()});
    auto aim = GameObject::Create("Aim", &object->GetTransform());
    auto trajectories = aim->AddComponent<AimTrajectoriesContainer>();
    std::vector<TrajectoryByType> pairs;
    pairs.push_back(
        {TrajectoryViewType::Dotty, aim->AddComponent<DottyAimHandler>(), aim->AddComponent<SilentTrajectory>()});
    trajectories->SetTrajectories(std::move(pairs));
    auto pointerObject = GameObject::Create("Pointer", &object->GetTransform());
    pointer_ = pointerObject->AddComponent<VehiclePointerController>();
    auto announcersObject = GameObject::Create("Announcers", &object->GetTransform());
    announcersObject->GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    announcers_ = announcersObject->AddComponent<level::DamageAnnouncersManager>();
    auto impacts = GameObject::Create("Impacts", &object->GetTransform());
    healthEffects_ = impacts->AddComponent<HealthDependentEffectsController>();
    healthEffects_->SetEntries({{0.5f, "smoke"}});
    auto impactsHelper = impacts->AddComponent<VehicleImpactsHelper>();
    impactsHelper->healthDependentEffectsController = healthEffects_;

    tank_ = object->AddComponent<TankController>();
    tank_->aimTrajectoriesContainer = trajectories;
    tank_->weaponsInventoriesContainer = inventories;
    tank_->motionController = std::static_pointer_cast<VehicleMotionController>(motion);
    tank_->fuelController = object->AddComponent<VehicleFuelController>();
    auto push = object->AddComponent<VehiclePushController>();
    push->targetCastLayer = 1u;
    tank_->pushController = push;
    tank_->pushReceiver = object->AddComponent<VehiclePushReceiver>();
    tank_->damageReceiver = object->AddComponent<VehicleDamageReceiver>();
    tank_->explosionTemplate = deathTemplate_;
    tank_->pointerController = pointer_;
    tank_->damageAnnouncersManager = announcers_;
    tank_->impactsHelper = impactsHelper;

    auto config =
        std::make_shared<TankConfig>(VehicleConfigFields{.id = "parts"}, TankConfigAssets{}, InventoryType::Static);
    config->SetSettingsService(&tank_settings_);
    auto data = std::make_shared<TankData>();
    data->Id = "parts";
    data->StartPosition = 0.5f;
    data->Direction = VehicleDirection::Right;
    data->CommonData = common_;
    data->SkinTemplate = skinTemplate_;
    data->SetConfig(config);
    data->SetBaseParameters(100, 100, nullptr);
    data->SetMultipliers(std::nullopt, 0.0f, std::nullopt);
    auto weaponConfig = std::make_shared<weapons::WeaponConfig>("cannon", "cannon", "", "");
    weaponConfig->SetSettingsService(settings_.get());
    data->SetWeapons({std::make_shared<weapons::WeaponData>(
        weaponConfig, std::make_shared<weapons::WeaponAssets>(Template("arc_shell")->GetGameObjectPtr()), nullptr)});

    VehicleInitializationData init;
    init.LevelFlowEvents = &flow_;
    init.FeedbackEvents = &feedback_;
    init.TerrainEvents = &terrain_events_;
    init.ColorScheme = &scheme_;
    init.Anchors = &anchors_;
    init.Updater = updater_;
    tank_->Prepare(1, 0, ActorType::Ai, data, init, {});
    tank_->Initialize();
    engine::PhysicsWorld::SyncTransforms();
  }

  PartsSkin& Skin() const { return dynamic_cast<PartsSkin&>(*tank_->CurrentSkin()); }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(kStep);
  }

  static void Damage(VehicleController& tank, int amount) {
    tank.ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, amount, amount));
  }

  PartsTankSettings tank_settings_;
  level::FeedbackEvents feedback_;
  level::AnchorsContainer anchors_;
  std::shared_ptr<VehicleCommonData> common_;
  std::shared_ptr<GameObject> skinTemplate_;
  std::shared_ptr<GameObject> deathTemplate_;
  std::shared_ptr<TankController> tank_;
  std::shared_ptr<VehiclePointerController> pointer_;
  std::shared_ptr<level::DamageAnnouncersManager> announcers_;
  std::shared_ptr<HealthDependentEffectsController> healthEffects_;
  int update_hook_ = 0;
  int fixed_hook_ = 0;
};

TEST_F(VehiclePartsOnTankTest, AHitAnnouncesItsDamageWhereTheAnnouncersStandAndShowsTheHealthEffects) {
  MakeTank();
  Damage(*tank_, 30);
  ASSERT_EQ(announcers_->ShownTexts().size(), 1u);
  const engine::TextRenderer& number = *announcers_->ShownTexts().front();
  EXPECT_EQ(number.GetText(), "-30");
  const Vector3 shownAt = number.GetTransform().GetPosition();
  const Vector3 announcersAt = announcers_->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(shownAt.x, announcersAt.x);
  EXPECT_FLOAT_EQ(shownAt.y, announcersAt.y);
  EXPECT_EQ(number.GetTransform().GetParent(), &level_->GetTransform()) << "numbers live under the level root";
  EXPECT_TRUE(Skin().effects.empty()) << "70 of 100 is above the smoke's threshold";

  Damage(*tank_, 30);
  EXPECT_EQ(announcers_->ShownTexts().size(), 2u);
  EXPECT_EQ(Skin().effects, (std::vector<std::string>{"kill smoke", "spawn smoke"}));

  // A heal shows no number and puts the effects back for the new health.
  Skin().effects.clear();
  tank_->Heal(50);
  EXPECT_EQ(announcers_->ShownTexts().size(), 2u);
  EXPECT_EQ(Skin().effects, (std::vector<std::string>{"kill smoke"}));
  EXPECT_FALSE(healthEffects_->IsShowing());
}

TEST_F(VehiclePartsOnTankTest, PointerWaitsHiddenAtTheSkinsAnchorAndTeardownHidesItAndClearsTheNumbers) {
  MakeTank();
  EXPECT_FALSE(pointer_->IsShown());
  const Vector3 anchor = Skin().PointerAnchor()->GetPosition();
  const Vector3 placed = pointer_->GetTransform().GetPosition();
  EXPECT_NEAR(placed.x, anchor.x, 1e-4f);
  EXPECT_NEAR(placed.y, anchor.y, 1e-4f);
  EXPECT_EQ(tank_->PointerController(), pointer_.get());

  pointer_->Enable();
  EXPECT_TRUE(pointer_->IsShown());
  EXPECT_FLOAT_EQ(pointer_->GetTransform().GetPosition().z, kPointerDepth);
  Damage(*tank_, 10);
  ASSERT_EQ(announcers_->ShownTexts().size(), 1u);

  tank_->Deinitialize();
  EXPECT_FALSE(pointer_->IsShown());
  EXPECT_TRUE(announcers_->ShownTexts().empty());
  EXPECT_EQ(announcers_->PooledCount(), 0);
  Frames(1);
  for (int i = 0; i < level_->GetChildCount(); ++i)
    EXPECT_NE(level_->GetChild(i).GetName(), "Damage Announcer") << "a number outlived its tank";
}

TEST_F(VehiclePartsOnTankTest, TheDeathHidesThePointerAndBlastsAtTheTankPlusItsOffsetThroughTheWrapper) {
  MakeTank();
  pointer_->Enable();
  const Vector3 at = tank_->GetTransform().GetPosition();
  int completed = 0;
  tank_->ReadOnlyVehicleEvents().SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  tank_->ApplyFatalDamage();
  ASSERT_TRUE(tank_->IsReadyToDie());
  tank_->Kill();
  EXPECT_TRUE(pointer_->IsShown()) << "shown until the explosion";

  explosions_.clear();
  const int delayFrames = static_cast<int>(Skin().deathConfig.deadTankExplosionDelay / kStep) + 5;
  Frames(delayFrames);
  EXPECT_FALSE(pointer_->IsShown());
  ASSERT_EQ(explosions_.size(), 1u);
  EXPECT_NEAR(explosions_.front().x, at.x + 0.5f, 1e-3f);
  EXPECT_NEAR(explosions_.front().y, at.y + 0.7f, 1e-3f);
  Frames(2);
  EXPECT_EQ(completed, 1);
  for (int i = 0; i < level_->GetChildCount(); ++i)
    EXPECT_EQ(level_->GetChild(i).GetName().find("Death Explosion"), std::string::npos)
        << "the explosion's object is gone once the blast is done";
}

}  // namespace
}  // namespace quillmoor::vehicles
