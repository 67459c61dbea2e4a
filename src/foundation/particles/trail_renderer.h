#pragma once
// A trail behind a moving effect, as far as effects use it: emitting on or off, clearing,
// width multiplier and minimum vertex distance. It keeps the points it was moved through
// while emitting (drawing is left to the renderer module). Scene file type "TrailRenderer",
// fields "emitting", "widthMultiplier", "minVertexDistance", "time", "sortingLayer",
// "sortingOrder". Main thread only.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {

class TrailRenderer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TrailRenderer>& type);

  bool IsEmitting() const noexcept { return emitting_; }
  void SetEmitting(bool emitting) noexcept { emitting_ = emitting; }
  void Clear() { points_.clear(); }
  float GetWidthMultiplier() const noexcept { return width_multiplier_; }
  void SetWidthMultiplier(float value) noexcept { width_multiplier_ = value; }
  float GetMinVertexDistance() const noexcept { return min_vertex_distance_; }
  void SetMinVertexDistance(float value) noexcept { min_vertex_distance_ = value; }
  int GetPositionCount() const noexcept { return static_cast<int>(points_.size()); }
  const std::string& GetSortingLayerName() const noexcept { return sorting_layer_; }
  void SetSortingLayerName(std::string name) { sorting_layer_ = std::move(name); }
  int GetSortingOrder() const noexcept { return sorting_order_; }
  void SetSortingOrder(int order) noexcept { sorting_order_ = order; }

 protected:
  void LateUpdate() override;

 private:
  struct Point {
    engine::Vector3 position;
    double time = 0;
  };
  std::vector<Point> points_;
  bool emitting_ = true;
  float width_multiplier_ = 1.0f;
  float min_vertex_distance_ = 0.1f;
  float time_ = 0.5f;  // seconds a point stays
  std::string sorting_layer_ = "Default";
  int sorting_order_ = 0;
};

}  // namespace quillmoor::foundation
