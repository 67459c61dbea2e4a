/*
 * Runs the remote settings service against a loopback HTTP server and checks how a settings bundle
 * gets from the endpoint or the disk cache to its text. A load from the endpoint asks for the
 * versions, then the manifest, then the bundle, and the versions and manifest are saved in the
 * player prefs, where a later load from the cache finds them. The fixture serves one good bundle,
 * and the tests spoil one step at a time and read the failure message. Prefs, loaded bundles,
 * cache directory and app version are shared static state, so the fixture resets them around its
 * tests. Tasks advance through stepped frames, so a test must run a pending one with RunUntilDone
 * before reading its result.
 */
#include "settings/remote/remote_loading_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/text/hashes.h"
#include "framework/container/service_container.h"
#include "framework/prefs/custom_player_prefs.h"
#include "support/loopback_http_server.h"
#include "engine/core/content.h"
#include "settings/remote/remote_loading_path.h"
#include "settings/remote/remote_loading_settings.h"
#include "settings/remote/remote_loading_service_prefs.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

constexpr const char* kForceBuiltInKey = "quillmoor_2_external_settings_force_builtin";
// Holds the app version that SetUp passes to SetAppVersion; the two have to stay equal, or the
// service asks for paths the server does not serve.
const std::string kRoot = "/release/android/1.0.0/";

// Steps frames until the task is done; bounded so a hang fails instead of blocking.
template <class T>
void RunUntilDone(const engine::Task<T>& task) {
  // The limit of 20 seconds lies far above the request time-outs used below (5 and 0.3 seconds),
  // so a request that times out as intended still finishes inside it.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) {
    engine::FrameLoop::Step(1.0 / 60.0);
    // The short sleep gives other threads time to work, so the loop does not spin through frames
    // while a request is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A fatal assertion in a helper leaves the helper, not the test that called it, so callers check
  // the state of the task again.
  ASSERT_TRUE(task.IsCompleted());
}

template <class T>
std::string FailureOf(const engine::Task<T>& task) {
  // The marker keeps a comparison readable when a load unexpectedly succeeds: the test then fails
  // showing this text instead of reading an exception that is not there.
  if (!task.IsFaulted()) return "<not faulted>";
  return engine::ExceptionMessage(task.Exception());
}

class RemoteLoadingServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any service is started, because the tasks are driven by the frames that
    // RunUntilDone steps.
    engine::InstallAsyncFrameHooks();
    CustomPlayerPrefs::DeleteAll();
    AssetBundle::UnloadAllAssetBundles();
    // Process id and test name both go into the path, so test processes running side by side do
    // not share or delete each other's cache.
    cacheDir_ =
        std::filesystem::temp_directory_path() / ("qm_bundle_cache_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(cacheDir_);
    AssetBundleCache::SetDirectory(cacheDir_);
    RemoteLoadingPath::SetAppVersion("1.0.0");
    // Has to follow DeleteAll, which would wipe it. LoadTanksOrBuiltIn reads this key with a
    // default of true, so without the explicit false it would return the built-in text before
    // trying a load.
    CustomPlayerPrefs::SetBool(kForceBuiltInKey, false);

    // The bytes must exist before they are served and before ServeManifest, which computes the
    // hash from them.
    bundleBytes_ = AssetBundle::Serialize({{"TankConfigs", R"({"tanks":[1,2]})"}, {"WeaponConfigs", "{}"}});
    server_.Serve("/release/android/versions.json", R"({"versions":{"1.0.0":{"Balance":3}}})");
    server_.Serve(kRoot + "Balance-3", bundleBytes_);
    ServeManifest(engine::Crc32(bundleBytes_));
  }
  void TearDown() override {
    AssetBundle::UnloadAllAssetBundles();
    // The static cache is pointed away from the directory before the directory is removed.
    AssetBundleCache::SetDirectory({});
    std::filesystem::remove_all(cacheDir_);
    CustomPlayerPrefs::DeleteAll();
  }

  // Varies the CRC alone; the hash is the true MD5 of the served bytes, so a test with a wrong CRC
  // fails for that one reason.
  void ServeManifest(std::uint32_t crc) {
    server_.Serve(kRoot + "Balance-3_custom_manifest.json",
                  R"({"crc":)" + std::to_string(crc) + R"(,"hash":")" + engine::Md5Hex(bundleBytes_) + R"("})");
  }

  std::unique_ptr<RemoteLoadingService> StartService(double timeout = 5.0) {
    auto service = std::make_unique<RemoteLoadingService>();
    service->SetRemoteBaseUrl(server_.BaseUrl());
    service->SetRequestTimeoutSeconds(timeout);
    bool completed = false;
    framework::ServiceContainer container;
    // The callback sets a local flag that is checked on the next line with no frame stepped
    // between, so initialisation is expected to complete inside the call.
    service->InitializeService(container, [&] { completed = true; }, {});
    EXPECT_TRUE(completed);
    return service;
  }

  // A caller as the group loaders are: endpoint, then cache, then the built-in text.
  static std::string LoadTanksOrBuiltIn(RemoteLoadingService& service) {
    // An absent key counts as true, so a test that clears the prefs must set it to false again.
    if (CustomPlayerPrefs::GetBool(kForceBuiltInKey, true)) return "built-in";
    for (bool fromCdn : {true, false}) {
      auto load = fromCdn ? service.LoadAssetBundleFromCdn("Balance") : service.LoadAssetBundleFromCache("Balance");
      RunUntilDone(load);
      // A failed endpoint load moves on to the cache, and a failed cache load ends the loop and
      // gives the built-in text.
      if (load.Exception()) continue;  // observed: the caller falls back
      // Finding the bundle is not enough: if its content cannot be read, the loop goes on to the
      // next source as well.
      auto text = service.LoadAssetBundleContent(load.Result().Bundle, "TankConfigs");
      RunUntilDone(text);
      if (text.IsCompletedSuccessfully()) return text.Result();
    }
    return "built-in";
  }

  // The server belongs to the fixture, so its address and hit counters stay the same across the
  // services started within one test.
  testing::LoopbackHttpServer server_;
  std::filesystem::path cacheDir_;
  std::string bundleBytes_;
};

TEST_F(RemoteLoadingServiceTest, DownloadsCachesAndSecondStartUsesTheCache) {
  auto service = StartService();
  auto load = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(load);
  ASSERT_TRUE(load.IsCompletedSuccessfully()) << FailureOf(load);
  EXPECT_EQ(load.Result().ToString(), "Balance-3: [CdnDownload]");
  auto text = service->LoadAssetBundleContent(load.Result().Bundle, "TankConfigs");
  RunUntilDone(text);
  EXPECT_EQ(text.Result(), R"({"tanks":[1,2]})");

  // Versions and the manifest are saved; the manifest map holds the manifest as text.
  EXPECT_EQ(CustomPlayerPrefs::GetString("quillmoor_2_remote_loading_versions"),
            R"({"versions":{"1.0.0":{"Balance":3}}})");
  // Parsed twice because the value under "Balance" is itself a string of JSON, not a nested
  // object.
  const auto manifests = nlohmann::json::parse(CustomPlayerPrefs::GetString("quillmoor_2_remote_loading_manifests"));
  ASSERT_TRUE(manifests["Balance"].is_string());
  EXPECT_EQ(nlohmann::json::parse(manifests["Balance"].get<std::string>())["hash"], engine::Md5Hex(bundleBytes_));

  // Same run: versions are not fetched again, the manifest is, and the loaded bundle is reused.
  auto again = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(again);
  ASSERT_TRUE(again.IsCompletedSuccessfully()) << FailureOf(again);
  EXPECT_EQ(again.Result().Source, LoadSourceType::AlreadyLoaded);
  // Hit counts are totals since the test began. After two endpoint loads they stand at 1 for
  // versions, 2 for the manifest and 1 for the bundle.
  EXPECT_EQ(server_.Hits("/release/android/versions.json"), 1);
  EXPECT_EQ(server_.Hits(kRoot + "Balance-3_custom_manifest.json"), 2);
  EXPECT_EQ(server_.Hits(kRoot + "Balance-3"), 1);

  // Second start: nothing loaded, the cache serves the bundle without a request.
  AssetBundle::UnloadAllAssetBundles();
  service = StartService();
  // The bundles had to be unloaded first: one still in memory could be reported as AlreadyLoaded,
  // and the disk would not be tested.
  auto cached = service->LoadAssetBundleFromCache("Balance");
  RunUntilDone(cached);
  ASSERT_TRUE(cached.IsCompletedSuccessfully()) << FailureOf(cached);
  EXPECT_EQ(cached.Result().Source, LoadSourceType::CacheLoad);
  EXPECT_TRUE(cached.Result().Bundle->Contains("WeaponConfigs"));
  EXPECT_EQ(server_.Hits(kRoot + "Balance-3"), 1);

  // Clearing removes bundles, cache files and saved copies.
  service->ClearAssetBundleCache();
  service->ClearVersionsAndManifestsCache();
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  EXPECT_FALSE(CustomPlayerPrefs::HasKey("quillmoor_2_remote_loading_manifests"));
  auto afterClear = service->LoadAssetBundleFromCache("Balance");
  RunUntilDone(afterClear);
  // The missing manifest is named here, while a fresh service with empty prefs reports missing
  // versions, as FailuresOfNamesVersionsAndAnswers shows.
  EXPECT_EQ(FailureOf(afterClear), "Manifest for bundle Balance is missing in prefs");
}

TEST_F(RemoteLoadingServiceTest, BadCrcIsRefusedAndNotCached) {
  // Flipping the lowest bit gives a value that is certain to differ from the true CRC, whatever
  // the bundle bytes are.
  ServeManifest(engine::Crc32(bundleBytes_) ^ 1u);
  auto service = StartService();
  auto load = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(load);
  EXPECT_NE(FailureOf(load).find("Couldn't load Balance-3. Error: CRC Mismatch"), std::string::npos) << FailureOf(load);
  // The manifest was saved before the bundle was fetched; the cache stays empty.
  EXPECT_TRUE(CustomPlayerPrefs::HasKey("quillmoor_2_remote_loading_manifests"));
  auto cached = service->LoadAssetBundleFromCache("Balance");
  RunUntilDone(cached);
  // Versions and manifest are both saved by now, so the cache load gets as far as looking for the
  // file. This message therefore proves that the refused download was not stored.
  EXPECT_EQ(FailureOf(cached), "Asset bundle Balance-3 is not cached");
}

// A CRC of 0 is no longer "no check", and a manifest without one is refused before it is saved:
// the caller takes the built-in settings.
TEST_F(RemoteLoadingServiceTest, ManifestWithoutACrcIsRefused) {
  // Covers a "crc" that is absent and one that is null; both must give the same refusal.
  for (const std::string& manifest : {R"({"hash":")" + engine::Md5Hex(bundleBytes_) + R"("})",
                                     R"({"crc":null,"hash":")" + engine::Md5Hex(bundleBytes_) + R"("})"}) {
    SCOPED_TRACE(manifest);
    CustomPlayerPrefs::DeleteAll();
    // Needed after DeleteAll. With the key missing, the last check of the loop would pass without
    // a single load being tried.
    CustomPlayerPrefs::SetBool(kForceBuiltInKey, false);
    server_.Serve(kRoot + "Balance-3_custom_manifest.json", manifest);
    auto service = StartService();
    auto load = service->LoadAssetBundleFromCdn("Balance");
    RunUntilDone(load);
    EXPECT_EQ(FailureOf(load), "Manifest for Balance-3 has no crc");
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("quillmoor_2_remote_loading_manifests"));
    // The refusal comes before the download, so the counter is still 0 after the second pass too.
    EXPECT_EQ(server_.Hits(kRoot + "Balance-3"), 0);
    EXPECT_EQ(LoadTanksOrBuiltIn(*service), "built-in");
  }
  // Here the CRC is present with the value 0, so the manifest is accepted and the bundle is
  // fetched and compared. The failure moves from the manifest to the mismatch.
  ServeManifest(0);
  auto service = StartService();
  auto zero = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(zero);
  EXPECT_NE(FailureOf(zero).find("CRC Mismatch. Provided 0"), std::string::npos) << FailureOf(zero);
}

// A cached bundle is checked again when read back; one damaged on disk is deleted and the
// caller, offline, takes the built-in settings.
TEST_F(RemoteLoadingServiceTest, DamagedCachedBundleIsDeletedAndBuiltInSettingsAreUsed) {
  auto service = StartService();
  auto load = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(load);
  ASSERT_TRUE(load.IsCompletedSuccessfully()) << FailureOf(load);
  AssetBundle::UnloadAllAssetBundles();
  // Rebuilds the file name from the same two parts the service uses, the bundle URL for version 3
  // and the MD5 from the manifest.
  const auto file = AssetBundleCache::CacheFilePath(RemoteLoadingPath::GetUrlForBundle(server_.BaseUrl(), "Balance", 3),
                                                    engine::Md5Hex(bundleBytes_));
  // Without this stop a wrong path would go unnoticed, as the stream below would create a new file
  // there and leave the cached bundle whole.
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  {
    // The inner block closes the stream at its end, so the damaged bytes are on disk before the
    // service reads them. One bit in the middle changes and the size stays the same, which leaves
    // the CRC to find the damage.
    std::string damaged = bundleBytes_;
    damaged[damaged.size() / 2] ^= 0x20;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << damaged;
  }
  // With the endpoint answering 500 for versions and bundle, a fresh download cannot replace the
  // deleted file and hide the fallback.
  server_.Serve(kRoot + "Balance-3", "gone", 500);
  server_.Serve("/release/android/versions.json", "gone", 500);

  service = StartService();
  auto cached = service->LoadAssetBundleFromCache("Balance");
  RunUntilDone(cached);
  EXPECT_NE(FailureOf(cached).find("The cached bundle Balance was deleted: CRC Mismatch"), std::string::npos)
      << FailureOf(cached);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Neither source can help by now: the endpoint fails and the load above has removed the cached
  // file.
  EXPECT_EQ(LoadTanksOrBuiltIn(*service), "built-in");
}

TEST_F(RemoteLoadingServiceTest, StalledEndpointTimesOutAndCallerFallsBack) {
  server_.Stall("/release/android/versions.json");
  // The short time-out keeps the test quick, as the stalled request is made twice: once directly
  // and once through LoadTanksOrBuiltIn.
  auto service = StartService(0.3);
  auto load = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(load);
  // rfind with position 0 tests for a prefix; the rest of the message is the transport's own
  // wording and is left open.
  EXPECT_EQ(FailureOf(load).rfind("Versions loading error: ", 0), 0u) << FailureOf(load);
  EXPECT_EQ(LoadTanksOrBuiltIn(*service), "built-in");
}

TEST_F(RemoteLoadingServiceTest, FailuresOfNamesVersionsAndAnswers) {
  auto service = StartService();
  // No frames are run for the empty names or the unsaved versions: those tasks are already faulted
  // when the call returns.
  auto empty = service->LoadAssetBundleFromCdn("");
  EXPECT_EQ(FailureOf(empty), "Can't load : invalid bundle name passed");
  auto emptyCache = service->LoadAssetBundleFromCache("");
  EXPECT_EQ(FailureOf(emptyCache), "Can't load : invalid bundle name passed");
  auto nothingSaved = service->LoadAssetBundleFromCache("Balance");
  EXPECT_EQ(FailureOf(nothingSaved), "Versions in prefs is null");

  // The version changes after the service has started and still takes effect, so it is read at the
  // time of the load. SetUp puts 1.0.0 back for the next test.
  RemoteLoadingPath::SetAppVersion("9.9.9");
  auto noApp = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(noApp);
  EXPECT_EQ(FailureOf(noApp), "Couldn't get version for 9.9.9/Balance: no matching app version");
  // The load stops at the versions table, before a manifest request is made.
  EXPECT_EQ(server_.Hits(kRoot + "Balance-3_custom_manifest.json"), 0);

  auto nullBundle = service->LoadAssetBundleContent(nullptr, "TankConfigs");
  EXPECT_EQ(FailureOf(nullBundle), "Can't load content from null asset bundle");
}

TEST_F(RemoteLoadingServiceTest, ManifestErrorsAndMissingContent) {
  RemoteLoadingPath::SetAppVersion("1.0.0");
  server_.Serve(kRoot + "Balance-3_custom_manifest.json", "gone", 500);
  auto service = StartService();
  auto load = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(load);
  EXPECT_EQ(FailureOf(load), "Manifest for Balance-3 loading error: HTTP/1.1 500");

  // A manifest without "hash" is saved and then fails the already-loaded check.
  server_.Serve(kRoot + "Balance-3_custom_manifest.json", R"({"crc":0})");
  auto noHash = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(noHash);
  EXPECT_EQ(FailureOf(noHash), "Member 'Hash' was not set for CustomAssetBundleManifest");

  // The same service is used after two failed loads: once the manifest is good again, the load
  // succeeds without a restart.
  ServeManifest(engine::Crc32(bundleBytes_));
  auto ok = service->LoadAssetBundleFromCdn("Balance");
  RunUntilDone(ok);
  ASSERT_TRUE(ok.IsCompletedSuccessfully()) << FailureOf(ok);
  auto missing = service->LoadAssetBundleContent(ok.Result().Bundle, "Nope");
  EXPECT_EQ(FailureOf(missing), "Content Balance/Nope is null");
}

TEST(RemoteLoadingPathTest, CacheFileNamesComeFromHashesOnly) {
  EXPECT_EQ(RemoteLoadingPath::GetManifestName("a-1"), "a-1_custom_manifest.json");
  // This hash has the length of an MD5 hex string, so it is refused for its characters and not for
  // its size.
  EXPECT_THROW(AssetBundleCache::CacheFilePath("http://x/a", "../../etc/passwd0000000000000000"),
               RemoteLoadingException);
  // The URL enters the name as its MD5, so its slashes and dots do not reach the path, and the
  // bundle hash is turned to lower case.
  const auto path = AssetBundleCache::CacheFilePath("http://x/../../a", "ABCDEF0123456789abcdef0123456789");
  EXPECT_EQ(path.filename().string(), engine::Md5Hex("http://x/../../a") + "_abcdef0123456789abcdef0123456789.bundle");
}

// A time-out below 0 is refused when the resource is read, naming the file, the field and the range.
TEST(RemoteLoadingSettingsTest, OutOfRangeTimeoutFailsWithTheFieldAndTheRange) {
  RemoteLoadingSettings settings;
  settings.FromJson(nlohmann::json::parse(R"({"remoteBaseUrl": "", "requestTimeoutSeconds": 0})"));
  // Zero is the lowest value accepted, and it is kept as given.
  EXPECT_EQ(0.0, settings.requestTimeoutSeconds);
  // Caught by hand because the text of the message matters as well as the type; ADD_FAILURE covers
  // the case where nothing is thrown.
  try {
    settings.FromJson(nlohmann::json::parse(R"({"requestTimeoutSeconds": -15})"));
    ADD_FAILURE() << "a negative time-out was read";
  } catch (const engine::ContentError& error) {
    EXPECT_STREQ("RemoteLoadingSettings.json: requestTimeoutSeconds is -15, allowed 0 or more", error.what());
  }
}

}  // namespace
}  // namespace quillmoor::settings
