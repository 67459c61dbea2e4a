// A campaign stage's line-up over a garage whose player owns bruno: five copies of the player's tank
// on the left, one right wave per enemy entry with the entry's count of copies and numbers, skins
// checked against the tank; forts and kamikaze units from the custom vehicles' catalogue, and
// entries naming neither left out with an error.

#include <gtest/gtest.h>

#include <set>

#include "foundation/overrides/override_dev_content_properties.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "support/log_capture.h"
#include "teams/garage/garage_fixture.h"
#include "teams/matchmaking/campaign_matchmaking_manager.h"
#include "teams/services/custom_vehicles_service.h"
#include "battle/vehicles/special/unit_configs.h"
#include "battle/vehicles/data/vehicle_exceptions.h"

#include <nlohmann/json.hpp>

namespace quillmoor::teams::testing {
namespace {

using settings::TeamType;
using vehicles::ActorType;

// Builds campaign line-ups from short JSON stages and checks the waves that come out. Enemy writes
// one entry, Stage wraps the entries into a one-stage container and reads it back, and the manager
// turns that stage and the garage's services into matchmaking data. The first wave is the player's
// and the enemies' waves follow in the order of their entries. This fixture leaves the custom
// vehicles service unset, so forts cannot be resolved; the derived fixture adds it. The last test
// leaves the line-up aside and asks the fort and kamikaze configs directly.
class CampaignMatchmakingTest : public GarageTest {
 protected:
  // The order matters: overrides are reset before the garage starts, bruno is unlocked in the
  // started garage, and the services are gathered last because they are raw pointers into it.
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
    // The entries must already be joined by commas, since they are put between the brackets as
    // they are. The key "1" is the number asked for below.
    const auto container = settings::DeserializeSettings<settings::CampaignLevelConfigsContainer>(
        R"({"Configs": {"1": {"Location": {"Terrain": "twin_peaks", "ColorScheme": "winter_snow", "HasWind ": false},
            "Rewards": [], "Tanks": [)" +
        tanks + "]}}}");
    return container->GetLevelConfig(1);
  }
  // The extra text goes in just before the closing brace, so it has to begin with its own comma,
  // as in Enemy("vask", 3, R"(, "HpMultiplier": 1.5)").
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
  // One wave for the player and one for each of the three entries, however many vehicles each
  // holds.
  ASSERT_EQ(data->Data().size(), 4u);
  EXPECT_EQ(data->LeftTeamMaxBattleVehiclesCount(), 5);
  // The right side's maximum is the sum over its waves, 3 + 1 + 2 = 6, not the size of its largest
  // wave.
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
  // Holds the addresses of the enemies' data. They stay comparable because data keeps each vehicle
  // alive to the end of the test, so no address can be used twice.
  std::set<const void*> distinct;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(waves[i].id);
    // Data() starts with the player's wave, so enemy wave i sits at i + 1, while its own WaveIndex
    // counts from 0 within the right side.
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
      // The promotion comes from the entry's Star, which Enemy sets to 1.
      EXPECT_EQ(vehicle->Promotion, 1);
      EXPECT_EQ(vehicle->CommanderLevel, 2);
      EXPECT_FALSE(vehicle->Rank.has_value()) << "the entry's rank is not read";
      // These entries name no skin, so the tank's first one is expected.
      EXPECT_EQ(vehicle->SkinId, config->AllSkinIds().front());
      EXPECT_GT(vehicle->Power, 0);
      EXPECT_GT(vehicle->BaseHealth, 0);
      // Only the vask entry, at i == 0, carries HpMultiplier. For the others the multiplier stays
      // empty instead of becoming 1.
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
  // Data()[0] is the player's wave, so the single enemy is at 1. The bad skin id costs the entry
  // its skin choice, not its place in the line-up.
  EXPECT_EQ(data->Data()[1]->VehicleCreationData()[0]->SkinId, tanks_->GetTankConfig("vask")->AllSkinIds().front());
  EXPECT_TRUE(log.Contains("[Campaign MM] Invalid tank skin id ('vask' - 'no_such_skin')"));
}

TEST_F(CampaignMatchmakingTest, AnEntryNamingNoVehicleIsLeftOutAndAStageWithoutEnemiesFails) {
  ::quillmoor::testing::LogCapture log;
  CampaignMatchmakingManager manager(Stage(Enemy("no_such_vehicle", 2) + "," + Enemy("vask", 1)), services_);
  const auto data = manager.GetMatchmakingData();
  ASSERT_EQ(data->Data().size(), 2u);
  // The entry left out uses up no wave index: vask is second in the stage text but its wave is
  // number 0.
  EXPECT_EQ(data->Data()[1]->WaveIndex(), 0);
  EXPECT_EQ(data->Data()[1]->VehicleCreationData()[0]->Id, "vask");
  // The storage reads 'none' because this fixture sets no custom vehicles service; with one set,
  // the same message names 'vehicles_storage'.
  EXPECT_TRUE(log.Contains("Config 'no_such_vehicle' from storage 'none' not found!"));

  // The fort is this stage's only entry and cannot be resolved here. Dropping it leaves the right
  // side empty, and that throws where a partly filled stage would go on.
  CampaignMatchmakingManager forts(Stage(Enemy("fort_bunker", 1)), services_);
  try {
    forts.GetMatchmakingData();
    ADD_FAILURE() << "no enemy left: the line-up has no custom vehicles service";
  } catch (const MatchmakingException& error) {
    EXPECT_STREQ(error.what(), "Enemies data not found for team Right");
  }
}

// The same garage with the content's catalogue of forts and kamikaze units.
class CampaignCustomVehiclesTest : public CampaignMatchmakingTest {
 protected:
  // The base SetUp has to run first: it fills services_ afresh, and a pointer stored before it
  // would be overwritten.
  void SetUp() override {
    CampaignMatchmakingTest::SetUp();
    // After the content root is set: the service reads its catalogue when it is made.
    custom_ = std::make_unique<CustomVehiclesService>();
    // The catalogue holds which vehicles exist, while health, damage and similar numbers come from
    // the settings service, so it is joined before a test asks for a config.
    custom_->SetSettingsService(&ContentSettings());
    services_.customVehicles = custom_.get();
  }
  // Owns the service that services_ points at by raw pointer. As a fixture member it outlives the
  // managers, which are locals of the tests.
  std::unique_ptr<CustomVehiclesService> custom_;
};

TEST_F(CampaignCustomVehiclesTest, AFortEntryIsOneFortWithCountTurretsAndAKamikazeEntryIsCountUnits) {
  ::quillmoor::testing::LogCapture log;
  // The fort's entry is written out by hand because Enemy always gives commander level 2. Its text
  // ends with a comma to join the next entry.
  CampaignMatchmakingManager manager(
      // As the game's stages have it: a fort has no commander.
      Stage(R"({"TankId": "fort_bunker", "Count": 3, "Star": 0, "Level": 3, "AiLevel": 4, "CommanderLevel": 0,
                "Rank": 9, "HpMultiplier": 1.5},)" +
            Enemy("kamikadze_drone", 2) + "," +
            Enemy("no_such_vehicle", 1)),
      services_);
  const auto data = manager.GetMatchmakingData();
  ASSERT_EQ(data->Data().size(), 3u) << "the player's wave, the fort's and the kamikaze units'";
  EXPECT_TRUE(data->HasFortEnemy(0));
  // The fort counts as one vehicle although its entry says 3, since for a fort the count means
  // turrets: 1 fort + 2 kamikaze units = 3.
  EXPECT_EQ(data->RightTeamMaxBattleVehiclesCount(), 3);
  EXPECT_TRUE(log.Contains("Config 'no_such_vehicle' from storage 'vehicles_storage' not found!"));

  const auto& fortWave = *data->Data()[1];
  ASSERT_EQ(fortWave.VehiclesCount(), 1);
  // TurretsCount belongs to the fort's own data type, so the cast is needed to read it and also
  // proves that the entry became a fort and not a tank.
  const auto* fort = dynamic_cast<const vehicles::FortCreationData*>(fortWave.VehicleCreationData()[0].get());
  ASSERT_NE(fort, nullptr);
  EXPECT_EQ(fort->TurretsCount, 3);
  EXPECT_EQ(fort->VehicleType(), settings::VehicleType::Fort);
  EXPECT_EQ(fort->Id, "fort_bunker");
  EXPECT_EQ(fort->SkinId, "fort_bunker_default");
  EXPECT_EQ(fort->ActorType, ActorType::Ai);
  EXPECT_EQ(fort->AiDifficulty, 4);
  EXPECT_EQ(fort->Level, 3);
  EXPECT_EQ(fort->TankType, settings::TankType::None);
  // The entry's multiplier is carried beside the base health in its own field.
  EXPECT_EQ(fort->HealthMultiplier, std::optional<float>(1.5f));
  EXPECT_GE(fort->BaseHealth, 1500) << "the fort's remote health, raised by the entry's commander level";
  ASSERT_EQ(fort->Weapons.size(), 1u);
  EXPECT_EQ(fort->Weapons[0].WeaponId, "cannon");
  // The copy is made through the creation data's own GetCopy, and must still be a fort with its
  // turret count. The temporary copy lives until the whole expression ends, so reading through the
  // raw pointer is valid.
  EXPECT_EQ(dynamic_cast<const vehicles::FortCreationData*>(fort->GetCopy().get())->TurretsCount, 3)
      << "a copy keeps the turrets";

  const auto& units = *data->Data()[2];
  ASSERT_EQ(units.VehiclesCount(), 2);
  // Count units means separate data objects; the same pointer twice would tie the two units
  // together.
  EXPECT_NE(units.VehicleCreationData()[0], units.VehicleCreationData()[1]);
  for (const auto& unit : units.VehicleCreationData()) {
    EXPECT_NE(dynamic_cast<const vehicles::KamikadzeCreationData*>(unit.get()), nullptr);
    EXPECT_EQ(unit->TankType, settings::TankType::Light);
    ASSERT_EQ(unit->Weapons.size(), 1u);
    EXPECT_EQ(unit->Weapons[0].WeaponId, "kamikadze_blast");
  }
}

TEST_F(CampaignCustomVehiclesTest, TheUnitConfigsAnswerTheirKindAndTheirRemoteNumbers) {
  // The service hands out the common config type, so the casts both check the kind and open up the
  // members particular to it.
  const auto fort = std::dynamic_pointer_cast<vehicles::FortConfig>(custom_->GetCustomVehicleConfig("fort_cannon_tower"));
  const auto unit = std::dynamic_pointer_cast<vehicles::KamikadzeConfig>(custom_->GetCustomVehicleConfig("kamikadze_roller"));
  ASSERT_NE(fort, nullptr);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(fort->VehicleType(), settings::VehicleType::Fort);
  EXPECT_EQ(fort->BaseTankHealth(), 1300);
  EXPECT_EQ(fort->BaseTankDamage(), 120);
  EXPECT_FLOAT_EQ(fort->ArmorMultiplier(), 0.2f);
  EXPECT_FLOAT_EQ(fort->Speed(), 0.0f);
  EXPECT_TRUE(fort->HasMutualTeamDamage());
  EXPECT_EQ(unit->VehicleType(), settings::VehicleType::Kamikadze);
  EXPECT_FLOAT_EQ(unit->Speed(), 4.5f);
  EXPECT_FLOAT_EQ(unit->FuelReductionRatio(), 4.5f) << "one unit of fuel per unit of ground at top speed";
  EXPECT_FLOAT_EQ(unit->StartFuelAmount(), 0.0f);
  EXPECT_FLOAT_EQ(unit->MinMoveDistance(), 6.0f);
  EXPECT_FLOAT_EQ(unit->MaxMoveDistance(), 12.0f);
  EXPECT_EQ(unit->Rarity(), settings::TankRarity::Common);
  EXPECT_EQ(unit->InventoryType(), vehicles::InventoryType::Static);

  // Each kind reads its own settings text and keeps its data to its own kind.
  EXPECT_NE(dynamic_cast<settings::CustomVehicleConfigsContainer<settings::ExternalFortConfig>*>(
                fort->DeserializeContainer(R"({"Configs": {}})").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<settings::CustomVehicleConfigsContainer<settings::ExternalKamikadzeConfig>*>(
                unit->DeserializeContainer(R"({"Configs": {}})").get()),
            nullptr);
  vehicles::FortData fortData;
  // Data of one kind refuses a config of another, here a kamikaze's given to a fort. The same
  // object then accepts the fort's config, so the refusal does not spoil it.
  EXPECT_THROW(fortData.SetConfig(unit), vehicles::VehicleDataException);
  fortData.SetConfig(fort);
  EXPECT_FLOAT_EQ(fortData.ArmorMultiplier(), 0.2f);
  // Until this is set the data answers with the config's 0.2; once set, the preset value replaces
  // it and is not multiplied with it.
  fortData.PresetArmorMultiplier = 0.5f;
  EXPECT_FLOAT_EQ(fortData.ArmorMultiplier(), 0.5f) << "the entry's armour wins";

  // A fort named without a remote record fails with the settings' message.
  CustomVehiclesService lonely(VehiclesStorage::FromJson(
      nlohmann::json::parse(R"({"configs": [{"kind": "Fort", "id": "fort_nowhere", "availableSkinIds": ["x"]}]})"),
      "vehicles_storage.json"));
  // The settings service is given on purpose, so that the failure below comes from the absent
  // record. The id is in this small catalogue but not in the settings.
  lonely.SetSettingsService(&ContentSettings());
  try {
    lonely.GetCustomVehicleConfig("fort_nowhere")->BaseTankHealth();
    ADD_FAILURE() << "no record for fort_nowhere";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Config for vehicle 'fort_nowhere' not found.");
  }
}

}  // namespace
}  // namespace quillmoor::teams::testing
