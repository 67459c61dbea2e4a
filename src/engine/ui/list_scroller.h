#pragma once
// A scroll view over a list of equal cells: a small pool of cell objects is reused as the list
// scrolls, the list may wrap around ("circular"), and a released list settles on the nearest
// cell ("snapping").
//
// The scroll position is in cell units along the list's axis (horizontal when that axis is on,
// else vertical): position p puts item p's cell centre on the viewport's centre; it grows as
// the content moves left (horizontal) or up (vertical). The scroller lays out its content (a
// direct child of the viewport): anchored to the viewport's left (top) edge, long enough for
// positions 0..count-1; a circular list scrolls without limits (movement Unrestricted) and
// item i of n shows at every position congruent to i. Pool cells are children of the content;
// the pool covers the slots around the position, cell k taking every slot s with s mod
// (pool size) = k, so a cell keeps its item while it stays in view. A slot without an item
// (outside a non-circular list) hides its cell. OnCellItemChanged runs whenever a cell takes
// another item; OnScrollPositionChanged whenever the position changed during a frame or by code.
//
// Snapping: once the list is released, within its edges and slower than
// "snapVelocityThreshold" units per second, the position eases to the nearest cell, closing
// the fraction "snapSpeed" × dt of the gap each frame.
//
// Scene file type "ListScroller": the ScrollRect fields and "cellSize", "spacing", "circular",
// "snapping", "snapSpeed", "snapVelocityThreshold". Main thread only.

#include <limits>
#include <vector>

#include "engine/ui/scroll_rect.h"

namespace quillmoor::engine {

class ListScroller : public ScrollRect {
 public:
  struct Cell {
    Handle<RectTransform> rect;
    int itemIndex = -1;  // -1: shows nothing (hidden)
  };

  float GetCellSize() const noexcept { return cell_size_; }
  void SetCellSize(float size);
  float GetSpacing() const noexcept { return spacing_; }
  void SetSpacing(float spacing);
  bool GetCircular() const noexcept { return circular_; }
  void SetCircular(bool value);
  bool GetSnapping() const noexcept { return snapping_; }
  void SetSnapping(bool value) noexcept { snapping_ = value; }
  float GetSnapSpeed() const noexcept { return snap_speed_; }
  void SetSnapSpeed(float perSecond) noexcept { snap_speed_ = perSecond; }
  float GetSnapVelocityThreshold() const noexcept { return snap_velocity_threshold_; }
  void SetSnapVelocityThreshold(float unitsPerSecond) noexcept { snap_velocity_threshold_ = unitsPerSecond; }

  int GetItemCount() const noexcept { return item_count_; }
  void SetItemCount(int count);

  float GetScrollPosition() const;
  // Jumps there (movement stopped) and refreshes the cells at once.
  void SetScrollPosition(float position);

  // Adds a cell object to the pool (it becomes a child of the content).
  void AddCell(const std::shared_ptr<RectTransform>& cell);
  const std::vector<Cell>& GetCellPool() const noexcept { return pool_; }

  static void Describe(ComponentType<ListScroller>& type);

 protected:
  virtual void OnCellItemChanged(const Cell& cell) { (void)cell; }
  virtual void OnScrollPositionChanged(float position) { (void)position; }

  void Start() override;
  void LateUpdate() override;

 private:
  int Axis() const noexcept { return GetHorizontal() ? 0 : 1; }
  float Step() const noexcept { return cell_size_ + spacing_; }
  void LayoutContent();
  void PlaceAt(float position);
  void RefreshCells();
  void NotifyPosition();

  float cell_size_ = 100.0f;
  float spacing_ = 0.0f;
  bool circular_ = false;
  bool snapping_ = true;
  float snap_speed_ = 10.0f;
  float snap_velocity_threshold_ = 200.0f;

  int item_count_ = 0;
  std::vector<Cell> pool_;
  float last_position_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace quillmoor::engine
