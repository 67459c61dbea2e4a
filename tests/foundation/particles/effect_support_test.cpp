/*
 * Checks the helper components around particle effects: spawning from a list of templates,
 * replaying on enable, fitting to a rectangle, rescaling and setting the sorting layer. The
 * fixture builds a manager, a template outside the scene and a spawner tied to both; spawned
 * effects show up in the manager's active list, where the tests inspect them. Scenes, pools and
 * the pool holder are global, so they are reset before and after a test, and component types are
 * registered before objects are built.
 */
#include "foundation/particles/effect_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/particles/trail_renderer.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;

class EffectSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    framework::PoolManager::ResetInstance();
    PoolHolder::Reset();
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
    manager_ = GameObject::Create("Particles")->AddComponent<ParticleSystemsManager>();
    // The vector keeps the detached template object alive for the whole test.
    auto object = templates_.emplace_back(GameObject::CreateDetached("Puff"));
    auto system = object->AddComponent<engine::ParticleSystem>();
    // Looping, so a spawned effect does not end by itself while a test counts the active ones.
    system->GetMain().looping = true;
    template_ = object->AddComponent<ParticleSystemWrapper>();
    template_->SetRootSystem(system);
    spawner_ = GameObject::Create("Spawner")->AddComponent<VfxSpawner>();
    spawner_->SetParticleSystemsManager(manager_);
    // Three entries with an empty one in the middle: indices 0 and 2 spawn the same template and
    // index 1 has nothing to spawn.
    spawner_->vfxWrapperTemplates = {template_, nullptr, template_};
  }
  void TearDown() override {
    PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }

  std::vector<std::shared_ptr<GameObject>> templates_;
  std::shared_ptr<ParticleSystemsManager> manager_;
  std::shared_ptr<ParticleSystemWrapper> template_;
  std::shared_ptr<VfxSpawner> spawner_;
};

TEST_F(EffectSupportTest, SpawnFxIgnoresIndicesOutsideTheListAndEmptyEntries) {
  // -1 and 3 lie outside the three entries and 1 is the empty one, so all three calls must do
  // nothing and not throw.
  for (int index : {-1, 1, 3}) spawner_->SpawnFX(index);
  EXPECT_TRUE(manager_->GetActiveParticleSystems().empty());
  spawner_->SpawnFX(0);
  ASSERT_EQ(manager_->GetActiveParticleSystems().size(), 1u);
  // The id is made from the spawner, not from the template, so an effect can be traced back to the
  // one that spawned it.
  EXPECT_EQ(manager_->GetActiveParticleSystems()[0]->GetId(), ParticleId(std::shared_ptr<VfxSpawner>(spawner_)));
  // "None": no pool, so a kill destroys the object.
  EXPECT_EQ(manager_->GetActiveParticleSystems()[0]->GetTargetPool(), nullptr);
  EXPECT_EQ(VfxSpawner::AllIds().front(), "None");
  EXPECT_EQ(VfxSpawner::AllIds().size(), 4u);
}

TEST_F(EffectSupportTest, DestroyedSpawnerKillsItsEffectsOnly) {
  spawner_->poolId = "GameplayPool";
  spawner_->SpawnFxAll();  // two: the empty entry spawns nothing
  // With a single filled entry the random choice cannot land on an empty one, so the count below
  // is certain.
  spawner_->vfxWrapperTemplates = {template_};
  spawner_->SpawnFxRandom();
  // Spawned directly through the manager, with no link to the spawner, so it has to survive the
  // spawner's end.
  auto other = manager_->Spawn(template_);
  // Two from SpawnFxAll, one random and one spawned directly.
  ASSERT_EQ(manager_->GetActiveParticleSystems().size(), 4u);
  EXPECT_EQ(manager_->GetActiveParticleSystems()[0]->GetTargetPool(), PoolHolder::GameplayPool());
  // Takes effect within the call, so the list can be checked without running a frame.
  engine::DestroyImmediate(spawner_->GetGameObject());
  ASSERT_EQ(manager_->GetActiveParticleSystems().size(), 1u);
  EXPECT_EQ(manager_->GetActiveParticleSystems()[0], other);
}

TEST_F(EffectSupportTest, RestarterReplaysOnEveryEnable) {
  auto object = GameObject::Create("Effect");
  auto system = object->AddComponent<engine::ParticleSystem>();
  // Keeps the system from starting by itself, so that playing at the end is the restarter's doing.
  system->GetMain().playOnAwake = false;
  auto wrapper = object->AddComponent<ParticleSystemWrapper>();
  wrapper->Initialize(nullptr);
  auto restarter = object->AddComponent<ParticleSystemRestarter>();
  restarter->particleSystemWrapper = wrapper;
  // The restarter was added to an active object before it had its wrapper, so the object is
  // switched off and on to give it an enable with the wrapper in place.
  object->SetActive(false);
  EXPECT_FALSE(system->IsPlaying());
  object->SetActive(true);
  EXPECT_TRUE(system->IsPlaying());
}

TEST_F(EffectSupportTest, RectFitterScalesByTheDiagonalRatio) {
  struct Case {
    engine::Vector2 reference;
    engine::Vector2 size;
    float scale;
  };
  // The scale is the size's diagonal over the reference's: 100 x 50 gives about 111.8 and 200 x
  // 100 about 223.6, so 2. A zero reference has no diagonal to divide by and yields 1. Equal sizes
  // also yield 1.
  for (const Case& c : {Case{{100, 50}, {200, 100}, 2.0f}, Case{{0, 0}, {200, 100}, 1.0f}, Case{{30, 40}, {30, 40}, 1.0f}}) {
    auto object = GameObject::CreateDetached("Glow");
    auto system = object->AddComponent<engine::ParticleSystem>();
    auto wrapper = object->AddComponent<ParticleSystemWrapper>();
    wrapper->SetRootSystem(system);
    auto rect = GameObject::CreateDetached("Panel")->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(c.size);
    auto fitter = object->AddComponent<VfxScaleRectFitter>();
    fitter->targetRectTransform = rect;
    fitter->referenceRectSize = c.reference;
    fitter->wrapper = wrapper;
    fitter->Fit();
    EXPECT_NEAR(object->GetTransform().GetLocalScale().x, c.scale, 1e-5);
  }
}

TEST_F(EffectSupportTest, RescaleScalesTheEffectAndLeavesDivisionsAloneAtZero) {
  auto object = GameObject::Create("Fx");
  // The scaler finds its root by name, and this is the name it uses when fxRootName is left alone.
  auto root = GameObject::Create("FX_root", &object->GetTransform());
  auto system = root->AddComponent<engine::ParticleSystem>();
  system->GetMain().simulationSpace = engine::ParticleSimulationSpace::World;
  system->GetMain().gravityModifier = 2;
  system->GetAuxiliary().noiseFrequency = 0.5f;
  system->GetEmission().rateOverDistanceMultiplier = 3;
  auto trail = root->AddComponent<TrailRenderer>();
  auto scaler = object->AddComponent<VfxScaler>();

  // At scale 2 some values are multiplied and others divided: gravity goes from 2 to 4, while
  // noise frequency drops from 0.5 to 0.25 and the rate over distance from 3 to 1.5.
  scaler->newScale = 2;
  scaler->Rescale();
  EXPECT_FLOAT_EQ(root->GetTransform().GetLocalScale().x, 2);
  EXPECT_EQ(system->GetMain().scalingMode, engine::ParticleScalingMode::Hierarchy);
  EXPECT_FLOAT_EQ(system->GetMain().gravityModifier, 4);
  EXPECT_FLOAT_EQ(system->GetAuxiliary().noiseFrequency, 0.25f);
  EXPECT_FLOAT_EQ(system->GetEmission().rateOverDistanceMultiplier, 1.5f);
  EXPECT_FLOAT_EQ(trail->GetWidthMultiplier(), 2);

  // Zero still applies to the multiplied values, so the transform scale and noise strength become
  // 0. The divided ones keep 0.25 and 1.5 from the previous call, since they cannot be divided by
  // zero.
  scaler->newScale = 0;
  scaler->Rescale();
  EXPECT_FLOAT_EQ(root->GetTransform().GetLocalScale().x, 0);
  EXPECT_FLOAT_EQ(system->GetAuxiliary().noiseFrequency, 0.25f);
  EXPECT_FLOAT_EQ(system->GetEmission().rateOverDistanceMultiplier, 1.5f);
  EXPECT_FLOAT_EQ(system->GetAuxiliary().noiseStrengthMultiplier, 0);

  // A root that cannot be found is an error rather than a silent no-op.
  scaler->fxRootName = "Missing";
  EXPECT_THROW(scaler->Rescale(), std::runtime_error);
}

TEST_F(EffectSupportTest, SortingFixerMovesEveryRendererAndTrail) {
  auto object = GameObject::Create("Fx");
  // The renderers sit on a child while the fixer sits on the parent, so the fix has to reach down
  // the hierarchy.
  auto child = GameObject::Create("Sparks", &object->GetTransform());
  child->AddComponent<engine::ParticleSystem>();
  auto trail = child->AddComponent<TrailRenderer>();
  auto fixer = object->AddComponent<VfxSortingLayerFixer>();
  fixer->sortingLayerName = "Effects";
  fixer->orderInLayer = 7;
  fixer->Fix();
  // The test never adds this renderer itself; it comes with the particle system.
  auto renderer = child->GetComponent<engine::ParticleSystemRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->GetSortingLayerName(), "Effects");
  EXPECT_EQ(renderer->GetSortingOrder(), 7);
  EXPECT_EQ(trail->GetSortingLayerName(), "Effects");
  EXPECT_EQ(trail->GetSortingOrder(), 7);
}

}  // namespace
}  // namespace quillmoor::foundation
