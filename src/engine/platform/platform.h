#pragma once
// The platform seam: the one place that starts and stops the operating system's services
// (SDL's video, events and audio output) and pumps their events, turned into engine events.
// Nothing above it knows which back end runs.
//
// Two back ends serve the same calls:
// - SDL (platform_sdl.cpp): while an event window is open, PumpEvents reads SDL's queue and
//   turns keys, mouse buttons, motion, wheel, touches, window size, focus, minimize/restore,
//   quit and low memory into PlatformEvents. Positions are screen pixels of the window's
//   drawable with (0, 0) at the bottom-left; touches are numbered 1, 2, … (the lowest free
//   number when a finger goes down; 0 is the mouse).
// - headless (platform.cpp): no video is started; the only events are the injected ones.
//   Headless runs and tests use it.
// Injected events (tests, tools) join the same queue in either back end, ahead of what the
// next pump reads.
//
// Subsystems are counted: every successful Start… needs one Stop…, and SDL itself is shut
// down when the last one stops. The application pumps the events once per frame and hands
// them to input and to itself (window size, focus, pause, quit, low memory). Main thread only.

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace quillmoor::engine {

enum class KeyCode {
  None,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  Delete,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class PlatformEventType {
  KeyDown,          // key (key repeats are not events)
  KeyUp,            // key
  MouseButtonDown,  // button, position
  MouseButtonUp,    // button, position
  MouseMove,        // position
  MouseScroll,      // position holds the wheel's delta
  TouchDown,        // finger, position
  TouchMove,        // finger, position
  TouchUp,          // finger, position
  Resized,          // width, height: the drawable in pixels
  FocusGained,
  FocusLost,
  Minimized,
  Restored,
  Quit,
  LowMemory,
};

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Quit;
  KeyCode key = KeyCode::None;
  MouseButton button = MouseButton::Left;
  int finger = 0;
  Vector2 position;
  int width = 0;
  int height = 0;
};

struct WindowOptions {
  std::string title = "Quillmoor";
  int width = 1280;
  int height = 720;
  // A hidden window only carries a GL context (offscreen drawing); it never feeds events.
  bool hidden = false;
};

// A window with a current OpenGL 3.3 core context. Closing it (destroying the object) drops the
// context and the window and stops the video it started.
class PlatformWindow {
 public:
  ~PlatformWindow();
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // The drawable in pixels (it differs from the window size on high-density screens).
  void GetDrawableSize(int& width, int& height) const;
  // The display's refresh rate in Hz; 0 when unknown.
  int GetRefreshRate() const;
  void MakeCurrent();
  // Shows the frame drawn since the last swap.
  void Swap();

 private:
  struct Native;  // the back end's window and context
  friend class Platform;
  explicit PlatformWindow(std::unique_ptr<Native> native);
  std::unique_ptr<Native> native_;
};

class Platform {
 public:
  // SDL's video and events, held for as long as the caller needs them (a window holds its own).
  // False with the reason when SDL's video cannot start at all.
  static bool StartVideo(std::string& whyNot);
  static void StopVideo();
  // Opens a window with its GL context (video and events start with it). A visible window
  // feeds SDL's events to PumpEvents while it is open (one at a time). Null with the reason in
  // `whyNot` when no window can be made (no display, no OpenGL 3.3).
  static std::unique_ptr<PlatformWindow> OpenWindow(const WindowOptions& options, std::string& whyNot);
  // Asks for the X11 video driver from now on (SDL's dummy driver, which tests default to, has
  // no OpenGL). False with the reason when there is no X display.
  static bool UseX11Video(std::string& whyNot);

  // SDL's audio output for the mixer. False with the reason when no sound device starts.
  static bool StartAudio(std::string& whyNot);
  static void StopAudio();

  // "sdl" while an event window is open, else "headless".
  static const char* GetBackendName();

  // Moves what the back end has seen since the last pump into the queue.
  static void PumpEvents();
  // The oldest queued event; false when the queue is empty.
  static bool PollEvent(PlatformEvent& out);
  // Queues an event as if the platform had raised it.
  static void InjectEvent(const PlatformEvent& event);
  // Forgets every queued event (tests).
  static void ClearEvents();
};

}  // namespace quillmoor::engine
