/*
 * Gathers what the battle screen needs into one InGameScreenSettings: event hubs and battle
 * objects come from the level, shared services from CachedServices. A missing camera, terrain,
 * team or UI manager leaves its fields at their defaults and the rest is still filled. The main
 * camera and the UI camera are resolved once and then handed to the aim overlay, the HP overlay
 * and the pointers, so all three work with the same pair. Health bars get lookup functions rather
 * than values, so configs, texts and ranks are fetched when asked for.
 */
#include "ui/hud/level_hud_settings.h"

#include "battle/flow/levels/level.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "contracts/teams/service_interfaces.h"
#include "contracts/meta/rank_config.h"
#include "contracts/meta/service_interfaces.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/services/cached_services.h"
#include "teams/team_manager.h"

namespace quillmoor::ui {

std::function<std::shared_ptr<const vehicles::IVehicleConfig>(const std::string&)> HealthBarVehicleConfigLookup(
    std::shared_ptr<teams::ITanksService> tanks, std::shared_ptr<teams::ICustomVehiclesService> customVehicles) {
  return [tanks = std::move(tanks), customVehicles = std::move(customVehicles)](
             const std::string& id) -> std::shared_ptr<const vehicles::IVehicleConfig> {
    if (tanks)
      if (auto tank = tanks->GetTankConfig(id)) return tank;
    // The cast yields null both for a missing service and for one that does not implement
    // IVehiclesService, so one test covers both cases. A raw pointer is enough here because the
    // captured shared_ptr keeps the object alive during the call.
    if (auto* configs = dynamic_cast<vehicles::IVehiclesService*>(customVehicles.get())) return configs->GetConfig(id);
    return nullptr;
  };
}

std::shared_ptr<InGameScreenSettings> MakeInGameScreenSettings(const level::ILevel& level, settings::GameMode mode,
                                                               settings::LevelType levelType) {
  auto settings = std::make_shared<InGameScreenSettings>();
  settings->LevelType = levelType;
  settings->TeamManager = level.GetTeamManager();
  settings->LevelFlowEvents = level.GetLevelFlowEvents();
  settings->AffectEvents = level.AffectEvents();
  settings->WindPowerCalculator = level.GetWindPowerCalculator();
  settings->BonusBoxEvents = level.BonusBoxEvents();
  // Without a perfect hub these settings keep their default. Each source must name the subscribe
  // and unsubscribe methods of the same event.
  if (auto* perfect = level.PerfectEvents())
    settings->PerfectSettings.PerfectEvents = {
        EventSource<const std::string&>::Of(*perfect, &level::IReadOnlyPerfectEvents::SubscribeOnPerfectCreated,
                                            &level::IReadOnlyPerfectEvents::UnsubscribeOnPerfectCreated),
        EventSource<int>::Of(*perfect, &level::IReadOnlyPerfectEvents::SubscribeOnComboPerfectCreated,
                             &level::IReadOnlyPerfectEvents::UnsubscribeOnComboPerfectCreated)};
  // The level hands out a plain pointer, so shared ownership is recovered through
  // shared_from_this; the result stays null when there is no camera.
  std::shared_ptr<engine::Camera> mainCamera;
  if (auto* camera = level.MainCamera())
    mainCamera = std::dynamic_pointer_cast<engine::Camera>(camera->shared_from_this());
  settings->AimOverlaySettings.LevelMainCamera = mainCamera;
  if (auto* terrain = level.Terrain(); terrain != nullptr && terrain->BoundsHolder() != nullptr)
    settings->AimOverlaySettings.TankMotionBounds = terrain->BoundsHolder()->MotionBounds();
  // Has to come before the overlays and pointers below, which copy settings->UiCamera as it stands
  // at that moment.
  if (auto uiManager = foundation::CachedServices::UiManager()) settings->UiCamera = uiManager->UiCamera();
  settings->AimOverlaySettings.UiCamera = settings->UiCamera;
  settings->HpOverlaySettings.LevelMainCamera = mainCamera;
  settings->HpOverlaySettings.UiCamera = settings->UiCamera;
  // Each side's acting vehicle at the battle's start.
  settings->PointersSettings.LevelMainCamera = mainCamera.get();
  settings->PointersSettings.UiCamera = settings->UiCamera.get();
  // The team list is checked before either side is asked for. A side without an entity or
  // controller adds nothing, so its vehicle list can stay empty.
  if (auto* teams = level.GetTeamManager(); teams != nullptr && !teams->Teams().empty()) {
    if (auto* left = teams->LeftTeamEntity(); left != nullptr && left->Controller() != nullptr)
      settings->PointersSettings.LeftVehicles.push_back(left->Controller());
    if (auto* right = teams->RightTeamEntity(); right != nullptr && right->Controller() != nullptr)
      settings->PointersSettings.RightVehicles.push_back(right->Controller());
  }
  auto localization = foundation::CachedServices::Localization();
  settings->HealthBarSettings.GetVehicleConfig = HealthBarVehicleConfigLookup(
      foundation::CachedServices::Tanks(), foundation::CachedServices::CustomVehicles());
  if (localization)
    settings->HealthBarSettings.GetTextForKey = [localization](const std::string& key) {
      return localization->GetTextForKey(key);
    };
  settings->HealthBarSettings.LocalizationService = localization;
  // The lambda shares ownership of the service and converts its config to a RankBadge on each
  // call; with no service GetRankConfig is left unset.
  if (auto progression = foundation::CachedServices::ProgressionService())
    settings->HealthBarSettings.GetRankConfig = [progression](int rank) {
      const meta::RankConfig& config = progression->GetRankConfig(rank);
      return RankBadge{config.id, config.rankAssetLink, config.localizationNameKey};
    };
  // PurchaseServices is left at its defaults, so the purchase popup takes its services from
  // CachedServices.
  settings->BoostersSettings =
      std::make_shared<ScreenBoostersSettings>(level.BoosterEvents(), foundation::CachedServices::BoostersProgressService());
  settings->WeaponsInventoryLoaderSettings = std::make_shared<WeaponsInventoryLoaderSettings>(
      mode, level.GetTeamManager(), foundation::CachedServices::Localization(), nullptr);
  return settings;
}

}  // namespace quillmoor::ui
