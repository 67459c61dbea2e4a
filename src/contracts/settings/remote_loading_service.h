#pragma once
// The remote settings bundles service as the game-service facade hands it out
// (settings/remote/remote_loading_service.h implements it).

#include <memory>
#include <string>

#include "engine/async/task.h"
#include "engine/core/type_id.h"

namespace quillmoor::settings {

class AssetBundle;
class RemoteLoadResult;

class IRemoteLoadingService {
 public:
  virtual ~IRemoteLoadingService() = default;
  // Downloads the versions list (once per run), the bundle's manifest (saved at once) and the
  // bundle (or takes it from the cache when the manifest's hash is cached there).
  virtual engine::Task<RemoteLoadResult> LoadAssetBundleFromCdn(std::string bundleName) = 0;
  // Only the saved versions and manifest and the local bundle cache; no request.
  virtual engine::Task<RemoteLoadResult> LoadAssetBundleFromCache(std::string bundleName) = 0;
  // The named text asset of a loaded bundle. Bundles carry data only: the text is never run.
  virtual engine::Task<std::string> LoadAssetBundleContent(std::shared_ptr<AssetBundle> bundle,
                                                           std::string contentName) = 0;
  // Unloads every loaded bundle, then deletes the whole local bundle cache.
  virtual void ClearAssetBundleCache() = 0;
  // Deletes the saved versions and manifests (flushes); the versions in memory stay.
  virtual void ClearVersionsAndManifestsCache() = 0;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::IRemoteLoadingService, "Quillmoor.Settings", "IRemoteLoadingService");
