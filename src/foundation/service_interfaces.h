#pragma once
// Foundation services that the game-service facade hands out before their subsystems build them
// out; each implementation adds its operations here.

#include "engine/core/type_id.h"
#include "foundation/assets/i_assets_loader.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/touch/i_touch_service.h"

namespace quillmoor::foundation {}  // namespace quillmoor::foundation
