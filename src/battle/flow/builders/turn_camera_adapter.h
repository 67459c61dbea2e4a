#pragma once
// The turn states' view of the level's CameraController.

#include <memory>

#include "battle/flow/states/turn_camera.h"

namespace quillmoor::level {

class CameraController;

// Borrows the controller, which must outlive the adapter.
std::unique_ptr<ITurnCamera> MakeTurnCameraAdapter(CameraController& cameraController);

}  // namespace quillmoor::level
