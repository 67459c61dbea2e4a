#pragma once
// A HUD rectangle's UiSpace::SpaceOf, found again only when what it reads may have changed: the
// scenes' structure (its root canvas), the layout count (a root's reference resolution stands in
// for an unknown screen) and the screen's size. The HUD's views ask for it every frame. Main
// thread only.

#include <cstdint>

#include "engine/input/input.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/layout_changes.h"
#include "engine/ui/ui_space.h"

namespace quillmoor::ui {

class KeptRectangleSpace {
 public:
  const engine::UiSpace::RectangleSpace& Of(const engine::RectTransform& rect) {
    const std::uint64_t structure = engine::StructureChanges(), layout = engine::LayoutChanges();
    const int width = engine::Input::GetScreenWidth(), height = engine::Input::GetScreenHeight();
    if (space_.rect != &rect || structure != structure_ || layout != layout_ || width != width_ || height != height_) {
      space_ = engine::UiSpace::SpaceOf(rect);
      structure_ = structure;
      layout_ = layout;
      width_ = width;
      height_ = height;
    }
    return space_;
  }

 private:
  engine::UiSpace::RectangleSpace space_;
  std::uint64_t structure_ = 0, layout_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace quillmoor::ui
