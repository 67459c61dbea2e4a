#pragma once
// Scenes: named sets of root objects. One scene is active (new objects go there); the
// persistent scene holds objects kept across loads (DontDestroyOnLoad) and is never
// unloaded. At start an empty active scene "Untitled" exists.
//
// Scene files are content/scenes/<name>.json (see serialization.h). Loads and unloads happen at
// once (synchronously), also when called from a component's Update. A single-mode load
// unloads every other non-persistent scene and makes the new one active; an additive load
// keeps them. Loading builds the whole scene first, so a faulty file throws SceneFileError
// and changes nothing. Life-cycle calls of the new objects run once all of them are in the
// scene (Awake of one object can find another).
//
// LoadSceneAsync and UnloadSceneAsync do the same work on a later frame: the scene handle or the
// operation is returned at once and reports IsLoaded / IsDone once the module's frame hook has
// built or removed the scene (Update phase, before the components' Update).
//
// The module runs components in the frame loop's phases: Update, FixedUpdate and LateUpdate
// at order kFrameHookOrder, deferred destroys at EndOfFrame order kDestroyHookOrder (after
// other end-of-frame work). Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::engine {

class GameObject;
struct SceneAccess;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& GetName() const noexcept { return name_; }
  // The file it was loaded from; empty for scenes made in code.
  const std::filesystem::path& GetPath() const noexcept { return path_; }
  // False once unloaded, and while an asynchronous load has not built it yet.
  bool IsLoaded() const noexcept { return loaded_; }
  // An asynchronous load that failed: why (the scene then never loads). Empty otherwise.
  const std::string& GetLoadError() const noexcept { return load_error_; }
  bool IsPersistent() const noexcept { return persistent_; }
  // Unique per scene made during the run.
  int GetHandle() const noexcept { return handle_; }

  const std::vector<std::shared_ptr<GameObject>>& GetRootGameObjects() const noexcept { return roots_; }
  int GetRootCount() const noexcept { return static_cast<int>(roots_.size()); }

  Scene(std::string name, int handle, bool persistent)
      : name_(std::move(name)), handle_(handle), persistent_(persistent) {}

 private:
  friend struct SceneAccess;
  std::string name_;
  std::filesystem::path path_;
  int handle_;
  bool persistent_;
  bool loaded_ = true;
  std::string load_error_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

// An asynchronous scene operation; done on a later frame.
class AsyncOperation {
 public:
  bool IsDone() const noexcept { return done_; }

 private:
  friend struct SceneAccess;
  bool done_ = false;
};

class SceneManager {
 public:
  static constexpr int kFrameHookOrder = 0;
  static constexpr int kDestroyHookOrder = 1000;

  static Scene& GetActiveScene();
  // False (nothing changes) for an unloaded or the persistent scene.
  static bool SetActiveScene(Scene& scene);
  static Scene& GetPersistentScene();

  // Loaded scenes other than the persistent one, in load order.
  static int GetSceneCount();
  static Scene& GetSceneAt(int index);
  static std::shared_ptr<Scene> GetSceneByName(std::string_view name);

  // A new empty scene, loaded additively (not made active).
  static std::shared_ptr<Scene> CreateScene(std::string name);
  // Loads content/scenes/<name>.json. Throws SceneFileError (file missing or faulty, name
  // not a plain relative content name).
  static std::shared_ptr<Scene> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<Scene> LoadSceneFromFile(const std::filesystem::path& file, LoadSceneMode mode);
  // LoadScene, then the Start of every new component at once. When a component throws in Awake,
  // OnEnable or Start meanwhile, the scene is unloaded again and SceneFileError is thrown naming
  // the file and the failures: a scene that cannot load is an error, not an empty screen.
  static std::shared_ptr<Scene> LoadSceneStrict(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Starts loading content/scenes/<name>.json; the scene is built on the next frame (IsLoaded
  // then turns true, or GetLoadError tells why it failed). Throws SceneFileError at once for a
  // name that is not a plain relative content name.
  static std::shared_ptr<Scene> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive);
  // Unloads the scene on the next frame; a scene still loading is dropped before it is built.
  // Null (nothing happens) for the persistent scene and for a scene neither loaded nor loading.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
  // Asynchronous loads and unloads not done yet (tests, diagnostics).
  static int PendingOperationsCount();

  // Destroys the scene's objects at once and drops it; the first remaining scene becomes
  // active when it was. False for the persistent scene, an unloaded one, or the last scene.
  static bool UnloadScene(Scene& scene);
  // Moves a root object to the root of another loaded scene.
  static void MoveGameObjectToScene(GameObject& object, Scene& scene);

  // Listeners run after a load finished (objects awoken) and after an unload.
  static int AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
  static int AddSceneUnloadedListener(std::function<void(Scene&)> listener);
  static void RemoveListener(int id);

  // Tests: destroys every object of every scene (persistent included), drops pending
  // destroys and listeners and starts again with one empty active scene.
  static void Reset();
};

}  // namespace quillmoor::engine
