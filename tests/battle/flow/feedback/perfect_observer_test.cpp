// The shot ratings of the perfect-shot observer: the rules on their own, then on two real sides
// whose hits, fuel and health reach it through the vehicles' and the battle's hubs.

#include "battle/flow/feedback/perfect_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "feedback_test_support.h"

namespace quillmoor::level::testing {
namespace {

// Damaged vehicles stand for themselves only as map keys here.
const VehicleController* Key(int index) {
  // Index 0 gives address 16 and index 1 gives 32: distinct and never null. No vehicle lives
  // there, so the keys may be compared but must not be dereferenced.
  return reinterpret_cast<const VehicleController*>(static_cast<std::uintptr_t>(16 * (index + 1)));
}

// Each inner list is one vehicle and each number in it one hit, so {{0.2, 0.92}} is a single
// vehicle hit twice. A vehicle with an empty list gets no map entry. The amounts are fixed and the
// shot is null, which leaves the fractions and counts to decide the rating.
DamagesByVehicle Damages(const std::vector<std::vector<float>>& fractionsPerVehicle) {
  DamagesByVehicle damages;
  for (std::size_t v = 0; v < fractionsPerVehicle.size(); ++v)
    for (float fraction : fractionsPerVehicle[v])
      damages[Key(static_cast<int>(v))].push_back(
          std::make_shared<weapons::ShotDamageData>("cannon", 10, 10, fraction, nullptr));
  return damages;
}

TEST(PerfectObserverHelperTest, RatingsFollowTheVehicleCountsAndTheCentredHits) {
  // The ranges include both ends and overlap at two vehicles, where the centring decides: with a
  // centred hit on each it is a perfect shot, otherwise a critical hit. The centring threshold is
  // not set here, so the 0.9 case depends on the config's default.
  PerfectObserverConfig config;
  config.damagedVehiclesRangeForPerfectShot = {1, 2};
  config.damagedVehiclesRangeForCriticalHit = {2, 4};
  config.damagedVehiclesRangeForHit = {1, 1};
  struct Case {
    const char* what;
    std::vector<std::vector<float>> fractions;
    const char* rating;  // empty: none
    int combo;           // 0: none
  };
  // The combo is the highest number of hits on one vehicle, not the total: three on one and one on
  // another give 3, not 4. Single hits give no combo, however many vehicles they reach.
  const std::vector<Case> cases{
      {"one centred hit", {{0.95f}}, "perfect_shot", 0},
      {"exactly the threshold counts", {{0.9f}}, "perfect_shot", 0},
      {"one grazing hit", {{0.5f}}, "hit", 0},
      {"two centred vehicles", {{0.95f}, {1.0f}}, "perfect_shot", 0},
      {"two vehicles, one grazed", {{0.95f}, {0.3f}}, "critical_hit", 0},
      {"a grazed vehicle with one centred hit among its two", {{0.2f, 0.92f}}, "perfect_shot", 2},
      {"three centred vehicles: beyond the perfect count", {{1.0f}, {1.0f}, {1.0f}}, "critical_hit", 0},
      {"five vehicles: beyond every count", {{1.0f}, {1.0f}, {1.0f}, {1.0f}, {1.0f}}, "", 0},
      {"three hits on one and one on another", {{0.1f, 0.1f, 0.1f}, {0.1f}}, "critical_hit", 3},
      {"nothing damaged", {}, "", 0},
  };
  for (const auto& c : cases) {
    const DamagesByVehicle damages = Damages(c.fractions);
    std::string rating = "unset";
    const bool rated = PerfectObserverHelper::TryGetDamagePerfect(config, damages, rating);
    // The string is built so that the text is compared; two character pointers would be compared
    // by address.
    EXPECT_EQ(rated, std::string(c.rating) != "") << c.what;
    if (rated) {
      EXPECT_EQ(rating, c.rating) << c.what;
    }
    int combo = -1;
    const bool comboed = PerfectObserverHelper::TryGetComboPerfect(config, damages, combo);
    EXPECT_EQ(comboed, c.combo != 0) << c.what;
    if (comboed) {
      EXPECT_EQ(combo, c.combo) << c.what;
    }
  }
}

class PerfectObserverTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    observer_ = engine::GameObject::Create("Perfect Observer", &level_->GetTransform())->AddComponent<PerfectObserver>();
    // The perfect range covers as many vehicles as the critical one and more, so here a shot at
    // two vehicles drops to a critical hit because one was grazed, not because of the count.
    observer_->config.damagedVehiclesRangeForPerfectShot = {1, 5};
    observer_->config.damagedVehiclesRangeForCriticalHit = {2, 5};
    observer_->config.damagedVehiclesRangeForHit = {1, 1};
    // Both events write into one list, so the tests also check the order in which combo and rating
    // are sent.
    perfect_token_ = perfect_events_.SubscribeOnPerfectCreated([this](const std::string& id) { sent_.push_back(id); });
    combo_token_ = perfect_events_.SubscribeOnComboPerfectCreated(
        [this](int combo) { sent_.push_back("combo " + std::to_string(combo)); });
  }
  // The two callbacks capture this fixture, so they are taken off the hub by their tokens. The
  // observer goes first, while the manager and its vehicles are still there.
  void TearDown() override {
    observer_->Deinitialize();
    perfect_events_.UnsubscribeOnPerfectCreated(perfect_token_);
    perfect_events_.UnsubscribeOnComboPerfectCreated(combo_token_);
    BattleSidesTest::TearDown();
  }
  void Observe() { observer_->Initialize(flow_, perfect_events_, manager_); }

  std::shared_ptr<PerfectObserver> observer_;
  std::vector<std::string> sent_;
  int perfect_token_ = 0;
  int combo_token_ = 0;
};

TEST_F(PerfectObserverTest, AShotOfTheWatchedVehicleIsRatedOnceItCompletes) {
  Start(3, 3);
  Observe();
  BeginTurn();
  EXPECT_EQ(observer_->WatchedVehicle(), manager_.ActingVehicleEntity());

  // A shot that damages nobody sends nothing.
  flow_.CompleteShot();
  EXPECT_TRUE(sent_.empty());

  // Two centred hits on one opponent: a combo of 2, then the perfect shot.
  auto shot = NewShot();
  // One centred hit is enough for this vehicle: the 0.95 earns the perfect shot despite the 0.5
  // after it, and both hits count towards the combo of 2.
  Hit(Tank(TeamType::Right, 1), 10, 0.95f, shot);
  Hit(Tank(TeamType::Right, 1), 10, 0.5f, shot);
  EXPECT_TRUE(sent_.empty()) << "nothing before the shot completes";
  flow_.CompleteShot();
  EXPECT_EQ(sent_, (std::vector<std::string>{"combo 2", "perfect_shot"}));
  // The counted hits must be dropped with the shot, or they would add to the combo and the vehicle
  // count of the next one.
  EXPECT_TRUE(observer_->CountedDamages().empty());

  // Two opponents, one of them grazed: a critical hit. The sub-weapons of a later iteration, plain
  // damages and hits on a teammate are not counted.
  sent_.clear();
  // No new turn is begun: the vehicle is still watched after a completed shot, and a further shot
  // is rated by itself.
  shot = NewShot();
  Hit(Tank(TeamType::Right, 0), 10, 0.95f, shot);
  Hit(Tank(TeamType::Right, 2), 10, 0.3f, shot);
  Hit(Tank(TeamType::Left, 0), 10, 1.0f, shot);
  PlainHit(Tank(TeamType::Right, 2), 5);
  NextIteration(*shot);
  // If this hit of the second iteration counted, tank 0 would have two hits and "combo 2" would be
  // sent before the rating. The plain damage on tank 2 would do the same.
  Hit(Tank(TeamType::Right, 0), 10, 1.0f, shot);
  flow_.CompleteShot();
  EXPECT_EQ(sent_, (std::vector<std::string>{"critical_hit"}));

  // One grazing hit: a hit.
  sent_.clear();
  shot = NewShot();
  Hit(Tank(TeamType::Right, 0), 10, 0.1f, shot);
  flow_.CompleteShot();
  EXPECT_EQ(sent_, (std::vector<std::string>{"hit"}));
}

TEST_F(PerfectObserverTest, AnActionWhosePresentationHidesPerfectsStopsTheWatching) {
  vehicles::VehiclePresentationSettings hidden;
  hidden.IsPerfectsVisible = false;
  // The settings go to the manager before Start builds the vehicles from them. Only the computer's
  // tanks hide the ratings; the player's keep the default.
  SetPresentation({}, hidden);
  Start(1, 1);
  Observe();
  BeginTurn();
  // The player's vehicle is watched first, so the null after the switch shows that the watching
  // was stopped, not that it never began.
  ASSERT_NE(observer_->WatchedVehicle(), nullptr);
  flow_.CompleteShot();
  manager_.SwitchActingTeam();
  BeginTurn();
  EXPECT_EQ(observer_->WatchedVehicle(), nullptr);
  // The computer's shot hits the player: nothing is counted or rated.
  auto shot = NewShot();
  Hit(Tank(TeamType::Left, 0), 10, 1.0f, shot);
  Hit(Tank(TeamType::Right, 0), 10, 1.0f, shot);
  flow_.CompleteShot();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(PerfectObserverTest, ToughNutAtEveryWatchedStartWhileTheLeftSideIsLowAndNoFuelWhenTheTankRunsDry) {
  Start(1, 1);
  // The listener counts are taken before Observe, so the end of the test can demand exactly the
  // earlier state without assuming that nobody else listens.
  const std::size_t actionListeners = flow_.OnPlayerActionStartedCount();
  const std::size_t shotListeners = flow_.OnShootCompletedCount();
  Observe();
  VehicleController& player = Tank(TeamType::Left, 0);
  const int max = player.MaxHealthPoints();
  // With a maximum of 100, low is 15. The first hit of 84 leaves 16, just above the limit, and one
  // more point brings the tank to 15. The left side has a single tank, so its share of health is
  // also the side's.
  const int low = static_cast<int>(0.15f * static_cast<float>(max));
  PlainHit(player, max - (low + 1));  // just above 15 %
  BeginTurn();
  EXPECT_TRUE(sent_.empty()) << player.CurrentHealthPoints() << " of " << max << " is above 15 %";
  PlainHit(player, 1);  // at 15 % or below
  // Two starts in a row without a shot between them: each one sends the rating again.
  BeginTurn();
  BeginTurn();
  EXPECT_EQ(sent_, (std::vector<std::string>{"tough_nut", "tough_nut"})) << "the same vehicle again still checks";

  sent_.clear();
  Tank(TeamType::Left, 0).Events().DispatchOnFuelRanOut();
  EXPECT_EQ(sent_, (std::vector<std::string>{"no_fuel"}));

  // Torn down: nothing is heard any more.
  sent_.clear();
  observer_->Deinitialize();
  Tank(TeamType::Left, 0).Events().DispatchOnFuelRanOut();
  // After the teardown a centred hit and a completed shot, which would otherwise give a perfect
  // shot, must leave the list empty.
  Hit(Tank(TeamType::Right, 0), 10, 1.0f, NewShot());
  flow_.CompleteShot();
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(flow_.OnPlayerActionStartedCount(), actionListeners);
  EXPECT_EQ(flow_.OnShootCompletedCount(), shotListeners);
}

}  // namespace
}  // namespace quillmoor::level::testing
