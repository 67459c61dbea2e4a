/*
 * Loads versioned settings bundles by two routes with the same steps: pick the bundle's version,
 * get its manifest, reuse a loaded copy whose hash matches, else ask the bundle loader. The
 * endpoint route downloads the versions list and manifest and saves them; the cache route reads
 * those saved copies, so it depends on what an earlier endpoint load stored. Both routes share the
 * list held in versions_. InitializeService has to run before a load, since it creates the
 * loaders.
 */
#include "settings/remote/remote_loading_service.h"

#include <algorithm>
#include <cctype>

#include "framework/logging/custom_debug.h"
#include "framework/startup/init_queue_service_types.h"
#include "settings/remote/remote_loading_path.h"
#include "settings/remote/remote_loading_settings.h"

namespace quillmoor::settings {

QM_REGISTER_INIT_QUEUE_SERVICE(RemoteLoadingService);

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for a negative char value
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void RequireName(const std::string& bundleName) {
  if (bundleName.empty()) throw RemoteLoadingException("Can't load " + bundleName + ": invalid bundle name passed");
}

}  // namespace

RemoteLoadingService::RemoteLoadingService() : engine::Object("RemoteLoadingService") {}

void RemoteLoadingService::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                             ErrorCallback) {
  // A value set beforehand wins over the settings asset, even an empty base address, because the
  // test is whether the optional holds a value. With both set, the asset is not read.
  if (!remoteBaseUrl_ || !requestTimeoutSeconds_) {
    const auto settings = RemoteLoadingSettings::Instance();
    if (!remoteBaseUrl_) remoteBaseUrl_ = settings->remoteBaseUrl;
    if (!requestTimeoutSeconds_) requestTimeoutSeconds_ = settings->requestTimeoutSeconds;
  }
  logger_ = std::make_shared<foundation::NullLogger>();
  prefs_ = std::make_unique<RemoteLoadingServicePrefs>();
  // The loaders take their own copy of the address, so a later SetRemoteBaseUrl does not reach
  // them until InitializeService runs again.
  assetBundleLoader_ = std::make_unique<RemoteAssetBundleLoader>(*remoteBaseUrl_, logger_, *requestTimeoutSeconds_);
  manifestLoader_ = std::make_unique<RemoteManifestLoader>(*remoteBaseUrl_, logger_, *requestTimeoutSeconds_);
  versionsLoader_ = std::make_unique<RemoteVersionsLoader>(*remoteBaseUrl_, logger_, *requestTimeoutSeconds_);
  contentLoader_ = std::make_unique<AssetBundleContentLoader>();
  if (onCompleteCallback) onCompleteCallback();
}

void RemoteLoadingService::RequireInitialized() const {
  // prefs_ stands for the loaders too, as InitializeService creates them together.
  if (!prefs_) throw RemoteLoadingException("RemoteLoadingService is not initialized");
}

std::shared_ptr<AssetBundle> RemoteLoadingService::FindAlreadyLoaded(const std::string& bundleName,
                                                                     const std::string& hash) {
  // The first bundle of that name decides, since two of one name are not loaded together. Loaded
  // bundles keep a lower-case hash while a manifest's may be in any case, so "AB12..." must be
  // lowered to match "ab12...".
  for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
    if (bundle->GetName() != bundleName) continue;
    return bundle->GetHash() == Lower(hash) ? bundle : nullptr;
  }
  return nullptr;
}

engine::Task<RemoteLoadResult> RemoteLoadingService::LoadAssetBundleFromCdn(std::string bundleName) {
  try {
    // Awaiting inside the try brings the inner task's exception here to be logged and passed on;
    // returning that task directly would bypass the catch.
    co_return co_await LoadFromCdn(bundleName);
  } catch (const std::exception& error) {
    framework::CustomDebug::LogWarning(error.what());
    throw;
  }
}

engine::Task<RemoteLoadResult> RemoteLoadingService::LoadAssetBundleFromCache(std::string bundleName) {
  try {
    co_return co_await LoadFromCache(bundleName);
  } catch (const std::exception& error) {
    framework::CustomDebug::LogWarning(error.what());
    throw;
  }
}

engine::Task<RemoteLoadResult> RemoteLoadingService::LoadFromCdn(std::string bundleName) {
  RequireName(bundleName);
  RequireInitialized();
  engine::CancellationTokenSource source;
  const engine::CancellationToken token = source.GetToken();
  // versions_ is filled only after a successful download, so a failed one is tried again by the
  // next call, while a filled list is reused without a request.
  if (!versions_) {
    VersionsContainer versions = co_await versionsLoader_->LoadVersions(token);
    versions_ = versions;
    prefs_->WriteVersions(versions);
  }
  const std::uint32_t version = versions_->GetBundleVersion(RemoteLoadingPath::GetAppVersion(), bundleName);
  CustomAssetBundleManifest manifest = co_await manifestLoader_->LoadManifest(bundleName, version, token);
  // Saved before the bundle itself is requested, so the stored manifest is the latest one received
  // even if the bundle load then fails.
  prefs_->WriteManifest(bundleName, manifest);
  if (auto loaded = FindAlreadyLoaded(bundleName, manifest.Hash())) {
    logger_->Log(bundleName + " with hash " + manifest.Hash() + " is already loaded");
    source.Dispose();
    co_return RemoteLoadResult(loaded, bundleName, version, LoadSourceType::AlreadyLoaded);
  }
  RemoteLoadResult result = co_await assetBundleLoader_->Load(bundleName, version, manifest, true, token);
  // The awaited load has ended by now, so no wait is cut short; cancelling earlier would make the
  // loader's polling loop throw.
  source.Cancel();
  source.Dispose();
  co_return result;
}

engine::Task<RemoteLoadResult> RemoteLoadingService::LoadFromCache(std::string bundleName) {
  RequireName(bundleName);
  RequireInitialized();
  engine::CancellationTokenSource source;
  const engine::CancellationToken token = source.GetToken();
  if (!versions_) versions_ = prefs_->ReadVersions(*logger_);
  // The saved list is searched with the running app version: a list saved with only 1.2.0 makes
  // this throw once the application is 1.3.0.
  const std::uint32_t version = versions_->GetBundleVersion(RemoteLoadingPath::GetAppVersion(), bundleName);
  CustomAssetBundleManifest manifest = prefs_->ReadManifest(bundleName, *logger_);
  if (auto loaded = FindAlreadyLoaded(bundleName, manifest.Hash())) {
    logger_->Log(bundleName + " with hash " + manifest.Hash() + " is already loaded");
    source.Dispose();
    co_return RemoteLoadResult(loaded, bundleName, version, LoadSourceType::AlreadyLoaded);
  }
  // Passing false makes the loader throw when the bundle is not in the local cache instead of
  // downloading it.
  RemoteLoadResult result = co_await assetBundleLoader_->Load(bundleName, version, manifest, false, token);
  source.Cancel();
  source.Dispose();
  co_return result;
}

engine::Task<std::string> RemoteLoadingService::LoadAssetBundleContent(std::shared_ptr<AssetBundle> bundle,
                                                                       std::string contentName) {
  try {
    // Unload marks a bundle destroyed while callers may still hold its pointer, so a non-null
    // pointer alone is not enough.
    if (!engine::IsAlive(bundle.get())) throw RemoteLoadingException("Can't load content from null asset bundle");
    RequireInitialized();
    engine::CancellationTokenSource source;
    std::string text = co_await contentLoader_->LoadContent(bundle, contentName, source.GetToken());
    source.Cancel();
    source.Dispose();
    co_return text;
  } catch (const std::exception& error) {
    framework::CustomDebug::LogWarning(error.what());
    throw;
  }
}

void RemoteLoadingService::ClearAssetBundleCache() {
  // Loaded bundles go first, so callers still holding one find it destroyed and a later load
  // cannot match it as already loaded.
  AssetBundle::UnloadAllAssetBundles();
  if (!AssetBundleCache::ClearCache()) framework::CustomDebug::LogWarning("The bundle cache could not be cleared");
}

void RemoteLoadingService::ClearVersionsAndManifestsCache() {
  RequireInitialized();
  prefs_->Clear();
}

}  // namespace quillmoor::settings
