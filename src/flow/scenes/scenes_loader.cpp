/*
 * Turns the callback-style Show and Hide into coroutines over the asset loader. Each request
 * passes through Restart, which replaces the shared cancellation source, and shown_ carries the
 * asset reference from a finished Show to the matching Hide. The callbacks keep a handle to the
 * component and lock it before touching its members, since the component may be gone by the time
 * they run.
 */
#include "flow/scenes/scenes_loader.h"

#include "engine/scene/component_registry.h"
#include "foundation/assets/asset_reference.h"
#include "foundation/services/cached_services.h"
#include "foundation/tasks/task_extensions.h"

namespace quillmoor::flow {
namespace {

// Takes its parameters by value, because the coroutine outlives the call that started it and
// references could dangle after the first suspension. loaded is called without a test, so it must
// not be empty.
engine::Task<void> ShowSceneAsync(std::shared_ptr<foundation::IAssetsLoader> loader, foundation::AssetReference scene,
                                  engine::CancellationToken token,
                                  std::function<void(std::shared_ptr<engine::Scene>)> loaded) {
  auto loading = loader->LoadSceneAsync(scene, ScenesLoader::DefaultLoadingPreferences(), token);
  auto instance = co_await loading;
  loaded(std::move(instance));
}

engine::Task<void> HideSceneAsync(std::shared_ptr<foundation::IAssetsLoader> loader, foundation::AssetReference scene,
                                  engine::CancellationToken token, std::function<void()> unloaded) {
  auto unloading = loader->UnloadSceneAsync(scene, token);
  co_await unloading;
  if (unloaded) unloaded();
}

}  // namespace

void ScenesLoader::Register() { engine::ComponentRegistry::Register<ScenesLoader>("ScenesLoader"); }

const foundation::LoadingScenePreferences& ScenesLoader::DefaultLoadingPreferences() {
  static const foundation::LoadingScenePreferences preferences{engine::LoadSceneMode::Additive, true, 100};
  return preferences;
}

std::shared_ptr<foundation::IAssetsLoader> ScenesLoader::Loader() const {
  // Looked up at each request and not stored, so a loader handed in later takes effect from the
  // next request on.
  return assets_loader_ ? assets_loader_ : foundation::CachedServices::AssetsLoader();
}

std::shared_ptr<ICrossFadeService> ScenesLoader::CrossFade() const {
  return cross_fade_ ? cross_fade_ : foundation::CachedServices::CrossFade();
}

// Cancels the old source before replacing it, as no other member keeps hold of it afterwards. The
// returned token belongs to the new source and so to the newest request only.
engine::CancellationToken ScenesLoader::Restart() {
  foundation::CancellationTokenSourceExtensions::SafeCancelAndDispose(cancellation_token_source_);
  cancellation_token_source_ = foundation::CancellationTokenSourceFactory::CreateSource();
  return cancellation_token_source_->GetToken();
}

void ScenesLoader::Show(const std::string& sceneAddress,
                        std::function<void(std::shared_ptr<engine::Scene>)> sceneLoaded, bool shouldFadeOut) {
  auto token = Restart();
  auto crossFade = shouldFadeOut ? CrossFade() : nullptr;
  foundation::AssetReference reference(sceneAddress);
  engine::Handle<ScenesLoader> self(std::static_pointer_cast<ScenesLoader>(shared_from_this()));
  foundation::TaskExtensions::RunAsyncCancellationSilently(ShowSceneAsync(
      Loader(), reference, token,
      [self, sceneAddress, reference, sceneLoaded = std::move(sceneLoaded), crossFade](std::shared_ptr<engine::Scene> scene) {
        // Kept so that Hide unloads what this Show loaded.
        if (auto loader = self.Lock()) loader->shown_.insert_or_assign(sceneAddress, reference);
        if (sceneLoaded) sceneLoaded(std::move(scene));
        // The cover lifts last, after sceneLoaded has returned, so what that callback sets up is
        // in place before the fade starts.
        if (crossFade) crossFade->FadeOut(nullptr);
      }));
}

void ScenesLoader::StartHide(const std::string& sceneAddress, std::function<void()> sceneUnloaded) {
  auto token = Restart();
  foundation::AssetReference reference(sceneAddress);
  // A scene this component did not record is unloaded through a fresh reference. For a recorded
  // one the reference is copied out first, because erase invalidates the iterator.
  if (auto shown = shown_.find(sceneAddress); shown != shown_.end()) {
    reference = shown->second;
    shown_.erase(shown);
  }
  foundation::TaskExtensions::RunAsyncCancellationSilently(
      HideSceneAsync(Loader(), reference, token, std::move(sceneUnloaded)));
}

void ScenesLoader::Hide(const std::string& sceneAddress, std::function<void()> sceneUnloaded, bool shouldFadeIn) {
  auto crossFade = shouldFadeIn ? CrossFade() : nullptr;
  // No cover was asked for or none is available, so the unload starts at once.
  if (!crossFade) {
    StartHide(sceneAddress, std::move(sceneUnloaded));
    return;
  }
  engine::Handle<ScenesLoader> self(std::static_pointer_cast<ScenesLoader>(shared_from_this()));
  // The running request is cancelled only when the cover calls back, since Restart is called
  // inside StartHide. The lambda is mutable so that it can move sceneUnloaded on.
  crossFade->FadeIn(std::nullopt, [self, sceneAddress, sceneUnloaded = std::move(sceneUnloaded)]() mutable {
    if (auto loader = self.Lock()) loader->StartHide(sceneAddress, std::move(sceneUnloaded));
  });
}

void ScenesLoader::OnDestroy() { foundation::CancellationTokenSourceExtensions::SafeCancelAndDispose(cancellation_token_source_); }

}  // namespace quillmoor::flow
