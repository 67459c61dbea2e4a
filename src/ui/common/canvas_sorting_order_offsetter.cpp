#include "ui/common/canvas_sorting_order_offsetter.h"

namespace quillmoor::ui {

void CanvasSortingOrderOffsetter::Describe(engine::ComponentType<CanvasSortingOrderOffsetter>& type) {
  type.Field("canvas", &CanvasSortingOrderOffsetter::canvas_).Field("offset", &CanvasSortingOrderOffsetter::offset_);
}

void CanvasSortingOrderOffsetter::Initialize(int baseSortingOrder) {
  // Stands in for the authoring step that finds the canvas.
  if (!canvas_) canvas_ = GetComponentInChildren<engine::Canvas>(true);
  if (auto canvas = canvas_.Lock()) canvas->SetSortingOrder(baseSortingOrder + offset_);
}

}  // namespace quillmoor::ui
