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
// The read-out widgets (bars, wind, timer, pointers, effects, callouts, portraits) take the
// settings through IInGameScreenWidget, in the order of the "views" list, after the controls.
//
// To show it over a battle: fill InGameScreenSettings from the level (its flow hub, team manager,
// booster hub, camera, motion bounds) and IUiManager::ShowAsync<InGameScreen>("In_Game_Screen", …);
// hide it by the alias when the battle ends.
//
// Scene file type "InGameScreen": the item fields, "moveController", "aimController",
// "aimInfoOverlay", "inventoryLoader", "boostersController", "exitButton", "windPowerView" (the
// wind read-out's object), "cheatsHandler", "views" (IInGameScreenWidget refs). Main thread only.
//
// A player action that starts while a weapon bar is still up (its end was never raised) hides
// that bar first, logged, rather than throwing inside the battle hub's raise; ShowInventory
// called directly still refuses with GuiInventoryException.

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
#include "ui/manager/ui_base_item.h"

namespace quillmoor::weapons {
class IExternalAffectEvents;
}

namespace quillmoor::ui {

class InGameScreenSettings : public IUiItemSettings {
 public:
  std::function<void()> OnShown;
  std::function<void()> OnMenuButtonClicked;
  std::function<void()> OnExitButtonClicked;
  settings::LevelType LevelType = settings::LevelType::None;
  teams::TeamManager* TeamManager = nullptr;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  weapons::IExternalAffectEvents* AffectEvents = nullptr;
  std::shared_ptr<engine::Camera> UiCamera;
  AimInfoOverlaySettings AimOverlaySettings;
  std::shared_ptr<ScreenBoostersSettings> BoostersSettings;
  std::shared_ptr<ui::WeaponsInventoryLoaderSettings> WeaponsInventoryLoaderSettings;
  bool ShouldShowExitButton = true;
  const level::WindPowerCalculator* WindPowerCalculator = nullptr;
};

// A read-out widget of the screen: initialised with the settings in the screen's order and
// deinitialised with the screen.
class IInGameScreenWidget {
 public:
  virtual ~IInGameScreenWidget() = default;
  virtual void InitializeWidget(const InGameScreenSettings& settings, engine::RectTransform& screenRect) = 0;
  virtual void DeinitializeWidget() {}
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
  engine::Handle<engine::Button> exit_button_;
  engine::Handle<engine::GameObject> wind_power_view_;
  engine::Handle<CheatsHandler> cheats_handler_;
  std::vector<std::shared_ptr<engine::Component>> views_;

  BaseInventoryController* active_inventory_ = nullptr;
  std::shared_ptr<BaseInventoryController> active_inventory_life_;
  int shoot_token_ = 0;
  int started_token_ = 0, completed_token_ = 0;
  int exit_listener_ = 0;
  bool subscribed_ = false;
};

}  // namespace quillmoor::ui
