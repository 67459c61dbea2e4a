#pragma once
// The record of the last plan's candidate places and target point, for an editor view; the game
// only records. Main thread only.

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace quillmoor::vehicles {

struct GizmoConfig {
  engine::Color color;
  engine::Vector3 position;
  float size = 0;
  float weight = 0;
};

class AiGizmosDrawer {
 public:
  float weightLabelShift = -2.0f;

  void Initialize() { gizmos_.emplace(); }
  void AddGizmo(engine::Color color, engine::Vector3 position, float size, float weight) {
    if (gizmos_) gizmos_->push_back({color, position, size, weight});
  }
  void SetTargetPointGizmo(engine::Color color, engine::Vector3 position, float size, float weight) {
    target_point_ = GizmoConfig{color, position, size, weight};
  }
  void ResetGizmos() {
    if (gizmos_) gizmos_->clear();
    target_point_.reset();
  }
  void Deinitialize() {
    ResetGizmos();
    gizmos_.reset();
  }
  const std::vector<GizmoConfig>& Gizmos() const {
    static const std::vector<GizmoConfig> none;
    return gizmos_ ? *gizmos_ : none;
  }
  const std::optional<GizmoConfig>& TargetPoint() const noexcept { return target_point_; }

 private:
  std::optional<std::vector<GizmoConfig>> gizmos_;
  std::optional<GizmoConfig> target_point_;
};

}  // namespace quillmoor::vehicles
