// A campaign stage's line-up over a garage whose player owns bruno: five copies of the player's tank
// on the left, one right wave per enemy entry with the entry's count of copies and numbers, skins
// checked against the tank, and entries that name no tank left out with an error.

#include <gtest/gtest.h>

#include <set>

#include "foundation/overrides/override_dev_content_properties.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "support/log_capture.h"
#include "teams/garage/garage_fixture.h"
#include "teams/matchmaking/campaign_matchmaking_manager.h"

namespace quillmoor::teams::testing {
namespace {

using settings::TeamType;
using vehicles::ActorType;

class CampaignMatchmakingTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    foundation::OverrideDevContentProperties::ResetForTests();
    StartGarage();
    ASSERT_TRUE(tanks_->TryUnlockTank("bruno", true));
    services_ = MatchmakingServices{tanks_.get(), commanders_.get(), power_.get(), bonuses_.get(),
                                    tanksUpgrade_.get(), &progress_};
  }

  // Stage 1 of a campaign text whose stage has these enemies.
  static settings::CampaignLevelConfig Stage(const std::string& tanks) {
    const auto container = settings::DeserializeSettings<settings::CampaignLevelConfigsContainer>(
        R"({"Configs": {"1": {"Location": {"Terrain": "twin_peaks", "ColorScheme": "winter_snow", "HasWind ": false},
            "Rewards": [], "Tanks": [)" +
        tanks + "]}}}");
    return container->GetLevelConfig(1);
  }
  static std::string Enemy(const std::string& id, int count, const std::string& extra = "") {
    return R"({"TankId": ")" + id + R"(", "Count": )" + std::to_string(count) +
           R"(, "Star": 1, "Level": 3, "AiLevel": 4, "CommanderLevel": 2, "Rank": 9)" + extra + "}";
  }

  FixedMatchmakingProgress progress_{3, 7};
  MatchmakingServices services_;
};

TEST_F(CampaignMatchmakingTest, EachEnemyEntryIsAWaveOfItsCountAfterFiveCopiesOfThePlayer) {
  CampaignMatchmakingManager manager(
      Stage(Enemy("vask", 3, R"(, "HpMultiplier": 1.5)") + "," + Enemy("bruno", 1) + "," + Enemy("stinger", 2)),
      services_);
  const auto data = manager.GetMatchmakingData();
  ASSERT_EQ(data->Data().size(), 4u);
  EXPECT_EQ(data->LeftTeamMaxBattleVehiclesCount(), 5);
  EXPECT_EQ(data->RightTeamMaxBattleVehiclesCount(), 6);
  const auto& player = *data->Data()[0];
  EXPECT_EQ(player.GetTeamType(), TeamType::Left);
  ASSERT_EQ(player.VehiclesCount(), 5);
  for (const auto& vehicle : player.VehicleCreationData()) {
    EXPECT_EQ(vehicle->Id, "bruno");
    EXPECT_EQ(vehicle->ActorType, ActorType::Player);
  }
  struct Wave {
    std::string id;
    int count;
  };
  const Wave waves[] = {{"vask", 3}, {"bruno", 1}, {"stinger", 2}};
  std::set<const void*> distinct;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(waves[i].id);
    const auto& wave = *data->Data()[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(wave.WaveIndex(), i);
    EXPECT_EQ(wave.GetTeamType(), TeamType::Right);
    ASSERT_EQ(wave.VehiclesCount(), waves[i].count);
    const auto config = tanks_->GetTankConfig(waves[i].id);
    for (const auto& vehicle : wave.VehicleCreationData()) {
      distinct.insert(vehicle.get());
      EXPECT_EQ(vehicle->Id, waves[i].id);
      EXPECT_EQ(vehicle->ActorType, ActorType::Ai);
      EXPECT_EQ(vehicle->AiDifficulty, 4);
      EXPECT_EQ(vehicle->Level, 3);
      EXPECT_EQ(vehicle->Promotion, 1);
      EXPECT_EQ(vehicle->CommanderLevel, 2);
      EXPECT_FALSE(vehicle->Rank.has_value()) << "the entry's rank is not read";
      EXPECT_EQ(vehicle->SkinId, config->AllSkinIds().front());
      EXPECT_GT(vehicle->Power, 0);
      EXPECT_GT(vehicle->BaseHealth, 0);
      EXPECT_EQ(vehicle->HealthMultiplier.has_value(), i == 0);
    }
  }
  EXPECT_EQ(distinct.size(), 6u) << "every enemy is its own copy";
  EXPECT_FALSE(data->HasFortEnemy(0));
}

TEST_F(CampaignMatchmakingTest, AnUnknownSkinIsReportedAndTheFirstSkinTaken) {
  ::quillmoor::testing::LogCapture log;
  CampaignMatchmakingManager manager(Stage(Enemy("vask", 1, R"(, "TankSkinId": "no_such_skin")")), services_);
  const auto data = manager.GetMatchmakingData();
  EXPECT_EQ(data->Data()[1]->VehicleCreationData()[0]->SkinId, tanks_->GetTankConfig("vask")->AllSkinIds().front());
  EXPECT_TRUE(log.Contains("[Campaign MM] Invalid tank skin id ('vask' - 'no_such_skin')"));
}

TEST_F(CampaignMatchmakingTest, AnEntryNamingNoTankIsLeftOutAndAStageWithoutEnemiesFails) {
  ::quillmoor::testing::LogCapture log;
  CampaignMatchmakingManager manager(Stage(Enemy("fort_bunker", 2) + "," + Enemy("vask", 1)), services_);
  const auto data = manager.GetMatchmakingData();
  ASSERT_EQ(data->Data().size(), 2u);
  EXPECT_EQ(data->Data()[1]->WaveIndex(), 0);
  EXPECT_EQ(data->Data()[1]->VehicleCreationData()[0]->Id, "vask");
  EXPECT_TRUE(log.Contains("fort_bunker"));

  CampaignMatchmakingManager forts(Stage(Enemy("fort_bunker", 1)), services_);
  try {
    forts.GetMatchmakingData();
    ADD_FAILURE() << "no enemy left";
  } catch (const MatchmakingException& error) {
    EXPECT_STREQ(error.what(), "Enemies data not found for team Right");
  }
}

}  // namespace
}  // namespace quillmoor::teams::testing
