/*
 * Moves the pooled carousel cell that shows the currently selected item to the last sibling
 * position of the pool.
 */
#include "ui/common/sorted_selection.h"

namespace quillmoor::ui {

void SortOnPositionUpdated(float scrollPosition, int itemCount, const std::vector<CarouselCell>& pool) {
  if (itemCount <= 0) return;
  const int selected = GetCircularIndex(scrollPosition, itemCount);
  for (const auto& cell : pool)
    if (cell.itemIndex == selected) {
      // A pool of five gives index 4.
      if (cell.transform != nullptr) cell.transform->SetSiblingIndex(static_cast<int>(pool.size()) - 1);
      return;
    }
}

}  // namespace quillmoor::ui
