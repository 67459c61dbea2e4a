#pragma once
// Keeps the selected cell of a circular carousel drawn in front of the others;
// the derived carousel calls SortOnPositionUpdated whenever its scroll position changes.

#include <vector>

#include "engine/scene/transform.h"
#include "ui/common/circular_index.h"

namespace quillmoor::ui {

// One pooled cell: the index of the item it shows and its object's transform.
struct CarouselCell {
  int itemIndex = -1;
  engine::Transform* transform = nullptr;
};

// The first pooled cell showing the item under the scroll position moves to sibling position
// pool size - 1; with no items or no such cell nothing changes.
void SortOnPositionUpdated(float scrollPosition, int itemCount, const std::vector<CarouselCell>& pool);

}  // namespace quillmoor::ui
