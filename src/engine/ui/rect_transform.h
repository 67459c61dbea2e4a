#pragma once
// The placement of a UI element inside its parent's rectangle (the engine's Transform is final, so
// the rectangle lives in this companion component and writes the Transform's local x and y).
//
// With a parent rectangle P (in the parent's local space, relative to the parent's pivot):
//   anchor corners   A0 = P.min + anchorMin * P.size,  A1 = P.min + anchorMax * P.size
//   size             = (A1 - A0) + sizeDelta
//   local position   = A0 + (A1 - A0) * pivot + anchoredPosition   (the pivot in the parent)
//   own rect         = (-pivot * size, size)
// An element without a parent RectTransform is a root: its size is its sizeDelta and its
// Transform is not moved (a root canvas drives both). Direct children of a canvas root lay out
// inside the canvas's content rect (its safe area when the canvas applies one).
//
// Scene file type "RectTransform", fields: "anchorMin", "anchorMax", "pivot",
// "anchoredPosition", "sizeDelta" (each [x, y]). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/vector.h"
#include "engine/ui/layout_changes.h"
#include "engine/ui/rect_applied.h"

namespace quillmoor::engine {

// An axis-aligned rectangle: min corner (x, y) and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() noexcept = default;
  constexpr Rect(float x_, float y_, float w, float h) noexcept : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) noexcept {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr Vector2 Min() const noexcept { return {x, y}; }
  constexpr Vector2 Max() const noexcept { return {x + width, y + height}; }
  constexpr Vector2 Size() const noexcept { return {width, height}; }
  constexpr Vector2 Center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
  // Min edges inclusive, max edges exclusive.
  constexpr bool Contains(Vector2 p) const noexcept {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const Rect&) const noexcept = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 GetAnchorMin() const noexcept { return anchor_min_; }
  void SetAnchorMin(Vector2 value);
  Vector2 GetAnchorMax() const noexcept { return anchor_max_; }
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 GetPivot() const noexcept { return pivot_; }
  void SetPivot(Vector2 value);
  Vector2 GetAnchoredPosition() const noexcept { return anchored_position_; }
  void SetAnchoredPosition(Vector2 value);
  // The same for an element whose parent is `parent` with the content rectangle `parentContent`
  // (its GetContentRect(), bit for bit) the caller holds: siblings placed in one pass read it once.
  // Only the element moves; its subtree keeps the layout it has (a position never changes a
  // rectangle). Another parent than the element's own is not trusted: then it is the plain setter.
  void SetAnchoredPosition(Vector2 value, const RectTransform& parent, const Rect& parentContent);
  // For an element placed again every frame: where the plain setter puts it, at less cost. Nothing
  // is done while its own last placing put it at these bits and its transform has not changed
  // since; otherwise only the element moves, as with the overload above. Its subtree and what a
  // change above it (a new parent, a new safe area) moves are placed by the next canvas update.
  void SetAnchoredPositionIfMoved(Vector2 value);
  Vector2 GetSizeDelta() const noexcept { return size_delta_; }
  void SetSizeDelta(Vector2 value);
  // Sets sizeDelta so that the size on `axis` becomes `size` under the current anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The parent's RectTransform, or null for a root (kept while the scenes' structure stays).
  RectTransform* GetParentRect() const;
  // The children that carry a RectTransform, in child order, with their first one and their index
  // among all children; kept while the scenes' structure stays: the canvas update walks them below
  // every moved element each frame.
  struct ChildRect {
    const Transform* transform;
    RectTransform* rect;
    int index;
  };
  const std::vector<ChildRect>& ChildRects() const;
  // The rectangle children are laid out in, in this element's local space.
  Rect GetContentRect() const;
  // Own rectangle in local space (relative to the pivot); computed from the parent chain, and kept
  // while LayoutChanges(), StructureChanges() and the screen's size stay and no layout field of
  // this element or one above it changed.
  Rect GetRect() const;
  Vector2 GetSize() const { return GetRect().Size(); }
  // The pivot's position in the parent's local space.
  Vector2 GetLocalPivotPosition() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  // A world point in this element's local space (z dropped).
  Vector2 WorldToLocal(Vector3 world) const;

  // Writes the Transform's local x / y for this element and its whole subtree.
  void Apply();

  static void Describe(ComponentType<RectTransform>& type);

 protected:
  void Awake() override { Apply(); }

 private:
  friend void ui_detail::RecordApplied(const RectTransform&, std::uint64_t) noexcept;
  friend bool ui_detail::AppliedAtCurrentStamp(const RectTransform&) noexcept;
  friend ui_detail::Applied ui_detail::AppliedSince(const RectTransform&, std::uint64_t) noexcept;

  // A layout field's write: new bits forget the rects kept by this element and its subtree, the
  // only ones computed from it, so a bar resized every frame leaves the rest of the HUD its rects.
  void Assign(Vector2& field, Vector2 value) noexcept;
  void ForgetKeptRects() noexcept;
  static void ForgetKeptBelow(const Transform& parent) noexcept;
  // Apply with the parent's rectangle and its content rectangle already in hand.
  void ApplyWithin(const RectTransform* parent, const Rect& parentContent);
  // GetRect and GetContentRect under a layout key read once for the whole chain above.
  struct LayoutKey;
  static LayoutKey CurrentLayoutKey() noexcept;
  Rect RootRect() const noexcept;
  Rect RectWithinParentUnder(const RectTransform& parent, const LayoutKey& key) const;
  Rect ContentRectUnder(const LayoutKey& key) const;

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_;
  Vector2 size_delta_{100.0f, 100.0f};
  // The parent's rect as found while StructureChanges() read `parent_seen_`: a layout asks for it
  // at every level of every rectangle it computes.
  mutable RectTransform* parent_rect_ = nullptr;
  mutable std::uint64_t parent_seen_ = ~std::uint64_t{0};
  // What its own last placing recorded (rect_applied.h): its transform's stamp then (0: none; stamps
  // start at 1), its SubtreeStamp() after it, and the newest change below it left unplaced.
  mutable std::uint64_t applied_stamp_ = 0, applied_settled_ = 0, applied_unplaced_ = 0;
  // GetRect's and GetContentRect's last answers and what they were found under: the HUD asks for
  // them every frame, and each walks the whole chain above. A copy starts without them.
  struct KeptRect {
    std::uint64_t layout = ~std::uint64_t{0}, structure = ~std::uint64_t{0};
    int width = 0, height = 0;
    Rect rect;
    KeptRect() noexcept = default;
    KeptRect(const KeptRect&) noexcept {}
    KeptRect& operator=(const KeptRect&) noexcept {
      layout = ~std::uint64_t{0};
      return *this;
    }
  };
  mutable KeptRect kept_rect_, kept_content_;
  struct KeptChildren {
    std::uint64_t structure = ~std::uint64_t{0};
    std::vector<ChildRect> rects;
    KeptChildren() noexcept = default;
    KeptChildren(const KeptChildren&) noexcept {}
    KeptChildren& operator=(const KeptChildren&) noexcept {
      structure = ~std::uint64_t{0};
      return *this;
    }
  };
  mutable KeptChildren kept_children_;
};

}  // namespace quillmoor::engine
