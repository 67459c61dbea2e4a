#pragma once
// Registers the motion component types ("ArcMotion", "StraightMotion", "ShiftedArcMotion",
// "BackflipMotion") with the component registry so weapon templates can name them. Call once at
// start-up, before any weapon template is loaded; calling again is harmless.

namespace quillmoor::weapons {

void RegisterMotionComponents();

}  // namespace quillmoor::weapons
