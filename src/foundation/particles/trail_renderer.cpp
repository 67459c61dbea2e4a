/*
 * Records the positions an object passes through and forgets them once they are older than time_.
 */
#include "foundation/particles/trail_renderer.h"

#include "engine/core/time.h"

namespace quillmoor::foundation {

void TrailRenderer::Describe(engine::ComponentType<TrailRenderer>& type) {
  type.Field("emitting", &TrailRenderer::emitting_)
      .Field("widthMultiplier", &TrailRenderer::width_multiplier_)
      .Field("minVertexDistance", &TrailRenderer::min_vertex_distance_)
      .Field("time", &TrailRenderer::time_)
      .Field("sortingLayer", &TrailRenderer::sorting_layer_)
      .Field("sortingOrder", &TrailRenderer::sorting_order_);
}

void TrailRenderer::LateUpdate() {
  const double now = engine::Time::GetTime();
  // Runs before the emitting check, so a stopped trail still fades out. With 0.5 seconds, a point
  // from 1.0 is gone at 1.6.
  std::erase_if(points_, [&](const Point& point) { return now - point.time > time_; });
  if (!emitting_) return;
  const engine::Vector3 position = GetTransform().GetPosition();
  if (!points_.empty()) {
    const engine::Vector3 step = position - points_.back().position;
    // Squares are compared to avoid a root: at 0.1, a step of 0.05 gives 0.0025 < 0.01 and is
    // skipped. Slow movement adds up, as the last stored point stays the reference.
    if (step.x * step.x + step.y * step.y + step.z * step.z < min_vertex_distance_ * min_vertex_distance_) return;
  }
  points_.push_back({position, now});
}

}  // namespace quillmoor::foundation
