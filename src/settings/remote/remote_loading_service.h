#pragma once
// Versioned settings bundles from a content delivery endpoint, with their saved versions and
// manifests and the local bundle cache.
//
// Endpoint layout under the base address (RemoteLoadingPath): release/android/versions.json,
// release/android/<app version>/<bundle>-<version> and the same + "_custom_manifest.json".
// The base address comes from content/resources/RemoteLoadingSettings.json ("remoteBaseUrl",
// empty by default: every endpoint load then fails at once and callers use built-in texts).
// Requests have a time-out ("requestTimeoutSeconds"), so a stalled endpoint fails too.
//
// Every failure is an exception in the returned task; nothing here retries or falls back by
// itself. Main thread only; the tasks resume on the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "contracts/settings/remote_loading_service.h"
#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "foundation/utils/custom_logger.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "settings/remote/asset_bundle.h"
#include "settings/remote/remote_loading_service_prefs.h"
#include "settings/remote/remote_loading_types.h"
#include "settings/remote/remote_request_loaders.h"

namespace quillmoor::settings {

class RemoteLoadingService : public engine::Object,
                             public IRemoteLoadingService,
                             public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-300, IRemoteLoadingService);

  RemoteLoadingService();

  // Creates the loaders from RemoteLoadingSettings (unless set below) and completes at once.
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  engine::Task<RemoteLoadResult> LoadAssetBundleFromCdn(std::string bundleName) override;
  engine::Task<RemoteLoadResult> LoadAssetBundleFromCache(std::string bundleName) override;
  engine::Task<std::string> LoadAssetBundleContent(std::shared_ptr<AssetBundle> bundle,
                                                   std::string contentName) override;
  void ClearAssetBundleCache() override;
  void ClearVersionsAndManifestsCache() override;

  // Before InitializeService: replace the values of the settings asset.
  void SetRemoteBaseUrl(std::string baseUrl) { remoteBaseUrl_ = std::move(baseUrl); }
  void SetRequestTimeoutSeconds(double seconds) { requestTimeoutSeconds_ = seconds; }
  const std::optional<std::string>& GetRemoteBaseUrl() const noexcept { return remoteBaseUrl_; }

 private:
  engine::Task<RemoteLoadResult> LoadFromCdn(std::string bundleName);
  engine::Task<RemoteLoadResult> LoadFromCache(std::string bundleName);
  // The loaded bundle of that name when it holds `hash`; null otherwise.
  static std::shared_ptr<AssetBundle> FindAlreadyLoaded(const std::string& bundleName, const std::string& hash);
  void RequireInitialized() const;

  std::optional<std::string> remoteBaseUrl_;
  std::optional<double> requestTimeoutSeconds_;
  std::shared_ptr<foundation::ICustomLogger> logger_;
  std::unique_ptr<IRemoteLoadingServicePrefs> prefs_;
  std::unique_ptr<IAssetBundleLoader> assetBundleLoader_;
  std::unique_ptr<IManifestLoader> manifestLoader_;
  std::unique_ptr<IVersionsLoader> versionsLoader_;
  std::unique_ptr<IAssetBundleContentLoader> contentLoader_;
  std::optional<VersionsContainer> versions_;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::RemoteLoadingService, "Quillmoor.Settings", "RemoteLoadingService");
