#include "battle/terrain/explosion_vfx_spawner.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::terrain {
namespace {

using engine::GameObject;

class ExplosionVfxSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    engine::RegisterRenderComponents();
    foundation::RegisterEffectComponents();
    template_object_ = GameObject::CreateDetached("Blast");
    auto system = template_object_->AddComponent<engine::ParticleSystem>();
    system->GetMain().looping = false;
    system->GetMain().duration = 0.1f;
    auto wrapper = template_object_->AddComponent<foundation::ParticleSystemWrapper>();
    wrapper->SetRootSystem(system);
    manager_ = GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    spawner_ = GameObject::Create("Explosion")->AddComponent<ExplosionVfxSpawner>();
    spawner_->vfxTemplate = wrapper;
    spawner_->anchorType = level::AnchorType::OverTerrain;
    spawner_->SetParticleSystemsManager(manager_);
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

  manager_->SetParticlesSpawnEnabled(false);
  EXPECT_EQ(spawner_->Spawn(), nullptr);
  spawner_->vfxTemplate = nullptr;
  manager_->SetParticlesSpawnEnabled(true);
  EXPECT_EQ(spawner_->Spawn(), nullptr);
}

}  // namespace
}  // namespace quillmoor::terrain
