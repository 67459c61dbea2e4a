// The competition's line-up over a garage of three owned tanks: one wave per owned tank with the
// current one first, one-tank opponent waves up to the waves count, and each side's loss limit.

#include <set>

#include "engine/core/random.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "teams/garage/garage_fixture.h"
#include "teams/matchmaking/competition_matchmaking_manager.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/team_test_support.h"

namespace quillmoor::teams::testing {
namespace {

using settings::TeamType;
using vehicles::ActorType;

// Checks the competition's line-up for a garage that owns three tanks. SetUp unlocks bruno,
// stinger and vask, makes stinger the current one, then loads the matchmaking config and gathers
// the garage's services. The tests hand these to the manager with a waves count and look at the
// two sides of the data it returns. The count limits the opponents' waves but not the player's.
class CompetitionMatchmakingTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    foundation::OverrideDevContentProperties::ResetForTests();
    // Fixes the random sequence, so that whatever is drawn for the opponents repeats from run to
    // run.
    engine::Random::Seed(31);
    StartGarage();
    ASSERT_TRUE(tanks_->TryUnlockTank("bruno", true));
    ASSERT_TRUE(tanks_->TryUnlockTank("stinger", false));
    ASSERT_TRUE(tanks_->TryUnlockTank("vask", false));
    // Stinger was not the first tank unlocked, so finding it in wave 0 shows that the current tank
    // is moved to the front.
    tanks_->SetCurrentPlayerVehicleId("stinger");
    config_ = MatchmakingConfig::Load();
    services_ = MatchmakingServices{tanks_.get(), commanders_.get(), power_.get(), bonuses_.get(),
                                    tanksUpgrade_.get(), &progress_};
  }
  // The overrides are reached statically and would outlast the fixture, so they are reset here as
  // well as in SetUp.
  void TearDown() override {
    foundation::OverrideDevContentProperties::ResetForTests();
    GarageTest::TearDown();
  }

  FixedMatchmakingProgress progress_{3, 7};
  settings::BattleStatisticPrefs statistics_;
  settings::MatchmakingPrefs prefs_;
  MatchmakingConfig config_;
  MatchmakingServices services_;
};

TEST_F(CompetitionMatchmakingTest, EachOwnedTankIsAWaveCurrentFirstAgainstOneTankWavesUpToTheCount) {
  struct Case {
    int wavesCount;
    int enemyWaves;
    int leftMax;
  };
  // With a count of 2 there are 2 enemy waves and the left limit is 2, though the player still has
  // 3 waves. With a count of 5 both numbers stop at 3, the number of owned tanks.
  for (const Case c : {Case{2, 2, 2}, Case{5, 3, 3}}) {
    SCOPED_TRACE(c.wavesCount);
    CompetitionMatchmakingManager manager(services_, ContentSettings(), statistics_, prefs_, config_, c.wavesCount);
    const auto data = manager.GetMatchmakingData();
    const auto left = (*data)[TeamType::Left];
    const auto right = (*data)[TeamType::Right];
    ASSERT_EQ(left.size(), 3u) << "every owned tank, whatever the count";
    // Only the first place is fixed by the current tank. The set checks that the three tanks are
    // all there, each once, without tying the test to the order of the other two.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(left[i]->WaveIndex(), static_cast<int>(i));
      ASSERT_EQ(left[i]->VehiclesCount(), 1);
      const auto& tank = *left[i]->VehicleCreationData()[0];
      EXPECT_EQ(tank.ActorType, ActorType::Player);
      EXPECT_GT(tank.BaseHealth, 0);
      ids.insert(tank.Id);
    }
    EXPECT_EQ(left[0]->VehicleCreationData()[0]->Id, "stinger") << "the current tank first";
    EXPECT_EQ(ids, (std::set<std::string>{"bruno", "stinger", "vask"}));
    ASSERT_EQ(static_cast<int>(right.size()), c.enemyWaves);
    for (std::size_t i = 0; i < right.size(); ++i) {
      EXPECT_EQ(right[i]->WaveIndex(), static_cast<int>(i));
      ASSERT_EQ(right[i]->VehiclesCount(), 1);
      EXPECT_EQ(right[i]->VehicleCreationData()[0]->ActorType, ActorType::Ai);
    }
    EXPECT_EQ(data->LeftTeamMaxBattleVehiclesCount(), c.leftMax);
    // Each enemy wave holds one tank, so the right limit equals the number of waves.
    EXPECT_EQ(data->RightTeamMaxBattleVehiclesCount(), c.enemyWaves);
  }
}

TEST_F(CompetitionMatchmakingTest, AWavesCountBelowOneIsRefused) {
  // Only the constructor runs in the lambda, so the count must be refused there, before any
  // line-up is asked for.
  ExpectThrowMessage<MatchmakingException>(
      [&] { CompetitionMatchmakingManager(services_, ContentSettings(), statistics_, prefs_, config_, 0); },
      "Competition waves count must be at least 1, not 0");
}

}  // namespace
}  // namespace quillmoor::teams::testing
