// The content's tank skins with their shared effects, on tanks made from the controller template:
// dust behind the tracks while driving, smoke then fire as the health falls, a glow per active
// booster and ice while frozen, seen through the particle systems the real particle service runs.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/terrain/color_scheme.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"
#include "battle/vehicles/effects/level_effects.h"
#include "battle/vehicles/effects/freeze_overlay.h"
#include "battle/vehicles/effects/tank_skin_effects.h"
#include "battle/vehicles/skin/vehicle_skin.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "settings/boosters/booster_settings_container.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

// The particle service and updater the effects reach through the game's service facade.
class EffectServices : public foundation::CachedServicesContainer {
 public:
  // Both getters return null until SetUp fills the fields.
  std::shared_ptr<foundation::IParticleSystemsManager> ParticleSystemsManager() override { return particles; }
  std::shared_ptr<foundation::IUpdaterService> Updater() override { return updater; }
  std::shared_ptr<foundation::IParticleSystemsManager> particles;
  std::shared_ptr<foundation::IUpdaterService> updater;
};

// Each test runs once per skin name, so its expectations must hold for every skin in the list at
// the end.
class TankSkinEffectsTest : public testing::TankFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    // Templates and skeletons cached by earlier tests are dropped, so this test loads its own.
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    RegisterDuelComponents();
    // The battle's look: the dust takes its colours from here.
    scheme_ = terrain::ColorScheme::LoadFile(std::string(QM_CONTENT_DIR) + "/terrain/colour_schemes/green_meadow.json");
    particles_ = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    // Registration lets the updater drive the particles while frames run. TearDown must undo it
    // with the same object.
    updater_->Register(particles_);
    services_container_ = std::make_shared<EffectServices>();
    services_container_->particles = particles_;
    services_container_->updater = updater_;
    // The override is global and would outlast this test, so TearDown puts a bare container in its
    // place.
    foundation::CachedServices::OverrideServicesContainer(services_container_);
    services_ = DuelServices();

    DuelTankSpec look;
    look.id = "tank";
    look.skinTemplate = std::string("vehicles/skins/") + GetParam();
    look.startPosition = 0.5f;
    // The dust test relies on this facing: it decides which track is behind when driving forwards.
    look.direction = VehicleDirection::Right;
    look.team = 1;
    // The health test counts down from this value, so the two must be changed together.
    look.health = 300;
    look.weaponTemplates = {"weapons/arc_shell"};
    tank_ = BuildDuelTank(look, services_);
    skin_ = tank_->skinRoot->GetGameObject().GetComponentInChildren<VehicleSkinBase>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the skin and
    // its effects controller unchecked.
    ASSERT_NE(skin_, nullptr);
    ASSERT_NE(skin_->EffectsController(), nullptr);
  }

  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no tank. The tank is shut down
    // first, while the services it uses are still in place.
    if (tank_) tank_->Deinitialize();
    tank_.reset();
    engine::Tweens::KillAll();
    updater_->Unregister(particles_);
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    TankFixture::TearDown();
    engine::ClearTemplateCache();
  }

  // The one effect the skin registers under `id`.
  std::shared_ptr<BaseEffect> Effect(const std::string& id) const {
    // Expects exactly one effect per id. Callers use the result without a null check, so the id
    // must exist in every skin tested.
    auto effects = skin_->EffectsController()->GetEffectsById(id);
    EXPECT_EQ(effects.size(), 1u) << id;
    return effects.empty() ? nullptr : effects.front();
  }
  static engine::ParticleSystem& Root(const foundation::ParticleSystemWrapper& instance) {
    return *instance.GetRootSystem();
  }
  // Every live instance of the registered effects, by id.
  std::vector<std::string> Showing(const std::vector<std::string>& ids) const {
    // An effect counts as showing while it holds an instance. One that was stopped is left out
    // even if its last particles are still fading. The result follows the order of ids.
    std::vector<std::string> showing;
    for (const auto& id : ids)
      if (Effect(id)->CreatedEffect()) showing.push_back(id);
    return showing;
  }

  DuelTankServices services_;
  std::shared_ptr<foundation::ParticleSystemsManager> particles_;
  std::shared_ptr<EffectServices> services_container_;
  std::shared_ptr<TankController> tank_;
  std::shared_ptr<VehicleSkinBase> skin_;
};

TEST_P(TankSkinEffectsTest, DustRisesBehindTheTracksWhileDrivingInTheGroundsColourAndSettlesAtTheBrake) {
  // The effect expected for the drive direction, and the one on the other track that must stay
  // off.
  struct Drive {
    float direction;
    const char* dust;
    const char* idle;
  };
  // Facing right: forwards throws the dust off the left track, backwards off the right one.
  for (const Drive& drive :
       {Drive{1.0f, "Dust_Left_Effect", "Dust_Right_Effect"}, Drive{-1.0f, "Dust_Right_Effect", "Dust_Left_Effect"}}) {
    SCOPED_TRACE(drive.dust);
    ASSERT_TRUE(tank_->TryToStartMove(drive.direction));
    // Gives the tank time to enter its move state and the dust time to emit its first particles.
    Frames(20);
    ASSERT_EQ(tank_->TypedFlow()->CurrentStateAlias(), "move_state");
    EXPECT_FALSE(Effect(drive.idle)->CreatedEffect());
    // The test keeps its own pointer, so the instance can still be inspected once the effect has
    // let go of it.
    const auto dust = Effect(drive.dust)->CreatedEffect();
    ASSERT_TRUE(dust);
    engine::ParticleSystem& puff = Root(*dust);
    EXPECT_TRUE(puff.IsEmitting());
    ASSERT_GT(puff.GetParticleCount(), 0);
    EXPECT_EQ(puff.GetMain().startColor, scheme_.DustTankEffectDustColor());
    EXPECT_EQ(dust->GetSystems().size(), 2u);
    // Of the two systems the root is the dust puff; the other one takes the rock colour.
    for (const auto& system : dust->GetSystems())
      if (system.get() != &puff) {
        EXPECT_EQ(system->GetMain().startColor, scheme_.DustTankEffectRockColor());
      }
    // The puffs come off the track's end: behind the hull's centre, low, and in the world.
    const float centre = tank_->GetTransform().GetPosition().x;
    const float track = dust->GetTransform().GetPosition().x;
    // The distance is taken without its sign because the trailing side changes with the drive
    // direction.
    EXPECT_GT(std::abs(track - centre), 0.6f);
    EXPECT_LT(dust->GetTransform().GetPosition().y - tank_->GetTransform().GetPosition().y, 0.5f);

    tank_->FinishMove();
    Frames(1);
    EXPECT_FALSE(Effect(drive.dust)->CreatedEffect()) << "the brake let the dust go";
    // Emission stops at the brake, but the instance stays until the particles already in the air
    // are gone.
    EXPECT_FALSE(puff.IsEmitting());
    // Also brings the tank back to idle, from which the second pass starts in the other direction.
    Frames(60);
    EXPECT_EQ(tank_->TypedFlow()->CurrentStateAlias(), "idle_state");
    EXPECT_FALSE(dust->GetGameObject().IsActiveInHierarchy()) << "the settled dust went back to its pool";
  }
}

TEST_P(TankSkinEffectsTest, SmokeThenFireAsTheHealthFallsAndNoneOnceHealed) {
  struct Step {
    int health;
    std::vector<std::string> showing;
  };
  // Smoke and fire are checked together, so a step that expects one of them also proves the other
  // is off.
  const std::vector<std::string> ids{"Smoke_Effect", "Burn_Effect"};
  int health = 300;
  std::shared_ptr<foundation::ParticleSystemWrapper> smoke;
  // Out of 300 health, 180 is 60% and shows nothing, 120 and 100 show smoke, and 60, which is 20%,
  // shows fire alone. Healing to 240 ends both.
  for (const Step& step : {Step{180, {}}, Step{120, {"Smoke_Effect"}}, Step{100, {"Smoke_Effect"}},
                           Step{60, {"Burn_Effect"}}, Step{240, {}}}) {
    SCOPED_TRACE(step.health);
    // Steps are absolute values turned into differences: 300 to 180 is 120 damage, and 60 to 240
    // is 180 healing.
    if (step.health < health)
      tank_->ApplyDamage(
          std::make_shared<weapons::DamageData>("", nullptr, health - step.health, health - step.health));
    else
      tank_->Heal(step.health - health);
    health = step.health;
    // Damage and healing must arrive unchanged, or the later steps would test other health values
    // than they name.
    ASSERT_EQ(tank_->CurrentHealthPoints(), health);
    Frames(15);
    EXPECT_EQ(Showing(ids), step.showing);
    for (const auto& id : step.showing) {
      const auto instance = Effect(id)->CreatedEffect();
      EXPECT_TRUE(Root(*instance).IsEmitting()) << id;
      EXPECT_GT(Root(*instance).GetParticleCount(), 0) << id;
      // Over the hull, moving with it.
      EXPECT_GT(instance->GetTransform().GetPosition().y, tank_->GetTransform().GetPosition().y + 0.5f) << id;
    }
    // Kept from the step where smoke first shows, because the effect no longer gives access to
    // this instance once fire has replaced it.
    if (step.health == 120) smoke = Effect("Smoke_Effect")->CreatedEffect();
  }
  ASSERT_TRUE(smoke);
  EXPECT_FALSE(smoke->GetGameObject().IsActiveInHierarchy()) << "the fire killed the smoke at once";
}

TEST_P(TankSkinEffectsTest, EachActiveBoosterGlowsUntilItIsSwitchedOff) {
  BoosterComponentsImplementor* boosters = tank_->BoosterImplementor();
  ASSERT_NE(boosters, nullptr);
  // The skin registers each glow under the booster's own id, so one string serves for both the
  // booster and the effect.
  for (const char* id : {"heal_booster", "protect_booster", "damage_booster"}) {
    SCOPED_TRACE(id);
    settings::ExternalBoosterSettings booster;
    booster.SetId(id);
    booster.MultiplierJson = 0.1f;
    boosters->ActivateBooster(booster, nullptr);
    Frames(10);
    const auto glow = Effect(id)->CreatedEffect();
    ASSERT_TRUE(glow);
    EXPECT_TRUE(Root(*glow).IsEmitting());
    EXPECT_TRUE(glow->IsAlive());
    EXPECT_TRUE(glow->GetTransform().IsChildOf(tank_->GetTransform())) << "the glow stays on the tank";

    boosters->DeactivateBooster(booster);
    // No frame runs in between: the effect gives up its instance within the call, and only the
    // glow itself lives on.
    EXPECT_FALSE(Effect(id)->CreatedEffect());
    EXPECT_FALSE(Root(*glow).IsEmitting());
    Frames(2);
    EXPECT_TRUE(glow->GetGameObject().IsActiveInHierarchy()) << "the glow fades rather than vanishing";
    // Time for the remaining particles to die, after which the instance is switched off.
    Frames(100);
    EXPECT_FALSE(glow->GetGameObject().IsActiveInHierarchy());
  }
}

TEST_P(TankSkinEffectsTest, IceCoversTheTankExactlyWhileItsMovementIsBlocked) {
  // The ice is not looked up among the registered effects but found as a component below the skin.
  const auto controller = skin_->GetGameObject().GetComponentInChildren<FreezeOverlayController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->Overlay(), nullptr);
  engine::GameObject* overlay = &controller->Overlay()->GetGameObject();
  const auto ice = overlay->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_NE(ice, nullptr);
  // A few frames pass first, so that ice starting by itself would be noticed.
  Frames(5);
  EXPECT_FALSE(ice->IsAlive()) << "no ice before the frost";

  // The block is set directly on the tank, with no weapon or booster involved: the flag alone must
  // bring the ice.
  tank_->SetIsMovementBlocked(true);
  Frames(10);
  EXPECT_TRUE(ice->IsEmitting());
  EXPECT_GT(ice->GetParticleCount(), 0);
  const engine::Vector3 at = overlay->GetTransform().GetPosition(), tank = tank_->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, tank.x, 0.01f);
  EXPECT_NEAR(at.y, tank.y, 0.01f);

  tank_->SetIsMovementBlocked(false);
  // Checked without running a frame. Not being alive means that no particles remain either, unlike
  // the dust and the glows, which fade out.
  EXPECT_FALSE(ice->IsAlive()) << "the thaw clears the ice at once";
}

// Tools and headless runs without a particle service show no effects; the vehicle's moves and hits
// must not fail over it.
TEST(TankSkinEffectWithoutParticlesTest, SpawnsNothingAndDoesNotFail) {
  // This test has no fixture, so it resets the scene itself, here and again at the end.
  engine::SceneManager::Reset();
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  // The rest proves nothing if a particle service is present, so the test stops here in that case.
  ASSERT_EQ(foundation::CachedServices::ParticleSystemsManager(), nullptr);
  auto effectTemplate = engine::GameObject::CreateDetached("Smoke");
  auto wrapper = effectTemplate->AddComponent<foundation::ParticleSystemWrapper>();
  wrapper->SetRootSystem(effectTemplate->AddComponent<engine::ParticleSystem>());
  auto object = engine::GameObject::Create("Vehicle");
  auto effect = object->AddComponent<TankSkinRootEffect>();
  effect->SetEffectId("Smoke_Effect");
  effect->SetEffectTemplate(wrapper);
  // The pointer shares ownership of the object but points at its transform, so the transform stays
  // valid as long as the effect holds it.
  effect->SetEffectTransform(std::shared_ptr<engine::Transform>(object, &object->GetTransform()));
  EXPECT_NO_THROW(effect->Spawn());
  EXPECT_FALSE(effect->CreatedEffect());
  // Stop has to cope with a Spawn that created no instance.
  EXPECT_NO_THROW(effect->Stop());
  engine::SceneManager::Reset();
}

// A skin added here must register the dust, smoke, fire and booster effects under the ids used
// above, and carry a freeze overlay.
INSTANTIATE_TEST_SUITE_P(Skins, TankSkinEffectsTest,
                         ::testing::Values("tank_bruno_skin", "tank_goliath_skin", "tank_stinger_skin",
                                           "tank_vask_skin"));

}  // namespace
}  // namespace quillmoor::vehicles
