/*
 * Spawns frost explosions through the affect manager and checks who is frozen from both sides: the
 * object's CurrentFrostAffect and the frost's Affectables. Catching happens at the spawn, from the
 * colliders inside the circle, so objects and colliders are made first. After that, time passes
 * only when a test calls ActAffects. Active<T>(i) picks an active affect by position, so in tests
 * that spawn two affects the first is 0 and the second is 1.
 */
#include "battle/weapons/affects/explosion_affects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "affect_test_support.h"

namespace quillmoor::weapons::testing {
namespace {

using FrostAffectTest = AffectTest;

TEST_F(FrostAffectTest, CatchesTheObjectsInsideItsCircleAndHoldsThemForItsRounds) {
  InitializeManager();
  auto near = MakeAffectable(10.0f);
  AddCollider(*near);
  auto wide = MakeAffectable(13.0f);  // only its collider's edge lies inside the circle
  // Centred at x 13 and 2.5 wide, this collider begins at 11.75, just inside the circle's edge at
  // 12.
  AddCollider(*wide, {2.5f, 1.0f});
  auto far = MakeAffectable(20.0f);
  AddCollider(*far);

  SpawnFrost({10.0f, 0.0f}, 2.0f, 3);
  auto frost = Active<FrostAffect>(0);
  auto held = frost->Affectables();
  // Only membership matters here, so both lists are sorted by address before they are compared.
  std::sort(held.begin(), held.end());
  std::vector<IAffectable*> expected{near.get(), wide.get()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(held, expected);
  EXPECT_EQ(near->CurrentFrostAffect(), frost.get()) << "frozen inside the spawn";
  EXPECT_TRUE(near->IsAffectingByType(AffectType::FrostExplosion));
  EXPECT_EQ(far->CurrentFrostAffect(), nullptr);
  EXPECT_TRUE(manager_->ActiveAffectsRanges().empty()) << "an explosion has no zone ranges";

  // The caught objects stay frozen wherever they move; others never are.
  near->MoveTo(30.0f);
  far->MoveTo(10.0f);
  events_.ActAffects();
  events_.ActAffects();
  EXPECT_EQ(near->CurrentFrostAffect(), frost.get());
  EXPECT_EQ(far->CurrentFrostAffect(), nullptr);

  // Two acts leave a three-round frost in place; this third one removes it and frees both objects.
  events_.ActAffects();
  EXPECT_TRUE(manager_->ActiveAffects().empty());
  EXPECT_EQ(near->CurrentFrostAffect(), nullptr);
  EXPECT_EQ(wide->CurrentFrostAffect(), nullptr);
  EXPECT_FALSE(near->IsAffectingByType(AffectType::FrostExplosion));
}

// The frost has five rounds, yet one act removes it, because it holds nothing.
TEST_F(FrostAffectTest, AFrostThatCaughtNothingLeavesAtTheNextAct) {
  InitializeManager();
  SpawnFrost({10.0f, 0.0f}, 2.0f, 5);
  ASSERT_EQ(manager_->ActiveAffects().size(), 1u);
  events_.ActAffects();
  EXPECT_TRUE(manager_->ActiveAffects().empty());
}

TEST_F(FrostAffectTest, ALongerFrostReplacesAShorterOneButNotTheReverse) {
  struct Case {
    int newRounds;
    bool replaced;
  };
  // The first frost has 3 rounds. A new one with 2 or 3 changes nothing, so a tie keeps the older
  // frost; only 4 takes the vehicle over.
  for (const Case& c : {Case{2, false}, Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE(c.newRounds);
    // Each case rebuilds the fixture, so positions 0 and 1 again mean this case's two frosts.
    SetUp();
    InitializeManager();
    auto vehicle = MakeAffectable(10.0f);
    AddCollider(*vehicle);
    SpawnFrost({10.0f, 0.0f}, 2.0f, 3);
    auto first = Active<FrostAffect>(0);
    SpawnFrost({10.0f, 0.0f}, 2.0f, c.newRounds);
    auto second = Active<FrostAffect>(1);

    EXPECT_EQ(vehicle->CurrentFrostAffect(), c.replaced ? second.get() : first.get());
    // The vehicle is listed by exactly one frost: the loser's list is empty, not merely out of
    // date.
    EXPECT_EQ(first->Affectables().empty(), c.replaced);
    EXPECT_EQ(second->Affectables().empty(), !c.replaced);
    EXPECT_TRUE(vehicle->IsAffectingByType(AffectType::FrostExplosion));
    events_.ActAffects();
    EXPECT_EQ(manager_->ActiveAffects().size(), 1u) << "the frost holding nothing leaves";
    TearDown();
  }
}

TEST_F(FrostAffectTest, ABurningObjectIsNotFrozen) {
  InitializeManager();
  auto burning = MakeAffectable(30.0f);
  AddCollider(*burning);
  SpawnFire(Ranges({{28.0f, 32.0f}}), 1, 5, 10);
  burning->MoveTo(30.5f);
  ASSERT_TRUE(burning->IsAffectingByType(AffectType::FireZone));
  // The circle covers x 29 to 32 and the object's collider lies in it, so only the burning keeps
  // it from being caught.
  SpawnFrost({30.5f, 0.0f}, 1.5f, 3);
  EXPECT_EQ(burning->CurrentFrostAffect(), nullptr);
  EXPECT_TRUE(Active<FrostAffect>(1)->Affectables().empty());
}

TEST_F(FrostAffectTest, FireThawsAnObjectFrozenInTheCurrentAct) {
  InitializeManager();
  auto frozen = MakeAffectable(10.0f);
  AddCollider(*frozen);
  SpawnFrost({10.0f, 0.0f}, 1.5f, 3);
  ASSERT_NE(frozen->CurrentFrostAffect(), nullptr);
  SpawnFire(Ranges({{28.0f, 32.0f}}), 1, 5, 10);
  // The fire lies far from the frost's circle, so neither touches the other at the spawn. Moving
  // into the zone thaws the object and deals the 10 damage at once, without an act in between.
  frozen->MoveTo(29.0f);
  EXPECT_EQ(frozen->CurrentFrostAffect(), nullptr);
  EXPECT_FALSE(frozen->IsAffectingByType(AffectType::FrostExplosion));
  EXPECT_EQ(frozen->DamageTaken(), 10);
}

TEST_F(FrostAffectTest, FrostPutsOutTheFireUnderItsCircleAndTheRestKeepsBurning) {
  InitializeManager();
  auto left = MakeAffectable(5.0f);
  auto middle = MakeAffectable(10.0f);
  auto right = MakeAffectable(15.0f);
  SpawnFire(Ranges({{0.0f, 20.0f}}), 1, 5, 10);
  // The circle reaches from 7.9 to 12.1, but the strip taken out of the fire runs from 8 to 12.
  SpawnFrost({10.0f, 0.0f}, 2.1f, 3);

  EXPECT_EQ(Pairs(Active<FireAffectZone>(0)->RangesX()),
            (std::vector<std::pair<float, float>>{{0.0f, 8.0f}, {12.0f, 20.0f}}));
  EXPECT_EQ(Pairs(Active<FrostAffect>(1)->SpawnRangesX()), (std::vector<std::pair<float, float>>{{8.0f, 12.0f}}));
  events_.ActAffects();
  EXPECT_EQ(left->DamageTaken(), 10);
  // No colliders were added in this test, so the middle object is spared by the gap in the fire
  // and not by being frozen.
  EXPECT_EQ(middle->DamageTaken(), 0);
  EXPECT_EQ(right->DamageTaken(), 10);
}

TEST_F(FrostAffectTest, CatchingOneLivingOpponentFreezesEveryLivingOpponent) {
  InitializeManager();
  auto caught = MakeAffectable(10.0f);
  AddCollider(*caught);
  auto bystander = MakeAffectable(10.5f);  // not an opponent, caught by the circle itself
  AddCollider(*bystander);
  auto distant = MakeAffectable(30.0f);
  auto dead = MakeAffectable(35.0f);
  // The flag in each entry marks the dead. One living entry inside the circle is enough to freeze
  // the living one at x 30, while the dead one is skipped.
  AffectablesChain chain{{caught.get(), false}, {distant.get(), false}, {dead.get(), true}};

  SpawnFrost({10.0f, 0.0f}, 2.0f, 3, chain);
  EXPECT_NE(caught->CurrentFrostAffect(), nullptr);
  EXPECT_NE(bystander->CurrentFrostAffect(), nullptr);
  EXPECT_NE(distant->CurrentFrostAffect(), nullptr);
  EXPECT_EQ(dead->CurrentFrostAffect(), nullptr);

  // Without a living opponent in the circle the chain does nothing.
  auto lone = MakeAffectable(25.0f);
  AddCollider(*lone);
  auto other = MakeAffectable(38.0f);
  SpawnFrost({25.0f, 0.0f}, 1.0f, 3, AffectablesChain{{other.get(), false}});
  EXPECT_NE(lone->CurrentFrostAffect(), nullptr);
  EXPECT_EQ(other->CurrentFrostAffect(), nullptr);
}

}  // namespace
}  // namespace quillmoor::weapons::testing
