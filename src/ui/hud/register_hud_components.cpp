/*
 * Binds the battle screen's component classes to the names that scene files use for them. The
 * strings are part of the scene format: a class can be renamed freely, but changing its string
 * breaks scenes that use the old one.
 */
#include "ui/hud/register_hud_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "ui/hud/aim_controller.h"
#include "ui/hud/aim_info_overlay.h"
#include "ui/hud/booster_purchase_popup.h"
#include "ui/hud/cheats_handler.h"
#include "ui/hud/hud_key_shortcuts.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/inventory_cells.h"
#include "ui/hud/screen_boosters.h"
#include "ui/hud/inventory_variants.h"
#include "ui/hud/move_controller.h"
#include "ui/hud_views/register_hud_views.h"

namespace quillmoor::ui {

void RegisterHudComponents() {
  using engine::ComponentRegistry;
  // The screen holds the views.
  RegisterHudViewComponents();
  // The joystick's targetEventTrigger field refers to this engine type, so a scene with a joystick
  // needs it registered too.
  ComponentRegistry::Register<engine::EventTrigger>("EventTrigger");
  ComponentRegistry::Register<engine::Slider>("Slider");
  ComponentRegistry::Register<AimController>("AimController");
  // The joystick and MoveController are separate scene components, linked through MoveController's
  // joystickController field, so each needs its own entry.
  ComponentRegistry::Register<MotionJoystickController>("MotionJoystickController");
  ComponentRegistry::Register<MoveController>("MoveController");
  ComponentRegistry::Register<AimInfoOverlay>("AimInfoOverlay");
  ComponentRegistry::Register<CellAnimatorController>("CellAnimatorController");
  ComponentRegistry::Register<CellHideStateBehaviour>("CellHideStateBehaviour");
  ComponentRegistry::Register<CooldownCell>("CooldownCell");
  ComponentRegistry::Register<StaticCell>("StaticCell");
  ComponentRegistry::Register<BoxWeaponsController>("BoxWeaponsController");
  ComponentRegistry::Register<InventoryScaleFitter>("InventoryScaleFitter");
  ComponentRegistry::Register<CooldownInventoryController>("CooldownInventoryController");
  ComponentRegistry::Register<StaticInventoryController>("StaticInventoryController");
  ComponentRegistry::Register<WeaponsInventoryLoader>("WeaponsInventoryLoader");
  // The boosterButtons field of ScreenBoostersController refers to components of this type, so the
  // booster row depends on both entries.
  ComponentRegistry::Register<BoosterButton>("BoosterButton");
  ComponentRegistry::Register<ScreenBoostersController>("ScreenBoostersController");
  ComponentRegistry::Register<BoosterPurchasePopup>("BoosterPurchasePopup");
  ComponentRegistry::Register<CheatsHandler>("CheatsHandler");
  ComponentRegistry::Register<InGameScreen>("InGameScreen");
  ComponentRegistry::Register<HudKeyShortcuts>("HudKeyShortcuts");
}

}  // namespace quillmoor::ui
