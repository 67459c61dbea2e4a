/*
 * Creates, activates, searches and clones scene objects. Creation and cloning share one order:
 * build the object detached, place it under a parent or in the active scene, then activate it if
 * it is live. Cloning adds two passes over one original-to-copy map: the tree is copied first,
 * then references inside the copied components are redirected. Two global counters rise with layer
 * and structure changes, so results kept elsewhere can be checked for staleness.
 */
#include "engine/scene/game_object.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_internal.h"

namespace quillmoor::engine {

// The Transform goes in first and stays at index 0, which CloneTree relies on. transform_ is a
// plain pointer; the entry in components_ keeps it alive.
GameObject::GameObject(PassKey, std::string name) : Object(std::move(name)) {
  auto transform = std::make_shared<Transform>();
  transform_ = transform.get();
  SceneAccess::SetOwner(*transform, this);
  components_.push_back(std::move(transform));
  scene_detail::NoteStructureChange();  // what was kept for an object freed at this address is stale
}

GameObject::~GameObject() {
  // Its components go after this body and may read a handle to it: they must find it gone.
  object_detail::NoteEnding();
  // A component held by a shared_ptr elsewhere outlives this object, so its owner pointer is
  // cleared here rather than left dangling.
  for (auto& component : components_)
    if (component->TryGetGameObject() == this) SceneAccess::SetOwner(*component, nullptr);
}

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
  auto object = std::make_shared<GameObject>(PassKey{}, std::move(name));
  SceneAccess::Place(object, nullptr, &SceneManager::GetActiveScene());
  SceneAccess::ActivateIfLive(*object);
  return object;
}

// A null parent means a root object in the active scene. The parent is checked before anything is
// built, so a throw leaves no half-placed object.
std::shared_ptr<GameObject> GameObject::Create(std::string name, Transform* parent) {
  if (parent == nullptr) return Create(std::move(name));
  if (!IsAlive(parent)) throw std::invalid_argument("the parent of a new object is destroyed");
  auto object = std::make_shared<GameObject>(PassKey{}, std::move(name));
  SceneAccess::Place(object, parent, nullptr);
  SceneAccess::ActivateIfLive(*object);
  return object;
}

std::shared_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::make_shared<GameObject>(PassKey{}, std::move(name));
}

// Liveness is read before and after the flags change, and the tree is activated or deactivated
// only when it really flips. Switching on a child of an inactive parent sets its own flag, but the
// parent's false active_in_hierarchy_ is what gets passed down. An object without a parent is
// treated as having an active one.
void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  const bool wasLive = SceneAccess::IsLive(*this);
  active_self_ = active;
  scene_detail::NoteStructureChange();
  GameObject* parent = GetParent();
  SceneAccess::UpdateActiveFlags(*this, parent == nullptr || parent->active_in_hierarchy_);
  const bool isLive = SceneAccess::IsLive(*this);
  if (!wasLive && isLive)
    SceneAccess::ActivateTree(*this);
  else if (wasLive && !isLive)
    SceneAccess::DeactivateTree(*this);
}

namespace {
// Both only count up. A caller keeps a value and compares it later: a different number says that
// something changed, not what.
std::uint64_t g_layer_changes = 0;
std::uint64_t g_structure_changes = 0;
}  // namespace

std::uint64_t LayerChanges() noexcept { return g_layer_changes; }
std::uint64_t StructureChanges() noexcept { return g_structure_changes; }
void scene_detail::NoteStructureChange() noexcept { ++g_structure_changes; }

// The range is checked before the write, so a bad layer changes nothing. The counter rises even
// when the same layer is set again, and once for each object CloneTree copies.
void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("a layer is 0 to 31");
  layer_ = layer;
  ++g_layer_changes;
}

GameObject* GameObject::GetParent() const noexcept {
  Transform* parent = transform_->GetParent();
  return parent != nullptr ? parent->TryGetGameObject() : nullptr;
}

int GameObject::GetChildCount() const noexcept { return transform_->GetChildCount(); }

GameObject& GameObject::GetChild(int index) const { return transform_->GetChild(index).GetGameObject(); }

// Every check comes before the first change, so a throw leaves both the object and the component
// as they were. On an object that is not live the component is only attached, neither awakened nor
// enabled here.
void GameObject::AttachComponent(const std::shared_ptr<Component>& component) {
  if (!component) throw std::invalid_argument("null component");
  if (component->TryGetGameObject() != nullptr || component->IsDestroyed())
    throw std::logic_error("the component is already on an object or destroyed");
  if (dynamic_cast<Transform*>(component.get()) != nullptr)
    throw std::logic_error("an object has exactly one Transform; it cannot be added");
  if (IsDestroyed() || destroying_)
    throw std::logic_error("cannot add a component to a destroyed object: " + GetName());
  SceneAccess::SetOwner(*component, this);
  components_.push_back(component);
  scene_detail::NoteStructureChange();
  if (!SceneAccess::IsLive(*this)) return;
  SceneAccess::AwakeComponent(*component);
  // Awakening may have deactivated the object, or disabled, enabled, destroyed or detached the
  // component, so each condition is tested again before enabling it.
  if (SceneAccess::IsLive(*this) && component->IsEnabled() && !component->IsActiveAndEnabled() &&
      !SceneAccess::IsDestroying(*component) && component->TryGetGameObject() == this)
    SceneAccess::EnableComponent(*component);
}

namespace {

// Depth first, an object before its children. An inactive object hides its whole subtree. The
// child count is read once, so `match` must not alter the tree.
template <class Match>
GameObject* SearchActive(GameObject& object, const Match& match) {
  if (!object.IsActiveInHierarchy()) return nullptr;
  if (match(object)) return &object;
  for (int i = 0, n = object.GetChildCount(); i < n; ++i)
    if (GameObject* found = SearchActive(object.GetChild(i), match)) return found;
  return nullptr;
}

// Scenes are searched in list order and the persistent scene last; the first match wins.
template <class Match>
std::shared_ptr<GameObject> SearchScenes(const Match& match) {
  auto& state = SceneAccess::State();
  auto search = [&](Scene& scene) -> GameObject* {
    for (const auto& root : scene.GetRootGameObjects())
      if (GameObject* found = SearchActive(*root, match)) return found;
    return nullptr;
  };
  for (auto& scene : state.scenes)
    if (GameObject* found = search(*scene)) return found->GetPtr();
  if (GameObject* found = search(*state.persistent)) return found->GetPtr();
  return nullptr;
}

}  // namespace

// A name without a slash matches an object at any depth; one with a slash is a path that starts at
// a root. "/A/B/C" loses its leading slash, then splits into root "A" and rest "B/C".
std::shared_ptr<GameObject> GameObject::Find(std::string_view name) {
  if (name.find('/') == std::string_view::npos)
    return SearchScenes([name](const GameObject& object) { return object.GetName() == name; });
  std::string_view path = name;
  if (path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  auto& state = SceneAccess::State();
  std::vector<Scene*> scenes;
  for (auto& scene : state.scenes) scenes.push_back(scene.get());
  scenes.push_back(state.persistent.get());
  for (Scene* scene : scenes)
    for (const auto& root : scene->GetRootGameObjects()) {
      if (root->GetName() != rootName) continue;
      // With an empty rest, as in "/A" or "A/", the root itself is the result.
      Transform* found = rest.empty() ? &root->GetTransform() : root->GetTransform().Find(rest);
      // An inactive result does not end the search: later roots of the same name still get their
      // turn.
      if (found != nullptr && found->GetGameObject().IsActiveInHierarchy()) return found->GetGameObject().GetPtr();
    }
  return nullptr;
}

std::shared_ptr<GameObject> GameObject::FindWithTag(std::string_view tag) {
  return SearchScenes([tag](const GameObject& object) { return object.CompareTag(tag); });
}

// --- cloning ------------------------------------------------------------------------------

namespace {

// Copies one object and, recursively, its children, recording each pair in `context` and each
// cloned component in `copies`. References still point at the originals when it returns.
std::shared_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& context,
                                      std::vector<Component*>& copies) {
  auto copy = GameObject::CreateDetached(original.GetName());
  SceneAccess::SetActiveFlag(*copy, original.IsActiveSelf());
  copy->SetLayer(original.GetLayer());
  copy->SetTag(original.GetTag());
  const Transform& from = original.GetTransform();
  Transform& to = copy->GetTransform();
  to.SetLocalPosition(from.GetLocalPosition());
  to.SetLocalRotation(from.GetLocalRotation());
  to.SetLocalScale(from.GetLocalScale());
  context.Add(original, copy);
  context.Add(from, SceneAccess::Components(*copy).front());
  auto components = original.GetAllComponents();
  // Starts at 1 because index 0 is the Transform, which the copy already has and whose values were
  // set above.
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component& component = *components[i];
    if (component.IsDestroyed()) continue;
    auto cloned = component.Clone();
    if (!cloned) throw std::logic_error("Clone returned no component for an object of " + original.GetName());
    SceneAccess::SetEnabledFlag(*cloned, component.IsEnabled());
    SceneAccess::SetOwner(*cloned, copy.get());
    // Added directly instead of through AttachComponent, which would refuse a component that
    // already has an owner.
    SceneAccess::Components(*copy).push_back(cloned);
    context.Add(component, cloned);
    copies.push_back(cloned.get());
  }
  for (int i = 0, n = original.GetChildCount(); i < n; ++i) {
    auto child = CloneTree(original.GetChild(i), context, copies);
    SceneAccess::Place(child, &to, nullptr);
  }
  return copy;
}

std::shared_ptr<GameObject> CheckedCloneDetached(const GameObject& original) {
  if (original.IsDestroyed())
    throw std::invalid_argument("cannot instantiate a destroyed object: " + original.GetName());
  return SceneAccess::CloneDetached(original);
}

}  // namespace

std::shared_ptr<GameObject> SceneAccess::CloneDetached(const GameObject& original) {
  CloneContext context;
  std::vector<Component*> copies;
  auto copy = CloneTree(original, context, copies);
  // Runs only after the whole tree is copied, since a component may refer to a child cloned after
  // it. References to objects outside the tree keep their original target.
  for (Component* component : copies) component->RemapReferences(context);
  UpdateActiveFlags(*copy, true);
  return copy;
}

// Under a parent the copy keeps the original's local values; without one it takes the original's
// world values. An original at local x 2, below an unrotated, unscaled parent at x 10, gives a
// root copy at x 12.
std::shared_ptr<GameObject> Instantiate(const GameObject& original, Transform* parent) {
  auto copy = CheckedCloneDetached(original);
  copy->SetName(original.GetName() + "(Clone)");
  if (parent != nullptr) {
    if (!IsAlive(parent)) throw std::invalid_argument("the parent of an instantiated object is destroyed");
    SceneAccess::Place(copy, parent, nullptr);
  } else {
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.GetPosition());
    to.SetLocalRotation(from.GetRotation());
    to.SetLocalScale(from.GetLossyScale());
    SceneAccess::Place(copy, nullptr, &SceneManager::GetActiveScene());
  }
  SceneAccess::ActivateIfLive(*copy);
  return copy;
}

std::shared_ptr<GameObject> Instantiate(const GameObject& original, Vector3 position, float rotation,
                                        Transform* parent) {
  auto copy = CheckedCloneDetached(original);
  copy->SetName(original.GetName() + "(Clone)");
  if (parent != nullptr && !IsAlive(parent))
    throw std::invalid_argument("the parent of an instantiated object is destroyed");
  if (parent == nullptr) copy->GetTransform().SetLocalScale(original.GetTransform().GetLossyScale());
  SceneAccess::Place(copy, parent, parent == nullptr ? &SceneManager::GetActiveScene() : nullptr);
  // Set after placing, because a world pose depends on the parent, and before activation, so that
  // awakened components find the final pose.
  copy->GetTransform().SetPositionAndRotation(position, rotation);
  SceneAccess::ActivateIfLive(*copy);
  return copy;
}

}  // namespace quillmoor::engine
