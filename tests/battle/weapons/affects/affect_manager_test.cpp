#include "battle/weapons/affects/affect_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "affect_test_support.h"
#include "battle/weapons/affects/affect.h"
#include "battle/weapons/affects/affectable_kinds.h"
#include "battle/weapons/affects/explosion_affects.h"
#include "support/log_capture.h"

namespace quillmoor::weapons::testing {
namespace {

using AffectManagerTest = AffectTest;

TEST_F(AffectManagerTest, FireAndColdCancelEachOtherWhereTheyOverlap) {
  InitializeManager();
  SpawnCold(Ranges({{0.0f, 10.0f}}));
  SpawnFire(Ranges({{6.0f, 14.0f}, {20.0f, 24.0f}}));

  ASSERT_EQ(manager_->ActiveAffects().size(), 2u);
  EXPECT_EQ(Pairs(Active<ColdAffectZone>(0)->RangesX()), (std::vector<std::pair<float, float>>{{0.0f, 6.0f}}));
  EXPECT_EQ(Pairs(Active<FireAffectZone>(1)->RangesX()),
            (std::vector<std::pair<float, float>>{{10.0f, 14.0f}, {20.0f, 24.0f}}));
  // The spawn ranges are kept apart from the cut ones.
  EXPECT_EQ(Pairs(Active<FireAffectZone>(1)->SpawnRangesX()),
            (std::vector<std::pair<float, float>>{{6.0f, 14.0f}, {20.0f, 24.0f}}));
  EXPECT_EQ(Pairs(manager_->ActiveAffectsRanges()),
            (std::vector<std::pair<float, float>>{{0.0f, 6.0f}, {10.0f, 14.0f}, {20.0f, 24.0f}}));
}

TEST_F(AffectManagerTest, KindsThatDoNotCancelKeepTheirRanges) {
  InitializeManager();
  SpawnFire(Ranges({{0.0f, 10.0f}}));
  SpawnFire(Ranges({{5.0f, 15.0f}}));
  RadiationAffectSpawner radiation(1, 3, Ranges({{0.0f, 20.0f}}), 5, nullptr);
  events_.SpawnAffect(radiation);
  ColdAffectSpawner cold(1, 3, Ranges({{30.0f, 35.0f}}), 0.5f);
  events_.SpawnAffect(cold);
  EXPECT_EQ(Pairs(manager_->ActiveAffectsRanges()),
            (std::vector<std::pair<float, float>>{{0.0f, 10.0f}, {5.0f, 15.0f}, {0.0f, 20.0f}, {30.0f, 35.0f}}));
}

TEST_F(AffectManagerTest, AZoneCutToNothingLeavesAtTheNextAct) {
  InitializeManager();
  SpawnCold(Ranges({{4.0f, 6.0f}}));
  SpawnFire(Ranges({{0.0f, 10.0f}}));
  ASSERT_EQ(manager_->ActiveAffects().size(), 2u);
  EXPECT_TRUE(Active<ColdAffectZone>(0)->RangesX().empty());
  EXPECT_TRUE(manager_->ActiveAffects()[0]->IsExpired());

  events_.ActAffects();
  ASSERT_EQ(manager_->ActiveAffects().size(), 1u);
  EXPECT_EQ(manager_->ActiveAffects()[0]->AffectType(), AffectType::FireZone);
  EXPECT_EQ(Pairs(manager_->ActiveAffectsRanges()),
            (std::vector<std::pair<float, float>>{{0.0f, 4.0f}, {6.0f, 10.0f}}));
}

TEST_F(AffectManagerTest, AZoneActsInTheActsAfterItsCreationAndLeavesAtTheLast) {
  InitializeManager();
  auto vehicle = MakeAffectable(5.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 3, 10);
  EXPECT_EQ(vehicle->DamageTaken(), 0) << "standing still: not burnt before the next act";

  events_.ActAffects();
  EXPECT_EQ(vehicle->DamageTaken(), 10);
  events_.ActAffects();
  EXPECT_EQ(vehicle->DamageTaken(), 20);
  EXPECT_EQ(manager_->ActiveAffects().size(), 1u);

  events_.ActAffects();
  EXPECT_TRUE(manager_->ActiveAffects().empty());
  EXPECT_EQ(vehicle->DamageTaken(), 20) << "removed before anything is processed";
  EXPECT_TRUE(vehicle->CurrentDamageAffects().empty());
  EXPECT_FALSE(vehicle->IsAffectingByType(AffectType::FireZone));
  EXPECT_TRUE(manager_->ActiveAffectsRanges().empty());
}

TEST_F(AffectManagerTest, DrivingIntoAZoneBurnsAtOnceButOncePerAct) {
  InitializeManager();
  auto vehicle = MakeAffectable(20.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  vehicle->MoveTo(5.0f);
  EXPECT_EQ(vehicle->DamageTaken(), 10);
  vehicle->MoveTo(6.0f);
  vehicle->MoveTo(7.0f);
  EXPECT_EQ(vehicle->DamageTaken(), 10);
  events_.ActAffects();
  EXPECT_EQ(vehicle->DamageTaken(), 20);
}

TEST_F(AffectManagerTest, TheHighestLevelOfATypeActsAndTheLaterWinsATie) {
  struct Case {
    int firstLevel;
    int secondLevel;
    std::size_t expectedActing;
  };
  for (const Case& c : {Case{1, 2, 1}, Case{2, 1, 0}, Case{2, 2, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.firstLevel << " then " << c.secondLevel);
    SetUp();
    InitializeManager();
    auto vehicle = MakeAffectable(5.0f);
    SpawnFire(Ranges({{0.0f, 10.0f}}), c.firstLevel, 3, 10);
    SpawnFire(Ranges({{0.0f, 10.0f}}), c.secondLevel, 3, 30);
    AffectList acted;
    const int token =
        events_.SubscribeOnAffectableProcessed([&](IAffectable&, const AffectList& affects) { acted = affects; });
    events_.ActAffects();
    events_.UnsubscribeOnAffectableProcessed(token);
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(acted[0], manager_->ActiveAffects()[c.expectedActing]);
    EXPECT_EQ(vehicle->DamageTaken(), c.expectedActing == 0 ? 10 : 30);
    TearDown();
  }
}

TEST_F(AffectManagerTest, EveryAffectableIsReportedInEveryActLastRegisteredFirst) {
  InitializeManager();
  auto first = MakeAffectable(5.0f);
  auto second = MakeAffectable(30.0f);
  events_.AddAffectable(*first);  // twice: processed twice
  std::vector<std::pair<IAffectable*, std::size_t>> reports;
  events_.SubscribeOnAffectableProcessed(
      [&](IAffectable& affectable, const AffectList& affects) { reports.emplace_back(&affectable, affects.size()); });

  events_.ActAffects();
  EXPECT_EQ(reports,
            (std::vector<std::pair<IAffectable*, std::size_t>>{{first.get(), 0}, {second.get(), 0}, {first.get(), 0}}));

  reports.clear();
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 3, 10);
  events_.ActAffects();
  // The second registration finds the act already burnt: no damage twice, nothing acted.
  EXPECT_EQ(reports,
            (std::vector<std::pair<IAffectable*, std::size_t>>{{first.get(), 1}, {second.get(), 0}, {first.get(), 0}}));
  EXPECT_EQ(first->DamageTaken(), 10);
}

TEST_F(AffectManagerTest, RemovedAffectablesAreNoLongerProcessed) {
  InitializeManager();
  auto vehicle = MakeAffectable(5.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  events_.RemoveAffectable(*vehicle);
  EXPECT_EQ(vehicle->AffectStateChangedSubscribers(), 0u);
  events_.ActAffects();
  vehicle->MoveTo(6.0f);
  EXPECT_EQ(vehicle->DamageTaken(), 0);
  EXPECT_TRUE(manager_->Affectables().empty());
}

TEST_F(AffectManagerTest, AnAffectableThatUnregistersWhileProcessedDoesNotDisturbTheOthers) {
  InitializeManager();
  auto a = MakeAffectable(5.0f);
  auto b = MakeAffectable(6.0f);
  auto c = MakeAffectable(7.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  events_.SubscribeOnAffectableProcessed([&](IAffectable& affectable, const AffectList&) {
    if (&affectable == b.get()) events_.RemoveAffectable(affectable);
  });
  events_.ActAffects();
  EXPECT_EQ(a->DamageTaken(), 10);
  EXPECT_EQ(b->DamageTaken(), 10);
  EXPECT_EQ(c->DamageTaken(), 10);
  EXPECT_EQ(manager_->Affectables(), (std::vector<IAffectable*>{a.get(), c.get()}));
}

TEST_F(AffectManagerTest, ForcedExpiryTakesEffectAtTheNextAct) {
  InitializeManager();
  auto vehicle = MakeAffectable(5.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  SpawnCold(Ranges({{20.0f, 30.0f}}));
  manager_->ExpireAffects(AffectType::FireZone);
  EXPECT_EQ(manager_->ActiveAffects().size(), 2u);
  events_.ActAffects();
  ASSERT_EQ(manager_->ActiveAffects().size(), 1u);
  EXPECT_EQ(manager_->ActiveAffects()[0]->AffectType(), AffectType::ColdZone);
  EXPECT_EQ(vehicle->DamageTaken(), 0);
  manager_->ExpireAllAffects();
  events_.ActAffects();
  EXPECT_TRUE(manager_->ActiveAffects().empty());
}

// Each zone answers with its own ranges after the list loses one in front of it, whether the
// object is asked by an act or by moving, and by either of its edges.
TEST_F(AffectManagerTest, TheZonesLeftAfterOneLeavesCoverByTheirOwnRanges) {
  InitializeManager();
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  RadiationAffectSpawner radiation(1, 5, Ranges({{20.0f, 30.0f}}), 30, nullptr);
  events_.SpawnAffect(radiation);
  ElectricityAffectSpawner electricity(1, 5, Ranges({{32.0f, 38.0f}}), 50, nullptr);
  events_.SpawnAffect(electricity);
  auto left = MakeAffectable(5.0f);
  auto middle = MakeAffectable(25.0f);
  auto wide = MakeAffectable(39.0f, 4.0f);  // only its left edge lies inside the last zone
  auto between = MakeAffectable(15.0f);

  manager_->ExpireAffects(AffectType::FireZone);
  events_.ActAffects();
  ASSERT_EQ(manager_->ActiveAffects().size(), 2u);
  EXPECT_EQ(left->DamageTaken(), 0);
  EXPECT_EQ(middle->DamageTaken(), 30);
  EXPECT_EQ(wide->DamageTaken(), 50);
  EXPECT_EQ(between->DamageTaken(), 0);

  left->MoveTo(35.0f);
  EXPECT_EQ(left->DamageTaken(), 50);
  middle->MoveTo(30.0f);  // on the edge: outside
  EXPECT_FALSE(middle->IsAffectingByType(AffectType::RadiationZone));
  between->MoveTo(21.0f);
  EXPECT_EQ(between->DamageTaken(), 30);
  EXPECT_TRUE(between->IsAffectingByType(AffectType::RadiationZone));
}

TEST_F(AffectManagerTest, AZoneLetsGoThroughTheManagerOnlyOfWhatItTookIn) {
  // The manager passes over a zone's preprocessing for objects it never took in: that must be
  // what the zone itself does when asked.
  struct Case {
    const char* name;
    std::function<void()> spawn;
    AffectType type;
  };
  const std::vector<Case> cases{
      {"fire", [this] { SpawnFire(Ranges({{0.0f, 10.0f}})); }, AffectType::FireZone},
      {"radiation",
       [this] {
         RadiationAffectSpawner spawner(1, 3, Ranges({{0.0f, 10.0f}}), 10, nullptr);
         events_.SpawnAffect(spawner);
       },
       AffectType::RadiationZone},
      {"cold", [this] { SpawnCold(Ranges({{0.0f, 10.0f}})); }, AffectType::ColdZone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    InitializeManager();
    c.spawn();
    auto taken = MakeAffectable(5.0f);
    auto stranger = MakeAffectable(20.0f);
    events_.ActAffects();
    ASSERT_TRUE(taken->IsAffectingByType(c.type));
    // Marked by hand, never taken in by the zone: no preprocessing of the zone lets it go.
    stranger->SetIsAffectingByType(c.type, true);
    const auto zone = manager_->ActiveAffects().at(0);

    taken->MoveTo(15.0f);
    EXPECT_FALSE(taken->IsAffectingByType(c.type));
    stranger->MoveTo(25.0f);
    EXPECT_TRUE(stranger->IsAffectingByType(c.type));
    zone->PreprocessAffecting(*stranger);
    EXPECT_TRUE(stranger->IsAffectingByType(c.type));

    // Taken in again, it is let go again.
    taken->ResetAffectMemory();
    taken->MoveTo(5.0f);
    EXPECT_TRUE(taken->IsAffectingByType(c.type));
    taken->MoveTo(-5.0f);
    EXPECT_FALSE(taken->IsAffectingByType(c.type));
    TearDown();
  }
}

// Zones forget an object once it holds nothing of them and pass over its preprocessing from then
// on: whatever the object does, every pass must still end as one that asks every zone, with the
// object holding only zones that cover it.
TEST_F(AffectManagerTest, AfterEveryPassAnObjectHoldsOnlyZonesThatCoverIt) {
  InitializeManager();
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 50, 10);
  SpawnFire(Ranges({{5.0f, 15.0f}}), 2, 50, 10);
  RadiationAffectSpawner radiation(1, 50, Ranges({{12.0f, 25.0f}}), 10, nullptr);
  events_.SpawnAffect(radiation);
  ElectricityAffectSpawner electricity(1, 50, Ranges({{20.0f, 30.0f}, {38.0f, 40.0f}}), 10, nullptr);
  events_.SpawnAffect(electricity);
  SpawnCold(Ranges({{28.0f, 36.0f}}), 1, 50);
  SpawnCold(Ranges({{33.0f, 40.0f}}), 2, 50);
  auto narrow = MakeAffectable(-2.0f);
  auto wide = MakeAffectable(-2.0f, 4.0f);
  auto numb = MakeAffectable(-2.0f);
  numb->canBeAffected = false;
  // Numb from inside the lower fire zone to past both: the lower zone, held on the way in, is
  // taken over by nobody and must still be let go once left.
  auto flickering = MakeAffectable(-2.0f, 1.0f);
  const std::vector<TestAffectable*> objects{narrow.get(), wide.get(), numb.get(), flickering.get()};

  int holding = 0;
  const auto expectHoldsOnlyCovering = [&](float x) {
    for (TestAffectable* object : objects) {
      SCOPED_TRACE(::testing::Message() << "x " << x << " size " << object->sizeX);
      for (IDamageAffect* held : object->CurrentDamageAffects()) {
        const auto* zone = dynamic_cast<const AffectZone*>(held);
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->Contains(*object)) << zone->ToString();
        EXPECT_TRUE(object->IsAffectingByType(held->AffectType()));
        ++holding;
      }
      if (object->cold != nullptr) {
        EXPECT_TRUE(dynamic_cast<const AffectZone*>(object->cold)->Contains(*object));
        EXPECT_TRUE(object->IsAffectingByType(AffectType::ColdZone));
        ++holding;
      } else {
        EXPECT_FALSE(object->IsAffectingByType(AffectType::ColdZone));
      }
    }
  };
  // Out and back across every zone, with acts between, and the fire put out on the way back.
  std::vector<float> path;
  for (float x = -2.0f; x <= 42.0f; x += 0.75f) path.push_back(x);
  for (float x = 42.0f; x >= -2.0f; x -= 1.25f) path.push_back(x);
  for (std::size_t step = 0; step < path.size(); ++step) {
    flickering->canBeAffected = path[step] < 3.0f || path[step] > 12.0f;
    for (TestAffectable* object : objects) object->MoveTo(path[step]);
    expectHoldsOnlyCovering(path[step]);
    if (step % 7 == 6) {
      if (step > path.size() / 2 && manager_->ActiveAffects().size() == 6) manager_->ExpireAffects(AffectType::FireZone);
      events_.ActAffects();
      expectHoldsOnlyCovering(path[step]);
    }
  }
  EXPECT_EQ(manager_->ActiveAffects().size(), 4u);
  EXPECT_GT(holding, 0) << "the walk must pass through held zones";
  EXPECT_GT(narrow->DamageTaken(), 0);
  EXPECT_EQ(numb->DamageTaken(), 0);
}

// Runs its hook once, from its preprocessing.
class MeddlingAffect final : public Affect {
 public:
  explicit MeddlingAffect(std::function<void()> meddle) : Affect({}, 1, 5), meddle_(std::move(meddle)) {}
  settings::AffectType AffectType() const override { return settings::AffectType::FrostExplosion; }
  bool Contains(IAffectable&) const override { return false; }
  void PreprocessAffecting(IAffectable&) override {
    if (!std::exchange(meddled_, true)) meddle_();
  }
  bool ProcessAffecting(IAffectable&) override { return false; }
  bool IsNeedBeRemovedByIntersecting(const IAffect&) const override { return false; }

 private:
  std::function<void()> meddle_;
  bool meddled_ = false;
};

class MeddlingSpawner final : public IAffectSpawner {
 public:
  explicit MeddlingSpawner(AffectPtr affect) : affect_(std::move(affect)) {}
  AffectPtr Spawn(const terrain::IMotionResolver&) override { return affect_; }

 private:
  AffectPtr affect_;
};

// Runs its hook once, when first hurt (as a vehicle that dies and explodes).
class HurtHookAffectable : public TestAffectable {
 public:
  void ApplyDamage(const DamageDataPtr& damageData) override {
    TestAffectable::ApplyDamage(damageData);
    if (onHurt && !std::exchange(hurt_, true)) onHurt();
  }
  std::function<void()> onHurt;

 private:
  bool hurt_ = false;
};

TEST_F(AffectManagerTest, AFrostExplosionInTheListLeavesTheOthersPreprocessingsAsked) {
  // A frost explosion's preprocessing does nothing and is passed over: the zone and the other kind
  // after it in the list must still be asked, by their own places.
  InitializeManager();
  auto frozen = MakeAffectable(40.0f);
  AddCollider(*frozen);
  SpawnFrost({40.0f, 0.0f}, 2.0f, 5);
  SpawnFire(Ranges({{0.0f, 20.0f}}));
  bool meddled = false;
  MeddlingSpawner meddling(std::make_shared<MeddlingAffect>([&meddled] { meddled = true; }));
  events_.SpawnAffect(meddling);
  ASSERT_EQ(manager_->ActiveAffects().size(), 3u);
  ASSERT_NE(KeptCast<FrostAffect>(*manager_->ActiveAffects()[0]), nullptr);

  auto walker = MakeAffectable(5.0f);
  events_.ActAffects();
  EXPECT_TRUE(walker->IsAffectingByType(AffectType::FireZone));
  EXPECT_TRUE(meddled);
  meddled = false;
  walker->MoveTo(25.0f);
  EXPECT_FALSE(walker->IsAffectingByType(AffectType::FireZone)) << "the fire let go of what left it";
  EXPECT_FALSE(meddled) << "asked once only, by its own hook";
  EXPECT_EQ(frozen->CurrentFrostAffect(), manager_->ActiveAffects()[0].get());
}

TEST_F(AffectManagerTest, APassWorksOnTheListAsItWasWhenItBegan) {
  // The pass reads the live list until a call that may change it: what it reports must be what a
  // copy taken at the start gives, whether the change comes from a preprocessing or a processing.
  // The change drops the first zone (an act after its forced expiry) and adds a fire zone.
  for (const bool whileProcessing : {false, true}) {
    SCOPED_TRACE(whileProcessing ? "while processing" : "while preprocessing");
    SetUp();
    InitializeManager();
    RadiationAffectSpawner radiation(1, 5, Ranges({{0.0f, 10.0f}}), 30, nullptr);
    events_.SpawnAffect(radiation);
    const AffectPtr dropped = manager_->ActiveAffects().at(0);
    const auto meddle = [this, dropped] {
      dropped->ExpireForced();
      manager_->ProcessActing();
      SpawnFire(Ranges({{0.0f, 10.0f}}));
    };
    // Only zones the object was never handed: nothing before the processing asks for a copy.
    if (!whileProcessing) {
      MeddlingSpawner meddling(std::make_shared<MeddlingAffect>(meddle));
      events_.SpawnAffect(meddling);
    }
    ElectricityAffectSpawner electricity(1, 5, Ranges({{0.0f, 10.0f}}), 50, nullptr);
    events_.SpawnAffect(electricity);
    auto vehicle = MakeAffectable<HurtHookAffectable>(20.0f);
    if (whileProcessing) vehicle->onHurt = meddle;
    AffectList last;
    const int token =
        events_.SubscribeOnAffectableProcessed([&](IAffectable&, const AffectList& affects) { last = affects; });

    vehicle->MoveTo(5.0f);
    events_.UnsubscribeOnAffectableProcessed(token);
    const AffectList& active = manager_->ActiveAffects();
    ASSERT_EQ(active.size(), whileProcessing ? 2u : 3u);
    EXPECT_EQ(std::count(active.begin(), active.end(), dropped), 0);
    const AffectPtr added = active.back();
    // The outer pass is reported last: the dropped zone still acted in it, the added one did not.
    EXPECT_EQ(std::count(last.begin(), last.end(), dropped), 1);
    EXPECT_EQ(std::count(last.begin(), last.end(), added), 0);
    TearDown();
  }
}

// Takes in whatever it is handed, under a type of its own: the manager's report then names every
// zone the manager found covering the object, in list order.
class OwnTypeZone final : public DamageAffectZone {
 public:
  OwnTypeZone(MinMaxFloatList ranges, int type)
      : DamageAffectZone(std::move(ranges), 1, 50, 0, nullptr), type_(static_cast<settings::AffectType>(type)) {}
  settings::AffectType AffectType() const override { return type_; }
  settings::AffectType CurrentAffectType() const override { return type_; }
  bool IsNeedBeRemovedByIntersecting(const IAffect&) const override { return false; }
  bool ProcessAffecting(IAffectable&) override { return true; }

 protected:
  bool ProcessAffectingInternal(IAffectable&) override { return false; }

 private:
  settings::AffectType type_;
};

TEST_F(AffectManagerTest, TheZonesFoundCoveringAreThoseWhoseOwnRangesCover) {
  // The manager turns a zone away by bounds it keeps a copy of; every zone it asks must be one
  // that covers by asking it, through list changes and cuts.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  InitializeManager();
  MinMaxFloatList withNull = Ranges({{10.0f, 12.0f}});
  withNull.insert(withNull.begin(), nullptr);
  withNull.push_back(std::make_shared<MinMaxFloat>(2.0f, 4.0f));
  const std::vector<MinMaxFloatList> spawned{
      Ranges({{2.0f, 4.0f}}),
      Ranges({{10.0f, 12.0f}, {2.0f, 4.0f}, {-6.0f, -5.0f}}),
      withNull,
      Ranges({{0.0f, 20.0f}}),
      Ranges({{-inf, -3.0f}}),
      Ranges({{30.0f, inf}}),
      Ranges({{nan, 5.0f}}),
      Ranges({{6.0f, nan}}),
      Ranges({{-0.0f, 0.5f}}),
      Ranges({{7.0f, 7.0f}}),
      {},
  };
  int nextType = 100;
  std::vector<std::shared_ptr<OwnTypeZone>> zones;
  const auto spawn = [&](MinMaxFloatList ranges) {
    zones.push_back(std::make_shared<OwnTypeZone>(std::move(ranges), nextType++));
    MeddlingSpawner spawner(zones.back());
    events_.SpawnAffect(spawner);
  };
  auto object = MakeAffectable(0.0f);
  AffectList reported;
  events_.SubscribeOnAffectableProcessed([&](IAffectable&, const AffectList& affects) { reported = affects; });
  const std::vector<float> xs{nan,   -inf, -6.0f, -5.5f, -5.0f, -3.0f, -0.0f, 0.0f,  0.25f, 0.5f, 1.0f, 2.0f, 3.0f,
                              4.0f,  5.0f, 6.0f,  6.5f,  7.0f,  10.0f, 11.0f, 12.0f, 15.0f, 20.0f, 25.0f, 30.0f, inf};
  const auto sweep = [&](const char* stage) {
    SCOPED_TRACE(stage);
    for (float size : {0.0f, 1.0f, 4.0f, inf}) {
      for (float x : xs) {
        SCOPED_TRACE(::testing::Message() << "x " << x << " size " << size);
        object->sizeX = size;
        object->MoveTo(x);
        AffectList covering;
        for (const AffectPtr& affect : manager_->ActiveAffects())
          if (affect->Contains(*object)) covering.push_back(affect);
        EXPECT_EQ(reported, covering);
      }
    }
  };
  // A few zones are asked one by one, and turned away together by their outer bounds while every
  // bound is a number; then with one NaN bound; then through the look-up.
  sweep("none");
  for (std::size_t i = 0; i < spawned.size(); ++i) {
    spawn(spawned[i]);
    if (i == 0) sweep("one");
    if (i == 3) sweep("a few, numbers");
    if (i == 5) sweep("a few, numbers to the infinities");
    if (i == 6) sweep("a few, one NaN bound");
  }
  sweep("as spawned");
  zones[3]->SubtractRanges(Ranges({{15.0f, 25.0f}}));
  zones[1]->SubtractRanges(Ranges({{-10.0f, 3.0f}}));
  sweep("cut by hand");
  manager_->ExpireAffects(static_cast<settings::AffectType>(101));
  events_.ActAffects();
  spawn(Ranges({{3.5f, 6.5f}}));
  sweep("one gone and one more");
  // Far more zones than the kept bounds are looked up for, some of them overlapping the others.
  for (int i = 0; i < 60; ++i) {
    const float start = -40.0f + 1.5f * static_cast<float>(i);
    spawn(Ranges({{start, start + 1.0f}}));
  }
  ASSERT_GT(manager_->ActiveAffects().size(), 64u);
  sweep("many");
}

TEST_F(AffectManagerTest, WithNumberBoundsAnObjectIsReportedWithTheZonesThatCoverIt) {
  // Every bound a number: an object far from every zone, between zones or on a bound is reported
  // with nothing, one inside with the zones covering it, whether the zones are asked one by one or
  // looked up. Zones of width 1 with gaps of 0.5, some doubled over their neighbours' halves.
  for (const int count : {1, 3, 8, 9, 12, 64, 70}) {
    SCOPED_TRACE(::testing::Message() << count << " zones");
    manager_->Deinitialize();
    InitializeManager();
    for (int i = 0; i < count; ++i) {
      const float start = 1.5f * static_cast<float>(i);
      MeddlingSpawner spawner(std::make_shared<OwnTypeZone>(
          i % 4 == 3 ? Ranges({{start, start + 1.0f}, {start - 1.0f, start - 0.25f}}) : Ranges({{start, start + 1.0f}}),
          100 + i));
      events_.SpawnAffect(spawner);
    }
    auto object = MakeAffectable(-50.0f);
    AffectList reported;
    int reports = 0;
    const int token = events_.SubscribeOnAffectableProcessed([&](IAffectable&, const AffectList& affects) {
      reported = affects;
      ++reports;
    });
    const float last = 1.5f * static_cast<float>(count);
    for (float size : {0.0f, 0.5f, 3.0f}) {
      for (float x = -3.0f; x <= last + 3.0f; x += 0.125f) {
        SCOPED_TRACE(::testing::Message() << "x " << x << " size " << size);
        object->sizeX = size;
        const int before = reports;
        object->MoveTo(x);
        AffectList covering;
        for (const AffectPtr& affect : manager_->ActiveAffects())
          if (affect->Contains(*object)) covering.push_back(affect);
        EXPECT_EQ(reports, before + 1);
        EXPECT_EQ(reported, covering);
      }
    }
    events_.UnsubscribeOnAffectableProcessed(token);
  }
}

TEST_F(AffectManagerTest, APassThatAPreprocessingChangedAsksTheZonesItBeganWith) {
  // The kept bounds follow the live list; once a preprocessing drops a zone in front, the pass
  // must still ask each zone it began with by that zone's own ranges.
  InitializeManager();
  std::vector<std::shared_ptr<OwnTypeZone>> zones;
  for (const auto& [type, ranges] :
       {std::pair{100, Ranges({{0.0f, 10.0f}})}, std::pair{101, Ranges({{20.0f, 30.0f}})},
        std::pair{102, Ranges({{0.0f, 10.0f}})}}) {
    zones.push_back(std::make_shared<OwnTypeZone>(ranges, type));
    MeddlingSpawner spawner(zones.back());
    events_.SpawnAffect(spawner);
  }
  MeddlingSpawner meddling(std::make_shared<MeddlingAffect>([this, first = zones[0]] {
    first->ExpireForced();
    manager_->ProcessActing();
    MeddlingSpawner late(std::make_shared<OwnTypeZone>(Ranges({{20.0f, 30.0f}}), 103));
    events_.SpawnAffect(late);
  }));
  events_.SpawnAffect(meddling);
  auto object = MakeAffectable(40.0f);
  AffectList reported;
  events_.SubscribeOnAffectableProcessed([&](IAffectable&, const AffectList& affects) { reported = affects; });

  object->MoveTo(5.0f);
  EXPECT_EQ(manager_->ActiveAffects().size(), 4u);
  EXPECT_EQ(reported, (AffectList{zones[0], zones[2]}));
}

TEST_F(AffectManagerTest, AZoneHandedItsFirstObjectDuringAPassIsStillPreprocessedInIt) {
  // Zones handed nothing are passed over; one that a nested pass hands the object to must still
  // let it go in the outer pass, once the object has left it by then.
  InitializeManager();
  std::shared_ptr<TestAffectable> vehicle;
  MeddlingSpawner meddling(std::make_shared<MeddlingAffect>([&vehicle] {
    vehicle->MoveTo(5.0f);
    vehicle->position.x = 20.0f;
  }));
  events_.SpawnAffect(meddling);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  vehicle = MakeAffectable(30.0f);

  vehicle->MoveTo(25.0f);
  EXPECT_EQ(vehicle->DamageTaken(), 10) << "burnt once, in the nested pass";
  EXPECT_TRUE(vehicle->CurrentDamageAffects().empty());
  EXPECT_FALSE(vehicle->IsAffectingByType(AffectType::FireZone));
}


TEST_F(AffectManagerTest, AReportMayStartAnotherPassWithoutDisturbingItsOwnList) {
  // A handler of the report moves the other object; the list it was handed must stay as reported
  // through that nested pass, whether the reported object was far from every zone or inside one,
  // and the nested pass must find what it covers.
  struct Case {
    const char* name;
    float reported_at, moved_to;
    std::size_t reported_size, nested_size;
  };
  const Case cases[] = {
      {"far, then inside", 30.0f, 5.0f, 0, 1},
      {"inside, then far", 5.0f, 30.0f, 1, 0},
      {"far, then far", 30.0f, 35.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager_->Deinitialize();
    InitializeManager();
    SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
    auto reported = MakeAffectable(-20.0f);
    auto moved = MakeAffectable(-20.0f);
    // A first report lists what the manager keeps, so the next ones may be told from it.
    reported->MoveTo(-20.0f);
    std::vector<std::size_t> nested_sizes;
    bool nesting = false;
    const int token = events_.SubscribeOnAffectableProcessed([&](IAffectable& object, const AffectList& affects) {
      if (&object == moved.get()) {
        nested_sizes.push_back(affects.size());
        return;
      }
      if (nesting) return;
      nesting = true;
      const AffectList before = affects;
      moved->MoveTo(c.moved_to);
      EXPECT_EQ(affects, before);
      EXPECT_EQ(affects.size(), c.reported_size);
      nesting = false;
    });
    reported->MoveTo(c.reported_at);
    events_.UnsubscribeOnAffectableProcessed(token);
    EXPECT_EQ(nested_sizes, std::vector<std::size_t>{c.nested_size});
    EXPECT_EQ(moved->DamageTaken(), c.nested_size == 1 ? 10 : 0);
    EXPECT_EQ(reported->DamageTaken(), c.reported_size == 1 ? 10 : 0);
  }
}
// Covers every object; drops itself from the list (a forced expiry and an act) the first time it
// is asked to preprocess or to act, as told.
class SelfDroppingAffect final : public Affect {
 public:
  SelfDroppingAffect(AffectManager& manager, bool whileProcessing)
      : Affect({}, 1, 5), manager_(manager), while_processing_(whileProcessing) {}
  settings::AffectType AffectType() const override { return settings::AffectType::RadiationZone; }
  bool Contains(IAffectable&) const override { return true; }
  void PreprocessAffecting(IAffectable&) override {
    if (!while_processing_) Drop();
  }
  bool ProcessAffecting(IAffectable&) override {
    if (while_processing_) Drop();
    return true;
  }
  bool IsNeedBeRemovedByIntersecting(const IAffect&) const override { return false; }

 private:
  void Drop() {
    if (std::exchange(dropped_, true)) return;
    ExpireForced();
    manager_.ProcessActing();
  }
  AffectManager& manager_;
  bool while_processing_;
  bool dropped_ = false;
};

TEST_F(AffectManagerTest, AnAffectDroppedDuringAPassLivesUntilThePassEnds) {
  // Only the list holds the affect: once an act drops it in the middle of a pass, the pass must
  // still hold it to ask it, act with it and report it.
  for (const bool whileProcessing : {false, true}) {
    SCOPED_TRACE(whileProcessing ? "while processing" : "while preprocessing");
    SetUp();
    InitializeManager();
    std::weak_ptr<IAffect> weak;
    {
      auto affect = std::make_shared<SelfDroppingAffect>(*manager_, whileProcessing);
      weak = affect;
      MeddlingSpawner spawner(std::move(affect));
      events_.SpawnAffect(spawner);
    }
    auto object = MakeAffectable(5.0f);
    std::vector<bool> reportedIt;
    const int token = events_.SubscribeOnAffectableProcessed([&](IAffectable&, const AffectList& affects) {
      const AffectPtr held = weak.lock();
      reportedIt.push_back(held != nullptr && std::count(affects.begin(), affects.end(), held) == 1);
    });

    object->MoveTo(6.0f);
    events_.UnsubscribeOnAffectableProcessed(token);
    // The act's own pass comes first, on the list without it.
    EXPECT_EQ(reportedIt, (std::vector<bool>{false, true}));
    EXPECT_TRUE(manager_->ActiveAffects().empty());
    // The last report's list is kept until the next pass.
    object->MoveTo(7.0f);
    EXPECT_TRUE(weak.expired());
    TearDown();
  }
}

TEST_F(AffectManagerTest, BesideAFrostExplosionEveryReportNamesWhatCoversTheObject) {
  // With a frost explosion in the list, objects far from the zones may still be reported without
  // the full pass: report after report, the object the frost holds must be reported with it
  // wherever it is, and the others with the zones that cover them, whichever comes first.
  for (const bool frostFirst : {true, false}) {
    SCOPED_TRACE(frostFirst ? "frost first" : "fire first");
    SetUp();
    InitializeManager();
    auto frozen = MakeAffectable(30.0f);
    AddCollider(*frozen);
    if (frostFirst) SpawnFrost({30.0f, 0.0f}, 2.0f, 5);
    SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
    if (!frostFirst) SpawnFrost({30.0f, 0.0f}, 2.0f, 5);
    ASSERT_EQ(manager_->ActiveAffects().size(), 2u);
    const AffectPtr frost = manager_->ActiveAffects()[frostFirst ? 0 : 1];
    const AffectPtr fire = manager_->ActiveAffects()[frostFirst ? 1 : 0];
    ASSERT_EQ(frozen->CurrentFrostAffect(), frost.get());
    auto walker = MakeAffectable(20.0f, 1.0f);
    AffectList reported;
    IAffectable* reportedObject = nullptr;
    const int token = events_.SubscribeOnAffectableProcessed([&](IAffectable& object, const AffectList& affects) {
      reportedObject = &object;
      reported = affects;
    });
    struct Step {
      TestAffectable* object;
      float x;
      AffectList expected;
    };
    const Step steps[] = {
        {walker.get(), 20.0f, {}},     {walker.get(), 31.0f, {}},     {frozen.get(), 20.0f, {frost}},
        {frozen.get(), 21.0f, {frost}}, {walker.get(), 10.4f, {fire}}, {walker.get(), 10.6f, {}},
        {frozen.get(), 25.0f, {frost}}, {walker.get(), 30.0f, {}},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(::testing::Message() << (step.object == walker.get() ? "walker" : "frozen") << " at " << step.x);
      reportedObject = nullptr;
      step.object->MoveTo(step.x);
      EXPECT_EQ(reportedObject, step.object);
      EXPECT_EQ(reported, step.expected);
    }
    events_.UnsubscribeOnAffectableProcessed(token);
    EXPECT_FALSE(walker->IsAffectingByType(AffectType::FireZone)) << "let go once it left";
    EXPECT_EQ(walker->DamageTaken(), 10);
    TearDown();
  }
}

TEST_F(AffectManagerTest, AnObjectAZoneTookInOutsideItsReportsIsLetGoWhenItMovesOut) {
  // A report far from every zone lets the next ones skip asking the zones whether they were handed
  // the object; a zone that takes the object in between, by an act or a processing asked
  // directly, must still let it go at the object's next report, whether or not it held another
  // object already.
  struct Case {
    const char* name;
    bool byAct;
    bool otherHeld;
  };
  for (const Case& c : {Case{"act", true, false}, Case{"act, another held", true, true},
                        Case{"direct", false, false}, Case{"direct, another held", false, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    InitializeManager();
    SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
    auto other = MakeAffectable(30.0f);
    if (c.otherHeld) other->MoveTo(5.0f);
    auto object = MakeAffectable(20.0f);
    object->MoveTo(25.0f);
    object->MoveTo(24.0f);
    object->position.x = 5.0f;  // no report
    if (c.byAct)
      events_.ActAffects();
    else
      manager_->ProcessAffectable(*object);
    ASSERT_TRUE(object->IsAffectingByType(AffectType::FireZone));

    object->MoveTo(25.0f);
    EXPECT_FALSE(object->IsAffectingByType(AffectType::FireZone));
    EXPECT_TRUE(object->CurrentDamageAffects().empty());
    EXPECT_EQ(other->IsAffectingByType(AffectType::FireZone), c.otherHeld);
    TearDown();
  }
}

TEST_F(AffectManagerTest, TerminatingALiveAffectIsRefused) {
  FireAffectZone zone(Ranges({{0.0f, 1.0f}}), 1, 2, 10, nullptr);
  try {
    zone.Terminate({});
    FAIL() << "expected AffectException";
  } catch (const AffectException& error) {
    EXPECT_STREQ(error.what(), "Cannot terminate not expired affect.");
  }
  zone.ExpireForced();
  EXPECT_NO_THROW(zone.Terminate({}));
}

class ThrowingSoundPlayer : public IAffectsSoundPlayer {
 public:
  void Initialize(device::ISoundManager*) override {}
  void Deinitialize() override {}
  void PlaySoundForAffect(const IAffect&) override { throw std::runtime_error("No sounds for this affectType"); }
};

class RecordingVisualizer : public IAffectsVisualizer {
 public:
  void Initialize(terrain::IReadOnlyTerrainEvents&, const terrain::IMotionResolver&,
                  terrain::TerrainFxController*) override {
    ++initialized;
  }
  void Deinitialize() override { ++deinitialized; }
  void Refresh(const AffectList& affects) override { refreshed.push_back(affects.size()); }
  int initialized = 0;
  int deinitialized = 0;
  std::vector<std::size_t> refreshed;
};

TEST_F(AffectManagerTest, AMissingAffectSoundIsLoggedAndTheSpawnCompletes) {
  auto visualizer = std::make_shared<RecordingVisualizer>();
  manager_->SetSoundPlayer(std::make_shared<ThrowingSoundPlayer>());
  manager_->SetVisualizer(visualizer);
  InitializeManager();
  quillmoor::testing::LogCapture log;
  EXPECT_NO_THROW(SpawnFire(Ranges({{0.0f, 10.0f}})));
  EXPECT_EQ(manager_->ActiveAffects().size(), 1u);
  EXPECT_EQ(manager_->ActiveAffectsRanges().size(), 1u);
  EXPECT_EQ(visualizer->refreshed, (std::vector<std::size_t>{1}));
  EXPECT_TRUE(log.Contains("No sounds for this affectType"));
}

TEST_F(AffectManagerTest, DeinitializeDropsEverySubscriptionAndKeepsAffectsUnterminated) {
  auto visualizer = std::make_shared<RecordingVisualizer>();
  manager_->SetVisualizer(visualizer);
  InitializeManager();
  EXPECT_EQ(visualizer->initialized, 1);
  auto vehicle = MakeAffectable(5.0f);
  SpawnFire(Ranges({{0.0f, 10.0f}}), 1, 5, 10);
  vehicle->MoveTo(5.5f);
  ASSERT_EQ(vehicle->CurrentDamageAffects().size(), 1u);

  manager_->Deinitialize();
  EXPECT_EQ(visualizer->deinitialized, 1);
  EXPECT_EQ(events_.OnSpawnRequestedCount(), 0u);
  EXPECT_EQ(events_.OnAffectActionRequestedCount(), 0u);
  EXPECT_EQ(events_.OnAffectableAddedCount(), 0u);
  EXPECT_EQ(events_.OnAffectableRemovedCount(), 0u);
  EXPECT_EQ(flow_events_.OnVehiclesSpawnedCount(), 0u);
  EXPECT_EQ(vehicle->AffectStateChangedSubscribers(), 0u);
  EXPECT_TRUE(manager_->ActiveAffects().empty());
  EXPECT_TRUE(manager_->Affectables().empty());
  // Hub calls after teardown reach nobody.
  EXPECT_NO_THROW(events_.ActAffects());
  manager_->Deinitialize();
  EXPECT_EQ(visualizer->deinitialized, 1);
}

TEST_F(AffectManagerTest, ASpawnerWithoutRangesOrAWholeCircleFails) {
  InitializeManager();
  struct Case {
    std::optional<engine::Vector2> center;
    std::optional<float> radius;
  };
  for (const Case& c :
       {Case{std::nullopt, std::nullopt}, Case{engine::Vector2{5.0f, 0.0f}, std::nullopt}, Case{std::nullopt, 3.0f}}) {
    ColdAffectSpawner spawner(1, 3, c.center, c.radius, 0.5f);
    try {
      events_.SpawnAffect(spawner);
      ADD_FAILURE() << "expected AffectException";
    } catch (const AffectException& error) {
      EXPECT_STREQ(error.what(), "Affect spawner not created correctly for spawn");
    }
  }
  EXPECT_TRUE(manager_->ActiveAffects().empty());
}

TEST_F(AffectManagerTest, ACircleSpawnerCoversTheGroundUnderItsCircle) {
  InitializeManager();
  FireAffectSpawner spawner(1, 3, engine::Vector2{10.0f, 0.0f}, 2.1f, 10, nullptr);
  events_.SpawnAffect(spawner);
  ASSERT_EQ(manager_->ActiveAffectsRanges().size(), 1u);
  EXPECT_NEAR(manager_->ActiveAffectsRanges()[0]->MinValue(), 8.0f, 1e-4f);
  EXPECT_NEAR(manager_->ActiveAffectsRanges()[0]->MaxValue(), 12.0f, 1e-4f);
}

}  // namespace
}  // namespace quillmoor::weapons::testing
