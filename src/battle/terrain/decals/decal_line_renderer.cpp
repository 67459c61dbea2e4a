/*
 * Holds a list of points and turns it into a flat band of triangles for the draw list.
 * SetPositionCount must size the list before SetPosition fills it, as an index past the end
 * throws. CollectDraws reads the points, width and colours afresh at each call, so a change needs
 * no rebuild step.
 */
#include "battle/terrain/decals/decal_line_renderer.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/render_types.h"

namespace quillmoor::terrain {

using engine::Color;
using engine::Vector3;

void DecalLineRenderer::Describe(engine::ComponentType<DecalLineRenderer>& type) {
  DescribeRenderer(type);
  type.Field("width", &DecalLineRenderer::width_)
      .Field("startColor", &DecalLineRenderer::start_color_)
      .Field("endColor", &DecalLineRenderer::end_color_);
}

// A negative count empties the line. LineDecal relies on the copied end point: the old end stays
// fixed while the new one moves.
void DecalLineRenderer::SetPositionCount(int count) {
  if (count < 0) count = 0;
  const Vector3 fill = positions_.empty() ? Vector3{} : positions_.back();
  positions_.resize(static_cast<std::size_t>(count), fill);
}

Vector3 DecalLineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= GetPositionCount()) throw std::out_of_range("line point index out of range");
  return positions_[static_cast<std::size_t>(index)];
}

void DecalLineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= GetPositionCount()) throw std::out_of_range("line point index out of range");
  positions_[static_cast<std::size_t>(index)] = position;
}

void DecalLineRenderer::CollectDraws(engine::DrawList& list) const {
  const int count = GetPositionCount();
  if (count < 2 || width_ <= 0) return;
  float total = 0;
  for (int i = 1; i < count; ++i) total += (positions_[i] - positions_[i - 1]).Magnitude();
  // Coincident points, as in a newly initialised LineDecal, leave before Begin, and the division
  // by total below never meets zero.
  if (total <= 0) return;

  list.Begin(MakeItem(nullptr));
  const float half = width_ * 0.5f;
  float travelled = 0;
  for (int i = 0; i < count; ++i) {
    // Each point's side offset is perpendicular to the segment through it (the mean of both at a
    // joint), so the strip stays the same width around bends.
    const Vector3 before = i > 0 ? positions_[i] - positions_[i - 1] : positions_[1] - positions_[0];
    const Vector3 after = i + 1 < count ? positions_[i + 1] - positions_[i] : before;
    float dx = before.x + after.x, dy = before.y + after.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Repeated points can give a zero direction, so the X axis stands in for it.
    if (length > 0) {
      dx /= length;
      dy /= length;
    } else {
      dx = 1;
      dy = 0;
    }
    if (i > 0) travelled += before.Magnitude();
    const float t = travelled / total;
    const Color c = Lerp(start_color_, end_color_, t);
    const Vector3 p = positions_[i];
    // For points (0,0) and (10,0) with width 2, the pairs are (0,1), (0,-1) and (10,1), (10,-1); i
    // = 1 joins them as triangles 0-1-3 and 0-3-2.
    list.AddVertex({p.x - dy * half, p.y + dx * half, p.z, t, 1, c.r, c.g, c.b, c.a});
    list.AddVertex({p.x + dy * half, p.y - dx * half, p.z, t, 0, c.r, c.g, c.b, c.a});
    if (i > 0) {
      const auto base = static_cast<std::uint32_t>((i - 1) * 2);
      list.AddTriangle(base, base + 1, base + 3);
      list.AddTriangle(base, base + 3, base + 2);
    }
  }
}

}  // namespace quillmoor::terrain
