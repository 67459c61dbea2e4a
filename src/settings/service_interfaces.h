#pragma once
// The settings and saved-state services that the game-service facade hands out; their
// implementations add the operations.

#include "engine/core/type_id.h"
#include "settings/remote/remote_loading_service.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service_interface.h"

