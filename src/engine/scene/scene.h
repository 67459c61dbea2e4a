#pragma once
// The scene module in one include.

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/scene/vector.h"
#include "engine/scene/wired_event.h"
