#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/container/service_container.h"
#include "settings/service/external_game_settings_service.h"
#include "settings/settings_content.h"
#include "support/log_capture.h"

namespace quillmoor::settings {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  bool completed = false;
  std::optional<framework::InitializationStatus> error;
};

Outcome Initialize(ExternalGameSettingsService& service) {
  framework::ServiceContainer container;
  Outcome outcome;
  service.InitializeService(
      container, [&] { outcome.completed = true; },
      [&](framework::IInitializableService*, framework::InitializationStatus status) { outcome.error = status; });
  return outcome;
}

// A copy of the built-in settings in a temporary folder, to break one text of it.
class BrokenContent : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("qm_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(QM_CONTENT_DIR) / "settings", root_ / "settings", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / "settings" / relative, std::ios::binary | std::ios::trunc) << text;
  }
  fs::path root_;
};

TEST(ExternalGameSettingsServiceTest, LoadsEveryBuiltInGroupInsideInitializeService) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  const Outcome outcome = Initialize(service);
  ASSERT_TRUE(outcome.completed);
  EXPECT_FALSE(outcome.error);
  EXPECT_TRUE(service.ForceBuiltInSettings());

  EXPECT_NO_THROW(service.ProgressionSettings());
  EXPECT_NO_THROW(service.BonusBoxSpawnSettings());
  EXPECT_NO_THROW(service.MatchmakingPresetsContainer());
  EXPECT_NO_THROW(service.QuestsContainer());
  EXPECT_NO_THROW(service.PiggyBankSettings());
  EXPECT_NO_THROW(service.LuckyRouletteConfigsContainer());
  EXPECT_NO_THROW(service.CompetitionLevelConfigsContainer());

  // One load line per group, each from the built-in texts, in load order.
  ASSERT_EQ(5u, service.LoadLog().size());
  EXPECT_EQ(0u, service.LoadLog()[0].rfind("common_settings-?: [Built-in]\nContents:\n", 0));
  EXPECT_EQ(0u, service.LoadLog()[4].rfind("store_settings-?: [Built-in]", 0));

  // Lookups hand out the one record, with its key as id.
  const ExternalTankConfig& tank = service.GetTankConfig("vask", false);
  EXPECT_EQ("vask", tank.Id());
  EXPECT_EQ(&tank, &service.GetTankConfig("vask", false));
  EXPECT_EQ("cannon", service.GetWeaponSettings("cannon", false).Id());
  EXPECT_EQ("DefaultContent", service.GetPoolItems("DefaultContent", false).Id());
  EXPECT_EQ("fort_bunker", service.GetVehicleConfig<ExternalFortConfig>(VehicleType::Fort, "fort_bunker", false).Id());

  testing::ExpectSettingsError([&] { service.GetTankConfig("nope", false); }, "Config for tank 'nope' not found.");
  testing::ExpectSettingsError([&] { service.GetWeaponConfig("nope", false); }, "Config for weapon 'nope' not found.");
  testing::ExpectSettingsError([&] { service.GetPoolItems("nope", false); }, "Items list for pool 'nope' not found.");
  // A kind read with another record type, and the developer group that start-up never loads.
  testing::ExpectSettingsError(
      [&] { service.GetVehicleConfig<ExternalTankConfig>(VehicleType::Fort, "fort_bunker", false); },
      "Configs for vehicle type 'Fort' not found.");
  testing::ExpectSettingsError(
      [&] { service.GetVehicleConfig<ExternalFortConfig>(VehicleType::Fort, "fort_bunker", true); },
      "Configs for vehicle type 'Fort' not found.");
  testing::ExpectSettingsError([&] { service.GetTankConfig("vask", true); }, "Config for tank 'vask' not found.");
}

TEST(ExternalGameSettingsServiceTest, GettersThrowTheirNameBeforeLoad) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  testing::ExpectSettingsError([&] { service.ProgressionSettings(); }, "ProgressionSettings is null");
  testing::ExpectSettingsError([&] { service.BonusBoxGeneralSettings(); }, "BonusBoxGeneralSettings is null");
  testing::ExpectSettingsError([&] { service.LuckyRouletteConfigsContainer(); },
                               "LuckyRouletteConfigsContainer is null");
  testing::ExpectSettingsError([&] { service.PiggyBankSettings(); }, "PiggyBankSettings is null");
  testing::ExpectSettingsError([&] { service.GetTankConfig("vask", false); }, "Config for tank 'vask' not found.");
}

TEST(ExternalGameSettingsServiceTest, ForceBuiltInCannotBeChanged) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  EXPECT_TRUE(service.ForceBuiltInSettings());
  testing::ExpectSettingsError([&] { service.SetForceBuiltInSettings(false); },
                               "Trying to modify ForceBuiltIn value. This is not allowed in release builds");
  EXPECT_TRUE(service.ForceBuiltInSettings());
}

TEST_F(BrokenContent, AFailedTextReportsFailedNamingIt) {
  struct Case {
    std::string file;
    std::optional<std::string> text;  // nullopt: the file is removed
    std::string name;
  };
  const Case cases[] = {
      {"Balance/TankConfigs.json", "{ \"Configs\": ", "TankConfigs"},
      {"Balance/VehicleConfigs/Fort.json", "[1, 2", "VehicleConfigs/Fort"},
      {"Economic/Tournament.json", "{\"version\": {\"not\": \"a text\"}}", "Tournament"},
      {"Modes/GameModeRewards.json", std::nullopt, "GameModeRewardsJson"},
      {"Common/MatchmakingPresets.json", "{\"Presets\": 5", "MatchmakingPresets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    if (c.text) {
      Write(c.file, *c.text);
    } else {
      fs::remove(root_ / "settings" / c.file);
    }
    quillmoor::testing::LogCapture log;
    ExternalGameSettingsService service{root_};
    const Outcome outcome = Initialize(service);
    EXPECT_FALSE(outcome.completed);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(framework::InitializationStatus::Failed, *outcome.error);
    EXPECT_TRUE(log.Contains("'" + c.name + "'")) << "the error names the text";
    EXPECT_EQ(1, log.Count(engine::LogLevel::Error));
  }
}

TEST_F(BrokenContent, AFailureKeepsEarlierContainersAndReadsNothingLater) {
  Write("Balance/TankConfigs.json", "not json");
  quillmoor::testing::LogCapture log;
  ExternalGameSettingsService service{root_};
  ASSERT_TRUE(Initialize(service).error);
  EXPECT_NO_THROW(service.MatchmakingLevelOverridesContainer());  // Common group, read before
  testing::ExpectSettingsError([&] { service.WeaponsUpgradeInfoContainer(); }, "WeaponsUpgradeInfoContainer is null");
  testing::ExpectSettingsError([&] { service.ProgressionSettings(); }, "ProgressionSettings is null");
}

TEST_F(BrokenContent, AnEmptyTextReadsToNothing) {
  Write("Economic/Promotion.json", "");
  ExternalGameSettingsService service{root_};
  ASSERT_TRUE(Initialize(service).completed);
  testing::ExpectSettingsError([&] { service.PromotionContainer(); }, "PromotionContainer is null");
}

}  // namespace
}  // namespace quillmoor::settings
