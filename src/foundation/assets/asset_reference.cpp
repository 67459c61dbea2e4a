/*
 * Loads assets and scenes by GUID, choosing the loader from the folder prefix of the mapped path.
 * Copies of a reference share one state, which holds the current asset operation, its asset and,
 * separately, a scene. An asset load is queued on the main-thread dispatcher and finished by one
 * completion routine, which WaitForCompletion can also run early; a flag on the operation keeps
 * the work from running twice. Scene loads are polled once per frame until the engine reports
 * success or an error.
 */
#include "foundation/assets/asset_reference.h"

#include <string_view>

#include "engine/async/delay.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "framework/assets/guid_mapper.h"
#include "framework/assets/path_utils.h"
#include "framework/assets/resources.h"

namespace quillmoor::foundation {
namespace {

constexpr std::string_view kResourcesPrefix = "Assets/Resources/";
constexpr std::string_view kTemplatesPrefix = "Assets/templates/";
constexpr std::string_view kScenesPrefix = "Assets/scenes/";
constexpr std::string_view kJson = ".json";

std::string AssetPathOf(const std::string& guid) {
  if (guid.empty()) throw AssetReferenceException("The asset reference has no GUID.");
  std::string path = framework::GUIDMapper::GUIDToAssetPath(guid);
  // An empty path is how an unmapped GUID shows up here.
  if (path.empty()) throw AssetReferenceException("Invalid asset reference key '" + guid + "'.");
  return path;
}

std::shared_ptr<engine::Object> LoadAssetAt(const std::string& path) {
  const std::string_view view(path);
  // Resources are addressed without prefix and extension: "Assets/Resources/Icons/sword.png" is
  // loaded as "Icons/sword".
  if (view.starts_with(kResourcesPrefix)) {
    return framework::Resources::Load(framework::PathUtils::RemoveFileExtension(view.substr(kResourcesPrefix.size())));
  }
  // Both ends must match: a file below the templates folder that does not end in ".json" falls
  // through to the exception.
  if (view.starts_with(kTemplatesPrefix) && view.ends_with(kJson)) {
    return engine::LoadTemplate(framework::PathUtils::RemoveFileExtension(view.substr(kTemplatesPrefix.size())));
  }
  throw AssetReferenceException("Not a loadable asset (path: '" + path + "').");
}

}  // namespace

// One load request. The queued work item shares ownership of it, so a release can drop the
// reference's pointer while the task still gets its outcome.
struct AssetReference::Operation {
  engine::TaskCompletionSource<std::shared_ptr<engine::Object>> source;
  AssetTypeCheck check = nullptr;
  bool done = false;
};

struct AssetReference::State {
  std::string guid;
  std::shared_ptr<Operation> operation;
  std::shared_ptr<engine::Object> asset;
  std::shared_ptr<engine::Scene> scene;
};

AssetReference::AssetReference() : state_(std::make_shared<State>()) {}

AssetReference::AssetReference(std::string guid) : AssetReference() { state_->guid = std::move(guid); }

const std::string& AssetReference::AssetGUID() const noexcept { return state_->guid; }

// The asset operation and the scene are independent, and either one makes the reference valid.
bool AssetReference::IsValid() const noexcept { return state_->operation != nullptr || state_->scene != nullptr; }

// A failed load drops its operation, so this turns true only for a load that ended with an asset
// or with null.
bool AssetReference::IsDone() const noexcept { return state_->operation && state_->operation->done; }

std::shared_ptr<engine::Object> AssetReference::Asset() const { return state_->asset; }

std::shared_ptr<engine::Scene> AssetReference::Scene() const { return state_->scene; }

engine::Task<std::shared_ptr<engine::Object>> AssetReference::OperationTask() const {
  if (!state_->operation) return {};
  return state_->operation->source.GetTask();
}

engine::Task<std::shared_ptr<engine::Object>> AssetReference::LoadAssetAsync(AssetTypeCheck check) {
  using Result = engine::Task<std::shared_ptr<engine::Object>>;
  // A finished load counts as held too, until ReleaseAsset. The error travels in the returned task
  // and is not thrown at the caller.
  if (state_->operation) {
    return Result::FromException(std::make_exception_ptr(AssetReferenceException(
        "The asset reference '" + state_->guid + "' is already loaded; release it before loading it again.")));
  }
  auto operation = std::make_shared<Operation>();
  operation->check = check;
  state_->operation = operation;
  // Weak, so that a queued load does not by itself keep the reference's state alive.
  std::weak_ptr<State> weakState = state_;
  engine::MainThreadDispatcher::Post([weakState, operation] {
    // The operation is kept alive by this work item; the reference may be gone.
    Complete(weakState.lock(), operation);
  });
  return operation->source.GetTask();
}

void AssetReference::Complete(const std::shared_ptr<State>& state, std::shared_ptr<Operation> operation) {
  // `operation` is a copy: the reference may drop its own below.
  if (operation->done) return;
  // Set before the load starts, so a second call for this operation, such as the queued one after
  // WaitForCompletion, returns at once.
  operation->done = true;
  // False when this operation was released or replaced. After load A, release, load B, the
  // completion of A still settles A's task but must not write its asset into the state that now
  // belongs to B.
  const bool held = state && state->operation == operation;
  try {
    auto asset = LoadAssetAt(AssetPathOf(state ? state->guid : std::string()));
    // A wrong type becomes a null result, not an exception. The operation stays held, so a release
    // is still needed before the next load.
    if (asset && operation->check && !operation->check(asset.get())) asset.reset();
    // Stored before the task is completed, so code resumed by the result already finds it through
    // Asset().
    if (held) state->asset = asset;
    operation->source.TrySetResult(std::move(asset));
  } catch (...) {
    // A failed load holds nothing, so the reference can be loaded again.
    if (held) {
      // Cleared before the exception is published, so code that handles the failure can start a
      // new load right away.
      state->operation.reset();
      state->asset.reset();
    }
    operation->source.TrySetException(std::current_exception());
  }
}

void AssetReference::WaitForCompletion() {
  if (state_->operation) Complete(state_, state_->operation);
}

void AssetReference::ReleaseAsset() {
  if (!state_->operation) {
    engine::LogWarning("Cannot release an asset reference that holds no loaded asset ('" + state_->guid + "').");
    return;
  }
  state_->operation.reset();
  state_->asset.reset();
}

namespace {

// Taken by value so the scene stays alive across suspensions, even if the reference drops it. The
// load error is checked on every pass; without that, a failed scene would be awaited forever.
engine::Task<std::shared_ptr<engine::Scene>> AwaitSceneLoaded(std::shared_ptr<engine::Scene> scene) {
  while (!scene->IsLoaded()) {
    if (!scene->GetLoadError().empty()) throw engine::SceneFileError(scene->GetPath().string(), scene->GetLoadError());
    co_await engine::NextFrame();
  }
  co_return scene;
}

engine::Task<void> AwaitDone(std::shared_ptr<engine::AsyncOperation> operation) {
  while (!operation->IsDone()) co_await engine::NextFrame();
}

}  // namespace

engine::Task<std::shared_ptr<engine::Scene>> AssetReference::LoadSceneAsync(engine::LoadSceneMode mode,
                                                                            bool activateOnLoad, int priority) {
  using Result = engine::Task<std::shared_ptr<engine::Scene>>;
  (void)activateOnLoad;
  (void)priority;
  // This is not a coroutine, so the checks run during the call, and the catch turns whatever they
  // throw into a failed task.
  try {
    if (state_->scene) throw AssetReferenceException("The scene of '" + state_->guid + "' is already loaded.");
    const std::string path = AssetPathOf(state_->guid);
    const std::string_view view(path);
    // "Assets/scenes/town/market.json" passes and is handed to the scene manager as "town/market".
    if (!view.starts_with(kScenesPrefix) || !view.ends_with(kJson)) {
      throw AssetReferenceException("Not a scene (path: '" + path + "').");
    }
    // Built by the engine on a later frame; the reference holds it from now on.
    auto scene = engine::SceneManager::LoadSceneAsync(
        framework::PathUtils::RemoveFileExtension(view.substr(kScenesPrefix.size())), mode);
    // Held while still loading, so a second load is refused and UnLoadScene can already reach the
    // scene.
    state_->scene = scene;
    return AwaitSceneLoaded(std::move(scene));
  } catch (...) {
    return Result::FromException(std::current_exception());
  }
}

engine::Task<void> AssetReference::UnLoadScene() {
  // A scene whose load failed has nothing to unload. The call fails, but the scene is let go,
  // which frees the reference for another load.
  if (!state_->scene || (!state_->scene->IsLoaded() && !state_->scene->GetLoadError().empty())) {
    state_->scene.reset();
    return engine::Task<void>::FromException(
        std::make_exception_ptr(AssetReferenceException("No loaded scene to unload ('" + state_->guid + "').")));
  }
  // Must come before the reset below, because it needs the held scene.
  auto operation = engine::SceneManager::UnloadSceneAsync(*state_->scene);
  if (!operation) {
    state_->scene.reset();
    return engine::Task<void>::FromException(
        std::make_exception_ptr(AssetReferenceException("No loaded scene to unload ('" + state_->guid + "').")));
  }
  // The reference is empty from here on, while the returned task goes on waiting for the engine to
  // finish the removal.
  state_->scene.reset();
  return AwaitDone(std::move(operation));
}

}  // namespace quillmoor::foundation
