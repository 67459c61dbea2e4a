#pragma once
// Module-private state and the operations that reach into GameObject, Component, Transform
// and Scene internals.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_changes.h"

namespace quillmoor::engine {

class CloneContext;

struct SceneState {
  SceneState();

  std::vector<std::shared_ptr<Scene>> scenes;  // loaded, persistent excluded, in load order
  std::shared_ptr<Scene> persistent;
  Scene* active = nullptr;
  int next_handle = 1;

  // Components enabled on live objects; removals leave null holes compacted between phases.
  // Beside each, what a pass tests, so it reads no component it does not call and finds both in
  // one cache line: the resting steps (FrameSteps bits, as resting_steps_) and kTickReady once
  // the component has started; 0 for a hole. Every change to those flags keeps them in step.
  static constexpr std::uint8_t kTickReady = 0x80;
  struct Ticking {
    Component* component = nullptr;
    std::uint8_t flags = 0;
  };
  std::vector<Ticking> ticking;
  int holes = 0;
  std::size_t first_hole = 0;  // lowest hole's slot while holes != 0: compaction starts there
  int iterating = 0;
  // Per frame step (Update, FixedUpdate, LateUpdate), the slots of `ticking` whose type has work
  // in it, in slot order: most components have none in a given step, and a pass walked them all.
  // Kept as `ticking` changes: an enabled component's slot is added at the end, a disabled one
  // leaves a hole the passes skip until compaction renumbers the lists with `ticking`. A component
  // resting in the step leaves its list after the outermost pass that met it; waking puts its
  // slot back in order (step_edits counts that, so a pass under way finds its place by slot).
  std::vector<std::uint32_t> step_slots[3];
  std::uint64_t step_edits[3] = {0, 0, 0};
  // Counts what a pass must look at after a call: each wake that edits a list and each object kept
  // through a step. A pass reads this one counter after every call instead of both.
  std::uint64_t pass_notes = 0;
  bool step_met_resting[3] = {false, false, false};
  std::vector<std::uint32_t> renumbered;  // compaction's old slot -> new slot
  std::vector<std::weak_ptr<Component>> pending_start;
  // What a destroy during a frame step let go of, kept until the outermost step running ends: a
  // step may destroy its own object (or another that is stepping further up), which must outlive
  // the call. Cheaper than each step holding its component and object.
  std::vector<std::shared_ptr<Object>> kept_through_step;
  // While a strict load runs: what the life-cycle calls of its components threw.
  std::vector<std::string>* load_failures = nullptr;

  struct PendingDestroy {
    std::shared_ptr<Object> object;
    double due = 0;
  };
  std::vector<PendingDestroy> pending_destroy;

  // Asynchronous loads and unloads, run by the load hook in request order.
  struct PendingLoad {
    std::shared_ptr<Scene> scene;
    LoadSceneMode mode = LoadSceneMode::Additive;
  };
  struct PendingUnload {
    std::shared_ptr<Scene> scene;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::vector<PendingLoad> pending_loads;
  std::vector<PendingUnload> pending_unloads;

  int next_listener = 1;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> loaded_listeners;
  std::vector<std::pair<int, std::function<void(Scene&)>>> unloaded_listeners;
};

struct SceneAccess {
  static SceneState& State();

  // In a scene, active in the hierarchy and not being destroyed.
  static bool IsLive(const GameObject& object) noexcept {
    return object.scene_ != nullptr && object.active_in_hierarchy_ && !object.destroying_;
  }

  // Life-cycle passes over a subtree.
  static void ActivateTree(GameObject& object);
  static void DeactivateTree(GameObject& object);
  static void EnableComponent(Component& component);
  static void DisableComponent(Component& component);
  static void AwakeComponent(Component& component);
  static void Call(Component& component, void (Component::*step)(), const char* stepName);
  // What a call that threw leaves: the log line and, during a strict load, the failure. Called
  // from the catch block (it rethrows the exception being handled to read it).
  [[gnu::cold]] static void NoteFailure(const Component& component, const char* stepName);

  static void UpdateActiveFlags(GameObject& object, bool parentActive);
  static void SetScene(GameObject& object, Scene* scene);
  // Takes the object out of its parent's children or its scene's roots (caller holds it).
  static void RemoveFromContainer(GameObject& object);
  // Puts a detached object under `parent` or at the root of `scene`, no life-cycle calls.
  static void Place(const std::shared_ptr<GameObject>& object, Transform* parent, Scene* scene);
  // Runs the life-cycle when the object is now live.
  static void ActivateIfLive(GameObject& object) {
    if (IsLive(object)) ActivateTree(object);
  }

  static void DestroyObjectNow(GameObject& object);
  static void DestroyComponentNow(Component& component);

  // A detached deep copy (no "(Clone)" suffix, references remapped, no life-cycle).
  static std::shared_ptr<GameObject> CloneDetached(const GameObject& original);

  // Frame phases.
  static void CompactTicking(SceneState& state);
  // Mirrors a resting change of a component on the ticking list in its slot's flags.
  static void NoteResting(Component& component) noexcept;
  static void FlushStarts();
  // One frame step's pass: 0 Update, 1 FixedUpdate, 2 LateUpdate.
  template <int Step>
  static void RunComponents();
  // Puts a woken component's slot back in the lists of the steps it woke in.
  static void WakeSteps(Component& component, std::uint8_t steps);
  // Keeps a destroyed object alive until the outermost step running ends (at once when none runs).
  static void KeepThroughStep(std::shared_ptr<Object> object);
  static void ReleaseKept(SceneState& state);
  static void RunDestroys();
  static void QueueDestroy(Object& object, double delaySeconds);

  static Scene& NewScene(std::string name, bool persistent);
  static void SetPath(Scene& scene, std::filesystem::path path) { scene.path_ = std::move(path); }
  static std::vector<std::shared_ptr<GameObject>>& Roots(Scene& scene) { return scene.roots_; }
  static void UnloadNow(Scene& scene);
  // Builds the scenes whose loads were requested and runs the requested unloads.
  static void RunAsyncOperations();
  static void BuildScene(Scene& scene, std::vector<std::shared_ptr<GameObject>> roots, LoadSceneMode mode);
  static void SetLoaded(Scene& scene, bool loaded) { scene.loaded_ = loaded; }
  static void SetName(Scene& scene, std::string name) { scene.name_ = std::move(name); }
  static void SetLoadError(Scene& scene, std::string error) { scene.load_error_ = std::move(error); }
  static void SetDone(AsyncOperation& operation) { operation.done_ = true; }

  static std::vector<std::shared_ptr<Component>>& Components(GameObject& object) { return object.components_; }
  static std::vector<std::shared_ptr<GameObject>>& Children(Transform& transform) { return transform.children_; }
  static void SetTicks(Component& component, bool ticks) { component.ticks_ = ticks; }
  static void SetOwner(Component& component, GameObject* object) {
    component.game_object_ = object;
    component.transform_ = object != nullptr ? object->transform_ : nullptr;
  }
  static bool IsDestroying(const GameObject& object) { return object.destroying_; }
  static bool IsDestroying(const Component& component) { return component.destroying_; }
  static void SetEnabledFlag(Component& component, bool enabled) {
    component.enabled_ = enabled;
    scene_detail::NoteStructureChange();
  }
  static void SetActiveFlag(GameObject& object, bool active) {
    object.active_self_ = active;
    scene_detail::NoteStructureChange();
  }
};

// Reads a scene file into detached root objects (serialization.cpp). Throws SceneFileError.
std::vector<std::shared_ptr<GameObject>> ReadSceneFile(const std::filesystem::path& file, std::string& sceneName);

}  // namespace quillmoor::engine
