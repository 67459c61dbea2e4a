#pragma once
// Run-time type identities, standing in for the reflection that C++ lacks.
//
// A TypeId names a type the way the game's messages and data files spell it: a dotted
// namespace, a short name (generic definitions carry their arity mark, "List`1"), generic
// arguments, nesting ("Outer+Inner"), array ranks and the built-in keyword types ("int",
// "string", "object", ...). TypeIds are interned: two TypeIds are equal exactly when they
// name the same type, so they serve as table keys.
//
// A class or interface becomes known with one of the registration macros, written at
// namespace scope in the type's own namespace or at global scope, normally in its header
// right after the class:
//
//   QM_REGISTER_TYPE(quillmoor::framework::Scheduler, "Quillmoor.Framework", "Scheduler");
//   QM_REGISTER_NESTED_TYPE(quillmoor::game::Outer::Inner, quillmoor::game::Outer, "Inner");
//   QM_REGISTER_GENERIC_TYPE(quillmoor::foundation::ValueRange, "Quillmoor.Foundation", "ValueRange`1", "T");
//
// TypeOf<T>() of a class type that was never registered does not compile. Built in:
// bool, the integer types (by size and sign: sbyte, byte, short, ushort, int, uint, long,
// ulong; char and char16_t are "char"), float, double, std::string ("string"), void,
// engine::Object ("object"), std::vector<T> (List`1), std::map / std::unordered_map
// (Dictionary`2), the three list forms below and Array<T, Rank>. std::shared_ptr<T> and
// cv/ref qualifiers are looked through.
//
// Constructors for injection are declared with QM_CONSTRUCTORS (type_constructors.h). A
// concrete, default-constructible class derived from Object without that declaration has
// one implicit public parameterless constructor.
//
// Thread safety: every function here may be called from any thread.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_preprocessor.h"

// Gives the global namespace to argument-dependent lookup of registrations (see TypeTag).
struct QmTypeAnchor {};

namespace quillmoor::engine {

class Object;
struct ConstructorInfo;

namespace detail {
struct TypeInfo;
struct TypeAccess;
}  // namespace detail

class TypeId {
 public:
  constexpr TypeId() = default;

  bool IsEmpty() const noexcept { return info_ == nullptr; }
  explicit operator bool() const noexcept { return info_ != nullptr; }

  // Dotted namespace ("System.Collections.Generic"); a nested type has its outer type's.
  const std::string& Namespace() const noexcept;
  // Short name; generic definitions keep the arity mark ("List`1"), arrays end in "[]".
  const std::string& Name() const noexcept;
  // Namespace-qualified name without generic arguments, nested types joined by "+".
  std::string FullName() const;
  // The outer type of a nested type, else empty.
  TypeId DeclaringType() const noexcept;

  // True for generic definitions and constructed generic types (and types nested in them).
  bool IsGenericType() const noexcept;
  bool IsGenericTypeDefinition() const noexcept;
  // The definition of a generic type (itself for a definition), else empty.
  TypeId GetGenericTypeDefinition() const noexcept;
  // All generic arguments, the outer type's share first (unbound parameters for a definition).
  const std::vector<TypeId>& GenericArguments() const noexcept;
  // An unbound generic parameter such as the "T" of List`1.
  bool IsGenericParameter() const noexcept;

  bool IsArray() const noexcept;
  int ArrayRank() const noexcept;  // 0 unless an array
  TypeId ElementType() const noexcept;

  // Built-in types with a short keyword ("int", "string", "object", ...).
  bool IsKeyword() const noexcept;
  const std::string& Keyword() const noexcept;

  // The public constructors known for injection (QM_CONSTRUCTORS, or the implicit one).
  std::span<const ConstructorInfo> Constructors() const noexcept;

  std::size_t Hash() const noexcept { return std::hash<const void*>()(info_); }
  friend bool operator==(TypeId a, TypeId b) noexcept { return a.info_ == b.info_; }
  friend bool operator<(TypeId a, TypeId b) noexcept { return std::less<const void*>()(a.info_, b.info_); }

 private:
  explicit TypeId(const detail::TypeInfo* info) noexcept : info_(info) {}
  const detail::TypeInfo* info_ = nullptr;
  friend struct detail::TypeAccess;
};

// One public constructor of an implementation type: its parameter types in order, the
// textual signature used in messages ("Void .ctor(Ns.A, Ns.B)") and the call that creates
// an instance from resolved arguments (one per parameter, in order; null where missing).
using ConstructorInvoker = std::function<std::shared_ptr<Object>(const std::vector<std::shared_ptr<Object>>&)>;
struct ConstructorInfo {
  std::vector<TypeId> parameter_types;
  std::string signature;
  ConstructorInvoker invoke;
};

// Tag templates for the three list forms of an abstraction T that the service container
// understands, and for arrays; they are type names only, never objects.
template <class T>
class IReadOnlyList;
template <class T>
class IReadOnlyCollection;
template <class T>
class IEnumerable;  // the sequence form
template <class T, int Rank = 1>
class Array;

template <class T>
TypeId TypeOf();

// The display name of a type, as every message of the game writes it:
// - generic: with fullName the outer type's display (nested) plus "+", or the namespace plus
//   "."; then the name up to its arity mark, and "<" arguments ">" joined by ", " (the space
//   left out before an unbound parameter unless parameter names are wanted);
// - array: element display then "[" "," per extra dimension "]" for each level, outside in;
// - built-in types by keyword; an unbound parameter by its name only when names are wanted;
// - other types by FullName() with fullName, else by Name().
std::string GetTypeDisplayName(TypeId type, bool fullName = true, bool includeGenericParameterNames = false);
// The display name of an object's run-time type; empty for no object.
std::string GetTypeDisplayName(const Object* object, bool fullName = true, bool includeGenericParameterNames = false);

// The type with that qualified name ("Quillmoor.Framework.Scheduler", "Ns.Outer+Inner",
// "System.Int32"); anything after a top-level comma (an assembly name) is ignored. Empty
// when no such type is known.
TypeId FindType(std::string_view qualifiedName);

// The run-time (most derived) type of an object. A class that was never registered gets an
// identity made from its C++ name ("quillmoor.game.Foo").
TypeId TypeOfObject(const Object& object);

// Generic and array types built at run time.
TypeId MakeGenericType(TypeId definition, std::vector<TypeId> arguments);
TypeId MakeArrayType(TypeId element, int rank = 1);
TypeId ReadOnlyListDefinition();        // System.Collections.Generic.IReadOnlyList`1
TypeId ReadOnlyCollectionDefinition();  // System.Collections.Generic.IReadOnlyCollection`1
TypeId SequenceDefinition();            // System.Collections.Generic.IEnumerable`1
TypeId MakeReadOnlyListType(TypeId element);
// True when the type is the read-only list, read-only collection or sequence of some T;
// T is stored in *element when given.
bool IsListForm(TypeId type, TypeId* element = nullptr);

namespace detail {

template <class T, class Anchor = ::QmTypeAnchor>
struct TypeTag {};

struct NoRegistration {};
// Keeps the name visible for argument-dependent lookup of the registrations.
void QmTypeRegistration(NoRegistration) = delete;

struct TypeNaming {
  const char* name_space;
  const char* name;
  TypeId (*declaring)();  // outer type of a nested type, or null
};
struct GenericNaming {
  const char* name_space;
  const char* name;
  std::vector<const char*> parameter_names;
};

template <class T>
concept HasTypeRegistration = requires {
  QmTypeRegistration(TypeTag<T>{});
};

TypeId RegisterNamedType(const std::type_info& cpp, const TypeNaming& naming,
                         std::vector<ConstructorInfo> (*implicitConstructors)());
// Ties a C++ class made from a registered template to its constructed generic type.
TypeId RegisterConstructedCppType(const std::type_info& cpp, TypeId type,
                                  std::vector<ConstructorInfo> (*implicitConstructors)());
TypeId GenericDefinition(const GenericNaming& naming);
TypeId GenericDefinition(const char* name_space, const char* name, std::vector<const char*> parameter_names);

template <class T>
std::vector<ConstructorInfo> ImplicitConstructors();

template <class T>
struct TemplateArguments;
template <template <class...> class Template, class... Args>
struct TemplateArguments<Template<Args...>> {
  static std::vector<TypeId> Get() { return {TypeOf<Args>()...}; }
};

template <class>
inline constexpr bool kDependentFalse = false;

template <class T, class = void>
struct TypeFactory {
  static TypeId Make() {
    if constexpr (HasTypeRegistration<T>) {
      auto naming = QmTypeRegistration(TypeTag<T>{});
      if constexpr (std::is_same_v<decltype(naming), GenericNaming>) {
        return RegisterConstructedCppType(typeid(T),
                                          MakeGenericType(GenericDefinition(naming), TemplateArguments<T>::Get()),
                                          &ImplicitConstructors<T>);
      } else {
        return RegisterNamedType(typeid(T), naming, &ImplicitConstructors<T>);
      }
    } else {
      static_assert(kDependentFalse<T>,
                    "unknown type: register it with QM_REGISTER_TYPE (or QM_REGISTER_NESTED_TYPE, "
                    "QM_REGISTER_GENERIC_TYPE) in its own namespace or at global scope");
      return {};
    }
  }
};

TypeId KeywordType(const std::type_info& cpp, const char* name, const char* keyword);
TypeId IntegerType(bool isSigned, std::size_t size, const std::type_info& cpp);
TypeId CharType(const std::type_info& cpp);
TypeId ObjectType();

template <class T>
struct TypeFactory<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                       !std::is_same_v<T, char16_t>>> {
  static TypeId Make() { return IntegerType(std::is_signed_v<T>, sizeof(T), typeid(T)); }
};
template <>
struct TypeFactory<bool> {
  static TypeId Make() { return KeywordType(typeid(bool), "Boolean", "bool"); }
};
template <>
struct TypeFactory<char> {
  static TypeId Make() { return CharType(typeid(char)); }
};
template <>
struct TypeFactory<char16_t> {
  static TypeId Make() { return CharType(typeid(char16_t)); }
};
template <>
struct TypeFactory<float> {
  static TypeId Make() { return KeywordType(typeid(float), "Single", "float"); }
};
template <>
struct TypeFactory<double> {
  static TypeId Make() { return KeywordType(typeid(double), "Double", "double"); }
};
template <>
struct TypeFactory<std::string> {
  static TypeId Make() { return KeywordType(typeid(std::string), "String", "string"); }
};
template <>
struct TypeFactory<void> {
  static TypeId Make() { return KeywordType(typeid(void), "Void", "void"); }
};
template <>
struct TypeFactory<Object> {
  static TypeId Make() { return ObjectType(); }
};
template <class E>
struct TypeFactory<std::shared_ptr<E>> {
  static TypeId Make() { return TypeOf<E>(); }
};
template <class E, class A>
struct TypeFactory<std::vector<E, A>> {
  static TypeId Make() {
    return MakeGenericType(GenericDefinition("System.Collections.Generic", "List`1", {"T"}), {TypeOf<E>()});
  }
};
template <class K, class V, class C, class A>
struct TypeFactory<std::map<K, V, C, A>> {
  static TypeId Make() {
    return MakeGenericType(GenericDefinition("System.Collections.Generic", "Dictionary`2", {"TKey", "TValue"}),
                           {TypeOf<K>(), TypeOf<V>()});
  }
};
template <class K, class V, class H, class Q, class A>
struct TypeFactory<std::unordered_map<K, V, H, Q, A>> {
  static TypeId Make() { return TypeOf<std::map<K, V>>(); }
};
template <class E>
struct TypeFactory<IReadOnlyList<E>> {
  static TypeId Make() { return MakeGenericType(ReadOnlyListDefinition(), {TypeOf<E>()}); }
};
template <class E>
struct TypeFactory<IReadOnlyCollection<E>> {
  static TypeId Make() { return MakeGenericType(ReadOnlyCollectionDefinition(), {TypeOf<E>()}); }
};
template <class E>
struct TypeFactory<IEnumerable<E>> {
  static TypeId Make() { return MakeGenericType(SequenceDefinition(), {TypeOf<E>()}); }
};
template <class E, int Rank>
struct TypeFactory<Array<E, Rank>> {
  static TypeId Make() { return MakeArrayType(TypeOf<E>(), Rank); }
};

// Runs a type's registration at start-up, so that TypeOfObject and FindType know it.
template <class T>
bool EnsureRegistered() {
  (void)TypeOf<T>();
  return true;
}

}  // namespace detail

template <class T>
TypeId TypeOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (!std::is_same_v<U, T>) {
    return TypeOf<U>();
  } else {
    static const TypeId id = detail::TypeFactory<T>::Make();
    return id;
  }
}

}  // namespace quillmoor::engine

template <>
struct std::hash<quillmoor::engine::TypeId> {
  std::size_t operator()(quillmoor::engine::TypeId type) const noexcept { return type.Hash(); }
};

namespace quillmoor::engine::detail {

template <class T>
std::vector<ConstructorInfo> ImplicitConstructors() {
  if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    return {ConstructorInfo{{}, "Void .ctor()", [](const std::vector<std::shared_ptr<Object>>&) {
                              return std::static_pointer_cast<Object>(std::make_shared<T>());
                            }}};
  } else {
    return {};
  }
}

}  // namespace quillmoor::engine::detail

// Registers a class, interface or enumeration: its C++ type, its dotted namespace and name.
#define QM_REGISTER_TYPE(CppType, Namespace, Name)                                    \
  [[maybe_unused]] inline ::quillmoor::engine::detail::TypeNaming QmTypeRegistration( \
      ::quillmoor::engine::detail::TypeTag<CppType>) {                                \
    return {Namespace, Name, nullptr};                                                \
  }                                                                                   \
  [[maybe_unused]] static const bool QM_PP_CAT(qm_type_registered_, __COUNTER__) =    \
      ::quillmoor::engine::detail::EnsureRegistered<CppType>()

// Registers a type nested in another registered type; its display is "Ns.Outer+Name".
#define QM_REGISTER_NESTED_TYPE(CppType, OuterCppType, Name)                          \
  [[maybe_unused]] inline ::quillmoor::engine::detail::TypeNaming QmTypeRegistration( \
      ::quillmoor::engine::detail::TypeTag<CppType>) {                                \
    return {"", Name, &::quillmoor::engine::TypeOf<OuterCppType>};                    \
  }                                                                                   \
  [[maybe_unused]] static const bool QM_PP_CAT(qm_type_registered_, __COUNTER__) =    \
      ::quillmoor::engine::detail::EnsureRegistered<CppType>()

// Registers a class template with type parameters; the names after Name are its parameters'
// names ("T"). An arity mark is added to Name when it has none.
#define QM_REGISTER_GENERIC_TYPE(CppTemplate, Namespace, Name, ...)                      \
  template <class... QmTemplateArgs>                                                     \
  [[maybe_unused]] inline ::quillmoor::engine::detail::GenericNaming QmTypeRegistration( \
      ::quillmoor::engine::detail::TypeTag<CppTemplate<QmTemplateArgs...>>) {            \
    return {Namespace, Name, {__VA_ARGS__}};                                             \
  }                                                                                      \
  static_assert(true)
