#pragma once
// One rule for every pick by weight: draw u in [0, 1], scale it by the total weight once, and
// take the first item whose running weight sum reaches the draw.

#include <concepts>
#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "engine/core/random.h"
#include "foundation/random/random_weightable.h"

namespace quillmoor::foundation {

namespace detail {

template <class T>
concept WeightableLike = requires(const T& item) {
  { item.Weight() } -> std::convertible_to<float>;
};

template <class T>
concept WeightablePointer = requires(const T& item) {
  { item->Weight() } -> std::convertible_to<float>;
};

}  // namespace detail

// The weight of an item held by value, by raw pointer or by smart pointer.
template <class T>
requires detail::WeightableLike<T> || detail::WeightablePointer<T>
float WeightOf(const T& item) {
  if constexpr (detail::WeightableLike<T>) {
    return item.Weight();
  } else {
    return item->Weight();
  }
}

class RandomUtility {
 public:
  // The drawn index; -1 only for an empty list.
  template <class Items>
  static int RandomIndex(const Items& items, float totalWeight) {
    return IndexForDraw(items, totalWeight, engine::Random::Value());
  }

  template <class Items>
  static int RandomIndex(const Items& items) {
    return RandomIndex(items, TotalWeight(items));
  }

  // Raises std::out_of_range on an empty list.
  template <class Items>
  static const auto& Random(const Items& items, float totalWeight) {
    const int index = RandomIndex(items, totalWeight);
    if (index < 0) throw std::out_of_range("Cannot pick a random item from an empty list");
    return *std::next(std::begin(items), index);
  }

  template <class Items>
  static const auto& Random(const Items& items) {
    return Random(items, TotalWeight(items));
  }

  // The sum of the items' weights, in list order.
  template <class Items>
  static float TotalWeight(const Items& items) {
    float total = 0.0f;
    for (const auto& item : items) total += WeightOf(item);
    return total;
  }

  // The pick for a given uniform draw u. A draw that passes every running sum (a total that
  // drifted from the items' sum by rounding, or a total larger than the items') still picks
  // an item: the last one that has weight, or the first when none has.
  template <class Items>
  static int IndexForDraw(const Items& items, float totalWeight, float u) {
    const float draw = u * totalWeight;
    float sum = 0.0f;
    int index = 0;
    int lastWithWeight = -1;
    for (const auto& item : items) {
      const float weight = WeightOf(item);
      sum += weight;
      if (draw <= sum) return index;
      if (weight > 0.0f) lastWithWeight = index;
      ++index;
    }
    if (index == 0) return -1;
    return lastWithWeight >= 0 ? lastWithWeight : 0;
  }
};

}  // namespace quillmoor::foundation
