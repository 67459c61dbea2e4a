#include "engine/ui/ui_space.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/first_component.h"

namespace quillmoor::engine {

namespace {

// The rect's own canvas or the nearest one above it, as GetComponentInParent<Canvas>(true) finds it.
Canvas* CanvasAbove(const RectTransform& rect) {
  for (const GameObject* object = &rect.GetGameObject(); object != nullptr; object = object->GetParent())
    if (Canvas* canvas = ui_detail::FirstComponentOf<Canvas>(*object)) return canvas;
  return nullptr;
}

// A canvas's screen size is its root's.
Vector2 ScreenSizeFrom(const Canvas* canvas) {
  const int width = Input::GetScreenWidth(), height = Input::GetScreenHeight();
  if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
  if (canvas != nullptr) return canvas->GetScreenSize();
  return {1920.0f, 1080.0f};
}

// `root`: the root of the rect's canvas (null without one). The canvas's screen size and its
// screen-to-world mapping are the root's; asking the canvas walks up to it each time.
bool ScreenToLocalWith(const RectTransform& rect, Canvas* root, Vector2 screen, const Camera* uiCamera,
                       Vector2& local) {
  const bool screenSpace = root != nullptr && root->GetRenderMode() == CanvasRenderMode::ScreenSpace;
  Vector3 world;
  if (screenSpace) {
    world = root->ScreenToWorldPoint(screen);
  } else if (uiCamera != nullptr) {
    const Vector2 size = ScreenSizeFrom(root);
    world = uiCamera->ScreenToWorldPoint(screen, static_cast<int>(size.x), static_cast<int>(size.y));
  } else if (root != nullptr) {
    world = root->ScreenToWorldPoint(screen);
  } else {
    return false;
  }
  local = rect.WorldToLocal(world);
  return true;
}

Canvas* RootCanvasAbove(const RectTransform& rect) {
  Canvas* canvas = CanvasAbove(rect);
  return canvas != nullptr ? &canvas->GetRootCanvas() : nullptr;
}

}  // namespace

Vector2 UiSpace::ScreenSize(const RectTransform* rect) {
  const int width = Input::GetScreenWidth(), height = Input::GetScreenHeight();
  if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
  return ScreenSizeFrom(rect != nullptr ? CanvasAbove(*rect) : nullptr);
}

Vector2 UiSpace::WorldToScreenPoint(const Camera* camera, Vector3 world, Vector2 screenSize) {
  if (camera == nullptr) return {world.x, world.y};
  return camera->WorldToScreenPoint(world, static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
}

bool UiSpace::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* uiCamera,
                                                 Vector2& local) {
  return ScreenToLocalWith(rect, RootCanvasAbove(rect), screen, uiCamera, local);
}

bool UiSpace::WorldToLocalPointInRectangle(const RectTransform& rect, Vector3 world, const Camera* levelCamera,
                                           const Camera* uiCamera, Vector2& local) {
  // One canvas lookup for both halves (the HP overlays ask this for every tank every frame).
  Canvas* root = RootCanvasAbove(rect);
  const Vector2 screen = WorldToScreenPoint(levelCamera, world, ScreenSizeFrom(root));
  return ScreenToLocalWith(rect, root, screen, uiCamera, local);
}

}  // namespace quillmoor::engine
