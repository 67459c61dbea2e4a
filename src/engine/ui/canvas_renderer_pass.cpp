#include "engine/ui/canvas_renderer_pass.h"

#include "engine/render/renderer.h"
#include "engine/render/renderer_pass.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/first_component.h"

namespace quillmoor::engine {

namespace {

// Every renderer on the object and below it, inactive ones included, in the order
// GetComponentsInChildren gives them; read, not held: setting a pass and an order calls no one.
void CollectRenderers(const GameObject& object, std::vector<Renderer*>& out) {
  for (const auto& component : object.GetAllComponents()) {
    Renderer* renderer = component_cast::Cast<Renderer>(component.get());
    if (renderer == nullptr || component_cast::Cast<Canvas>(renderer) != nullptr) continue;
    out.push_back(renderer);
  }
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) CollectRenderers(object.GetChild(i), out);
}

}  // namespace

void CanvasRendererPass::Refresh() {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return;
  if (const std::uint64_t now = StructureChanges(); seen_ != now) {
    seen_ = now;
    renderers_.clear();
    canvas_ = ui_detail::FirstComponentInParentOf<Canvas>(*object);
    if (canvas_ != nullptr) CollectRenderers(*object, renderers_);
  }
  if (canvas_ == nullptr) return;
  const bool screenSpace = canvas_->GetRootCanvas().GetRenderMode() == CanvasRenderMode::ScreenSpace;
  const int offset = screenSpace ? kScreenSpacePassLayerOffset : 0;
  const int order = canvas_->GetEffectiveSortingOrder();
  // The offsets live in a map: written again only when this pass's list or offset changed or
  // someone else wrote an entry since. The orders are plain fields others may set, so always.
  const bool offsetsHold = written_structure_ == seen_ && written_offset_ == offset &&
                           written_count_ == DrawPassOffsetWrites();
  for (Renderer* renderer : renderers_) {
    if (!offsetsHold) SetRendererDrawPassOffset(*renderer, offset);
    renderer->SetSortingOrder(order);
  }
  written_structure_ = seen_;
  written_offset_ = offset;
  written_count_ = DrawPassOffsetWrites();
}

}  // namespace quillmoor::engine
