#pragma once
// Points between the world, the screen and a UI rectangle, as the battle HUD places things over
// vehicles: a world point goes to the screen through the level's camera, then into a rectangle's
// local space through the UI's camera (the rectangle's root canvas when the UI has no camera of
// its own). Screen points are pixels with the origin at the bottom left; the screen is the input
// module's (the canvas's reference resolution headless, when no size is known). A missing level
// camera passes the world's x and y through as the screen point. Main thread only.

#include "engine/scene/vector.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {

class Camera;

struct UiSpace {
  // The screen size the conversions use for this rectangle (pixels).
  static Vector2 ScreenSize(const RectTransform* rect = nullptr);
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world, Vector2 screenSize);
  // False when the rectangle is not under a canvas and no camera maps the point.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* uiCamera,
                                                 Vector2& local);
  // Both steps at once.
  static bool WorldToLocalPointInRectangle(const RectTransform& rect, Vector3 world, const Camera* levelCamera,
                                           const Camera* uiCamera, Vector2& local);
};

}  // namespace quillmoor::engine
