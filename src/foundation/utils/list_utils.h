#pragma once
// Random picks and shuffles of lists, all from the engine's one random source, so a seeded run
// (the emulator's --seed) repeats its shuffles too.

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/extensions/array_extension.h"

namespace quillmoor::foundation {

class ListUtils {
 public:
  // The default for an empty list; else the element at an engine random index in [0, count).
  template <class T>
  static T RandomObject(const std::vector<T>& list) {
    return framework::ArrayExtension::RandomObject(list);
  }
  // The same with a caller-supplied factory, called once with (0, count).
  template <class T>
  static T RandomObject(const std::vector<T>& list, const framework::RandomFactory& randomFactory) {
    return framework::ArrayExtension::RandomObject(list, randomFactory);
  }
  // `count` clamped to 1..count distinct elements in a uniformly random order; empty for an empty list.
  template <class T>
  static std::vector<T> RandomObjects(const std::vector<T>& list, int count) {
    return framework::ArrayExtension::RandomObjects(list, count);
  }

  // In place, Fisher-Yates from the end, from the engine's random source.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    std::size_t n = list.size();
    while (n > 1) {
      const std::size_t i = NextIndex(n);
      --n;
      using std::swap;
      swap(list[i], list[n]);
    }
  }

 private:
  // Uniform in [0, bound).
  static std::size_t NextIndex(std::size_t bound);
};

}  // namespace quillmoor::foundation
