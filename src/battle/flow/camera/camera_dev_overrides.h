#pragma once
// What a developer may force on the battle camera: the output camera's background colour.
// Held in memory only and set only by the developer tools in code; unset in normal play.

#include <optional>

#include "engine/core/math.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::level {

struct CameraDevOverrides {
  std::optional<engine::Color> InGameCameraColor;
  // Raised by SetInGameCameraColor; a running battle camera applies the colour at once.
  framework::MulticastEvent<> OnInGameCameraColorChanged;

  void SetInGameCameraColor(std::optional<engine::Color> color) {
    InGameCameraColor = color;
    OnInGameCameraColorChanged.Invoke();
  }

  static CameraDevOverrides& Current() {
    static CameraDevOverrides current;
    return current;
  }
  // Unset again (tests, the developer menu's reset); listeners stay.
  static void Reset() { Current().InGameCameraColor.reset(); }
};

}  // namespace quillmoor::level
