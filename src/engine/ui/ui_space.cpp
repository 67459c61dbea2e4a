#include "engine/ui/ui_space.h"

#include <bit>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/first_component.h"

namespace quillmoor::engine {

namespace {

// The rect's own canvas or the nearest one above it, as GetComponentInParent<Canvas>(true) finds it.
Canvas* CanvasAbove(const RectTransform& rect) {
  return ui_detail::FirstComponentInParentOf<Canvas>(rect.GetGameObject());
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

// Kept by rect while the scenes' structure stays: the walk reads only parents, components and
// whether canvases are enabled, all counted there, and the HUD asks for the same few rects every
// frame.
Canvas* RootCanvasAbove(const RectTransform& rect) {
  struct Kept {
    const RectTransform* rect = nullptr;
    std::uint64_t seen = ~std::uint64_t{0};
    Canvas* root = nullptr;
  };
  static Kept kept[4];
  static unsigned next = 0;
  const std::uint64_t now = StructureChanges();
  const bool placed = rect.TryGetGameObject() != nullptr;
  if (placed)
    for (const Kept& entry : kept)
      if (entry.rect == &rect && entry.seen == now) return entry.root;
  Canvas* canvas = CanvasAbove(rect);
  Canvas* root = canvas != nullptr ? &canvas->GetRootCanvas() : nullptr;
  if (placed) kept[next++ % 4] = {&rect, now, root};
  return root;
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
  return WorldToLocalPointInRectangle(SpaceOf(rect), world, levelCamera, uiCamera, local);
}

UiSpace::RectangleSpace UiSpace::SpaceOf(const RectTransform& rect) {
  Canvas* root = RootCanvasAbove(rect);
  return {&rect, root, ScreenSizeFrom(root)};
}

bool UiSpace::WorldToLocalPointInRectangle(const RectangleSpace& space, Vector3 world, const Camera* levelCamera,
                                           const Camera* uiCamera, Vector2& local) {
  // One canvas lookup for both halves (the HP overlays ask this for every tank every frame).
  const Vector2 screen = WorldToScreenPoint(levelCamera, world, space.screenSize);
  return ScreenToLocalWith(*space.rect, space.root, screen, uiCamera, local);
}

UiSpace::Mapper::Mapper(const RectangleSpace& space, const Camera* levelCamera, const Camera* uiCamera)
    : space_(space), level_camera_(levelCamera), ui_camera_(uiCamera) {
  if (levelCamera != nullptr)
    view_ = levelCamera->WorldToScreenMapping(static_cast<int>(space.screenSize.x), static_cast<int>(space.screenSize.y));
  screen_space_ = space.rect != nullptr && space.root != nullptr &&
                  space.root->GetRenderMode() == CanvasRenderMode::ScreenSpace;
  if (screen_space_) canvas_ = space.root->ScreenSpaceTerms();
}

bool UiSpace::Mapper::Map(Vector3 world, Vector2& local) const {
  if (space_.rect == nullptr) return false;
  Vector2 screen{world.x, world.y};
  if (level_camera_ != nullptr) screen = view_.Map(world);
  if (!screen_space_) return ScreenToLocalWith(*space_.rect, space_.root, screen, ui_camera_, local);
  local = space_.rect->WorldToLocal(canvas_.Map(screen));
  return true;
}

UiSpace::MappingKey UiSpace::KeyOf(const RectangleSpace& space, const Camera* levelCamera, const Camera*) {
  // What WorldToScreenPoint reads of the camera, and what ScreenToLocalWith reads on the screen-space
  // path: the root canvas's scale and world placement (its chain stamp moves with any change of it
  // or above it) and the rectangle's. The UI camera is not read on that path.
  MappingKey key;
  const Canvas* root = space.root;
  if (space.rect == nullptr || root == nullptr || root->GetRenderMode() != CanvasRenderMode::ScreenSpace) return key;
  key.valid = true;
  key.levelCamera = levelCamera;
  key.root = root;
  key.rootStamp = root->GetTransform().ChainStamp();
  key.rectStamp = space.rect->GetTransform().ChainStamp();
  // A root scaling with the screen has its factor made from these and the screen size alone;
  // reading them is cheaper than the factor (which asks the input module and the parents again).
  const CanvasScaleMode mode = root->GetScaleMode();
  key.bits[0] = static_cast<std::uint32_t>(mode);
  if (mode == CanvasScaleMode::ScaleWithScreenSize) {
    key.bits[1] = std::bit_cast<std::uint32_t>(root->GetReferenceResolution().x);
    key.bits[2] = std::bit_cast<std::uint32_t>(root->GetReferenceResolution().y);
    key.bits[3] = std::bit_cast<std::uint32_t>(root->GetMatchWidthOrHeight());
  } else {
    key.bits[1] = std::bit_cast<std::uint32_t>(root->GetScaleFactor());
  }
  key.bits[4] = std::bit_cast<std::uint32_t>(space.screenSize.x);
  key.bits[5] = std::bit_cast<std::uint32_t>(space.screenSize.y);
  if (levelCamera != nullptr) {
    const PixelRect rect = levelCamera->GetPixelRect(static_cast<int>(space.screenSize.x),
                                                     static_cast<int>(space.screenSize.y));
    // The camera's world place and turn move only with its chain stamp.
    key.cameraStamp = levelCamera->GetTransform().ChainStamp();
    key.bits[6] = std::bit_cast<std::uint32_t>(levelCamera->GetOrthographicSize());
    key.bits[7] = static_cast<std::uint32_t>(rect.x);
    key.bits[8] = static_cast<std::uint32_t>(rect.y);
    key.bits[9] = static_cast<std::uint32_t>(rect.width);
    key.bits[10] = static_cast<std::uint32_t>(rect.height);
  }
  return key;
}

}  // namespace quillmoor::engine
