/*
 * Spawns blasts from a small particle template and checks where they appear, when nothing appears
 * and how their after-effects end. The fixture builds the template, the particle manager and the
 * spawner by hand; the tests that want embers and sparks also name content templates and fix the
 * frame rate, so that frame counts stand for seconds. The after-effects hang on a host object that
 * the tests look up by name. That host is reused from blast to blast until ReleaseBlastEffects
 * ends it.
 */
#include "battle/terrain/explosion_vfx_spawner.h"

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "foundation/particles/gravity_vfx.h"
#include "foundation/particles/particle_system_batcher.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/creation/pool_ids.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::terrain {
namespace {

using engine::GameObject;

class ExplosionVfxSpawnerTest : public ::testing::Test {
 protected:
  // Scene, clock and pools are static state, so they are reset before anything is created.
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    engine::RegisterRenderComponents();
    foundation::RegisterEffectComponents();
    template_object_ = GameObject::CreateDetached("Blast");
    auto system = template_object_->AddComponent<engine::ParticleSystem>();
    // A system that lasts 0.1 seconds and does not loop comes to its end by itself.
    system->GetMain().looping = false;
    system->GetMain().duration = 0.1f;
    auto wrapper = template_object_->AddComponent<foundation::ParticleSystemWrapper>();
    wrapper->SetRootSystem(system);
    manager_ = GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    spawner_ = GameObject::Create("Explosion")->AddComponent<ExplosionVfxSpawner>();
    spawner_->vfxTemplate = wrapper;
    spawner_->anchorType = level::AnchorType::OverTerrain;
    spawner_->SetParticleSystemsManager(manager_);
    // Depth 7 differs from the -2 that the anchor test registers, so the result shows which of the
    // two was used.
    spawner_->GetTransform().SetPosition({4.0f, 2.0f, 7.0f});
  }
  void TearDown() override {
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::SceneManager::Reset();
  }

  std::shared_ptr<GameObject> template_object_;
  std::shared_ptr<foundation::ParticleSystemsManager> manager_;
  std::shared_ptr<ExplosionVfxSpawner> spawner_;
};

TEST_F(ExplosionVfxSpawnerTest, PlacesTheEffectAtTheSpawnerOnItsAnchorDepth) {
  level::AnchorsContainer anchors;
  anchors.Register(level::AnchorType::OverTerrain, -2.0f);
  // The anchor replaces z alone; x and y stay the spawner's.
  spawner_->SetAnchors(&anchors);
  auto effect = spawner_->Spawn();
  ASSERT_NE(effect, nullptr);
  auto position = effect->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(position.x, 4.0f);
  EXPECT_FLOAT_EQ(position.y, 2.0f);
  EXPECT_FLOAT_EQ(position.z, -2.0f);
}

TEST_F(ExplosionVfxSpawnerTest, KeepsItsOwnDepthWithoutAnchorsAndSpawnsNothingWhenSwitchedOff) {
  auto effect = spawner_->Spawn();
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->GetTransform().GetPosition().z, 7.0f);

  // Spawning is switched off while the template is still set, then switched on again once the
  // template is gone, so each null result has a single cause.
  manager_->SetParticlesSpawnEnabled(false);
  EXPECT_EQ(spawner_->Spawn(), nullptr);
  spawner_->vfxTemplate = nullptr;
  manager_->SetParticlesSpawnEnabled(true);
  EXPECT_EQ(spawner_->Spawn(), nullptr);
}

// The shipped blast's after-effects: embers lent from the shared batch and handed back by a
// routine chain, and sparks pulled into the crater by a gravity burst.
TEST_F(ExplosionVfxSpawnerTest, AfterEffectsBorrowAnEmberEmitterAndPullSparksBackIn) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  // At 60 frames a second, the 30, 40 and 60 frames stepped below end at 0.5, about 1.17 and about
  // 2.17 seconds, to be held against the embers' 1 second.
  engine::Time::SetTargetFrameRate(60);
  spawner_->embersBatcherName = "effects/blast_embers";
  spawner_->embersSeconds = 1.0f;
  spawner_->gravityVfxTemplateName = "effects/blast_sparks";
  spawner_->gravityAbundance = 1.0f;
  ASSERT_NE(spawner_->Spawn(), nullptr);

  auto host = GameObject::Find("Blast Effects");
  ASSERT_NE(host, nullptr);
  auto batcher = host->GetComponentInChildren<foundation::ParticleSystemBatcher>();
  ASSERT_NE(batcher, nullptr);
  ASSERT_EQ(batcher->GetParticleSystems().size(), 1u);
  auto embers = batcher->GetParticleSystems().begin()->second;
  ASSERT_EQ(embers->GetEmitters().size(), 1u);
  // The lent emitter is moved to the blast, here x 4.
  EXPECT_FLOAT_EQ(embers->GetEmitters()[0]->GetTransform().GetPosition().x, 4.0f);
  auto sparks = host->GetComponent<foundation::GravityVfxSpawner>();
  ASSERT_EQ(sparks->GetActiveSystems().size(), 1u);
  auto* sparkSystem = sparks->GetActiveSystems()[0]->GetRootSystem();
  EXPECT_EQ(sparkSystem->GetEmission().bursts[0].cycleCount, 4);
  ASSERT_EQ(sparkSystem->GetForceInfluenceCount(), 1);

  engine::FrameLoop::StepFrames(30);
  // Halfway through the embers' second, particles are alive and the emitter is still on loan.
  EXPECT_GT(embers->GetParticleSystem()->GetParticleCount(), 0);
  EXPECT_EQ(embers->GetEmitters().size(), 1u);
  engine::FrameLoop::StepFrames(40);  // past the embers' second
  EXPECT_TRUE(embers->GetEmitters().empty());
  engine::FrameLoop::StepFrames(60);
  EXPECT_TRUE(sparks->GetActiveSystems().empty());
  EXPECT_EQ(GameObject::Find("Blast Pull"), nullptr);

  // A second blast reuses the batch.
  spawner_->Spawn();
  EXPECT_EQ(host->GetComponentInChildren<foundation::ParticleSystemBatcher>(), batcher);
  // One emitter, not two: the first blast's had already been given back.
  EXPECT_EQ(embers->GetEmitters().size(), 1u);
  // Neither SetUp nor TearDown calls this, so a test that loads templates from content clears the
  // cache itself.
  engine::ClearTemplateCache();
}

// A battle that ends with blasts still playing: the gameplay pool's clear ends the blasts, and the
// battle's teardown ends their embers and sparks (the lent emitters with their host); the next
// battle's first blast makes the host again.
TEST_F(ExplosionVfxSpawnerTest, BlastsStillPlayingWhenTheBattleEndsGoWithIt) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::Time::SetTargetFrameRate(60);
  spawner_->embersBatcherName = "effects/blast_embers";
  spawner_->gravityVfxTemplateName = "effects/blast_sparks";
  // Counted before the first spawn, so whatever a blast leaves among the scene's roots shows up as
  // a difference at the end.
  const int rootsBefore = static_cast<int>(engine::SceneManager::GetActiveScene().GetRootGameObjects().size());
  auto blast = spawner_->Spawn();
  ASSERT_NE(blast, nullptr);
  auto host = GameObject::Find("Blast Effects");
  ASSERT_NE(host, nullptr);
  auto batcher = host->GetComponentInChildren<foundation::ParticleSystemBatcher>();
  ASSERT_NE(batcher, nullptr);
  auto embers = batcher->GetParticleSystems().begin()->second;
  ASSERT_EQ(embers->GetEmitters().size(), 1u);
  // Fetched now, because after the teardown there is no emitter list left to ask.
  auto lent = embers->GetEmitters()[0]->GetGameObjectPtr();
  engine::FrameLoop::StepFrames(2);

  // Two separate steps: clearing the pool ends the blast object, and ReleaseBlastEffects ends the
  // host with its embers and sparks. The frame stepped afterwards gives destruction that waits for
  // the frame's end time to happen before the checks.
  framework::PoolManager::Instance().ClearPool(foundation::PoolIds::GameplayPool, true);
  ExplosionVfxSpawner::ReleaseBlastEffects();
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(engine::IsAlive(blast));
  EXPECT_FALSE(engine::IsAlive(host));
  EXPECT_FALSE(engine::IsAlive(lent));
  EXPECT_EQ(GameObject::Find("Blast Pull"), nullptr);
  // The pool manager's holder stays for the game; nothing of the blast is left beside it.
  int roots = 0;
  // Null or destroyed entries are skipped, so the count takes in live roots alone.
  for (const auto& root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root && !root->IsDestroyed() && root->GetName() != "PoolManager") ++roots;
  EXPECT_EQ(roots, rootsBefore);

  ASSERT_NE(spawner_->Spawn(), nullptr);
  auto again = GameObject::Find("Blast Effects");
  ASSERT_NE(again, nullptr);
  // A host other than the destroyed one shows that the spawner does not cling to the old one.
  EXPECT_NE(again, host);
  engine::ClearTemplateCache();
}

}  // namespace
}  // namespace quillmoor::terrain
