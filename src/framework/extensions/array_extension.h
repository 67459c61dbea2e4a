#pragma once
// Helpers for lists and arrays (std::vector). Random picks use the engine's random source
// unless the caller passes a factory (min, maxExclusive) -> index.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace quillmoor::framework {

// A random-index source: called with (0, count) and returns an index in [0, count).
using RandomFactory = std::function<int(int min, int maxExclusive)>;

class ArrayExtension {
 public:
  // Adds the element unless the list has it; true when added.
  template <class T, class U>
  static bool AddExclusive(std::vector<T>& list, U&& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    list.push_back(std::forward<U>(element));
    return true;
  }

  template <class T, class Range>
  static void AddRangeExclusive(std::vector<T>& list, const Range& elements) {
    for (const auto& element : elements) AddExclusive(list, element);
  }

  // False when the list has the element; else inserts it at the index clamped to 0..count.
  template <class T, class U>
  static bool InsertExclusive(std::vector<T>& list, int index, U&& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    const auto at = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(list.size()));
    list.insert(list.begin() + at, std::forward<U>(element));
    return true;
  }

  // False for no array and for a missing or destroyed value; else whether an element is the value.
  template <class T>
  static bool ArrayContains(const std::vector<std::shared_ptr<T>>* array, const std::shared_ptr<T>& value) {
    if (array == nullptr || !engine::IsAlive(value)) return false;
    return std::find(array->begin(), array->end(), value) != array->end();
  }
  template <class T>
  static bool ArrayContains(const std::vector<std::shared_ptr<T>>& array, const std::shared_ptr<T>& value) {
    return ArrayContains(&array, value);
  }

  // False when either is missing or the counts differ; positions whose first-list element is
  // missing or destroyed are skipped.
  template <class T>
  static bool ArrayEqual(const std::vector<std::shared_ptr<T>>* list1, const std::vector<std::shared_ptr<T>>* list2) {
    if (list1 == nullptr || list2 == nullptr || list1->size() != list2->size()) return false;
    for (std::size_t i = 0; i < list1->size(); ++i) {
      if (!engine::IsAlive((*list1)[i])) continue;
      if ((*list1)[i] != (*list2)[i]) return false;
    }
    return true;
  }
  template <class T>
  static bool ArrayEqual(const std::vector<std::shared_ptr<T>>& list1, const std::vector<std::shared_ptr<T>>& list2) {
    return ArrayEqual(&list1, &list2);
  }

  // The elements of list1 not in list2, in order, then those of list2 not in list1.
  template <class T>
  static std::vector<T> Diff(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T> result;
    for (const T& element : list1)
      if (std::find(list2.begin(), list2.end(), element) == list2.end()) result.push_back(element);
    for (const T& element : list2)
      if (std::find(list1.begin(), list1.end(), element) == list1.end()) result.push_back(element);
    return result;
  }

  // Keeps the array when its length is at least (ensureAtLeast) or exactly the desired length;
  // else replaces it by `desiredLength` default elements (nothing is copied). Returns it.
  template <class T>
  static std::vector<T>& EnsureLength(std::vector<T>& array, std::size_t desiredLength, bool ensureAtLeast) {
    const bool fits = ensureAtLeast ? array.size() >= desiredLength : array.size() == desiredLength;
    if (!fits) array = std::vector<T>(desiredLength);
    return array;
  }

  // `with` is a factory, a factory taking the index, or a value.
  template <class T, class With>
  static std::vector<T>& FillWith(std::vector<T>& array, const With& with) {
    for (std::size_t i = 0; i < array.size(); ++i) array[i] = Make<T>(with, static_cast<int>(i));
    return array;
  }

  // A grid as rows of columns: the second index runs in the outer loop; an index factory
  // receives (first index, second index).
  template <class T, class With>
  static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& grid, const With& with) {
    std::size_t columns = 0;
    for (const auto& row : grid) columns = std::max(columns, row.size());
    for (std::size_t j = 0; j < columns; ++j) {
      for (std::size_t i = 0; i < grid.size(); ++i) {
        if (j >= grid[i].size()) continue;
        if constexpr (std::is_invocable_v<const With&, int, int>) {
          grid[i][j] = with(static_cast<int>(i), static_cast<int>(j));
        } else if constexpr (std::is_invocable_v<const With&>) {
          grid[i][j] = with();
        } else {
          grid[i][j] = with;
        }
      }
    }
    return grid;
  }

  // Clears the collection and adds `count` elements made as FillWith makes them.
  template <class T, class With>
  static std::vector<T>& InitWith(std::vector<T>& collection, const With& with, int count) {
    collection.clear();
    for (int i = 0; i < count; ++i) collection.push_back(Make<T>(with, i));
    return collection;
  }

  template <class T>
  static T FirstObject(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
  }
  template <class T>
  static T LastObject(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
  }

  // Visits the elements in order until `breakFunc` returns true; nothing without one.
  template <class Range, class Element = std::ranges::range_value_t<Range>>
  static void ForEach(const Range& sequence,
                      const std::type_identity_t<std::function<bool(const Element&)>>& breakFunc) {
    if (!breakFunc) return;
    for (const auto& element : sequence)
      if (breakFunc(element)) break;
  }

  // The default for an empty list; else the element at a random index.
  template <class T>
  static T RandomObject(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static T RandomObject(const std::vector<T>& list, const RandomFactory& randomFactory) {
    if (list.empty()) return T{};
    // A factory answering out of range throws std::out_of_range rather than reading past the list.
    return list.at(static_cast<std::size_t>(randomFactory(0, static_cast<int>(list.size()))));
  }

  // `count` clamped to 1..size distinct elements in a uniformly random order (empty for an empty list).
  // Drawn from the engine's random source (a partial Fisher-Yates), so a seeded run picks the same.
  template <class T>
  static std::vector<T> RandomObjects(const std::vector<T>& sequence, int count) {
    const int size = static_cast<int>(sequence.size());
    if (size == 0) return {};
    count = std::max(1, std::min(count, size));
    std::vector<std::size_t> order(sequence.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int pick = engine::Random::Range(i, size);
      std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(pick)]);
      result.push_back(sequence[order[static_cast<std::size_t>(i)]]);
    }
    return result;
  }

  // A new array without the element at `index`; a copy of the same array when the index is out of range.
  template <class T>
  static std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
    std::vector<T> result(array);
    if (index >= 0 && index < static_cast<int>(array.size())) result.erase(result.begin() + index);
    return result;
  }

  // In place, Fisher-Yates from the end.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(list, [](int min, int max) { return engine::Random::Range(min, max); });
  }
  template <class T>
  static void Shuffle(std::vector<T>& list, const RandomFactory& randomFactory) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int i = randomFactory(0, n);
      --n;
      using std::swap;
      swap(list.at(static_cast<std::size_t>(i)), list[static_cast<std::size_t>(n)]);
    }
  }

 private:
  template <class T, class With>
  static T Make(const With& with, int index) {
    if constexpr (std::is_invocable_v<const With&, int>) {
      return with(index);
    } else if constexpr (std::is_invocable_v<const With&>) {
      return with();
    } else {
      return with;
    }
  }
};

}  // namespace quillmoor::framework
