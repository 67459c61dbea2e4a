/*
 * Gives tests a fixture that plays the remote side of settings loading. A test calls ServeBundle
 * to publish a versions list, a bundle and its manifest, then StartRemoteService to get a service
 * pointed at that server, then steps frames with RunUntilDone until the load ends. Serving comes
 * before loading, since the service fetches what the server holds at that moment. Prefs, loaded
 * bundles and the cache directory are static state, so SetUp and TearDown both reset them.
 */
#pragma once
// A loopback settings endpoint for the loader and service tests: serves the versions list and
// group bundles built from the built-in texts (with chosen texts replaced), over a real remote
// loading service with its own bundle cache folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/frame_loop.h"
#include "engine/text/hashes.h"
#include "framework/container/service_container.h"
#include "framework/prefs/custom_player_prefs.h"
#include "support/loopback_http_server.h"
#include "settings/remote/remote_loading_path.h"
#include "settings/remote/remote_loading_service.h"

namespace quillmoor::testing {

inline constexpr const char* kForceBuiltInKey = "quillmoor_2_external_settings_force_builtin";

// Steps frames until `done()`; bounded so a hang fails instead of blocking.
template <class Done>
bool StepUntil(Done&& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Frames must be stepped by hand because nothing else drives the frame loop in a test; the short
  // sleep leaves time for the server's and the requests' own work.
  while (!done() && std::chrono::steady_clock::now() < limit) {
    engine::FrameLoop::Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asks once more, so work finished by the last step before the limit still counts.
  return done();
}

// True means that the task ended, not that it succeeded; callers check the outcome themselves.
template <class T>
bool RunUntilDone(const engine::Task<T>& task) {
  return StepUntil([&] { return task.IsCompleted(); });
}

class SettingsEndpointTest : public ::testing::Test {
 public:
  // Becomes part of the bundle URL and of the loaders' result text, such as "modes_settings-3", so
  // changing it breaks the strings tests expect.
  static constexpr std::uint32_t kVersion = 3;

  void SetUp() override {
    engine::InstallAsyncFrameHooks();
    framework::CustomPlayerPrefs::DeleteAll();
    settings::AssetBundle::UnloadAllAssetBundles();
    // Process id and test name keep the folders of parallel test runs apart.
    cacheDir_ =
        std::filesystem::temp_directory_path() / ("qm_settings_bundles_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a run that died before TearDown would otherwise serve old bundles.
    std::filesystem::remove_all(cacheDir_);
    settings::AssetBundleCache::SetDirectory(cacheDir_);
    // Has to match the "1.0.0" in the versions list and bundle paths that ServeBundle writes.
    settings::RemoteLoadingPath::SetAppVersion("1.0.0");
  }
  void TearDown() override {
    settings::AssetBundle::UnloadAllAssetBundles();
    settings::AssetBundleCache::SetDirectory({});
    std::filesystem::remove_all(cacheDir_);
    framework::CustomPlayerPrefs::DeleteAll();
  }

  // Call it after SetUp, which deletes the prefs and this flag with them.
  static void AllowRemote() { framework::CustomPlayerPrefs::SetBool(kForceBuiltInKey, false); }

  // Every built-in text of content/settings/<group>/ by asset name ("TankConfigs",
  // "VehicleConfigs/Fort"), with `replaced` put over them (an empty text removes the asset).
  static std::map<std::string, std::string> GroupAssets(const std::string& group,
                                                        const std::map<std::string, std::string>& replaced = {}) {
    std::map<std::string, std::string> assets;
    const std::filesystem::path root = std::filesystem::path(QM_CONTENT_DIR) / "settings" / group;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << file.rdbuf();
      // Turns <root>/VehicleConfigs/Fort.json into "VehicleConfigs/Fort", with forward slashes on
      // any platform.
      auto name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
      assets[name] = text.str();
    }
    for (const auto& [name, text] : replaced) {
      if (text.empty()) {
        assets.erase(name);
      } else {
        assets[name] = text;
      }
    }
    return assets;
  }

  // Serves `bundleName` at kVersion; `crcDelta` spoils the manifest's CRC.
  void ServeBundle(const std::string& bundleName, const std::map<std::string, std::string>& assets,
                   std::uint32_t crcDelta = 0) {
    // The list is rebuilt from the accumulated map, so serving a second bundle keeps the first one
    // listed.
    versions_[bundleName] = kVersion;
    nlohmann::json list;
    list["versions"]["1.0.0"] = versions_;
    server_.Serve("/release/android/versions.json", list.dump());
    const std::string bytes = settings::AssetBundle::Serialize(assets);
    const std::string root = "/release/android/1.0.0/" + bundleName + "-" + std::to_string(kVersion);
    server_.Serve(root, bytes);
    // The CRC is XORed with crcDelta: 0 leaves it correct and 1 flips its lowest bit. The MD5 hash
    // stays right either way, so a rejection can be traced to the CRC alone.
    server_.Serve(root + "_custom_manifest.json", R"({"crc":)" + std::to_string(engine::Crc32(bytes) ^ crcDelta) +
                                                      R"(,"hash":")" + engine::Md5Hex(bytes) + R"("})");
  }

  // Each call builds a fresh service, which lets a test imitate a restart while prefs and cached
  // bundles stay in place.
  std::shared_ptr<settings::RemoteLoadingService> StartRemoteService(double timeoutSeconds = 5.0) {
    auto service = std::make_shared<settings::RemoteLoadingService>();
    service->SetRemoteBaseUrl(server_.BaseUrl());
    service->SetRequestTimeoutSeconds(timeoutSeconds);
    framework::ServiceContainer container;
    service->InitializeService(container, [] {}, {});
    return service;
  }

  LoopbackHttpServer server_;
  std::filesystem::path cacheDir_;
  // Bundle name to version, kept for the fixture's lifetime; SetUp does not clear it.
  std::map<std::string, std::uint32_t> versions_;
};

}  // namespace quillmoor::testing
