/*
 * Turns a stream of input events into a state that stays fixed for a whole frame. Platform and
 * injected events go into one queue, and the first of them hooks the per-frame step into the frame
 * loop. That step clears the one-frame flags, drops finished touches, replays the queue in arrival
 * order and then works out each touch's phase. The getters read only the resulting state, so an
 * event is not visible until the next step has run. Screen size is the exception: it bypasses the
 * queue and changes at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

enum class EventKind { TouchDown, TouchMove, TouchUp, ButtonDown, ButtonUp, MouseMove, Scroll, KeyDown, KeyUp };

// For Scroll, position carries the scroll delta instead of a screen point.
struct Event {
  EventKind kind;
  int id = 0;  // finger, button or key
  Vector2 position;
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtonCount = 3;
// The left button drives an ordinary touch under this id, so a touch injected as finger 0 shares
// its track.
constexpr int kMouseFinger = 0;

struct TrackedTouch {
  Touch touch;
  Vector2 frame_start;  // position at the start of the frame
  bool moved = false;   // a move arrived this frame
  bool lifted = false;  // the finger is up; Ended shows next frame
};

struct State {
  std::vector<Event> queue;
  std::vector<TrackedTouch> tracked;  // in the order fingers went down
  // A copy of the tracked touches, rebuilt by each BeginFrame.
  std::vector<Touch> touches;         // what GetTouches shows this frame
  std::array<bool, kKeyCount> held{}, down{}, up{};
  std::array<bool, kButtonCount> button_held{}, button_down{}, button_up{};
  // Kept with held and down, so a frame with no key at all is told without scanning them.
  int keys_held = 0;
  bool key_went_down = false;
  Vector2 mouse, scroll, pending_scroll;
  int width = 0, height = 0;
  int hook = 0;
};

State& GetState() {
  static State state;
  return state;
}

// A hook value of 0 means not yet hooked. Registration waits for the first queued event and
// happens once.
void EnsureHooked() {
  State& state = GetState();
  if (state.hook != 0) return;
  state.hook = FrameLoop::AddHook(FramePhase::Update, Input::kFrameHookOrder, [] { Input::BeginFrame(); });
}

void Queue(Event event) {
  EnsureHooked();
  GetState().queue.push_back(event);
}

// The finger's touch that is still down (a lifted one may linger until its Ended shows).
TrackedTouch* FindTracked(int finger) {
  // Skipping lifted touches lets a finger go down again while its earlier touch still waits to
  // show Ended; for that time two entries share one fingerId. The pointer holds only until tracked
  // next grows or shrinks.
  for (auto& tracked : GetState().tracked)
    if (tracked.touch.fingerId == finger && !tracked.lifted) return &tracked;
  return nullptr;
}

void ApplyTouchDown(int finger, Vector2 position) {
  State& state = GetState();
  // A second down for a finger already down is ignored, so the start position and begin time of
  // the first are kept.
  if (FindTracked(finger) != nullptr) return;
  TrackedTouch tracked;
  tracked.touch.fingerId = finger;
  tracked.touch.position = tracked.touch.startPosition = tracked.frame_start = position;
  tracked.touch.phase = TouchPhase::Began;
  tracked.touch.beganTime = Time::GetTime();
  state.tracked.push_back(tracked);
}

void ApplyTouchMove(int finger, Vector2 position) {
  TrackedTouch* tracked = FindTracked(finger);
  if (tracked == nullptr) return;
  // An event that repeats the current position does not count as movement, so the touch can still
  // be Stationary.
  if (tracked->touch.position == position) return;
  tracked->touch.position = position;
  tracked->moved = true;
}

void ApplyTouchUp(int finger) {
  TrackedTouch* tracked = FindTracked(finger);
  if (tracked != nullptr) tracked->lifted = true;
}

}  // namespace

void Input::BeginFrame() {
  State& state = GetState();
  state.down.fill(false);
  state.key_went_down = false;
  state.up.fill(false);
  state.button_down.fill(false);
  state.button_up.fill(false);

  // Touches shown as Ended last frame are gone; the others start a new frame.
  std::erase_if(state.tracked, [](const TrackedTouch& t) { return t.touch.phase == TouchPhase::Ended; });
  for (auto& tracked : state.tracked) {
    tracked.frame_start = tracked.touch.position;
    tracked.moved = false;
  }
  // New touches are appended, so index tells old from new: with 2 survivors, a touch at index 2 or
  // above began in this frame.
  const std::size_t before = state.tracked.size();

  std::vector<Event> queue;
  queue.swap(state.queue);
  for (const Event& event : queue) {
    switch (event.kind) {
      case EventKind::TouchDown: ApplyTouchDown(event.id, event.position); break;
      case EventKind::TouchMove: ApplyTouchMove(event.id, event.position); break;
      case EventKind::TouchUp: ApplyTouchUp(event.id); break;
      case EventKind::ButtonDown:
        state.mouse = event.position;
        // Down is set only on a change from released to held. A press and release in one batch
        // leaves both down and up true while held is false.
        if (!state.button_held[event.id]) state.button_down[event.id] = true;
        state.button_held[event.id] = true;
        if (event.id == 0) ApplyTouchDown(kMouseFinger, event.position);
        break;
      case EventKind::ButtonUp:
        state.mouse = event.position;
        if (state.button_held[event.id]) state.button_up[event.id] = true;
        state.button_held[event.id] = false;
        if (event.id == 0) {
          // The move must come before the lift, because FindTracked no longer finds a lifted touch
          // and the release position would be lost.
          ApplyTouchMove(kMouseFinger, event.position);
          ApplyTouchUp(kMouseFinger);
        }
        break;
      case EventKind::MouseMove:
        state.mouse = event.position;
        if (state.button_held[0]) ApplyTouchMove(kMouseFinger, event.position);
        break;
      // Several scroll events in one frame add up: deltas of 1 and 2 on an axis are read as 3.
      case EventKind::Scroll: state.pending_scroll += event.position; break;
      case EventKind::KeyDown:
        // Repeated downs for a held key are ignored, which also keeps keys_held equal to the
        // number of true entries in held.
        if (!state.held[event.id]) {
          state.down[event.id] = true;
          state.key_went_down = true;
          ++state.keys_held;
        }
        state.held[event.id] = true;
        break;
      case EventKind::KeyUp:
        if (state.held[event.id]) {
          state.up[event.id] = true;
          --state.keys_held;
        }
        state.held[event.id] = false;
        break;
    }
  }
  state.scroll = state.pending_scroll;
  state.pending_scroll = {};

  // Phases for this frame. A touch that began in this frame shows Began even when it
  // already lifted; its Ended shows next frame.
  state.touches.clear();
  for (std::size_t i = 0; i < state.tracked.size(); ++i) {
    TrackedTouch& tracked = state.tracked[i];
    Touch& touch = tracked.touch;
    const bool began_now = i >= before;
    // Movement in the first frame shows in position but not in the delta: down at (10, 10) then
    // moved to (14, 10) gives Began at (14, 10), startPosition (10, 10) and a zero delta.
    if (began_now) {
      touch.phase = TouchPhase::Began;
      touch.deltaPosition = {};
    } else {
      touch.deltaPosition = touch.position - tracked.frame_start;
      // Ended takes precedence over Moved, so motion in the lifting frame is seen only through
      // deltaPosition.
      touch.phase = tracked.lifted ? TouchPhase::Ended : tracked.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    state.touches.push_back(touch);
  }
}

// The hook id is carried over so that the next event does not register BeginFrame a second time.
// Screen size and mouse position go back to zero too.
void Input::Reset() {
  State& state = GetState();
  const int hook = state.hook;
  state = State{};
  state.hook = hook;
}

int Input::GetTouchCount() { return static_cast<int>(GetState().touches.size()); }

// The reference is good until the next BeginFrame or Reset, which rebuild or clear the list.
const Touch& Input::GetTouch(int index) {
  const auto& touches = GetState().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("touch index out of range");
  return touches[index];
}

const std::vector<Touch>& Input::GetTouches() { return GetState().touches; }

namespace {
// Values outside the range go to the nearest end, so a button value of 5 is treated as 2 and the
// array index stays in bounds.
int ButtonIndex(MouseButton button) { return std::clamp(static_cast<int>(button), 0, kButtonCount - 1); }
int KeyIndex(KeyCode key) { return std::clamp(static_cast<int>(key), 0, kKeyCount - 1); }
}  // namespace

bool Input::GetMouseButton(MouseButton button) { return GetState().button_held[ButtonIndex(button)]; }
bool Input::GetMouseButtonDown(MouseButton button) { return GetState().button_down[ButtonIndex(button)]; }
bool Input::GetMouseButtonUp(MouseButton button) { return GetState().button_up[ButtonIndex(button)]; }
Vector2 Input::GetMousePosition() { return GetState().mouse; }
Vector2 Input::GetMouseScrollDelta() { return GetState().scroll; }

bool Input::GetKey(KeyCode key) { return key != KeyCode::None && GetState().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && GetState().down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && GetState().up[KeyIndex(key)]; }
bool Input::AnyKeyHeldOrDown() {
  const State& state = GetState();
  // A key pressed and released within one batch leaves keys_held at 0, so the flag is needed to
  // report it.
  return state.keys_held > 0 || state.key_went_down;
}
bool Input::AnyKeyDown() {
  const auto& down = GetState().down;
  // Slot 0 is left out of the scan, and mouse buttons do not count as keys.
  return std::any_of(down.begin() + 1, down.end(), [](bool d) { return d; });
}

int Input::GetScreenWidth() { return GetState().width; }
int Input::GetScreenHeight() { return GetState().height; }
void Input::SetScreenSize(int width, int height) {
  // Negative sizes are stored as 0.
  GetState().width = std::max(width, 0);
  GetState().height = std::max(height, 0);
}

void Input::InjectTouchBegan(int fingerId, Vector2 position) { Queue({EventKind::TouchDown, fingerId, position}); }
void Input::InjectTouchMoved(int fingerId, Vector2 position) { Queue({EventKind::TouchMove, fingerId, position}); }
void Input::InjectTouchEnded(int fingerId) { Queue({EventKind::TouchUp, fingerId, {}}); }
void Input::InjectMouseButtonDown(MouseButton button, Vector2 position) {
  Queue({EventKind::ButtonDown, ButtonIndex(button), position});
}
void Input::InjectMouseButtonUp(MouseButton button, Vector2 position) {
  Queue({EventKind::ButtonUp, ButtonIndex(button), position});
}
void Input::InjectMouseMove(Vector2 position) { Queue({EventKind::MouseMove, 0, position}); }
void Input::InjectMouseScroll(Vector2 delta) { Queue({EventKind::Scroll, 0, delta}); }
void Input::InjectKeyDown(KeyCode key) {
  // Count is one past the last slot of the key arrays, which BeginFrame indexes with this id, so
  // it must not be queued.
  if (key != KeyCode::None && key != KeyCode::Count) Queue({EventKind::KeyDown, static_cast<int>(key), {}});
}
void Input::InjectKeyUp(KeyCode key) {
  if (key != KeyCode::None && key != KeyCode::Count) Queue({EventKind::KeyUp, static_cast<int>(key), {}});
}

bool Input::HandleEvent(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::KeyDown: InjectKeyDown(event.key); return true;
    case PlatformEventType::KeyUp: InjectKeyUp(event.key); return true;
    case PlatformEventType::MouseButtonDown: InjectMouseButtonDown(event.button, event.position); return true;
    case PlatformEventType::MouseButtonUp: InjectMouseButtonUp(event.button, event.position); return true;
    case PlatformEventType::MouseMove: InjectMouseMove(event.position); return true;
    case PlatformEventType::MouseScroll: InjectMouseScroll(event.position); return true;
    case PlatformEventType::TouchDown: InjectTouchBegan(event.finger, event.position); return true;
    case PlatformEventType::TouchMove: InjectTouchMoved(event.finger, event.position); return true;
    case PlatformEventType::TouchUp:
      // The final position is queued ahead of the end, since a move after the lift would be
      // ignored.
      InjectTouchMoved(event.finger, event.position);
      InjectTouchEnded(event.finger);
      return true;
    // Handled here, yet false is returned because a resize is not input.
    case PlatformEventType::Resized: SetScreenSize(event.width, event.height); return false;
    default: return false;
  }
}

}  // namespace quillmoor::engine
