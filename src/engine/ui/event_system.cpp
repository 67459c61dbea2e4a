/*
 * Turns each frame's touches into handler calls on scene objects. Process raycasts where a finger
 * goes down, searches upwards from the hit for the handlers, and keeps them by finger id in one
 * static EventState, so later events of that finger go to the objects chosen then. RaycastAll does
 * the hit-testing by sorting the active canvases and walking their graphics from the top down.
 * EnsureUiHooks must have run for Process to be called by the frame loop.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/back_key_dispatcher.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_hooks.h"

namespace quillmoor::engine {
namespace {

// One held finger, from its Began until it ends, is canceled, or the system is disabled or reset.
struct PointerState {
  Handle<GameObject> press;  // got the down (and gets the up)
  Handle<GameObject> click;  // the click handler found at down
  Handle<GameObject> drag;   // the drag handler found at down
  Vector2 press_position;
  bool dragging = false;
};

struct EventState {
  bool enabled = true;
  float drag_threshold = 10.0f;
  std::map<int, PointerState> pointers;
};

EventState& State() {
  static EventState state;
  return state;
}

// Tests only the component's own flag and that it is attached; callers check separately that the
// object is active in the hierarchy.
bool IsLive(const Component& component) { return component.IsEnabled() && component.TryGetGameObject() != nullptr; }

// The first object from `start` upwards with a live component implementing H.
template <class H>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* object = start; object != nullptr; object = object->GetParent()) {
    if (!object->IsActiveInHierarchy()) continue;
    for (const auto& component : object->GetAllComponents())
      if (dynamic_cast<H*>(component.get()) != nullptr && IsLive(*component)) return object;
  }
  return nullptr;
}

// Calls every live H on this one object, without climbing to parents. A null object is accepted,
// so callers can pass a failed search or an empty handle straight in.
template <class H, class Call>
void Send(GameObject* object, Call call) {
  if (object == nullptr || !object->IsActiveInHierarchy()) return;
  // A copy: handlers may add or remove components.
  const std::vector<std::shared_ptr<Component>> components(object->GetAllComponents().begin(),
                                                           object->GetAllComponents().end());
  for (const auto& component : components) {
    auto* handler = dynamic_cast<H*>(component.get());
    // Tested just before each call, so a component disabled by an earlier handler of the same
    // event is skipped.
    if (handler == nullptr || !IsLive(*component)) continue;
    // One throwing handler must not keep the event from the others, nor cut short the caller's
    // pointer bookkeeping.
    try {
      call(*handler);
    } catch (...) {
      LogCurrentException();
    }
  }
}

Handle<GameObject> HandleOf(GameObject* object) {
  return object != nullptr ? Handle<GameObject>(object->GetPtr()) : Handle<GameObject>();
}

// Number of enabled canvases above this one: 0 for a root, 1 for a canvas directly nested in it.
int CanvasDepth(const Canvas& canvas) {
  int depth = 0;
  for (GameObject* parent = canvas.GetGameObject().GetParent(); parent != nullptr; parent = parent->GetParent())
    if (auto found = parent->GetComponent<Canvas>(); found && found->IsEnabled()) ++depth;
  return depth;
}

void EndDrag(PointerState& pointer, PointerEventData& data) {
  if (!pointer.dragging) return;
  // Cleared before sending, so a second call for the same pointer sends nothing.
  pointer.dragging = false;
  data.dragging = false;
  Send<IEndDragHandler>(pointer.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace

bool EventSystem::IsEnabled() { return State().enabled; }

void EventSystem::SetEnabled(bool enabled) {
  EventState& state = State();
  if (state.enabled == enabled) return;
  // Set before the end-drag events go out, so a handler that disables the system again returns at
  // the test above.
  state.enabled = enabled;
  if (enabled) return;
  // Held pointers are dropped: no up or click arrives for them later.
  auto pointers = std::move(state.pointers);
  state.pointers.clear();
  for (auto& [id, pointer] : pointers) {
    PointerEventData data;
    data.pointerId = id;
    data.pressPosition = pointer.press_position;
    EndDrag(pointer, data);
  }
}

float EventSystem::GetDragThreshold() { return State().drag_threshold; }
// With 0, the first Moved touch already starts a drag, since the distance test uses >=.
void EventSystem::SetDragThreshold(float pixels) { State().drag_threshold = std::max(0.0f, pixels); }

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 screen) {
  Canvas::ForceUpdateCanvases();
  struct Entry {
    Canvas* canvas;
    int order, depth, index;
  };
  std::vector<Entry> canvases;
  const auto& active = Canvas::GetActiveCanvases();
  for (int i = 0; i < static_cast<int>(active.size()); ++i)
    canvases.push_back({active[i], active[i]->GetEffectiveSortingOrder(), CanvasDepth(*active[i]), i});
  std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
    // Descending on all three keys. At equal order 0, a nested canvas (depth 1) precedes its root
    // (depth 0); two roots fall back to the index, so the later enabled one comes first.
    return std::tie(a.order, a.depth, a.index) > std::tie(b.order, b.depth, b.index);
  });
  std::vector<RaycastHit> hits;
  std::vector<Graphic*> graphics;
  for (const Entry& entry : canvases) {
    entry.canvas->CollectGraphics(graphics);
    const Vector3 world = entry.canvas->ScreenToWorldPoint(screen);
    // Walked backwards because the list is in hierarchy order, where later graphics lie on top.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      Graphic* graphic = *it;
      if (!graphic->GetRaycastTarget() || !graphic->ContainsWorldPoint(world)) continue;
      // Skipping the graphic instead of stopping lets the touch reach what lies below it.
      if (!CanvasGroup::Evaluate(graphic->GetGameObject(), graphic->KeptGroups()).blocks_raycasts) continue;
      hits.push_back({graphic, &graphic->GetGameObject(), entry.order});
    }
  }
  return hits;
}

GameObject* EventSystem::Raycast(Vector2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::Process() {
  EventState& state = State();
  if (!state.enabled) return;
  for (const Touch& touch : Input::GetTouches()) {
    PointerEventData data;
    data.pointerId = touch.fingerId;
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    if (touch.phase == TouchPhase::Began) {
      GameObject* hit = Raycast(touch.position);
      data.hit = hit;
      data.pressPosition = touch.position;
      PointerState pointer;
      pointer.press_position = touch.position;
      GameObject* down = FindHandler<IPointerDownHandler>(hit);
      GameObject* click = FindHandler<IPointerClickHandler>(hit);
      // An object that only handles clicks still gets the up, although no down is sent to it.
      pointer.press = HandleOf(down != nullptr ? down : click);
      pointer.click = HandleOf(click);
      pointer.drag = HandleOf(FindHandler<IDragHandler>(hit));
      // Stored before the down is sent, so a handler that disables the system drops this pointer
      // along with the others.
      state.pointers[touch.fingerId] = pointer;
      Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
      continue;
    }
    auto found = state.pointers.find(touch.fingerId);
    if (found == state.pointers.end()) continue;  // began while the system was off
    PointerState& pointer = found->second;
    data.pressPosition = pointer.press_position;
    data.dragging = pointer.dragging;
    // Stationary sends nothing, but has to be caught here or it would run on into the release code
    // below.
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
      if (touch.phase == TouchPhase::Moved && pointer.drag) {
        // Measured from the press position, not from the last move. With threshold 10 and a press
        // at (100, 100), a move to (106, 100) is 6 away and does nothing; going on to (106, 108)
        // gives 10 and starts the drag. That same touch then also sends its first OnDrag.
        if (!pointer.dragging && (touch.position - pointer.press_position).Magnitude() >= state.drag_threshold) {
          pointer.dragging = true;
          data.dragging = true;
          Send<IBeginDragHandler>(pointer.drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
          // Emptying the click handle is what suppresses the click at release.
          if (pointer.click.Get() != pointer.drag.Get()) pointer.click = {};
        }
        if (pointer.dragging) Send<IDragHandler>(pointer.drag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
      }
      continue;
    }
    // Ended or canceled.
    GameObject* hit = Raycast(touch.position);
    data.hit = hit;
    Send<IPointerUpHandler>(pointer.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Handlers are compared, not hit graphics, so a finger that slides from one child of a button
    // to another still clicks. A canceled touch gets its up but never a click.
    if (touch.phase == TouchPhase::Ended && pointer.click &&
        FindHandler<IPointerClickHandler>(hit) == pointer.click.Get())
      Send<IPointerClickHandler>(pointer.click.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // The drag ends after up and click, so those two still see data.dragging as true.
    EndDrag(pointer, data);
    state.pointers.erase(touch.fingerId);
  }
  const Vector2 wheel = Input::GetMouseScrollDelta();
  // Skips the raycast, and the canvas update it forces, on frames without a wheel turn.
  if (wheel.x != 0.0f || wheel.y != 0.0f) {
    PointerEventData data;
    data.position = Input::GetMousePosition();
    data.scrollDelta = wheel;
    data.hit = Raycast(data.position);
    Send<IScrollHandler>(FindHandler<IScrollHandler>(data.hit), [&](IScrollHandler& h) { h.OnScroll(data); });
  }
}

// Unlike SetEnabled(false), this sends no end event to ongoing drags.
void EventSystem::Reset() { State() = EventState{}; }

namespace ui_detail {

// May be called repeatedly; the static flag keeps Process from being hooked in twice, which would
// route each touch twice per frame.
void EnsureUiHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  FrameLoop::AddHook(FramePhase::Update, kPointerHookOrder, [] { EventSystem::Process(); });
  FrameLoop::AddHook(FramePhase::LateUpdate, kLateHookOrder, [] {
    Canvas::ForceUpdateCanvases();
    BackKeyDispatcher::Process();
  });
}

}  // namespace ui_detail
}  // namespace quillmoor::engine
