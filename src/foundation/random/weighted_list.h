/*
 * Keeps items in a vector beside a running total of their weights, so a draw needs no fresh
 * summing. Adding, replacing and removing adjust the total by the weights read at that moment, and
 * the draws hand the vector and the total to RandomUtility. Repeated float additions and
 * subtractions may let the total drift slightly, which RandomUtility tolerates by still picking an
 * item.
 */
#pragma once
// A list of weighted items that keeps its total weight up to date and refuses items that
// weigh almost nothing.

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/random/random_utility.h"

namespace quillmoor::foundation {

template <class T>
class WeightedList {
 public:
  static constexpr float DefaultThreshold = 0.01f;
  static constexpr int DefaultCapacity = 4;

  WeightedList() : WeightedList(DefaultThreshold, DefaultCapacity) {}
  explicit WeightedList(int capacity) : WeightedList(DefaultThreshold, capacity) {}
  WeightedList(float threshold_, int capacity) : threshold(threshold_) {
    // A negative capacity cast to size_t would become a huge request, so only positive ones
    // reserve.
    if (capacity > 0) valuesList.reserve(static_cast<std::size_t>(capacity));
  }

  int Count() const noexcept { return static_cast<int>(valuesList.size()); }
  bool IsEmpty() const noexcept { return valuesList.empty(); }
  float Weight() const noexcept { return weight; }
  float Threshold() const noexcept { return threshold; }

  // Checked turns away negative indexes and at() those past the end, both with std::out_of_range.
  const T& operator[](int index) const { return valuesList.at(Checked(index)); }

  // Puts the item in place of the one at the index; the total changes by the difference.
  void Set(int index, T item) {
    T& slot = valuesList.at(Checked(index));
    // Both weights are read before the move: a total of 5 with a slot of 2 replaced by a 3 gives
    // 6.
    weight += WeightOf(item) - WeightOf(slot);
    slot = std::move(item);
  }

  void Add(T item) {
    if (IsWeightUnderThreshold(item)) return;
    weight += WeightOf(item);
    valuesList.push_back(std::move(item));
  }

  bool IsWeightUnderThreshold(const T& item) const { return IsWeightUnderThreshold(WeightOf(item)); }
  bool IsWeightUnderThreshold(float value) const noexcept { return value < threshold; }

  void RemoveAt(int index) {
    const std::size_t position = Checked(index);
    weight -= WeightOf(valuesList.at(position));
    valuesList.erase(valuesList.begin() + static_cast<std::ptrdiff_t>(position));
  }

  // The range must lie within the list.
  void RemoveRange(int index, int count) {
    // Subtracting avoids an overflow of index + count: with 5 items and a count of 3, index may be
    // at most 2.
    if (index < 0 || count < 0 || index > Count() - count) {
      throw std::out_of_range("WeightedList.RemoveRange: the range does not lie within the list");
    }
    const auto first = valuesList.begin() + index;
    const auto last = first + count;
    for (auto it = first; it != last; ++it) weight -= WeightOf(*it);
    valuesList.erase(first, last);
  }

  void Clear() noexcept {
    valuesList.clear();
    weight = 0.0f;
  }

  int RandomIndex() const { return RandomUtility::RandomIndex(valuesList, weight); }
  const T& Random() const { return RandomUtility::Random(valuesList, weight); }

  auto begin() const noexcept { return valuesList.begin(); }
  auto end() const noexcept { return valuesList.end(); }
  const std::vector<T>& Items() const noexcept { return valuesList; }

 private:
  static std::size_t Checked(int index) {
    if (index < 0) throw std::out_of_range("WeightedList: negative index");
    return static_cast<std::size_t>(index);
  }

  // Removal subtracts an item's current weight, so a held item's weight must not change from
  // outside, for instance through a shared pointer.
  float weight = 0.0f;
  float threshold = DefaultThreshold;
  std::vector<T> valuesList;
};

}  // namespace quillmoor::foundation
