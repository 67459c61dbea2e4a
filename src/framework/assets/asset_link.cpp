/*
 * Resolves a link to a path, derives from it whether the file is a resource or a streaming asset,
 * and loads it accordingly. Each path is worked out on first request and kept, with an empty
 * string meaning "not of this kind". The getters go through Load or LoadAsync, which leave the
 * result in one of two slots: an engine object or a download.
 */
#include "framework/assets/asset_link.h"

#include "engine/async/delay.h"
#include "engine/scene/game_object.h"
#include "framework/assets/guid_mapper.h"
#include "framework/assets/path_utils.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {

AssetLink AssetLink::FromPath(std::string path) {
  AssetLink link;
  // With the path already set, FullPath never consults the GUID, which stays empty.
  link.fullPath_ = std::move(path);
  return link;
}

const std::string& AssetLink::FullPath() {
  // An empty result is cached too, so the mapper is asked only once per link.
  if (!fullPath_) fullPath_ = GUIDMapper::GUIDToAssetPath(assetGUID_);
  return *fullPath_;
}

const std::string& AssetLink::Name() {
  if (!name_) {
    std::string cut = PathUtils::RemovePathExtension(FullPath());
    std::size_t slash = cut.find_last_of('/');
    name_ = slash == std::string::npos ? cut : cut.substr(slash + 1);
  }
  return *name_;
}

const std::string& AssetLink::ResourcePath() {
  if (!resourcePath_) {
    const std::string& full = FullPath();
    std::size_t at = full.find(RESOURCE_FOLDER);
    // The part after the first folder match is kept: "Assets/Resources/ui/icon.png" is cut to
    // "ui/icon.png" before the extension helper runs.
    resourcePath_ = at == std::string::npos ? std::string()
                                            : PathUtils::RemovePathExtension(full.substr(at + RESOURCE_FOLDER.size()));
  }
  return *resourcePath_;
}

const std::string& AssetLink::StreamingAssetPath() {
  if (!streamingAssetPath_) {
    const std::string& full = FullPath();
    std::size_t at = full.find(STREAMING_ASSETS_FOLDER);
    streamingAssetPath_ = at == std::string::npos
                              ? std::string()
                              : PathUtils::AppendPathComponent(Resources::GetStreamingAssetsFolder().generic_string(),
                                                               full.substr(at + STREAMING_ASSETS_FOLDER.size()));
  }
  return *streamingAssetPath_;
}

const std::string& AssetLink::CachedWWWStreamingAssetPath() {
  if (!cachedWWWStreamingAssetPath_) {
    const std::string& path = StreamingAssetPath();
    // The prefix helpers are skipped for an empty path, so empty still means there is no streaming
    // asset.
    cachedWWWStreamingAssetPath_ =
        path.empty() ? std::string() : PathUtils::AppendWwwJarPrefix(PathUtils::AppendWwwFilePrefix(path));
  }
  return *cachedWWWStreamingAssetPath_;
}

// Holding a pointer is not enough: an object the engine no longer reports as alive counts as
// unloaded, and Load fetches it again.
bool AssetLink::IsLoaded() const { return engine::IsAlive(loadedAsset_) || loadedWWW_.has_value(); }

void AssetLink::Take(WwwDownload download) {
  if (!download.error.empty()) {
    // A failed download leaves the slot empty, so the next Load tries again.
    CustomDebug::LogError("AssetLink Error WWW :: " + download.error);
    return;
  }
  loadedWWW_ = std::move(download);
}

void AssetLink::Load() {
  if (IsLoaded()) return;
  // Resources are tested first, so a path containing both folder names loads as a resource.
  if (IsResource()) {
    loadedAsset_ = Resources::Load(ResourcePath());
  } else if (IsStreamingAsset()) {
    Take(Resources::Download(CachedWWWStreamingAssetPath()));
  }
}

void AssetLink::LoadAsync(std::function<void()> callback) {
  if (IsLoaded() || (!IsResource() && !IsStreamingAsset())) return;
  pending_ = engine::NextFrame();
  // The continuation uses this link through its address, so the link must neither move nor be
  // destroyed before it runs. The callback follows even when Load fails.
  pending_.OnCompleted([this, callback = std::move(callback)] {
    pending_ = {};
    Load();
    if (callback) callback();
  });
}

bool AssetLink::Unload() {
  if (!IsLoaded()) return false;
  bool result = false;
  if (IsResource()) {
    result = dynamic_cast<engine::GameObject*>(loadedAsset_.get()) == nullptr;  // scene objects stay
  } else if (IsStreamingAsset()) {
    result = true;
  } else {
    // A link of neither kind returns before the resets and keeps what it holds.
    return false;
  }
  loadedAsset_.reset();
  loadedWWW_.reset();
  return result;
}

std::shared_ptr<engine::Object> AssetLink::Copy(const std::shared_ptr<engine::Object>& asset) {
  if (auto* object = dynamic_cast<engine::GameObject*>(asset.get())) return engine::Instantiate(*object);
  return asset;  // plain data has no separate copies
}

std::shared_ptr<engine::Object> AssetLink::GetAsset() {
  Load();
  return loadedAsset_;
}
std::shared_ptr<engine::Object> AssetLink::GetInstance() {
  auto asset = GetAsset();
  return asset ? Copy(asset) : nullptr;
}
const WwwDownload* AssetLink::GetWWW() {
  Load();
  return loadedWWW_ ? &*loadedWWW_ : nullptr;
}

void AssetLink::GetAssetAsync(std::function<void(std::shared_ptr<engine::Object>)> callback) {
  // A loaded link calls back before returning, with null if it holds a download. The callback must
  // not be empty on this path, as it is called unchecked.
  if (IsLoaded()) return callback(loadedAsset_);
  LoadAsync([this, callback] { callback(loadedAsset_); });
}
void AssetLink::GetInstanceAsync(std::function<void(std::shared_ptr<engine::Object>)> callback) {
  GetAssetAsync([callback](std::shared_ptr<engine::Object> asset) { callback(asset ? Copy(asset) : nullptr); });
}
void AssetLink::GetWWWAsync(std::function<void(const WwwDownload*)> callback) {
  if (IsLoaded()) return callback(loadedWWW_ ? &*loadedWWW_ : nullptr);
  LoadAsync([this, callback] { callback(loadedWWW_ ? &*loadedWWW_ : nullptr); });
}

}  // namespace quillmoor::framework
