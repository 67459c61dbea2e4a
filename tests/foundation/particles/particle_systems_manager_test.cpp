/*
 * Tests the life of pooled effects. Spawn takes a wrapper from a pool and puts it in the ordinary
 * or the important list, and the effect leaves when it is killed, when its systems die, when a
 * newer effect pushes it out or when it is destroyed. These ways out run the completion callback,
 * which SpawnCounted counts in completed_. Time and manager are driven apart:
 * FrameLoop::StepFrames ages the particle systems, and CustomUpdate then recycles finite effects
 * that are no longer alive.
 */
#include "foundation/particles/particle_systems_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_exceptions.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::foundation {
namespace {

using engine::GameObject;

// Both templates have the same short burst and differ only in name and the infinite flag, so a
// difference in behaviour comes from the flag. The manager is made after the global scene, clock
// and pools are reset.
class ParticleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    framework::PoolManager::ResetInstance();
    PoolHolder::Reset();
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
    template_ = MakeTemplate("Spark", false);
    infinite_template_ = MakeTemplate("Flame", true);
    manager_ = GameObject::Create("Particles")->AddComponent<ParticleSystemsManager>();
    pool_ = PoolHolder::GameplayPool();
  }
  void TearDown() override {
    // Pools and scene are dropped here, while the fixture that the completion callbacks point into
    // still exists.
    PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }

  // Three particles burst at time 0 and live 0.1 s, with no looping and no steady rate, so a
  // spawned copy is dead shortly after 0.1 s.
  std::shared_ptr<ParticleSystemWrapper> MakeTemplate(const std::string& name, bool infinite) {
    auto object = templates_.emplace_back(GameObject::CreateDetached(name));
    auto system = object->AddComponent<engine::ParticleSystem>();
    system->GetMain().looping = false;
    system->GetMain().duration = 0.1f;
    system->GetMain().startLifetime = 0.1f;
    system->GetEmission().rateOverTime = 0.0f;
    system->GetEmission().bursts = {{.time = 0, .count = 3}};
    auto wrapper = object->AddComponent<ParticleSystemWrapper>();
    wrapper->SetRootSystem(system);
    wrapper->SetInfinite(infinite);
    return wrapper;
  }

  // Spawn can return null, so the tag is set only on a real wrapper. An empty tag leaves the
  // effect without an id, and killing by id then passes it over.
  std::shared_ptr<ParticleSystemWrapper> SpawnCounted(bool important = false, const std::string& tag = "") {
    auto wrapper = manager_->Spawn(
        template_, nullptr, pool_, [this](ParticleSystemWrapper&) { ++completed_; }, important);
    if (wrapper && !tag.empty()) wrapper->SetId(tag);
    return wrapper;
  }

  std::vector<std::shared_ptr<GameObject>> templates_;  // detached objects live while held
  std::shared_ptr<ParticleSystemWrapper> template_;
  std::shared_ptr<ParticleSystemWrapper> infinite_template_;
  std::shared_ptr<ParticleSystemsManager> manager_;
  std::shared_ptr<framework::Pool> pool_;
  int completed_ = 0;
};

// The limit of 30 counts ordinary effects only: 30 of them and 5 important ones run together with
// no completion. One more ordinary effect pushes out spawned[0], so the list then begins with
// spawned[1] and stays at 30.
TEST_F(ParticleManagerTest, TheThirtyFirstOrdinaryEffectRecyclesTheOldestFirst) {
  std::vector<std::shared_ptr<ParticleSystemWrapper>> spawned;
  for (int i = 0; i < 30; ++i) spawned.push_back(SpawnCounted());
  for (int i = 0; i < 5; ++i) SpawnCounted(true);
  EXPECT_EQ(completed_, 0);
  auto newest = SpawnCounted();
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(manager_->GetActiveParticleSystems().size(), 30u);
  EXPECT_EQ(manager_->GetImportantParticleSystems().size(), 5u);
  EXPECT_EQ(manager_->GetActiveParticleSystems().front(), spawned[1]);
  EXPECT_EQ(manager_->GetActiveParticleSystems().back(), newest);
  // Back in its pool: the next spawn reuses that copy.
  EXPECT_EQ(spawned[0]->GetGameObject().GetParent(),
            &framework::PoolManager::Instance().GetIdleAnchor().GetGameObject());
  EXPECT_EQ(SpawnCounted(), spawned[0]);
}

TEST_F(ParticleManagerTest, SpawnedEffectPlaysAndIsRecycledOnceItsSystemsDie) {
  auto wrapper = SpawnCounted();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->GetRootSystem()->IsPlaying());
  manager_->CustomUpdate(0.016f);
  EXPECT_TRUE(wrapper->IsAlive());
  engine::FrameLoop::StepFrames(30);  // 0.5 s: burst particles lived 0.1 s
  manager_->CustomUpdate(0.016f);
  EXPECT_EQ(completed_, 1);
  EXPECT_TRUE(manager_->GetActiveParticleSystems().empty());
}

TEST_F(ParticleManagerTest, InfiniteEffectStaysUntilKilledExplicitly) {
  auto wrapper = manager_->Spawn(infinite_template_, nullptr, pool_);
  engine::FrameLoop::StepFrames(30);
  manager_->CustomUpdate(0.016f);
  // The systems are dead, as the template does not loop, so it is the flag and not a live particle
  // that keeps the effect listed.
  EXPECT_FALSE(wrapper->IsAlive());
  EXPECT_EQ(manager_->GetActiveParticleSystems().size(), 1u);
  manager_->Kill(wrapper);
  EXPECT_TRUE(manager_->GetActiveParticleSystems().empty());
}

TEST_F(ParticleManagerTest, SpawningDisabledGivesNoEffectAndRunsNoCallback) {
  manager_->SetParticlesSpawnEnabled(false);
  EXPECT_EQ(SpawnCounted(), nullptr);
  EXPECT_EQ(completed_, 0);
  // The refusal comes before the pool is used: no copy was created.
  EXPECT_EQ(pool_->GetCreatedCount(), 0);
  EXPECT_EQ(manager_->Spawn(nullptr), nullptr);
}

TEST_F(ParticleManagerTest, KillByIdRecyclesEveryTaggedEffectInBothLists) {
  SpawnCounted(false, "shot");
  SpawnCounted(false, "shot");
  SpawnCounted(true, "shot");
  auto other = SpawnCounted(false, "other");
  SpawnCounted();  // untagged
  // Two ordinary effects and one important one carry "shot", so three complete. "other" and the
  // untagged effect remain, which makes 2.
  manager_->Kill(ParticleId(std::string("shot")));
  EXPECT_EQ(completed_, 3);
  EXPECT_EQ(manager_->GetActiveParticleSystems().size(), 2u);
  EXPECT_TRUE(manager_->GetImportantParticleSystems().empty());
  // An empty id is refused; it does not stand for the effects that have no tag.
  EXPECT_THROW(manager_->Kill(ParticleId()), std::invalid_argument);
  EXPECT_THROW(other->SetId(nullptr), WrapperIdCannotBeNullException);
  try {
    other->SetId(ParticleId());
  } catch (const WrapperIdCannotBeNullException& error) {
    EXPECT_STREQ(error.what(), "Wrapper Id can't be null. Asset id \"Spark(Clone)\".");
  }
}

// The callback and the OnComplete listener stay attached after the first kill, so the second kill
// runs both again. Code that listens must be ready for more than one completion.
TEST_F(ParticleManagerTest, KillingAnUnlistedEffectStillCompletesAndRecyclesIt) {
  auto wrapper = SpawnCounted();
  int events = 0;
  wrapper->OnComplete.Add([&](ParticleSystemWrapper*) { ++events; });
  manager_->Kill(wrapper);
  manager_->Kill(wrapper);  // no longer listed
  EXPECT_EQ(completed_, 2);
  EXPECT_EQ(events, 2);
  EXPECT_FALSE(wrapper->GetRootSystem()->IsPlaying());
}

TEST_F(ParticleManagerTest, EffectDestroyedFromOutsideCompletesOnceAndLeavesTheList) {
  auto wrapper = SpawnCounted();
  // No CustomUpdate follows: the destruction itself completes the effect and takes it off the
  // list.
  engine::DestroyImmediate(wrapper->GetGameObject());
  EXPECT_EQ(completed_, 1);
  EXPECT_TRUE(manager_->GetActiveParticleSystems().empty());
  // A killed, pooled effect later destroyed with its pool does not complete again.
  auto pooled = SpawnCounted();
  manager_->Kill(pooled);
  PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
  // One completion for the destroyed effect, one for the kill and none for the end of the pool.
  EXPECT_EQ(completed_, 2);
}

// No manager is involved here: the frame loop alone drives this wrapper, and as nothing recycles
// it, it goes on completing.
TEST_F(ParticleManagerTest, EngineWrapperCompletesInEveryFrameWithoutLiveSystems) {
  auto object = GameObject::Create("Placed");
  auto system = object->AddComponent<engine::ParticleSystem>();
  system->GetMain().looping = false;
  system->GetMain().duration = 0.1f;
  system->GetMain().startLifetime = 0.1f;
  system->GetEmission().rateOverTime = 0.0f;
  system->GetEmission().bursts = {{.time = 0, .count = 3}};
  auto wrapper = object->AddComponent<EngineParticleSystemWrapper>();
  int completions = 0;
  wrapper->SetCompleteCallback([&](ParticleSystemWrapper&) { ++completions; });
  // Three frames are 0.05 s, within the 0.1 s that the burst lives.
  engine::FrameLoop::StepFrames(3);
  EXPECT_EQ(completions, 0);
  engine::FrameLoop::StepFrames(30);
  // The count is read here and not fixed in advance, so the test does not depend on the exact
  // frame of death; only the two later frames must add exactly two.
  const int afterDeath = completions;
  EXPECT_GT(afterDeath, 0);
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(completions, afterDeath + 2);
}

}  // namespace
}  // namespace quillmoor::foundation
