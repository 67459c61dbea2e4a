#pragma once
// The component registry: type name → factory, field table and operations. It lets scene and
// template files name component types and set their fields, lets wired events call
// operations by name, and gives registered types their clone for Instantiate.
//
// A component type registers itself once at start-up, before any file naming it is loaded:
//
//   class Spinner : public Component {
//    public:
//     static void Describe(ComponentType<Spinner>& type) {
//       type.Field("speed", &Spinner::speed_).Field("target", &Spinner::target_).Operation("Spin", &Spinner::Spin);
//     }
//     void Spin(float turns);
//    private:
//     float speed_ = 1;
//     Handle<GameObject> target_;
//   };
//   ComponentRegistry::Register<Spinner>("Spinner");   // calls Spinner::Describe
//
// Field types: bool, integers, floats, std::string, enums (as numbers), Vector2 / Vector3
// ([x, y] / [x, y, z]), nlohmann::json, std::vector of field types, WiredEvent, references
// (std::shared_ptr<T> or Handle<T> of GameObject or of a component class or interface), and
// any type with nlohmann to_json / from_json. Specialize FieldCodec for anything else.
// Main thread only (registration at start-up).

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/object.h"
#include "engine/scene/component_steps.h"
#include "engine/scene/vector.h"

namespace quillmoor::engine {

class Component;
class GameObject;

inline void to_json(nlohmann::json& json, const Vector2& v) { json = nlohmann::json::array({v.x, v.y}); }
inline void to_json(nlohmann::json& json, const Vector3& v) { json = nlohmann::json::array({v.x, v.y, v.z}); }
void from_json(const nlohmann::json& json, Vector2& v);
// [x, y] or [x, y, z].
void from_json(const nlohmann::json& json, Vector3& v);

// Original → copy of every object and component while a tree is cloned.
class CloneContext {
 public:
  void Add(const Object& original, std::shared_ptr<Object> copy);
  // The copy of `original` when it belongs to the copied tree, else `original` itself.
  std::shared_ptr<Object> MapObject(const std::shared_ptr<Object>& original) const;

  template <class T>
  std::shared_ptr<T> Map(const std::shared_ptr<T>& original) const {
    if (!original) return nullptr;
    auto* object = dynamic_cast<const Object*>(original.get());
    if (object == nullptr) return original;
    auto found = map_.find(object);
    if (found == map_.end()) return original;
    return std::dynamic_pointer_cast<T>(found->second);
  }
  template <class T>
  Handle<T> Map(const Handle<T>& original) const {
    return Handle<T>(Map(original.Lock()));
  }

 private:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map_;
};

// State of one file being read: where the reader is (for messages) and the steps that
// resolve references once every object of the file exists.
class ReadContext {
 public:
  ReadContext(std::string source, bool sceneFile) : source_(std::move(source)), scene_file_(sceneFile) {}

  const std::string& GetSource() const noexcept { return source_; }
  const std::string& GetLocation() const noexcept { return location_; }
  void SetLocation(std::string location) { location_ = std::move(location); }
  // Throws SceneFileError: "<source>: <location>: <message>".
  [[noreturn]] void Fail(std::string_view message) const;

  void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }

  // Resolves a reference value — null, or {"ref": path} with optional "component": registered
  // type name and "index" (n-th match) — to the object itself when `accepts` takes it, else to
  // the first matching component of it. Fails for a path or component not found. Only valid
  // inside deferred steps.
  std::shared_ptr<Object> ResolveReference(const nlohmann::json& value,
                                           const std::function<bool(const Object&)>& accepts) const;
  // The object at a path: in a template file relative to its top object ("" is the top
  // object), in a scene file starting with a root object's name.
  GameObject* FindObject(std::string_view path) const;

  // Loader use.
  void AddRoot(GameObject& root) { roots_.push_back(&root); }
  void RunDeferred();

 private:
  std::string source_;
  std::string location_;
  bool scene_file_;
  std::vector<GameObject*> roots_;
  std::vector<std::function<void()>> deferred_;
};

// Writing a tree: references become paths inside it.
class WriteContext {
 public:
  explicit WriteContext(std::vector<const GameObject*> roots, bool sceneFile)
      : roots_(std::move(roots)), scene_file_(sceneFile) {}
  // {"ref": path[, "component": type, "index": n]}, or null (with a logged warning) for a
  // target outside the written tree or of an unregistered type.
  nlohmann::json Reference(const Object* target) const;
  std::string PathOf(const GameObject& object) const;

 private:
  std::vector<const GameObject*> roots_;
  bool scene_file_;
};

// How one field type is read, written and redirected in a clone.
template <class F, class Enable = void>
struct FieldCodec {
  static void Read(const nlohmann::json& json, F& value, ReadContext& context) {
    try {
      json.get_to(value);
    } catch (const std::exception& error) {
      context.Fail(error.what());
    }
  }
  static void Write(nlohmann::json& json, const F& value, WriteContext&) { json = value; }
  static void Remap(F&, const CloneContext&) {}
  static constexpr bool kRemapsNothing = true;
};

// Numbers and flags are read strictly: an integer field takes only an integer in range.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F>>> {
  static void Read(const nlohmann::json& json, F& value, ReadContext& context) {
    if constexpr (std::is_same_v<F, bool>) {
      if (!json.is_boolean()) context.Fail("expected true or false");
      value = json.get<bool>();
    } else if constexpr (std::is_integral_v<F>) {
      if (!json.is_number_integer()) context.Fail("expected an integer");
      const bool fits = json.is_number_unsigned()
                            ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<F>::max())
                            : std::in_range<F>(json.get<std::int64_t>());
      if (!fits) context.Fail("integer out of range");
      value = json.get<F>();
    } else {
      if (!json.is_number()) context.Fail("expected a number");
      value = json.get<F>();
      if (!std::isfinite(value)) context.Fail("expected a finite number");
    }
  }
  static void Write(nlohmann::json& json, const F& value, WriteContext&) { json = value; }
  static void Remap(F&, const CloneContext&) {}
  static constexpr bool kRemapsNothing = true;
};

namespace scene_detail {
// A codec whose Remap leaves every value as it is says so: a clone skips its fields.
template <class F>
constexpr bool RemapsNothing() {
  if constexpr (requires { FieldCodec<F>::kRemapsNothing; })
    return FieldCodec<F>::kRemapsNothing;
  else
    return false;
}

template <class T>
bool AcceptsAs(const Object& object) {
  return dynamic_cast<const T*>(&object) != nullptr;
}
}  // namespace scene_detail

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_polymorphic_v<T>>> {
  static void Read(const nlohmann::json& json, std::shared_ptr<T>& value, ReadContext& context) {
    context.Defer([&json = json, &value, &context, location = context.GetLocation()] {
      context.SetLocation(location);
      value = std::dynamic_pointer_cast<T>(context.ResolveReference(json, &scene_detail::AcceptsAs<T>));
    });
  }
  static void Write(nlohmann::json& json, const std::shared_ptr<T>& value, WriteContext& context) {
    json = context.Reference(dynamic_cast<const Object*>(value.get()));
  }
  static void Remap(std::shared_ptr<T>& value, const CloneContext& context) { value = context.Map(value); }
};

template <class T>
struct FieldCodec<Handle<T>> {
  static void Read(const nlohmann::json& json, Handle<T>& value, ReadContext& context) {
    context.Defer([&json = json, &value, &context, location = context.GetLocation()] {
      context.SetLocation(location);
      value = Handle<T>(std::dynamic_pointer_cast<T>(context.ResolveReference(json, &scene_detail::AcceptsAs<T>)));
    });
  }
  static void Write(nlohmann::json& json, const Handle<T>& value, WriteContext& context) {
    json = context.Reference(value.Get());
  }
  static void Remap(Handle<T>& value, const CloneContext& context) { value = context.Map(value); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static void Read(const nlohmann::json& json, std::vector<E>& value, ReadContext& context) {
    if (!json.is_array()) context.Fail("expected an array");
    value.clear();
    value.resize(json.size());
    const std::string location = context.GetLocation();
    for (std::size_t i = 0; i < json.size(); ++i) {
      context.SetLocation(location + "[" + std::to_string(i) + "]");
      FieldCodec<E>::Read(json[i], value[i], context);
    }
    context.SetLocation(location);
  }
  static void Write(nlohmann::json& json, const std::vector<E>& value, WriteContext& context) {
    json = nlohmann::json::array();
    for (const auto& element : value) FieldCodec<E>::Write(json.emplace_back(), element, context);
  }
  static void Remap(std::vector<E>& value, const CloneContext& context) {
    for (auto& element : value) FieldCodec<E>::Remap(element, context);
  }
  static constexpr bool kRemapsNothing = scene_detail::RemapsNothing<E>();
};

// What an operation of a wired event receives: a value from the file, or a reference.
struct EventArgument {
  const nlohmann::json* value = nullptr;
  std::shared_ptr<Object> object;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
  std::function<void(const Component&, nlohmann::json&, WriteContext&)> write;
  std::function<void(const Component& from, Component& to)> copy;
  std::function<void(Component&, const CloneContext&)> remap;
  // False when remap leaves the field as it is (numbers, text, values): a clone skips the call.
  bool remaps = true;
};

struct OperationInfo {
  std::string name;
  int arity = 0;                 // 0 or 1
  bool object_argument = false;  // the parameter is an object or component
  std::function<void(Component&, const EventArgument&)> invoke;
  // Whether an argument fits the parameter (checked once when wiring).
  std::function<bool(const EventArgument&)> accepts;
};

struct ComponentTypeInfo {
  std::string name;
  std::type_index type;
  std::function<std::shared_ptr<Component>()> create;
  std::function<bool(const Component&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
};

namespace scene_detail {

template <class A>
struct OperationArgument {
  static constexpr bool kObject = false;
  static bool Accepts(const EventArgument& argument) {
    if (argument.value == nullptr) return false;
    try {
      (void)argument.value->get<A>();
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
  static A Get(const EventArgument& argument) { return argument.value->get<A>(); }
};
template <class X>
struct OperationArgument<X*> {
  static constexpr bool kObject = true;
  static bool Accepts(const EventArgument& argument) {
    return argument.object == nullptr || dynamic_cast<X*>(argument.object.get()) != nullptr;
  }
  static X* Get(const EventArgument& argument) { return dynamic_cast<X*>(argument.object.get()); }
};
template <class X>
struct OperationArgument<std::shared_ptr<X>> {
  static constexpr bool kObject = true;
  static bool Accepts(const EventArgument& argument) { return OperationArgument<X*>::Accepts(argument); }
  static std::shared_ptr<X> Get(const EventArgument& argument) { return std::dynamic_pointer_cast<X>(argument.object); }
};

}  // namespace scene_detail

// Builder handed to a type's Describe.
template <class T>
class ComponentType {
 public:
  explicit ComponentType(ComponentTypeInfo& info) : info_(&info) {}

  const ComponentTypeInfo& GetInfo() const noexcept { return *info_; }

  // A field stored in the file under `name`. `member` may belong to a base class of T.
  template <class F, class C>
  requires std::is_base_of_v<C, T> ComponentType& Field(std::string name, F C::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.read = [member](Component& component, const nlohmann::json& json, ReadContext& context) {
      FieldCodec<F>::Read(json, static_cast<T&>(component).*member, context);
    };
    field.write = [member](const Component& component, nlohmann::json& json, WriteContext& context) {
      FieldCodec<F>::Write(json, static_cast<const T&>(component).*member, context);
    };
    field.copy = [member](const Component& from, Component& to) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    field.remap = [member](Component& component, const CloneContext& context) {
      FieldCodec<F>::Remap(static_cast<T&>(component).*member, context);
    };
    field.remaps = !scene_detail::RemapsNothing<F>();
    Replace(info_->fields, std::move(field));
    return *this;
  }

  // A number field whose value must lie in `range`: a value outside it fails the file with the
  // field's path and the allowed range. Write the range here, next to the field.
  template <class F, class C>
  requires(std::is_base_of_v<C, T> && std::is_arithmetic_v<F>) ComponentType& Field(std::string name, F C::*member,
                                                                                     ValueRange range) {
    Field(name, member);
    for (auto& field : info_->fields) {
      if (field.name != name) continue;
      field.read = [read = std::move(field.read), member, range](Component& component, const nlohmann::json& json,
                                                                 ReadContext& context) {
        read(component, json, context);
        const std::string problem = RangeProblem(static_cast<double>(static_cast<T&>(component).*member), range);
        if (!problem.empty()) context.Fail(problem);
      };
    }
    return *this;
  }

  // An operation wired events can call by name, with no parameter or one (a value type
  // read from the file, or a pointer / shared_ptr to an object or component).
  template <class C>
  requires std::is_base_of_v<C, T> ComponentType& Operation(std::string name, void (C::*method)()) {
    OperationInfo operation;
    operation.name = std::move(name);
    operation.invoke = [method](Component& component, const EventArgument&) { (static_cast<T&>(component).*method)(); };
    operation.accepts = [](const EventArgument& argument) { return argument.value == nullptr && !argument.object; };
    Replace(info_->operations, std::move(operation));
    return *this;
  }
  template <class C, class A>
  requires std::is_base_of_v<C, T> ComponentType& Operation(std::string name, void (C::*method)(A)) {
    using Argument = scene_detail::OperationArgument<std::remove_cvref_t<A>>;
    OperationInfo operation;
    operation.name = std::move(name);
    operation.arity = 1;
    operation.object_argument = Argument::kObject;
    operation.invoke = [method](Component& component, const EventArgument& argument) {
      (static_cast<T&>(component).*method)(Argument::Get(argument));
    };
    operation.accepts = &Argument::Accepts;
    Replace(info_->operations, std::move(operation));
    return *this;
  }

  // Takes over the fields and operations of the registered base type B.
  template <class B>
  requires std::is_base_of_v<B, T> ComponentType& Inherit();

 private:
  template <class Entry>
  static void Replace(std::vector<Entry>& entries, Entry entry) {
    for (auto& existing : entries)
      if (existing.name == entry.name) {
        existing = std::move(entry);
        return;
      }
    entries.push_back(std::move(entry));
  }

  ComponentTypeInfo* info_;
};

class ComponentRegistry {
 public:
  // Registers T (default constructible) under `name` and calls T::Describe when it exists.
  // Registering a type again replaces its entry; a name or type already taken by another
  // throws std::logic_error.
  template <class T>
  static ComponentType<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
    static_assert(std::is_default_constructible_v<T>, "registered components need a default constructor");
    ComponentTypeInfo& info = Add(
        std::move(name), std::type_index(typeid(T)), [] {
          auto component = std::make_shared<T>();
          SetFrameSteps(*component, FrameStepsOf<T>());
          return std::shared_ptr<Component>(std::move(component));
        },
        [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; });
    ComponentType<T> type(info);
    if constexpr (requires(ComponentType<T> & builder) { T::Describe(builder); }) T::Describe(type);
    return type;
  }

  // Registers T unless it already is: for start-up entry points that several callers share.
  template <class T>
  static void RegisterOnce(std::string name) {
    if (Find(std::type_index(typeid(T))) == nullptr) Register<T>(std::move(name));
  }

  static const ComponentTypeInfo* Find(std::string_view name);
  static const ComponentTypeInfo* Find(std::type_index type);
  // By the component's dynamic type.
  static const ComponentTypeInfo* FindFor(const Component& component);
  // A new default instance; null for an unknown name.
  static std::shared_ptr<Component> Create(std::string_view name);
  static std::vector<std::string> GetTypeNames();
  // Tests.
  static void Unregister(std::string_view name);

 private:
  static ComponentTypeInfo& Add(std::string name, std::type_index type,
                                std::function<std::shared_ptr<Component>()> create,
                                std::function<bool(const Component&)> isInstance);
};

template <class T>
template <class B>
requires std::is_base_of_v<B, T> ComponentType<T>
&ComponentType<T>::Inherit() {
  const ComponentTypeInfo* base = ComponentRegistry::Find(std::type_index(typeid(B)));
  if (base == nullptr) throw std::logic_error("base component type is not registered: " + info_->name);
  for (const auto& field : base->fields) Replace(info_->fields, FieldInfo(field));
  for (const auto& operation : base->operations) Replace(info_->operations, OperationInfo(operation));
  return *this;
}

}  // namespace quillmoor::engine
