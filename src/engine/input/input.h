#pragma once
// Touches, mouse buttons and keys, read once per frame.
//
// Events (the platform seam's, or injected here by tests and the AI) are queued and applied at the
// start of the next frame (before every Update), so the state stays the same for the whole of
// a frame: GetKeyDown is true during the frame after the key went down, GetKeyUp during the
// frame after it came up, GetKey while it is held.
//
// Touches: the left mouse button is finger 0; the platform's touches are fingers 1, 2, … (the
// lowest free number when a finger goes down). A touch is Began in its first frame, then Moved in a
// frame where it moved and Stationary in one where it did not, and Ended in the frame after it
// lifted; then it is gone. A finger that goes down and up between two frames is still seen
// Began in one frame and Ended in the next. Positions are screen pixels with (0, 0) at the
// bottom-left (the camera's screen convention).
//
// Escape is the back key (Android's back button arrives as Escape too). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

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

// KeyCode and MouseButton come with the platform's events (engine/platform/platform.h).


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
  // False when no key is held and none went down this frame: every GetKey and GetKeyDown is false.
  static bool AnyKeyHeldOrDown();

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

  // Feeds one platform event (the application does this for every pumped event): input events
  // are queued like the injected ones, Resized sets the screen size. True for an input event.
  static bool HandleEvent(const PlatformEvent& event);

  // Applies the queued events for a new frame. Runs by itself at the start of every frame
  // loop step; tests that do not step the loop may call it.
  static void BeginFrame();
  // Forgets every touch, key and queued event (tests).
  static void Reset();

  // The frame loop order of BeginFrame: before every other Update hook.
  static constexpr int kFrameHookOrder = -1000000;
};

}  // namespace quillmoor::engine
