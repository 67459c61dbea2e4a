#pragma once
// Routes touches (the mouse is finger 0) to UI objects, once per frame before the components'
// Update. A pointer hits the topmost raycast-target graphic under it: canvases by effective
// sorting order (higher first; a nested canvas above its parent at equal order, otherwise the
// later enabled first), inside a canvas the later graphic in hierarchy order. A graphic under
// a canvas group that does not block raycasts is passed through; any other hit graphic
// blocks what lies below, whether or not it handles events.
//
// Per pointer: down goes to the down handler above the hit (see pointer_events.h); up goes to
// that same object; a click goes to the click handler found at down when the pointer comes up
// over the same handler; a drag starts once the pointer moved `dragThreshold` pixels (begin,
// drag each move, end at up), and then no click follows unless the click and drag handlers are
// one object. A mouse wheel turn goes to the scroll handler above the graphic under the mouse,
// after the touches. While the system is disabled (input locked) nothing is routed, and pointers held
// when it was disabled are dropped (an ongoing drag gets its end). Main thread only.

#include <vector>

#include "engine/core/math.h"

namespace quillmoor::engine {

class GameObject;
class Graphic;

struct RaycastHit {
  Graphic* graphic = nullptr;
  GameObject* object = nullptr;
  int sorting_order = 0;
};

class EventSystem {
 public:
  static bool IsEnabled();
  static void SetEnabled(bool enabled);
  static float GetDragThreshold();
  static void SetDragThreshold(float pixels);

  // Every graphic under the screen point, topmost first (ForceUpdateCanvases runs first).
  static std::vector<RaycastHit> RaycastAll(Vector2 screen);
  // The topmost hit's object, or null.
  static GameObject* Raycast(Vector2 screen);

  // Reads this frame's touches and sends the events (the frame hook calls it).
  static void Process();
  // Forgets pointer state and settings (tests).
  static void Reset();
};

}  // namespace quillmoor::engine
