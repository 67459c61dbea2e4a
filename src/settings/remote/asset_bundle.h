#pragma once
// Settings bundles and their local cache.
//
// A bundle file is a JSON object of named text assets: {"assets": {"TankConfigs": "<text>", ...}}.
// Its content is data only; nothing in it is ever run. A loaded bundle keeps the 128-bit hash it
// was requested with (the manifest's "hash"); loading twice under the same name is refused
// while the first copy is loaded, as the engine's bundles are.
//
// The cache is a folder of bundle files named "<md5 of the address>_<hash>.bundle", so outside
// text never reaches a file name. Main thread only, except where said.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"

namespace quillmoor::settings {

class AssetBundle : public engine::Object {
 public:
  AssetBundle(std::string name, std::string hash, std::map<std::string, std::string> assets);

  // The bundle's content hash as 32 lower-case hex digits.
  const std::string& GetHash() const noexcept { return hash_; }
  bool Contains(std::string_view assetName) const;
  // The named text; nothing when absent or once unloaded.
  std::optional<std::string> LoadAsset(std::string_view assetName) const;
  std::vector<std::string> GetAllAssetNames() const;
  // Drops the texts and marks the bundle destroyed; it leaves the loaded list.
  void Unload();

  // Reads a bundle file's bytes. Throws RemoteLoadingException when it is not a bundle.
  static std::map<std::string, std::string> ParseAssets(std::string_view bytes);
  // Builds the bytes of a bundle file (tools and tests).
  static std::string Serialize(const std::map<std::string, std::string>& assets);

  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles();

 private:
  friend class AssetBundleCache;
  static void AddLoaded(const std::shared_ptr<AssetBundle>& bundle);

  std::string hash_;
  std::map<std::string, std::string> assets_;
};

// Result of a bundle request: the bundle, or the error text of a failed one.
struct AssetBundleRequestResult {
  std::shared_ptr<AssetBundle> bundle;
  std::string error;
};

// The local bundle cache. The folder is <data folder>/bundle_cache unless set.
class AssetBundleCache {
 public:
  static void SetDirectory(std::filesystem::path directory);
  static std::filesystem::path GetDirectory();

  // `hash` is 32 hex digits (any case); anything else throws RemoteLoadingException.
  static std::string NormalizeHash(std::string_view hash);
  // The cache file of an address and hash (hash checked as NormalizeHash does).
  static std::filesystem::path CacheFilePath(std::string_view url, std::string_view hash);
  static bool IsVersionCached(std::string_view url, std::string_view hash);

  // Serves the bundle from the cache when it holds (url, hash), else downloads it; either way
  // bytes whose CRC differs from `crc` or that do not parse are refused (a cached file that
  // fails is deleted). A download that passes is stored in the cache, then loaded. The task
  // never fails: a failure is the result's error text. Polled once per frame.
  static engine::Task<AssetBundleRequestResult> Request(std::string bundleName, std::string url, std::string hash,
                                                        std::uint32_t crc, double timeoutSeconds);

  // Deletes every cached bundle file. True when the cache is empty afterwards.
  static bool ClearCache();
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::AssetBundle, "Quillmoor.Settings", "AssetBundle");
