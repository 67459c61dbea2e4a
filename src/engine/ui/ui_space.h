#pragma once
// Points between the world, the screen and a UI rectangle, as the battle HUD places things over
// vehicles: a world point goes to the screen through the level's camera, then into a rectangle's
// local space through the UI's camera (the rectangle's root canvas when the UI has no camera of
// its own). Screen points are pixels with the origin at the bottom left; the screen is the input
// module's (the canvas's reference resolution headless, when no size is known). A missing level
// camera passes the world's x and y through as the screen point. Main thread only.

#include <array>
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/scene/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {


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

  // What both steps look up about a rectangle (its root canvas and the screen size), for many
  // points into the same rectangle: valid while the canvases above it and the screen stay.
  struct RectangleSpace {
    const RectTransform* rect = nullptr;
    Canvas* root = nullptr;
    Vector2 screenSize;
  };
  static RectangleSpace SpaceOf(const RectTransform& rect);
  // The same as the overload above, bit for bit.
  static bool WorldToLocalPointInRectangle(const RectangleSpace& space, Vector3 world, const Camera* levelCamera,
                                           const Camera* uiCamera, Vector2& local);

  // WorldToLocalPointInRectangle(space, ...) for many points in one pass: the level camera's
  // view and, under a screen-space root canvas, the canvas's screen size and scale are read once
  // (they were most of a mapping). The same bits while the camera, the canvases and the screen
  // stay as they were when it was made; the rectangle's and the canvas's places are read per point.
  class Mapper {
   public:
    Mapper(const RectangleSpace& space, const Camera* levelCamera, const Camera* uiCamera);
    bool Map(Vector3 world, Vector2& local) const;
    // Whether it maps for these inputs.
    bool Serves(const RectTransform* rect, const Camera* levelCamera, const Camera* uiCamera) const noexcept {
      return rect == space_.rect && levelCamera == level_camera_ && uiCamera == ui_camera_;
    }
    // The root canvas is a screen-space one (the canvas's own mapping is used, not a camera's).
    bool ScreenSpace() const noexcept { return screen_space_; }

   private:
    RectangleSpace space_;
    const Camera* level_camera_ = nullptr;
    const Camera* ui_camera_ = nullptr;
    // The level camera's world → screen terms.
    Camera::ScreenMapping view_;
    // The root canvas's screen → world terms.
    Canvas::ScreenTerms canvas_;
    bool screen_space_ = false;
  };

  // Everything the mapping of world points into a rectangle reads besides the point, as bits:
  // under equal keys the same point maps to the same bits. Only for a rectangle under a screen-space
  // canvas (the HUD's); `valid` is false otherwise, and such keys never match.
  struct MappingKey {
    bool valid = false;
    const Camera* levelCamera = nullptr;
    const Canvas* root = nullptr;
    // The chain stamps of the root, the rectangle and the camera (its place and turn).
    std::uint64_t rootStamp = 0, rectStamp = 0, cameraStamp = 0;
    // What the canvas scale is made of and the screen size; the camera's size and pixel rect.
    std::array<std::uint32_t, 11> bits{};
    bool operator==(const MappingKey& other) const noexcept { return valid && other.valid && Same(other); }

   private:
    bool Same(const MappingKey& other) const noexcept {
      return levelCamera == other.levelCamera && root == other.root && rootStamp == other.rootStamp &&
             rectStamp == other.rectStamp && cameraStamp == other.cameraStamp && bits == other.bits;
    }
  };
  static MappingKey KeyOf(const RectangleSpace& space, const Camera* levelCamera, const Camera* uiCamera);
};

}  // namespace quillmoor::engine
