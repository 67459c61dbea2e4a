#pragma once
// Awaitable, cancellable loading and unloading of additional scenes, checked once per frame. The
// level manager loads and unloads every battle's level scene with it.
//
// A cancellation ends the wait, but the engine may still be building the scene: the scene is then
// unloaded as soon as it can be (a scene not built yet never appears), so a cancelled load leaves
// no orphan scene behind (a second level with its own anchors, say).

#include <memory>
#include <string>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/scene_manager.h"

namespace quillmoor::flow {

// A scene by its content name (content/scenes/<path>.json).
struct SceneReference {
  std::string path;
  const std::string& ScenePath() const noexcept { return path; }
};

struct SceneLoadParameters {
  engine::LoadSceneMode loadMode = engine::LoadSceneMode::Additive;
};

class SceneExtensions {
 public:
  // Fails with OperationCanceledError when the token is cancelled before the call (no load starts)
  // or after any frame waited; with SceneFileError when the engine cannot build the scene.
  static engine::Task<std::shared_ptr<engine::Scene>> LoadScene(SceneReference scene, SceneLoadParameters loadParams,
                                                                engine::CancellationToken token);
  static engine::Task<std::shared_ptr<engine::Scene>> LoadScene(SceneReference scene, SceneLoadParameters loadParams);
  // Completes once the scene is gone; a cancellation ends the wait only (the unload goes on).
  static engine::Task<void> UnloadScene(std::shared_ptr<engine::Scene> scene, engine::CancellationToken token);
  static engine::Task<void> UnloadScene(std::shared_ptr<engine::Scene> scene);
};

}  // namespace quillmoor::flow
