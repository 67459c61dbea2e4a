#pragma once
// The developer's background colour of the battle camera: its value lives in the overrides
// registry (unset in normal play); setting it here also tells a running battle camera, which
// applies it at once.

#include <optional>

#include "engine/core/math.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::level {

class CameraDevOverrides {
 public:
  static const std::optional<engine::Color>& InGameCameraColor() {
    return foundation::OverrideDevContentProperties::InGameCameraColor();
  }
  static void SetInGameCameraColor(std::optional<engine::Color> color) {
    foundation::OverrideDevContentProperties::InGameCameraColor() = color;
    OnInGameCameraColorChanged().Invoke();
  }
  static framework::MulticastEvent<>& OnInGameCameraColorChanged() {
    static framework::MulticastEvent<> changed;
    return changed;
  }
};

}  // namespace quillmoor::level
