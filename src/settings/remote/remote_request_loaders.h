/*
 * Splits remote loading into four interfaces of one method each, so a caller can depend on a
 * single step and swap its implementation. The three web loaders each hold a base address, a
 * shared logger and a time-out, and offer their address building as a separate const method. Data
 * runs between the steps through the caller: the manifest loaded by one is an argument of the
 * bundle load, and an already loaded bundle is handed to the content loader, which has no fields
 * of its own.
 */
#pragma once
// The single requests of remote loading: the versions list, a bundle's manifest, the bundle
// and one named text of a loaded bundle. Each request is polled once per frame; the web
// requests end at their time-out. Failures are RemoteLoadingException in the task.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/net/http_request.h"
#include "foundation/utils/custom_logger.h"
#include "settings/remote/asset_bundle.h"
#include "settings/remote/remote_loading_types.h"

namespace quillmoor::settings {

class IVersionsLoader {
 public:
  // Virtual, so that an owner holding only the interface can destroy the loader behind it.
  virtual ~IVersionsLoader() = default;
  virtual engine::Task<VersionsContainer> LoadVersions(engine::CancellationToken token) = 0;
};

class IManifestLoader {
 public:
  virtual ~IManifestLoader() = default;
  // The name is taken by value, so the load does not hold a reference to a string of the caller's
  // that may be gone before the task ends.
  virtual engine::Task<CustomAssetBundleManifest> LoadManifest(std::string bundleName, std::uint32_t version,
                                                               engine::CancellationToken token) = 0;
};

class IAssetBundleLoader {
 public:
  virtual ~IAssetBundleLoader() = default;
  virtual engine::Task<RemoteLoadResult> Load(std::string bundleName, std::uint32_t version,
                                              CustomAssetBundleManifest manifest, bool useRemoteCdn,
                                              engine::CancellationToken token) = 0;
};

class IAssetBundleContentLoader {
 public:
  virtual ~IAssetBundleContentLoader() = default;
  // The bundle comes as a shared pointer, so the callee can keep it alive while its text is being
  // read.
  virtual engine::Task<std::string> LoadContent(std::shared_ptr<AssetBundle> bundle, std::string contentName,
                                                engine::CancellationToken token) = 0;
};

struct WebRequestExtension {
  // The request exists, is done and succeeded (2xx, no transfer error).
  static bool IsResultValid(const engine::HttpRequest* request);
};

class RemoteVersionsLoader : public IVersionsLoader {
 public:
  RemoteVersionsLoader(std::string baseUrl, std::shared_ptr<foundation::ICustomLogger> logger,
                       double timeoutSeconds = engine::HttpRequestOptions::kDefaultTimeoutSeconds);
  // Takes no arguments: one loader object always asks for the versions list under its own base
  // address.
  std::string ConstructUrl() const;
  engine::Task<VersionsContainer> LoadVersions(engine::CancellationToken token) override;

 private:
  // Fields are initialised in the order declared here, logger first, whatever the order of the
  // constructor's parameters.
  std::shared_ptr<foundation::ICustomLogger> logger_;
  std::string baseUrl_;
  double timeoutSeconds_;
};

class RemoteManifestLoader : public IManifestLoader {
 public:
  RemoteManifestLoader(std::string baseUrl, std::shared_ptr<foundation::ICustomLogger> logger,
                       double timeoutSeconds = engine::HttpRequestOptions::kDefaultTimeoutSeconds);
  std::string ConstructUrl(const std::string& bundleName, std::uint32_t version) const;
  engine::Task<CustomAssetBundleManifest> LoadManifest(std::string bundleName, std::uint32_t version,
                                                       engine::CancellationToken token) override;

 private:
  std::shared_ptr<foundation::ICustomLogger> logger_;
  std::string baseUrl_;
  double timeoutSeconds_;
};

class RemoteAssetBundleLoader : public IAssetBundleLoader {
 public:
  RemoteAssetBundleLoader(std::string baseUrl, std::shared_ptr<foundation::ICustomLogger> logger,
                          double timeoutSeconds = engine::HttpRequestOptions::kDefaultTimeoutSeconds);
  // Has no parameter for useRemoteCdn, so the address built here cannot vary with that argument of
  // Load.
  std::string ConstructUrl(const std::string& bundleName, std::uint32_t version) const;
  engine::Task<RemoteLoadResult> Load(std::string bundleName, std::uint32_t version, CustomAssetBundleManifest manifest,
                                      bool useRemoteCdn, engine::CancellationToken token) override;

 private:
  std::string baseUrl_;
  std::shared_ptr<foundation::ICustomLogger> logger_;
  double timeoutSeconds_;
};

class AssetBundleContentLoader : public IAssetBundleContentLoader {
 public:
  engine::Task<std::string> LoadContent(std::shared_ptr<AssetBundle> bundle, std::string contentName,
                                        engine::CancellationToken token) override;
};

}  // namespace quillmoor::settings
