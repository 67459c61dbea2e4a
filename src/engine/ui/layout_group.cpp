/*
 * Computes where a group's children go and writes it to their RectTransforms. RebuildIfDirty
 * compares a signature of the inputs with the one kept from the last rebuild; Rebuild then runs
 * the subclass's Arrange, which reads GetChildren and GetInnerRect and hands each result to Place.
 * Offsets run right and down from the inner top-left corner until Place turns them into anchored
 * positions. A separate list of enabled groups, shared by all scenes, answers AnyLiveIn.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {

void LayoutElement::Describe(ComponentType<LayoutElement>& type) {
  type.Field("preferredWidth", &LayoutElement::preferred_width_)
      .Field("preferredHeight", &LayoutElement::preferred_height_)
      .Field("ignoreLayout", &LayoutElement::ignore_layout_);
}

LayoutPadding LayoutGroup::GetPadding() const {
  // Entries missing from the list count as 0: {8, 4} means left 8, right 4, top 0 and bottom 0.
  auto at = [this](std::size_t i) { return i < padding_.size() ? padding_[i] : 0.0f; };
  return {at(0), at(1), at(2), at(3)};
}

void LayoutGroup::SetPadding(LayoutPadding padding) {
  padding_ = {padding.left, padding.right, padding.top, padding.bottom};
  dirty_ = true;
}

// Children come in transform order, which is the order they are placed in. The rect pointers are
// borrowed from the child objects, so the list is meant for use within one call, not for keeping.
std::vector<LayoutGroup::Child> LayoutGroup::GetChildren() const {
  std::vector<Child> children;
  const Transform& transform = GetTransform();
  for (int i = 0, n = transform.GetChildCount(); i < n; ++i) {
    GameObject& object = transform.GetChild(i).GetGameObject();
    if (!object.IsActiveSelf()) continue;
    auto rect = object.GetComponent<RectTransform>();
    if (!rect) continue;
    // A preference of -1 stands for "none", so a child without an enabled LayoutElement is treated
    // like one that leaves its values unset.
    Child child{rect.get(), rect->GetSize(), {-1, -1}};
    if (auto element = object.GetComponent<LayoutElement>(); element && element->IsEnabled()) {
      if (element->GetIgnoreLayout()) continue;
      child.preferred = {element->GetPreferredWidth(), element->GetPreferredHeight()};
    }
    children.push_back(child);
  }
  return children;
}

Rect LayoutGroup::GetInnerRect() const {
  auto rect = GetComponent<RectTransform>();
  const Rect own = rect ? rect->GetContentRect() : Rect{};
  const LayoutPadding p = GetPadding();
  // The rect's y grows upwards, so its origin moves by the bottom padding, not the top. Padding
  // larger than the rect gives a size of 0, never a negative one.
  return {own.x + p.left, own.y + p.bottom, std::max(0.0f, own.width - p.left - p.right),
          std::max(0.0f, own.height - p.top - p.bottom)};
}

void LayoutGroup::Place(RectTransform& child, Vector2 offset, Vector2 size) const {
  // Anchored at the parent's top-left; the inner rect's top-left is padding away from it.
  const LayoutPadding p = GetPadding();
  const Vector2 pivot = child.GetPivot();
  // The anchored position is that of the pivot, with y negative below the parent's top edge.
  // Padding 10, offset (0, 30), size (100, 20) and pivot (0.5, 0.5) give x = 10 + 0 + 50 = 60 and
  // y = -(10 + 30) - 10 = -50.
  const Vector2 position{p.left + offset.x + pivot.x * size.x, -(p.top + offset.y) - (1.0f - pivot.y) * size.y};
  // Each value is written only when it differs, because changing a rect makes its subtree's kept
  // rectangles be forgotten; a settled layout writes nothing.
  if (child.GetAnchorMin() != Vector2{0, 1} || child.GetAnchorMax() != Vector2{0, 1}) child.SetAnchors({0, 1}, {0, 1});
  if (child.GetSizeDelta() != size) child.SetSizeDelta(size);
  if (child.GetAnchoredPosition() != position) child.SetAnchoredPosition(position);
}

// Flattens the inner size and then seven numbers per child, so a child added, removed or moved in
// the order shows up as a difference. Spacing and alignment are not in it: changing them does not
// by itself cause a rebuild, which MarkDirty does.
std::vector<float> LayoutGroup::Signature() const {
  std::vector<float> signature;
  const Rect inner = GetInnerRect();
  signature.push_back(inner.width);
  signature.push_back(inner.height);
  for (const Child& child : GetChildren()) {
    signature.push_back(static_cast<float>(child.rect->GetInstanceId()));
    signature.push_back(child.preferred.x);
    signature.push_back(child.preferred.y);
    // A size the group does not read is recorded as 0, so changes to it cause no rebuild.
    signature.push_back(ReadsChildWidth() ? child.size.x : 0.0f);
    signature.push_back(ReadsChildHeight() ? child.size.y : 0.0f);
    const Vector2 pivot = child.rect->GetPivot();
    signature.push_back(pivot.x);
    signature.push_back(pivot.y);
  }
  return signature;
}

namespace {

// The groups between OnEnable and OnDisable: a canvas without one in its tree skips the walk for them.
// Never destroyed: groups held by statics (cached templates) are destroyed at exit in any order.
std::vector<LayoutGroup*>& LiveGroups() {
  static auto* groups = new std::vector<LayoutGroup*>();
  return *groups;
}

void Forget(LayoutGroup* group) { std::erase(LiveGroups(), group); }

}  // namespace

// The list holds raw pointers, so a group must leave it before its memory goes, even if OnDisable
// has not run.
LayoutGroup::~LayoutGroup() { Forget(this); }

void LayoutGroup::OnEnable() {
  dirty_ = true;
  // Removing first keeps one entry per group should OnEnable run twice in a row.
  Forget(this);
  LiveGroups().push_back(this);
}

void LayoutGroup::OnDisable() {
  dirty_ = true;
  Forget(this);
}

bool LayoutGroup::AnyLiveIn(const Transform& root) {
  for (const LayoutGroup* group : LiveGroups())
    if (group->TryGetGameObject() != nullptr && group->GetTransform().IsChildOf(root)) return true;
  return false;
}

bool LayoutGroup::RebuildIfDirty() {
  // A marked group skips building the signature, which would walk the children for nothing.
  if (!dirty_ && Signature() == signature_) return false;
  Rebuild();
  return true;
}

void LayoutGroup::Rebuild() {
  // Without an object nothing is cleared, so a marked group stays marked for a later rebuild.
  if (TryGetGameObject() == nullptr) return;
  Arrange();
  dirty_ = false;
  // Taken after Arrange, so values that the placement itself changed are not seen as new input at
  // the next check.
  signature_ = Signature();
  ++rebuilds_;
}

// A parent group runs before the walk goes down, because it may set the size of a child whose own
// group then reads it as its inner rect. Objects without a group are still walked through.
void LayoutGroup::ForceRebuildImmediate(GameObject& root) {
  for (const auto& component : root.GetAllComponents())
    if (auto* group = component_cast::Cast<LayoutGroup>(component.get()); group != nullptr && group->IsEnabled())
      group->Rebuild();
  for (int i = 0, n = root.GetChildCount(); i < n; ++i) ForceRebuildImmediate(root.GetChild(i));
}

// --- vertical / horizontal ---

std::vector<float> StackLayoutGroup::MainSizes(const std::vector<Child>& children, float available) const {
  const bool controls = vertical_ ? control_height_ : control_width_;
  std::vector<float> sizes(children.size());
  if (!controls) {
    for (std::size_t i = 0; i < children.size(); ++i) sizes[i] = vertical_ ? children[i].size.y : children[i].size.x;
    return sizes;
  }
  float used = 0;
  int flexible = 0;
  for (const Child& child : children) {
    const float preferred = vertical_ ? child.preferred.y : child.preferred.x;
    // A preference of 0 is a real size; only negative values join the sharing.
    if (preferred >= 0)
      used += preferred;
    else
      ++flexible;
  }
  // The size is unsigned, so an empty list must not reach the subtraction: 0 - 1 would wrap to a
  // huge number.
  const float spacing_total = children.empty() ? 0.0f : spacing_ * static_cast<float>(children.size() - 1);
  // With 300 available, spacing 10 and three children of which one prefers 100, the other two get
  // (300 - 100 - 20) / 2 = 90 each. When the preferred sizes already fill the space, the share is
  // 0.
  const float share =
      flexible > 0 ? std::max(0.0f, available - used - spacing_total) / static_cast<float>(flexible) : 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float preferred = vertical_ ? children[i].preferred.y : children[i].preferred.x;
    sizes[i] = preferred >= 0 ? preferred : share;
  }
  return sizes;
}

void StackLayoutGroup::Arrange() {
  const std::vector<Child> children = GetChildren();
  const Rect inner = GetInnerRect();
  const float main_available = vertical_ ? inner.height : inner.width;
  const float cross_available = vertical_ ? inner.width : inner.height;
  const std::vector<float> sizes = MainSizes(children, main_available);
  float total = 0;
  for (float size : sizes) total += size;
  if (!children.empty()) total += spacing_ * static_cast<float>(children.size() - 1);
  const float main_align = vertical_ ? AlignY() : AlignX();
  const float cross_align = vertical_ ? AlignX() : AlignY();
  const bool cross_controlled = vertical_ ? control_width_ : control_height_;
  // Free space goes before the first child by alignment: 300 available, 200 used and 0.5 give a
  // start of 50. If the children overflow, they start at 0 whatever the alignment.
  float along = std::max(0.0f, main_available - total) * main_align;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Child& child = children[i];
    const float own_cross = vertical_ ? child.size.x : child.size.y;
    const float cross_size = cross_controlled ? cross_available : own_cross;
    // Not clamped, unlike the stacking axis: a child 140 wide in 100, centred, starts at -20 and
    // sticks out equally on both sides.
    const float across = cross_controlled ? 0.0f : (cross_available - cross_size) * cross_align;
    if (vertical_)
      Place(*child.rect, {across, along}, {cross_size, sizes[i]});
    else
      Place(*child.rect, {along, across}, {sizes[i], cross_size});
    along += sizes[i] + spacing_;
  }
}

// Adds up sizes along the stacking axis and takes the largest across it. The control flags play no
// part: a child's preference is used where it has one, otherwise its current size. Vertical
// children of 20 and 30 with spacing 5 and padding 10 above and below need a height of 75.
Vector2 StackLayoutGroup::GetPreferredSize() const {
  const std::vector<Child> children = GetChildren();
  const LayoutPadding p = GetPadding();
  float main = 0, cross = 0;
  for (const Child& child : children) {
    const Vector2 size{child.preferred.x >= 0 ? child.preferred.x : child.size.x,
                       child.preferred.y >= 0 ? child.preferred.y : child.size.y};
    main += vertical_ ? size.y : size.x;
    cross = std::max(cross, vertical_ ? size.x : size.y);
  }
  if (!children.empty()) main += spacing_ * static_cast<float>(children.size() - 1);
  return vertical_ ? Vector2{cross + p.left + p.right, main + p.top + p.bottom}
                   : Vector2{main + p.left + p.right, cross + p.top + p.bottom};
}

// --- grid ---

int GridLayoutGroup::GetColumnCount(int count) const {
  // The result is at least 1 on each path, because callers divide by it.
  if (count <= 0) return 1;
  const int fixed = std::max(1, constraint_count_);
  switch (constraint_) {
    case GridConstraint::FixedColumnCount: return fixed;
    // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2) / 3
    // = 3 columns.
    case GridConstraint::FixedRowCount: return (count + fixed - 1) / fixed;
    case GridConstraint::Flexible: break;
  }
  const float step = cell_size_.x + spacing_.x;
  if (step <= 0) return count;
  // The last column needs no spacing after it, hence one spacing added to the width: width 320,
  // cell 100 and spacing 10 give 330 / 110 = 3. The small addition keeps a quotient like 2.99999
  // from dropping to 2.
  const int fits = static_cast<int>(std::floor((GetInnerRect().width + spacing_.x) / step + 1e-4f));
  return std::clamp(fits, 1, count);
}

void GridLayoutGroup::Arrange() {
  const std::vector<Child> children = GetChildren();
  const int count = static_cast<int>(children.size());
  const int columns = GetColumnCount(count);
  const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  const Rect inner = GetInnerRect();
  // Two children in a grid of five columns are aligned as a block two cells wide.
  const int used_columns = std::min(columns, count);
  const float block_width = used_columns * cell_size_.x + std::max(0, used_columns - 1) * spacing_.x;
  const float block_height = rows * cell_size_.y + std::max(0, rows - 1) * spacing_.y;
  const float start_x = (inner.width - block_width) * AlignX();
  const float start_y = (inner.height - block_height) * AlignY();
  for (int i = 0; i < count; ++i) {
    const int column = i % columns, row = i / columns;
    Place(*children[i].rect,
          {start_x + column * (cell_size_.x + spacing_.x), start_y + row * (cell_size_.y + spacing_.y)}, cell_size_);
  }
}

Vector2 GridLayoutGroup::GetPreferredSize() const {
  const int count = static_cast<int>(GetChildren().size());
  // With no children this is 1 column and 0 rows, so the result is one cell wide and only padding
  // high. A flexible grid depends here on its current inner width.
  const int columns = std::min(GetColumnCount(count), std::max(count, 1));
  const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  const LayoutPadding p = GetPadding();
  return {columns * cell_size_.x + std::max(0, columns - 1) * spacing_.x + p.left + p.right,
          rows * cell_size_.y + std::max(0, rows - 1) * spacing_.y + p.top + p.bottom};
}

void GridLayoutGroup::Describe(ComponentType<GridLayoutGroup>& type) {
  DescribeGroup(type);
  type.Field("cellSize", &GridLayoutGroup::cell_size_)
      .Field("spacing", &GridLayoutGroup::spacing_)
      .Field("constraint", &GridLayoutGroup::constraint_)
      .Field("constraintCount", &GridLayoutGroup::constraint_count_);
}

}  // namespace quillmoor::engine
