#include "engine/ui/canvas_renderer_pass.h"

#include "engine/render/renderer.h"
#include "engine/render/renderer_pass.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {

void CanvasRendererPass::Refresh() {
  GameObject* object = TryGetGameObject();
  if (object == nullptr) return;
  auto canvas = object->GetComponentInParent<Canvas>(true);
  if (!canvas) return;
  const bool screenSpace = canvas->GetRootCanvas().GetRenderMode() == CanvasRenderMode::ScreenSpace;
  const int offset = screenSpace ? kScreenSpacePassLayerOffset : 0;
  const int order = canvas->GetEffectiveSortingOrder();
  // Runs every late update: the list keeps its storage (main thread only, nothing here nests).
  static std::vector<std::shared_ptr<Renderer>> renderers;
  object->GetComponentsInChildren<Renderer>(true, renderers);
  for (const auto& renderer : renderers) {
    if (component_cast::Cast<Canvas>(renderer.get()) != nullptr) continue;
    SetRendererDrawPassOffset(*renderer, offset);
    renderer->SetSortingOrder(order);
  }
  renderers.clear();
}

}  // namespace quillmoor::engine
