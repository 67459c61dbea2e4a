/*
 * Keeps the table of registered component types and translates object references between live
 * objects and scene-file paths. Reading resolves a path to an object and then, if needed, to one
 * of its components; writing builds the same path, type name and index in reverse, so the two
 * sides must count and name alike. Clones use the type entries to copy fields and a separate map
 * to redirect references. The registry is one shared instance without a lock, and even a lookup
 * may write its cache, so calls must not overlap across threads.
 */
#include "engine/scene/component_registry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {

void from_json(const nlohmann::json& json, Vector2& v) {
  if (!json.is_array() || json.size() != 2) throw std::invalid_argument("expected [x, y]");
  v = {FiniteFloat(json[0]), FiniteFloat(json[1])};
}

void from_json(const nlohmann::json& json, Vector3& v) {
  if (!json.is_array() || json.size() < 2 || json.size() > 3)
    throw std::invalid_argument("expected [x, y] or [x, y, z]");
  // Two numbers leave z at 0: [3, 4] reads as (3, 4, 0).
  v = {FiniteFloat(json[0]), FiniteFloat(json[1]), json.size() == 3 ? FiniteFloat(json[2]) : 0.0f};
}

// --- clone context ------------------------------------------------------------------------

void CloneContext::Add(const Object& original, std::shared_ptr<Object> copy) { map_[&original] = std::move(copy); }

std::shared_ptr<Object> CloneContext::MapObject(const std::shared_ptr<Object>& original) const {
  if (!original) return nullptr;
  auto found = map_.find(original.get());
  // An object that was not added maps to itself, so a clone goes on pointing at the same outside
  // object as its original.
  return found == map_.end() ? original : found->second;
}

// --- reading ------------------------------------------------------------------------------

void ReadContext::Fail(std::string_view message) const {
  std::string text = location_.empty() ? std::string(message) : location_ + ": " + std::string(message);
  throw SceneFileError(source_, text);
}

void ReadContext::RunDeferred() {
  // A step may defer further steps. The size is read again each round so those run too, and each
  // step is moved out first so that growth of the list cannot relocate the callable while it runs.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    auto step = std::move(deferred_[i]);
    step();
  }
  deferred_.clear();
}

GameObject* ReadContext::FindObject(std::string_view path) const {
  if (!scene_file_) {
    if (roots_.empty()) return nullptr;
    // In a template the first root is the starting point and is not named in the path; an empty
    // path or "." means that root itself.
    if (path.empty() || path == ".") return roots_.front();
    Transform* found = roots_.front()->GetTransform().Find(path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
  }
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "a/b/c" splits into root "a" and rest "b/c"; without a slash the whole path is the root's
  // name.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (GameObject* root : roots_) {
    if (root->GetName() != rootName) continue;
    if (rest.empty()) return root;
    // Roots may share a name, so a miss below one root goes on to the next instead of ending the
    // search.
    if (Transform* found = root->GetTransform().Find(rest)) return &found->GetGameObject();
  }
  return nullptr;
}

// Null comes back just for a JSON null; anything else that cannot be resolved throws through Fail,
// so callers can take null as an intended empty reference.
std::shared_ptr<Object> ReadContext::ResolveReference(const nlohmann::json& value,
                                                      const std::function<bool(const Object&)>& accepts) const {
  if (value.is_null()) return nullptr;
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
    Fail(R"(expected a reference {"ref": "path"} or null)");
  const std::string path = value["ref"].get<std::string>();
  GameObject* object = FindObject(path);
  if (object == nullptr) Fail("no object at path '" + path + "'");
  const ComponentTypeInfo* type = nullptr;
  if (value.contains("component")) {
    if (!value["component"].is_string()) Fail("\"component\" must be a type name");
    const std::string typeName = value["component"].get<std::string>();
    type = ComponentRegistry::Find(typeName);
    if (type == nullptr) Fail("unknown component type '" + typeName + "' in a reference");
  }
  int index = 0;
  if (value.contains("index")) {
    if (!value["index"].is_number_integer() || value["index"].get<int>() < 0)
      Fail("\"index\" must be a non-negative integer");
    index = value["index"].get<int>();
  }
  // With no component type given, the object itself is tried before its components, and an
  // accepted object ignores "index".
  if (type == nullptr && accepts(*object)) return object->GetPtr();
  int seen = 0;
  for (const auto& component : object->GetAllComponents()) {
    if (type != nullptr && !type->is_instance(*component)) continue;
    if (!accepts(*component)) continue;
    // Only components that pass both filters are counted, from 0: index 1 picks the second match,
    // whatever stands between them.
    if (seen++ == index) return component;
  }
  Fail("object '" + path + "' has no " + (type != nullptr ? "component '" + type->name + "'" : "matching component") +
       " for this reference");
}

// --- writing ------------------------------------------------------------------------------

std::string WriteContext::PathOf(const GameObject& object) const {
  std::vector<const GameObject*> chain;
  for (const GameObject* current = &object; current != nullptr; current = current->GetParent()) {
    chain.push_back(current);
    if (std::find(roots_.begin(), roots_.end(), current) != roots_.end()) {
      std::string path;
      // Template paths leave out the top object; scene paths start with a root's name.
      const std::size_t first = scene_file_ ? chain.size() : chain.size() - 1;
      // The chain runs from the object up to its root, so it is read backwards. For object C under
      // B under root A, a scene gives "A/B/C" and a template "B/C". A template's root gives an
      // empty path, which FindObject reads as that root.
      for (std::size_t i = first; i-- > 0;) {
        if (!path.empty()) path += '/';
        path += chain[i]->GetName();
      }
      return path;
    }
  }
  // The marker has to differ from the empty path, which is a valid result for a template's root.
  // Reference compares against the same string.
  return "\x01";  // outside the written tree
}

nlohmann::json WriteContext::Reference(const Object* target) const {
  if (target == nullptr) return nullptr;
  const GameObject* object = dynamic_cast<const GameObject*>(target);
  const auto* component = dynamic_cast<const Component*>(target);
  // A component that is off its object leaves this null and is written as null.
  if (object == nullptr && component != nullptr) object = component->TryGetGameObject();
  if (object == nullptr) return nullptr;
  const std::string path = PathOf(*object);
  if (path == "\x01") {
    LogWarning("a reference outside the written objects is written as null: " + object->GetName());
    return nullptr;
  }
  nlohmann::json reference = {{"ref", path}};
  // For a Transform the path alone is enough; on reading, the field's accepts test picks between
  // the object and its components.
  if (component == nullptr || dynamic_cast<const Transform*>(component) != nullptr) return reference;
  const ComponentTypeInfo* type = ComponentRegistry::FindFor(*component);
  if (type == nullptr) {
    LogWarning("a reference to an unregistered component type is written as null: " + object->GetName());
    return nullptr;
  }
  reference["component"] = type->name;
  int index = 0;
  for (const auto& entry : object->GetAllComponents()) {
    if (entry.get() == component) break;
    // Counts the matches ahead of the target, mirroring ResolveReference: the third match is
    // written as index 2, and the first leaves the index out because the reader starts from 0.
    if (type->is_instance(*entry)) ++index;
  }
  if (index > 0) reference["index"] = index;
  return reference;
}

// --- registry -----------------------------------------------------------------------------

const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
  for (const auto& entry : fields)
    if (entry.name == field) return &entry;
  return nullptr;
}

const OperationInfo* ComponentTypeInfo::FindOperation(std::string_view operation) const {
  for (const auto& entry : operations)
    if (entry.name == operation) return &entry;
  return nullptr;
}

namespace {

// Being transparent, together with std::equal_to<>, lets a string_view be looked up without
// building a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

// Look-ups by name and by type run for every component a template copies or a scene file reads,
// so both are indexed; `types` keeps the registration order.
struct Registry {
  // Owns the entries on the heap, so the pointers in both indexes stay valid when the vector
  // grows.
  std::vector<std::unique_ptr<ComponentTypeInfo>> types;
  std::unordered_map<std::string, const ComponentTypeInfo*, NameHash, std::equal_to<>> by_name;
  std::unordered_map<std::type_index, const ComponentTypeInfo*> by_type;
  // Dynamic types asked for, by their type_info's address: a copy asks for a few types over and
  // over, and hashing a type_index hashes its name. Same type_info object, same type; any change
  // of the entries clears them.
  struct Seen {
    const std::type_info* type = nullptr;
    const ComponentTypeInfo* info = nullptr;
  };
  static constexpr std::size_t kSeen = 64;
  std::array<Seen, kSeen> seen{};

  static std::size_t SeenSlot(const std::type_info& type) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(&type);
    // Mixes two ranges of address bits, since the lowest ones barely vary between aligned objects.
    // Address 0x1240 gives 0x248 ^ 0x9 = 0x241, which is slot 1.
    return (address >> 3 ^ address >> 9) % kSeen;
  }
  void ForgetSeen() noexcept { seen.fill({}); }

  void Index() {
    by_name.clear();
    by_type.clear();
    for (const auto& entry : types) {
      by_name.emplace(entry->name, entry.get());
      by_type.emplace(entry->type, entry.get());
    }
    ForgetSeen();
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

ComponentTypeInfo& ComponentRegistry::Add(std::string name, std::type_index type,
                                          std::function<std::shared_ptr<Component>()> create,
                                          std::function<bool(const Component&)> isInstance) {
  Registry& registry = TheRegistry();
  const auto named = registry.by_name.find(name);
  // This check and the next keep names and types one to one. They also ensure that when the type
  // is found below, `named` points at the same entry and can be written through.
  if (named != registry.by_name.end() && named->second->type != type)
    throw std::logic_error("component type name already registered for another type: " + name);
  const auto typed = registry.by_type.find(type);
  if (typed != registry.by_type.end() && typed->second->name != name)
    throw std::logic_error("component type already registered as '" + typed->second->name + "', not '" + name + "'");
  auto info = std::make_unique<ComponentTypeInfo>(
      ComponentTypeInfo{std::move(name), type, std::move(create), std::move(isInstance), {}, {}});
  registry.ForgetSeen();  // asked for before it was known, or replaced
  auto& types = registry.types;
  if (typed != registry.by_type.end()) {
    // Registered again: the entry is replaced where it stands, under the same name and type.
    for (auto& entry : types)
      if (entry.get() == typed->second) {
        // The assignment destroys the old entry, so both indexes are redirected at once. Pointers
        // to it obtained earlier from a lookup are dead after this.
        entry = std::move(info);
        typed->second = entry.get();
        named->second = entry.get();
        return *entry;
      }
  }
  types.push_back(std::move(info));
  ComponentTypeInfo& added = *types.back();
  registry.by_name.emplace(added.name, &added);
  registry.by_type.emplace(added.type, &added);
  return added;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
  const auto& by_name = TheRegistry().by_name;
  const auto found = by_name.find(name);
  return found != by_name.end() ? found->second : nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) {
  const auto& by_type = TheRegistry().by_type;
  const auto found = by_type.find(type);
  return found != by_type.end() ? found->second : nullptr;
}

const ComponentTypeInfo* ComponentRegistry::FindFor(const Component& component) {
  Registry& registry = TheRegistry();
  const std::type_info& type = typeid(component);
  Registry::Seen& seen = registry.seen[Registry::SeenSlot(type)];
  // Comparing the full address keeps types that share a slot apart; they merely replace each
  // other. A null info is a remembered answer too: an unregistered type is not searched for again
  // until the entries change or its slot is taken over.
  if (seen.type == &type) return seen.info;
  const ComponentTypeInfo* info = Find(std::type_index(type));
  seen = {&type, info};
  return info;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  const ComponentTypeInfo* info = Find(name);
  return info != nullptr ? info->create() : nullptr;
}

std::vector<std::string> ComponentRegistry::GetTypeNames() {
  std::vector<std::string> names;
  for (const auto& entry : TheRegistry().types) names.push_back(entry->name);
  return names;
}

void ComponentRegistry::Unregister(std::string_view name) {
  Registry& registry = TheRegistry();
  // Erasing frees the entries while the indexes and the cache still point at them, so Index must
  // follow before any lookup.
  std::erase_if(registry.types, [name](const auto& entry) { return entry->name == name; });
  registry.Index();
}

}  // namespace quillmoor::engine
