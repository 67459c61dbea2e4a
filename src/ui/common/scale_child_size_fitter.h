#pragma once
// Scales one child so that its height fits the target area (only vertical fitting is used).
//
// Scene file type "ScaleChildSizeFitter", fields: "targetTransform" (when not set, its own
// rectangle), "transformToFit", "fitType" (0 None, 1 Horizontal, 2 Vertical), "scaleDownOnly",
// "forceRebuildLayoutToFit". The child's local scale at creation is the default scale.

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::ui {

enum class FitType { None = 0, Horizontal = 1, Vertical = 2 };

std::string ToString(FitType type);

class ScaleChildSizeFitter : public engine::Component {
 public:
  // Throws UiException "Fit type '<name>' is invalid" for anything but Vertical. A target or child
  // of zero height leaves the child at its default scale.
  void FitChild();
  // Authoring steps.
  void ResetChildScale();

  void SetFitType(FitType type) noexcept { fit_type_ = type; }
  void SetScaleDownOnly(bool value) noexcept { scale_down_only_ = value; }
  engine::Vector3 GetDefaultScale() const noexcept { return default_scale_; }

  static void Describe(engine::ComponentType<ScaleChildSizeFitter>& type);

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::RectTransform> target_transform_;
  engine::Handle<engine::RectTransform> transform_to_fit_;
  FitType fit_type_ = FitType::None;
  bool scale_down_only_ = false;
  bool force_rebuild_layout_to_fit_ = false;
  engine::Vector3 default_scale_{1, 1, 1};
};

}  // namespace quillmoor::ui
