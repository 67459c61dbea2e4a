#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

enum class EventKind { TouchDown, TouchMove, TouchUp, ButtonDown, ButtonUp, MouseMove, Scroll, KeyDown, KeyUp };

struct Event {
  EventKind kind;
  int id = 0;  // finger, button or key
  Vector2 position;
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtonCount = 3;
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
  std::vector<Touch> touches;         // what GetTouches shows this frame
  std::array<bool, kKeyCount> held{}, down{}, up{};
  std::array<bool, kButtonCount> button_held{}, button_down{}, button_up{};
  Vector2 mouse, scroll, pending_scroll;
  int width = 0, height = 0;
  std::map<SDL_FingerID, int> sdl_fingers;  // SDL finger → our finger id
  int hook = 0;
};

State& GetState() {
  static State state;
  return state;
}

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
  for (auto& tracked : GetState().tracked)
    if (tracked.touch.fingerId == finger && !tracked.lifted) return &tracked;
  return nullptr;
}

void ApplyTouchDown(int finger, Vector2 position) {
  State& state = GetState();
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
  if (tracked->touch.position == position) return;
  tracked->touch.position = position;
  tracked->moved = true;
}

void ApplyTouchUp(int finger) {
  TrackedTouch* tracked = FindTracked(finger);
  if (tracked != nullptr) tracked->lifted = true;
}

KeyCode FromSdlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

int FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Window points → screen pixels with y up; also refreshes the screen size.
Vector2 ToScreen(Uint32 windowId, float x, float y, bool normalized) {
  State& state = GetState();
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) window = SDL_GetMouseFocus();
  int w = 0, h = 0, dw = 0, dh = 0;
  if (window != nullptr) {
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
      dw = w;
      dh = h;
    }
    state.width = dw;
    state.height = dh;
  }
  if (normalized) return {x * static_cast<float>(state.width), (1.0f - y) * static_cast<float>(state.height)};
  const float sx = w > 0 ? static_cast<float>(dw) / w : 1.0f, sy = h > 0 ? static_cast<float>(dh) / h : 1.0f;
  return {x * sx, static_cast<float>(state.height) - y * sy};
}

int LowestFreeFinger() {
  const State& state = GetState();
  for (int id = 1;; ++id) {
    bool taken = false;
    for (const auto& [sdl, ours] : state.sdl_fingers) taken = taken || ours == id;
    if (!taken) return id;
  }
}

}  // namespace

void Input::BeginFrame() {
  State& state = GetState();
  state.down.fill(false);
  state.up.fill(false);
  state.button_down.fill(false);
  state.button_up.fill(false);

  // Touches shown as Ended last frame are gone; the others start a new frame.
  std::erase_if(state.tracked, [](const TrackedTouch& t) { return t.touch.phase == TouchPhase::Ended; });
  for (auto& tracked : state.tracked) {
    tracked.frame_start = tracked.touch.position;
    tracked.moved = false;
  }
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
        if (!state.button_held[event.id]) state.button_down[event.id] = true;
        state.button_held[event.id] = true;
        if (event.id == 0) ApplyTouchDown(kMouseFinger, event.position);
        break;
      case EventKind::ButtonUp:
        state.mouse = event.position;
        if (state.button_held[event.id]) state.button_up[event.id] = true;
        state.button_held[event.id] = false;
        if (event.id == 0) {
          ApplyTouchMove(kMouseFinger, event.position);
          ApplyTouchUp(kMouseFinger);
        }
        break;
      case EventKind::MouseMove:
        state.mouse = event.position;
        if (state.button_held[0]) ApplyTouchMove(kMouseFinger, event.position);
        break;
      case EventKind::Scroll: state.pending_scroll += event.position; break;
      case EventKind::KeyDown:
        if (!state.held[event.id]) state.down[event.id] = true;
        state.held[event.id] = true;
        break;
      case EventKind::KeyUp:
        if (state.held[event.id]) state.up[event.id] = true;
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
    if (began_now) {
      touch.phase = TouchPhase::Began;
      touch.deltaPosition = {};
    } else {
      touch.deltaPosition = touch.position - tracked.frame_start;
      touch.phase = tracked.lifted ? TouchPhase::Ended : tracked.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    state.touches.push_back(touch);
  }
}

void Input::Reset() {
  State& state = GetState();
  const int hook = state.hook;
  state = State{};
  state.hook = hook;
}

int Input::GetTouchCount() { return static_cast<int>(GetState().touches.size()); }

const Touch& Input::GetTouch(int index) {
  const auto& touches = GetState().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("touch index out of range");
  return touches[index];
}

const std::vector<Touch>& Input::GetTouches() { return GetState().touches; }

namespace {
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
bool Input::AnyKeyDown() {
  const auto& down = GetState().down;
  return std::any_of(down.begin() + 1, down.end(), [](bool d) { return d; });
}

int Input::GetScreenWidth() { return GetState().width; }
int Input::GetScreenHeight() { return GetState().height; }
void Input::SetScreenSize(int width, int height) {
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
  if (key != KeyCode::None && key != KeyCode::Count) Queue({EventKind::KeyDown, static_cast<int>(key), {}});
}
void Input::InjectKeyUp(KeyCode key) {
  if (key != KeyCode::None && key != KeyCode::Count) Queue({EventKind::KeyUp, static_cast<int>(key), {}});
}

bool Input::HandleSdlEvent(const SDL_Event& event) {
  State& state = GetState();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return true;
      const KeyCode key = FromSdlKey(event.key.keysym.sym);
      if (event.type == SDL_KEYDOWN)
        InjectKeyDown(key);
      else
        InjectKeyUp(key);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a touch
      const int button = FromSdlButton(event.button.button);
      if (button < 0) return true;
      const Vector2 position = ToScreen(event.button.windowID, static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y), false);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        InjectMouseButtonDown(static_cast<MouseButton>(button), position);
      else
        InjectMouseButtonUp(static_cast<MouseButton>(button), position);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      InjectMouseMove(ToScreen(event.motion.windowID, static_cast<float>(event.motion.x),
                               static_cast<float>(event.motion.y), false));
      return true;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      InjectMouseScroll({event.wheel.preciseX, event.wheel.preciseY});
      return true;
    case SDL_FINGERDOWN: {
      if (state.sdl_fingers.contains(event.tfinger.fingerId)) return true;
      const int finger = LowestFreeFinger();
      state.sdl_fingers.emplace(event.tfinger.fingerId, finger);
      InjectTouchBegan(finger, ToScreen(event.tfinger.windowID, event.tfinger.x, event.tfinger.y, true));
      return true;
    }
    case SDL_FINGERMOTION: {
      auto found = state.sdl_fingers.find(event.tfinger.fingerId);
      if (found != state.sdl_fingers.end())
        InjectTouchMoved(found->second, ToScreen(event.tfinger.windowID, event.tfinger.x, event.tfinger.y, true));
      return true;
    }
    case SDL_FINGERUP: {
      auto found = state.sdl_fingers.find(event.tfinger.fingerId);
      if (found != state.sdl_fingers.end()) {
        InjectTouchMoved(found->second, ToScreen(event.tfinger.windowID, event.tfinger.x, event.tfinger.y, true));
        InjectTouchEnded(found->second);
        state.sdl_fingers.erase(found);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // Shown, exposed, resized…: the screen size follows the window's drawable.
      if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (dw <= 0 || dh <= 0) SDL_GetWindowSize(window, &dw, &dh);
        SetScreenSize(dw, dh);
      }
      return false;
    default: return false;
  }
}

}  // namespace quillmoor::engine
