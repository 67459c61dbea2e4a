#pragma once
// Helpers for lists used as queues, for sets and for linked lists. A missing collection is
// passed as a null pointer where the helper accepts one.

#include <cstddef>
#include <iterator>
#include <list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quillmoor::framework {

class ListExtensions {
 public:
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* list) noexcept {
    return list == nullptr || list->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& list) noexcept {
    return list.empty();
  }

  // The first / last element, or the default for a missing or empty list.
  template <class T>
  static T First(const std::vector<T>* list) {
    return IsNullOrEmpty(list) ? T{} : list->front();
  }
  template <class T>
  static T First(const std::vector<T>& list) {
    return First(&list);
  }
  template <class T>
  static T Last(const std::vector<T>* list) {
    return IsNullOrEmpty(list) ? T{} : list->back();
  }
  template <class T>
  static T Last(const std::vector<T>& list) {
    return Last(&list);
  }

  template <class T, class U>
  static void Enqueue(std::vector<T>& list, U&& item) {
    list.push_back(std::forward<U>(item));
  }
  // Peek and Dequeue throw std::out_of_range on an empty list.
  template <class T>
  static const T& Peek(const std::vector<T>& list) {
    return list.at(0);
  }
  template <class T>
  static T Dequeue(std::vector<T>& list) {
    T item = std::move(list.at(0));
    list.erase(list.begin());
    return item;
  }
};

// For any set type with insert/count (std::set, std::unordered_set …).
class HashSetExtensions {
 public:
  template <class Set, class U>
  static bool AddIfNotContains(Set& set, U&& item) {
    return set.insert(std::forward<U>(item)).second;
  }
  template <class Set, class Range>
  static void AddRange(Set& set, const Range& items) {
    for (const auto& item : items) set.insert(item);
  }
  template <class Set, class Range>
  static void AddRangeIfNotContains(Set& set, const Range& items) {
    AddRange(set, items);
  }
  template <class Set>
  static bool IsNullOrEmpty(const Set* set) noexcept {
    return set == nullptr || set->empty();
  }
  template <class Set>
  static bool IsNullOrEmpty(const Set& set) noexcept {
    return set.empty();
  }
  // The element at that position of the set's iteration order, or the default when the index
  // is negative or not below the count.
  template <class Set>
  static typename Set::value_type ItemAtIndexLinear(const Set& set, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= set.size()) return typename Set::value_type{};
    return *std::next(set.begin(), index);
  }
};

class LinkedListExtensions {
 public:
  template <class T, class Range>
  static void AddRangeAsLast(std::list<T>& list, const Range& items) {
    for (const auto& item : items) list.push_back(item);
  }
  template <class T>
  static bool IsNullOrEmpty(const std::list<T>* list) noexcept {
    return list == nullptr || list->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::list<T>& list) noexcept {
    return list.empty();
  }
};

}  // namespace quillmoor::framework
