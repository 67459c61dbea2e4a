/*
 * Exercises the fire, radiation, electricity and cold zones that lie over ranges of X, both alone
 * and through the manager. Some tests build a zone directly and question it; the fixture tests
 * spawn zones through events_, run acts with ActAffects and move objects with MoveTo, then read
 * back hits, damage and held affects. A spawned zone takes hold only at the next processing. Two
 * calls do the work on an object: PreprocessAffecting lets go of one that has left,
 * ProcessAffecting takes in one that is inside.
 */
#include "battle/weapons/affects/affect_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "affect_test_support.h"
#include "battle/weapons/core/shot_data.h"

namespace quillmoor::weapons::testing {
namespace {

using AffectZonesTest = AffectTest;

// The edges are the object's X minus and plus half its sizeX, and one of them has to lie strictly
// inside a range. At 1.5 with size 2 they are 0.5 and 2.5, and 2.5 is inside (2, 4). At 3 with
// size 4 they are 1 and 5: the object spans the whole range, yet neither edge is in it, so it is
// not covered. At 1 with size 2 the right edge is exactly 2, which does not count.
TEST(AffectZoneCoverageTest, EitherEdgeStrictlyInsideARangeIsCovered) {
  struct Case {
    float x;
    float sizeX;
    bool covered;
  };
  const ColdAffectZone zone(Ranges({{2.0f, 4.0f}, {10.0f, 10.5f}}), 1, 3, 0.5f);
  for (const Case& c :
       {Case{3.0f, 0.0f, true}, Case{2.0f, 0.0f, false}, Case{4.0f, 0.0f, false}, Case{1.0f, 2.0f, false},
        Case{1.5f, 2.0f, true}, Case{4.5f, 2.0f, true}, Case{3.0f, 4.0f, false}, Case{10.25f, 3.0f, false},
        Case{10.25f, 0.2f, true}, Case{7.0f, 0.0f, false}}) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " size " << c.sizeX);
    TestAffectable affectable;
    affectable.position = {c.x, 0.0f};
    affectable.sizeX = c.sizeX;
    EXPECT_EQ(const_cast<ColdAffectZone&>(zone).Contains(affectable), c.covered);
  }
}

TEST(AffectZoneCoverageTest, EdgesAreAnsweredAsByAskingEveryRange) {
  // The zone's kept bounds must never turn away an edge that one of its ranges holds.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    MinMaxFloatList ranges;
    MinMaxFloatList cut;
  };
  // A null comes first and the lower range comes last, so bounds read from the first or last entry
  // alone would be wrong.
  MinMaxFloatList withNull = Ranges({{10.0f, 12.0f}});
  withNull.insert(withNull.begin(), nullptr);
  withNull.push_back(std::make_shared<MinMaxFloat>(2.0f, 4.0f));
  const std::vector<Case> cases{
      {"one", Ranges({{2.0f, 4.0f}}), {}},
      {"unsorted", Ranges({{10.0f, 12.0f}, {2.0f, 4.0f}, {-6.0f, -5.0f}}), {}},
      {"with a null", withNull, {}},
      {"cut in two", Ranges({{0.0f, 20.0f}}), Ranges({{5.0f, 15.0f}})},
      {"cut away", Ranges({{0.0f, 20.0f}}), Ranges({{-1.0f, 21.0f}})},
      {"edge cut", Ranges({{0.0f, 20.0f}, {30.0f, 40.0f}}), Ranges({{35.0f, 45.0f}})},
      {"none", {}, {}},
  };
  // The values fall on range ends, inside ranges, in the gaps and beyond them, with NaN and both
  // infinities added. For the range cut in two, 1 and 16 are in the remaining pieces, 7 to 12 in
  // the hole, and 5 and 15 on its rim.
  const std::vector<float> edges{nan,  -inf, -6.0f, -5.5f, -5.0f, 0.0f,  1.0f,  2.0f,  3.0f,  4.0f, 5.0f,
                                 7.0f, 10.0f, 11.0f, 12.0f, 15.0f, 16.0f, 20.0f, 25.0f, 34.0f, 35.0f, inf};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColdAffectZone zone(c.ranges, 1, 3, 0.5f);
    if (!c.cut.empty()) zone.SubtractRanges(c.cut);
    // Works out the expected answer from the ranges the zone has after the cut, passing over null
    // entries.
    const auto asked = [&zone](float edge) {
      return std::any_of(zone.RangesX().begin(), zone.RangesX().end(),
                         [edge](const auto& range) { return range && range->ContainsExclusively(edge); });
    };
    // Every pair is tried, also with left greater than right, so each edge must be judged on its
    // own.
    for (float left : edges) {
      for (float right : edges) {
        SCOPED_TRACE(::testing::Message() << "edges " << left << " " << right);
        EXPECT_EQ(zone.ContainsEdges(left, right), asked(left) || asked(right));
      }
    }
  }
}

// Used for its address alone. Transform has no object to refer to and throws, so a zone that asked
// for it would fail the test.
class TestShooter : public IShooter {
 public:
  bool IsDead() const override { return false; }
  bool IsReadyToDie() const override { return false; }
  engine::Transform& Transform() const override { throw std::logic_error("unused"); }
  std::vector<engine::Collider2D*> Colliders() const override { return {}; }
  terrain::ITerrainMotion* Motion() const override { return nullptr; }
  weapons::ActorType ActorType() const override { return ActorType::Player; }
  void PlayShootAnimation() override {}
  void Kill() override {}
};

TEST_F(AffectZonesTest, DamageZonesHurtTheAffectablesInsideThroughArmour) {
  struct Case {
    // Also the DamageSourceId expected of the hit, so it is not a free label.
    const char* name;
    std::function<std::unique_ptr<IAffectSpawner>(IShooter*)> make;
  };
  const std::vector<Case> cases{
      {"FireZone",
       [](IShooter* s) {
         return std::make_unique<FireAffectSpawner>(2, 3, Ranges({{0.0f, 10.0f}}), 40, s);
       }},
      {"RadiationZone",
       [](IShooter* s) {
         return std::make_unique<RadiationAffectSpawner>(2, 3, Ranges({{0.0f, 10.0f}}), 40, s);
       }},
      {"ElectricityZone",
       [](IShooter* s) {
         return std::make_unique<ElectricityAffectSpawner>(2, 3, Ranges({{0.0f, 10.0f}}), 40, s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest already runs SetUp before the body and TearDown after it. The extra calls
    // separate the cases, so that ActiveAffects()[0] below is this case's zone; both functions
    // must bear being repeated.
    SetUp();
    InitializeManager();
    TestShooter shooter;
    auto inside = MakeAffectable(5.0f);
    inside->armor = 0.25f;
    auto nearlyDead = MakeAffectable(6.0f);
    nearlyDead->health = 12;
    auto outside = MakeAffectable(15.0f);
    auto spawner = c.make(&shooter);
    events_.SpawnAffect(*spawner);
    events_.ActAffects();

    ASSERT_EQ(inside->hits.size(), 1u);
    // Armour of 0.25 takes a quarter off the 40.
    EXPECT_EQ(inside->hits[0]->ClampedDamage(), 30);
    EXPECT_EQ(inside->hits[0]->DamageSourceId(), c.name);
    EXPECT_EQ(inside->hits[0]->Shooter(), &shooter);
    // The hit of 40 is cut down to the 12 health that was left.
    EXPECT_EQ(nearlyDead->DamageTaken(), 12);
    EXPECT_TRUE(outside->hits.empty());
    const AffectType type = manager_->ActiveAffects()[0]->AffectType();
    EXPECT_TRUE(inside->IsAffectingByType(type));
    EXPECT_EQ(inside->CurrentDamageAffects().size(), 1u);
    EXPECT_FALSE(outside->IsAffectingByType(type));

    // A dead object takes nothing more (clamped below 1), but stays held.
    events_.ActAffects();
    EXPECT_EQ(nearlyDead->hits.size(), 1u);
    // The zone has three rounds, so it is still there for a second act: 30 + 30.
    EXPECT_EQ(inside->DamageTaken(), 60);
    TearDown();
  }
}

TEST_F(AffectZonesTest, OnlyObjectsExposedToAKindAndAbleToBeAffectedAreHurt) {
  InitializeManager();
  // Stands inside the radiation range but lacks the radiation kind, so position alone must not get
  // it hurt.
  auto fireOnly = MakeAffectable<FireOnlyAffectable>(5.0f);
  auto shielded = MakeAffectable(6.0f);
  shielded->canBeAffected = false;
  RadiationAffectSpawner radiation(1, 5, Ranges({{0.0f, 10.0f}}), 10, nullptr);
  events_.SpawnAffect(radiation);
  // Reaches the object at 6 but not the centre of the one at 5. Spawned second, it is
  // ActiveAffects()[1] below.
  ColdAffectSpawner cold(1, 5, Ranges({{5.5f, 6.5f}}), 0.5f);
  events_.SpawnAffect(cold);
  events_.ActAffects();
  events_.ActAffects();
  EXPECT_TRUE(fireOnly->hits.empty());
  EXPECT_FALSE(fireOnly->IsAffectingByType(AffectType::RadiationZone));
  EXPECT_TRUE(shielded->hits.empty());
  // Cold ignores CanBeAffected.
  EXPECT_EQ(shielded->CurrentColdAffect(), dynamic_cast<IColdAffect*>(manager_->ActiveAffects()[1].get()));

  // Fire and cold zones cut each other, so this one ends at 5.4, short of the cold range that
  // begins at 5.5. It burns the object that radiation left alone.
  SpawnFire(Ranges({{0.0f, 5.4f}}), 1, 5, 10);
  events_.ActAffects();
  EXPECT_EQ(fireOnly->DamageTaken(), 10);
}

TEST_F(AffectZonesTest, MovingBetweenTwoFireZonesBurnsOncePerActAndSwitchesTheHeldZone) {
  InitializeManager();
  auto vehicle = MakeAffectable(5.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  SpawnFire(Ranges({{12.0f, 20.0f}}), 1, 5, 10);
  // Both zones have five rounds and the test runs two acts, so neither expires while these
  // pointers are in use.
  const auto* first = dynamic_cast<IDamageAffect*>(manager_->ActiveAffects()[0].get());
  const auto* second = dynamic_cast<IDamageAffect*>(manager_->ActiveAffects()[1].get());

  events_.ActAffects();
  EXPECT_EQ(vehicle->DamageTaken(), 10);
  ASSERT_EQ(vehicle->CurrentDamageAffects().size(), 1u);
  EXPECT_EQ(vehicle->CurrentDamageAffects()[0], first);

  // 11 lies in the gap between the zones. Leaving needs no act: the move itself ends the hold.
  vehicle->MoveTo(11.0f);
  EXPECT_TRUE(vehicle->CurrentDamageAffects().empty());
  EXPECT_FALSE(vehicle->IsAffectingByType(AffectType::FireZone));
  vehicle->MoveTo(15.0f);
  // The second zone takes hold on entry, but fire has already burned this object in the current
  // act, so the damage stays at 10 until the next one.
  EXPECT_EQ(vehicle->DamageTaken(), 10);
  ASSERT_EQ(vehicle->CurrentDamageAffects().size(), 1u);
  EXPECT_EQ(vehicle->CurrentDamageAffects()[0], second);
  EXPECT_TRUE(vehicle->IsAffectingByType(AffectType::FireZone));

  events_.ActAffects();
  EXPECT_EQ(vehicle->DamageTaken(), 20);
}

TEST_F(AffectZonesTest, ColdHoldsWhileCoveringAndReleasesOnLeavingOrExpiry) {
  InitializeManager();
  auto leaving = MakeAffectable(5.0f);
  auto staying = MakeAffectable(6.0f);
  // Two rounds: the first act takes hold of both objects, the second ends the zone.
  SpawnCold(Ranges({{0.0f, 10.0f}}), 1, 2, 0.5f);
  auto zone = Active<ColdAffectZone>(0);
  EXPECT_FLOAT_EQ(zone->AffectSpeedMultiplier(), 0.5f);
  EXPECT_EQ(leaving->CurrentColdAffect(), nullptr) << "a new zone waits for the next processing";

  events_.ActAffects();
  EXPECT_EQ(leaving->CurrentColdAffect(), zone.get());
  EXPECT_TRUE(leaving->IsAffectingByType(AffectType::ColdZone));
  EXPECT_TRUE(staying->IsAffectedInCurrentActByType(AffectType::ColdZone));
  EXPECT_TRUE(staying->hits.empty());

  leaving->MoveTo(12.0f);
  EXPECT_EQ(leaving->CurrentColdAffect(), nullptr);
  EXPECT_FALSE(leaving->IsAffectingByType(AffectType::ColdZone));

  // The object that stayed never moved out, so here the expiry itself has to release it.
  events_.ActAffects();
  EXPECT_TRUE(manager_->ActiveAffects().empty());
  EXPECT_EQ(staying->CurrentColdAffect(), nullptr);
  EXPECT_FALSE(staying->IsAffectingByType(AffectType::ColdZone));
}

// Runs without the manager, so the test calls the process and preprocess steps itself and can look
// at each one's effect alone.
TEST(AffectZoneReleaseTest, EachKindReleasesOnlyWhatItHoldsOnceItLeaves) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IAffect>()> make;
    AffectType type;
  };
  const std::vector<Case> cases{
      {"fire", [] { return std::make_shared<FireAffectZone>(Ranges({{0.0f, 10.0f}}), 1, 3, 10, nullptr); },
       AffectType::FireZone},
      {"radiation", [] { return std::make_shared<RadiationAffectZone>(Ranges({{0.0f, 10.0f}}), 1, 3, 10, nullptr); },
       AffectType::RadiationZone},
      {"electricity",
       [] { return std::make_shared<ElectricityAffectZone>(Ranges({{0.0f, 10.0f}}), 1, 3, 10, nullptr); },
       AffectType::ElectricityZone},
      {"cold", [] { return std::make_shared<ColdAffectZone>(Ranges({{0.0f, 10.0f}}), 1, 3, 0.5f); },
       AffectType::ColdZone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto zone = c.make();
    const auto other = c.make();
    // All three stand in the same place; they differ only in which zone, if any, has taken them
    // in.
    TestAffectable held, heldByOther, stranger;
    for (TestAffectable* affectable : {&held, &heldByOther, &stranger}) affectable->position = {5.0f, 0.0f};
    ASSERT_TRUE(zone->ProcessAffecting(held));
    ASSERT_TRUE(other->ProcessAffecting(heldByOther));
    // Still inside: nothing is let go.
    for (TestAffectable* affectable : {&held, &heldByOther, &stranger}) zone->PreprocessAffecting(*affectable);
    EXPECT_TRUE(held.IsAffectingByType(c.type));
    EXPECT_TRUE(heldByOther.IsAffectingByType(c.type));

    for (TestAffectable* affectable : {&held, &heldByOther, &stranger}) affectable->position = {12.0f, 0.0f};
    for (TestAffectable* affectable : {&held, &heldByOther, &stranger}) zone->PreprocessAffecting(*affectable);
    EXPECT_FALSE(held.IsAffectingByType(c.type));
    // Both kinds of hold are checked for every zone; the one a kind does not use must be empty as
    // well.
    EXPECT_TRUE(held.CurrentDamageAffects().empty());
    EXPECT_EQ(held.CurrentColdAffect(), nullptr);
    // The other zone's hold is its own to end.
    EXPECT_TRUE(heldByOther.IsAffectingByType(c.type));
    EXPECT_FALSE(stranger.IsAffectingByType(c.type));
    // Only now does the second zone see that its object has left.
    other->PreprocessAffecting(heldByOther);
    EXPECT_FALSE(heldByOther.IsAffectingByType(c.type));

    // Taken in again after leaving, it is let go again.
    held.position = {5.0f, 0.0f};
    // No manager starts a new act here, so the object's memory of the last one is cleared by hand
    // before it is processed again.
    held.ResetAffectMemory();
    zone->ProcessAffecting(held);
    EXPECT_TRUE(held.IsAffectingByType(c.type));
    // This time it leaves past the lower end of the range.
    held.position = {-3.0f, 0.0f};
    zone->PreprocessAffecting(held);
    EXPECT_FALSE(held.IsAffectingByType(c.type));
  }
}

TEST_F(AffectZonesTest, TextFormsNameTypeRoundsAndRanges) {
  FireAffectZone zone(Ranges({{1.0f, 2.0f}}), 2, 3, 10, nullptr);
  // The whole string is compared, so wording, order and separators are all fixed. A new zone shows
  // its full rounds, 3/3, and whole limits print without decimals.
  EXPECT_EQ(zone.ToString(), "type - FireZone, level - 2, rounds - 3/3, expired - False, range 0 - (1 ; 2)");
  // Compared in order too: moving an entry fails the test just as renaming one does.
  EXPECT_EQ(AffectIds::AffectsSoundIds(),
            (std::vector<std::string>{"Affect_FireZone", "Affect_ColdZone", "Affect_FrostExplosion",
                                      "Affect_RadiationZone", "Affect_ElectricityZone"}));
}

}  // namespace
}  // namespace quillmoor::weapons::testing
