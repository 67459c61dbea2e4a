#include <gtest/gtest.h>

#include "battle/level/weapon_camera_controller.h"
#include "battle/weapons/utility/weapon_camera_wrapper.h"
#include "battle/weapons/utility/weapon_vfx_spawner.h"
#include "engine/render/virtual_camera.h"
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

// At a custom anchor the effect takes the anchor's depth; a screen-centred one moves to the live
// weapon camera's view (here its height) and stands at the spawn point without one.
TEST_F(WeaponVfxSpawnerTest, AnchoredAndScreenCentredEffectsStandWhereTheySay) {
  level::AnchorsContainer anchors;
  anchors.Register(level::AnchorType::UnderTerrain, 3.5f);
  data_.Anchors = &anchors;
  spawner_->SetCustomAnchor(true, level::AnchorType::UnderTerrain);
  spawner_->Initialize(data_);
  spawner_->Spawn(ContactData({1, 2}));
  ASSERT_NE(spawner_->Effect(), nullptr);
  EXPECT_EQ(spawner_->Effect()->GetTransform().GetPosition(), (engine::Vector3{1, 2, 3.5f}));
  spawner_->Deinitialize();

  level::WeaponCameraController cameras;
  data_.WeaponCameraController = &cameras;
  auto centred = engine::GameObject::Create("Flash")->AddComponent<ScreenCenteredVfxSpawner>();
  centred->SetManager(manager_.get());
  centred->SetTemplate("effects/blast");
  centred->SetSpawnOnInit(false);
  centred->SetCentering(true, false);
  centred->Initialize(data_);
  centred->Spawn(ContactData({6, 1}));
  ASSERT_NE(centred->Effect(), nullptr);
  EXPECT_EQ(centred->Effect()->GetTransform().GetPosition().XY(), (engine::Vector2{6, 1})) << "no weapon camera";
  centred->Deinitialize();

  auto shell = engine::GameObject::Create("Shell");
  shell->GetTransform().SetPosition({-4, 9, 0});
  auto wrapper = shell->AddComponent<WeaponCameraWrapper>();
  wrapper->SetVirtualCamera(engine::GameObject::Create("Camera", &shell->GetTransform())->AddComponent<engine::VirtualCamera>());
  wrapper->Initialize(data_);
  centred->Initialize(data_);
  centred->Spawn(ContactData({6, 1}));
  ASSERT_NE(centred->Effect(), nullptr);
  EXPECT_EQ(centred->Effect()->GetTransform().GetPosition().XY(), (engine::Vector2{6, 9}));
  centred->Deinitialize();
  cameras.ReturnAllCameras();
}

}  // namespace
}  // namespace quillmoor::weapons
