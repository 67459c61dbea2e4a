/*
 * Turns the changed samples of a refresh record into columns or scattered points. Both public
 * methods take the same path: grow the record's delta box, stop if the grid step is too small,
 * sort the samples by old X, then let two walkers hand a sample and a grid X to a callback that
 * decides what to emit. No state is kept between calls, but the scattered points draw from
 * engine::Random.
 */
#include "battle/terrain/controller/terrain_delta_grid_generator.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "engine/core/random.h"

namespace quillmoor::terrain {

namespace {

// Half the border goes on each side, so a border of 2 widens the box by 1 left and 1 right. The
// callbacks below add the full border.y above and below a sample instead.
foundation::Bounds Bordered(TerrainRefreshData& record, engine::Vector2 border) {
  foundation::Bounds box = record.GetDeltaBounds();
  const engine::Vector3 half{border.x * 0.5f, border.y * 0.5f, 0.0f};
  return {box.min - half, box.max + half};
}

// The entries ordered by their old X. The record keeps them in insertion order, which is not X
// order once the peak fix merged its entries after the crater's, so the walkers use this order.
std::vector<const ControlPointData*> EntriesByX(const TerrainRefreshData& record) {
  // The pointers lead into the record's own list, so they hold only while the record's control
  // points stay unchanged.
  std::vector<const ControlPointData*> entries;
  entries.reserve(record.ControlPoints().size());
  for (const auto& entry : record.ControlPoints()) entries.push_back(&entry);
  std::stable_sort(entries.begin(), entries.end(), [](const ControlPointData* a, const ControlPointData* b) {
    return a->OldPosition.x < b->OldPosition.x;
  });
  return entries;
}

// Two walkers from the middle entry outward, one grid step at a time; `visit(entry, x)` is called
// for each walker's current entry and X.
void Walk(const std::vector<const ControlPointData*>& entries, const foundation::Bounds& box, float stepX,
          const std::function<void(const ControlPointData&, float)>& visit) {
  if (entries.empty()) return;
  const int last = static_cast<int>(entries.size()) - 1;
  int left = last / 2;
  int right = left;
  float rightX = box.Center().x;
  float leftX = rightX - stepX;
  // Runs until both walkers have left the box, so one may be visited outside it: for X 0 to 10 and
  // step 4 the visits are 1 and 5, then -3 and 9. The step must be positive or the loop never
  // ends; both callers check that first.
  while (rightX < box.max.x || leftX > box.min.x) {
    // Each cursor only moves outward and stops at the first sample beyond its X, or at the end
    // sample if none is.
    int l = left;
    while (l > 0 && !(entries[static_cast<std::size_t>(l)]->OldPosition.x < leftX)) --l;
    left = l;
    int r = right;
    while (r < last && !(entries[static_cast<std::size_t>(r)]->OldPosition.x > rightX)) ++r;
    right = r;
    visit(*entries[static_cast<std::size_t>(left)], leftX);
    visit(*entries[static_cast<std::size_t>(right)], rightX);
    rightX += stepX;
    leftX -= stepX;
  }
}

}  // namespace

void TerrainDeltaGridGenerator::CalculateDeltaGrid(TerrainRefreshData& refreshData, engine::Vector2 additionalBorder,
                                                   engine::Vector2 stonesGridSize, std::vector<Column>& deltaGrid,
                                                   foundation::Bounds& modifiedBounds) {
  deltaGrid.clear();
  modifiedBounds = Bordered(refreshData, additionalBorder);
  if (stonesGridSize.x < MinGridSizeToDraw || stonesGridSize.y < MinGridSizeToDraw) return;
  const auto entries = EntriesByX(refreshData);
  // The column sits at the sample's own positions, not at the grid X, so a step finer than the
  // sample spacing repeats columns.
  Walk(entries, modifiedBounds, stonesGridSize.x, [&](const ControlPointData& entry, float) {
    const engine::Vector2 top = entry.OldPosition + engine::Vector2{0.0f, additionalBorder.y};
    const engine::Vector2 bottom = entry.NewPosition - engine::Vector2{0.0f, additionalBorder.y};
    if (top.y > bottom.y) deltaGrid.emplace_back(top, bottom);
  });
}

std::vector<engine::Vector2> TerrainDeltaGridGenerator::CalculateDeltaGridPoints(TerrainRefreshData& refreshData,
                                                                                 engine::Vector2 additionalBorder,
                                                                                 engine::Vector2 stonesGridSize,
                                                                                 engine::Vector2 stonesGridRandom) {
  std::vector<engine::Vector2> points;
  const foundation::Bounds box = Bordered(refreshData, additionalBorder);
  if (stonesGridSize.x < MinGridSizeToDraw || stonesGridSize.y < MinGridSizeToDraw) return points;
  const auto entries = EntriesByX(refreshData);
  Walk(entries, box, stonesGridSize.x, [&](const ControlPointData& entry, float x) {
    const float low = entry.NewPosition.y - additionalBorder.y;
    const float high = entry.OldPosition.y + additionalBorder.y;
    for (float y = box.min.y; y < box.max.y; y += stonesGridSize.y) {
      // With old 10, new 8, no border and rows 0, 3, 6, 9, only 9 is kept.
      if (y < low || y > high) continue;
      // The offset comes after the height test, so a point may land outside the column by up to
      // the jitter.
      points.push_back({x + engine::Random::Range(-stonesGridRandom.x, stonesGridRandom.x),
                        y + engine::Random::Range(-stonesGridRandom.y, stonesGridRandom.y)});
    }
  });
  return points;
}

}  // namespace quillmoor::terrain
