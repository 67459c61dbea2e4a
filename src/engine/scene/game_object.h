#pragma once
// A scene object: a name, an activity flag, a layer, a tag, a Transform and components.
//
// Ownership: a scene owns its root objects, a Transform owns its child objects, an object
// owns its components. Objects outside every scene (templates loaded from files or built with
// CreateDetached) are owned by whoever holds them and get no life-cycle calls; Instantiate
// copies them into a scene. Main thread only.
//
// Component lookups take a type or an interface: a component matches when dynamic_cast to T
// succeeds (asked once per concrete type and T, see component_cast.h). Searches over children
// are depth first, the object before its children.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/vector.h"

namespace quillmoor::engine {

class Scene;

class GameObject final : public Object {
  struct PassKey {};

 public:
  // A new active object at the root of the active scene.
  static std::shared_ptr<GameObject> Create(std::string name);
  // A new active object under `parent` (in the parent's scene; in no scene when the parent is
  // a template). Null parent: as Create(name).
  static std::shared_ptr<GameObject> Create(std::string name, Transform* parent);
  // A new object in no scene: a template built in code.
  static std::shared_ptr<GameObject> CreateDetached(std::string name);

  GameObject(PassKey, std::string name);
  ~GameObject() override;

  std::shared_ptr<GameObject> GetPtr() { return std::static_pointer_cast<GameObject>(shared_from_this()); }
  std::shared_ptr<const GameObject> GetPtr() const {
    return std::static_pointer_cast<const GameObject>(shared_from_this());
  }

  Transform& GetTransform() const noexcept { return *transform_; }
  // The scene the object is in; null for templates.
  Scene* GetScene() const noexcept { return scene_; }

  void SetActive(bool active);
  bool IsActiveSelf() const noexcept { return active_self_; }
  // Active itself and every ancestor active. (Templates answer by their own flags too.)
  bool IsActiveInHierarchy() const noexcept { return active_in_hierarchy_; }

  // 0 … 31.
  int GetLayer() const noexcept { return layer_; }
  void SetLayer(int layer);
  const std::string& GetTag() const noexcept { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

  // Hierarchy shortcuts (same as the Transform's).
  GameObject* GetParent() const noexcept;
  int GetChildCount() const noexcept;
  GameObject& GetChild(int index) const;

  // Adds a new T built from `args`. On an object active in a scene, Awake and OnEnable run
  // before this returns. Adding a Transform throws std::logic_error.
  template <class T, class... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    SetFrameSteps(*component, FrameStepsOf<T>());
    AttachComponent(component);
    return component;
  }
  // Adds a component made elsewhere (the registry); it must not be on an object yet.
  void AttachComponent(const std::shared_ptr<Component>& component);

  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& component : components_)
      if (auto* match = component_cast::Cast<T>(component.get())) return std::shared_ptr<T>(component, match);
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(std::shared_ptr<T>& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::shared_ptr<T> GetOrAddComponent() {
    if (auto found = GetComponent<T>()) return found;
    return AddComponent<T>();
  }
  // Fills `out` (cleared first); reuse the vector to avoid allocation.
  template <class T>
  void GetComponents(std::vector<std::shared_ptr<T>>& out) const {
    out.clear();
    AppendComponents(out);
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponents() const {
    std::vector<std::shared_ptr<T>> out;
    AppendComponents(out);
    return out;
  }
  // Only objects active in the hierarchy are searched unless `includeInactive`.
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !active_in_hierarchy_) return nullptr;
    if (auto found = GetComponent<T>()) return found;
    for (int i = 0, n = GetChildCount(); i < n; ++i)
      if (auto found = GetChild(i).GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<std::shared_ptr<T>>& out) const {
    out.clear();
    AppendComponentsInChildren(includeInactive, out);
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<std::shared_ptr<T>> out;
    AppendComponentsInChildren(includeInactive, out);
    return out;
  }
  // The object itself, then its ancestors going up; objects inactive in the hierarchy are
  // skipped (their active ancestors still count) unless `includeInactive`.
  template <class T>
  std::shared_ptr<T> GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* object = this; object != nullptr; object = object->GetParent()) {
      if (!includeInactive && !object->active_in_hierarchy_) continue;
      if (auto found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<std::shared_ptr<T>> out;
    for (const GameObject* object = this; object != nullptr; object = object->GetParent())
      if (includeInactive || object->active_in_hierarchy_) object->AppendComponents(out);
    return out;
  }

  // Every component, the Transform first, in the order added.
  std::span<const std::shared_ptr<Component>> GetAllComponents() const noexcept { return components_; }
  int GetComponentCount() const noexcept { return static_cast<int>(components_.size()); }

  // The first active object of that name in the loaded scenes (the persistent one included),
  // searching each scene's roots depth first; a name with '/' is a path from a root
  // ("Root/Child"). Null when none.
  static std::shared_ptr<GameObject> Find(std::string_view name);
  // The first active object with that tag, or null.
  static std::shared_ptr<GameObject> FindWithTag(std::string_view tag);

 private:
  friend struct SceneAccess;

  template <class T>
  void AppendComponents(std::vector<std::shared_ptr<T>>& out) const {
    for (const auto& component : components_)
      if (auto* match = component_cast::Cast<T>(component.get())) out.emplace_back(component, match);
  }
  template <class T>
  void AppendComponentsInChildren(bool includeInactive, std::vector<std::shared_ptr<T>>& out) const {
    if (!includeInactive && !active_in_hierarchy_) return;
    AppendComponents(out);
    for (int i = 0, n = GetChildCount(); i < n; ++i) GetChild(i).AppendComponentsInChildren(includeInactive, out);
  }

  std::vector<std::shared_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroying_ = false;
};

// Destroys a GameObject (with its children) or a Component at the end of the current frame
// (EndOfFrame phase); until then it stays alive. Order: OnDisable of every enabled component
// of the subtree (depth first, the object before its children, components in order), then
// OnDestroy of every awoken one in the same order; then everything reads as destroyed.
// A Transform cannot be destroyed alone (logged error). Other Objects are marked destroyed.
void Destroy(Object& object);
// The same after `delaySeconds` of scaled game time.
void Destroy(Object& object, double delaySeconds);
// Destroys at once, in the same order.
void DestroyImmediate(Object& object);
// Moves a root object (with its subtree) into the persistent scene, which no load unloads.
// For a non-root object it logs a warning and does nothing.
void DontDestroyOnLoad(GameObject& object);

// A deep copy of `original` and its subtree: name (the copy's top object gets "(Clone)"
// appended), activity, layer, tag, local placement and every component (Component::Clone);
// references between objects and components inside the copied tree lead to their copies,
// references outside it stay. Without a parent the copy is a root of the active scene at the
// original's world placement; with a parent it keeps the original's local placement under
// it. The copy's life-cycle calls run before this returns. Throws what Clone throws.
std::shared_ptr<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same at a given world position and rotation.
std::shared_ptr<GameObject> Instantiate(const GameObject& original, Vector3 position, float rotation,
                                        Transform* parent = nullptr);
// Copies the component's whole object and returns the copy's matching component.
template <class T>
std::shared_ptr<T> Instantiate(const T& component,
                               Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
  const GameObject& original = component.GetGameObject();
  auto copy = Instantiate(original, parent);
  auto all = original.GetAllComponents();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == &component) return std::dynamic_pointer_cast<T>(copy->GetAllComponents()[i]);
  return nullptr;
}

inline Transform& Component::GetTransform() const {
  if (transform_ != nullptr) [[likely]]
    return *transform_;
  return GetGameObject().GetTransform();  // throws: off its object
}

// Component lookup templates.
template <class T>
std::shared_ptr<T> Component::GetComponent() const {
  return GetGameObject().template GetComponent<T>();
}
template <class T>
std::shared_ptr<T> Component::GetComponentInChildren(bool includeInactive) const {
  return GetGameObject().template GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::shared_ptr<T> Component::GetComponentInParent(bool includeInactive) const {
  return GetGameObject().template GetComponentInParent<T>(includeInactive);
}

}  // namespace quillmoor::engine
