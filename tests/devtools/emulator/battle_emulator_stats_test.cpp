/*
 * Checks how the battle emulator is configured and how it reports. A config is parsed strictly and
 * handed to the manager, which takes the log file's name from the clock, the tanks and their
 * difficulties when it is initialized. Finished battles are then counted and written as they end,
 * and the aggregated summary is later put in front of those entries. Folder and clock have to be
 * set before the manager is initialized, since the path depends on both. The manager tests write
 * to a temporary folder that is deleted before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "devtools/emulator/battle_emulator_config.h"
#include "devtools/emulator/battle_emulator_logger.h"
#include "devtools/emulator/battle_emulator_manager.h"
#include "teams/garage/garage_fixture.h"

namespace quillmoor::devtools {
namespace {

// std::tm counts months from 0 and years from 1900, so 7 March 2024 is stored as month 2 and year
// 124. Fields not set here stay zero.
std::tm At(int day, int month, int year, int hour, int minute) {
  std::tm t{};
  t.tm_mday = day;
  t.tm_mon = month - 1;
  t.tm_year = year - 1900;
  t.tm_hour = hour;
  t.tm_min = minute;
  return t;
}

// A file that cannot be opened gives an empty string and no error, so the callers' searches fail
// and show it.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BattleEmulatorConfigTest, DefaultsAndStrictFields) {
  // The second argument is the name that error messages start with, as the table below expects.
  const auto defaults = BattleEmulatorConfig::FromJson(nlohmann::json::object(), "x.json");
  EXPECT_EQ(defaults.battlesCount, 5);
  EXPECT_EQ(defaults.maxRoundsInBattle, 20);
  EXPECT_FLOAT_EQ(defaults.timeScale, 1.0f);
  EXPECT_EQ(defaults.terrainName, "Canyon");
  EXPECT_EQ(defaults.leftTankId, "abrams");

  // Each row breaks one rule and expects the complete message. The limits differ: battlesCount may
  // be 0, while maxRoundsInBattle starts at 1. In the last row a tankIds list is given, so an id
  // outside it is refused although it is a valid text.
  const struct {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"battlesCount": "five"})", "x.json: field 'battlesCount' must be a whole number"},
      {R"({"battlesCount": -1})", "x.json: field 'battlesCount' is -1, allowed 0 or more"},
      {R"({"maxRoundsInBattle": 0})", "x.json: field 'maxRoundsInBattle' is 0, allowed 1 or more"},
      {R"({"timeScale": 0})", "x.json: field 'timeScale' must be a finite number above 0"},
      {R"({"leftTankId": ""})", "x.json: field 'leftTankId' must be a non-empty text"},
      {R"({"tankIds": ["vask"], "rightTankId": "ghost", "leftTankId": "vask"})",
       "x.json: field 'rightTankId' is 'ghost', not one of its list of choices"},
  };
  for (const auto& c : bad) {
    try {
      BattleEmulatorConfig::FromJson(nlohmann::json::parse(c.json), "x.json");
      // Reached only when no exception came. The failure is not fatal, so the remaining rows are
      // still tried.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(BattleEmulatorConfigTest, TheShippedConfigNamesTheGamesOwnTerrainAndTanks) {
  // The content root has to be set first, because the files compared below are looked up under it.
  engine::SetContentRoot(QM_CONTENT_DIR);
  const auto config = BattleEmulatorConfig::Load();
  EXPECT_FALSE(config.AllTerrainIds().empty());
  EXPECT_FALSE(config.AllTankIds().empty());
  const std::string terrains = ReadAll(engine::GetContentRoot() / "terrain" / "terrains_storage.json");
  // The quotes are part of the search, so a name cannot match inside a longer one. The file is
  // searched as text, so the tank ids below must also be written with exactly one space after the
  // colon.
  EXPECT_NE(terrains.find("\"" + config.TerrainName() + "\""), std::string::npos) << config.TerrainName();
  const std::string tanks = ReadAll(engine::GetContentRoot() / "vehicles" / "tank_configs.json");
  for (const auto& id : config.AllTankIds())
    EXPECT_NE(tanks.find("\"id\": \"" + id + "\""), std::string::npos) << id;
}

TEST(BattleEmulatorLoggerTest, TheFileNameCarriesTimeTanksAndDifficultiesAndNoPath) {
  BattleEmulatorConfig config;
  config.leftTankId = "abrams";
  config.rightTankId = "abrams";
  // Day, month, hour and minute are padded to two digits, and each tank id is followed by its
  // difficulty, 1 by default.
  EXPECT_EQ(BattleEmulatorLogger::FileName(At(7, 3, 2024, 9, 5), config), "07.03.2024_09h05m_abrams_1_vs_abrams_1.txt");
  config.leftTankId = "../../etc/x";
  config.rightTankId = "..";
  config.rightAiDifficulty = 12;
  // Slashes become underscores, so "../../etc/x" turns into ".._.._etc_x" and stays one file name.
  // An id that is just ".." becomes "__"; with the separators around it that makes the four
  // underscores before 12.
  EXPECT_EQ(BattleEmulatorLogger::FileName(At(31, 12, 2026, 23, 59), config),
            "31.12.2026_23h59m_.._.._etc_x_1_vs____12.txt");
}

TEST(BattleEmulatorStatsTest, SummariesDivideSafelyAndListExtraWeaponsLast) {
  BattleEmulatorManager::TankStats stats;
  stats.TankName = "Tank1";
  stats.TankId = "vask";
  stats.MaxHP = 1000;
  stats.AiDifficulty = 2;
  // Weapon() adds an entry at its first use and returns the same one later, so the second cannon
  // call below changes the existing entry and the order stays that of first use.
  stats.Weapon("cannon");
  stats.Weapon("napalm");
  stats.Weapon("frost_bomb").ShotsCount = 2;  // fired, not installed: after the others
  stats.Weapon("cannon").AverageDamage = 12.6f;
  stats.BattlesWon = 3;
  stats.AverageHpWhenWon = 455.5f;
  stats.AverageShotsToWin = 7.25f;
  // Three wins in 5 battles give 0.60. Hit points and damage are rounded to whole numbers (455.5
  // to 456, 12.6 to 13), while shots keep two decimals.
  EXPECT_EQ(stats.ToString(5),
            "Tank1: vask, HP 1000, Difficulty 2\nAvgWin 0.60\nAvgHP 456\nAvgShot 7.25\n"
            "cannon: ShotsCount 0, AvgDmg 13\nnapalm: ShotsCount 0, AvgDmg 0\nfrost_bomb: ShotsCount 2, AvgDmg 0\n");
  EXPECT_NE(stats.ToString(0).find("AvgWin 0.00\n"), std::string::npos) << "no battles is 0, not NaN";
}

class BattleEmulatorManagerTest : public teams::testing::GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    StartGarage();
    folder_ = std::filesystem::temp_directory_path() / ("qm_emulator_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    GarageTest::TearDown();
  }
  std::filesystem::path folder_;
};

TEST_F(BattleEmulatorManagerTest, DrawsChangeNoFiguresAndTheSummaryGoesFirst) {
  BattleEmulatorConfig config;
  config.battlesCount = 2;
  config.leftTankId = "vask";
  config.rightTankId = "bruno";
  config.rightAiDifficulty = 4;
  BattleEmulatorManager manager;
  manager.SetDataFolder(folder_);
  // A fixed clock makes the file name predictable; with the real time the path could not be
  // compared.
  manager.SetClock([] { return At(7, 3, 2024, 9, 5); });
  manager.Initialize(*tanks_, *power_, *bonuses_, nullptr, config);
  EXPECT_EQ(manager.Logger().Path(),
            folder_ / "BattleEmulatorLogs" / "07.03.2024_09h05m_vask_1_vs_bruno_4.txt");
  EXPECT_GT(manager.LeftTankStats().MaxHP, 0);
  // Initialize already makes one entry per installed weapon, so a weapon that never fires is still
  // in the statistics.
  EXPECT_EQ(manager.LeftTankStats().Weapons.size(), tanks_->GetInstalledWeapons("vask").size());

  EXPECT_FALSE(manager.IsBattleCountReached());
  // A draw counts towards the two configured battles but is no win for either side, so the count
  // is reached while BattlesWon stays 0.
  manager.FinishBattle(settings::LevelResultType::Draw);
  manager.FinishBattle(settings::LevelResultType::Draw);
  EXPECT_TRUE(manager.IsBattleCountReached());
  EXPECT_EQ(manager.LeftTankStats().BattlesWon, 0);
  manager.LogAggregatedStats();

  const std::string log = ReadAll(manager.Logger().Path());
  const std::string head = "Fight result.\nBattles: 2\n\nTank1: vask, HP " +
                           std::to_string(manager.LeftTankStats().MaxHP) + ", Difficulty 1\nAvgWin 0.00\n";
  EXPECT_EQ(log.rfind(head, 0), 0u) << log;
  const auto started = log.find("\nStarted emulation.\n");
  ASSERT_NE(started, std::string::npos);
  EXPECT_NE(log.find("Tank2: bruno"), std::string::npos);
  // 20 is the length of the marker with both its line breaks, so the comparison covers everything
  // after it: two entries with their separators and a closing empty line.
  EXPECT_EQ(log.substr(started + 20), "Battle ended: \"draw\"\n-------\nBattle ended: \"draw\"\n-------\n\n");
}

}  // namespace
}  // namespace quillmoor::devtools
