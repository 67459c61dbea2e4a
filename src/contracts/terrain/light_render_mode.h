#pragma once
// The terrain's lighting quality, named here too because the developer overrides (below the
// terrain) may force one.

namespace quillmoor::terrain {

enum class LightRenderMode { None = 0, Bump = 1, Flat = 2, Off = 3, Auto = 4 };

}  // namespace quillmoor::terrain
