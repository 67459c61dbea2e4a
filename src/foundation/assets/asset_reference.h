#pragma once
// A reference by GUID to an asset of the content folder, loaded on request and held until
// released: a resource (Assets/Resources/…, loaded as the resources folder loads it), a template
// (Assets/templates/….json, loaded as the template object) or a scene (Assets/scenes/….json,
// loaded and unloaded through the scene manager).
//
// An asset load finishes on a later frame (the next pass of the main-thread dispatcher), or at
// once through WaitForCompletion. A reference holds one load at a time: loading again while it
// holds one fails, so every load must be matched by a release. A load that fails leaves the
// reference empty, so it can be tried again.
//
// A reference is a handle: copies refer to the same reference state (an asynchronous load keeps
// its own copy, so the caller's object may go away meanwhile). CloneNotLoaded makes an
// independent reference to the same asset. Main thread only.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/scene/scene_manager.h"

namespace quillmoor::engine {
class GameObject;
}

namespace quillmoor::foundation {

// Accepts the loaded asset as the requested type; null accepts any asset.
using AssetTypeCheck = bool (*)(const engine::Object*);

template <class T>
bool IsAssetOfType(const engine::Object* asset) {
  return dynamic_cast<const T*>(asset) != nullptr;
}

class AssetReferenceException : public std::runtime_error {
 public:
  explicit AssetReferenceException(const std::string& message) : std::runtime_error(message) {}
};

class AssetReference {
 public:
  // A reference to nothing; its loads fail.
  AssetReference();
  explicit AssetReference(std::string guid);

  const std::string& AssetGUID() const noexcept;
  // True when the reference names an asset (a GUID is set).
  bool RuntimeKeyIsValid() const noexcept { return !AssetGUID().empty(); }
  // True while it holds an asset load (pending or finished) or a loaded scene.
  bool IsValid() const noexcept;
  // True when its asset load has finished.
  bool IsDone() const noexcept;
  // The loaded asset; null while pending, when released, or when the asset came back missing.
  std::shared_ptr<engine::Object> Asset() const;

  // Starts the load of the asset. The task completes with the asset, or with null when the
  // file exists but cannot be read or is not of the checked type (the asset is missing). It
  // fails with AssetReferenceException when the reference already holds a load, when its GUID
  // is unknown, or when the GUID names no loadable asset.
  engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(AssetTypeCheck check = nullptr);
  // Finishes the pending asset load now (nothing when none is pending).
  void WaitForCompletion();
  // The task of the held asset load (an empty task when none is held).
  engine::Task<std::shared_ptr<engine::Object>> OperationTask() const;
  // Drops the held asset load (a pending one still completes its task) and forgets the asset.
  // Logs a warning when nothing is held.
  void ReleaseAsset();

  // Loads the referenced scene; the engine builds it on a later frame (the activation flag and the
  // priority have no effect: a single-mode load always activates the scene, an additive one never
  // does). Fails when a scene is held already or the GUID names no scene file.
  engine::Task<std::shared_ptr<engine::Scene>> LoadSceneAsync(
      engine::LoadSceneMode mode = engine::LoadSceneMode::Single, bool activateOnLoad = true, int priority = 100);
  // Unloads the held scene (also one still loading, which then never appears); completes once the
  // engine has removed it. Fails when none is held.
  engine::Task<void> UnLoadScene();
  std::shared_ptr<engine::Scene> Scene() const;

  // A new reference to the same asset that holds nothing.
  AssetReference CloneNotLoaded() const { return AssetReference(AssetGUID()); }

  // True when both are the same reference (copies of one handle).
  friend bool operator==(const AssetReference& a, const AssetReference& b) { return a.state_ == b.state_; }

 private:
  struct Operation;
  struct State;
  static void Complete(const std::shared_ptr<State>& state, std::shared_ptr<Operation> operation);
  std::shared_ptr<State> state_;
};

// A reference whose asset is loaded as T.
template <class T>
class AssetReferenceT : public AssetReference {
 public:
  using AssetType = T;
  AssetReferenceT() = default;
  explicit AssetReferenceT(std::string guid) : AssetReference(std::move(guid)) {}
  AssetReferenceT CloneNotLoaded() const { return AssetReferenceT(AssetGUID()); }
};

// A reference to a scene-object template.
using AssetReferenceGameObject = AssetReferenceT<engine::GameObject>;

}  // namespace quillmoor::foundation
