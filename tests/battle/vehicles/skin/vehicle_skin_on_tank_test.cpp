// The content skins on a prepared tank: what the battle hands the vehicle (lighting, depth anchors)
// reaches the skin, and the skin's authored death config drives the tank's death.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_skin_adapter.h"
#include "teams/duel/duel_tank_builder.h"
#include "battle/vehicles/effects/register_effects_components.h"
#include "battle/vehicles/effects/tank_skin_effects.h"
#include "battle/vehicles/skin/vehicle_skin.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/particle_system.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

using weapons::testing::kStep;

// Three distinct depths, so a z read back in a test tells which layer it came from.
constexpr float kVehicleZ = 2.0f;
constexpr float kUnderTerrainZ = 5.0f;
constexpr float kOverTerrainZ = -1.5f;

// The effects' particle service, reached through the game's service facade.
class ParticleServices final : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<foundation::IParticleSystemsManager> ParticleSystemsManager() override { return particles; }
  std::shared_ptr<foundation::IParticleSystemsManager> particles;
};

// Builds tanks that carry real content skins, with a lighting controller, depth anchors and a
// particle service that the tests can inspect. Tanks hold on to these, so they are set up before
// the first tank is made and outlive the last one.
class VehicleSkinOnTankTest : public testing::TankFixture {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    engine::RegisterAnimComponents();
    foundation::RegisterEffectComponents();
    RegisterEffectsComponents();
    RegisterSkinComponents();
    services_ = std::make_shared<ParticleServices>();
    services_->particles = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    // The effects reach their particles through this global facade, so the override has to stand
    // before a skin spawns anything, and TearDown has to undo it.
    foundation::CachedServices::OverrideServicesContainer(services_);

    anchors_.Register(level::AnchorType::Vehicle, kVehicleZ);
    anchors_.Register(level::AnchorType::UnderTerrain, kUnderTerrainZ);
    anchors_.Register(level::AnchorType::OverTerrain, kOverTerrainZ);
    lighting_ = engine::GameObject::Create("Lighting")->AddComponent<terrain::TerrainFxController>();
    deathExplosion_ = MakeDeathExplosion(1.0f);
  }

  void TearDown() override {
    // The tanks go first, while the services, lighting and anchors they use still exist. The plain
    // container then takes the facade back, so the next test doesn't inherit this one's particle
    // manager.
    ReleaseTanks();
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    TankFixture::TearDown();
    engine::ClearTemplateCache();
  }

  // The content skin as its file reads, with the VehicleSkin's "deathConfig" replaced (unless
  // `deathConfig` is the discarded value).
  static std::shared_ptr<engine::GameObject> SkinTemplate(
      const std::string& tank, const nlohmann::json& deathConfig = nlohmann::json(nlohmann::json::value_t::discarded)) {
    // Parsing the file here gives each call its own copy to edit and leaves the template cache
    // untouched. A file that can't be read makes the parser throw.
    const std::string path = std::string(QM_CONTENT_DIR) + "/templates/vehicles/skins/" + tank + "_skin.json";
    std::ifstream file(path);
    nlohmann::json json = nlohmann::json::parse(file);
    // Null is a real replacement value, meaning a skin without a config, so "leave it as authored"
    // needs the separate discarded value.
    if (!deathConfig.is_discarded())
      for (auto& component : json["components"])
        if (component["type"] == "VehicleSkin") component["fields"]["deathConfig"] = deathConfig;
    return engine::DeserializeObject(json, tank);
  }

  // A tank as its controller template wires it, prepared with the battle's lighting and anchors
  // (unless told otherwise) and initialized, at ground x.
  std::shared_ptr<TankController> MakeTank(const std::shared_ptr<engine::GameObject>& skinTemplate, float x,
                                           bool lit = true) {
    auto object = engine::GameObject::Create("Tank");
    object->SetLayer(testing::kVehicleLayer);
    auto tank = testing::WireTank(*object, {.pushLayers = 0u, .deathExplosion = deathExplosion_});
    VehicleInitializationData init = BattleServices();
    // An unlit tank keeps whatever BattleServices supplies for these two fields; the lighting test
    // expects its skin to have no lighting controller.
    if (lit) {
      init.FxController = lighting_.get();
      init.Anchors = &anchors_;
    }
    // The number of tanks held so far serves as both the id suffix and the order: with none held,
    // the tank is "tank0" with order 0.
    const int order = static_cast<int>(tanks_.size());
    return ReadyTank(tank, {.id = "tank" + std::to_string(order), .x = x, .order = order, .skinTemplate = skinTemplate},
                     init);
  }

  // Goes from the controller through the adapter to the skin component. Both casts are to
  // references, so an unexpected type throws std::bad_cast instead of giving null. The tank must
  // already have its skin.
  static VehicleSkinBase& SkinOf(const VehicleController& tank) {
    return dynamic_cast<VehicleSkinBase&>(dynamic_cast<VehicleSkinAdapter&>(*tank.CurrentSkin()).Skin());
  }

  // Adding 0.5 rounds to the nearest whole number of steps. Were the step 0.02 s, 0.2 s would give
  // 10.5, cut to 10; without the 0.5, a quotient of 9.9999 would lose a step.
  void StepSeconds(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) engine::FrameLoop::Step(kStep);
  }

  // Handed to tanks by address, so it must not be replaced or destroyed while one of them is
  // alive.
  level::AnchorsContainer anchors_;
  std::shared_ptr<ParticleServices> services_;
  std::shared_ptr<terrain::TerrainFxController> lighting_;
  std::shared_ptr<engine::GameObject> deathExplosion_;
};

TEST_F(VehicleSkinOnTankTest, TheSkinsRendererRegistersWithTheLightingAndLeavesItAtTeardown) {
  auto bruno = MakeTank(SkinTemplate("tank_bruno"), -8.0f);
  auto vask = MakeTank(SkinTemplate("tank_vask"), 8.0f);
  auto unlit = MakeTank(SkinTemplate("tank_stinger"), 0.0f, false);
  // The renderers' addresses are taken before any teardown, because they are needed afterwards to
  // ask the lighting about skins that have already left it.
  const auto* brunoRenderer = SkinOf(*bruno).Renderer().get();
  const auto* vaskRenderer = SkinOf(*vask).Renderer().get();
  ASSERT_NE(brunoRenderer, nullptr);
  EXPECT_EQ(SkinOf(*bruno).FxController(), lighting_.get());
  EXPECT_EQ(SkinOf(*unlit).FxController(), nullptr);
  EXPECT_EQ(lighting_->RendererCount(), 2u) << "only the lit tanks' skins";
  EXPECT_TRUE(lighting_->HasRenderer(brunoRenderer));
  EXPECT_TRUE(lighting_->HasRenderer(vaskRenderer));
  EXPECT_FALSE(lighting_->HasRenderer(SkinOf(*unlit).Renderer().get()));

  bruno->Deinitialize();
  EXPECT_FALSE(lighting_->HasRenderer(brunoRenderer));
  EXPECT_TRUE(lighting_->HasRenderer(vaskRenderer)) << "the other skin stays lit";
  // Two renderers were registered and one has left, which makes 1. The unlit skin was never among
  // them, so its teardown must not change the count.
  unlit->Deinitialize();
  EXPECT_EQ(lighting_->RendererCount(), 1u);

  // The lighting may be torn down with the ground before the vehicles: the skin lets it go quietly.
  lighting_->Deinitialize();
  EXPECT_NO_THROW(vask->Deinitialize());
  // All three tanks are already deinitialized, so the list is emptied before TearDown comes to
  // release what it holds.
  tanks_.clear();
}

TEST_F(VehicleSkinOnTankTest, TheSkinsAuthoredDeathConfigTimesTheDeathAndOffsetsItsExplosion) {
  struct Case {
    const char* name;
    nlohmann::json deathConfig;
    float explosionDelay;
    float completeDelay;
  };
  const std::vector<Case> cases{
      {"quick, no grave",
       {{"hasGrave", false}, {"deadTankExplosionDelay", 0.4}, {"beforeCompleteDelay", 0.6}},
       0.4f,
       0.6f},
      {"slow, no grave", {{"hasGrave", false}, {"deadTankExplosionDelay", 2.5}}, 2.5f, 0.0f},
      // Without a config of its own the skin's death takes the defaults; nothing listens for a grave,
      // so the death completes by itself.
      {"none", nullptr, 1.5f, 0.0f},
  };
  int completed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tank = MakeTank(SkinTemplate("tank_bruno", c.deathConfig), 0.0f);
    VehicleSkinBase& skin = SkinOf(*tank);
    // The third case writes null into the skin, so the skin itself has no config, yet the adapter
    // below must still answer with one.
    ASSERT_EQ(skin.DeathConfig() != nullptr, !c.deathConfig.is_null());
    const VehicleDeathConfig* config = tank->CurrentSkin()->DeathConfig();
    ASSERT_NE(config, nullptr);
    if (skin.DeathConfig()) {
      EXPECT_EQ(config, skin.DeathConfig()) << "the adapter answers the skin's own config";
    }
    EXPECT_FLOAT_EQ(config->deadTankExplosionDelay, c.explosionDelay);
    // The explosion offset is not part of the authored JSON values in the cases; it has to match
    // the local position of the skin's explosion anchor.
    const engine::Vector3 anchor = skin.DeathExplosionAnchor()->GetLocalPosition();
    EXPECT_FLOAT_EQ(config->ExplosionOffset.x, anchor.x);
    EXPECT_FLOAT_EQ(config->ExplosionOffset.y, anchor.y);
    EXPECT_GT(config->ExplosionOffset.y, 0.0f) << "the content anchor sits above the tank's origin";

    completed = 0;
    const auto token = tank->ReadOnlyVehicleEvents().SubscribeOnVehicleDeathCompleted(
        [&completed](VehicleController&) { ++completed; });
    // Both calls come before the clock moves again, so the delays below are counted from this
    // point.
    tank->ApplyFatalDamage();
    tank->Kill();
    // The list may already hold explosions from earlier cases, so the checks compare with its size
    // at this moment.
    const std::size_t before = explosions_.size();
    // Stops 0.1 s short of the delay, and the 0.2 s step further down goes 0.1 s past it. For the
    // quick case that is 0.3 s and then 0.5 s, around an explosion due at 0.4 s.
    StepSeconds(c.explosionDelay - 0.1f);
    EXPECT_EQ(explosions_.size(), before) << "the explosion waits for the skin's delay";
    EXPECT_TRUE(skin.GetGameObject().IsActiveSelf());
    // Where the tank stood when it blew up (its crater lowers it afterwards).
    const engine::Vector3 at = tank->GetTransform().GetPosition();
    StepSeconds(0.2f);
    ASSERT_EQ(explosions_.size(), before + 1);
    EXPECT_FALSE(skin.GetGameObject().IsActiveSelf());
    EXPECT_NEAR(explosions_.back().x, at.x + config->ExplosionOffset.x, 1e-3f);
    EXPECT_NEAR(explosions_.back().y, at.y + config->ExplosionOffset.y, 1e-3f);
    // In the quick case completion is due at 0.4 + 0.6 = 1.0 s. The clock stands at 0.5 s, so 0.6
    // - 0.2 = 0.4 s more reaches 0.9 s, still too early, and the final 0.2 s reaches 1.1 s. Cases
    // without a completion delay skip this wait.
    if (c.completeDelay > 0.2f) {
      StepSeconds(c.completeDelay - 0.2f);
      EXPECT_EQ(completed, 0) << "completion waits for the skin's delay";
    }
    StepSeconds(0.2f);
    EXPECT_EQ(completed, 1);
    // The callback refers to a local of this test, while the tank may live until TearDown, so the
    // subscription must not outlast the loop.
    tank->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDeathCompleted(token);
  }
}

TEST_F(VehicleSkinOnTankTest, EveryContentSkinAuthorsADeathConfig) {
  for (const char* tank : {"tank_bruno", "tank_goliath", "tank_stinger", "tank_vask"}) {
    SCOPED_TRACE(tank);
    auto skin = engine::LoadTemplate(std::string("vehicles/skins/") + tank + "_skin")->GetComponent<VehicleSkinBase>();
    ASSERT_NE(skin, nullptr);
    // Asks the skin directly. The adapter would hide a missing config behind the defaults.
    ASSERT_NE(skin->DeathConfig(), nullptr);
    EXPECT_GT(skin->DeathConfig()->deadTankExplosionDelay, 0.0f);
  }
}

TEST_F(VehicleSkinOnTankTest, SkinEffectsMoveToTheirAnchorLayersZWhenSpawned) {
  // Two effects added to the skin template: a root effect under the ground layer and an anchor
  // effect over it, both starting at the tank's own depth.
  auto particles = engine::GameObject::CreateDetached("Smoke Particles");
  auto system = particles->AddComponent<engine::ParticleSystem>();
  // Looping and infinite, so the effect can't finish by itself before its position is read.
  system->GetMain().looping = true;
  auto wrapper = particles->AddComponent<foundation::ParticleSystemWrapper>();
  wrapper->SetRootSystem(system);
  wrapper->SetInfinite(true);

  auto skinTemplate = SkinTemplate("tank_bruno");
  std::vector<std::shared_ptr<LevelBaseEffect>> effects;
  // Generic over the effect because the root and anchor effects are different component types that
  // share these setters.
  auto add = [&](auto effect, const char* id, level::AnchorType layer) {
    effect->SetEffectId(id);
    effect->SetEffectTemplate(wrapper);
    effect->SetAnchorLayer(layer);
    // This shared_ptr form points at the transform but shares ownership of its game object, so the
    // transform can't dangle while the effect holds it.
    effect->SetEffectTransform(
        std::shared_ptr<engine::Transform>(effect->GetGameObjectPtr(), &effect->GetGameObject().GetTransform()));
    effects.push_back(effect);
  };
  // Created under the template's transform, so the effects are part of what is copied when the
  // tank gets its skin.
  add(engine::GameObject::Create("Smoke Root", &skinTemplate->GetTransform())->AddComponent<TankSkinRootEffect>(),
      "Smoke_Effect", level::AnchorType::UnderTerrain);
  add(engine::GameObject::Create("Dust Anchor", &skinTemplate->GetTransform())->AddComponent<TankSkinAnchorEffect>(),
      "Dust_Left_Effect", level::AnchorType::OverTerrain);
  // Replaces the list the skin was authored with, which is why the tank's copy must hold exactly
  // two effects.
  skinTemplate->GetComponent<LevelEffectsController>()->SetLevelBaseEffects(effects);

  auto tank = MakeTank(skinTemplate, 0.0f);
  // Taken from the tank's own skin, not from the template, whose effects are never spawned.
  auto& registry = *SkinOf(*tank).EffectsController();
  ASSERT_EQ(registry.LevelBaseEffects().size(), 2u);
  struct Expected {
    const char* id;
    float z;
  };
  for (const Expected& e : {Expected{"Smoke_Effect", kUnderTerrainZ}, Expected{"Dust_Left_Effect", kOverTerrainZ}}) {
    SCOPED_TRACE(e.id);
    const auto found = registry.GetEffectsById(e.id);
    ASSERT_EQ(found.size(), 1u);
    auto& effect = dynamic_cast<TankSkinEffectBase&>(*found[0]);
    EXPECT_FLOAT_EQ(effect.EffectTransform()->GetPosition().z, kVehicleZ) << "before spawning: the tank's depth";
    // Spawning is what moves the effect: its z goes from 2 to 5 for the smoke and from 2 to -1.5
    // for the dust, and the created particle object must stand at the same depth.
    SkinOf(*tank).SpawnEffects(e.id);
    ASSERT_NE(effect.CreatedEffect(), nullptr);
    EXPECT_FLOAT_EQ(effect.EffectTransform()->GetPosition().z, e.z);
    EXPECT_FLOAT_EQ(effect.CreatedEffect()->GetTransform().GetPosition().z, e.z);
    // Ends this effect before the next one is checked.
    SkinOf(*tank).KillEffects(e.id);
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
