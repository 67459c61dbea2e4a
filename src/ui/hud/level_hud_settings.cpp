#include "ui/hud/level_hud_settings.h"

#include "battle/flow/levels/level.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::ui {

std::shared_ptr<InGameScreenSettings> MakeInGameScreenSettings(const level::ILevel& level, settings::GameMode mode) {
  auto settings = std::make_shared<InGameScreenSettings>();
  settings->TeamManager = level.GetTeamManager();
  settings->LevelFlowEvents = level.GetLevelFlowEvents();
  settings->AffectEvents = level.AffectEvents();
  settings->WindPowerCalculator = level.GetWindPowerCalculator();
  if (auto* camera = level.MainCamera())
    settings->AimOverlaySettings.LevelMainCamera = std::dynamic_pointer_cast<engine::Camera>(camera->shared_from_this());
  if (auto* terrain = level.Terrain(); terrain != nullptr && terrain->BoundsHolder() != nullptr)
    settings->AimOverlaySettings.TankMotionBounds = terrain->BoundsHolder()->MotionBounds();
  if (auto uiManager = foundation::CachedServices::UiManager()) settings->UiCamera = uiManager->UiCamera();
  settings->AimOverlaySettings.UiCamera = settings->UiCamera;
  settings->BoostersSettings =
      std::make_shared<ScreenBoostersSettings>(level.BoosterEvents(), foundation::CachedServices::BoostersProgressService());
  settings->WeaponsInventoryLoaderSettings = std::make_shared<WeaponsInventoryLoaderSettings>(
      mode, level.GetTeamManager(), foundation::CachedServices::Localization(), nullptr);
  return settings;
}

}  // namespace quillmoor::ui
