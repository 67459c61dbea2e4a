#pragma once
// The lighting quality and the process-wide values that choose it.
//
// The requested mode (default Auto) and the automatic mode (default Bump) survive from battle
// to battle. While the requested mode is Auto the effective mode is the automatic one, which
// only steps down (Bump → Flat → Off) within a battle; requesting Auto again brings it back to
// Bump. Main thread only.

#include <optional>

#include "contracts/terrain/light_render_mode.h"

namespace quillmoor::terrain {

class LightRenderModes {
 public:
  static LightRenderMode Requested() noexcept;
  static LightRenderMode Automatic() noexcept;
  // Auto while Auto is requested gives the automatic mode; any other request is itself.
  static LightRenderMode Effective() noexcept;
  static void SetRequested(LightRenderMode mode) noexcept;
  static void SetAutomatic(LightRenderMode mode) noexcept;

  // Back to the defaults (Auto, Bump); for tests.
  static void Reset() noexcept;
};

}  // namespace quillmoor::terrain
