#include "engine/ui/canvas_renderer_pass.h"

#include "engine/render/renderer.h"
#include "engine/render/renderer_pass.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/first_component.h"

namespace quillmoor::engine {

namespace {

// Every renderer on the object and below it, inactive ones included, in the order
// GetComponentsInChildren gives them; read, not held: setting a pass and an order calls no one.
void ApplyPass(const GameObject& object, int offset, int order) {
  for (const auto& component : object.GetAllComponents()) {
    Renderer* renderer = component_cast::Cast<Renderer>(component.get());
    if (renderer == nullptr || component_cast::Cast<Canvas>(renderer) != nullptr) continue;
    SetRendererDrawPassOffset(*renderer, offset);
    renderer->SetSortingOrder(order);
  }
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) ApplyPass(object.GetChild(i), offset, order);
}

}  // namespace

void CanvasRendererPass::Refresh() {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return;
  Canvas* canvas = ui_detail::FirstComponentInParentOf<Canvas>(*object);
  if (canvas == nullptr) return;
  const bool screenSpace = canvas->GetRootCanvas().GetRenderMode() == CanvasRenderMode::ScreenSpace;
  const int offset = screenSpace ? kScreenSpacePassLayerOffset : 0;
  const int order = canvas->GetEffectiveSortingOrder();
  ApplyPass(*object, offset, order);
}

}  // namespace quillmoor::engine
