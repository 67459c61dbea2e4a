#pragma once
// Canvases (the roots UI is drawn and hit-tested in) and canvas groups.
//
// A root canvas in screen space covers the screen: its RectTransform's size is the screen size
// divided by the scale factor (constant, or scaled with the screen against a reference
// resolution: 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight)). With a camera (the
// main one) the root is placed and scaled so that it fills the camera's view; without one it
// keeps its placement (scale 1), which is all hit-testing needs. The screen is the input
// module's screen size; when that is unknown (headless, 0 × 0) the reference resolution stands
// in. With "applySafeArea" the root's children lay out inside the safe area (the whole screen
// unless SetSimulatedSafeArea set one). A world-space canvas keeps its own RectTransform and
// maps screen points through the main camera.
//
// Sorting: "sortingOrder" (the renderer field) orders canvases; a nested canvas uses its
// parent's order unless "overrideSorting". Inside a canvas, graphics draw and hit in hierarchy
// order (later on top). A canvas is a renderer: it draws its graphics (not those of nested
// canvases, which draw themselves) as one batch of quads.
//
// Each frame (before pointer events and again after LateUpdate) every enabled canvas updates:
// root size and placement, rect positions, then dirty layout groups top-down. Call
// ForceUpdateCanvases to get the same at once.
//
// Scene file type "Canvas", fields: "renderMode" (0 screen space, 1 world space),
// "overrideSorting", "scaleMode" (0 constant, 1 scale with screen size), "scaleFactor",
// "referenceResolution", "matchWidthOrHeight", "applySafeArea", and the renderer fields.
// "CanvasGroup", fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/group_chain.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {

class Graphic;
class LayoutGroup;

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Renderer {
 public:
  CanvasRenderMode GetRenderMode() const noexcept { return render_mode_; }
  void SetRenderMode(CanvasRenderMode mode) noexcept {
    render_mode_ = mode;
    ui_detail::NoteLayoutChange();
  }
  bool GetOverrideSorting() const noexcept { return override_sorting_; }
  void SetOverrideSorting(bool value) noexcept { override_sorting_ = value; }
  CanvasScaleMode GetScaleMode() const noexcept { return scale_mode_; }
  void SetScaleMode(CanvasScaleMode mode) noexcept { scale_mode_ = mode; }
  // The constant factor (scale mode ConstantPixelSize); values ≤ 0 count as 1.
  void SetScaleFactor(float factor) noexcept { scale_factor_ = factor; }
  Vector2 GetReferenceResolution() const noexcept { return reference_resolution_; }
  void SetReferenceResolution(Vector2 value) noexcept {
    reference_resolution_ = value;
    ui_detail::NoteLayoutChange();
  }
  float GetMatchWidthOrHeight() const noexcept { return match_; }
  void SetMatchWidthOrHeight(float value) noexcept { match_ = value; }
  bool GetApplySafeArea() const noexcept { return apply_safe_area_; }
  void SetApplySafeArea(bool value) noexcept {
    apply_safe_area_ = value;
    ui_detail::NoteLayoutChange();
  }

  // Canvas units → screen pixels (1 for world-space and nested canvases' own use of the root's).
  float GetScaleFactor() const;
  // The screen in pixels as this canvas sees it (see above).
  Vector2 GetScreenSize() const;
  bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
  Canvas& GetRootCanvas();
  int GetEffectiveSortingOrder() const;
  // The rectangle the root's children lay out in, given the root's own rect.
  Rect GetContentRect(const Rect& own) const;
  // A screen point (pixels, origin bottom-left) as a world point on this canvas's plane.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  // ScreenToWorldPoint's terms under a screen-space root, read once for many points: the same bits
  // while the canvas and the screen stay as they were.
  struct ScreenTerms {
    Vector2 size;
    float scale = 1.0f;
    const Transform* root = nullptr;
    Vector3 Map(Vector2 screen) const;
  };
  ScreenTerms ScreenSpaceTerms() const;
  // Its graphics in hierarchy order, without those of nested canvases; only graphics on
  // active objects, enabled.
  void CollectGraphics(std::vector<Graphic*>& out) const;

  // Root size, positions and layout of this canvas's tree.
  void UpdateCanvas();
  // Every enabled canvas, roots first.
  static void ForceUpdateCanvases();
  // Enabled canvases on active objects, in enabling order.
  static const std::vector<Canvas*>& GetActiveCanvases();

  // Safe area in screen pixels; nullopt: the whole screen.
  static void SetSimulatedSafeArea(std::optional<Rect> area);
  static Rect GetSafeArea(Vector2 screenSize);

  void CollectDraws(DrawList& list) const override;

  static void Describe(ComponentType<Canvas>& type);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The terms on this root for a screen of that size.
  ScreenTerms TermsOfRoot(Vector2 size) const;
  // The kept answer inline: the HUD asks for it many times a frame.
  Canvas* GetParentCanvas() const {
    return parent_seen_ == StructureChanges() ? parent_canvas_ : FindParentCanvas();
  }
  Canvas* FindParentCanvas() const;

  // The parent canvas as found while StructureChanges() read `parent_seen_`: the HUD asks for
  // roots, scale factors and screen sizes many times a frame.
  mutable Canvas* parent_canvas_ = nullptr;
  mutable std::uint64_t parent_seen_ = ~std::uint64_t{0};
  CanvasRenderMode render_mode_ = CanvasRenderMode::ScreenSpace;
  bool override_sorting_ = false;
  CanvasScaleMode scale_mode_ = CanvasScaleMode::ScaleWithScreenSize;
  float scale_factor_ = 1.0f;
  Vector2 reference_resolution_{1080.0f, 1920.0f};
  float match_ = 0.5f;
  bool apply_safe_area_ = false;
  bool listed_ = false;
  // What the last update laid out while enabled: the transform stamp then and the root's content
  // rectangle; the next one places again only what changed since.
  bool applied_ = false;
  std::uint64_t applied_stamp_ = 0;
  Rect applied_content_;
};

// What the canvas groups above an object leave it: alpha product, and whether it may be
// interacted with and hit.
struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks_raycasts = true;
};

class CanvasGroup : public Component {
 public:
  float GetAlpha() const noexcept { return alpha_; }
  void SetAlpha(float alpha) noexcept { alpha_ = alpha; }
  bool GetInteractable() const noexcept { return interactable_; }
  void SetInteractable(bool value) noexcept { interactable_ = value; }
  bool GetBlocksRaycasts() const noexcept { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool value) noexcept { blocks_raycasts_ = value; }
  bool GetIgnoreParentGroups() const noexcept { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool value) noexcept { ignore_parent_groups_ = value; }

  // The enabled groups on the object and its ancestors, up to one that ignores its parents.
  static CanvasGroupState Evaluate(const GameObject& object);
  // The same, bit for bit, finding the groups through `kept` (the caller's record for the object).
  static CanvasGroupState Evaluate(const GameObject& object, CanvasGroupChain& kept);

  static void Describe(ComponentType<CanvasGroup>& type);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace quillmoor::engine
