#pragma once
// Pointer event interfaces. A component implements the ones it wants; the event system sends
// each event to the first object, from the hit graphic's object upwards, that has an enabled
// component implementing it (every such component on that object gets it). A mouse wheel turn
// goes as a scroll event to the scroll handler above the graphic under the mouse.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace quillmoor::engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;          // the touch's finger id (the mouse is 0)
  Vector2 position;           // screen pixels, origin bottom-left
  Vector2 delta;              // since the previous frame
  Vector2 pressPosition;      // where it went down
  GameObject* hit = nullptr;  // the graphic's object under the pointer now (may be null)
  bool dragging = false;
  Vector2 scrollDelta;  // mouse wheel steps this frame (scroll events only; up and right positive)
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace quillmoor::engine
