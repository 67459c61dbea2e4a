#include "ui/common/relative_sorting_order.h"

#include <memory>

#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace quillmoor::ui {

void RelativeSortingOrder::Describe(engine::ComponentType<RelativeSortingOrder>& type) {
  type.Field("order", &RelativeSortingOrder::order_)
      .Field("rendererComponent", &RelativeSortingOrder::renderer_component_)
      .Field("canvas", &RelativeSortingOrder::canvas_);
}

void RelativeSortingOrder::Awake() { FillFromOwnObject(); }

// Stands in for the authoring step that fills both references from the object's components.
void RelativeSortingOrder::FillFromOwnObject() {
  if (filled_) return;
  filled_ = true;
  if (!canvas_) canvas_ = GetComponent<engine::Canvas>();
  if (!renderer_component_) {
    // A canvas is a renderer too; only a renderer that is not the canvas counts here.
    for (const auto& renderer : GetGameObject().GetComponents<engine::Renderer>())
      if (std::dynamic_pointer_cast<engine::Canvas>(renderer) == nullptr) {
        renderer_component_ = renderer;
        break;
      }
  }
}

void RelativeSortingOrder::Apply(const std::string& layerName, int rootOrder) {
  // Inactive objects are not awoken yet.
  FillFromOwnObject();
  if (auto renderer = renderer_component_.Lock()) {
    renderer->SetSortingOrder(rootOrder + order_);
    renderer->SetSortingLayerName(layerName);
  } else if (auto canvas = canvas_.Lock()) {
    canvas->SetSortingOrder(rootOrder + order_);
    canvas->SetSortingLayerName(layerName);
  }
}

}  // namespace quillmoor::ui
