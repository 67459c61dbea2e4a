#pragma once
// Exact comparisons through a type's own ordering (floats: NaN below every number and equal
// to itself). The tolerant float forms are FloatExtensions::IsApproximately*.

#include <cmath>

#include "engine/core/math.h"
#include "framework/extensions/compare.h"

namespace quillmoor::foundation {

class ComparableExtensions {
 public:
  template <class T>
  static bool IsEqual(const T& left, const T& right) {
    return framework::CompareTo(left, right) == 0;
  }
  template <class T>
  static bool IsGEqual(const T& left, const T& right) {
    return framework::CompareTo(left, right) >= 0;
  }
  template <class T>
  static bool IsGreater(const T& left, const T& right) {
    return framework::CompareTo(left, right) > 0;
  }
  template <class T>
  static bool IsLEqual(const T& left, const T& right) {
    return framework::CompareTo(left, right) <= 0;
  }
  template <class T>
  static bool IsLess(const T& left, const T& right) {
    return framework::CompareTo(left, right) < 0;
  }
};

// Float comparisons with a tolerance. "Approximately equal": the difference is below the larger
// of a millionth of the larger magnitude and eight times the smallest positive float.
class FloatExtensions {
 public:
  static bool IsApproximatelyEqual(float left, float right) noexcept { return engine::Approximately(left, right); }
  static bool IsApproximatelyLEqual(float left, float right) noexcept {
    return left < right || engine::Approximately(left, right);
  }
  static bool IsApproximatelyGEqual(float left, float right) noexcept {
    return left > right || engine::Approximately(left, right);
  }
  // The absolute difference is below `tolerance`.
  static bool IsNearlyEqual(float left, float right, float tolerance) noexcept {
    return std::fabs(left - right) < tolerance;
  }
  static bool IsAbsolutelyLess(float left, float right) noexcept {
    return left < right && !engine::Approximately(left, right);
  }
  static bool IsAbsolutelyGreater(float left, float right) noexcept {
    return left > right && !engine::Approximately(left, right);
  }
};

}  // namespace quillmoor::foundation
