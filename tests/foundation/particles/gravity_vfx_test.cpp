/*
 * Checks particle effects that are pulled towards a target. The spawner copies a template, sets
 * the burst cycles from an abundance between 0 and 1, connects the copy to the target's force
 * field and trigger collider, and calls back when the effect ends. The fixture builds the template
 * outside the scene, plus a target, a root and the spawner; Data() ties them together with a
 * callback that counts completions. One test leaves the spawner out and drives a force field
 * directly.
 */
#include "foundation/particles/gravity_vfx.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_exceptions.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;

class GravityVfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
    // The effect: a self-updating wrapper over one gravity system with two bursts.
    template_ = GameObject::CreateDetached("Coins");
    auto system = template_->AddComponent<engine::ParticleSystem>();
    system->GetMain().looping = false;
    // Emission lasts 0.2 s and a particle lives 0.2 s, so an effect is over after about 0.4 s.
    system->GetMain().duration = 0.2f;
    system->GetMain().startLifetime = 0.2f;
    // No steady emission, so particles come from the bursts alone.
    system->GetEmission().rateOverTime = 0.0f;
    // Two bursts, so a test can tell whether abundance reaches more than the first. Their cycle
    // count keeps its default of 1.
    system->GetEmission().bursts = {{.time = 0, .count = 2}, {.time = 0.05f, .count = 1}};
    auto bursts = template_->AddComponent<ParticleSystemBurstsController>();
    bursts->dynamicAbundance = true;
    // The range that abundance is mapped to: 0 gives 2 cycles and 1 gives 10.
    bursts->minBurstCycles = 2;
    bursts->maxBurstCycles = 10;
    template_->AddComponent<ParticleSystemForcesController>();
    template_->AddComponent<ParticleSystemTriggersController>();
    template_->AddComponent<GravityVfxController>();
    wrapper_ = template_->AddComponent<EngineParticleSystemWrapper>();
    wrapper_->SetRootSystem(system);

    auto targetObject = GameObject::Create("Purse");
    targetObject->GetTransform().SetPosition({5, 0, 0});
    // The target hands out this force field and the collider below, and the spawner connects them
    // to the effect.
    targetObject->AddComponent<engine::ParticleSystemForceField>();
    targetObject->AddComponent<engine::CircleCollider2D>();
    target_ = targetObject->AddComponent<GravityVfxTarget>();
    root_ = GameObject::Create("Root");
    root_->GetTransform().SetPosition({1, 2, 0});
    spawner_ = GameObject::Create("Spawner")->AddComponent<GravityVfxSpawner>();
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  // Sets no spawn point, so the effect sits at the root unless a test adds one. The callback
  // captures the fixture, which must outlive the effect.
  GravityVfxSpawnData Data(float abundance) {
    GravityVfxSpawnData data;
    data.vfxTemplate = wrapper_;
    data.spawnRoot = root_->GetComponent<engine::Transform>();
    data.target = target_;
    data.rewardAbundance = abundance;
    data.onAnimationComplete = [this] { ++completed_; };
    return data;
  }

  std::shared_ptr<GameObject> template_;
  std::shared_ptr<EngineParticleSystemWrapper> wrapper_;
  std::shared_ptr<GravityVfxTarget> target_;
  std::shared_ptr<GameObject> root_;
  std::shared_ptr<GravityVfxSpawner> spawner_;
  int completed_ = 0;
};

TEST_F(GravityVfxTest, AbundancePicksTheBurstCyclesOfEveryBurst) {
  struct Case {
    float abundance;
    int cycles;
  };
  // Cycles follow 2 + abundance * 8, cut to a whole number: 0.5 gives 6, and 0.99 gives 9.92 and
  // so 9, not 10.
  for (const Case& c : {Case{0.5f, 6}, Case{1.0f, 10}, Case{0.0f, 2}, Case{0.99f, 9}}) {
    auto effect = spawner_->Spawn(Data(c.abundance));
    ASSERT_TRUE(effect);
    for (const auto& burst : effect->GetRootSystem()->GetEmission().bursts)
      EXPECT_EQ(burst.cycleCount, c.cycles) << "abundance " << c.abundance;
  }
  // The template itself is untouched.
  EXPECT_EQ(wrapper_->GetRootSystem()->GetEmission().bursts[0].cycleCount, 1);
}

TEST_F(GravityVfxTest, AbundanceOnAStaticBurstsControllerThrows) {
  // Dynamic abundance is off unless it is switched on, so setting an abundance is refused instead
  // of being ignored.
  ParticleSystemBurstsController controller;
  try {
    controller.SetAbundance(0.5f);
    FAIL() << "no exception";
  } catch (const ParticleSystemException& error) {
    EXPECT_STREQ(error.what(), "Dynamic abundance disabled.");
  }
}

TEST_F(GravityVfxTest, SpawnAimsAtTheTargetAndSitsAtTheRootWithoutASpawnPoint) {
  auto effect = spawner_->Spawn(Data(1));
  auto* system = effect->GetRootSystem();
  ASSERT_EQ(system->GetForceInfluenceCount(), 1);
  EXPECT_EQ(system->GetForceInfluence(0), target_->ForceField().get());
  EXPECT_EQ(system->GetTriggerCollider(0), target_->TriggerCollider().get());
  EXPECT_EQ(effect->GetGameObject().GetParent(), root_.get());
  // Local zero below the root puts the effect at the root's own place, (1, 2, 0).
  EXPECT_EQ(effect->GetTransform().GetLocalPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(effect->GetTransform().GetLocalScale(), engine::Vector3(1, 1, 1));

  auto point = GameObject::Create("Point");
  point->GetTransform().SetPositionAndRotation({-3, 4, 0}, 90);
  GravityVfxSpawnData data = Data(1);
  // A spawn point takes over from the root: the effect ends up at world x -3 with the point's
  // rotation of 90.
  data.spawnPoint = point->GetComponent<engine::Transform>();
  auto placed = spawner_->Spawn(data);
  EXPECT_NEAR(placed->GetTransform().GetPosition().x, -3, 1e-4);
  EXPECT_NEAR(placed->GetTransform().GetRotation(), 90, 1e-3);
}

TEST_F(GravityVfxTest, FinishedEffectIsDestroyedAndCallsBackOnce) {
  // Abundance 0 still means 2 cycles per burst, so there is a real effect to finish.
  auto effect = spawner_->Spawn(Data(0));
  ASSERT_EQ(spawner_->GetActiveSystems().size(), 1u);
  engine::FrameLoop::StepFrames(90);  // the bursts and their particles are long over
  EXPECT_EQ(completed_, 1);
  EXPECT_TRUE(spawner_->GetActiveSystems().empty());
  // The test still holds the wrapper, but its game object is gone, so the lookup gives null.
  EXPECT_EQ(effect->TryGetGameObject(), nullptr);
}

TEST_F(GravityVfxTest, KillAllCompletesEveryEffectOnce) {
  spawner_->Spawn(Data(1));
  spawner_->Spawn(Data(1));
  spawner_->KillAllSystems();
  // Both callbacks have run by the time KillAllSystems returns.
  EXPECT_EQ(completed_, 2);
  EXPECT_TRUE(spawner_->GetActiveSystems().empty());
  // Later frames must not report the killed effects a second time.
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(completed_, 2);
}

TEST_F(GravityVfxTest, SerializableSpawnDataFallsBackToItsDefaultAbundance) {
  SerializableGravityVfxSpawnData data;
  EXPECT_FLOAT_EQ(data.RewardAbundance(), 1.0f);
  data.SetRewardAbundance(0.25f);
  EXPECT_FLOAT_EQ(data.RewardAbundance(), 0.25f);
  data.onAnimationComplete = [] {};
  // The copy keeps the abundance that was set but not the callback.
  auto copy = data.Clone();
  EXPECT_FLOAT_EQ(copy.RewardAbundance(), 0.25f);
  EXPECT_FALSE(copy.OnAnimationComplete());
  // Forgets the value that was set, so the default of 1 applies again.
  data.ResetAbundance();
  EXPECT_FLOAT_EQ(data.RewardAbundance(), 1.0f);
}

TEST_F(GravityVfxTest, ForceFieldPullsParticlesInAndAbsorbsThem) {
  auto field = target_->ForceField();
  // The field sits at x = 5 and the particle starts at the origin, well within the end range of
  // 100; it is absorbed once it comes within 0.5.
  field->gravity = 40;
  field->endRange = 100;
  field->absorbRadius = 0.5f;
  auto object = GameObject::Create("Stream");
  auto system = object->AddComponent<engine::ParticleSystem>();
  system->GetMain().simulationSpace = engine::ParticleSimulationSpace::World;
  // No starting speed, so any velocity measured later comes from the field.
  system->GetMain().startSpeed = 0.0f;
  // Longer than the test simulates, which is at most 0.1 + 200 * 0.02 = 4.1 s. A particle that
  // disappears was therefore absorbed and did not die of age.
  system->GetMain().startLifetime = 30.0f;
  system->GetEmission().rateOverTime = 0.0f;
  system->AddForceInfluence(field);
  engine::EmitParams params;
  params.position = engine::Vector3(0, 0, 0);
  system->Emit(params, 1);
  system->Simulate(0.1);
  ASSERT_EQ(system->GetParticleCount(), 1);
  // The first short step must already show a pull towards positive x, where the target stands.
  EXPECT_GT(system->GetParticles()[0].velocity.x, 0.0f);
  // Stops as soon as the particle is gone; the limit of 200 steps keeps a field that absorbs
  // nothing from looping forever.
  for (int i = 0; i < 200 && system->GetParticleCount() > 0; ++i) system->Simulate(0.02);
  EXPECT_EQ(system->GetParticleCount(), 0);
}

}  // namespace
}  // namespace quillmoor::foundation
