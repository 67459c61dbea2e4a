#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle by dragging, by the
// mouse wheel or from code.
//
// The content is a descendant of the viewport (usually its direct child); positions are the
// content's anchoredPosition, moves are taken in the viewport's local space. Only enabled axes
// ("horizontal", "vertical") move. Bounds: the content's rect seen in the viewport's space; a
// content smaller than the viewport on an axis counts as the viewport's size there, grown
// around the content's pivot (so a top-pivoted short list rests at the top).
//
// Movement types: Unrestricted (never pulled back), Elastic (may be dragged past the edges with
// growing resistance and springs back over "elasticity" seconds), Clamped (never past an edge).
// After a drag the content keeps the drag's velocity ("inertia"), which decays by
// "decelerationRate" per second (the fraction left after one second) and stops below 1 unit per
// second. A pointer going down on the view stops it. A wheel step moves "scrollSensitivity"
// units: up shows what lies above (content moves down), right what lies to the right; with only
// the vertical axis on, the larger wheel axis scrolls it.
//
// Normalized position per axis: 0 when the content's min edge lies on the viewport's min edge
// (left, bottom), 1 when its max edge lies on the viewport's max edge; a content that does not
// overflow reads 0 or 1 by which side pokes out. Setting it moves the content (and stops its
// velocity on that axis). Movement runs in LateUpdate on unscaled time; onValueChanged (wired,
// no argument) and the code listeners (with the normalized position) fire in the frame the
// content moved or its bounds changed.
//
// Scene file type "ScrollRect", fields: "content", "viewport" (RectTransform references; no
// viewport: its own rect), "horizontal", "vertical", "movementType" (0 unrestricted,
// 1 elastic, 2 clamped), "elasticity", "inertia", "decelerationRate", "scrollSensitivity",
// "onValueChanged". Main thread only.

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A critically damped spring from `current` toward `target` over about `smoothTime` seconds;
// `velocity` carries over between calls. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  std::shared_ptr<RectTransform> GetContent() const { return content_.Lock(); }
  void SetContent(const std::shared_ptr<RectTransform>& content) { content_ = content; }
  // The viewport, or its own rect when none is set.
  std::shared_ptr<RectTransform> GetViewport() const;
  void SetViewport(const std::shared_ptr<RectTransform>& viewport) { viewport_ = viewport; }
  bool GetHorizontal() const noexcept { return horizontal_; }
  void SetHorizontal(bool value) noexcept { horizontal_ = value; }
  bool GetVertical() const noexcept { return vertical_; }
  void SetVertical(bool value) noexcept { vertical_ = value; }
  ScrollMovementType GetMovementType() const noexcept { return static_cast<ScrollMovementType>(movement_type_); }
  void SetMovementType(ScrollMovementType type) noexcept { movement_type_ = static_cast<int>(type); }
  float GetElasticity() const noexcept { return elasticity_; }
  void SetElasticity(float seconds) noexcept { elasticity_ = seconds; }
  bool GetInertia() const noexcept { return inertia_; }
  void SetInertia(bool value) noexcept { inertia_ = value; }
  float GetDecelerationRate() const noexcept { return deceleration_rate_; }
  void SetDecelerationRate(float rate) noexcept { deceleration_rate_ = rate; }
  float GetScrollSensitivity() const noexcept { return scroll_sensitivity_; }
  void SetScrollSensitivity(float units) noexcept { scroll_sensitivity_ = units; }

  // Content units per second.
  Vector2 GetVelocity() const noexcept { return velocity_; }
  void SetVelocity(Vector2 velocity) noexcept { velocity_ = velocity; }
  void StopMovement() noexcept { velocity_ = {}; }
  bool IsDragging() const noexcept { return dragging_; }

  // Both in the viewport's local space; an empty rect without content.
  Rect GetViewBounds() const;
  Rect GetContentBounds() const;

  Vector2 GetNormalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  void SetNormalizedPosition(float value, int axis);

  // How far the content (moved by `delta`, viewport space) lies outside the edges it must not
  // leave: the move that brings it back. Zero for Unrestricted and disabled axes.
  Vector2 CalculateOffset(Vector2 delta) const;

  WiredEvent& GetOnValueChanged() noexcept { return on_value_changed_; }
  int AddValueChangedListener(std::function<void(Vector2)> listener);
  void RemoveValueChangedListener(int id);

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  static void Describe(ComponentType<ScrollRect>& type) { DescribeScroll(type); }
  template <class T>
  static void DescribeScroll(ComponentType<T>& type) {
    type.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movement_type_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::deceleration_rate_)
        .Field("scrollSensitivity", &ScrollRect::scroll_sensitivity_)
        .Field("onValueChanged", &ScrollRect::on_value_changed_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Moves the content by `delta` in the viewport's space on the enabled axes.
  void MoveContent(Vector2 delta);

 private:
  // A screen point in the viewport's local space; false without a canvas above.
  bool ScreenToViewport(Vector2 screen, Vector2& local) const;
  // The content's pivot in the viewport's space.
  Vector2 ContentPositionInView() const;
  void NotifyIfChanged();

  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  int movement_type_ = static_cast<int>(ScrollMovementType::Elastic);
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_rate_ = 0.135f;
  float scroll_sensitivity_ = 1.0f;
  WiredEvent on_value_changed_;

  std::vector<std::pair<int, std::function<void(Vector2)>>> listeners_;
  int next_listener_ = 1;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointer_start_;      // viewport space, at the drag's begin
  Vector2 content_start_;      // content position in the view at the drag's begin
  Vector2 previous_position_;  // content position in the view at the last LateUpdate
  Rect previous_bounds_;
  Rect previous_view_;
  bool has_previous_ = false;
};

}  // namespace quillmoor::engine
