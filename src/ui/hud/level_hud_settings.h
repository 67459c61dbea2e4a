#pragma once
// The battle screen's settings from a running level, as the battle's gameplay state fills them:
// the level's flow, affect and booster hubs, its team manager, camera, motion bounds and wind,
// and the game's booster stock and localization. The caller adds the callbacks (shown, exit).

#include <memory>

#include "settings/rewards/game_mode.h"
#include "ui/hud/in_game_screen.h"

namespace quillmoor::level {
class ILevel;
}

namespace quillmoor::ui {

// `levelType`: the level manager's current one (it picks the HP overlays' presentation).
std::shared_ptr<InGameScreenSettings> MakeInGameScreenSettings(const level::ILevel& level, settings::GameMode mode,
                                                               settings::LevelType levelType = settings::LevelType::Common);

}  // namespace quillmoor::ui
