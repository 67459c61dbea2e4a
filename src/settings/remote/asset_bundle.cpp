/*
 * Fetches settings bundles, JSON texts of named asset strings, and keeps them in memory and in a
 * disk cache. A request checks its hash, refuses a name that is already loaded, then takes the
 * bytes from the cache file or over HTTP; both routes pass the same CRC and format check before a
 * bundle is built. Downloaded bytes reach the cache before the bundle is handed out. Loaded
 * bundles sit in one process-wide list of weak references, shared by the name check, the listing
 * and the unload calls.
 */
#include "settings/remote/asset_bundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/async/delay.h"
#include "engine/core/content.h"
#include "engine/net/http_request.h"
#include "engine/storage/preferences_store.h"
#include "engine/text/hashes.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/remote/remote_loading_types.h"

namespace quillmoor::settings {

namespace {

// The weak entries do not keep bundles alive: once the last outside shared_ptr goes, the bundle
// stops counting as loaded, even without Unload.
std::vector<std::weak_ptr<AssetBundle>>& Loaded() {
  static std::vector<std::weak_ptr<AssetBundle>> loaded;
  return loaded;
}

std::filesystem::path& CacheDirectoryOverride() {
  static std::filesystem::path directory;
  return directory;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through a temporary file and a rename, so a crash never leaves half a bundle.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code error;
  // A failure here is not examined on its own; without the directory, opening the temporary file
  // below fails.
  std::filesystem::create_directories(path.parent_path(), error);
  // The temporary file sits beside its target, so the rename stays within one directory.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    // The inner block ends the stream's life, so the file is closed before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

std::string FindLoadedConflict(const std::string& name) {
  for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
    if (bundle->GetName() == name) {
      return "Cannot load bundle " + name + ": a bundle with the same name is already loaded";
    }
  }
  return {};
}

}  // namespace

AssetBundle::AssetBundle(std::string name, std::string hash, std::map<std::string, std::string> assets)
    : engine::Object(std::move(name)), hash_(std::move(hash)), assets_(std::move(assets)) {}

bool AssetBundle::Contains(std::string_view assetName) const {
  return !IsDestroyed() && assets_.find(std::string(assetName)) != assets_.end();
}

std::optional<std::string> AssetBundle::LoadAsset(std::string_view assetName) const {
  if (IsDestroyed()) return std::nullopt;
  const auto it = assets_.find(std::string(assetName));
  if (it == assets_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (IsDestroyed()) return names;
  for (const auto& [name, text] : assets_) names.push_back(name);
  return names;
}

// Other holders may keep their shared_ptr after this, but the bundle then acts as empty: Contains
// gives false and LoadAsset no value. Expired entries are swept from the list in the same pass.
void AssetBundle::Unload() {
  assets_.clear();
  MarkDestroyed();
  auto& loaded = Loaded();
  std::erase_if(loaded, [this](const std::weak_ptr<AssetBundle>& entry) {
    auto bundle = entry.lock();
    return !bundle || bundle.get() == this;
  });
}

std::map<std::string, std::string> AssetBundle::ParseAssets(std::string_view bytes) {
  try {
    const nlohmann::json json = engine::ParseContentJson(bytes, "settings bundle");
    if (!json.is_object() || !json.contains("assets") || !json["assets"].is_object()) {
      throw RemoteLoadingException("Not a settings bundle: no \"assets\" object");
    }
    // A value that is not a string makes this conversion throw, so {"assets":{"a":1}} is rejected
    // as a whole by the handler below.
    return json["assets"].get<std::map<std::string, std::string>>();
  } catch (const engine::ContentError& error) {
    throw RemoteLoadingException("Not a settings bundle: " + error.GetMessage());
  } catch (const nlohmann::json::exception& error) {
    throw RemoteLoadingException(std::string("Not a settings bundle: ") + error.what());
  }
}

std::string AssetBundle::Serialize(const std::map<std::string, std::string>& assets) {
  // The nested pair makes the library build an object: an asset a with text x becomes
  // {"assets":{"a":"x"}}, the shape ParseAssets requires. dump throws on text that is not valid
  // UTF-8.
  return nlohmann::json{{"assets", assets}}.dump();
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<std::shared_ptr<AssetBundle>> bundles;
  for (const auto& entry : Loaded()) {
    if (auto bundle = entry.lock(); bundle && !bundle->IsDestroyed()) bundles.push_back(std::move(bundle));
  }
  return bundles;
}

void AssetBundle::UnloadAllAssetBundles() {
  // The loop walks a separate vector of shared_ptrs, so Unload can erase from the list and each
  // bundle stays alive during its own call.
  for (const auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload();
  Loaded().clear();
}

void AssetBundle::AddLoaded(const std::shared_ptr<AssetBundle>& bundle) { Loaded().push_back(bundle); }

void AssetBundleCache::SetDirectory(std::filesystem::path directory) {
  CacheDirectoryOverride() = std::move(directory);
}

std::filesystem::path AssetBundleCache::GetDirectory() {
  // Setting an empty path removes the override and brings back the choice below.
  if (!CacheDirectoryOverride().empty()) return CacheDirectoryOverride();
  // Next to the saved state when the store is on disk, else in the default data folder.
  std::filesystem::path data = framework::CustomPlayerPrefs::Store().GetFilePath().parent_path();
  if (data.empty()) data = engine::DefaultDataDirectory();
  if (data.empty()) data = std::filesystem::temp_directory_path() / "quillmoor";
  return data / "bundle_cache";
}

std::string AssetBundleCache::NormalizeHash(std::string_view hash) {
  // The hash becomes part of a file name, so it must be exactly 32 hex digits. Decoding and
  // encoding it again gives hashes with equal bytes one spelling and thus one cache file. The
  // error text quotes at most 64 characters.
  const auto bytes = engine::FromHex(hash);
  if (hash.size() != 32 || !bytes) {
    throw RemoteLoadingException("Invalid bundle hash '" + std::string(hash.substr(0, 64)) + "'");
  }
  return engine::ToHex(*bytes);
}

std::filesystem::path AssetBundleCache::CacheFilePath(std::string_view url, std::string_view hash) {
  // Hashing the URL keeps its slashes and other characters out of the file name. The same URL with
  // a new bundle hash gets a new file and does not replace the earlier one.
  return GetDirectory() / (engine::Md5Hex(url) + "_" + NormalizeHash(hash) + ".bundle");
}

bool AssetBundleCache::IsVersionCached(std::string_view url, std::string_view hash) {
  std::error_code error;
  // A file system error counts as not cached, but a malformed hash still throws from
  // CacheFilePath.
  return std::filesystem::is_regular_file(CacheFilePath(url, hash), error);
}

// The strings are taken by value because the coroutine suspends while downloading, when a caller's
// own strings may already be gone.
engine::Task<AssetBundleRequestResult> AssetBundleCache::Request(std::string bundleName, std::string url,
                                                                 std::string hash, std::uint32_t crc,
                                                                 double timeoutSeconds) {
  AssetBundleRequestResult result;
  std::filesystem::path file;
  std::string normalizedHash;
  try {
    normalizedHash = NormalizeHash(hash);
    file = CacheFilePath(url, normalizedHash);
  } catch (const std::exception& error) {
    result.error = error.what();
    co_return result;
  }
  if (std::string conflict = FindLoadedConflict(bundleName); !conflict.empty()) {
    result.error = conflict;
    co_return result;
  }

  // The bytes' CRC and format; empty when they pass.
  auto check = [&](const std::string& data) -> std::string {
    // The CRC comes before parsing, so altered bytes are reported as a mismatch and not as a JSON
    // error. A crc of 0 is compared like any other value and does not turn the check off.
    const std::uint32_t actual = engine::Crc32(data);
    if (actual != crc) {
      return "CRC Mismatch. Provided " + std::to_string(crc) + ", calculated " + std::to_string(actual) +
             " from data. Will not load AssetBundle '" + bundleName + "'";
    }
    try {
      (void)AssetBundle::ParseAssets(data);
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  };

  std::optional<std::string> bytes;
  if (IsVersionCached(url, normalizedHash)) {
    bytes = ReadFile(file);
    std::string failure = bytes ? check(*bytes) : "cannot read it";
    if (!failure.empty()) {
      // A damaged cache file would fail every later start too.
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      // This call fails without trying a download. Once the file is gone, the next request for it
      // takes the download branch.
      result.error = "The cached bundle " + bundleName + " was deleted: " + failure;
      co_return result;
    }
  } else {
    engine::HttpRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    // The request is polled once per frame, and the wait below is the only co_await in this
    // function.
    auto request = engine::HttpRequest::Get(url, options);
    while (!request->IsDone()) co_await engine::DelayFrames(1);
    if (!request->IsSuccess()) {
      result.error = request->GetError();
      co_return result;
    }
    bytes = request->GetBodyText();
    // Checked before caching, so the cache never holds a file that cannot load.
    if (std::string failure = check(*bytes); !failure.empty()) {
      result.error = failure;
      co_return result;
    }
    // A bundle that cannot be cached is not loaded either, even though its bytes passed the check.
    if (!WriteFileAtomically(file, *bytes)) {
      result.error = "Cannot write the bundle cache file for " + bundleName;
      co_return result;
    }
  }
  try {
    // The check above discarded its parsed assets, so the bytes are parsed again here. Both
    // branches leave bytes set by this point.
    auto bundle = std::make_shared<AssetBundle>(bundleName, normalizedHash, AssetBundle::ParseAssets(*bytes));
    AssetBundle::AddLoaded(bundle);
    // The result now holds the strong reference; a caller that drops it loses the bundle from the
    // loaded list as well.
    result.bundle = std::move(bundle);
  } catch (const std::exception& error) {
    result.error = error.what();
  }
  co_return result;
}

bool AssetBundleCache::ClearCache() {
  std::error_code error;
  const std::filesystem::path directory = GetDirectory();
  // A directory that does not exist counts as cleared.
  if (!std::filesystem::exists(directory, error)) return true;
  bool ok = true;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    // An interrupted write can leave a name ending in ".bundle.tmp", whose extension is ".tmp".
    // Files with other extensions stay, and bundles already loaded keep their assets in memory.
    if (entry.path().extension() == ".bundle" || entry.path().extension() == ".tmp") {
      std::filesystem::remove(entry.path(), error);
      // The next remove overwrites error, so ok remembers that an earlier one failed.
      if (error) ok = false;
    }
  }
  return ok && !error;
}

}  // namespace quillmoor::settings
