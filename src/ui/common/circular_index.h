#pragma once
// The cell of a circular carousel that its scroll position (in cell units) rests on.

#include "engine/core/math.h"

namespace quillmoor::ui {

// Position rounded half to even, wrapped into 0..size-1 (so with 5 items -1 → 4, -5 → 0,
// 5 → 0, 7 → 2). An empty list has no cell: 0 rather than a division by zero.
inline int GetCircularIndex(float scrollPosition, int size) noexcept {
  if (size <= 0) return 0;
  const int i = engine::RoundToInt(static_cast<double>(scrollPosition));
  if (i < 0) return size - 1 + (i + 1) % size;
  return i % size;
}

}  // namespace quillmoor::ui
