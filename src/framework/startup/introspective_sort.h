#pragma once
// The unstable introspective sort that decides the start sequence of services with equal
// orders. The exact procedure matters: the game's start sequence of equal-order services is
// whatever this sort makes of the order they were added in, so it must not be swapped for
// std::sort or a stable sort.
//
// Partitions of up to 16 entries are finished by insertion sort (two and three entries by
// compare-and-swap of their ends); larger ones are split around the median of their first,
// middle and last entries, the upper part sorted first by recursion; beyond a depth limit of
// twice the number of binary digits of the list's storage capacity a heap sort takes over.

#include <cstddef>
#include <span>
#include <utility>

namespace quillmoor::framework {

// Storage capacity of a growing list: none at first, 4 on the first append, doubled whenever
// an append finds it full; clearing keeps it.
class ListCapacity {
 public:
  std::size_t Get() const noexcept { return capacity_; }
  // Call before appending to a list of `count` entries.
  void OnAppend(std::size_t count) noexcept {
    if (count < capacity_) return;
    capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
  }

 private:
  std::size_t capacity_ = 0;
};

namespace introspective_sort_detail {

inline constexpr int kSizeThreshold = 16;

// Number of binary digits of n (0 for 0).
constexpr int BinaryDigits(std::size_t n) noexcept {
  int digits = 0;
  while (n >= 1) {
    ++digits;
    n /= 2;
  }
  return digits;
}

template <class T, class Compare>
void SwapIfGreater(std::span<T> keys, Compare& compare, int a, int b) {
  if (a != b && compare(keys[a], keys[b]) > 0) std::swap(keys[a], keys[b]);
}

template <class T, class Compare>
void InsertionSort(std::span<T> keys, Compare& compare, int lo, int hi) {
  for (int i = lo; i < hi; ++i) {
    int j = i;
    T t = std::move(keys[i + 1]);
    while (j >= lo && compare(t, keys[j]) < 0) {
      keys[j + 1] = std::move(keys[j]);
      --j;
    }
    keys[j + 1] = std::move(t);
  }
}

// Sifts element i (1-based within lo..lo+n-1) down the max-heap.
template <class T, class Compare>
void DownHeap(std::span<T> keys, Compare& compare, int i, int n, int lo) {
  T d = std::move(keys[lo + i - 1]);
  while (i <= n / 2) {
    int child = 2 * i;
    if (child < n && compare(keys[lo + child - 1], keys[lo + child]) < 0) ++child;
    if (!(compare(d, keys[lo + child - 1]) < 0)) break;
    keys[lo + i - 1] = std::move(keys[lo + child - 1]);
    i = child;
  }
  keys[lo + i - 1] = std::move(d);
}

template <class T, class Compare>
void HeapSort(std::span<T> keys, Compare& compare, int lo, int hi) {
  const int n = hi - lo + 1;
  for (int i = n / 2; i >= 1; --i) DownHeap(keys, compare, i, n, lo);
  for (int i = n; i > 1; --i) {
    std::swap(keys[lo], keys[lo + i - 1]);
    DownHeap(keys, compare, 1, i - 1, lo);
  }
}

template <class T, class Compare>
int PickPivotAndPartition(std::span<T> keys, Compare& compare, int lo, int hi) {
  const int middle = lo + ((hi - lo) >> 1);
  SwapIfGreater(keys, compare, lo, middle);
  SwapIfGreater(keys, compare, lo, hi);
  SwapIfGreater(keys, compare, middle, hi);
  T pivot = keys[middle];
  std::swap(keys[middle], keys[hi - 1]);
  int left = lo;
  int right = hi - 1;
  // keys[lo] <= pivot and the pivot itself at hi - 1 stop both scans inside the range.
  while (left < right) {
    while (compare(keys[++left], pivot) < 0) {
    }
    while (compare(pivot, keys[--right]) < 0) {
    }
    if (left >= right) break;
    std::swap(keys[left], keys[right]);
  }
  std::swap(keys[left], keys[hi - 1]);
  return left;
}

template <class T, class Compare>
void IntroSort(std::span<T> keys, Compare& compare, int lo, int hi, int depthLimit) {
  while (hi > lo) {
    const int partitionSize = hi - lo + 1;
    if (partitionSize <= kSizeThreshold) {
      if (partitionSize == 2) {
        SwapIfGreater(keys, compare, lo, hi);
        return;
      }
      if (partitionSize == 3) {
        SwapIfGreater(keys, compare, lo, hi - 1);
        SwapIfGreater(keys, compare, lo, hi);
        SwapIfGreater(keys, compare, hi - 1, hi);
        return;
      }
      InsertionSort(keys, compare, lo, hi);
      return;
    }
    if (depthLimit == 0) {
      HeapSort(keys, compare, lo, hi);
      return;
    }
    --depthLimit;
    const int p = PickPivotAndPartition(keys, compare, lo, hi);
    IntroSort(keys, compare, p + 1, hi, depthLimit);
    hi = p - 1;
  }
}

}  // namespace introspective_sort_detail

// Sorts `keys` in place. `compare(a, b)` answers below zero, zero or above zero.
// `storageCapacity` is the capacity of the list that holds the keys (at least keys.size()).
template <class T, class Compare>
void IntrospectiveSort(std::span<T> keys, std::size_t storageCapacity, Compare compare) {
  namespace d = introspective_sort_detail;
  if (keys.size() < 2) return;
  if (storageCapacity < keys.size()) storageCapacity = keys.size();
  d::IntroSort(keys, compare, 0, static_cast<int>(keys.size()) - 1, 2 * d::BinaryDigits(storageCapacity));
}

}  // namespace quillmoor::framework
