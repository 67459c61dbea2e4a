#pragma once
// The battle weapon bar: the row of weapon cells with the fire button. The loader builds one bar
// for each side whose acting vehicle shows player controls, of the kind its config's inventory
// type names, from that vehicle's inventory; a bar lists the common weapons and, in a second row,
// the box weapons (with one empty-slot placeholder while none is held), marks the selected weapon,
// selects through the inventory when a cell is tapped and reports fire taps. It owns no weapons:
// the vehicle's inventory holds the lists, the selection and the cooldowns, the bar mirrors them.
// Bars, cells and placeholders are created from prototypes inside the screen's template (cells
// and placeholders through the "GameplayPool").
//
// A side without a bar when its acting vehicle shows controls (none at build time, or its last
// wave switch had none) gets one at that side's next TryUpdateActingEntity.
//
// Scene file types "WeaponsInventoryLoader": "inventoryControllers" ([{"type": number, "root":
// RectTransform ref, "controller": BaseInventoryController ref}]); every bar: "cellTemplate",
// "currentCellsRoot", "boxCellsRoot", "boxWeaponsController", "shootButton";
// "BoxWeaponsController": "availableBoxCellTemplate" (object ref), "boxCellsRoot";
// "InventoryScaleFitter": "target", "fitScaleDuration". Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/callback_list.h"
#include "foundation/localization/i_localization_service.h"
#include "framework/pools/pool.h"
#include "settings/rewards/game_mode.h"
#include "ui/hud/inventory_cells.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::teams {
class Team;
class TeamManager;
}  // namespace quillmoor::teams

namespace quillmoor::ui {

// What the battle's figures collect of the weapon bar: every tap on a cell (a switch counts only
// when the weapon differs from the last one given).
class IWeaponCollectData {
 public:
  virtual ~IWeaponCollectData() = default;
  virtual void IncreaseWeaponSwitchedCount(const std::string& weaponId) = 0;
};

struct GuiInventorySettings {
  vehicles::VehicleEntity* ActingVehicleEntity = nullptr;
  engine::Handle<vehicles::BaseWeaponsInventory> WeaponsInventory;
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
  engine::Handle<vehicles::VehicleController> Controller;
  IWeaponCollectData* DataCollectorService = nullptr;
  settings::GameMode GameMode = settings::GameMode::Common;
};

class WeaponsInventoryLoaderSettings {
 public:
  WeaponsInventoryLoaderSettings(settings::GameMode gameMode, teams::TeamManager* teamManager,
                                 std::shared_ptr<foundation::ILocalizationService> localizationService,
                                 IWeaponCollectData* dataCollectorService)
      : GameMode(gameMode),
        TeamManager(teamManager),
        LocalizationService(std::move(localizationService)),
        DataCollectorService(dataCollectorService) {}

  settings::GameMode GameMode;
  teams::TeamManager* TeamManager;
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
  IWeaponCollectData* DataCollectorService;

  // A new list of the manager's sides on every read.
  std::vector<teams::Team*> Teams() const;
  GuiInventorySettings GetInventorySettings(vehicles::VehicleEntity& actingVehicleEntity) const;
};

// Fills the box row with empty-slot placeholders up to the one slot.
class BoxWeaponsController : public engine::Component {
 public:
  static constexpr int MaxAvailableBoxCellsCount = 1;

  void Initialize(int createdBoxCellsCount, std::shared_ptr<framework::Pool> pool);
  void SetUsedCellsCount(int count);
  void Deinitialize();
  int PlaceholderCount() const noexcept { return static_cast<int>(placeholders_.size()); }

  static void Describe(engine::ComponentType<BoxWeaponsController>& type);

 private:
  void CreatePlaceholder();

  engine::Handle<engine::GameObject> available_box_cell_template_;
  engine::Handle<engine::RectTransform> box_cells_root_;
  std::vector<std::shared_ptr<engine::GameObject>> placeholders_;
  std::shared_ptr<framework::Pool> pool_;
};

// Shrinks its target uniformly (animated) until it fits the fitter's own width; a target that
// fits, or one without width, stays at scale 1.
class InventoryScaleFitter : public engine::Component {
 public:
  bool IsDirty = false;

  static engine::Vector2 CalculateScale(float currentWidth, float targetWidth);
  void Refresh();
  void Deinitialize();
  engine::RectTransform* Target() const { return target_.Get(); }

  static void Describe(engine::ComponentType<InventoryScaleFitter>& type);

 protected:
  void FixedUpdate() override;

 private:
  engine::Handle<engine::RectTransform> target_;
  float fit_scale_duration_ = 0.2f;
};

class BaseInventoryController : public engine::Component {
 public:
  foundation::CallbackList<> OnShootButtonClicked;
  foundation::CallbackList<const vehicles::InventoryWeaponPtr&> OnWeaponSelected;

  bool IsVisible() const;
  void SetIsVisible(bool visible);
  vehicles::VehicleEntity* CurrentActingEntity() const noexcept {
    return has_settings_ ? settings_.ActingVehicleEntity : nullptr;
  }
  void SetIsShootingEnabled(bool enabled) { enabled ? EnableShooting() : DisableShooting(); }

  virtual void Initialize(GuiInventorySettings settings);
  virtual void Deinitialize();
  virtual void OnShow();
  virtual void OnHidden();
  virtual void AddBoxWeapons(const vehicles::InventoryWeaponList& weapons);
  virtual void ChangeBoxWeapons(const vehicles::InventoryWeaponList& weapons);
  virtual void RemoveBoxWeapons(const vehicles::InventoryWeaponList& weapons);
  virtual void EnableShooting();
  virtual void DisableShooting();
  virtual void HandleWeaponSelection(const vehicles::InventoryWeaponPtr& selectedWeapon);

  const std::vector<std::shared_ptr<BaseInventoryCell>>& CreatedCurrentCells() const noexcept { return current_cells_; }
  const std::vector<std::shared_ptr<BaseInventoryCell>>& CreatedBoxCells() const noexcept { return box_cells_; }
  BaseInventoryCell* SelectedCell() const noexcept { return selected_cell_.get(); }
  vehicles::BaseWeaponsInventory* CurrentTankInventory() const { return settings_.WeaponsInventory.Get(); }
  engine::Button* ShootButton() const { return shoot_button_.Get(); }
  BoxWeaponsController* BoxWeapons() const { return box_weapons_controller_.Get(); }
  engine::RectTransform* BoxCellsRoot() const { return box_cells_root_.Get(); }
  bool IsShown() const noexcept { return shown_; }

 protected:
  template <class T>
  static void DescribeBar(engine::ComponentType<T>& type) {
    type.Field("cellTemplate", &BaseInventoryController::cell_template_)
        .Field("currentCellsRoot", &BaseInventoryController::current_cells_root_)
        .Field("boxCellsRoot", &BaseInventoryController::box_cells_root_)
        .Field("boxWeaponsController", &BaseInventoryController::box_weapons_controller_)
        .Field("shootButton", &BaseInventoryController::shoot_button_);
  }
  const GuiInventorySettings& CurrentSettings() const noexcept { return settings_; }
  // Drops box cells whose weapon is no longer in the inventory's box list.
  void DropSpentBoxCells();

 private:
  std::shared_ptr<BaseInventoryCell> CreateCell(const vehicles::InventoryWeaponPtr& weapon, engine::RectTransform* root);
  void DestroyCell(const std::shared_ptr<BaseInventoryCell>& cell);
  void AddCells(const vehicles::InventoryWeaponList& weapons, std::vector<std::shared_ptr<BaseInventoryCell>>& row,
                engine::RectTransform* root);
  void SetSelectedCell();
  void AutoSelect(BaseInventoryCell& cell);
  void HandleCellClicked(BaseInventoryCell& cell);
  void RefreshPlaceholders();

  engine::Handle<BaseInventoryCell> cell_template_;
  engine::Handle<engine::RectTransform> current_cells_root_;
  engine::Handle<engine::RectTransform> box_cells_root_;
  engine::Handle<BoxWeaponsController> box_weapons_controller_;
  engine::Handle<engine::Button> shoot_button_;

  GuiInventorySettings settings_;
  bool has_settings_ = false;
  bool should_auto_select_cell_ = false;
  bool shown_ = false;
  std::vector<std::shared_ptr<BaseInventoryCell>> current_cells_;
  std::vector<std::shared_ptr<BaseInventoryCell>> box_cells_;
  std::map<const BaseInventoryCell*, int> click_tokens_;
  std::shared_ptr<BaseInventoryCell> selected_cell_;
  int selected_animator_token_ = 0;
  int added_token_ = 0, changed_token_ = 0, removed_token_ = 0;
  int weapon_selected_token_ = 0;
  int move_started_token_ = 0, move_finished_token_ = 0;
  int shoot_listener_ = 0;
};

struct InventoryControllerByType {
  vehicles::InventoryType type = vehicles::InventoryType::None;
  engine::Handle<engine::RectTransform> root;
  engine::Handle<BaseInventoryController> controller;
};

class WeaponsInventoryLoader : public engine::Component, public IUiHiddenable {
 public:
  void Initialize(std::shared_ptr<WeaponsInventoryLoaderSettings> settings);
  bool ShouldShowInventoryForTeam(const teams::Team& team) const;
  // Null when the side has no bar.
  BaseInventoryController* GetInventoryController(const teams::Team& team) const;
  void TryUpdateActingEntity(teams::Team& team);
  void UpdateActingEntityInventory(teams::Team& team);
  void OnHidden() override;
  bool ContainsDuplicates() const;
  std::size_t CreatedCount() const noexcept { return created_.size(); }

  std::vector<InventoryControllerByType>& InventoryControllers() noexcept { return inventory_controllers_; }
  static void Describe(engine::ComponentType<WeaponsInventoryLoader>& type);

 private:
  void CreateInventory(teams::Team& team);
  void SwitchInventory(teams::Team& team);
  void DestroyInventory(const std::string& alias);

  std::vector<InventoryControllerByType> inventory_controllers_;
  std::shared_ptr<WeaponsInventoryLoaderSettings> settings_;
  std::map<std::string, std::shared_ptr<BaseInventoryController>> created_;
  std::map<teams::Team*, int> wave_tokens_;
};

}  // namespace quillmoor::ui

namespace quillmoor::engine {

// {"type": number, "root": ref, "controller": ref}.
template <>
struct FieldCodec<ui::InventoryControllerByType> {
  static void Read(const nlohmann::json& json, ui::InventoryControllerByType& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    if (auto found = json.find("type"); found != json.end()) {
      std::int32_t type = 0;
      FieldCodec<std::int32_t>::Read(*found, type, context);
      if (type < 0 || type > 2) context.Fail("type out of range [0, 2]");
      value.type = static_cast<vehicles::InventoryType>(type);
    }
    if (auto found = json.find("root"); found != json.end()) FieldCodec<Handle<RectTransform>>::Read(*found, value.root, context);
    if (auto found = json.find("controller"); found != json.end())
      FieldCodec<Handle<ui::BaseInventoryController>>::Read(*found, value.controller, context);
  }
  static void Write(nlohmann::json& json, const ui::InventoryControllerByType& value, WriteContext& context) {
    json = nlohmann::json::object();
    json["type"] = static_cast<std::int32_t>(value.type);
    FieldCodec<Handle<RectTransform>>::Write(json["root"], value.root, context);
    FieldCodec<Handle<ui::BaseInventoryController>>::Write(json["controller"], value.controller, context);
  }
  static void Remap(ui::InventoryControllerByType& value, const CloneContext& context) {
    FieldCodec<Handle<RectTransform>>::Remap(value.root, context);
    FieldCodec<Handle<ui::BaseInventoryController>>::Remap(value.controller, context);
  }
};

}  // namespace quillmoor::engine
