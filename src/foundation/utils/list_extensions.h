#pragma once
// List helpers of the game toolkit (the framework has its own ListExtensions for queue use).

#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "framework/extensions/array_extension.h"
#include "framework/extensions/object_extension.h"

namespace quillmoor::foundation {

namespace detail {

template <class T>
concept HasClone = requires(const T& value) {
  value.Clone();
};

template <class T>
T CloneElement(const T& element) {
  if constexpr (HasClone<T>) {
    return element.Clone();
  } else if constexpr (requires { element->Clone(); }) {
    return element == nullptr ? T{} : T(element->Clone());
  } else {
    return element;
  }
}

}  // namespace detail

class ListExtensions {
 public:
  // Appends `value` count times (nothing for count <= 0); returns the list.
  template <class T>
  static std::vector<T>& AddValues(std::vector<T>& list, int count, const T& value) {
    for (int i = 0; i < count; ++i) list.push_back(value);
    return list;
  }

  // A new list of each element's clone (its Clone() when it has one, else a copy); a missing
  // list throws std::invalid_argument.
  template <class T>
  static std::vector<T> GetCopy(const std::vector<T>* list) {
    if (framework::ObjectExtension::IsNull(list)) throw std::invalid_argument("Given collection is null");
    std::vector<T> copy;
    copy.reserve(list->size());
    for (const T& element : *list) copy.push_back(detail::CloneElement(element));
    return copy;
  }
  template <class T>
  static std::vector<T> GetCopy(const std::vector<T>& list) {
    return GetCopy(&list);
  }

  // A shuffled copy (engine random source); the source is unchanged.
  template <class T>
  static std::vector<T> GetShuffled(const std::vector<T>& list) {
    std::vector<T> copy(list);
    framework::ArrayExtension::Shuffle(copy);
    return copy;
  }
};

}  // namespace quillmoor::foundation
