// The SDL back end of the platform seam: subsystems, windows with their GL context, and SDL's
// events turned into engine events. The only file of the engine that starts or stops SDL.

#include <SDL.h>

#include <cstdlib>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/detail/platform_backend.h"
#include "engine/platform/platform.h"

namespace quillmoor::engine {

// The destructor of PlatformWindow reads all three fields. feeds_events is true for the visible
// window that was attached to the event backend, so closing a hidden window leaves event handling
// alone.
struct PlatformWindow::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool feeds_events = false;
};

namespace {

// SDL shuts down as a whole once the last subsystem we started has stopped.
void QuitSubsystem(Uint32 flags) {
  // SDL counts the starts of each subsystem, so this takes back one successful SDL_InitSubSystem.
  // If audio stops while a window is open, the video bit is still set in SDL_WasInit and SDL_Quit
  // is not called.
  SDL_QuitSubSystem(flags);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The three range cases add an offset to the first code of a run, so KeyCode must keep its
// letters, digits and function keys contiguous and in SDL's order: SDLK_c becomes A + 2. Unmapped
// keys give None, which Translate drops.
KeyCode FromSdlKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    // Android's back button arrives as SDLK_AC_BACK and so acts as Escape.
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

// `out` is written only when the result is true; on false the caller must not read it.
bool FromSdlButton(Uint8 button, MouseButton& out) {
  switch (button) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    default: return false;
  }
}

// Translates SDL's events for one attached window. Push writes through pending_ without a check,
// so Translate, RefreshSize and ToScreen may run only inside Pump or ReportSize, which set the
// pointer and clear it again.
class SdlEventBackend final : public platform_detail::EventBackend {
 public:
  const char* Name() const override { return "sdl"; }

  void Attach(SDL_Window* window) {
    window_ = window;
    fingers_.clear();
    // No real size is -1, so the next RefreshSize sees a change and queues a Resized event, even
    // if the new window is as large as the last one.
    width_ = height_ = -1;
    pending_ = nullptr;
    platform_detail::SetEventBackend(this);
  }
  void Detach() {
    // A null window makes Pump return at once and lets OpenWindow accept a visible window again.
    window_ = nullptr;
    fingers_.clear();
    platform_detail::SetEventBackend(nullptr);
  }
  bool IsAttached() const noexcept { return window_ != nullptr; }
  // The window's first size, so input knows the screen before anything moves.
  void ReportSize(std::deque<PlatformEvent>& queue) {
    pending_ = &queue;
    RefreshSize();
    pending_ = nullptr;
  }

  void Pump(std::deque<PlatformEvent>& queue) override {
    // Without a window SDL is not polled at all, so its events stay in its own queue.
    if (window_ == nullptr) return;
    pending_ = &queue;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
    pending_ = nullptr;
  }

 private:
  void Push(PlatformEvent event) { pending_->push_back(event); }
  void Push(PlatformEventType type) { Push(PlatformEvent{.type = type}); }

  // Queues a Resized event when the drawable changed size.
  void RefreshSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // The drawable is measured in pixels and can be larger than the window on a high-DPI screen.
    // The window size stands in when the drawable has no area.
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(window_, &dw, &dh);
    // This runs for each window event and each pointer position, so an unchanged size must not
    // queue another Resized.
    if (dw == width_ && dh == height_) return;
    width_ = dw;
    height_ = dh;
    Push(PlatformEvent{.type = PlatformEventType::Resized, .width = dw, .height = dh});
  }

  // Window points (or 0–1 touch coordinates) → drawable pixels with y up.
  Vector2 ToScreen(float x, float y, bool normalized) {
    // The size is refreshed before the caller pushes its own event, so a Resized lands in the
    // queue ahead of any position computed from the new size.
    RefreshSize();
    const float dw = static_cast<float>(width_), dh = static_cast<float>(height_);
    // Touch at (0.25, 0.25) on an 800 × 600 drawable gives (200, 450), since SDL's y grows
    // downwards.
    if (normalized) return {x * dw, (1.0f - y) * dh};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // With a 640 × 480 window on a 1280 × 960 drawable both scales are 2, so the point (100, 50)
    // becomes (200, 860). A window without size uses a scale of 1 instead of dividing by zero.
    const float sx = w > 0 ? dw / static_cast<float>(w) : 1.0f, sy = h > 0 ? dh / static_cast<float>(h) : 1.0f;
    return {x * sx, dh - y * sy};
  }

  // Numbers start at 1 and are reused once released: with 1 and 3 held, the next finger gets 2.
  // The search ends because fingers_ is finite.
  int LowestFreeFinger() const {
    for (int id = 1;; ++id) {
      bool taken = false;
      for (const auto& [sdl, ours] : fingers_) taken = taken || ours == id;
      if (!taken) return id;
    }
  }

  void Translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: Push(PlatformEventType::Quit); break;
      case SDL_APP_LOWMEMORY: Push(PlatformEventType::LowMemory); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: Push(PlatformEventType::FocusGained); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Push(PlatformEventType::FocusLost); break;
          case SDL_WINDOWEVENT_MINIMIZED: Push(PlatformEventType::Minimized); break;
          case SDL_WINDOWEVENT_RESTORED: Push(PlatformEventType::Restored); break;
          default: break;
        }
        // Shown, exposed, resized…: the screen size follows the drawable.
        RefreshSize();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // SDL repeats the key-down while a key is held; just the first press goes through.
        if (event.key.repeat != 0) break;
        const KeyCode key = FromSdlKey(event.key.keysym.sym);
        if (key == KeyCode::None) break;
        Push(PlatformEvent{.type = event.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp,
                           .key = key});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
        MouseButton button;
        // Buttons other than left, right and middle are dropped here, before `button` is read.
        if (!FromSdlButton(event.button.button, button)) break;
        Push(PlatformEvent{.type = event.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseButtonDown
                                                                     : PlatformEventType::MouseButtonUp,
                           .button = button,
                           .position = ToScreen(static_cast<float>(event.button.x),
                                                static_cast<float>(event.button.y), false)});
        break;
      }
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        Push(PlatformEvent{
            .type = PlatformEventType::MouseMove,
            .position = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), false)});
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // For a scroll, `position` carries the wheel's movement, fractions included, and not a
        // point on the screen, so it skips ToScreen.
        Push(PlatformEvent{.type = PlatformEventType::MouseScroll,
                           .position = {event.wheel.preciseX, event.wheel.preciseY}});
        break;
      case SDL_FINGERDOWN: {
        // A finger already in the map keeps its number, and a second down for it is ignored.
        if (fingers_.contains(event.tfinger.fingerId)) break;
        const int finger = LowestFreeFinger();
        fingers_.emplace(event.tfinger.fingerId, finger);
        Push(PlatformEvent{.type = PlatformEventType::TouchDown,
                           .finger = finger,
                           .position = ToScreen(event.tfinger.x, event.tfinger.y, true)});
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto found = fingers_.find(event.tfinger.fingerId);
        // A finger unknown to the map, such as one already down when Attach cleared it, produces
        // no move or up without a matching down.
        if (found == fingers_.end()) break;
        const bool up = event.type == SDL_FINGERUP;
        Push(PlatformEvent{.type = up ? PlatformEventType::TouchUp : PlatformEventType::TouchMove,
                           .finger = found->second,
                           .position = ToScreen(event.tfinger.x, event.tfinger.y, true)});
        // Erased after the push because the event reads the number from this entry. From here on
        // the number can go to a new finger.
        if (up) fingers_.erase(found);
        break;
      }
      default: break;
    }
  }

  // Not owned; null means detached.
  SDL_Window* window_ = nullptr;
  // The caller's queue, borrowed for the length of one Pump or ReportSize call and null otherwise.
  std::deque<PlatformEvent>* pending_ = nullptr;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger → our finger number
  // The size last reported in a Resized event, in drawable pixels; -1 before the first report.
  int width_ = -1, height_ = -1;
};

// One backend for the whole process, built on first use. OpenWindow and the window destructor must
// reach the same object for Attach and Detach to pair up.
SdlEventBackend& SdlEvents() {
  static SdlEventBackend backend;
  return backend;
}

}  // namespace

// --- windows ---

PlatformWindow::PlatformWindow(std::unique_ptr<Native> native) : native_(std::move(native)) {}

PlatformWindow::~PlatformWindow() {
  // The order matters: the backend lets go of the window pointer first, the context is released
  // before it is deleted, and the window goes before the video subsystem that OpenWindow started
  // for it.
  if (native_->feeds_events) SdlEvents().Detach();
  SDL_GL_MakeCurrent(native_->window, nullptr);
  SDL_GL_DeleteContext(native_->context);
  SDL_DestroyWindow(native_->window);
  QuitSubsystem(SDL_INIT_VIDEO);
}

void PlatformWindow::GetDrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(native_->window, &width, &height);
}

int PlatformWindow::GetRefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(native_->window);
  // A failed display lookup gives a negative index, and the first display is asked instead. The
  // result is 0 when the mode can't be read or SDL doesn't know the rate, so callers must handle
  // 0.
  if (SDL_GetCurrentDisplayMode(display >= 0 ? display : 0, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void PlatformWindow::MakeCurrent() { SDL_GL_MakeCurrent(native_->window, native_->context); }

void PlatformWindow::Swap() { SDL_GL_SwapWindow(native_->window); }

std::unique_ptr<PlatformWindow> Platform::OpenWindow(const WindowOptions& options, std::string& whyNot) {
  // One visible window at a time, because the event backend holds a single window. Hidden windows
  // are exempt: they never attach.
  if (!options.hidden && SdlEvents().IsAttached()) {
    whyNot = "a window is open already";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("SDL video could not start: ") + SDL_GetError();
    return nullptr;
  }
  // SDL uses these attributes while creating the window and its context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags = options.hidden ? SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN
                                      : SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const int position = options.hidden ? SDL_WINDOWPOS_UNDEFINED : SDL_WINDOWPOS_CENTERED;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), position, position, options.width, options.height, flags);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  // A failed window leaves the context null as well, so this test covers both failures. The error
  // text is copied before the cleanup calls, which could replace it, and QuitSubsystem balances
  // the start above.
  if (context == nullptr) {
    whyNot = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    if (window != nullptr) SDL_DestroyWindow(window);
    QuitSubsystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  auto native = std::make_unique<PlatformWindow::Native>();
  native->window = window;
  native->context = context;
  if (!options.hidden) {
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    // An interval of 1 makes Swap wait for the display's refresh.
    SDL_GL_SetSwapInterval(1);
    SDL_DisableScreenSaver();  // the screen never sleeps while the game runs
    native->feeds_events = true;
    SdlEvents().Attach(window);
    std::deque<PlatformEvent> first;
    // Needs the window attached, since it measures the backend's window_. The Resized event is
    // collected in a local queue and then injected, so the size is delivered without waiting for a
    // Pump.
    SdlEvents().ReportSize(first);
    for (const PlatformEvent& event : first) InjectEvent(event);
  }
  return std::unique_ptr<PlatformWindow>(new PlatformWindow(std::move(native)));
}

// Each success adds one to SDL's video count and needs its own StopVideo. Open windows hold their
// own counts, so StopVideo doesn't end video under them.
bool Platform::StartVideo(std::string& whyNot) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = SDL_GetError();
    return false;
  }
  return true;
}

void Platform::StopVideo() { QuitSubsystem(SDL_INIT_VIDEO); }

bool Platform::UseX11Video(std::string& whyNot) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY is treated like one that is not set.
  if (display == nullptr || *display == '\0') {
    whyNot = "no X display (DISPLAY is not set); run under xvfb-run";
    return false;
  }
  // SDL reads this variable when video starts, so call this before StartVideo or OpenWindow. The
  // last argument replaces a value that is already set.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}

// --- audio ---

bool Platform::StartAudio(std::string& whyNot) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return false;
  }
  return true;
}

// SDL itself keeps running if video or another subsystem is still started.
void Platform::StopAudio() { QuitSubsystem(SDL_INIT_AUDIO); }

}  // namespace quillmoor::engine
