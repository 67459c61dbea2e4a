#pragma once
// The assets loader service: loads and releases asset references (asynchronously with
// cancellation, or synchronously), loads and unloads scenes, and gives out the registries of
// its settings asset. Every load must be matched by a release through the same reference; a
// load that is cancelled or fails releases what it did load. Main thread only.

#include <memory>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/core/type_id.h"
#include "engine/scene/scene_manager.h"
#include "foundation/assets/asset_reference.h"

namespace quillmoor::foundation {

class AssetsStorage;

// How a scene is loaded. The engine loads scenes synchronously, so only the mode has an effect.
struct LoadingScenePreferences {
  engine::LoadSceneMode LoadMode = engine::LoadSceneMode::Single;
  bool ActivateOnLoad = true;
  std::int32_t LoadingPriority = 100;
};

class IAssetsLoader {
 public:
  virtual ~IAssetsLoader() = default;

  virtual std::shared_ptr<AssetsStorage> Storage() const = 0;

  // Untyped forms: `check` accepts the asset as the requested type (null accepts any); an asset
  // of another type comes back as null, as a missing one does.
  virtual engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(const AssetReference& reference,
                                                                       AssetTypeCheck check,
                                                                       engine::CancellationToken token) = 0;
  virtual engine::Task<std::vector<std::shared_ptr<engine::Object>>> LoadAssetsAsync(
      const std::vector<AssetReference>& references, AssetTypeCheck check, engine::CancellationToken token) = 0;
  virtual engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(const AssetReference& reference,
                                                                       AssetTypeCheck check) = 0;
  virtual std::shared_ptr<engine::Object> LoadAssetSync(const AssetReference& reference, AssetTypeCheck check) = 0;

  virtual void UnloadAsset(const AssetReference& reference) = 0;
  virtual void UnloadAssets(const std::vector<AssetReference>& references) = 0;

  virtual engine::Task<std::shared_ptr<engine::Scene>> LoadSceneAsync(const AssetReference& reference,
                                                                      const LoadingScenePreferences& preferences,
                                                                      engine::CancellationToken token) = 0;
  virtual engine::Task<std::shared_ptr<engine::Scene>> LoadSceneAsync(const AssetReference& reference,
                                                                      const LoadingScenePreferences& preferences) = 0;
  virtual engine::Task<void> UnloadSceneAsync(const AssetReference& reference, engine::CancellationToken token) = 0;
  virtual engine::Task<void> UnloadSceneAsync(const AssetReference& reference) = 0;

  // Typed forms.
  template <class T>
  engine::Task<std::shared_ptr<T>> LoadAssetAsync(const AssetReference& reference, engine::CancellationToken token) {
    return Cast<T>(LoadAssetAsync(reference, &IsAssetOfType<T>, std::move(token)));
  }
  template <class T>
  engine::Task<std::shared_ptr<T>> LoadAssetAsync(const AssetReference& reference) {
    return Cast<T>(LoadAssetAsync(reference, &IsAssetOfType<T>));
  }
  template <class T>
  engine::Task<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(const std::vector<AssetReference>& references,
                                                                engine::CancellationToken token) {
    return CastAll<T>(LoadAssetsAsync(references, &IsAssetOfType<T>, std::move(token)));
  }
  template <class T>
  std::shared_ptr<T> LoadAssetSync(const AssetReference& reference) {
    return std::dynamic_pointer_cast<T>(LoadAssetSync(reference, &IsAssetOfType<T>));
  }

 private:
  template <class T>
  static engine::Task<std::shared_ptr<T>> Cast(engine::Task<std::shared_ptr<engine::Object>> load) {
    co_return std::dynamic_pointer_cast<T>(co_await load);
  }
  template <class T>
  static engine::Task<std::vector<std::shared_ptr<T>>> CastAll(
      engine::Task<std::vector<std::shared_ptr<engine::Object>>> load) {
    std::vector<std::shared_ptr<T>> assets;
    for (auto& asset : co_await load) assets.push_back(std::dynamic_pointer_cast<T>(asset));
    co_return assets;
  }
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::IAssetsLoader, "Quillmoor.Foundation", "IAssetsLoader");
