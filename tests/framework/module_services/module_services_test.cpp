/*
 * Checks the services for statistics, hashing, device id and server time against a preferences
 * store owned by the fixture. The fixture installs that store and the content directory globally
 * for each test and puts things back afterwards. The server time tests build on it with a hand-set
 * clock and a loopback HTTP server: a check is requested, Poll carries it forward until nothing is
 * pending, and the answer shows up as a clock correction and a saved time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "framework/module_services/application_state_register.h"
#include "framework/module_services/device_identity.h"
#include "framework/module_services/reachability_handler.h"
#include "engine/core/date_time.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "engine/text/hashes.h"
#include "framework/container/service_container.h"
#include "framework/logging/custom_debug.h"
#include "framework/module_services/check_server_time_service.h"
#include "framework/module_services/device_info.h"
#include "framework/module_services/hash_utilities.h"
#include "framework/module_services/statistics_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "support/loopback_http_server.h"
#include "support/log_capture.h"

namespace quillmoor::framework {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

class ModuleServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preferences are reached through static functions, so each test plugs in its own store
    // and starts with no saved keys.
    CustomPlayerPrefs::SetStore(&store_);
    previous_root_ = engine::GetContentRoot();
    engine::SetContentRoot(QM_CONTENT_DIR);
  }
  void TearDown() override {
    // The store dies with the fixture, so the global pointer to it has to be cleared first.
    CustomPlayerPrefs::SetStore(nullptr);
    engine::SetContentRoot(previous_root_);
  }
  engine::PreferencesStore store_;
  std::filesystem::path previous_root_;
};

TEST_F(ModuleServicesTest, StatisticsDefaultsAndWritesGoStraightToTheStore) {
  StatisticsManager stats;
  EXPECT_TRUE(stats.IsVibrationEnabled());
  EXPECT_TRUE(stats.IsMusicEnabled());
  EXPECT_TRUE(stats.IsSoundEnabled());
  EXPECT_EQ(stats.CurrentLevelNumber(), 1);
  EXPECT_EQ(stats.CurrentKeysCount(), 0);
  EXPECT_EQ(stats.SoftCurrency(), 0);
  EXPECT_EQ(stats.CountryCode(), "");

  stats.SetIsMusicEnabled(false);
  EXPECT_FALSE(CustomPlayerPrefs::GetBool("settings_music_state", true));
  // The write goes past the manager, so a value held in memory would show up here as a stale 0.
  CustomPlayerPrefs::SetInt("current_stars_count", 7);
  EXPECT_EQ(stats.CurrentStarsCount(), 7);  // nothing cached
}

TEST_F(ModuleServicesTest, LevelEventOnlyOnChangeAndNeverForOtherCounters) {
  StatisticsManager stats;
  std::vector<int> raised;
  stats.OnCurrentLevelChanged().Add([&](int level) { raised.push_back(level); });
  // The setter compares with what the getter returns, and for a missing key that is the default of
  // 1.
  stats.SetCurrentLevelNumber(1);  // equal to the default: nothing written
  EXPECT_FALSE(CustomPlayerPrefs::HasKey("current_level_number"));
  stats.SetCurrentLevelNumber(4);
  stats.SetCurrentLevelNumber(4);
  stats.SetSoftCurrency(50);
  stats.SetCurrentKeysCount(0);
  // Three level writes and two counter writes raise one event: setting 1 changes nothing, the
  // first 4 does, the second 4 does not.
  EXPECT_EQ(raised, std::vector<int>{4});
  EXPECT_EQ(stats.SoftCurrency(), 50);
  EXPECT_FALSE(CustomPlayerPrefs::HasKey("current_keys_count"));
}

TEST_F(ModuleServicesTest, ChinaCheckIsExactAndCaseSensitive) {
  StatisticsManager stats;
  for (const auto& [code, expected] : std::vector<std::pair<const char*, bool>>{
           {"ch", true}, {"CH", false}, {"cn", false}, {"", false}, {"chn", false}}) {
    stats.SetCountryCode(code);
    EXPECT_EQ(stats.IsLocatedInChina(), expected) << code;
  }
}

TEST(HashUtilitiesTest, SaltIsAppendedAndEmptySaltHashesTheTextAlone) {
  EXPECT_EQ(HashUtilities::Sha1Hash("abc", ""), engine::ToHex(engine::Sha1("abc")));
  // "ab" with salt "c" hashes the same bytes as "abc", which fixes the salt at the end of the
  // text.
  EXPECT_EQ(HashUtilities::Sha1Hash("ab", "c"), engine::ToHex(engine::Sha1("abc")));
  EXPECT_EQ(HashUtilities::Md5Hash(std::vector<std::uint8_t>{'a', 'b'}, "c"), "900150983cd24fb0d6963f7d28e17f72");
  // Text comes first and the key second, the reverse of engine::HmacSha256, and the result is
  // Base64 rather than the hex used by the other hashes.
  EXPECT_EQ(HashUtilities::SHA256HMAC("The quick brown fox jumps over the lazy dog", "key"),
            engine::Base64Encode(engine::HmacSha256("key", "The quick brown fox jumps over the lazy dog")));
}

TEST_F(ModuleServicesTest, DeviceIdIsSaltedOnceSavedAndNeverLogged) {
  testing::LogCapture log;
  framework::DeviceIdentity::SetIdentifierForTests("ABCDEF-0123");
  // Clears the state DeviceInfo keeps between calls, so the id is built from the identifier set
  // just above.
  DeviceInfo::ResetForTests();
  const std::string salt = DeviceInfo::DeviceIdHashSalt();
  ASSERT_EQ(salt.size(), 32u) << "the salt comes from content/resources/DeviceInfoSettings.json";

  std::string first;
  DeviceInfo::RequestDeviceId([&](const std::string& id) { first = id; });
  // The identifier is put in lower case before the salt is appended, so its original case does not
  // affect the id.
  EXPECT_EQ(first, HashUtilities::Sha1Hash("abcdef-0123", salt));
  EXPECT_EQ(CustomPlayerPrefs::GetString("deviceIdKey"), first);

  // Once saved it is read back, whatever the identifier says now.
  framework::DeviceIdentity::SetIdentifierForTests("other");
  // With the state cleared again, the id can only match if it comes from the store: the identifier
  // "other" would hash to something else.
  DeviceInfo::ResetForTests();
  EXPECT_EQ(DeviceInfo::RequestDeviceIdAsync().get(), first);
  DeviceInfo::RequestDeviceId({});  // an empty callback is fine
  // The search covers each line captured since the start of the test, including those from the
  // first request.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(first), std::string::npos) << line.text;
  // Both settings are static and would otherwise carry over into later tests.
  framework::DeviceIdentity::SetIdentifierForTests(std::nullopt);
  DeviceInfo::ResetForTests();
}

TEST(CheckServerTimeRequestTest, AddressTakesTheIdentifierTailAndVersion) {
  // The first two dot-separated segments are dropped and the rest is kept with its dots, so an
  // identifier of only two segments leaves an empty tail.
  EXPECT_EQ(CheckServerTimeService::IdentifierTail("com.maker.game"), "game");
  EXPECT_EQ(CheckServerTimeService::IdentifierTail("a.b.c.d"), "c.d");
  EXPECT_EQ(CheckServerTimeService::IdentifierTail("com.game"), "");
  // The empty tail adds nothing, and the version follows the address directly.
  EXPECT_EQ(CheckServerTimeService::BuildRequestUrl("https://t/v1/info/time?build=", "com.game", "1.2"),
            "https://t/v1/info/time?build=1.2");
  EXPECT_EQ(CheckServerTimeService::ParseReply("\"2024-03-05T06:07:08.123Z\""),
            DateTime(2024, 3, 5, 6, 7, 8, 123, DateTimeKind::Utc));
  // The fraction of a second is required: the same moment without milliseconds is rejected.
  EXPECT_ANY_THROW(CheckServerTimeService::ParseReply("\"2024-03-05T06:07:08Z\""));
  EXPECT_ANY_THROW(CheckServerTimeService::ParseReply("1234"));
}

class ServerTimeCheckTest : public ModuleServicesTest {
 protected:
  // Tail "game" and version "9" are joined without a separator, matching the options set in
  // MakeService.
  static constexpr const char* kPath = "/v1/info/time?build=game9";

  std::unique_ptr<CheckServerTimeService> MakeService() {
    ServerTimeOptions options;
    options.serverUrl = server_.BaseUrl() + "/v1/info/time?build=";
    options.applicationIdentifier = "com.maker.game";
    options.applicationVersion = "9";
    options.maxAheadOfDeviceDays = 30;
    return std::make_unique<CheckServerTimeService>(options);
  }
  // Polls until the service has no request left; the wait is for the loopback socket only.
  void RunUntilDone(CheckServerTimeService& service) {
    // The bound keeps a request that never ends from hanging the run: at 2 ms a round it sleeps
    // for at least four seconds in total before giving up.
    for (int i = 0; i < 2000 && service.PendingChecks() > 0; ++i) {
      service.Poll(CheckServerTimeService::PollIntervalSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failure here ends only this helper; the test that called it goes on to its own checks.
    ASSERT_EQ(service.PendingChecks(), 0u);
  }

  // Must stay above scoped_, which is initialized from it. The clock moves only when a test tells
  // it to, so exact time comparisons are possible.
  std::shared_ptr<engine::ManualDateSource> clock_ =
      std::make_shared<engine::ManualDateSource>(DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc));
  engine::ScopedDateSource scoped_{clock_};
  testing::LoopbackHttpServer server_;
};

TEST_F(ServerTimeCheckTest, AGoodAnswerCorrectsTheClockAndIsSaved) {
  server_.Serve(kPath, "\"2024-01-01T13:00:00.000Z\"");
  auto service = MakeService();
  service->TryCheckServerTime();
  RunUntilDone(*service);
  EXPECT_EQ(server_.Hits(kPath), 1);
  // The correction is device time minus server time: 12:00 - 13:00 = -1 hour.
  EXPECT_EQ(service->CheatedTime(), TimeSpan::FromHours(-1));
  EXPECT_EQ(service->LastRealUtcTime(), DateTime(2024, 1, 1, 13, 0, 0, DateTimeKind::Utc));
  clock_->Advance(TimeSpan::FromMinutes(5));
  // The real time follows the device clock with the correction taken off: 12:05 + 1 hour = 13:05,
  // without asking the server again.
  EXPECT_EQ(service->RealUtcTime(), DateTime(2024, 1, 1, 13, 5, 0, DateTimeKind::Utc));

  // A restarted service with the device clock set back still holds the saved time.
  auto restarted = MakeService();
  clock_->SetUtcNow(DateTime(2023, 6, 1, DateTimeKind::Utc));
  // The device now says June 2023, which is earlier than the saved time, so the saved time is
  // returned.
  EXPECT_EQ(restarted->CheckedDate(), DateTime(2024, 1, 1, 13, 0, 0, DateTimeKind::Utc));
}

TEST_F(ServerTimeCheckTest, BadAnswersSaveNothing) {
  struct Case {
    std::string body;
    int status;
    const char* logged;  // nullptr: nothing expected
  };
  // The bodies cover an empty reply, a JSON null, a time without milliseconds, an error status and
  // a date years beyond the 30 days allowed ahead of the device clock. A null in the last field
  // means that the log is not checked.
  for (const Case& c : {Case{"", 200, "Check time: Data cannot be handled"}, Case{"null", 200, nullptr},
                        Case{"\"2024-01-01T13:00:00Z\"", 200, nullptr}, Case{"\"x\"", 500, nullptr},
                        Case{"\"2030-01-01T00:00:00.000Z\"", 200, "too far in the future"}}) {
    // A fresh capture for each case keeps a line logged by one from satisfying the next.
    testing::LogCapture log;
    server_.Serve(kPath, c.body, c.status);
    auto service = MakeService();
    service->TryCheckServerTime();
    RunUntilDone(*service);
    EXPECT_EQ(service->CheatedTime(), TimeSpan::Zero()) << c.body;
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("last_real_utc_time")) << c.body;
    // Log texts are compared only when debug logging is switched on; the state checks above hold
    // either way.
    if (c.logged && CustomDebug::Enable) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.body;
    }
  }
}

TEST_F(ServerTimeCheckTest, NetworkFailureIsLoggedAndEmptyAddressSendsNothing) {
  {
    testing::LogCapture log;
    ServerTimeOptions options;
    options.serverUrl = "http://127.0.0.1:1/?build=";
    CheckServerTimeService service(options);
    service.TryCheckServerTime();
    RunUntilDone(service);
    if (CustomDebug::Enable) {
      EXPECT_TRUE(log.Contains("Check time: network problem!"));
    }
    EXPECT_EQ(service.CheatedTime(), TimeSpan::Zero());
  }
  // Default options carry no server address, so the request is dropped before it becomes pending.
  CheckServerTimeService off{ServerTimeOptions{}};
  off.TryCheckServerTime();
  EXPECT_EQ(off.PendingChecks(), 0u);
  // With no saved time the device clock is returned. Exact equality works because the fixture's
  // clock stands still between the two reads.
  EXPECT_EQ(off.CheckedDate(), DateTime::UtcNow());
}

TEST_F(ServerTimeCheckTest, ForegroundAndReachabilityStartChecksOnTheNextPoll) {
  server_.Serve(kPath, "\"2024-01-01T12:30:00.000Z\"");
  auto service = MakeService();
  ServiceContainer container;
  bool completed = false;
  // Completion is reported inside this call, before any answer from the server, and the failure
  // callback fails the test if it is ever run. The call also starts the first check, which
  // accounts for the first hit.
  service->InitializeService(
      container, [&] { completed = true; }, [](IInitializableService*, InitializationStatus) { FAIL(); });
  EXPECT_TRUE(completed);
  RunUntilDone(*service);
  EXPECT_EQ(server_.Hits(kPath), 1);

  framework::RyApplicationStateRegister::RaiseEnteredBackground(true);  // going away: no check
  // Events only take effect at the next Poll, so without this call the zero below would prove
  // nothing.
  service->Poll(0);
  EXPECT_EQ(service->PendingChecks(), 0u);
  framework::RyApplicationStateRegister::RaiseEnteredBackground(false);
  service->Poll(0);
  RunUntilDone(*service);
  EXPECT_EQ(server_.Hits(kPath), 2);

  auto& reachability = framework::ReachabilityHandler::Instance();
  // Losing the connection starts no check; the change to a reachable state after it does.
  reachability.SetStatus(framework::NetworkReachability::NotReachable);
  service->Poll(0);
  EXPECT_EQ(service->PendingChecks(), 0u);
  reachability.SetStatus(framework::NetworkReachability::ReachableViaWiFi);
  service->Poll(0);
  RunUntilDone(*service);
  // Three hits in all: one from initialization, one from returning to the foreground and one from
  // regaining the network.
  EXPECT_EQ(server_.Hits(kPath), 3);
}

}  // namespace
}  // namespace quillmoor::framework
