/*
 * Gives typed and untyped access to an asset through a link and its loader. A typed request
 * travels down as a plain function pointer that tests the object's type, since a virtual method
 * cannot be a template. The loader returns its cached object if it passes or loads one, and the
 * template casts the result back to the requested type.
 */
#pragma once
// The game's asset link: a reference by GUID to a file of the resources folder, loaded on first
// use and cached until disposed. Distinct from the module framework::AssetLink.
// A link that cannot be loaded throws AssetLinkException (it never hands out an empty asset).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace quillmoor::foundation {

class AssetLinkException : public std::runtime_error {
 public:
  explicit AssetLinkException(const std::string& message) : std::runtime_error(message) {}
};

class AssetLinkLoaderBase {
 public:
  virtual ~AssetLinkLoaderBase() = default;
  // An override of GetObject in a derived loader hides this template, so typed calls go through a
  // base reference, as IAssetLink::GetAsset does.
  template <class T>
  std::shared_ptr<T> GetObject();
  virtual std::shared_ptr<engine::Object> GetObject() = 0;
  virtual void Dispose() = 0;

 protected:
  // The cached object when it is a T, else loads it as T; throws the incorrect-type error.
  virtual std::shared_ptr<engine::Object> GetObjectOfType(bool (*isType)(const engine::Object*)) = 0;
};

class ResourceAssetLinkLoader : public AssetLinkLoaderBase {
 public:
  static constexpr std::string_view RESOURCE_FOLDER_PREFIX = "Assets/Resources/";
  explicit ResourceAssetLinkLoader(const std::string& path);
  const std::string& GetResourceAssetPath() const noexcept { return resourceAssetPath_; }
  std::shared_ptr<engine::Object> GetObject() override;
  // Drops only the loader's own pointer: objects that callers still hold live on, and the next
  // request loads again.
  void Dispose() override { loadedObject_.reset(); }

 protected:
  std::shared_ptr<engine::Object> GetObjectOfType(bool (*isType)(const engine::Object*)) override;

 private:
  std::string resourceAssetPath_;
  std::shared_ptr<engine::Object> loadedObject_;
};

class StreamingAssetLinkLoader : public AssetLinkLoaderBase {
 public:
  static constexpr std::string_view STREAMING_ASSETS_FOLDER = "Assets/StreamingAssets/";
  explicit StreamingAssetLinkLoader(const std::string& path);
  const std::string& GetStreamingAssetPath() const noexcept { return streamingAssetPath_; }
  std::shared_ptr<engine::Object> GetObject() override;
  void Dispose() override {}

 protected:
  std::shared_ptr<engine::Object> GetObjectOfType(bool (*isType)(const engine::Object*)) override;

 private:
  std::string streamingAssetPath_;
};

template <class T>
std::shared_ptr<T> AssetLinkLoaderBase::GetObject() {
  // The lambda captures nothing, which lets it convert to a function pointer. GetObjectOfType
  // throws on a wrong type, so a mismatch does not reach the caller as a null from the cast below.
  auto object = GetObjectOfType([](const engine::Object* o) { return dynamic_cast<const T*>(o) != nullptr; });
  return std::dynamic_pointer_cast<T>(object);
}

class IAssetLink {
 public:
  virtual ~IAssetLink() = default;
  virtual const std::string& Name() = 0;
  virtual std::shared_ptr<engine::Object> GetAsset() = 0;
  template <class T>
  std::shared_ptr<T> GetAsset() {
    return GetLoader().template GetObject<T>();
  }
  virtual void Dispose() = 0;

 protected:
  virtual AssetLinkLoaderBase& GetLoader() = 0;
};

class AssetLink : public IAssetLink {
 public:
  AssetLink() = default;
  explicit AssetLink(std::string guid) : assetGUID_(std::move(guid)) {}
  // Same GUID, nothing loaded.
  AssetLink(const AssetLink& other) : assetGUID_(other.assetGUID_) {}
  // The copy constructor above also suppresses an implicit move, so moving from a link copies its
  // GUID and leaves the source's loader in place.
  AssetLink& operator=(const AssetLink&) = delete;

  const std::string& AssetGUID() const noexcept { return assetGUID_; }
  const std::string& Name() override;
  // This override hides the base template of the same name; the using declaration below makes
  // GetAsset<T>() callable on an AssetLink again.
  std::shared_ptr<engine::Object> GetAsset() override { return GetLoader().GetObject(); }
  using IAssetLink::GetAsset;
  void Dispose() override;

 protected:
  AssetLinkLoaderBase& GetLoader() override;

 private:
  std::string assetGUID_;
  std::unique_ptr<AssetLinkLoaderBase> loader_;
  // Unset until Name() is first called. It survives Dispose, as it depends only on the GUID.
  std::optional<std::string> name_;
};

class AssetLinkExtension {
 public:
  template <class T, class Links>
  static std::vector<std::shared_ptr<T>> GetAssets(const Links& links) {
    std::vector<std::shared_ptr<T>> assets;
    // Results keep the order of `links`. The first link that throws ends the call and discards the
    // vector, but links loaded before it keep their cached assets.
    for (const auto& link : links) assets.push_back(link->template GetAsset<T>());
    return assets;
  }
  template <class Links>
  static void UnloadAssets(const Links& links) {
    // The container is const, yet its elements act as pointers, so the links themselves can still
    // be disposed; none may be null.
    for (const auto& link : links) link->Dispose();
  }
};

}  // namespace quillmoor::foundation
