/*
 * Feeds medals, booster counts and chest records into the meta services and compares their getters
 * and error texts with values worked out by hand. The progression tests share one route:
 * StartTrack builds the service from a JSON track, AddMedals moves it along, and the level, rank
 * and endless getters are read afterwards, so a check depends on the adds before it. The booster
 * and chest tests use small inputs of their own and also load the default content. Refused calls
 * go through MessageOf, which hands back the error text for comparison.
 */
#include <gtest/gtest.h>

#include "meta_fixture.h"
#include "settings/meta_records/ab_test_data.h"
#include "settings/progression/progression_settings_container.h"

namespace quillmoor::meta::testing {
namespace {

// Levels at 0, 100 and 300 medals with ranks 1, 1 and 2; an endless reward every 100 medals.
constexpr const char* kTrack = R"({"Configs": [
    {"RewardId": "r0", "Exp": 0, "Rank": 1, "Name": "soft_currency", "Count": 10},
    {"RewardId": "r1", "Exp": 100, "Rank": 1, "Name": "hard_currency", "Count": 1},
    {"RewardId": "r2", "Exp": 300, "Rank": 2, "Name": "tank_goliath", "Count": 1}],
  "EndlessConfig": {"Exp": 100, "MaxCounter": 1000, "Name": "soft_currency", "Count": 50, "Enabled": 1,
                    "MaxExp": 100000}})";

class ProgressionTest : public MetaTest {
 protected:
  // Settings, links and ranks are in place before Start, so a test picks another track by passing
  // JSON here, not by touching the service later. The prefs are built from the same container the
  // service gets, which keeps saved state and settings on one track.
  void StartTrack(const std::string& track = kTrack) {
    auto container = settings::DeserializeSettings<settings::ProgressionSettingsContainer>(track);
    prefs_.Progression_ = std::make_shared<settings::ProgressionPrefs>(*container);
    RanksStorage ranks;
    // Ranks 0 to 2 are enough for both tracks used here and make index 3 the first one out of
    // range.
    for (int rank = 0; rank <= 2; ++rank) ranks.configs.push_back({rank, "", "Ranks/rank_" + std::to_string(rank) + "/name"});
    service = std::make_shared<ProgressionService>(ranks);
    service->UseSettings(container);
    service->Links() = links;
    service->Start();
  }
  std::shared_ptr<ProgressionService> service;
};

TEST_F(ProgressionTest, MedalsMoveTheLevelAndTheRankAlongTheTrack) {
  StartTrack();
  EXPECT_EQ(1, service->NextLevel());
  EXPECT_EQ(1, service->Rank());
  // NextLevel 1 gives level 1 itself.
  EXPECT_EQ(100, service->PreviousProgressData().TargetMedalsCount());

  // 150 medals pass level 1 at 100 but not level 2 at 300, so the next level becomes 2 while the
  // rank stays 1.
  service->AddMedals(150, true);
  EXPECT_EQ(2, service->NextLevel());
  EXPECT_EQ(1, service->Rank());
  EXPECT_EQ(300, service->NextRankMedalsCount());
  EXPECT_EQ(100, service->PreviousProgressData().TargetMedalsCount());
  EXPECT_EQ(300, service->ActualProgressData().TargetMedalsCount());

  // 150 + 150 = 300 reaches the last level. There is no level 3, so NextLevel stays at 2 and the
  // endless part takes over.
  service->AddMedals(150, true);
  EXPECT_EQ(2, service->NextLevel());
  EXPECT_EQ(2, service->Rank());
  EXPECT_TRUE(service->IsEndlessActive());
  EXPECT_EQ(300, service->NextRankMedalsCount());
  // Comparing addresses proves that the actual data is the endless object itself, not an equal
  // copy.
  EXPECT_EQ(&service->EndlessProgressData(), &service->ActualProgressData());
  EXPECT_EQ(300, prefs_.Progression_->LastAddedPointsCount());
}

TEST_F(ProgressionTest, PreviousProgressDataAtLevelZeroAndOne) {
  // A first level above 0 medals leaves a new player at NextLevel 0.
  StartTrack(R"({"Configs": [{"RewardId": "a", "Exp": 50, "Rank": 0, "Name": "soft_currency", "Count": 1},
                             {"RewardId": "b", "Exp": 120, "Rank": 1, "Name": "soft_currency", "Count": 1}],
                 "EndlessConfig": {"Exp": 10, "MaxCounter": 5, "Name": "soft_currency", "Count": 1, "Enabled": 1,
                                   "MaxExp": 100}})");
  EXPECT_EQ(0, service->NextLevel());
  EXPECT_EQ(0, service->Rank());
  EXPECT_EQ(50, service->PreviousProgressData().TargetMedalsCount());
  service->AddMedals(60, false);
  EXPECT_EQ(1, service->NextLevel());
  EXPECT_EQ(120, service->PreviousProgressData().TargetMedalsCount());
  // Two entries give levels 0 and 1, so 2 and -1 are the nearest wrong values on either side.
  EXPECT_EQ("Level 2 is out of range", MessageOf([&] { service->GetProgressData(2); }));
  EXPECT_EQ("Level -1 is out of range", MessageOf([&] { service->GetProgressData(-1); }));
}

TEST_F(ProgressionTest, TheSurplusOverTheCapFillsTheEndlessPart) {
  StartTrack();
  service->AddMedals(200, false);
  int updates = 0;
  // Subscribed after the first add, so the counter sees only the later ones.
  service->AddOnUpdated([&] { ++updates; });
  // 200 + 250 = 450: the track stops at 300 and the other 150 go to the endless part, where one
  // full step of 100 gives counter 1.
  service->AddMedals(250, false);
  EXPECT_EQ(300, service->MedalsCount());
  EXPECT_EQ(150, service->EndlessMedalsCount());
  EXPECT_EQ(1, service->EndlessLevelCounter());
  EXPECT_EQ(150, service->ActualMedalsCount());
  // Adding zero is allowed and still notifies, which makes the second update.
  service->AddMedals(0, true);
  EXPECT_EQ(2, updates);
  EXPECT_EQ("Can't add negative medals. Value: -1", MessageOf([&] { service->AddMedals(-1, false); }));
  EXPECT_EQ(1000, service->ClampEndlessLevelCounter(5000));
  EXPECT_EQ("Rank index 3 is out of range", MessageOf([&] { service->GetRankConfig(3); }));
}

TEST_F(ProgressionTest, TheAdvertisementBonusHasItsDefaultsAndCooldown) {
  // The A/B data is a singleton shared by the whole process, so it is reset to get the default
  // bonus of 200 whatever ran before.
  settings::RewardsAbTestData::Instance().Reset();
  StartTrack();
  EXPECT_EQ(200, service->AdProgressionRewardCount());
  EXPECT_TRUE(service->IsAdPointsRewardAvailable());
  service->AddAdProgressionPointsReward();
  EXPECT_EQ(200, service->MedalsCount());
  EXPECT_FALSE(service->IsAdPointsRewardAvailable());
  // The cooldown ends strictly after 300 seconds: at exactly 300 the bonus is still held back, one
  // millisecond later it is available.
  clock->Advance(engine::TimeSpan::FromSeconds(300));
  EXPECT_FALSE(service->IsAdPointsRewardAvailable());
  clock->Advance(engine::TimeSpan::FromSeconds(0.001));
  EXPECT_TRUE(service->IsAdPointsRewardAvailable());
}

TEST_F(ProgressionTest, TheContentRanksCoverEveryRankTheTrackUses) {
  // Without a UseSettings call, Start has to find a track by itself; the highest rank it reports
  // must then have a rank config.
  ProgressionService content;
  content.Links() = links;
  ASSERT_NO_THROW(content.Start());
  EXPECT_NO_THROW(content.GetRankConfig(content.MaxRank()));
  EXPECT_EQ(0, content.GetRankConfig(0).ID());
}

class BoostersTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    progress.Links() = links;
  }
  BoostersProgressService progress;
};

TEST_F(BoostersTest, CountsAreSavedPerBoosterAndRefusedWhenWrong) {
  EXPECT_EQ(0, progress.GetCount("heal_booster"));
  EXPECT_EQ("Can not take 1 boosters", MessageOf([&] { progress.Take("heal_booster", 1); }));
  EXPECT_EQ("Can not add 0 boosters", MessageOf([&] { progress.Add("heal_booster", 0); }));
  EXPECT_EQ("Wrong booster id ", MessageOf([&] { progress.Add("", 1); }));
  progress.Add("heal_booster", 3);
  progress.Add("any_booster", 1);  // the counts do not look the id up
  progress.Take("heal_booster", 2);
  EXPECT_EQ(1, progress.GetCount("heal_booster"));
  EXPECT_EQ(1, progress.GetCount("any_booster"));
  // One booster is already held, so the plain sum would overflow int; the count stops at the int
  // maximum instead.
  progress.Add("heal_booster", 2147483647);
  EXPECT_EQ(2147483647, progress.GetCount("heal_booster"));
}

TEST_F(BoostersTest, TheStorageServesTheContentConfigs) {
  BoostersService service;
  Start(service);
  EXPECT_EQ(BoosterIds::AllBoosterIds(), service.AllIds());
  EXPECT_EQ("Boosters/heal_booster/name", service.GetConfig("heal_booster").nameLocalizationKey);
  EXPECT_EQ("Booster unknown not found", MessageOf([&] { service.GetConfig("unknown"); }));
  // A record with nothing but an id is refused, and the error has to name the booster so that the
  // bad entry can be found.
  const auto bad = nlohmann::json::parse(R"({"configs": [{"id": "speed_booster"}]})");
  EXPECT_NE(std::string::npos, MessageOf([&] { ReadBoostersStorage(bad, "meta/boosters_storage"); }).find("speed_booster"));
}

class ChestServiceTest : public MetaTest {};

TEST_F(ChestServiceTest, TheFirstRecordOfAnIdAnswersAndCaseMatters) {
  const auto storage = ChestStorage::FromJson(nlohmann::json::parse(R"({"chestsData": [
      {"id": "gold", "icon": "ui/first.png"}, {"id": "gold", "icon": "ui/second.png"}]})"), "test");
  ChestService service(storage);
  EXPECT_EQ("ui/first.png", service.GetData("gold").ChestUiIconTemplate());
  EXPECT_EQ("Chest data not found (id: Gold)", MessageOf([&] { service.GetData("Gold"); }));
  // The default storage must hold this exact id, because the campaign chest popup is shown under
  // it.
  ChestService content;
  EXPECT_NO_THROW(content.GetData("Campaign"));
}

}  // namespace
}  // namespace quillmoor::meta::testing
