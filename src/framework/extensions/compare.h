#pragma once
// The "own ordering" of a value as a -1 / 0 / 1 result. Floating-point values order NaN below
// every number and equal to itself, so every float has a place in a sort.

#include <cmath>
#include <type_traits>

namespace quillmoor::framework {

template <class T>
int CompareTo(const T& left, const T& right) {
  if constexpr (std::is_floating_point_v<T>) {
    if (left < right) return -1;
    if (left > right) return 1;
    if (left == right) return 0;
    if (std::isnan(left)) return std::isnan(right) ? 0 : -1;
    return 1;
  } else {
    if (left < right) return -1;
    if (right < left) return 1;
    return 0;
  }
}

}  // namespace quillmoor::framework
