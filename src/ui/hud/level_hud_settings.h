#pragma once
// The battle screen's settings from a running level, as the battle's gameplay state fills them:
// the level's flow, affect and booster hubs, its team manager, camera, motion bounds and wind,
// and the game's booster stock and localization. The caller adds the callbacks (shown, exit).

#include <functional>
#include <memory>
#include <string>

#include "settings/rewards/game_mode.h"
#include "ui/hud/in_game_screen.h"

namespace quillmoor::level {
class ILevel;
}
namespace quillmoor::teams {
class ITanksService;
class ICustomVehiclesService;
}  // namespace quillmoor::teams
namespace quillmoor::vehicles {
class IVehicleConfig;
}

namespace quillmoor::ui {

// The config whose name a health bar shows for a vehicle id: the garage's tank of that id, else the
// custom vehicle of it (forts, kamikaze units, custom tanks); null for neither. Either service may
// be missing; `customVehicles` is asked only when it also answers configs.
std::function<std::shared_ptr<const vehicles::IVehicleConfig>(const std::string&)> HealthBarVehicleConfigLookup(
    std::shared_ptr<teams::ITanksService> tanks, std::shared_ptr<teams::ICustomVehiclesService> customVehicles);

// `levelType`: the level manager's current one (it picks the HP overlays' presentation).
std::shared_ptr<InGameScreenSettings> MakeInGameScreenSettings(const level::ILevel& level, settings::GameMode mode,
                                                               settings::LevelType levelType = settings::LevelType::Common);

}  // namespace quillmoor::ui
