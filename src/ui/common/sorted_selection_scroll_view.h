#pragma once
// The base of a circular carousel of cells over a list of T: a list scroller whose item list
// holds the cell data; the derived carousel fills a pooled cell with its item (ShowCell) and
// calls SortOnPositionUpdated whenever its scroll position changes, so the selected cell is
// drawn in front of the others.

#include <vector>

#include "engine/ui/list_scroller.h"
#include "ui/common/sorted_selection.h"

namespace quillmoor::ui {

template <class T>
class SortedSelectionScrollView : public engine::ListScroller {
 public:
  const std::vector<T>& GetItems() const noexcept { return items_; }
  void SetItems(std::vector<T> items) {
    items_ = std::move(items);
    SetItemCount(static_cast<int>(items_.size()));
  }

  // The item under the current scroll position among `size` items.
  int GetCircularIndex(int size) const { return ui::GetCircularIndex(GetScrollPosition(), size); }

  // Moves the first pooled cell showing the selected item to the last pooled sibling position.
  void SortOnPositionUpdated() {
    std::vector<CarouselCell> cells;
    cells.reserve(GetCellPool().size());
    for (const auto& cell : GetCellPool()) {
      auto rect = cell.rect.Lock();
      cells.push_back({cell.itemIndex, rect ? &rect->GetTransform() : nullptr});
    }
    ui::SortOnPositionUpdated(GetScrollPosition(), static_cast<int>(items_.size()), cells);
  }

 protected:
  virtual void ShowCell(engine::RectTransform& cell, const T& item) = 0;

  void OnCellItemChanged(const Cell& cell) override {
    if (cell.itemIndex < 0 || cell.itemIndex >= static_cast<int>(items_.size())) return;
    if (auto rect = cell.rect.Lock()) ShowCell(*rect, items_[static_cast<std::size_t>(cell.itemIndex)]);
  }

 private:
  std::vector<T> items_;
};

}  // namespace quillmoor::ui
