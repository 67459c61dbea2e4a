#include "battle/flow/builders/turn_camera_adapter.h"

namespace quillmoor::level {
namespace {
class NullCamera final : public ITurnCamera {
 public:
  void ActivateCamera(InGameCameraType) override {}
  void ResetCamera(InGameCameraType) override {}
  void SetVirtualCameraFollowTarget(InGameCameraType, engine::Transform*) override {}
  void SetupTankViewpoint(engine::Vector3) override {}
  void SetupIntroViewport(InGameCameraType, engine::Vector3) override {}
  InGameCameraType CurrentTankCameraType() const override { return InGameCameraType::Vehicle_Main; }
  TurnCameraTuning Tuning() const override { return {}; }
  float ScreenAspectRatio() const override { return 0.0f; }
  std::optional<double> RemainingBlendSeconds() const override { return std::nullopt; }
  void ReturnAllWeaponCameras() override {}
};
}  // namespace
std::unique_ptr<ITurnCamera> MakeTurnCameraAdapter(CameraController&) { return std::make_unique<NullCamera>(); }
}  // namespace quillmoor::level
