#pragma once
// Asset-reference operations that reach the registered assets loader (CachedServices); each fails
// with std::logic_error (as a failed task, or thrown for the synchronous forms) while no loader
// is registered.

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/game_object.h"
#include "foundation/assets/i_assets_loader.h"

namespace quillmoor::foundation {

class AssetReferenceExtension {
 public:
  template <class T>
  static engine::Task<std::shared_ptr<T>> LoadAssetAsync(const AssetReference& reference) {
    auto loader = Loader();
    if (!loader) return Missing<std::shared_ptr<T>>();
    return loader->template LoadAssetAsync<T>(reference);
  }
  template <class T>
  static engine::Task<std::shared_ptr<T>> LoadAssetAsync(const AssetReference& reference,
                                                         engine::CancellationToken token) {
    auto loader = Loader();
    if (!loader) return Missing<std::shared_ptr<T>>();
    return loader->template LoadAssetAsync<T>(reference, std::move(token));
  }
  static engine::Task<std::shared_ptr<engine::GameObject>> LoadTemplateAssetAsync(
      const AssetReferenceGameObject& reference, engine::CancellationToken token) {
    return LoadAssetAsync<engine::GameObject>(reference, std::move(token));
  }
  template <class T>
  static std::shared_ptr<T> LoadAssetSync(const AssetReference& reference) {
    return RequireLoader()->template LoadAssetSync<T>(reference);
  }
  static std::shared_ptr<engine::GameObject> LoadTemplateAssetSync(const AssetReferenceGameObject& reference) {
    return LoadAssetSync<engine::GameObject>(reference);
  }
  template <class T>
  static engine::Task<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(const std::vector<AssetReference>& references,
                                                                       engine::CancellationToken token) {
    auto loader = Loader();
    if (!loader) return Missing<std::vector<std::shared_ptr<T>>>();
    return loader->template LoadAssetsAsync<T>(references, std::move(token));
  }
  static void UnloadAsset(const AssetReference& reference) { RequireLoader()->UnloadAsset(reference); }
  static void UnloadAssets(const std::vector<AssetReference>& references) { RequireLoader()->UnloadAssets(references); }

  // With a cancelled source: cancels and disposes it safely, and releases the reference only
  // when it still holds a finished load (a cancelled load through the loader has released its
  // asset already; a pending one releases itself when it ends). Otherwise UnloadAsset.
  static void UnloadAssetSafe(const AssetReference& reference,
                              const std::shared_ptr<engine::CancellationTokenSource>& source);
  static void UnloadAssetsSafe(const std::vector<AssetReference>& references,
                               const std::shared_ptr<engine::CancellationTokenSource>& source);

  // A new reference to the same asset that holds nothing (plain, typed or template).
  static AssetReference CloneNotLoaded(const AssetReference& source) { return source.CloneNotLoaded(); }
  template <class T>
  static AssetReferenceT<T> CloneNotLoaded(const AssetReferenceT<T>& source) {
    return source.CloneNotLoaded();
  }

 private:
  static std::shared_ptr<IAssetsLoader> Loader();
  static std::shared_ptr<IAssetsLoader> RequireLoader();
  template <class R>
  static engine::Task<R> Missing() {
    return engine::Task<R>::FromException(std::make_exception_ptr(std::logic_error(kNoLoader)));
  }
  static constexpr const char* kNoLoader = "No assets loader is registered.";
};

}  // namespace quillmoor::foundation
