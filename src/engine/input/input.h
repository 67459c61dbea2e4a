#pragma once
// Touches, mouse buttons and keys, read once per frame.
//
// Events (from SDL in a window, or injected by tests and the AI) are queued and applied at the
// start of the next frame (before every Update), so the state stays the same for the whole of
// a frame: GetKeyDown is true during the frame after the key went down, GetKeyUp during the
// frame after it came up, GetKey while it is held.
//
// Touches: the left mouse button is finger 0; SDL touch events are fingers 1, 2, … (the lowest
// free number when a finger goes down). A touch is Began in its first frame, then Moved in a
// frame where it moved and Stationary in one where it did not, and Ended in the frame after it
// lifted; then it is gone. A finger that goes down and up between two frames is still seen
// Began in one frame and Ended in the next. Positions are screen pixels with (0, 0) at the
// bottom-left (the camera's screen convention).
//
// Escape is the back key (Android's back button arrives as Escape too). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

union SDL_Event;

namespace quillmoor::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  Vector2 startPosition;
  TouchPhase phase = TouchPhase::Began;
  double beganTime = 0;  // game time (Time::GetTime) of the frame it began
};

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

class Input {
 public:
  // --- touches ---
  static int GetTouchCount();
  // In the order fingers went down. Throws std::out_of_range for a bad index.
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& GetTouches();

  // --- mouse ---
  static bool GetMouseButton(MouseButton button);
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);
  static Vector2 GetMousePosition();
  static Vector2 GetMouseScrollDelta();

  // --- keys ---
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }
  static bool AnyKeyDown();

  // Screen size in pixels, as the window reports it (positions are within it).
  static int GetScreenWidth();
  static int GetScreenHeight();
  static void SetScreenSize(int width, int height);

  // --- injection (tests, the AI); applied at the start of the next frame ---
  static void InjectTouchBegan(int fingerId, Vector2 position);
  static void InjectTouchMoved(int fingerId, Vector2 position);
  static void InjectTouchEnded(int fingerId);
  static void InjectMouseButtonDown(MouseButton button, Vector2 position);
  static void InjectMouseButtonUp(MouseButton button, Vector2 position);
  static void InjectMouseMove(Vector2 position);
  static void InjectMouseScroll(Vector2 delta);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);

  // Feeds one SDL event (the application does this for every polled event). True when the
  // event was an input event.
  static bool HandleSdlEvent(const SDL_Event& event);

  // Applies the queued events for a new frame. Runs by itself at the start of every frame
  // loop step; tests that do not step the loop may call it.
  static void BeginFrame();
  // Forgets every touch, key and queued event (tests).
  static void Reset();

  // The frame loop order of BeginFrame: before every other Update hook.
  static constexpr int kFrameHookOrder = -1000000;
};

}  // namespace quillmoor::engine
