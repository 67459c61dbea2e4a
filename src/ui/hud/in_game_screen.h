#pragma once
// "In_Game_Screen", the battle HUD: the one screen up for a whole battle. It is handed everything
// in one settings object, gives each widget its part in a fixed order, and reacts to two battle
// events: at a player action's start it shows the acting side's weapon bar and, for a vehicle
// that shows controls, the joystick, the aim stick and the booster buttons; at its end it hides
// them. The fire button requests a shot from the acting vehicle; the exit button (and the back key
// while it is offered) calls the settings' exit callback. Everything else is the widgets' own
// work: each follows the screen's show and hidden and subscribes to the battle by itself, before
// the screen does, so the widgets react to an event first.
//
// The read-outs (health bars, HP overlays, fuel, wind, turn timer, pointers, zone effects, shot
// callouts, commander portraits) are initialised by the screen in its fixed order; the wind view
// only when the battle has wind (otherwise its object stays off), the timer only in the competition.
//
// To show it over a battle: fill InGameScreenSettings from the level (MakeInGameScreenSettings)
// and IUiManager::ShowAsync<InGameScreen>("In_Game_Screen", …); hide it by the alias when the
// battle ends.
//
// Scene file type "InGameScreen": the item fields, "moveController", "aimController",
// "aimInfoOverlay", "fuelBarController", "pointersController", "perfectController",
// "screenAffectsController", "inventoryLoader", "hpInfoOverlayLayer", "boostersController",
// "playerCommanderPortraitLoader", "enemyCommanderPortraitLoader", "leftTeamHealthBar",
// "rightTeamHealthBar", "turnTimerController", "windPowerView", "exitButton", "cheatsHandler" (each
// optional).
// Main thread only.
//
// A player action that starts while a weapon bar is still up (its end was never raised) hides
// that bar first, logged, rather than throwing inside the battle hub's raise.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/level/level_flow_events.h"
#include "battle/level/wind_power_calculator.h"
#include "contracts/settings/enums.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "ui/hud/aim_controller.h"
#include "ui/hud/aim_info_overlay.h"
#include "ui/hud/cheats_handler.h"
#include "ui/hud/move_controller.h"
#include "ui/hud/screen_boosters.h"
#include "ui/hud/weapon_bar.h"
#include "ui/hud_views/battle_read_outs.h"
#include "ui/hud_views/commander_portrait.h"
#include "ui/hud_views/health_bars.h"
#include "ui/hud_views/perfect_presenter.h"
#include "ui/hud_views/pointers.h"
#include "ui/hud_views/screen_affects.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::weapons {
class IExternalAffectEvents;
}
namespace quillmoor::level {
class IBonusBoxEvents;
}

namespace quillmoor::ui {

// The shot rating's events for the callouts.
struct PerfectSettings {
  PerfectEventsSource PerfectEvents;
};

// The cameras the HP overlays place themselves with; a null updater: the game's.
struct HpInfoOverlaySettings {
  std::shared_ptr<engine::Camera> LevelMainCamera;
  std::shared_ptr<engine::Camera> UiCamera;
  std::shared_ptr<foundation::IUpdaterService> Updater;
};

class InGameScreenSettings : public IUiItemSettings {
 public:
  std::function<void()> OnShown;
  std::function<void()> OnMenuButtonClicked;
  std::function<void()> OnExitButtonClicked;
  settings::LevelType LevelType = settings::LevelType::None;
  teams::TeamManager* TeamManager = nullptr;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  weapons::IExternalAffectEvents* AffectEvents = nullptr;
  ui::PerfectSettings PerfectSettings;
  std::shared_ptr<engine::Camera> UiCamera;
  AimInfoOverlaySettings AimOverlaySettings;
  ui::HpInfoOverlaySettings HpOverlaySettings;
  ui::PointersSettings PointersSettings;
  // The heal box's collection, for both portraits.
  level::IBonusBoxEvents* BonusBoxEvents = nullptr;
  std::shared_ptr<ScreenBoostersSettings> BoostersSettings;
  std::shared_ptr<ui::WeaponsInventoryLoaderSettings> WeaponsInventoryLoaderSettings;
  ui::HealthBarSettings HealthBarSettings;
  bool ShouldShowExitButton = true;
  level::WindPowerCalculator* WindPowerCalculator = nullptr;
  // Present only in the competition.
  std::shared_ptr<ui::TurnTimerControllerSettings> TurnTimerControllerSettings;
  // Updates the fuel bar and pointers (null: the game's).
  std::shared_ptr<foundation::IUpdaterService> Updater;
};

class InGameScreen final : public UiItem<InGameScreenSettings> {
 public:
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  void Deinitialize() override;

  void ShowPlayerControls();
  void HidePlayerControls();
  void ShowInventory(teams::Team& team);
  void HideActiveInventory();

  BaseInventoryController* ActiveInventory() const noexcept { return active_inventory_; }
  MoveController* GetMoveController() const { return move_controller_.Get(); }
  AimController* GetAimController() const { return aim_controller_.Get(); }
  AimInfoOverlay* GetAimInfoOverlay() const { return aim_info_overlay_.Get(); }
  WeaponsInventoryLoader* GetInventoryLoader() const { return inventory_loader_.Get(); }
  ScreenBoostersController* GetBoostersController() const { return boosters_controller_.Get(); }
  FuelBarController* GetFuelBarController() const { return fuel_bar_controller_.Get(); }
  PointersController* GetPointersController() const { return pointers_controller_.Get(); }
  PerfectController* GetPerfectController() const { return perfect_controller_.Get(); }
  ScreenAffectsController* GetScreenAffectsController() const { return screen_affects_controller_.Get(); }
  HpInfoOverlayLayer* GetHpInfoOverlayLayer() const { return hp_info_overlay_layer_.Get(); }
  CommanderPortraitLoader* GetPlayerCommanderPortraitLoader() const { return player_commander_portrait_loader_.Get(); }
  CommanderPortraitLoader* GetEnemyCommanderPortraitLoader() const { return enemy_commander_portrait_loader_.Get(); }
  HealthBar* GetLeftTeamHealthBar() const { return left_team_health_bar_.Get(); }
  HealthBar* GetRightTeamHealthBar() const { return right_team_health_bar_.Get(); }
  TurnTimerController* GetTurnTimerController() const { return turn_timer_controller_.Get(); }
  WindPowerView* GetWindPowerView() const { return wind_power_view_.Get(); }
  engine::Button* GetExitButton() const { return exit_button_.Get(); }
  CheatsHandler* GetCheatsHandler() const { return cheats_handler_.Get(); }
  // Whether the screen still listens to the battle hub or the exit button (tests).
  bool HasSubscriptions() const noexcept { return subscribed_ || exit_listener_ != 0 || shoot_token_ != 0; }
  // The back key as the UI manager hands it over (tests).
  void PressBack() { HandleHardwareBackButtonClickedInternal(); }

  static void Describe(engine::ComponentType<InGameScreen>& type);

 protected:
  void OnShow() override;
  void OnShown() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  void HandlePlayerActionStarted(teams::Team& team, vehicles::VehicleEntity& entity);
  void HandlePlayerActionCompleted();
  void HandleShootClicked();
  void Unsubscribe();

  engine::Handle<MoveController> move_controller_;
  engine::Handle<AimController> aim_controller_;
  engine::Handle<AimInfoOverlay> aim_info_overlay_;
  engine::Handle<WeaponsInventoryLoader> inventory_loader_;
  engine::Handle<ScreenBoostersController> boosters_controller_;
  engine::Handle<FuelBarController> fuel_bar_controller_;
  engine::Handle<PointersController> pointers_controller_;
  engine::Handle<PerfectController> perfect_controller_;
  engine::Handle<ScreenAffectsController> screen_affects_controller_;
  engine::Handle<HpInfoOverlayLayer> hp_info_overlay_layer_;
  engine::Handle<CommanderPortraitLoader> player_commander_portrait_loader_;
  engine::Handle<CommanderPortraitLoader> enemy_commander_portrait_loader_;
  engine::Handle<HealthBar> left_team_health_bar_;
  engine::Handle<HealthBar> right_team_health_bar_;
  engine::Handle<TurnTimerController> turn_timer_controller_;
  engine::Handle<WindPowerView> wind_power_view_;
  engine::Handle<engine::Button> exit_button_;
  engine::Handle<CheatsHandler> cheats_handler_;
  bool has_wind_ = false;

  BaseInventoryController* active_inventory_ = nullptr;
  std::shared_ptr<BaseInventoryController> active_inventory_life_;
  int shoot_token_ = 0;
  int started_token_ = 0, completed_token_ = 0;
  int exit_listener_ = 0;
  bool subscribed_ = false;
};

}  // namespace quillmoor::ui
