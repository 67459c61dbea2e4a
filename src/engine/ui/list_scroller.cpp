/*
 * Shows a long list through a small pool of cells that are moved and given new item indices as the
 * content scrolls. Positions are counted in items: the content's anchored offset divided by
 * Step(). Layout setters size the content and then refresh the cells, while movement goes through
 * NotifyPosition, which refreshes and reports only when the position changed. LateUpdate lets
 * ScrollRect act first, then snaps towards a whole item.
 */
#include "engine/ui/list_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {
namespace {

int Wrap(int value, int size) {
  // The remainder takes the sign of value, so -1 with size 5 gives -1 and is raised to 4. The size
  // must be positive.
  const int r = value % size;
  return r < 0 ? r + size : r;
}

constexpr int kForceNotify = -2;  // no item index: makes the next refresh report the cell

}  // namespace

void ListScroller::SetCellSize(float size) {
  cell_size_ = size;
  LayoutContent();
  RefreshCells();
}

void ListScroller::SetSpacing(float spacing) {
  spacing_ = spacing;
  LayoutContent();
  RefreshCells();
}

void ListScroller::SetCircular(bool value) {
  circular_ = value;
  LayoutContent();
  RefreshCells();
}

void ListScroller::SetItemCount(int count) {
  item_count_ = std::max(0, count);
  LayoutContent();
  // The same index may now stand for other data: every cell is reported again.
  for (Cell& cell : pool_) cell.itemIndex = kForceNotify;
  RefreshCells();
}

float ListScroller::GetScrollPosition() const {
  auto content = GetContent();
  if (!content || Step() <= 0.0f) return 0.0f;
  const Vector2 anchored = content->GetAnchoredPosition();
  // Scrolling forward moves the content left or up, so the two axes have opposite signs: x = -220
  // with a step of 110 is position 2.
  return Axis() == 0 ? -anchored.x / Step() : anchored.y / Step();
}

void ListScroller::SetScrollPosition(float position) {
  // Stopped first, so leftover velocity does not carry the content on from the requested position.
  StopMovement();
  PlaceAt(position);
  NotifyPosition();
}

void ListScroller::AddCell(const std::shared_ptr<RectTransform>& cell) {
  if (!cell) return;
  if (auto content = GetContent()) cell->GetTransform().SetParent(&content->GetTransform(), false);
  pool_.push_back({Handle<RectTransform>(cell), kForceNotify});
  RefreshCells();
}

void ListScroller::PlaceAt(float position) {
  auto content = GetContent();
  if (!content) return;
  Vector2 anchored = content->GetAnchoredPosition();
  if (Axis() == 0)
    anchored.x = -position * Step();
  else
    anchored.y = position * Step();
  content->SetAnchoredPosition(anchored);
}

void ListScroller::LayoutContent() {
  auto content = GetContent();
  auto viewport = GetViewport();
  if (!content || !viewport) return;
  if (circular_) SetMovementType(ScrollMovementType::Unrestricted);
  const Rect view = viewport->GetRect();
  // The content exceeds the view by one step per item after the first: 10 items with a step of 50
  // add 450, the travel from position 0 to 9. A circular list has no ends, so it adds nothing and
  // moves unrestricted.
  const float extra = circular_ ? 0.0f : static_cast<float>(std::max(0, item_count_ - 1)) * Step();
  Vector2 anchored = content->GetAnchoredPosition();
  if (Axis() == 0) {
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({view.width + extra, 0});
    anchored.y = 0;
  } else {
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, view.height + extra});
    anchored.x = 0;
  }
  content->SetAnchoredPosition(anchored);
}

void ListScroller::RefreshCells() {
  const int n = static_cast<int>(pool_.size());
  auto viewport = GetViewport();
  if (n == 0 || !viewport) return;
  const Rect view = viewport->GetRect();
  // Centres the window of slots on the nearest item: 5 cells at position 7.2 start at 7 - 2 = 5
  // and cover slots 5 to 9.
  const int first = RoundToInt(GetScrollPosition()) - (n - 1) / 2;
  for (int k = 0; k < n; ++k) {
    const int slot = first + k;
    // A slot keeps the same cell while it stays in the window. Going from slots 5–9 to 6–10 gives
    // only cell 0 a new slot, 10 instead of 5.
    Cell& cell = pool_[Wrap(slot, n)];
    auto rect = cell.rect.Lock();
    if (!rect) continue;
    int item = -1;
    // A circular list maps slot -1 to the last item; otherwise slots outside the list get -1 and
    // their cell is deactivated.
    if (item_count_ > 0) item = circular_ ? Wrap(slot, item_count_) : (slot >= 0 && slot < item_count_ ? slot : -1);
    const float along = static_cast<float>(slot) * Step();
    if (Axis() == 0) {
      rect->SetAnchors({0, 0.5f}, {0, 0.5f});
      rect->SetAnchoredPosition({view.width * 0.5f + along, 0});
    } else {
      rect->SetAnchors({0.5f, 1}, {0.5f, 1});
      rect->SetAnchoredPosition({0, -(view.height * 0.5f + along)});
    }
    GameObject& object = rect->GetGameObject();
    if (object.IsActiveSelf() != (item >= 0)) object.SetActive(item >= 0);
    if (cell.itemIndex != item) {
      // Stored before the call, so the handler sees the new index, which can be -1.
      cell.itemIndex = item;
      OnCellItemChanged(cell);
    }
  }
}

void ListScroller::NotifyPosition() {
  const float position = GetScrollPosition();
  if (position == last_position_) return;
  // Stored before the callbacks, so a nested call at the same position returns at once.
  last_position_ = position;
  RefreshCells();
  OnScrollPositionChanged(position);
}

void ListScroller::Start() {
  LayoutContent();
  NotifyPosition();
}

void ListScroller::LateUpdate() {
  ScrollRect::LateUpdate();
  if (snapping_ && !IsDragging() && item_count_ > 0 && Step() > 0.0f) {
    const Vector2 offset = CalculateOffset({});
    const float speed = std::fabs(Axis() == 0 ? GetVelocity().x : GetVelocity().y);
    // Snapping waits until the content is within its bounds and slower than the threshold.
    if (offset.x == 0.0f && offset.y == 0.0f && speed < snap_velocity_threshold_) {
      const float position = GetScrollPosition();
      float target = static_cast<float>(RoundToInt(position));
      if (!circular_) target = std::clamp(target, 0.0f, static_cast<float>(item_count_ - 1));
      if (std::fabs(target - position) > 1e-4f) {
        StopMovement();
        const float dt = static_cast<float>(Time::GetUnscaledDeltaTime());
        // Covers a fraction of the remaining distance: speed 10 and 0.016 s move 2.4 to 2.336 on
        // the way to 2. The cap at 1 stops a long frame from overshooting.
        float next = position + (target - position) * std::min(1.0f, snap_speed_ * dt);
        // Each step covers only part of the distance, so the last bit is closed here.
        if (std::fabs(target - next) < 1e-3f) next = target;
        PlaceAt(next);
      }
    }
  }
  NotifyPosition();
}

void ListScroller::Describe(ComponentType<ListScroller>& type) {
  DescribeScroll(type);
  type.Field("cellSize", &ListScroller::cell_size_)
      .Field("spacing", &ListScroller::spacing_)
      .Field("circular", &ListScroller::circular_)
      .Field("snapping", &ListScroller::snapping_)
      .Field("snapSpeed", &ListScroller::snap_speed_)
      .Field("snapVelocityThreshold", &ListScroller::snap_velocity_threshold_);
}

}  // namespace quillmoor::engine
