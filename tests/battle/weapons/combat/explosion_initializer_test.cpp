/*
 * Checks that the initializer starts, or holds back, a bomb's explosion in step with the weapon's
 * life. The fixture wires weapon, initializer, explosion and indent by hand and listens to the
 * terrain and weapon events, noting what was created, excluded or asked to leave the shot. Use
 * plays the start of one use: the weapon is prepared, given settings and bonus, then initialized
 * with a context that carries both event hubs. Deinitialize ends the use, after which the
 * initializer's calls raise no terrain events.
 */
#include "battle/weapons/combat/explosion_initializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/terrain_events.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_components_holder.h"
#include "battle/weapons/core/weapon_events.h"
#include "combat_test_support.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

// A bomb template's root: Weapon, holder, explosion initializer and explosion, the indent on a
// child; driven through the weapon's own calls of one use.
class ExplosionInitializerTest : public testing::CombatTest {
 protected:
  void SetUp() override {
    // Comes first because it resets the scene; objects created before it would be lost.
    CombatTest::SetUp();
    terrain::RegisterExplosionComponents();
    auto bomb = engine::GameObject::Create("Bomb");
    bomb->GetTransform().SetPosition({7.0f, 2.0f, 0.0f});
    weapon_ = bomb->AddComponent<Weapon>();
    weapon_->SetExternalSettingsId("bomb");
    bomb->AddComponent<WeaponComponentsHolder>();
    explosion_ = bomb->AddComponent<terrain::Explosion>();
    indent_ = engine::GameObject::Create("Indent", &bomb->GetTransform())
                  ->AddComponent<terrain::CircleIndentExternalSettings>();
    explosion_->indent = indent_;
    initializer_ = bomb->AddComponent<ExplosionInitializer>();
    initializer_->SetExplosion(explosion_);
    initializer_->SetWeapon(weapon_);

    terrain_events_.SubscribeOnExplosionCreated([this](terrain::Explosion& explosion) {
      created_.push_back(&explosion);
      // What the indent controller does first: hand the shot's level to the indent.
      indent_->SetUpgradeData(*explosion.Data()->UpgradeData);
      // Read inside the event, because the listener stands in for the controller: the radius must
      // already be right, table and bonus included, when the explosion is announced.
      radius_at_creation_ = indent_->RadiusByLevel();
    });
    terrain_events_.SubscribeOnExplosionExcluded(
        [this](terrain::Explosion& explosion) { excluded_.push_back(&explosion); });
    weapon_events_.SubscribeOnExcludeFromShotRequested([this](Weapon&) { ++exclusions_; });
  }

  // Runs one use of the same pooled weapon. The start flag is set before Initialize, which is
  // where an automatic start happens.
  void Use(bool startOnInit, int level) {
    initializer_->SetStartOnInit(startOnInit);
    settings::ExternalWeaponSettings settings;
    settings.CutoutRadiusJson = std::map<int, float>{{1, 2.0f}, {3, 4.0f}};
    WeaponBonus bonus("bomb");
    bonus.SetCutoutRadiusBonusValue(0.5f);
    // Kept as a member so that the context outlives this call; tests go on to create or exclude
    // the explosion afterwards. The level goes to both the shot and the upgrade data.
    context_ = MakeContext(MakeShot(nullptr, 100, std::nullopt, std::nullopt, level), {}, level);
    context_.TerrainEvents = &terrain_events_;
    context_.WeaponEvents = &weapon_events_;
    weapon_->Prepare();
    weapon_->SetExternalSettings(settings);
    weapon_->ApplyBonus(bonus);
    weapon_->Initialize(context_);
  }

  std::shared_ptr<Weapon> weapon_;
  std::shared_ptr<terrain::Explosion> explosion_;
  std::shared_ptr<terrain::CircleIndentExternalSettings> indent_;
  std::shared_ptr<ExplosionInitializer> initializer_;
  terrain::TerrainEvents terrain_events_;
  WeaponEvents weapon_events_;
  WeaponComponentData context_;
  std::vector<terrain::Explosion*> created_;
  std::vector<terrain::Explosion*> excluded_;
  // No real radius is negative, so this shows when the creation event never came.
  float radius_at_creation_ = -1.0f;
  int exclusions_ = 0;
};

TEST_F(ExplosionInitializerTest, StartsTheExplosionWithTheLevelsRadiusPlusTheBonus) {
  // Level 3 gives 4 + 0.5 = 4.5, level 4 has no entry and takes the same, and level 1 gives 2.5.
  // Ending on the lowest level, with the bonus applied anew each time, shows that neither a radius
  // nor a bonus carries over between uses.
  for (const int level : {3, 4, 1}) {
    SCOPED_TRACE(level);
    created_.clear();
    Use(true, level);
    ASSERT_EQ(created_.size(), 1u);
    EXPECT_EQ(created_[0], explosion_.get());
    ASSERT_TRUE(explosion_->Data() && explosion_->Data()->UpgradeData);
    EXPECT_EQ(explosion_->Data()->UpgradeData->CurrentLevel, level);
    EXPECT_FLOAT_EQ(radius_at_creation_, (level >= 3 ? 4.0f : 2.0f) + 0.5f);
    weapon_->Deinitialize();
  }
}

TEST_F(ExplosionInitializerTest, WaitsWhenToldAndItsDestroyCallbackPreparesTheWeapon) {
  Use(false, 1);
  EXPECT_TRUE(created_.empty());
  initializer_->CreateExplosion();
  ASSERT_EQ(created_.size(), 1u);

  // One call has two results: the weapon becomes ready to destroy, and it asks once to leave the
  // shot.
  explosion_->PrepareToDestroy();  // what the terrain does once the crater is done
  EXPECT_TRUE(weapon_->IsReadyToDestroy());
  EXPECT_EQ(exclusions_, 1);
}

TEST_F(ExplosionInitializerTest, ExcludingLeavesTheShotFreezesTheWeaponAndReleasesTheExplosion) {
  Use(false, 1);
  initializer_->ExcludeFromShot();
  EXPECT_EQ(exclusions_, 1);
  EXPECT_TRUE(weapon_->IsFixedUpdateDisabled());
  ASSERT_EQ(excluded_.size(), 1u);
  EXPECT_EQ(excluded_[0], explosion_.get());

  weapon_->Deinitialize();
  initializer_->CreateExplosion();  // outside a use: nothing to ask
  initializer_->ExcludeFromShot();
  EXPECT_TRUE(created_.empty());
  // Still the one from before Deinitialize, so the second ExcludeFromShot did not reach the
  // terrain.
  EXPECT_EQ(excluded_.size(), 1u);
}

}  // namespace
}  // namespace quillmoor::weapons
