/*
 * Carries out loads and releases on copies of the caller's references, relying on a copy sharing
 * its load with the original, so that a release through one frees what was loaded through another.
 * The overloads with a token hand over to coroutines, which check for cancellation around the
 * engine call and give back what no caller will receive. The overloads without a token pass on the
 * reference's own task. No list of loads is kept here, so a caller must hold on to its reference
 * to unload later.
 */
#include "foundation/assets/assets_loader.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"

namespace quillmoor::foundation {
namespace {

using ObjectTask = engine::Task<std::shared_ptr<engine::Object>>;

// Releases the reference's load when it is still the one this call started.
void ReleaseIfHeld(AssetReference& reference, const ObjectTask& load) {
  // While a load was awaited, other code may have released the reference and started a new load;
  // comparing the tasks keeps that newer load from being released by mistake.
  if (reference.IsValid() && reference.OperationTask() == load) reference.ReleaseAsset();
}

// Parameters by value: the coroutine outlives the caller's arguments.
ObjectTask LoadWithToken(AssetReference reference, AssetTypeCheck check, engine::CancellationToken token) {
  // Thrown inside the coroutine, so the caller sees it through the task, and nothing has been
  // started that would need a release.
  token.ThrowIfCancellationRequested();
  ObjectTask load = reference.LoadAssetAsync(check);
  auto asset = co_await load;
  if (token.IsCancellationRequested()) {
    // Nobody is handed the asset of a cancelled load, so nobody would release it.
    ReleaseIfHeld(reference, load);
    throw engine::OperationCanceledError();
  }
  co_return asset;
}

// Starts the loads together, then waits for them one by one; the result keeps the order of the
// references. It is all or nothing: one failure or a cancellation gives up the whole list.
engine::Task<std::vector<std::shared_ptr<engine::Object>>> LoadAllWithToken(std::vector<AssetReference> references,
                                                                            AssetTypeCheck check,
                                                                            engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  std::vector<std::shared_ptr<engine::Object>> assets(references.size());
  std::vector<ObjectTask> loads;
  std::vector<ObjectTask> started;
  for (auto& reference : references) {
    if (token.IsCancellationRequested()) break;
    loads.push_back(LoadWithToken(reference, check, token));
    // Read straight after the call above, which must already have run up to its first wait for the
    // reference to hold the new load. Kept for the release check below.
    started.push_back(reference.OperationTask());
  }
  std::exception_ptr failure;
  std::vector<bool> loaded(loads.size(), false);
  // Goes on waiting after a failure, since a load still running could not be released yet. With
  // three loads of which the second fails, loaded ends as true, false, true: the first and third
  // are released and the second's exception is rethrown.
  for (std::size_t i = 0; i < loads.size(); ++i) {
    try {
      assets[i] = co_await loads[i];
      loaded[i] = true;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  // Cancellation takes precedence over an earlier load failure. It also covers the early break
  // above, where loads is shorter than references and the remaining assets are null.
  if (token.IsCancellationRequested()) failure = std::make_exception_ptr(engine::OperationCanceledError());
  if (failure) {
    // The caller gets no list, so the loads that did succeed are released here.
    for (std::size_t i = 0; i < loads.size(); ++i) {
      if (loaded[i]) ReleaseIfHeld(references[i], started[i]);
    }
    std::rethrow_exception(failure);
  }
  co_return assets;
}

engine::Task<std::shared_ptr<engine::Scene>> LoadSceneWithToken(AssetReference reference,
                                                                LoadingScenePreferences preferences,
                                                                engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  auto scene =
      co_await reference.LoadSceneAsync(preferences.LoadMode, preferences.ActivateOnLoad, preferences.LoadingPriority);
  // The scene is already loaded by now, so a cancelled call has to unload it again. A failure to
  // do so is only logged, so that the caller still gets the cancellation.
  if (token.IsCancellationRequested()) {
    try {
      co_await reference.UnLoadScene();
    } catch (const std::exception& error) {
      engine::LogException(error, "AssetsLoader: unloading the scene of a cancelled load");
    }
    throw engine::OperationCanceledError();
  }
  co_return scene;
}

engine::Task<void> UnloadSceneWithToken(AssetReference reference, engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  co_await reference.UnLoadScene();
  // A cancellation that arrives during the unload does not bring the scene back; the task merely
  // ends as cancelled.
  token.ThrowIfCancellationRequested();
}

}  // namespace

// The field is read by the AssetsStorage codec; a null in the template leaves Storage() returning
// null.
void AssetsLoader::Describe(engine::ComponentType<AssetsLoader>& type) {
  type.Field("assetsStorage", &AssetsLoader::assetsStorage);
}

void AssetsLoader::Register() { engine::ComponentRegistry::Register<AssetsLoader>("AssetsLoader"); }

ObjectTask AssetsLoader::LoadAssetAsync(const AssetReference& reference, AssetTypeCheck check,
                                        engine::CancellationToken token) {
  return LoadWithToken(reference, check, std::move(token));
}

engine::Task<std::vector<std::shared_ptr<engine::Object>>> AssetsLoader::LoadAssetsAsync(
    const std::vector<AssetReference>& references, AssetTypeCheck check, engine::CancellationToken token) {
  return LoadAllWithToken(references, check, std::move(token));
}

ObjectTask AssetsLoader::LoadAssetAsync(const AssetReference& reference, AssetTypeCheck check) {
  AssetReference copy = reference;
  return copy.LoadAssetAsync(check);
}

std::shared_ptr<engine::Object> AssetsLoader::LoadAssetSync(const AssetReference& reference, AssetTypeCheck check) {
  AssetReference copy = reference;
  ObjectTask load = copy.LoadAssetAsync(check);
  // Waits only if the reference's current operation is the load just requested, not some other one
  // it holds.
  if (copy.OperationTask() == load) copy.WaitForCompletion();
  return load.Result();
}

void AssetsLoader::UnloadAsset(const AssetReference& reference) {
  AssetReference copy = reference;
  copy.ReleaseAsset();
}

void AssetsLoader::UnloadAssets(const std::vector<AssetReference>& references) {
  for (const auto& reference : references) UnloadAsset(reference);
}

engine::Task<std::shared_ptr<engine::Scene>> AssetsLoader::LoadSceneAsync(const AssetReference& reference,
                                                                          const LoadingScenePreferences& preferences,
                                                                          engine::CancellationToken token) {
  return LoadSceneWithToken(reference, preferences, std::move(token));
}

engine::Task<std::shared_ptr<engine::Scene>> AssetsLoader::LoadSceneAsync(const AssetReference& reference,
                                                                          const LoadingScenePreferences& preferences) {
  // Without a token there is no check after the load, so a loaded scene stays until it is unloaded
  // through the reference.
  AssetReference copy = reference;
  return copy.LoadSceneAsync(preferences.LoadMode, preferences.ActivateOnLoad, preferences.LoadingPriority);
}

engine::Task<void> AssetsLoader::UnloadSceneAsync(const AssetReference& reference, engine::CancellationToken token) {
  return UnloadSceneWithToken(reference, std::move(token));
}

engine::Task<void> AssetsLoader::UnloadSceneAsync(const AssetReference& reference) {
  AssetReference copy = reference;
  return copy.UnLoadScene();
}

}  // namespace quillmoor::foundation
