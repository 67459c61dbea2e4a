/*
 * Fetches the versions list, a manifest or a bundle, and reads a text out of a loaded bundle. The
 * versions and manifest loaders each build an address, poll an HTTP request once per frame, check
 * its result and parse the body; the bundle loader hands the transfer and checks to
 * AssetBundleCache and polls its task the same way. Failed requests and unusable answers leave as
 * RemoteLoadingException. The loaders keep only their settings and logger, so one load leaves no
 * state in them for the next.
 */
#include "settings/remote/remote_request_loaders.h"

#include <nlohmann/json.hpp>

#include "engine/async/delay.h"
#include "engine/core/format.h"
#include "settings/remote/remote_loading_path.h"

namespace quillmoor::settings {

namespace {

// Polls once per frame until done; the request is disposed when this ends either way.
engine::Task<void> WaitForRequest(engine::HttpRequest& request, engine::CancellationToken token) {
  // A request that is already done costs no frame. The token is looked at after each delay, so a
  // cancel takes effect on a later frame, not at once. The request is held by reference, so the
  // caller must keep it alive until this task ends.
  while (!request.IsDone()) {
    co_await engine::DelayFrames(1);
    token.ThrowIfCancellationRequested();
  }
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

bool WebRequestExtension::IsResultValid(const engine::HttpRequest* request) {
  // The order matters: the null test guards the calls after it, and an unfinished request counts
  // as invalid.
  return request != nullptr && request->IsDone() && request->IsSuccess();
}

RemoteVersionsLoader::RemoteVersionsLoader(std::string baseUrl, std::shared_ptr<foundation::ICustomLogger> logger,
                                           double timeoutSeconds)
    : logger_(std::move(logger)), baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {}

std::string RemoteVersionsLoader::ConstructUrl() const { return RemoteLoadingPath::GetUrlForVersions(baseUrl_); }

engine::Task<VersionsContainer> RemoteVersionsLoader::LoadVersions(engine::CancellationToken token) {
  const std::string url = ConstructUrl();
  logger_->Log("Started loading versions json. url: " + url);
  auto request = engine::HttpRequest::Get(url, {.timeoutSeconds = timeoutSeconds_});
  co_await WaitForRequest(*request, token);
  if (!WebRequestExtension::IsResultValid(request.get())) {
    throw RemoteLoadingException("Versions loading error: " + request->GetError());
  }
  // The text is copied out before the reset below destroys the request that supplied it.
  const std::string text = request->GetBodyText();
  request.reset();
  logger_->Log("Versions loaded, trying to parse. result: " + text);
  std::optional<VersionsContainer> versions;
  try {
    // Both malformed JSON and a list of the wrong shape throw from here; the catch turns them into
    // the exception type used for other remote failures.
    versions = VersionsContainer::Parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw RemoteLoadingException(engine::Format("Versions parsing error : {0}", error.what()));
  }
  // Reached for valid JSON that is not an object, such as null or [].
  if (!versions) throw RemoteLoadingException("Versions parsing error : the answer is not an object");
  co_return *versions;
}

RemoteManifestLoader::RemoteManifestLoader(std::string baseUrl, std::shared_ptr<foundation::ICustomLogger> logger,
                                           double timeoutSeconds)
    : logger_(std::move(logger)), baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {}

std::string RemoteManifestLoader::ConstructUrl(const std::string& bundleName, std::uint32_t version) const {
  return RemoteLoadingPath::GetUrlForManifest(baseUrl_, bundleName, version);
}

// The name is taken by value because the coroutine outlives the call expression: it is used again
// after the wait, when a caller's temporary could be gone.
engine::Task<CustomAssetBundleManifest> RemoteManifestLoader::LoadManifest(std::string bundleName,
                                                                           std::uint32_t version,
                                                                           engine::CancellationToken token) {
  const std::string url = ConstructUrl(bundleName, version);
  logger_->Log("Started loading manifest for " + bundleName + ". url: " + url);
  auto request = engine::HttpRequest::Get(url, {.timeoutSeconds = timeoutSeconds_});
  co_await WaitForRequest(*request, token);
  if (!WebRequestExtension::IsResultValid(request.get())) {
    throw RemoteLoadingException(
        engine::Format("Manifest for {0}-{1} loading error: {2}", bundleName, version, request->GetError()));
  }
  const std::string text = request->GetBodyText();
  // The request is no longer needed once its text is copied, so it is released before parsing.
  request.reset();
  logger_->Log(engine::Format("Manifest for {0}-{1} loaded, trying to parse. result: {2}", bundleName, version, text));
  std::optional<CustomAssetBundleManifest> manifest;
  try {
    manifest = CustomAssetBundleManifest::Parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw RemoteLoadingException(
        engine::Format("Manifest for {0}-{1} parsing error : {2}", bundleName, version, error.what()));
  }
  if (!manifest) {
    throw RemoteLoadingException(
        engine::Format("Manifest for {0}-{1} parsing error : the answer is not an object", bundleName, version));
  }
  // Refused before it is saved: without a CRC the bundle's bytes could not be checked.
  if (!manifest->CrcJson) {
    throw RemoteLoadingException(engine::Format("Manifest for {0}-{1} has no crc", bundleName, version));
  }
  co_return *manifest;
}

RemoteAssetBundleLoader::RemoteAssetBundleLoader(std::string baseUrl, std::shared_ptr<foundation::ICustomLogger> logger,
                                                 double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), logger_(std::move(logger)), timeoutSeconds_(timeoutSeconds) {}

std::string RemoteAssetBundleLoader::ConstructUrl(const std::string& bundleName, std::uint32_t version) const {
  return RemoteLoadingPath::GetUrlForBundle(baseUrl_, bundleName, version);
}

engine::Task<RemoteLoadResult> RemoteAssetBundleLoader::Load(std::string bundleName, std::uint32_t version,
                                                             CustomAssetBundleManifest manifest, bool useRemoteCdn,
                                                             engine::CancellationToken token) {
  // Crc and Hash throw when unset and NormalizeHash throws on a malformed hash, so a bad manifest
  // fails before the cache or the network is touched.
  const std::uint32_t crc = manifest.Crc();
  const std::string hash = AssetBundleCache::NormalizeHash(manifest.Hash());
  const std::string url = ConstructUrl(bundleName, version);
  // Read before the request starts, because a successful download also fills the cache and a later
  // check would be true either way; the source reported at the end rests on this value. The cache
  // file depends on the address as well as the hash, so a file stored for tanks-7 is not found for
  // tanks-8.
  const bool cached = AssetBundleCache::IsVersionCached(url, hash);
  logger_->Log(engine::Format(
      "Started loading bundle {0} (useCdn={1}). url: {2}, version: {3}, crc: {4}, hash: {5}, isCached:{6}", bundleName,
      BoolText(useRemoteCdn), url, version, crc, hash, BoolText(cached)));
  // Cache-only loads stop here when the file is absent, since Request would otherwise download it.
  // With useRemoteCdn true, a cached bundle is still served from the cache and only an uncached
  // one is downloaded.
  if (!useRemoteCdn && !cached) {
    throw RemoteLoadingException(engine::Format("Asset bundle {0}-{1} is not cached", bundleName, version));
  }
  auto request = AssetBundleCache::Request(bundleName, url, hash, crc, timeoutSeconds_);
  // Request has its own time-out but is not given the token, so cancellation is noticed only by
  // this loop.
  while (!request.IsCompleted()) {
    co_await engine::DelayFrames(1);
    token.ThrowIfCancellationRequested();
  }
  AssetBundleRequestResult loaded = request.Result();
  // Request reports failure as text instead of throwing, so a null bundle is the sign of failure
  // and its text becomes the exception's message.
  if (!loaded.bundle) {
    throw RemoteLoadingException(
        engine::Format("Couldn't load {0}-{1}. Error: {2}", bundleName, version, loaded.error));
  }
  logger_->Log("Bundle loaded. Result: " + loaded.bundle->GetName());
  co_return RemoteLoadResult(loaded.bundle, bundleName, version,
                             cached ? LoadSourceType::CacheLoad : LoadSourceType::CdnDownload);
}

// Nothing is awaited here: the token is checked once at the start and the text is then looked up
// directly.
engine::Task<std::string> AssetBundleContentLoader::LoadContent(std::shared_ptr<AssetBundle> bundle,
                                                                std::string contentName,
                                                                engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  std::optional<std::string> text = bundle ? bundle->LoadAsset(contentName) : std::nullopt;
  // A null bundle, an unloaded one and an unknown name all end here. The optional is tested, not
  // the text, so an asset that is present but empty is returned as an empty string. For a null
  // bundle the name part stays blank, as in "Content /TankConfigs is null".
  if (!text) {
    throw RemoteLoadingException("Content " + (bundle ? bundle->GetName() : std::string()) + "/" + contentName +
                                 " is null");
  }
  co_return *text;
}

}  // namespace quillmoor::settings
