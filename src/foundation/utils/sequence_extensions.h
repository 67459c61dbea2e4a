#pragma once
// Small sequence helpers: visiting, removing one item, and a one-element sequence.

#include <algorithm>
#include <functional>
#include <ranges>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quillmoor::foundation {

class EnumerableExtensions {
 public:
  // Calls `action` on every element in order (key/value pairs for maps).
  template <class Range, class Action>
  static void ForEach(Range&& sequence, Action&& action) {
    for (auto&& element : sequence) action(element);
  }
};

class LinqExtensions {
 public:
  // Each distinct element other than `item` once, in first-occurrence order.
  template <class Range, class T = std::ranges::range_value_t<Range>>
  static std::vector<T> Except(const Range& sequence, const T& item) {
    std::vector<T> result;
    if constexpr (requires(const T& value) { std::hash<T>{}(value); }) {
      std::unordered_set<T> seen{item};
      for (const auto& element : sequence)
        if (seen.insert(element).second) result.push_back(element);
    } else {
      for (const auto& element : sequence)
        if (!(element == item) && std::find(result.begin(), result.end(), element) == result.end())
          result.push_back(element);
    }
    return result;
  }
};

class ObjectExtensions {
 public:
  // A lazy sequence with the single element `item`.
  template <class T>
  static auto ToEnumerable(T item) {
    return std::views::single(std::move(item));
  }
};

}  // namespace quillmoor::foundation
