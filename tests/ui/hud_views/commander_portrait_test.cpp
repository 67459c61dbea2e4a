// The commander portraits from the content's templates over real sides: one damage animation per
// turn, the wounded look by the side's living share, the heal effects, and a new wave's skin.

#include <gtest/gtest.h>

#include "battle/contracts/weapons/damage.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "engine/render/particle_system.h"
#include "engine/scene/serialization.h"
#include "foundation/particles/particle_systems_manager.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/commander_portrait.h"

namespace quillmoor::ui::testing {
namespace {

// Builds commander portraits from their templates over the fixture's real teams, drives them with
// hits, shot requests, kills, new waves and heal signals, and reads the result back from the
// controller's state and the skin's counters. A test calls Start before Portrait, because a
// portrait takes its side from the team manager's teams. The booster hub and the heal box are
// shared by the portraits of a test, so one signal can be checked against both sides. The particle
// service is installed before a portrait is built, and the loaders are hidden before the base
// tear-down destroys the screen.
class CommanderPortraitTest : public HudViewsTest {
 protected:
  void SetUp() override {
    HudViewsTest::SetUp();
    ProvideParticles();
  }
  void TearDown() override {
    // Hiding comes first, while the teams, the screen and the particle service still exist; the
    // base tear-down replaces the service, destroys the screen and deinitializes the manager.
    for (auto& loader : loaders_) loader->OnHidden();
    HudViewsTest::TearDown();
  }
  std::shared_ptr<CommanderPortraitLoader> Portrait(TeamType team) {
    auto loader = engine::InstantiateTemplate(team == TeamType::Left ? "ui/hud_views/commander_portrait_left"
                                                                     : "ui/hud_views/commander_portrait_right",
                                              &screen_->GetTransform())
                      ->GetComponent<CommanderPortraitLoader>();
    // The heal box is handed over as a subscribe and unsubscribe pair. The token returned by the
    // first is what the second expects, and both capture the test itself, so the loader must let
    // go before the test object dies.
    loader->Initialize(&flow_, CommanderPortraitSide::Of(*manager_.Teams().at(team)), &boosters_,
                       {[this](std::function<void(vehicles::VehicleController&)> c) { return heal_box_.Subscribe(std::move(c)); },
                        [this](int token) { heal_box_.Unsubscribe(token); }});
    loader->OnShow();
    // Remembered so that TearDown can hide it; a portrait shown without this would still be on
    // show when the screen is destroyed.
    loaders_.push_back(loader);
    return loader;
  }
  // Reads the skin the controller holds at this moment, or null when it is of another type. A new
  // wave replaces the skin, so a pointer from an earlier call then refers to the old one.
  static std::shared_ptr<CommanderPortraitSkin> Skin(const CommanderPortraitLoader& loader) {
    return std::dynamic_pointer_cast<CommanderPortraitSkin>(loader.Controller()->Skin());
  }
  // The default of 5 is small against LineUp's base health of 100, so a test can hit a tank
  // several times without killing it and changing the living share.
  static void Hit(vehicles::VehicleController& tank, int damage = 5) {
    tank.ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, damage, damage));
  }
  // The cast drops less than one frame, and the two added frames make up for it with at least one
  // to spare, so an animation of the given length is over afterwards.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / weapons::testing::kStep) + 2); }

  vehicles::BoosterEvents boosters_;
  foundation::CallbackList<vehicles::VehicleController&> heal_box_;
  std::vector<std::shared_ptr<CommanderPortraitLoader>> loaders_;
};

TEST_F(CommanderPortraitTest, TwoHitsInOneTurnPlayOneDamageAnimationAndTheNextTurnAnother) {
  Start(LineUp(2, {1}));
  auto portrait = Portrait(TeamType::Left);
  auto skin = Skin(*portrait);
  ASSERT_TRUE(skin) << "the content's portrait is an animated skin";
  EXPECT_EQ(portrait->Controller()->Flow()->CurrentState(), "commander_portrait_idle");
  Hit(Tank(TeamType::Left, 0));
  // The second hit goes to another tank, which shows that the limit holds for the side's turn and
  // not for the single tank.
  Hit(Tank(TeamType::Left, 1));
  EXPECT_EQ(skin->DamagePlays(), 1);
  // Letting the animation finish first rules it out as the reason why the next hit plays nothing;
  // what remains is the turn.
  Seconds(0.6);
  EXPECT_EQ(portrait->Controller()->Flow()->CurrentState(), "commander_portrait_idle") << "the damage played out";
  Hit(Tank(TeamType::Left, 0));
  EXPECT_EQ(skin->DamagePlays(), 1) << "still the same turn";
  flow_.SwitchPlayerState();
  Hit(Tank(TeamType::Left, 0));
  EXPECT_EQ(skin->DamagePlays(), 2);
}

TEST_F(CommanderPortraitTest, AShotRequestPlaysTheShotAndAHitDuringItShowsNoDamage) {
  Start(LineUp(1, {1}));
  auto portrait = Portrait(TeamType::Left);
  auto skin = Skin(*portrait);
  manager_.LeftTeam().OnShotRequested.Raise();
  EXPECT_EQ(portrait->Controller()->Flow()->CurrentState(), "commander_portrait_shot");
  // This hit shows nothing but still uses up the turn's one reaction, which is why the later hit,
  // with the portrait idle again, plays nothing either.
  Hit(Tank(TeamType::Left, 0));
  EXPECT_EQ(skin->DamagePlays(), 0);
  Seconds(0.7);
  EXPECT_EQ(portrait->Controller()->Flow()->CurrentState(), "commander_portrait_idle");
  Hit(Tank(TeamType::Left, 0));
  EXPECT_EQ(skin->DamagePlays(), 0) << "the turn's damage reaction was spent";
}

TEST_F(CommanderPortraitTest, WithHalfAndThreeTanksTheLookIsWoundedAtAThirdAndNormalAtANewWave) {
  // The right side gets two waves of three: the first is worn down kill by kill, the second brings
  // the fresh skin.
  Start(LineUp(1, {3, 3}));
  auto portrait = Portrait(TeamType::Right);
  auto skin = Skin(*portrait);
  Kill(Tank(TeamType::Right, 0));
  flow_.SwitchPlayerState();
  // The share is a whole percentage rounded down: two of three living tanks give 66, one of three
  // gives 33.
  EXPECT_EQ(manager_.RightTeam().AliveVehiclesCountPercent(), 66);
  EXPECT_FALSE(portrait->Controller()->WasWounded());
  Kill(Tank(TeamType::Right, 1));
  EXPECT_EQ(manager_.RightTeam().AliveVehiclesCountPercent(), 33);
  // The percentage has already dropped before this switch; the look is read after it, as in the
  // step before.
  flow_.SwitchPlayerState();
  EXPECT_TRUE(portrait->Controller()->WasWounded());
  EXPECT_TRUE(skin->IsWoundedLook());
  EXPECT_EQ(skin->Spawns(CommanderPortraitSkinEffectsIds::Fire_Effect), 1);

  Kill(Tank(TeamType::Right, 2));
  // No turn switch follows here, so the wounded state has to be cleared by the new wave itself.
  manager_.TryCreateNextWave(TeamType::Right);
  ASSERT_EQ(manager_.RightTeam().AliveVehiclesCount(), 3);
  EXPECT_FALSE(portrait->Controller()->WasWounded());
  auto fresh = Skin(*portrait);
  ASSERT_TRUE(fresh);
  // The old pointer keeps the first skin alive, so the new one cannot sit at the same address and
  // the comparison is reliable.
  EXPECT_NE(fresh, skin) << "the new wave brings its own skin";
  EXPECT_FALSE(fresh->IsWoundedLook());
  EXPECT_EQ(portrait->Controller()->Flow()->CurrentState(), "commander_portrait_idle");
}

TEST_F(CommanderPortraitTest, OnlyThePlayersPortraitShowsTheHealBoosterAndTheCollectorsSideTheHeart) {
  Start(LineUp(1, {1}));
  auto left = Portrait(TeamType::Left);
  auto right = Portrait(TeamType::Right);
  boosters_.RequestHealBooster("heal");
  EXPECT_EQ(Skin(*left)->Spawns(CommanderPortraitSkinEffectsIds::Heal_Effect), 1);
  EXPECT_EQ(Skin(*right)->Spawns(CommanderPortraitSkinEffectsIds::Heal_Effect), 0);
  // Both portraits were given this same box; the side of the tank passed along decides which one
  // shows the heart.
  heal_box_.Raise(Tank(TeamType::Right, 0));
  EXPECT_EQ(Skin(*left)->Spawns(CommanderPortraitSkinEffectsIds::Heart_Effect), 0);
  EXPECT_EQ(Skin(*right)->Spawns(CommanderPortraitSkinEffectsIds::Heart_Effect), 1);
}

// The heal booster's effect is a particle system the manager runs under the player's portrait;
// once it has played out, the manager takes it back.
TEST_F(CommanderPortraitTest, TheHealEffectPlaysThroughTheParticleManagerAndGoesBackWhenDone) {
  Start(LineUp(1, {1}));
  auto left = Portrait(TeamType::Left);
  auto manager = std::dynamic_pointer_cast<foundation::ParticleSystemsManager>(
      foundation::CachedServices::ParticleSystemsManager());
  ASSERT_TRUE(manager);
  const auto running = [&] {
    std::vector<std::shared_ptr<foundation::ParticleSystemWrapper>> under;
    // Both of the manager's lists are searched, so the test does not depend on which one the
    // effect is filed in. Wrappers without an object, and effects outside the left portrait, are
    // left out.
    for (const auto* list : {&manager->GetActiveParticleSystems(), &manager->GetImportantParticleSystems()})
      for (const auto& wrapper : *list)
        if (auto object = wrapper->TryGetGameObject(); object && object->GetTransform().IsChildOf(left->GetTransform()))
          under.push_back(wrapper);
    return under;
  };
  ASSERT_TRUE(running().empty());
  boosters_.RequestHealBooster("heal");
  const auto spawned = running();
  ASSERT_EQ(spawned.size(), 1u) << "the heal effect runs under the player's portrait";
  ASSERT_NE(spawned[0]->GetRootSystem(), nullptr);
  EXPECT_TRUE(spawned[0]->GetRootSystem()->IsPlaying());
  EXPECT_TRUE(spawned[0]->TryGetGameObject()->IsActiveInHierarchy());
  const std::weak_ptr<foundation::ParticleSystemWrapper> effect = spawned[0];
  // The limit of 600 frames turns an effect that does not end into a failed expectation below
  // instead of an endless loop.
  for (int frame = 0; frame < 600 && !running().empty(); ++frame) {
    Frames(1);
    manager->CustomUpdate(static_cast<float>(weapons::testing::kStep));
  }
  EXPECT_TRUE(running().empty()) << "the manager took the played-out effect back";
  auto back = effect.lock();
  // Passes if the wrapper is gone, its object is gone or the object is switched off, so the
  // manager is free to destroy the effect or keep it.
  EXPECT_TRUE(!back || !back->TryGetGameObject() || !back->TryGetGameObject()->IsActiveInHierarchy());
  // A second heal plays again.
  boosters_.RequestHealBooster("heal");
  EXPECT_EQ(running().size(), 1u);
}

}  // namespace
}  // namespace quillmoor::ui::testing
