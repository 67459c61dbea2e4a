/*
 * Starts the engine's own scene operation through SceneManager, then polls it from a coroutine
 * that gives the thread back with NextFrame between looks. The token is tested before the
 * operation starts and again after each wake-up. The overloads without a token forward to the full
 * ones with CancellationToken::None().
 */
#include "flow/scenes/scene_extensions.h"

#include <stdexcept>

#include "engine/async/delay.h"
#include "engine/scene/serialization.h"

namespace quillmoor::flow {

engine::Task<std::shared_ptr<engine::Scene>> SceneExtensions::LoadScene(SceneReference scene,
                                                                        SceneLoadParameters loadParams,
                                                                        engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  auto loading = engine::SceneManager::LoadSceneAsync(scene.ScenePath(), loadParams.loadMode);
  while (!loading->IsLoaded()) {
    // Read before each wait, because a failed load never reports IsLoaded and the loop would
    // otherwise go on for ever.
    if (!loading->GetLoadError().empty())
      throw engine::SceneFileError(loading->GetPath().string(), loading->GetLoadError());
    co_await engine::NextFrame();
    // Tested before IsLoaded is read again, so a cancellation wins even in the frame in which the
    // load finishes.
    if (token.IsCancellationRequested()) {
      // Nobody will take the scene: drop it before it is built, or unload it once it is.
      engine::SceneManager::UnloadSceneAsync(*loading);
      throw engine::OperationCanceledError();
    }
  }
  co_return loading;
}

engine::Task<std::shared_ptr<engine::Scene>> SceneExtensions::LoadScene(SceneReference scene,
                                                                        SceneLoadParameters loadParams) {
  return LoadScene(std::move(scene), loadParams, engine::CancellationToken::None());
}

engine::Task<void> SceneExtensions::UnloadScene(std::shared_ptr<engine::Scene> scene,
                                                engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  if (!scene) throw std::invalid_argument("No scene to unload.");
  auto operation = engine::SceneManager::UnloadSceneAsync(*scene);
  // Without an operation there is nothing to wait for: a scene that still reports itself loaded is
  // an error, any other counts as unloaded.
  if (!operation) {
    if (scene->IsLoaded()) throw std::logic_error("Scene '" + scene->GetName() + "' cannot be unloaded.");
    co_return;  // already gone
  }
  while (!operation->IsDone()) {
    co_await engine::NextFrame();
    // Comes before the next IsDone test, so a cancellation in the last frame still throws.
    token.ThrowIfCancellationRequested();
  }
}

engine::Task<void> SceneExtensions::UnloadScene(std::shared_ptr<engine::Scene> scene) {
  return UnloadScene(std::move(scene), engine::CancellationToken::None());
}

}  // namespace quillmoor::flow
