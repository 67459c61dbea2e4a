// What the player's turns earn: the experience observer's actions on two real sides (and its
// listening that ends with the player's shot or, without one, at the next turn), and the soft
// currency paid for animals up to the battle's cap.

#include "battle/flow/feedback/experience_observer.h"
#include "battle/flow/feedback/gameplay_rewards_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "battle/level/progression_actions.h"
#include "battle/level/reward_announcers.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "contracts/meta/service_interfaces.h"
#include "engine/core/random.h"
#include "engine/render/text_renderer.h"
#include "feedback_test_support.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::level::testing {
namespace {

// Drives the experience observer through the battle's hubs and compares what reaches a recording
// bonus service, then pays animal kills through the rewards manager into a recording currency. In
// the observer tests BeginTurn opens the listening on a player's turn and CompleteShot closes it;
// the deeds between the two arrive as actions and are kept as short texts in their order. Damage
// actions also feed a real aggregator, from which the last observer test computes a bonus. The
// rewards manager test needs no battle sides: a flag read through a callback tells it whose turn
// it is.
class RecordingExperienceBonusService final : public meta::IExperienceBonusService {
 public:
  void RegisterLevelAction(std::shared_ptr<const meta::IProgressionAction> action) override {
    if (auto* damaged = dynamic_cast<const EnemyDamagedAction*>(action.get())) {
      actions.push_back("damage " + std::to_string(static_cast<int>(damaged->Damage())) + " of " +
                        std::to_string(static_cast<int>(damaged->InitialHp())));
      // The aggregator is not emptied by ResetLevelExperienceBonus or by a test clearing actions,
      // so its total covers the whole test.
      aggregator.AddAction(*damaged);
    } else if (dynamic_cast<const PerfectShotProgressionAction*>(action.get())) {
      actions.push_back("perfect");
    } else if (auto* destroyed = dynamic_cast<const DeconstructionProgressionAction*>(action.get())) {
      actions.push_back(destroyed->IsAnimal() ? "animal" : "prop");
    }
  }
  void ResetLevelExperienceBonus() override { actions.clear(); }
  std::vector<std::string> actions;
  EnemyDamagedActionAggregator aggregator;
};

class ExperienceObserverTest : public BattleSidesTest {
 protected:
  // The base set-up comes first because the observer's object hangs under level_. The observer is
  // created here but hears nothing until Observe is called.
  void SetUp() override {
    BattleSidesTest::SetUp();
    observer_ =
        engine::GameObject::Create("Experience Observer", &level_->GetTransform())->AddComponent<ExperienceObserver>();
  }
  // The observer lets go of the hubs before the base tears the team manager down. A test that
  // already deinitialized it makes this a second call, which must be harmless.
  void TearDown() override {
    observer_->Deinitialize();
    BattleSidesTest::TearDown();
  }
  // Call it after Start: the first test expects the player's vehicle to be known as soon as this
  // returns, which needs the manager's vehicles to exist.
  void Observe() { observer_->Initialize(service_, &objects_, perfect_events_, flow_, manager_); }
  VehicleController& Opponent() { return *manager_.OpponentVehicleEntity()->Controller(); }
  std::string OpponentMax() { return std::to_string(Opponent().MaxHealthPoints()); }

  RecordingExperienceBonusService service_;
  terrain::TerrainObjectEvents objects_;
  std::shared_ptr<ExperienceObserver> observer_;
};

TEST_F(ExperienceObserverTest, ThePlayersTurnRecordsItsDeedsUntilItsShotCompletes) {
  Start(3, 3);
  Observe();
  EXPECT_EQ(observer_->PlayerEntity(), manager_.AllVehicleEntities().front().get());
  BeginTurn();
  ASSERT_TRUE(observer_->IsListening());
  const std::string max = OpponentMax();
  // The health kept here is the opponent's maximum, not what it has left. The two are equal now,
  // but the next test wounds the tank before the turn and still expects the maximum.
  EXPECT_FLOAT_EQ(observer_->CurrentOpponentInitialHealthPoints(), static_cast<float>(Opponent().MaxHealthPoints()));

  PlainHit(Opponent(), 12);
  // The manager chooses the opponent, so the test can't assume an index. If tank 0 was chosen this
  // takes tank 2, otherwise tank 0: in both cases another vehicle of the same side.
  VehicleController* other = &Tank(TeamType::Right, 0) == &Opponent() ? &Tank(TeamType::Right, 2)
                                                                          : &Tank(TeamType::Right, 0);
  PlainHit(*other, 30);  // only the opponent taken at the turn's start is recorded
  Opponent().Heal(5);    // a heal is no deed
  perfect_events_.CreatePerfect("perfect_shot");
  // Two ratings are sent but one "perfect" is expected: perfect_shot is recorded and critical_hit
  // is not.
  perfect_events_.CreatePerfect("critical_hit");
  objects_.DestroyAnimal({1.0f, 2.0f});
  objects_.DestroyStaticObject();
  flow_.CompleteShot();
  EXPECT_FALSE(observer_->IsListening());
  // The same kinds of deed as above, now after the shot. The exact list below would grow to six
  // entries if the listening were still open.
  PlainHit(Opponent(), 7);
  objects_.DestroyAnimal({1.0f, 2.0f});
  EXPECT_EQ(service_.actions, (std::vector<std::string>{"damage 12 of " + max, "perfect", "animal", "prop"}));

  // The computer's turn earns nothing.
  service_.actions.clear();
  manager_.SwitchActingTeam();
  BeginTurn();
  EXPECT_FALSE(observer_->IsListening());
  PlainHit(Tank(TeamType::Left, 1), 10);
  perfect_events_.CreatePerfect("perfect_shot");
  objects_.DestroyAnimal({0.0f, 0.0f});
  flow_.CompleteShot();
  EXPECT_TRUE(service_.actions.empty());
}

TEST_F(ExperienceObserverTest, APlayerTurnWithoutAShotNeverCountsALaterHitTwice) {
  Start(1, 1);
  Observe();
  // With no CompleteShot the listeners of this turn are still attached when the next one starts.
  // If that start did not remove them, the hit of 9 would be recorded, and the later hit of 11
  // would be recorded twice.
  BeginTurn();  // the player's turn ends without a shot
  manager_.SwitchActingTeam();
  BeginTurn();
  EXPECT_FALSE(observer_->IsListening()) << "the next turn closed the player's listening";
  PlainHit(Tank(TeamType::Right, 0), 9);
  EXPECT_TRUE(service_.actions.empty()) << "the computer's own turn";
  manager_.SwitchActingTeam();
  BeginTurn();
  // The opponent has already lost 9, yet the entry must read "damage 11 of" its maximum.
  PlainHit(Opponent(), 11);
  perfect_events_.CreatePerfect("perfect_shot");
  EXPECT_EQ(service_.actions, (std::vector<std::string>{"damage 11 of " + OpponentMax(), "perfect"}))
      << "each deed once";

  // Teardown in the middle of a player turn leaves no listener behind.
  observer_->Deinitialize();
  // The observer is the one subscriber this test gives the hub, so after its teardown the count
  // must be zero, not merely lower.
  EXPECT_EQ(perfect_events_.OnPerfectCreatedCount(), 0u);
  service_.actions.clear();
  PlainHit(Opponent(), 3);
  objects_.DestroyAnimal({0.0f, 0.0f});
  EXPECT_TRUE(service_.actions.empty());
}

TEST_F(ExperienceObserverTest, RecordedHitsOfAPlayerTurnEarnByTheOpponentsHealth) {
  Start(1, 1);
  Observe();
  BeginTurn();
  const int max = Opponent().MaxHealthPoints();
  // With a maximum of 100 this is 50 damage, or 50 %: two full 20 % chunks, while the remaining 10
  // % earns nothing. An odd maximum rounds down, 101 giving 50, and still fills two chunks.
  PlainHit(Opponent(), max / 2);
  flow_.CompleteShot();
  ExperienceConfig config;
  config.enemyHpChunkForBonus = 20;
  config.enemyHpExperienceForChunk = 3;
  // Half the health in 20 % chunks: 2 full chunks.
  EXPECT_EQ(service_.aggregator.GetExperienceBonus(config), 2 * 3);
}

class RecordingCurrency final : public settings::ICurrencyPrefs {
 public:
  // The flags are checked inside the call, so each payment is covered and not just the last one,
  // whose source is kept.
  void AddCurrency(int count, std::string_view eventSource, bool validated, bool cacheLastCount) override {
    added.push_back(count);
    source = eventSource;
    EXPECT_TRUE(validated);
    EXPECT_FALSE(cacheLastCount);
  }
  framework::MulticastEvent<>& OnCurrencyCountChanged() override { return changed; }
  int LastAddedCurrencyCount() const override { return 0; }
  // The balance stays 0 whatever is added, so the cap can't be worked out from here: the rewards
  // manager has to keep its own sum.
  int CurrencyCount() const override { return 0; }
  int IncomeCurrencyCount() const override { return 0; }
  void TakeCurrency(int) override {}
  void ValidateCurrency() override {}
  void InvalidateCurrency() override {}
  bool IsEnoughCurrency(int, bool) const override { return false; }
  framework::MulticastEvent<> changed;
  std::vector<int> added;
  std::string source;
};

TEST(GameplayRewardsManagerTest, AnimalsOfThePlayersTurnsPayUpToTheCapAndShowTheAmount) {
  engine::SceneManager::Reset();
  // A fixed seed makes the drawn amounts repeat from run to run. The checks still use ranges and
  // sums, so they don't depend on which amounts this seed gives.
  engine::Random::Seed(3);
  auto level = engine::GameObject::Create("Level");
  auto announcers = engine::GameObject::Create("Rewards", &level->GetTransform())->AddComponent<RewardAnnouncersManager>();
  announcers->Initialize(&level->GetTransform());
  auto rewards = engine::GameObject::Create("Gameplay Rewards", &level->GetTransform())
                     ->AddComponent<GameplayRewardsManager>();
  // An animal pays from 5 up to but not including 10, and the battle pays 12 at most. A first
  // payment of 5 to 9 therefore always fits whole.
  rewards->gameplayRewardConfig = {5, 10, 12};
  rewards->announcersManager = announcers;
  terrain::TerrainObjectEvents objects;
  RecordingCurrency currency;
  bool playerActs = false;
  // The flag is captured by reference, so changing it later changes what the manager sees without
  // another Initialize.
  rewards->Initialize(&objects, currency, [&playerActs] { return playerActs; });

  objects.DestroyAnimal({1.0f, 1.0f});
  EXPECT_TRUE(currency.added.empty()) << "the opponent's turn pays nothing";

  playerActs = true;
  objects.DestroyAnimal({1.0f, 1.0f});
  ASSERT_EQ(currency.added.size(), 1u);
  EXPECT_GE(currency.added[0], 5);
  EXPECT_LE(currency.added[0], 9);
  EXPECT_EQ(currency.source, "gameplay_rewards");
  ASSERT_EQ(announcers->ShownTexts().size(), 1u);
  EXPECT_EQ(announcers->ShownTexts()[0]->GetText(), "+" + std::to_string(currency.added[0]));

  objects.DestroyAnimal({2.0f, 1.0f});
  ASSERT_EQ(currency.added.size(), 2u);
  // The lower bound of 5 no longer holds here: after a first payment of 9 just 3 is left, whatever
  // the draw.
  EXPECT_LE(currency.added[1], 12 - currency.added[0]) << "at most what is left to the cap";
  // Five more animals are more than enough. Even the smallest draws reach the cap at the third
  // payment: 5, 5 and then the remaining 2.
  for (int i = 0; i < 5; ++i) objects.DestroyAnimal({3.0f, 1.0f});
  int paid = 0;
  for (int amount : currency.added) paid += amount;
  EXPECT_EQ(paid, 12) << "the cap is reached, never passed";
  EXPECT_EQ(rewards->CurrentGainedReward(), 12);
  const std::size_t shown = announcers->ShownTexts().size();
  const std::size_t payments = currency.added.size();
  objects.DestroyAnimal({3.0f, 1.0f});
  EXPECT_EQ(currency.added.size(), payments);
  EXPECT_EQ(announcers->ShownTexts().size(), shown) << "nothing more is announced";

  // A disabled battle pays nothing; teardown stops listening.
  rewards->Deinitialize();
  // The cap is raised so that it can't be what stops the payment. At 12 the check would pass even
  // if the manager were still listening.
  rewards->gameplayRewardConfig.maxRewardPerGame = 100;
  objects.DestroyAnimal({0.0f, 0.0f});
  EXPECT_EQ(currency.added.size(), payments) << "torn down";
  // The turn callback now answers true and 88 is left below the cap, so the disabling flag alone
  // must hold the payment back.
  rewards->isAnimalKillingRewardsDisabled = true;
  rewards->Initialize(&objects, currency, [] { return true; });
  objects.DestroyAnimal({0.0f, 0.0f});
  EXPECT_EQ(currency.added.size(), payments);
  rewards->Deinitialize();
  announcers->Deinitialize();
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::level::testing
