#pragma once
// The preview kind a weapon asks for (its main motion's), shared with the weapons.

#include <string>

#include "battle/weapons/core/motion_interface.h"

namespace quillmoor::vehicles {

using weapons::TrajectoryViewType;

// The member's name ("Dotty"); the number's text for a value outside the enumeration.
std::string TrajectoryViewTypeName(TrajectoryViewType type);

}  // namespace quillmoor::vehicles
