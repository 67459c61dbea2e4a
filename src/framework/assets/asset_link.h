/*
 * Defines the loading contract for assets and a GUID-based link that implements it with lazy path
 * lookup. The kind tests, loading and getters all depend on the derived paths, so even a simple
 * query may fill a cache and is therefore not const. Synchronous getters load on demand, and their
 * asynchronous counterparts deliver through a callback.
 */
#pragma once
// The module asset link: a reference by GUID to a file of the resources or the streaming
// assets, loaded at once or in the background. Distinct from the game's foundation::AssetLink.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "framework/assets/resources.h"

namespace quillmoor::framework {

class Asset {
 public:
  virtual ~Asset() = default;
  // Unload is virtual, so this releases whatever the derived class holds. The destructor does not
  // call it.
  virtual void Dispose() { Unload(); }
  virtual bool IsLoaded() const = 0;
  virtual void Load() = 0;
  virtual void LoadAsync(std::function<void()> callback) = 0;
  virtual bool Unload() = 0;
  // Returns the same object, not a new one, so the caller gains no ownership.
  virtual Asset* Copy() { return this; }
};

class AssetLink : public Asset {
 public:
  static constexpr std::string_view RESOURCE_FOLDER = "Resources/";
  static constexpr std::string_view STREAMING_ASSETS_FOLDER = "StreamingAssets/";

  AssetLink() = default;
  explicit AssetLink(std::string guid) : assetGUID_(std::move(guid)) {}
  static AssetLink FromPath(std::string path);

  // Ignores its argument here; a derived class can override it.
  virtual void SetAsset(const std::shared_ptr<engine::Object>& asset) { (void)asset; }
  const std::string& GetAssetGUID() const noexcept { return assetGUID_; }

  const std::string& FullPath();
  bool IsAssetExists() { return !FullPath().empty(); }
  const std::string& Name();
  const std::string& ResourcePath();
  bool IsResource() { return !ResourcePath().empty(); }
  const std::string& StreamingAssetPath();
  bool IsStreamingAsset() { return !StreamingAssetPath().empty(); }
  const std::string& CachedWWWStreamingAssetPath();

  bool IsLoaded() const override;
  void Load() override;
  // Finishes on a later frame; does nothing (no callback) when loaded or not loadable.
  void LoadAsync(std::function<void()> callback) override;
  bool Unload() override;

  std::shared_ptr<engine::Object> GetAsset();
  void GetAssetAsync(std::function<void(std::shared_ptr<engine::Object>)> callback);
  std::shared_ptr<engine::Object> GetInstance();
  void GetInstanceAsync(std::function<void(std::shared_ptr<engine::Object>)> callback);
  // Points into this link, so the pointer is valid only until Unload or the link's end; null when
  // there is no download.
  const WwwDownload* GetWWW();
  void GetWWWAsync(std::function<void(const WwwDownload*)> callback);

 private:
  // Static and with a parameter, so it does not override Asset::Copy but hides it for calls
  // through an AssetLink.
  static std::shared_ptr<engine::Object> Copy(const std::shared_ptr<engine::Object>& asset);
  void Take(WwwDownload download);

  std::string assetGUID_;
  // No value means not yet worked out; an empty string is a finished answer. Unload leaves these
  // alone.
  std::optional<std::string> fullPath_, resourcePath_, name_, streamingAssetPath_, cachedWWWStreamingAssetPath_;
  std::shared_ptr<engine::Object> loadedAsset_;
  std::optional<WwwDownload> loadedWWW_;
  engine::Task<void> pending_;
};

}  // namespace quillmoor::framework
