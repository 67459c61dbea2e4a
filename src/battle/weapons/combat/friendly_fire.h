#pragma once
// The developer's friendly-fire switch: the saved "weapons_enable_friendly_fire" value (false
// unless set from the cheat menu), read through the saved-state service when it is running and
// straight from the saved store otherwise (headless tools, tests). Main thread only.

namespace quillmoor::weapons {

bool IsFriendlyFireEnabled();

}  // namespace quillmoor::weapons
