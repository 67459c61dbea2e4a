#pragma once
// Index checks, emptiness, printing and bulk teardown of collections. A missing collection is
// passed as a null pointer where the helper accepts one.

#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ostream>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "contracts/device/deinitializable.h"
#include "engine/core/format.h"
#include "engine/core/object.h"

namespace quillmoor::foundation {

namespace detail {

template <class T>
concept HasToStringMember = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& stream, const T& value) {
  stream << value;
};
template <class T>
concept PointerLike = std::is_pointer_v<T> || requires(const T& value) {
  value.get();
  *value;
};

// The default text of an element: its own ToString, a string or number as text, an engine
// object's name, the pointee's text for pointers and the empty text for null.
template <class T>
std::string ElementText(const T& value) {
  if constexpr (HasToStringMember<T>) {
    return value.ToString();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view> || std::is_arithmetic_v<T>) {
    return engine::ToText(value);
  } else if constexpr (std::is_base_of_v<engine::Object, T>) {
    return value.GetName();
  } else if constexpr (PointerLike<T>) {
    if (value == nullptr) return {};
    return ElementText(*value);
  } else {
    static_assert(Streamable<T>, "the element type has no text form");
    return engine::ToText(value);
  }
}

}  // namespace detail

class CollectionExtensions {
 public:
  template <class List>
  static bool ContainsIndex(const List& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < std::size(list);
  }

  // False for a missing sequence.
  template <class Range>
  static bool IsCorrectIndex(const Range* sequence, int index) {
    if (sequence == nullptr || index < 0) return false;
    return static_cast<std::size_t>(index) < static_cast<std::size_t>(std::ranges::distance(*sequence));
  }
  template <class Range>
  static bool IsCorrectIndex(const Range& sequence, int index) {
    return IsCorrectIndex(&sequence, index);
  }

  template <class Collection>
  static bool IsEmpty(const Collection& collection) {
    return std::size(collection) == 0;
  }
  template <class Collection>
  static bool IsNullOrEmpty(const Collection* collection) {
    return collection == nullptr || std::size(*collection) == 0;
  }

  // The elements' default texts joined with the separator.
  template <class Range>
  static std::string PrintCollection(const Range& sequence, std::string_view separator) {
    std::string text;
    bool first = true;
    for (const auto& element : sequence) {
      if (!first) text += separator;
      first = false;
      text += detail::ElementText(element);
    }
    return text;
  }

  // Calls Deinitialize on every non-null element of a snapshot, in order, so elements may
  // remove themselves from the source meanwhile. Elements are pointers or shared pointers.
  template <class Range>
  static void DeinitializeAll(const Range* sequence) {
    if (sequence == nullptr) return;
    using Element = std::ranges::range_value_t<Range>;
    const std::vector<Element> snapshot(std::ranges::begin(*sequence), std::ranges::end(*sequence));
    for (const Element& element : snapshot) {
      if (element == nullptr) continue;
      static_cast<device::IDeinitializable&>(*element).Deinitialize();
    }
  }
  template <class Range>
  static void DeinitializeAll(const Range& sequence) {
    DeinitializeAll(&sequence);
  }
};

}  // namespace quillmoor::foundation
