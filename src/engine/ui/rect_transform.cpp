#include "engine/ui/rect_transform.h"

#include <bit>
#include <cstdint>

#include "engine/core/same_bits.h"
#include "engine/input/input.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/first_component.h"
#include "engine/ui/rect_applied.h"

namespace quillmoor::engine {

using ui_detail::FirstComponentOf;

namespace {

std::uint64_t g_layout_changes = 0;

template <class Kept, class Key>
bool KeptUnder(const Kept& kept, const Key& key) noexcept {
  return kept.layout == key.layout && kept.structure == key.structure && kept.width == key.width &&
         kept.height == key.height;
}

template <class Kept, class Key>
void Keep(Kept& kept, const Key& key, const Rect& rect) noexcept {
  kept.layout = key.layout;
  kept.structure = key.structure;
  kept.width = key.width;
  kept.height = key.height;
  kept.rect = rect;
}

// The arithmetic of GetLocalPivotPosition and GetRect for a parent content rectangle `p`, shared
// with the one-pass layouts below so every path computes the same bits.
Vector2 PivotPositionWithin(const RectTransform& rect, const Rect& p) {
  const Vector2 min = rect.GetAnchorMin(), max = rect.GetAnchorMax(), pivot = rect.GetPivot();
  const Vector2 a0{p.x + min.x * p.width, p.y + min.y * p.height};
  const Vector2 a1{p.x + max.x * p.width, p.y + max.y * p.height};
  const Vector2 anchored = rect.GetAnchoredPosition();
  return {a0.x + (a1.x - a0.x) * pivot.x + anchored.x, a0.y + (a1.y - a0.y) * pivot.y + anchored.y};
}

Rect RectWithin(const RectTransform& rect, const Rect& p) {
  const Vector2 min = rect.GetAnchorMin(), max = rect.GetAnchorMax(), pivot = rect.GetPivot();
  Vector2 size = rect.GetSizeDelta();
  size.x += (max.x - min.x) * p.width;
  size.y += (max.y - min.y) * p.height;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void PlaceAt(Transform& transform, Vector2 position) {
  const Vector3 current = transform.GetLocalPosition();
  if (current.x != position.x || current.y != position.y)
    transform.SetLocalPosition({position.x, position.y, current.z});
}

}  // namespace

std::uint64_t LayoutChanges() noexcept { return g_layout_changes; }

// What a kept rectangle was found under; it is the answer while all four stay.
struct RectTransform::LayoutKey {
  std::uint64_t layout, structure;
  int width, height;
};

RectTransform::LayoutKey RectTransform::CurrentLayoutKey() noexcept {
  return {g_layout_changes, StructureChanges(), Input::GetScreenWidth(), Input::GetScreenHeight()};
}

namespace ui_detail {

void NoteLayoutChange() noexcept { ++g_layout_changes; }

void RecordApplied(const RectTransform& rect, std::uint64_t unplacedBelow) noexcept {
  const Transform& transform = rect.GetTransform();
  rect.applied_stamp_ = transform.Stamp();
  rect.applied_settled_ = transform.SubtreeStamp();
  rect.applied_unplaced_ = unplacedBelow;
}

bool AppliedAtCurrentStamp(const RectTransform& rect) noexcept {
  return rect.applied_stamp_ == rect.GetTransform().Stamp();
}

Applied AppliedSince(const RectTransform& rect, std::uint64_t since) noexcept {
  const Transform& transform = rect.GetTransform();
  if (rect.applied_stamp_ != transform.Stamp()) return Applied::No;
  const bool allBelow = rect.applied_unplaced_ <= since && transform.SubtreeStamp() <= rect.applied_settled_;
  return allBelow ? Applied::WithAllBelow : Applied::AloneOrBefore;
}

}  // namespace ui_detail

void RectTransform::Assign(Vector2& field, Vector2 value) noexcept {
  // Only new bits count: layouts set the same sizes again and again.
  if (!SameBits(field, value)) ForgetKeptRects();
  field = value;
}

void RectTransform::ForgetKeptRects() noexcept {
  kept_rect_.layout = kept_content_.layout = ~std::uint64_t{0};
  if (GameObject* object = TryGetGameObject()) ForgetKeptBelow(object->GetTransform());
}

void RectTransform::ForgetKeptBelow(const Transform& parent) noexcept {
  // Every rect of a child, not only its first: each one's parent rect is this object's first.
  // Below a child without one, rects are roots and never read this chain.
  for (int i = 0, n = parent.GetChildCount(); i < n; ++i) {
    const Transform& child = parent.ChildAt(i);
    const GameObject* owner = child.TryGetGameObject();
    if (owner == nullptr) continue;
    bool any = false;
    for (const auto& component : owner->GetAllComponents())
      if (RectTransform* rect = component_cast::Cast<RectTransform>(component.get())) {
        rect->kept_rect_.layout = rect->kept_content_.layout = ~std::uint64_t{0};
        any = true;
      }
    if (any) ForgetKeptBelow(child);
  }
}

void RectTransform::SetAnchorMin(Vector2 value) {
  Assign(anchor_min_, value);
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 value) {
  Assign(anchor_max_, value);
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Assign(anchor_min_, min);
  Assign(anchor_max_, max);
  Apply();
}
void RectTransform::SetPivot(Vector2 value) {
  Assign(pivot_, value);
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  anchored_position_ = value;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 value, const RectTransform& parent, const Rect& parentContent) {
  if (&parent != GetParentRect()) {
    SetAnchoredPosition(value);
    return;
  }
  anchored_position_ = value;
  if (TryGetGameObject() == nullptr) return;
  const std::uint64_t below = GetTransform().SubtreeStamp();
  PlaceAt(GetTransform(), PivotPositionWithin(*this, parentContent));
  ui_detail::RecordApplied(*this, below);
}
void RectTransform::SetAnchoredPositionIfMoved(Vector2 value) {
  if (TryGetGameObject() == nullptr) {
    anchored_position_ = value;
    return;
  }
  if (std::bit_cast<std::uint64_t>(anchored_position_) == std::bit_cast<std::uint64_t>(value) &&
      ui_detail::AppliedAtCurrentStamp(*this))
    return;
  const RectTransform* parent = GetParentRect();
  if (parent == nullptr) {
    SetAnchoredPosition(value);
    return;
  }
  SetAnchoredPosition(value, *parent, parent->GetContentRect());
}
void RectTransform::SetSizeDelta(Vector2 value) {
  Assign(size_delta_, value);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  RectTransform* parent = GetParentRect();
  // An element's size never changes its parent's rectangles: the layout below reuses them.
  const Rect parentContent = parent != nullptr ? parent->GetContentRect() : Rect{};
  const Vector2 parent_size = parent != nullptr ? parentContent.Size() : Vector2{};
  Vector2 delta = size_delta_;
  if (axis == RectAxis::Horizontal)
    delta.x = size - parent_size.x * (anchor_max_.x - anchor_min_.x);
  else
    delta.y = size - parent_size.y * (anchor_max_.y - anchor_min_.y);
  Assign(size_delta_, delta);
  if (TryGetGameObject() != nullptr) ApplyWithin(parent, parentContent);
}

RectTransform* RectTransform::GetParentRect() const {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return nullptr;
  const std::uint64_t now = StructureChanges();
  if (parent_seen_ == now) return parent_rect_;
  GameObject* parent = object->GetParent();
  parent_rect_ = parent != nullptr ? FirstComponentOf<RectTransform>(*parent) : nullptr;
  parent_seen_ = now;
  return parent_rect_;
}

const std::vector<RectTransform::ChildRect>& RectTransform::ChildRects() const {
  const std::uint64_t now = StructureChanges();
  if (kept_children_.structure == now) return kept_children_.rects;
  kept_children_.rects.clear();
  if (GameObject* object = TryGetGameObject()) {
    const Transform& transform = object->GetTransform();
    for (int i = 0, n = transform.GetChildCount(); i < n; ++i) {
      const Transform& child = transform.ChildAt(i);
      GameObject* owner = child.TryGetGameObject();
      if (RectTransform* rect = owner != nullptr ? FirstComponentOf<RectTransform>(*owner) : nullptr)
        kept_children_.rects.push_back({&child, rect, i});
    }
  }
  kept_children_.structure = now;
  return kept_children_.rects;
}

// A kept answer is read before the parent: it was kept with an object and the parent it had, and the
// same structure count means both are still there.
Rect RectTransform::GetContentRect() const {
  const LayoutKey key = CurrentLayoutKey();
  return KeptUnder(kept_content_, key) ? kept_content_.rect : ContentRectUnder(key);
}

Rect RectTransform::ContentRectUnder(const LayoutKey& key) const {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return RootRect();  // as GetRect without an object
  if (KeptUnder(kept_content_, key)) return kept_content_.rect;
  const RectTransform* parent = GetParentRect();
  Rect content = parent == nullptr ? RootRect() : RectWithinParentUnder(*parent, key);
  const Canvas* canvas = FirstComponentOf<Canvas>(*object);
  if (canvas != nullptr && canvas->IsRootCanvas()) content = canvas->GetContentRect(content);
  Keep(kept_content_, key, content);
  return content;
}

Rect RectTransform::RootRect() const noexcept {
  return {-pivot_.x * size_delta_.x, -pivot_.y * size_delta_.y, size_delta_.x, size_delta_.y};
}

Rect RectTransform::GetRect() const {
  const LayoutKey key = CurrentLayoutKey();
  if (KeptUnder(kept_rect_, key)) return kept_rect_.rect;
  const RectTransform* parent = GetParentRect();
  if (parent == nullptr) return RootRect();
  return RectWithinParentUnder(*parent, key);
}

Rect RectTransform::RectWithinParentUnder(const RectTransform& parent, const LayoutKey& key) const {
  if (KeptUnder(kept_rect_, key)) return kept_rect_.rect;
  const Rect rect = RectWithin(*this, parent.ContentRectUnder(key));
  Keep(kept_rect_, key, rect);
  return rect;
}

Vector2 RectTransform::GetLocalPivotPosition() const {
  const RectTransform* parent = GetParentRect();
  if (parent == nullptr) return GetTransform().GetLocalPosition().XY();
  return PivotPositionWithin(*this, parent->GetContentRect());
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Rect r = GetRect();
  const Transform& transform = GetTransform();
  out[0] = transform.TransformPoint({r.x, r.y, 0});
  out[1] = transform.TransformPoint({r.x, r.y + r.height, 0});
  out[2] = transform.TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = transform.TransformPoint({r.x + r.width, r.y, 0});
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const { return GetTransform().InverseTransformPoint(world).XY(); }

namespace {

// Lays out the children of an element whose content rectangle is known, and theirs below, in one
// pass: asking each element for its parent's rectangle again would walk the parent chain (and
// look for canvases) once per element and level. The arithmetic is that of GetLocalPivotPosition,
// GetRect and GetContentRect; positions never change a rectangle. Below an enabled canvas no
// canvas is a root one, so the per-element canvas lookup is only needed above the first.
void ApplyChildrenWithin(const Transform& parent, const Rect& p, bool underCanvas) {
  for (int i = 0, n = parent.GetChildCount(); i < n; ++i) {
    Transform& transform = parent.ChildAt(i);
    GameObject* object = transform.TryGetGameObject();
    if (object == nullptr) continue;
    RectTransform* child = FirstComponentOf<RectTransform>(*object);
    if (child == nullptr) continue;
    PlaceAt(transform, PivotPositionWithin(*child, p));
    Rect content = RectWithin(*child, p);
    bool childUnderCanvas = underCanvas;
    if (!underCanvas)
      if (const Canvas* canvas = FirstComponentOf<Canvas>(*object)) {
        if (canvas->IsRootCanvas()) content = canvas->GetContentRect(content);
        childUnderCanvas = canvas->IsEnabled();
      }
    ApplyChildrenWithin(transform, content, childUnderCanvas);
  }
}

}  // namespace

void RectTransform::Apply() {
  if (TryGetGameObject() == nullptr) return;
  // The parent's content rectangle once, for both the own place and the own rectangle: each
  // asks for it again through the whole rect chain above.
  const RectTransform* parent = GetParentRect();
  ApplyWithin(parent, parent != nullptr ? parent->GetContentRect() : Rect{});
}

void RectTransform::ApplyWithin(const RectTransform* parent, const Rect& parentContent) {
  GameObject* object = TryGetGameObject();
  if (parent != nullptr) PlaceAt(GetTransform(), PivotPositionWithin(*this, parentContent));
  if (GetTransform().GetChildCount() == 0) {
    ui_detail::RecordApplied(*this);
    return;
  }
  Rect content = parent != nullptr ? RectWithin(*this, parentContent) : GetRect();
  // Whether this element or one above it carries an enabled canvas (as Canvas::GetParentCanvas
  // reads it: the first canvas of each object).
  bool underCanvas = false;
  const Canvas* own = FirstComponentOf<Canvas>(*object);
  if (own != nullptr && own->IsRootCanvas()) content = own->GetContentRect(content);
  for (GameObject* at = object; at != nullptr && !underCanvas; at = at->GetParent())
    if (const Canvas* canvas = at == object ? own : FirstComponentOf<Canvas>(*at)) underCanvas = canvas->IsEnabled();
  ApplyChildrenWithin(GetTransform(), content, underCanvas);
  ui_detail::RecordApplied(*this);
}

void RectTransform::Describe(ComponentType<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchor_min_)
      .Field("anchorMax", &RectTransform::anchor_max_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchored_position_)
      .Field("sizeDelta", &RectTransform::size_delta_);
}

}  // namespace quillmoor::engine
