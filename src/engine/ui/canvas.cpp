#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/reentrant_scratch.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_mesh.h"
#include "engine/ui/canvas_renderer_pass.h"
#include "engine/ui/first_component.h"
#include "engine/ui/rect_applied.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_hooks.h"

namespace quillmoor::engine {
namespace {

std::vector<Canvas*>& ActiveCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

std::optional<Rect>& SimulatedSafeArea() {
  static std::optional<Rect> area;
  return area;
}

// Canvases look for their parents every frame.
Canvas* FirstCanvasOf(const GameObject& object) { return ui_detail::FirstComponentOf<Canvas>(object); }

bool HasEnabledCanvas(const GameObject& object) {
  const Canvas* canvas = FirstCanvasOf(object);
  return canvas != nullptr && canvas->IsEnabled();
}

void CollectGraphicsFrom(const GameObject& object, std::vector<Graphic*>& out) {
  if (!object.IsActiveInHierarchy()) return;
  for (const auto& component : object.GetAllComponents())
    if (auto* graphic = component_cast::Cast<Graphic>(component.get()); graphic != nullptr && graphic->IsEnabled())
      out.push_back(graphic);
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) {
    const GameObject& child = object.GetChild(i);
    if (HasEnabledCanvas(child)) continue;  // nested canvases handle their own
    CollectGraphicsFrom(child, out);
  }
}

// Layout groups of the canvas's tree, parents before children (nested canvases included: their
// sizes follow from this tree).
void RebuildLayouts(const GameObject& object) {
  if (!object.IsActiveInHierarchy()) return;
  for (const auto& component : object.GetAllComponents())
    if (auto* group = component_cast::Cast<LayoutGroup>(component.get()); group != nullptr && group->IsEnabled())
      group->RebuildIfDirty();
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) RebuildLayouts(object.GetChild(i));
}

void ApplyChanged(const Transform& parent, const RectTransform& parentRect, std::uint64_t since);

// A child with a rect whose subtree changed after `since`; true when a placing ran (and so may have
// changed the scenes' structure).
bool ApplyChangedChild(const Transform& child, RectTransform& rect, std::uint64_t since) {
  if (child.Stamp() <= since) {
    ApplyChanged(child, rect, since);
    return true;
  }
  switch (ui_detail::AppliedSince(rect, since)) {
    case ui_detail::Applied::No:
      rect.Apply();
      return true;
    case ui_detail::Applied::AloneOrBefore:
      ApplyChanged(child, rect, since);
      return true;
    case ui_detail::Applied::WithAllBelow:
      break;
  }
  return false;
}

// Places again, as a full layout from the root would, what changed after `since` below `parent`
// (the root or an element the layout reaches; `parentRect` is its rect). A full layout reaches only
// through objects with a rect, so nothing below one without is looked at. An element its own Apply
// placed at its current stamp (a setter since the last update) is in place already: its subtree is
// looked at only when something there may have changed that the setter did not place. The children
// with rects come from the parent's kept list until a placing changes the scenes' structure; the
// rest of the children are then read as they are.
void ApplyChanged(const Transform& parent, const RectTransform& parentRect, std::uint64_t since) {
  const std::uint64_t structure = StructureChanges();
  // The children there were before any placing, as a walk over them all would take them.
  const int n = parent.GetChildCount();
  // The walk below never asks this element for its list again: the list stays put while it runs.
  int next = -1;
  for (const RectTransform::ChildRect& child : parentRect.ChildRects()) {
    if (child.transform->SubtreeStamp() <= since) continue;  // nothing below changed
    if (ApplyChangedChild(*child.transform, *child.rect, since) && StructureChanges() != structure) {
      next = child.index + 1;
      break;
    }
  }
  if (next < 0) return;
  for (int i = next; i < std::min(n, parent.GetChildCount()); ++i) {
    const Transform& child = parent.ChildAt(i);
    if (child.SubtreeStamp() <= since) continue;
    if (RectTransform* rect = ui_detail::FirstComponentOf<RectTransform>(child.GetGameObject()))
      ApplyChangedChild(child, *rect, since);
  }
}

// A root canvas's factor in ScaleWithScreenSize mode.
float ScaleWithScreen(Vector2 reference, float matchWidthOrHeight, Vector2 screen) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // The HUD maps points through its canvas every frame with the same screen and settings: the last
  // answer is kept by its inputs' bits (the logarithms were most of a mapping).
  struct Last {
    std::array<std::uint32_t, 5> bits{};
    float scale = 0;
    bool set = false;
  };
  static thread_local Last last;
  const std::array<std::uint32_t, 5> bits{
      std::bit_cast<std::uint32_t>(reference.x), std::bit_cast<std::uint32_t>(reference.y),
      std::bit_cast<std::uint32_t>(matchWidthOrHeight), std::bit_cast<std::uint32_t>(screen.x),
      std::bit_cast<std::uint32_t>(screen.y)};
  if (last.set && last.bits == bits) return last.scale;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float log_width = std::log2(screen.x / reference.x);
  const float log_height = std::log2(screen.y / reference.y);
  last = {bits, std::exp2(log_width + (log_height - log_width) * match), true};
  return last.scale;
}

}  // namespace

float Canvas::GetScaleFactor() const {
  if (!IsRootCanvas()) return const_cast<Canvas*>(this)->GetRootCanvas().GetScaleFactor();
  if (render_mode_ == CanvasRenderMode::WorldSpace) return 1.0f;
  if (scale_mode_ == CanvasScaleMode::ConstantPixelSize) return scale_factor_ > 0 ? scale_factor_ : 1.0f;
  return ScaleWithScreen(reference_resolution_, match_, GetScreenSize());
}

Vector2 Canvas::GetScreenSize() const {
  const int width = Input::GetScreenWidth(), height = Input::GetScreenHeight();
  if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
  const Canvas* root = this;
  while (Canvas* parent = root->GetParentCanvas()) root = parent;
  return root->reference_resolution_;
}

Canvas* Canvas::FindParentCanvas() const {
  const std::uint64_t now = StructureChanges();
  Canvas* found = nullptr;
  GameObject* object = TryGetGameObject();
  for (GameObject* parent = object != nullptr ? object->GetParent() : nullptr; parent != nullptr && found == nullptr;
       parent = parent->GetParent())
    if (Canvas* canvas = FirstCanvasOf(*parent); canvas != nullptr && canvas->IsEnabled()) found = canvas;
  parent_canvas_ = found;
  parent_seen_ = now;
  return found;
}

Canvas& Canvas::GetRootCanvas() {
  Canvas* root = this;
  while (Canvas* parent = root->GetParentCanvas()) root = parent;
  return *root;
}

int Canvas::GetEffectiveSortingOrder() const {
  if (override_sorting_) return GetSortingOrder();
  if (Canvas* parent = GetParentCanvas()) return parent->GetEffectiveSortingOrder();
  return GetSortingOrder();
}

Rect Canvas::GetContentRect(const Rect& own) const {
  if (!apply_safe_area_ || render_mode_ != CanvasRenderMode::ScreenSpace || !IsRootCanvas()) return own;
  const Vector2 screen = GetScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return own;
  const Rect safe = GetSafeArea(screen);
  return {own.x + safe.x / screen.x * own.width, own.y + safe.y / screen.y * own.height,
          safe.width / screen.x * own.width, safe.height / screen.y * own.height};
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
  // The root once: its screen size and scale factor would each walk up for it again (as
  // GetScreenSize and GetScaleFactor do on the root, with the same values).
  const Canvas& root = const_cast<Canvas*>(this)->GetRootCanvas();
  const int width = Input::GetScreenWidth(), height = Input::GetScreenHeight();
  const Vector2 size = width > 0 && height > 0 ? Vector2{static_cast<float>(width), static_cast<float>(height)}
                                               : root.reference_resolution_;
  if (root.render_mode_ == CanvasRenderMode::WorldSpace) {
    Camera* camera = Camera::GetMain();
    if (camera == nullptr) return Vector3{screen};
    return camera->ScreenToWorldPoint(screen, static_cast<int>(size.x), static_cast<int>(size.y));
  }
  return root.TermsOfRoot(size).Map(screen);
}

Canvas::ScreenTerms Canvas::TermsOfRoot(Vector2 size) const {
  const float scale = scale_mode_ == CanvasScaleMode::ConstantPixelSize
                          ? (scale_factor_ > 0 ? scale_factor_ : 1.0f)
                          : ScaleWithScreen(reference_resolution_, match_, size);
  return {size, scale, &GetTransform()};
}

Canvas::ScreenTerms Canvas::ScreenSpaceTerms() const {
  const Canvas& root = const_cast<Canvas*>(this)->GetRootCanvas();
  const int width = Input::GetScreenWidth(), height = Input::GetScreenHeight();
  return root.TermsOfRoot(width > 0 && height > 0 ? Vector2{static_cast<float>(width), static_cast<float>(height)}
                                                  : root.reference_resolution_);
}

Vector3 Canvas::ScreenTerms::Map(Vector2 screen) const {
  const Vector2 local = (screen - size * 0.5f) / scale;
  return root->TransformPoint({local.x, local.y, 0});
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  out.clear();
  if (GameObject* object = TryGetGameObject()) CollectGraphicsFrom(*object, out);
}

void Canvas::UpdateCanvas() {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return;
  RectTransform* rect = ui_detail::FirstComponentOf<RectTransform>(*object);
  if (rect == nullptr) rect = object->AddComponent<RectTransform>().get();
  if (IsRootCanvas() && render_mode_ == CanvasRenderMode::ScreenSpace) {
    const Vector2 screen = GetScreenSize();
    // GetScaleFactor's value on a screen-space root, without asking for the parents and the screen again.
    const float scale = TermsOfRoot(screen).scale;
    const Vector2 size = screen / scale;
    if (rect->GetSizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->GetPivot() != Vector2{0.5f, 0.5f}) rect->SetPivot({0.5f, 0.5f});
    Transform& transform = GetTransform();
    if (Camera* camera = Camera::GetMain(); camera != nullptr && screen.y > 0) {
      const Vector3 at = camera->GetTransform().GetPosition();
      const float units = 2.0f * camera->GetOrthographicSize() / screen.y * scale;
      transform.SetLocalPosition({at.x, at.y, transform.GetLocalPosition().z});
      transform.SetLocalRotation(0);
      transform.SetLocalScale({units, units, 1});
    } else if (transform.GetLocalScale() != Vector3::One()) {
      transform.SetLocalScale(Vector3::One());
    }
  }
  // Since the last update positions can only differ where transforms changed (rectangles change
  // through the setters, which place their subtree at once), unless the rectangle the root's
  // children lay out in changed.
  const Rect content = rect->GetContentRect();
  if (applied_ && applied_content_ == content && rect->GetParentRect() == nullptr) {
    // A change anywhere below raises the root's subtree stamp: without one the walk places nothing.
    if (GetTransform().SubtreeStamp() > applied_stamp_) ApplyChanged(GetTransform(), *rect, applied_stamp_);
  } else {
    rect->Apply();
  }
  if (IsActiveAndEnabled()) {
    applied_ = true;
    applied_stamp_ = Transform::LastStamp();
    applied_content_ = content;
  }
  if (LayoutGroup::AnyLiveIn(GetTransform())) RebuildLayouts(*object);
}

void Canvas::ForceUpdateCanvases() {
  // A copy: updates may enable or disable canvases. A battle has one: the copy is that pointer.
  if (const std::vector<Canvas*>& active = ActiveCanvases(); active.size() == 1) {
    Canvas* only = active.front();
    if (only->IsRootCanvas()) only->UpdateCanvas();
    return;
  }
  // This runs every frame, so a copy of more goes into kept storage (never destroyed).
  static auto* scratch = new ReentrantScratch<Canvas*>();
  ReentrantScratch<Canvas*>::Lease lease(*scratch);
  std::vector<Canvas*>& canvases = lease.List();
  canvases = ActiveCanvases();
  for (Canvas* canvas : canvases)
    if (canvas->IsRootCanvas()) canvas->UpdateCanvas();
}

const std::vector<Canvas*>& Canvas::GetActiveCanvases() { return ActiveCanvases(); }

void Canvas::SetSimulatedSafeArea(std::optional<Rect> area) {
  SimulatedSafeArea() = area;
  ui_detail::NoteLayoutChange();
}

Rect Canvas::GetSafeArea(Vector2 screen) {
  const Rect full{0, 0, screen.x, screen.y};
  if (!SimulatedSafeArea()) return full;
  const Rect s = *SimulatedSafeArea();
  const float x0 = std::clamp(s.x, 0.0f, screen.x), y0 = std::clamp(s.y, 0.0f, screen.y);
  const float x1 = std::clamp(s.x + s.width, x0, screen.x), y1 = std::clamp(s.y + s.height, y0, screen.y);
  return Rect::MinMax({x0, y0}, {x1, y1});
}

void Canvas::CollectDraws(DrawList& list) const {
  std::vector<Graphic*> graphics;
  CollectGraphics(graphics);
  const int order = GetEffectiveSortingOrder();
  // A nested canvas draws where its root does.
  const Canvas* root = this;
  while (const Canvas* parent = root->GetParentCanvas()) root = parent;
  const bool screenSpace = root->GetRenderMode() == CanvasRenderMode::ScreenSpace;
  GraphicQuad quad;
  std::vector<GraphicMeshQuad> mesh;
  auto begin = [&](const std::shared_ptr<Texture>& texture, bool textureFilter) {
    DrawItem item = MakeItem(texture);
    item.order = order;
    // Screen-space UI draws in a pass of its own after the world, above every sorting layer,
    // so no world object covers it whatever its layer, order or depth.
    if (screenSpace) item.layer_value += kScreenSpacePassLayerOffset;
    if (textureFilter && item.texture) item.filter = item.texture->GetFilterMode();
    list.Begin(item);
  };
  for (const Graphic* graphic : graphics) {
    quad = {};
    if (graphic->GetDrawQuad(quad)) {
      const float alpha = CanvasGroup::Evaluate(graphic->GetGameObject(), graphic->KeptGroups()).alpha;
      if (alpha <= 0 || quad.color.a <= 0) continue;
      begin(quad.texture, false);
      const Transform& transform = graphic->GetTransform();
      const Color c{quad.color.r, quad.color.g, quad.color.b, quad.color.a * alpha};
      auto corner = [&](float x, float y, float u, float v) {
        const Vector3 world = transform.TransformPoint({x, y, 0});
        return Vertex{world.x, world.y, world.z, u, v, c.r, c.g, c.b, c.a};
      };
      const Rect r = quad.rect;
      list.AddQuad(corner(r.x, r.y, 0, 0), corner(r.x + r.width, r.y, 1, 0),
                   corner(r.x + r.width, r.y + r.height, 1, 1), corner(r.x, r.y + r.height, 0, 1));
      continue;
    }
    // Only graphics without a single quad can be meshes: the cast stays off the common path.
    const auto* meshGraphic = dynamic_cast<const IGraphicMesh*>(graphic);
    if (!meshGraphic) continue;
    const float alpha = CanvasGroup::Evaluate(graphic->GetGameObject(), graphic->KeptGroups()).alpha;
    if (alpha <= 0) continue;
    mesh.clear();
    meshGraphic->AppendMesh(mesh);
    const Transform& transform = graphic->GetTransform();
    static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    for (const GraphicMeshQuad& part : mesh) {
      if (part.color.a <= 0) continue;
      begin(part.texture, true);
      Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const Vector3 world = transform.TransformPoint({part.corners[i].x, part.corners[i].y, 0});
        v[i] = Vertex{world.x, world.y, world.z, kU[i], kV[i], part.color.r, part.color.g, part.color.b,
                      part.color.a * alpha};
      }
      list.AddQuad(v[0], v[1], v[2], v[3]);
    }
  }
}

void Canvas::OnEnable() {
  Renderer::OnEnable();
  if (!listed_) {
    ActiveCanvases().push_back(this);
    listed_ = true;
  }
  ui_detail::EnsureUiHooks();
  if (IsRootCanvas()) UpdateCanvas();
}

void Canvas::OnDisable() {
  Renderer::OnDisable();
  applied_ = false;
  if (listed_) {
    auto& canvases = ActiveCanvases();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    listed_ = false;
  }
}

void Canvas::Describe(ComponentType<Canvas>& type) {
  DescribeRenderer(type);
  type.Field("renderMode", &Canvas::render_mode_)
      .Field("overrideSorting", &Canvas::override_sorting_)
      .Field("scaleMode", &Canvas::scale_mode_)
      .Field("scaleFactor", &Canvas::scale_factor_)
      .Field("referenceResolution", &Canvas::reference_resolution_)
      .Field("matchWidthOrHeight", &Canvas::match_)
      .Field("applySafeArea", &Canvas::apply_safe_area_);
}

namespace {

// Finds the groups on the object and its ancestors, nearest first, as Evaluate walks them.
const CanvasGroupChain* ChainOf(const GameObject& object, CanvasGroupChain& kept) {
  const std::uint64_t now = StructureChanges();
  if (kept.object == &object && kept.seen == now) return kept.count >= 0 ? &kept : nullptr;
  kept.object = &object;
  kept.seen = now;
  kept.count = 0;
  int level = 0;
  for (const GameObject* current = &object; current != nullptr; current = current->GetParent(), ++level)
    for (const auto& component : current->GetAllComponents())
      if (const auto* group = component_cast::Cast<CanvasGroup>(component.get())) {
        if (kept.count == CanvasGroupChain::kMost) {
          kept.count = -1;
          return nullptr;
        }
        kept.groups[kept.count] = group;
        kept.levels[kept.count] = level;
        ++kept.count;
      }
  return &kept;
}

}  // namespace

CanvasGroupState CanvasGroup::Evaluate(const GameObject& object) {
  CanvasGroupState state;
  for (const GameObject* current = &object; current != nullptr; current = current->GetParent()) {
    bool stop = false;
    for (const auto& component : current->GetAllComponents()) {
      const auto* group = component_cast::Cast<CanvasGroup>(component.get());
      if (group == nullptr || !group->IsEnabled()) continue;
      state.alpha *= group->alpha_;
      state.interactable = state.interactable && group->interactable_;
      state.blocks_raycasts = state.blocks_raycasts && group->blocks_raycasts_;
      stop = stop || group->ignore_parent_groups_;
    }
    if (stop) break;
  }
  return state;
}

CanvasGroupState CanvasGroup::Evaluate(const GameObject& object, CanvasGroupChain& kept) {
  const CanvasGroupChain* chain = ChainOf(object, kept);
  if (chain == nullptr) return Evaluate(object);
  // The walk above over the kept groups: a level that ignores its parents ends it.
  CanvasGroupState state;
  int stopAt = -1;
  for (int i = 0; i < chain->count; ++i) {
    if (stopAt >= 0 && chain->levels[i] > stopAt) break;
    const CanvasGroup* group = chain->groups[i];
    if (!group->IsEnabled()) continue;
    state.alpha *= group->alpha_;
    state.interactable = state.interactable && group->interactable_;
    state.blocks_raycasts = state.blocks_raycasts && group->blocks_raycasts_;
    if (group->ignore_parent_groups_ && stopAt < 0) stopAt = chain->levels[i];
  }
  return state;
}

void CanvasGroup::Describe(ComponentType<CanvasGroup>& type) {
  type.Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocks_raycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignore_parent_groups_);
}

}  // namespace quillmoor::engine
