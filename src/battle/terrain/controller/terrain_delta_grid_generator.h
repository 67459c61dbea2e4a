#pragma once
// Points inside the ground a crater removed, where debris is thrown from: columns from each changed
// sample's old height down to its new one, or a jittered grid of points inside those columns.

#include <utility>
#include <vector>

#include "battle/terrain/terrain_refresh_data.h"
#include "engine/core/math.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::terrain {

class TerrainDeltaGridGenerator {
 public:
  // The smallest grid step that yields a grid.
  static constexpr float MinGridSizeToDraw = 0.01f;

  using Column = std::pair<engine::Vector2, engine::Vector2>;  // (top, bottom)

  // The record's delta box grown by `additionalBorder` (centre kept) into `modifiedBounds`, and a
  // column (old + border.y, new − border.y) per grid step where ground was removed. Steps below
  // MinGridSizeToDraw give no columns.
  static void CalculateDeltaGrid(TerrainRefreshData& refreshData, engine::Vector2 additionalBorder,
                                 engine::Vector2 stonesGridSize, std::vector<Column>& deltaGrid,
                                 foundation::Bounds& modifiedBounds);

  // Points every stonesGridSize inside the removed ground (within the border), each moved by a
  // uniform random offset of up to stonesGridRandom.
  static std::vector<engine::Vector2> CalculateDeltaGridPoints(TerrainRefreshData& refreshData,
                                                               engine::Vector2 additionalBorder,
                                                               engine::Vector2 stonesGridSize,
                                                               engine::Vector2 stonesGridRandom);
};

}  // namespace quillmoor::terrain
