#pragma once
// Keeps a renderer or nested canvas of an item a fixed distance above the item's own sorting
// order. Items apply it in their Initialize, once the UI manager has given them their order.
//
// Scene file type "RelativeSortingOrder", fields: "order", "rendererComponent", "canvas" (both
// found on the component's own object when not set).

#include <string>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"

namespace quillmoor::ui {

class RelativeSortingOrder : public engine::Component {
 public:
  // A set renderer wins over a set canvas; with neither nothing happens. A canvas's override of
  // the inherited sorting is left as authored.
  void Apply(const std::string& layerName, int rootOrder);

  int GetOrder() const noexcept { return order_; }
  void SetOrder(int order) noexcept { order_ = order; }

  static void Describe(engine::ComponentType<RelativeSortingOrder>& type);

 protected:
  void Awake() override;

 private:
  void FillFromOwnObject();

  int order_ = 0;
  engine::Handle<engine::Renderer> renderer_component_;
  engine::Handle<engine::Canvas> canvas_;
  bool filled_ = false;
};

}  // namespace quillmoor::ui
