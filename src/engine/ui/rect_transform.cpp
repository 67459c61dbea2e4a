#include "engine/ui/rect_transform.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {

void RectTransform::SetAnchorMin(Vector2 value) {
  anchor_min_ = value;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 value) {
  anchor_max_ = value;
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchor_min_ = min;
  anchor_max_ = max;
  Apply();
}
void RectTransform::SetPivot(Vector2 value) {
  pivot_ = value;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  anchored_position_ = value;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 value) {
  size_delta_ = value;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  RectTransform* parent = GetParentRect();
  const Vector2 parent_size = parent != nullptr ? parent->GetContentRect().Size() : Vector2{};
  if (axis == RectAxis::Horizontal)
    size_delta_.x = size - parent_size.x * (anchor_max_.x - anchor_min_.x);
  else
    size_delta_.y = size - parent_size.y * (anchor_max_.y - anchor_min_.y);
  Apply();
}

RectTransform* RectTransform::GetParentRect() const {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return nullptr;
  GameObject* parent = object->GetParent();
  if (parent == nullptr) return nullptr;
  return parent->GetComponent<RectTransform>().get();
}

Rect RectTransform::GetContentRect() const {
  const Rect own = GetRect();
  if (GameObject* object = TryGetGameObject()) {
    auto canvas = object->GetComponent<Canvas>();
    if (canvas && canvas->IsRootCanvas()) return canvas->GetContentRect(own);
  }
  return own;
}

Rect RectTransform::GetRect() const {
  RectTransform* parent = GetParentRect();
  Vector2 size = size_delta_;
  if (parent != nullptr) {
    const Vector2 parent_size = parent->GetContentRect().Size();
    size.x += (anchor_max_.x - anchor_min_.x) * parent_size.x;
    size.y += (anchor_max_.y - anchor_min_.y) * parent_size.y;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::GetLocalPivotPosition() const {
  RectTransform* parent = GetParentRect();
  if (parent == nullptr) return GetTransform().GetLocalPosition().XY();
  const Rect p = parent->GetContentRect();
  const Vector2 a0{p.x + anchor_min_.x * p.width, p.y + anchor_min_.y * p.height};
  const Vector2 a1{p.x + anchor_max_.x * p.width, p.y + anchor_max_.y * p.height};
  return {a0.x + (a1.x - a0.x) * pivot_.x + anchored_position_.x,
          a0.y + (a1.y - a0.y) * pivot_.y + anchored_position_.y};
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

void RectTransform::ApplySelf() {
  if (GetParentRect() == nullptr) return;
  Transform& transform = GetTransform();
  const Vector2 position = GetLocalPivotPosition();
  const Vector3 current = transform.GetLocalPosition();
  if (current.x != position.x || current.y != position.y)
    transform.SetLocalPosition({position.x, position.y, current.z});
}

namespace {

// Lays out the children of an element whose content rectangle is known, and theirs below, in one
// pass: asking each element for its parent's rectangle again would walk the parent chain (and
// look for canvases) once per element and level. The arithmetic is that of GetLocalPivotPosition,
// GetRect and GetContentRect; positions never change a rectangle. Below an enabled canvas no
// canvas is a root one, so the per-element canvas lookup is only needed above the first.
void ApplyChildrenWithin(const Transform& parent, const Rect& p, bool underCanvas) {
  for (int i = 0, n = parent.GetChildCount(); i < n; ++i) {
    auto child = parent.GetChild(i).GetComponent<RectTransform>();
    if (!child) continue;
    GameObject* object = child->TryGetGameObject();
    if (object == nullptr) continue;
    const Vector2 min = child->GetAnchorMin(), max = child->GetAnchorMax(), pivot = child->GetPivot();
    const Vector2 a0{p.x + min.x * p.width, p.y + min.y * p.height};
    const Vector2 a1{p.x + max.x * p.width, p.y + max.y * p.height};
    const Vector2 anchored = child->GetAnchoredPosition();
    const Vector2 position{a0.x + (a1.x - a0.x) * pivot.x + anchored.x, a0.y + (a1.y - a0.y) * pivot.y + anchored.y};
    Transform& transform = child->GetTransform();
    const Vector3 current = transform.GetLocalPosition();
    if (current.x != position.x || current.y != position.y)
      transform.SetLocalPosition({position.x, position.y, current.z});
    Vector2 size = child->GetSizeDelta();
    size.x += (max.x - min.x) * p.width;
    size.y += (max.y - min.y) * p.height;
    Rect content{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    bool childUnderCanvas = underCanvas;
    if (!underCanvas)
      if (auto canvas = object->GetComponent<Canvas>()) {
        if (canvas->IsRootCanvas()) content = canvas->GetContentRect(content);
        childUnderCanvas = canvas->IsEnabled();
      }
    ApplyChildrenWithin(transform, content, childUnderCanvas);
  }
}

}  // namespace

void RectTransform::Apply() {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return;
  ApplySelf();
  if (GetTransform().GetChildCount() == 0) return;
  // Whether this element or one above it carries an enabled canvas (as Canvas::GetParentCanvas
  // reads it: the first canvas of each object).
  bool underCanvas = false;
  for (GameObject* at = object; at != nullptr && !underCanvas; at = at->GetParent())
    if (auto canvas = at->GetComponent<Canvas>()) underCanvas = canvas->IsEnabled();
  ApplyChildrenWithin(GetTransform(), GetContentRect(), underCanvas);
}

void RectTransform::Describe(ComponentType<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchor_min_)
      .Field("anchorMax", &RectTransform::anchor_max_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchored_position_)
      .Field("sizeDelta", &RectTransform::size_delta_);
}

}  // namespace quillmoor::engine
