/*
 * Moves a content rectangle inside a viewport and reports when it has moved. Drags, wheel steps,
 * coasting and normalized positions set from code all end in MoveContent, which drops disabled
 * axes and turns a viewport-space delta into the content's parent space. CalculateOffset measures
 * how far the content lies past an edge, and the movement type decides how much of that is taken
 * back. The drag handlers place the content directly, while LateUpdate springs or coasts it when
 * no drag is on and samples the velocity when one is. NotifyIfChanged runs last in LateUpdate,
 * because it overwrites the previous position that the velocity sample needs.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {
namespace {

// Axis 0 is x and any other value is y, so the per-axis loops can share one body; the reference
// lets a component be assigned.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance of an elastic drag past an edge: grows with the stretch, never reaches the view size.
float RubberDelta(float overStretching, float viewSize) {
  // A view without size would divide by zero below.
  if (viewSize <= 0.0f) return 0.0f;
  // A stretch of 100 in a view of 200 gives 100 * 0.55 / 200 = 0.275, then (1 - 1 / 1.275) * 200,
  // about 43 units.
  const float magnitude = (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
  return overStretching < 0.0f ? -magnitude : magnitude;
}

// Speeds below this count as stopped (content units per second).
constexpr float kStopSpeed = 1.0f;
// Elastic content this close to its edge comes to rest on it (content units).
constexpr float kRestDistance = 0.01f;

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite when the smoothing time is zero or negative; the spring then
  // arrives almost at once.
  smoothTime = std::max(0.0001f, smoothTime);
  if (deltaTime <= 0.0f) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Both sides are true when a rising value has passed the target, both false when a falling one
  // has reached or passed it. Either way it lands on the target and the velocity is dropped, so
  // the next call starts at rest.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

std::shared_ptr<RectTransform> ScrollRect::GetViewport() const {
  if (auto viewport = viewport_.Lock()) return viewport;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::GetViewBounds() const {
  auto viewport = GetViewport();
  return viewport ? viewport->GetRect() : Rect{};
}

// All four corners go through world space because the content may be turned or scaled against the
// viewport; the result is the upright box around them.
Rect ScrollRect::GetContentBounds() const {
  auto content = content_.Lock();
  auto viewport = GetViewport();
  if (!content || !viewport) return {};
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  Vector2 min = viewport->WorldToLocal(corners[0]);
  Vector2 max = min;
  for (int i = 1; i < 4; ++i) {
    const Vector2 p = viewport->WorldToLocal(corners[i]);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  Rect bounds = Rect::MinMax(min, max);
  // A short content counts as the view's size, grown around its pivot.
  const Rect view = viewport->GetRect();
  const Vector2 pivot = content->GetPivot();
  if (bounds.width < view.width) {
    // A width of 60 in a view of 100 with pivot 0.5 moves the left edge 20 to the left, so both
    // sides grow alike. In the height below, a pivot of 1 puts all the growth under the content
    // and keeps its top edge in place.
    bounds.x -= (view.width - bounds.width) * pivot.x;
    bounds.width = view.width;
  }
  if (bounds.height < view.height) {
    bounds.y -= (view.height - bounds.height) * pivot.y;
    bounds.height = view.height;
  }
  return bounds;
}

// With a view from 0 to 100, a content from 10 to 210 gives -10, and one from -120 to 80 gives 20.
// The bounds are at least as large as the view, so a gap at one edge is closed without opening one
// at the other.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (GetMovementType() == ScrollMovementType::Unrestricted || !content_) return offset;
  const Rect view = GetViewBounds();
  const Rect content = GetContentBounds();
  const Vector2 min = content.Min() + delta;
  const Vector2 max = content.Max() + delta;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    if (At(min, axis) > At(view.Min(), axis))
      At(offset, axis) = At(view.Min(), axis) - At(min, axis);
    else if (At(max, axis) < At(view.Max(), axis))
      At(offset, axis) = At(view.Max(), axis) - At(max, axis);
  }
  return offset;
}

Vector2 ScrollRect::ContentPositionInView() const {
  auto content = content_.Lock();
  auto viewport = GetViewport();
  if (!content || !viewport) return {};
  return viewport->WorldToLocal(content->GetTransform().GetPosition());
}

void ScrollRect::MoveContent(Vector2 delta) {
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  // Without a move the anchored position is not written at all.
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  auto content = content_.Lock();
  auto viewport = GetViewport();
  if (!content || !viewport) return;
  // The move in the content's parent space, where its anchoredPosition lives.
  const Transform* parent = content->GetTransform().GetParent();
  const Transform& view = viewport->GetTransform();
  Vector2 moved = delta;
  // Directly under the viewport, or without a parent, the delta is used as it is.
  if (parent != nullptr && parent != &view) {
    // Converting two points and subtracting them cancels the translation and keeps only rotation
    // and scale: in a parent scaled by 2 against the view, a move of 10 becomes 5.
    const Vector3 from = parent->InverseTransformPoint(view.TransformPoint({0, 0, 0}));
    const Vector3 to = parent->InverseTransformPoint(view.TransformPoint({delta.x, delta.y, 0}));
    moved = (to - from).XY();
  }
  content->SetAnchoredPosition(content->GetAnchoredPosition() + moved);
}

Vector2 ScrollRect::GetNormalizedPosition() const {
  const Rect view = GetViewBounds();
  const Rect content = GetContentBounds();
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    const float viewMin = At(view.Min(), axis);
    const float contentMin = At(content.Min(), axis);
    // Guards the division: a content that fits has been grown to the view's size, so nothing is
    // hidden.
    if (hidden <= 0.0f || Approximately(hidden, 0.0f))
      At(result, axis) = viewMin > contentMin ? 1.0f : 0.0f;
    else
      At(result, axis) = (viewMin - contentMin) / hidden;
  }
  return result;
}

// The second call measures the bounds afresh, after the first has moved the content.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (axis != 0 && axis != 1) return;
  const Rect view = GetViewBounds();
  const Rect content = GetContentBounds();
  const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
  // The inverse of GetNormalizedPosition: with 200 units hidden and the view's min at 0, a value
  // of 0.25 puts the content's min at -50. The value is not clamped, so one outside 0 to 1 places
  // the content past an edge.
  const float wantedMin = At(view.Min(), axis) - value * hidden;
  Vector2 delta;
  At(delta, axis) = wantedMin - At(content.Min(), axis);
  // Code may place the content on an axis that dragging may not move.
  const bool horizontal = horizontal_, vertical = vertical_;
  // Opening both axes is harmless here, since the delta is zero on the other one. The flags must
  // be put back right after the move.
  horizontal_ = vertical_ = true;
  MoveContent(delta);
  horizontal_ = horizontal;
  vertical_ = vertical;
  At(velocity_, axis) = 0.0f;
}

int ScrollRect::AddValueChangedListener(std::function<void(Vector2)> listener) {
  listeners_.emplace_back(next_listener_, std::move(listener));
  return next_listener_++;
}

void ScrollRect::RemoveValueChangedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

bool ScrollRect::ScreenToViewport(Vector2 screen, Vector2& local) const {
  auto viewport = GetViewport();
  if (!viewport) return false;
  // The nearest enabled canvas at or above this object does the conversion; disabled ones are
  // passed over.
  for (GameObject* object = TryGetGameObject(); object != nullptr; object = object->GetParent())
    if (auto canvas = object->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) {
      local = viewport->WorldToLocal(canvas->ScreenToWorldPoint(screen));
      return true;
    }
  return false;
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  // A drag that cannot be converted returns before the flag is set, so OnDrag has no start points
  // to misuse.
  if (!content_ || !ScreenToViewport(data.position, pointer_start_)) return;
  content_start_ = ContentPositionInView();
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  Vector2 local;
  if (!dragging_ || !ScreenToViewport(data.position, local)) return;
  const Vector2 current = ContentPositionInView();
  // The position is worked out from the drag's start, not added up event by event, so edge
  // corrections and rounding do not pile up and the content meets the pointer again when it comes
  // back.
  Vector2 position = content_start_ + (local - pointer_start_);
  // The delta is taken from the current place because CalculateOffset measures from where the
  // content is now.
  const Vector2 offset = CalculateOffset(position - current);
  position += offset;
  if (GetMovementType() == ScrollMovementType::Elastic) {
    const Rect view = GetViewBounds();
    // The position now lies on the edge. The offset points back inside, so subtracting its damped
    // length lets the content out again by less than the pointer moved.
    for (int axis = 0; axis < 2; ++axis)
      if (At(offset, axis) != 0.0f) At(position, axis) -= RubberDelta(At(offset, axis), At(view.Size(), axis));
  }
  MoveContent(position - current);
}

// The velocity is kept, and the next LateUpdate coasts or springs with it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  Vector2 wheel = data.scrollDelta;
  // One enabled axis takes the larger wheel axis.
  if (vertical_ && !horizontal_) {
    if (std::fabs(wheel.x) > std::fabs(wheel.y)) wheel.y = wheel.x;
    wheel.x = 0;
  } else if (horizontal_ && !vertical_) {
    if (std::fabs(wheel.y) > std::fabs(wheel.x)) wheel.x = wheel.y;
    wheel.y = 0;
  }
  // The minus sign makes a wheel step up move the content down: a step of 1 at sensitivity 20 is a
  // move of -20.
  Vector2 delta = wheel * -scroll_sensitivity_;
  // Clamped content is cut off at the edge at once; elastic content may pass it and is sprung back
  // by LateUpdate.
  if (GetMovementType() == ScrollMovementType::Clamped) delta += CalculateOffset(delta);
  MoveContent(delta);
}

// Forgets the last snapshot, so the first LateUpdate only records one and a move made while
// disabled is not reported.
void ScrollRect::OnEnable() { has_previous_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  if (!content_) return;
  const float dt = static_cast<float>(Time::GetUnscaledDeltaTime());
  const Vector2 offset = CalculateOffset({});
  const bool moving = velocity_.x != 0.0f || velocity_.y != 0.0f;
  if (!dragging_ && dt > 0.0f && (moving || offset.x != 0.0f || offset.y != 0.0f)) {
    const Vector2 position = ContentPositionInView();
    Vector2 target = position;
    for (int axis = 0; axis < 2; ++axis) {
      // A reference, so what SmoothDamp and the decay write goes straight into the stored
      // velocity.
      float& speed = At(velocity_, axis);
      if (!(axis == 0 ? horizontal_ : vertical_)) {
        speed = 0.0f;
        continue;
      }
      if (GetMovementType() == ScrollMovementType::Elastic && At(offset, axis) != 0.0f) {
        if (std::fabs(At(offset, axis)) < kRestDistance) {
          // The spring only nears its end: the last bit is closed at once.
          At(target, axis) += At(offset, axis);
          speed = 0.0f;
          continue;
        }
        At(target, axis) =
            SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity_, dt);
      } else if (inertia_) {
        // The power makes the decay independent of the frame rate: at a rate of 0.135, half a
        // second leaves about 0.37 of the speed, in one step or in many.
        speed *= std::pow(deceleration_rate_, dt);
        // The decay alone would never reach zero, and the content would creep on.
        if (std::fabs(speed) < kStopSpeed) speed = 0.0f;
        At(target, axis) += speed * dt;
      } else {
        speed = 0.0f;
      }
    }
    if (GetMovementType() == ScrollMovementType::Clamped) {
      const Vector2 back = CalculateOffset(target - position);
      target += back;
      // An axis that hit its edge loses its speed, or it would push against the edge in later
      // frames.
      if (back.x != 0.0f) velocity_.x = 0.0f;
      if (back.y != 0.0f) velocity_.y = 0.0f;
    }
    MoveContent(target - position);
  }
  if (dragging_ && inertia_ && dt > 0.0f && has_previous_) {
    const Vector2 dragVelocity = (ContentPositionInView() - previous_position_) / dt;
    // Smooths uneven pointer steps: a frame of 0.02 s takes over a fifth of the new velocity, one
    // of 0.1 s or longer all of it. Holding the pointer still lets the velocity fade before
    // release.
    const float blend = std::min(1.0f, dt * 10.0f);
    velocity_ = velocity_ + (dragVelocity - velocity_) * blend;
  }
  NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
  const Vector2 position = ContentPositionInView();
  const Rect bounds = GetContentBounds();
  const Rect view = GetViewBounds();
  const bool changed =
      has_previous_ && (position != previous_position_ || bounds != previous_bounds_ || view != previous_view_);
  // The snapshot is stored before the callbacks run, so a move made by a listener counts as a
  // change in the next LateUpdate.
  previous_position_ = position;
  previous_bounds_ = bounds;
  previous_view_ = view;
  has_previous_ = true;
  if (!changed) return;
  on_value_changed_.Invoke();
  const Vector2 normalized = GetNormalizedPosition();
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) {
    // A listener that throws is logged and does not keep the later ones from being called.
    try {
      listener(normalized);
    } catch (...) {
      LogCurrentException();
    }
  }
}

}  // namespace quillmoor::engine
