/*
 * Resolves a link in stages: the link maps its GUID to an asset path, the loader trims that to a
 * resource path, and the object is loaded and cached on first request. The loader is built only
 * when needed and dropped on disposal, so a later request starts again from the GUID. Streaming
 * loaders keep a trimmed path but refuse to load.
 */
#include "foundation/assets/asset_link.h"

#include <stdexcept>

#include "framework/assets/guid_mapper.h"
#include "framework/assets/path_utils.h"
#include "framework/assets/resources.h"

namespace quillmoor::foundation {
namespace {

// The search restarts after each erase, so `folder` must not be empty or the loop would never end.
// "Assets/Resources/Icons/sword.png" becomes "Icons/sword"; the dot in "v1.2/sword" stays because
// it lies before the last slash.
std::string RemoveAllAndExtension(std::string path, std::string_view folder) {
  for (std::size_t at; (at = path.find(folder)) != std::string::npos;) path.erase(at, folder.size());
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
  return path;
}

}  // namespace

ResourceAssetLinkLoader::ResourceAssetLinkLoader(const std::string& path)
    : resourceAssetPath_(RemoveAllAndExtension(path, RESOURCE_FOLDER_PREFIX)) {}

std::shared_ptr<engine::Object> ResourceAssetLinkLoader::GetObject() {
  if (loadedObject_) return loadedObject_;
  loadedObject_ = framework::Resources::Load(resourceAssetPath_);
  if (!loadedObject_) throw AssetLinkException("Asset not found (path: '" + resourceAssetPath_ + "')");
  return loadedObject_;
}

std::shared_ptr<engine::Object> ResourceAssetLinkLoader::GetObjectOfType(bool (*isType)(const engine::Object*)) {
  if (loadedObject_ && isType(loadedObject_.get())) return loadedObject_;
  auto object = framework::Resources::Load(resourceAssetPath_);
  if (!object || !isType(object.get())) {
    throw AssetLinkException("Asset not found or has incorrect type (path: '" + resourceAssetPath_ + "')");
  }
  // Assigned only after the type check, so a failed typed load leaves an earlier cached object in
  // place.
  loadedObject_ = std::move(object);
  return loadedObject_;
}

StreamingAssetLinkLoader::StreamingAssetLinkLoader(const std::string& path)
    : streamingAssetPath_(RemoveAllAndExtension(path, STREAMING_ASSETS_FOLDER)) {}

std::shared_ptr<engine::Object> StreamingAssetLinkLoader::GetObject() {
  throw std::logic_error("Streaming asset links are not implemented.");
}
std::shared_ptr<engine::Object> StreamingAssetLinkLoader::GetObjectOfType(bool (*)(const engine::Object*)) {
  throw std::logic_error("Streaming asset links are not implemented.");
}

const std::string& AssetLink::Name() {
  if (!name_) {
    std::string path = framework::GUIDMapper::GUIDToAssetPath(assetGUID_);
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // The erased part lies behind `slash`, so that index stays valid for the substr below:
    // "Assets/Resources/sword.v2.png" gives "sword.v2".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return *name_;
}

AssetLinkLoaderBase& AssetLink::GetLoader() {
  if (!loader_) loader_ = std::make_unique<ResourceAssetLinkLoader>(framework::GUIDMapper::GUIDToAssetPath(assetGUID_));
  return *loader_;
}

void AssetLink::Dispose() {
  if (loader_) loader_->Dispose();
  loader_.reset();
}

}  // namespace quillmoor::foundation
