/*
 * Starts the whole player preferences service as the game does, then proves that its state
 * survives a restart. The settings service and the statistics manager are registered first, since
 * the start-up runs against the default container they live in. The first run changes a few
 * components and saves to a directory on disk; the second opens the same directory with a new
 * store and a new service, so the values it reads can only have come from the files.
 */
#include "settings/saved/service/player_prefs_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/preferences_store.h"
#include "framework/container/services.h"
#include "framework/module_services/statistics_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/service/external_game_settings_service.h"
#include "support/log_capture.h"

namespace quillmoor::settings {
namespace {

// One loaded settings service and statistics manager for the whole test program, as the
// start-up queue leaves them in the default container.
void RegisterStartedServices() {
  // The static initialiser runs once per process, so further calls register nothing twice.
  static bool done = [] {
    auto settingsService = std::make_shared<ExternalGameSettingsService>(QM_CONTENT_DIR);
    bool loaded = false;
    settingsService->InitializeService(
        framework::Services::Container(), [&] { loaded = true; }, nullptr);
    // The flag is checked right after the call, so the start must complete before
    // InitializeService returns. StartService relies on the same.
    EXPECT_TRUE(loaded);
    framework::Services::CreateServiceSingleton<IExternalGameSettingsService, ExternalGameSettingsService>(
        settingsService);
    framework::Services::CreateServiceSingleton<framework::IStatisticsManager, framework::StatisticsManager>(
        std::make_shared<framework::StatisticsManager>());
    return true;
  }();
  (void)done;
}

std::shared_ptr<PlayerPrefsService> StartService() {
  auto service = std::make_shared<PlayerPrefsService>();
  bool completed = false;
  service->InitializeService(
      framework::Services::Container(), [&] { completed = true; },
      [](framework::IInitializableService*, framework::InitializationStatus) { ADD_FAILURE() << "start failed"; });
  EXPECT_TRUE(completed);
  return service;
}

TEST(PlayerPrefsServiceTest, CreatesEveryComponentAndASecondRunReadsTheSameState) {
  RegisterStartedServices();
  // The process id keeps parallel runs apart, and the removal clears what an aborted run may have
  // left behind.
  const auto data = std::filesystem::temp_directory_path() / ("qm_prefs_service_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);

  engine::PreferencesStore firstRun;
  ASSERT_TRUE(firstRun.Open(data));
  framework::CustomPlayerPrefs::SetStore(&firstRun);
  {
    auto service = StartService();
    EXPECT_TRUE(service->IsInitialized());
// Expands to one check per slot in the service's own list, so a newly added slot is covered
// without touching this test.
#define QM_EXPECT_SLOT(Name, Type) EXPECT_NE(service->Name(), nullptr) << #Name;
    QM_PLAYER_PREFS_SLOTS(QM_EXPECT_SLOT)
#undef QM_EXPECT_SLOT
    service->SoftCurrency()->AddCurrency(250, "test", true, false);
    service->HardCurrency()->AddCurrency(7, "test", true, false);
    service->Tank()->SetCurrentTankId("bruno");
    service->Tank()->AddTankCards("bruno", 12);
    service->BattleStatistic()->IncrementBattleStatistics("bruno", LevelResultType::Success, LevelType::Common);
    framework::CustomPlayerPrefs::Save();
  }
  firstRun.Close();

  engine::PreferencesStore secondRun;
  ASSERT_TRUE(secondRun.Open(data));
  framework::CustomPlayerPrefs::SetStore(&secondRun);
  auto service = StartService();
  EXPECT_EQ(service->SoftCurrency()->CurrencyCount(), 250);
  EXPECT_EQ(service->HardCurrency()->CurrencyCount(), 7);
  // The saved id wins over the argument.
  EXPECT_EQ(service->Tank()->GetCurrentTankId("vask"), "bruno");
  EXPECT_EQ(service->Tank()->GetTankCardsCount("bruno"), 12);
  EXPECT_EQ(service->BattleStatistic()->TotalBattlesWon(), 1);
  EXPECT_EQ(service->BattleStatistic()->GetTotalBattlesCountByLevelType(LevelType::Common), 1);
  // The static pointer is cleared before the store closes and leaves scope.
  framework::CustomPlayerPrefs::SetStore(nullptr);
  secondRun.Close();
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quillmoor::settings
