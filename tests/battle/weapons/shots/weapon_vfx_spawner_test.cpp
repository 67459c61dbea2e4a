#include <gtest/gtest.h>

#include "battle/weapons/utility/weapon_vfx_spawner.h"
#include "engine/core/frame_loop.h"
#include "engine/tween/tween.h"
#include "foundation/particles/particle_exceptions.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "shots_test_support.h"

namespace quillmoor::weapons {
namespace {

class WeaponVfxSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::FrameLoop::ResetAccumulator();
    manager_ = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    spawner_ = engine::GameObject::Create("Weapon")->AddComponent<WeaponVfxSpawner>();
    spawner_->SetManager(manager_.get());
    spawner_->SetTemplate("effects/blast");
    spawner_->SetSpawnOnInit(false);
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }

  std::shared_ptr<foundation::ParticleSystemsManager> manager_;
  std::shared_ptr<WeaponVfxSpawner> spawner_;
  WeaponComponentData data_;
};

// With effects switched off (headless, low quality) spawning shows nothing and fails nothing; on,
// the effect stands at the contact within the call.
TEST_F(WeaponVfxSpawnerTest, EffectsOffSpawnNothingWithoutFailing) {
  spawner_->Initialize(data_);
  manager_->SetParticlesSpawnEnabled(false);
  EXPECT_NO_THROW(spawner_->Spawn(ContactData({3, 4})));
  EXPECT_EQ(spawner_->Effect(), nullptr);
  manager_->SetParticlesSpawnEnabled(true);
  spawner_->Spawn(ContactData({3, 4}));
  ASSERT_NE(spawner_->Effect(), nullptr);
  EXPECT_EQ(spawner_->Effect()->GetTransform().GetPosition().XY(), (engine::Vector2{3, 4}));
  spawner_->Deinitialize();
  // A template that is no particle effect is still an authoring error.
  spawner_->SetTemplate("weapons/bomblet");
  spawner_->Initialize(data_);
  EXPECT_THROW(spawner_->Spawn(), foundation::TemplateIsNotParticleEffectException);
}

// Deinitialised before its delay ran out, the spawner never shows its effect.
TEST_F(WeaponVfxSpawnerTest, ADelayedEffectDiesWithItsWeapon) {
  spawner_->SetStartDelay(0.2f);
  spawner_->Initialize(data_);
  spawner_->Spawn();
  spawner_->Deinitialize();
  for (int i = 0; i < 30; ++i) engine::FrameLoop::Step(0.02);
  EXPECT_EQ(spawner_->Effect(), nullptr);
}

}  // namespace
}  // namespace quillmoor::weapons
