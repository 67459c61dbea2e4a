#pragma once
// Constructor tables for dependency injection, and the untyped array of objects that a
// request for a list of services answers with.
//
// An implementation type lists its public constructors, each as a parenthesised list of
// parameter types in order, at namespace scope (its own namespace or global):
//
//   QM_CONSTRUCTORS(quillmoor::game::Garage, (IStore, IWallet), (IStore), ());
//
// A parameter type P is received as std::shared_ptr<P> (the service bound last to P, cast
// with dynamic_pointer_cast; null when missing or of another type). A parameter written as
// engine::IReadOnlyList<E>, IReadOnlyCollection<E> or IEnumerable<E> is received as
// std::vector<std::shared_ptr<E>> (every service bound to E, in registration order).
// QM_CONSTRUCTORS(Type) with no list declares a type without public constructors. Types
// inside a parameter list cannot contain commas (use an alias).

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_id.h"

namespace quillmoor::engine {

// An array of objects with its element type: the answer to a request for a list form.
class ObjectArray : public Object {
 public:
  ObjectArray(TypeId elementType, std::vector<std::shared_ptr<Object>> items)
      : element_type_(elementType), items_(std::move(items)) {}
  TypeId GetElementType() const noexcept { return element_type_; }
  const std::vector<std::shared_ptr<Object>>& GetItems() const noexcept { return items_; }

 private:
  TypeId element_type_;
  std::vector<std::shared_ptr<Object>> items_;
};

// The elements of an ObjectArray cast to T (null where an element is not a T); empty when
// the object is not an ObjectArray.
template <class T>
std::vector<std::shared_ptr<T>> CastObjectArray(const std::shared_ptr<Object>& object) {
  std::vector<std::shared_ptr<T>> result;
  if (const auto* array = dynamic_cast<const ObjectArray*>(object.get())) {
    result.reserve(array->GetItems().size());
    for (const auto& item : array->GetItems()) result.push_back(std::dynamic_pointer_cast<T>(item));
  }
  return result;
}

namespace detail {

template <class P>
struct ParameterTraits {
  using Argument = std::shared_ptr<P>;
  static TypeId Type() { return TypeOf<P>(); }
  static Argument Convert(const std::shared_ptr<Object>& object) { return std::dynamic_pointer_cast<P>(object); }
};
template <class E>
struct ListParameterTraits {
  using Argument = std::vector<std::shared_ptr<E>>;
  static Argument Convert(const std::shared_ptr<Object>& object) { return CastObjectArray<E>(object); }
};
template <class E>
struct ParameterTraits<IReadOnlyList<E>> : ListParameterTraits<E> {
  static TypeId Type() { return TypeOf<IReadOnlyList<E>>(); }
};
template <class E>
struct ParameterTraits<IReadOnlyCollection<E>> : ListParameterTraits<E> {
  static TypeId Type() { return TypeOf<IReadOnlyCollection<E>>(); }
};
template <class E>
struct ParameterTraits<IEnumerable<E>> : ListParameterTraits<E> {
  static TypeId Type() { return TypeOf<IEnumerable<E>>(); }
};

template <class T, class... Ps, std::size_t... I>
std::shared_ptr<Object> InvokeConstructor([[maybe_unused]] const std::vector<std::shared_ptr<Object>>& arguments,
                                          std::index_sequence<I...>) {
  return std::make_shared<T>(
      ParameterTraits<Ps>::Convert(I < arguments.size() ? arguments[I] : std::shared_ptr<Object>())...);
}

template <class T, class... Ps>
ConstructorInfo MakeConstructor() {
  static_assert(std::is_base_of_v<Object, T>, "an implementation type derives from engine::Object");
  ConstructorInfo info;
  info.parameter_types = {ParameterTraits<Ps>::Type()...};
  info.invoke = [](const std::vector<std::shared_ptr<Object>>& arguments) {
    return InvokeConstructor<T, Ps...>(arguments, std::index_sequence_for<Ps...>{});
  };
  return info;
}

// Replaces the type's implicit constructors; the first table given for a type is kept.
// Fills in the signatures.
bool RegisterConstructors(TypeId type, std::vector<ConstructorInfo> constructors);

}  // namespace detail
}  // namespace quillmoor::engine

QM_REGISTER_TYPE(quillmoor::engine::ObjectArray, "Quillmoor.Engine", "ObjectArray");

#define QM_DETAIL_CONSTRUCTOR(CppType, Parameters) \
  ::quillmoor::engine::detail::MakeConstructor<CppType QM_PP_LEADING_COMMA Parameters>(),

// Declares the public constructors of an implementation type (see the top of this file).
#define QM_CONSTRUCTORS(CppType, ...)                                                                \
  [[maybe_unused]] static const bool QM_PP_CAT(qm_constructors_registered_, __COUNTER__) =           \
      ::quillmoor::engine::detail::RegisterConstructors(                                             \
          ::quillmoor::engine::TypeOf<CppType>(), std::vector<::quillmoor::engine::ConstructorInfo>{ \
                                                      QM_PP_FOR_EACH(QM_DETAIL_CONSTRUCTOR, CppType, __VA_ARGS__)})
