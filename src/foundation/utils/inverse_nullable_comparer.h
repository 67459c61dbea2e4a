#pragma once
// Orders optional values ascending with the missing ones last.

#include <optional>

#include "engine/core/date_time.h"
#include "framework/extensions/compare.h"

namespace quillmoor::foundation {

template <class T>
class InverseNullableComparer {
 public:
  // Both missing 0; only x missing 1; only y missing -1; else T's own order.
  static int Compare(const std::optional<T>& x, const std::optional<T>& y) {
    if (!x && !y) return 0;
    if (!x) return 1;
    if (!y) return -1;
    return framework::CompareTo(*x, *y);
  }
  // The "less" form for std::sort and ordered containers.
  bool operator()(const std::optional<T>& x, const std::optional<T>& y) const { return Compare(x, y) < 0; }
};

using InverseNullableTimeSpanComparer = InverseNullableComparer<engine::TimeSpan>;

}  // namespace quillmoor::foundation
