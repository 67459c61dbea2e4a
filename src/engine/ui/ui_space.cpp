#include "engine/ui/ui_space.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {

namespace {

std::shared_ptr<Canvas> CanvasAbove(const RectTransform& rect) {
  auto canvas = rect.GetComponent<Canvas>();
  if (!canvas) canvas = rect.GetComponentInParent<Canvas>(true);
  return canvas;
}

}  // namespace

Vector2 UiSpace::ScreenSize(const RectTransform* rect) {
  const int width = Input::GetScreenWidth(), height = Input::GetScreenHeight();
  if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
  if (rect != nullptr)
    if (auto canvas = CanvasAbove(*rect)) return canvas->GetScreenSize();
  return {1920.0f, 1080.0f};
}

Vector2 UiSpace::WorldToScreenPoint(const Camera* camera, Vector3 world, Vector2 screenSize) {
  if (camera == nullptr) return {world.x, world.y};
  return camera->WorldToScreenPoint(world, static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
}

bool UiSpace::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* uiCamera,
                                                 Vector2& local) {
  auto canvas = CanvasAbove(rect);
  const bool screenSpace = canvas && canvas->GetRootCanvas().GetRenderMode() == CanvasRenderMode::ScreenSpace;
  Vector3 world;
  if (screenSpace) {
    world = canvas->ScreenToWorldPoint(screen);
  } else if (uiCamera != nullptr) {
    const Vector2 size = ScreenSize(&rect);
    world = uiCamera->ScreenToWorldPoint(screen, static_cast<int>(size.x), static_cast<int>(size.y));
  } else if (canvas) {
    world = canvas->ScreenToWorldPoint(screen);
  } else {
    return false;
  }
  local = rect.WorldToLocal(world);
  return true;
}

bool UiSpace::WorldToLocalPointInRectangle(const RectTransform& rect, Vector3 world, const Camera* levelCamera,
                                           const Camera* uiCamera, Vector2& local) {
  const Vector2 screen = WorldToScreenPoint(levelCamera, world, ScreenSize(&rect));
  return ScreenPointToLocalPointInRectangle(rect, screen, uiCamera, local);
}

}  // namespace quillmoor::engine
