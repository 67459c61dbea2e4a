#pragma once
// Keeps a canvas (a prize canvas, say) a fixed distance above the base order its owner gives.
//
// Scene file type "CanvasSortingOrderOffsetter", fields: "canvas" (when not set, the first
// canvas on the object or below it), "offset".

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"

namespace quillmoor::ui {

class CanvasSortingOrderOffsetter : public engine::Component {
 public:
  void Initialize(int baseSortingOrder);

  int GetOffset() const noexcept { return offset_; }
  void SetOffset(int offset) noexcept { offset_ = offset; }

  static void Describe(engine::ComponentType<CanvasSortingOrderOffsetter>& type);

 private:
  engine::Handle<engine::Canvas> canvas_;
  int offset_ = 0;
};

}  // namespace quillmoor::ui
