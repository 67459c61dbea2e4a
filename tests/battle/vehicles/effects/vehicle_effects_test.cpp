/*
 * Checks how a vehicle's visual effects are started, stopped and recycled, from single effects up
 * to the controllers that drive them. The scene tests share a fixture that puts a real particle
 * manager and updater behind the global service facade, so live instances can be counted and
 * frames are advanced by hand through CustomUpdate. The health and booster tests work on a
 * detached object instead, with a recording skin whose call list is compared. The freeze overlay
 * tests compare the transform of a copied overlay with the vehicle's as frames pass and frost
 * comes and goes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/effects/level_effects.h"
#include "battle/vehicles/effects/booster_effects_controller.h"
#include "battle/vehicles/effects/effect_exceptions.h"
#include "battle/vehicles/effects/freeze_overlay.h"
#include "battle/vehicles/effects/health_dependent_effects.h"
#include "battle/vehicles/effects/register_effects_components.h"
#include "battle/vehicles/effects/tank_skin_effects.h"
#include "engine/core/math_smooth.h"
#include "engine/core/time.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "framework/pools/pool_manager.h"
#include "settings/boosters/booster_settings_container.h"

namespace quillmoor::vehicles {
namespace {

using engine::GameObject;
using engine::Vector3;
using foundation::ParticleSystemWrapper;

// The real particle service and updater, reached through the game's service facade.
class TestServices : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<foundation::IParticleSystemsManager> ParticleSystemsManager() override { return particles; }
  std::shared_ptr<foundation::IUpdaterService> Updater() override { return updater; }
  // Empty until SetUp puts the fixture's manager here. The updater below exists from construction
  // and is held as its concrete type, through which the tests tick frames and read the listener
  // count.
  std::shared_ptr<foundation::IParticleSystemsManager> particles;
  std::shared_ptr<foundation::UpdaterService> updater = std::make_shared<foundation::UpdaterService>();
};

// Gives each test a vehicle with an effect registry on it and one shared particle template. Scene,
// time, pools and the service facade are process-wide, so they are reset around every test and not
// just created anew.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leftovers of an earlier test are cleared first, so the objects built below cannot meet them.
    // Component types are registered before any object is created.
    engine::SceneManager::Reset();
    engine::Time::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    engine::RegisterRenderComponents();
    foundation::RegisterEffectComponents();
    RegisterEffectsComponents();
    manager_ = GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    services_ = std::make_shared<TestServices>();
    services_->particles = manager_;
    // From here on, code that asks the facade gets this test's manager and updater. The manager is
    // put into the container before the container is published.
    foundation::CachedServices::OverrideServicesContainer(services_);
    template_ = MakeTemplate("Smoke");
    vehicle_ = GameObject::Create("Vehicle");
    registry_ = vehicle_->AddComponent<LevelEffectsController>();
  }
  void TearDown() override {
    // Puts a plain container in place first, so the facade no longer hands out this test's manager
    // and updater while pools and scene are reset.
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }

  std::shared_ptr<ParticleSystemWrapper> MakeTemplate(const std::string& name) {
    // The template is detached and not part of the scene; the fixture's vector keeps its object
    // alive for the whole test, whatever the caller does with the returned wrapper.
    auto object = templates_.emplace_back(GameObject::CreateDetached(name));
    auto system = object->AddComponent<engine::ParticleSystem>();
    system->GetMain().looping = true;
    auto wrapper = object->AddComponent<ParticleSystemWrapper>();
    wrapper->SetRootSystem(system);
    // Infinite as well as looping, so the instances a test counts end through a stop or a kill and
    // not by running out.
    wrapper->SetInfinite(true);
    return wrapper;
  }

  // Adds a child of the vehicle that carries the effect and is also the place it spawns at. Tests
  // that look effects up by id add them before FillContainer, which gathers them into the
  // registry.
  template <class T>
  std::shared_ptr<T> AddEffect(const std::string& id, const std::string& childName) {
    auto child = GameObject::Create(childName, &vehicle_->GetTransform());
    auto effect = child->AddComponent<T>();
    effect->SetEffectId(id);
    effect->SetEffectTemplate(template_);
    // The aliasing constructor makes a pointer to the transform that shares ownership of the
    // child, so whoever holds it keeps the whole child object alive.
    effect->SetEffectTransform(std::shared_ptr<engine::Transform>(child, &child->GetTransform()));
    return effect;
  }

  // Counts what the particle manager still holds, including instances an effect has let go of but
  // that are still playing out. The number can therefore exceed that of the effects with a
  // CreatedEffect.
  std::size_t LiveEffects() const { return manager_->GetActiveParticleSystems().size(); }

  std::shared_ptr<foundation::ParticleSystemsManager> manager_;
  std::shared_ptr<TestServices> services_;
  std::vector<std::shared_ptr<GameObject>> templates_;
  std::shared_ptr<ParticleSystemWrapper> template_;
  std::shared_ptr<GameObject> vehicle_;
  std::shared_ptr<LevelEffectsController> registry_;
};

TEST_F(EffectsTest, EffectsOfOneIdSpawnStopAndKillTogether) {
  auto first = AddEffect<TankSkinRootEffect>("Smoke_Effect", "A");
  auto other = AddEffect<TankSkinRootEffect>("Burn_Effect", "B");
  auto second = AddEffect<TankSkinRootEffect>("Smoke_Effect", "C");
  registry_->FillContainer();
  ASSERT_EQ(registry_->LevelBaseEffects().size(), 3u);
  const auto smoke = registry_->GetEffectsById("Smoke_Effect");
  ASSERT_EQ(smoke.size(), 2u);
  // The lookup keeps the order in which the children were added: A, then C, with B left out
  // because its id differs.
  EXPECT_EQ(smoke[0], first);
  EXPECT_EQ(smoke[1], second);

  registry_->SpawnEffects("Smoke_Effect");
  ASSERT_TRUE(first->CreatedEffect() && second->CreatedEffect());
  EXPECT_FALSE(other->CreatedEffect());
  EXPECT_EQ(LiveEffects(), 2u);
  // A second spawn plays the living instance again instead of making another.
  const auto instance = first->CreatedEffect();
  registry_->SpawnEffects("Smoke_Effect");
  EXPECT_EQ(first->CreatedEffect(), instance);
  EXPECT_EQ(LiveEffects(), 2u);

  // Stopping lets the particles play out (still with the service); killing returns them at once.
  registry_->StopEffects("Smoke_Effect");
  EXPECT_FALSE(first->CreatedEffect());
  EXPECT_EQ(LiveEffects(), 2u);
  registry_->SpawnEffects("Smoke_Effect");
  // The two stopped instances are still playing and two new ones join them, 2 + 2 = 4. The kill
  // that follows reaches only the two current ones, which leaves 2.
  EXPECT_EQ(LiveEffects(), 4u);
  registry_->KillEffects("Smoke_Effect");
  EXPECT_FALSE(second->CreatedEffect());
  EXPECT_EQ(LiveEffects(), 2u);

  registry_->SpawnEffects("Destroy_Effect");  // an id without effects: nothing
  // EXPECT_THROW would check the type alone; the catch compares the message too, and ADD_FAILURE
  // reports the case in which nothing is thrown.
  try {
    registry_->SpawnEffects(std::string());
    ADD_FAILURE() << "empty id accepted";
  } catch (const BaseEffectException& error) {
    EXPECT_STREQ(error.what(), "Wrong effect type - ");
  }
}

// One effect can have two instances alive: a stopped one playing out and the current one. Both
// report their end to the same effect, which may drop its instance only when the one that ended is
// the current one.
TEST_F(EffectsTest, AnOldInstanceFinishingLateDoesNotStopTheNewOne) {
  auto effect = AddEffect<TankSkinRootEffect>("Smoke_Effect", "A");
  effect->Spawn();
  const auto old = effect->CreatedEffect();
  effect->Stop();
  effect->Spawn();
  const auto current = effect->CreatedEffect();
  ASSERT_NE(current, old);
  manager_->Kill(old);  // the old one is recycled: its finish callback runs
  EXPECT_EQ(effect->CreatedEffect(), current);
  manager_->Kill(current);  // the current one finishing stops the effect
  EXPECT_FALSE(effect->CreatedEffect());
}

TEST_F(EffectsTest, AnchorEffectStaysWhereItWasSpawnedAndRootEffectFollows) {
  level::AnchorsContainer anchors;
  anchors.Register(level::AnchorType::UnderTerrain, 4.0f);
  auto dust = AddEffect<TankSkinAnchorEffect>("Dust_Left_Effect", "DustAnchor");
  auto smoke = AddEffect<TankSkinRootEffect>("Smoke_Effect", "SmokeRoot");
  auto glow = AddEffect<TankSkinBoosterEffect>("heal_booster", "Glow");
  glow->SetIsRotationReset(true);
  registry_->FillContainer();
  // The anchors reach the dust effect through the registry; the z of 4 checked below is the depth
  // registered for UnderTerrain.
  registry_->Initialize(nullptr, &anchors);
  // Moved before spawning, so the spawn place (x = 5) differs from both the origin and the later
  // place (x = 9). The 30 degrees give the glow's rotation reset something to cancel.
  vehicle_->GetTransform().SetPositionAndRotation({5.0f, 1.0f, 0.0f}, 30.0f);

  registry_->SpawnEffects("Dust_Left_Effect");
  registry_->SpawnEffects("Smoke_Effect");
  registry_->SpawnEffects("heal_booster");
  EXPECT_FLOAT_EQ(dust->EffectTransform()->GetPosition().z, 4.0f);  // moved to its depth layer
  EXPECT_NEAR(glow->CreatedEffect()->GetTransform().GetRotation(), 0.0f, 1e-4f);

  vehicle_->GetTransform().SetPosition({9.0f, 1.0f, 0.0f});
  const Vector3 dustPlace = dust->CreatedEffect()->GetTransform().GetPosition();
  const Vector3 smokePlace = smoke->CreatedEffect()->GetTransform().GetPosition();
  // The dust instance keeps the 5 it was spawned at, while the smoke instance has gone along to 9
  // without being spawned again.
  EXPECT_NEAR(dustPlace.x, 5.0f, 1e-4f);
  EXPECT_NEAR(smokePlace.x, 9.0f, 1e-4f);
}

TEST_F(EffectsTest, SpawnWithParticlesSwitchedOffFails) {
  auto effect = AddEffect<TankSkinRootEffect>("Burn_Effect", "A");
  // With spawning switched off the manager gives no instance, and the effect must report that with
  // an exception instead of carrying on without one.
  manager_->SetParticlesSpawnEnabled(false);
  try {
    effect->Spawn();
    ADD_FAILURE() << "spawn succeeded";
  } catch (const TankSkinEffectException& error) {
    EXPECT_STREQ(error.what(), "Effect can not be spawn");
  }
}

// Records what the controllers ask of the skin.
class RecordingSkin : public ISkinEffects {
 public:
  void SpawnEffects(const std::string& id) override { calls.push_back("spawn " + id); }
  void StopEffects(const std::string& id) override { calls.push_back("stop " + id); }
  void KillEffects(const std::string& id) override { calls.push_back("kill " + id); }
  // Kept in call order, each entry being the verb, a space and the id, so a single comparison
  // covers what was asked, for which id and in which order.
  std::vector<std::string> calls;
};

TEST(HealthDependentEffectsTest, TheFirstThresholdAboveTheHealthWins) {
  auto object = GameObject::CreateDetached("Vehicle");
  auto controller = object->AddComponent<HealthDependentEffectsController>();
  // Thresholds are fractions of the maximum health, given in ascending order, and the first one
  // above the current fraction is taken. Health 20 of 100 is 0.2, below both, and gets
  // Burn_Effect; 50 is 0.5, not below 0.3 but below 0.6, and gets Smoke_Effect.
  controller->SetEntries({{0.3f, "Burn_Effect"}, {0.6f, "Smoke_Effect"}});
  RecordingSkin skin;
  controller->Initialize(&skin);

  using Calls = std::vector<std::string>;
  // A change kills the effects of both entries, in entry order, whichever was showing, and only
  // then spawns the new one.
  const Calls swapTo = {"kill Burn_Effect", "kill Smoke_Effect"};
  auto then = [&](const std::string& id) {
    Calls calls = swapTo;
    calls.push_back("spawn " + id);
    return calls;
  };
  struct Step {
    float health;
    bool heal;
    Calls expected;
    bool showing;
  };
  // The steps run on one controller and build on each other, so their order matters: the first and
  // the last expect no kills because nothing is showing when they begin.
  const Step steps[] = {
      {70.0f, false, {}, false},                   // above every threshold: nothing
      {50.0f, false, then("Smoke_Effect"), true},  // below 60 %: smoke
      {45.0f, false, then("Smoke_Effect"), true},  // damaged again: smoke anew
      {20.0f, false, then("Burn_Effect"), true},   // below 30 %: fire, smoke killed
      {80.0f, true, swapTo, false},                // healed above: everything killed
      {60.0f, false, {}, false},                   // exactly at a threshold: not below it
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.health);
    skin.calls.clear();
    // A heal clears the effects before the new health is looked at. Both calls together must yield
    // one round of kills and no spawn, as 0.8 is above both thresholds.
    if (step.heal) controller->KillEffects();
    controller->TryShowEffects(100.0f, step.health);
    EXPECT_EQ(skin.calls, step.expected);
    EXPECT_EQ(controller->IsShowing(), step.showing);
  }
}

TEST(BoosterEffectsTest, BoosterGlowSpawnsOnActivationAndFadesOnDeactivation) {
  auto object = GameObject::CreateDetached("Vehicle");
  auto controller = object->AddComponent<BoosterEffectsController>();
  RecordingSkin skin;
  controller->Initialize(&skin);
  settings::ExternalBoosterSettings protect;
  protect.SetId("protect_booster");
  // The booster's id serves as the effect id. Deactivation asks for a stop and not a kill, so the
  // glow's particles may still play out.
  controller->ActivateBooster(protect, nullptr);
  controller->DeactivateBooster(protect);
  EXPECT_EQ(skin.calls, (std::vector<std::string>{"spawn protect_booster", "stop protect_booster"}));
  controller->Deinitialize();
  controller->ActivateBooster(protect, nullptr);  // no skin: nothing
  EXPECT_EQ(skin.calls.size(), 2u);
}

// Takes one overlay through hidden, frozen, thawed with its particles cleared, and thawed with
// particles left. It follows the vehicle while it is frozen or its particle system is alive, and
// otherwise stays where it was last placed.
TEST_F(EffectsTest, FreezeOverlayFollowsTheVehicleWhileItShowsAndReplaysWhileFrozen) {
  auto overlayTemplate = GameObject::CreateDetached("Ice");
  templates_.push_back(overlayTemplate);
  auto overlay = overlayTemplate->AddComponent<FreezeOverlay>();
  auto vfxObject = GameObject::Create("IceVfx", &overlayTemplate->GetTransform());
  auto vfx = vfxObject->AddComponent<engine::ParticleSystem>();
  auto wrapper = vfxObject->AddComponent<ParticleSystemWrapper>();
  wrapper->SetRootSystem(vfx);
  overlay->SetVfx(wrapper);
  // Systems in this list are cleared as the overlay stops, so the first thaw leaves no particles.
  // The second half of the test empties the list to reach the opposite case.
  overlay->SetClearOnStopSystems({vfx});

  auto controller = vehicle_->AddComponent<FreezeOverlayController>();
  controller->SetFreezeOverlayTemplate(overlay);
  controller->Initialize();
  ASSERT_TRUE(controller->Overlay());
  // The controller works on its own copy, so the template must not be what it shows.
  EXPECT_NE(controller->Overlay(), overlay);
  // Refers into the overlay the controller holds, so it must not be read after Deinitialize, which
  // lets that overlay go.
  const engine::Transform& placed = controller->Overlay()->GetTransform();
  const auto expectAt = [&](float x, float degrees, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(placed.GetPosition().x, x, 1e-5f);
    // Compared as the shortest turn between the two angles, so -10 and 350 degrees count as the
    // same rotation.
    EXPECT_NEAR(engine::DeltaAngle(placed.GetRotation(), degrees), 0.0f, 1e-4f);
  };

  // Hidden, the overlay is left where it is.
  vehicle_->GetTransform().SetPositionAndRotation({3.0f, 2.0f, 0.0f}, 15.0f);
  services_->updater->CustomUpdate(0.016f);
  expectAt(0.0f, 0.0f, "hidden");

  auto liveVfx = controller->Overlay()->GetGameObject().GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_TRUE(liveVfx);
  controller->SetIsFrozen(true);
  EXPECT_TRUE(liveVfx->IsPlaying());
  // There is no tick between SetIsFrozen and this check: switching the frost on places the overlay
  // by itself, so it does not show at its old place until the next frame.
  expectAt(3.0f, 15.0f, "placed as the frost starts");
  vehicle_->GetTransform().SetPositionAndRotation({5.0f, 2.0f, 0.0f}, -10.0f);
  services_->updater->CustomUpdate(0.016f);
  expectAt(5.0f, -10.0f, "frozen");

  // Emitted by hand so that the clearing has something to remove; without particles, IsAlive could
  // be false for another reason.
  liveVfx->Emit(5);
  controller->SetIsFrozen(false);
  EXPECT_FALSE(liveVfx->IsAlive());  // stopped and cleared at once
  vehicle_->GetTransform().SetPositionAndRotation({8.0f, 2.0f, 0.0f}, 20.0f);
  services_->updater->CustomUpdate(0.016f);
  // The vehicle stands at 8 by now, but with no frost and no living particles the tick leaves the
  // overlay at 5.
  expectAt(5.0f, -10.0f, "thawed and cleared");

  // An effect that outlives the thaw is followed until it dies out.
  controller->SetIsFrozen(true);
  // Set on the live overlay, not on the template, and before the thaw, so that the stop leaves the
  // three particles alive.
  controller->Overlay()->SetClearOnStopSystems({});
  liveVfx->Emit(3);
  controller->SetIsFrozen(false);
  ASSERT_TRUE(liveVfx->IsAlive());
  vehicle_->GetTransform().SetPositionAndRotation({9.0f, 2.0f, 0.0f}, 25.0f);
  services_->updater->CustomUpdate(0.016f);
  expectAt(9.0f, 25.0f, "thawed with particles left");
  // Clearing by hand plays the part of the particles dying out. From then on the overlay keeps 9
  // and 25 degrees while the vehicle goes to 1.
  liveVfx->Clear(true);
  vehicle_->GetTransform().SetPositionAndRotation({1.0f, 2.0f, 0.0f}, 0.0f);
  services_->updater->CustomUpdate(0.016f);
  expectAt(9.0f, 25.0f, "its particles gone");

  controller->Deinitialize();
  EXPECT_FALSE(controller->Overlay());
  // A listener left in the updater would still be called each frame after the overlay is gone.
  EXPECT_EQ(services_->updater->UpdateListenerCount(), 0u);
}

// While frozen, resting frames leave the overlay's transform untouched; whatever moves the vehicle
// (itself or a parent) or the overlay (itself or its root) has it placed on the vehicle again the next
// frame.
TEST_F(EffectsTest, FreezeOverlayIsPlacedAgainOnlyAfterSomethingMoved) {
  auto overlayTemplate = GameObject::CreateDetached("Ice");
  templates_.push_back(overlayTemplate);
  auto overlay = overlayTemplate->AddComponent<FreezeOverlay>();
  // The overlay gets a root and the vehicle a parent of its own, so either can change its world
  // place without its own transform being set.
  auto root = GameObject::Create("OverlayRoot");
  auto carrier = GameObject::Create("Carrier");
  vehicle_->GetTransform().SetParent(&carrier->GetTransform());
  auto controller = vehicle_->AddComponent<FreezeOverlayController>();
  controller->SetFreezeOverlayTemplate(overlay);
  controller->SetFreezeOverlayRoot(&root->GetTransform());
  controller->Initialize();
  ASSERT_TRUE(controller->Overlay());
  engine::Transform& placed = controller->Overlay()->GetTransform();
  const auto expectOnVehicle = [&](const char* what) {
    SCOPED_TRACE(what);
    const engine::Transform& own = vehicle_->GetTransform();
    EXPECT_NEAR(placed.GetPosition().x, own.GetPosition().x, 1e-4f);
    EXPECT_NEAR(placed.GetPosition().y, own.GetPosition().y, 1e-4f);
    EXPECT_NEAR(engine::DeltaAngle(placed.GetRotation(), own.GetRotation()), 0.0f, 1e-3f);
  };

  vehicle_->GetTransform().SetPositionAndRotation({3.0f, 2.0f, 0.0f}, 15.0f);
  controller->SetIsFrozen(true);
  services_->updater->CustomUpdate(0.016f);
  expectOnVehicle("placed");
  // Equal positions would not prove that nothing was written, because writing the same values
  // again leaves them equal. The stamp tells the two apart.
  const std::uint64_t rested = placed.Stamp();
  for (int frame = 0; frame < 5; ++frame) services_->updater->CustomUpdate(0.016f);
  EXPECT_EQ(placed.Stamp(), rested);

  const struct {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and receive the objects as arguments
    // instead.
    void (*move)(GameObject& vehicle, GameObject& carrier, GameObject& root, engine::Transform& placed);
  } moves[] = {
      {"the vehicle", [](GameObject& v, GameObject&, GameObject&, engine::Transform&) {
         v.GetTransform().SetPositionAndRotation({-4.0f, 1.0f, 0.0f}, -20.0f);
       }},
      {"the vehicle's parent", [](GameObject&, GameObject& c, GameObject&, engine::Transform&) {
         c.GetTransform().SetPositionAndRotation({2.0f, 5.0f, 0.0f}, 30.0f);
       }},
      {"the overlay's root", [](GameObject&, GameObject&, GameObject& r, engine::Transform&) {
         r.GetTransform().SetPositionAndRotation({7.0f, -3.0f, 0.0f}, 45.0f);
       }},
      {"the overlay itself", [](GameObject&, GameObject&, GameObject&, engine::Transform& p) {
         p.SetPositionAndRotation({0.0f, 0.0f, 0.0f}, 90.0f);
       }},
  };
  // Nothing is reset between the moves; each starts from where the last one left the objects. That
  // is why expectOnVehicle reads the vehicle's current world place instead of fixed numbers.
  for (const auto& m : moves) {
    m.move(*vehicle_, *carrier, *root, placed);
    services_->updater->CustomUpdate(0.016f);
    expectOnVehicle(m.name);
  }
  controller->Deinitialize();
  // The fixture's vehicle outlives this test's local carrier, so it is taken off that parent
  // before the test ends.
  vehicle_->GetTransform().SetParent(nullptr);
}

}  // namespace
}  // namespace quillmoor::vehicles
