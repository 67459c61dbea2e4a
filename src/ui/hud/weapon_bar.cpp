/*
 * Turns a vehicle's weapon inventory into on-screen cells and keeps the two in step. The loader
 * listens for wave switches and, for a team with visible controls, creates a bar from a prototype,
 * hands it settings drawn from the acting vehicle and stores it by team alias. A tap on a cell
 * goes to the inventory first and comes back as a selection event, which moves the highlight.
 * Calls come in pairs: Initialize and Deinitialize cover cells and box events, while OnShow and
 * OnHidden cover selection, movement and the fire button.
 */
#include "ui/hud/weapon_bar.h"

#include <algorithm>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "engine/scene/game_object.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "ui/hud/hud_exceptions.h"

namespace quillmoor::ui {
namespace {

// Goes through shared_from_this, so the component must already be owned by a shared_ptr. A null
// pointer gives an empty handle, which lets GetInventorySettings pass on a missing controller or
// inventory without a branch of its own.
template <class T>
engine::Handle<T> HandleOf(T* component) {
  if (component == nullptr) return {};
  return engine::Handle<T>(std::dynamic_pointer_cast<T>(component->shared_from_this()));
}

}  // namespace

// ------------------------------------------------------------------ loader settings

std::vector<teams::Team*> WeaponsInventoryLoaderSettings::Teams() const {
  std::vector<teams::Team*> teams;
  // With no manager the list is empty and loops over it do nothing. The returned pointers are
  // borrowed from the manager's own smart pointers, so they must not be kept longer than the teams
  // live.
  if (TeamManager == nullptr) return teams;
  for (const auto& [type, team] : TeamManager->Teams()) teams.push_back(team.get());
  return teams;
}

// Accepts a vehicle without a controller: both handles then stay empty, and it is the bar's
// Initialize that rejects the missing inventory. The entity is stored as a plain pointer, with no
// share in its lifetime.
GuiInventorySettings WeaponsInventoryLoaderSettings::GetInventorySettings(vehicles::VehicleEntity& entity) const {
  GuiInventorySettings settings;
  settings.ActingVehicleEntity = &entity;
  auto* controller = entity.Controller();
  settings.Controller = HandleOf(controller);
  settings.WeaponsInventory = HandleOf(controller != nullptr ? controller->WeaponsInventory() : nullptr);
  settings.LocalizationService = LocalizationService;
  settings.DataCollectorService = DataCollectorService;
  settings.GameMode = GameMode;
  return settings;
}

// ------------------------------------------------------------------ box placeholders

void BoxWeaponsController::Initialize(int createdBoxCellsCount, std::shared_ptr<framework::Pool> pool) {
  pool_ = std::move(pool);
  placeholders_.clear();
  // With 0 box cells this makes 1 - 0 = 1 placeholder, with 1 cell none; with 3 the bound is -2
  // and the loop does not run. The bound ignores how many were really created, so a missing
  // template cannot make it spin.
  for (int i = 0; i < MaxAvailableBoxCellsCount - std::max(0, createdBoxCellsCount); ++i) CreatePlaceholder();
}

// Adds nothing when the template is gone or creation fails, so PlaceholderCount can stay below the
// wanted number. Without a root the placeholder is parented to this component's own transform.
void BoxWeaponsController::CreatePlaceholder() {
  auto prototype = available_box_cell_template_.Lock();
  auto root = box_cells_root_.Lock();
  if (!prototype) return;
  auto object = foundation::ObjectCreator::CreateObject(prototype, root ? &root->GetTransform() : &GetTransform(), pool_);
  if (!object) return;
  object->SetActive(true);
  placeholders_.push_back(object);
}

// Takes the total number of box cells now in the row, not a difference, so repeating a call with
// the same count changes nothing. Going from 0 cells to 1 lowers wanted from 1 to 0 and drops the
// one placeholder.
void BoxWeaponsController::SetUsedCellsCount(int count) {
  const int wanted = std::max(0, MaxAvailableBoxCellsCount - count);
  const int current = PlaceholderCount();
  if (wanted < current) {
    const int drop = std::clamp(current - wanted, 0, current);
    // The objects are given up with the same pool they were created from, and before the erase
    // below discards the pointers to them.
    for (int i = 0; i < drop; ++i) foundation::ObjectCreator::DestroyObject(placeholders_[static_cast<std::size_t>(i)], pool_);
    placeholders_.erase(placeholders_.begin(), placeholders_.begin() + drop);
  } else {
    for (int i = current; i < wanted; ++i) CreatePlaceholder();
  }
}

void BoxWeaponsController::Deinitialize() {
  for (auto& placeholder : placeholders_) foundation::ObjectCreator::DestroyObject(placeholder, pool_);
  placeholders_.clear();
}

// The strings are the keys used in scene files: members can be renamed freely, but a changed
// string no longer matches existing scenes.
void BoxWeaponsController::Describe(engine::ComponentType<BoxWeaponsController>& type) {
  type.Field("availableBoxCellTemplate", &BoxWeaponsController::available_box_cell_template_)
      .Field("boxCellsRoot", &BoxWeaponsController::box_cells_root_);
}

// ------------------------------------------------------------------ scale fitter

engine::Vector2 InventoryScaleFitter::CalculateScale(float currentWidth, float targetWidth) {
  // A target without width has nothing to fit: it stays at scale 1 (no division by zero).
  if (!(targetWidth > 0.0f)) return {1.0f, 1.0f};
  // A row 400 wide in a space of 300 gets 0.75. In a space of 500 the ratio is 1.25 and is clamped
  // to 1, so a row is shrunk but not enlarged.
  const float s = std::clamp(currentWidth / targetWidth, 0.0f, 1.0f);
  return {s, s};
}

// Several changes within one step cost a single refit, since callers just set IsDirty. The flag is
// cleared even if Refresh found no target, so another attempt needs it set again.
void InventoryScaleFitter::FixedUpdate() {
  if (!IsDirty) return;
  Refresh();
  IsDirty = false;
}

void InventoryScaleFitter::Refresh() {
  // The tween carries this object's address as its id. Killing it first keeps an earlier fit from
  // writing the same scale alongside the new one.
  engine::Tweens::Kill(static_cast<const void*>(this), true);
  auto target = target_.Lock();
  auto own = GetComponent<engine::RectTransform>();
  if (!target || !own) return;
  const engine::Vector2 scale = CalculateScale(own->GetSize().x, target->GetSize().x);
  // z stays 1: a flat z scale would leave the row's matrix without an inverse for hit tests.
  const engine::Vector3 end{scale.x, scale.y, 1.0f};
  // The tween's callbacks hold the target weakly: they neither keep it alive nor touch it once it
  // is destroyed, when reads yield scale 1 and writes do nothing.
  std::weak_ptr<engine::RectTransform> weak = target;
  if (fit_scale_duration_ <= 0.0f) {
    target->GetTransform().SetLocalScale(end);
    return;
  }
  engine::Tweens::To<engine::Vector3>(
      [weak] { auto t = weak.lock(); return t ? t->GetTransform().GetLocalScale() : engine::Vector3{1, 1, 1}; },
      [weak](engine::Vector3 value) {
        if (auto t = weak.lock()) t->GetTransform().SetLocalScale(value);
      },
      end, fit_scale_duration_)
      .SetId(static_cast<const void*>(this));
}

void InventoryScaleFitter::Deinitialize() { engine::Tweens::Kill(static_cast<const void*>(this), true); }

void InventoryScaleFitter::Describe(engine::ComponentType<InventoryScaleFitter>& type) {
  type.Field("target", &InventoryScaleFitter::target_).Field("fitScaleDuration", &InventoryScaleFitter::fit_scale_duration_);
}

// ------------------------------------------------------------------ base bar

bool BaseInventoryController::IsVisible() const {
  auto* object = TryGetGameObject();
  return object != nullptr && object->IsActiveSelf();
}

void BaseInventoryController::SetIsVisible(bool visible) {
  if (auto* object = TryGetGameObject()) object->SetActive(visible);
}

// Settings are stored first because CurrentTankInventory resolves through them. A vehicle without
// an inventory ends in an exception before any subscription or cell is made. The cells start from
// the inventory's present lists; later box changes arrive through the three subscriptions.
void BaseInventoryController::Initialize(GuiInventorySettings settings) {
  settings_ = std::move(settings);
  has_settings_ = true;
  auto* inventory = CurrentTankInventory();
  if (inventory == nullptr) throw GuiInventoryException("Acting vehicle has no weapons inventory");
  added_token_ = inventory->SubscribeOnBoxWeaponsAdded([this](const vehicles::InventoryWeaponList& list) { AddBoxWeapons(list); });
  changed_token_ =
      inventory->SubscribeOnBoxWeaponsChanged([this](const vehicles::InventoryWeaponList& list) { ChangeBoxWeapons(list); });
  removed_token_ =
      inventory->SubscribeOnBoxWeaponsRemoved([this](const vehicles::InventoryWeaponList& list) { RemoveBoxWeapons(list); });
  current_cells_.reserve(inventory->CurrentCommonWeapons().size());
  AddCells(inventory->CurrentCommonWeapons(), current_cells_, current_cells_root_.Get());
  AddCells(inventory->CurrentBoxWeapons(), box_cells_, box_cells_root_.Get());
  // Has to follow the filling of box_cells_, whose size decides the number of placeholders: one
  // held box weapon means none, an empty row means one.
  if (auto box = box_weapons_controller_.Lock())
    box->Initialize(static_cast<int>(box_cells_.size()), foundation::PoolHolder::GameplayPool());
  // In RandomInsanity just the root is hidden; box cells are still created and kept up to date
  // beneath it.
  if (auto root = box_cells_root_.Lock()) root->GetGameObject().SetActive(settings_.GameMode != settings::GameMode::RandomInsanity);
}

// Throws rather than returning null, so the rows filled by AddCells hold no empty pointers and the
// loops over them can use a cell unchecked. A null root places the cell under the bar itself.
std::shared_ptr<BaseInventoryCell> BaseInventoryController::CreateCell(const vehicles::InventoryWeaponPtr& weapon,
                                                                       engine::RectTransform* root) {
  auto prototype = cell_template_.Lock();
  if (!prototype) throw GuiInventoryException("Inventory has no cell template");
  auto cell = foundation::ObjectCreator::CreateObject<BaseInventoryCell>(
      prototype->GetGameObjectPtr(), root != nullptr ? &root->GetTransform() : &GetTransform(),
      foundation::PoolHolder::GameplayPool());
  if (!cell) throw GuiInventoryException("Inventory cell could not be created");
  cell->GetGameObject().SetActive(true);
  cell->Initialize(weapon, settings_.LocalizationService.get(), true);
  // The callback captures this bar, so its token is kept by cell address for DestroyCell to
  // unsubscribe with.
  click_tokens_[cell.get()] = cell->OnClicked.Subscribe([this](BaseInventoryCell& clicked) { HandleCellClicked(clicked); });
  return cell;
}

void BaseInventoryController::AddCells(const vehicles::InventoryWeaponList& weapons,
                                       std::vector<std::shared_ptr<BaseInventoryCell>>& row, engine::RectTransform* root) {
  for (const auto& weapon : weapons) row.push_back(CreateCell(weapon, root));
}

// Undoes CreateCell, but leaves the row vector alone: the caller must remove or replace the entry
// afterwards. The click callback is removed before the object goes back to the pool, so that a
// reused cell does not still report to this bar.
void BaseInventoryController::DestroyCell(const std::shared_ptr<BaseInventoryCell>& cell) {
  if (!cell) return;
  if (auto found = click_tokens_.find(cell.get()); found != click_tokens_.end()) {
    cell->OnClicked.Unsubscribe(found->second);
    click_tokens_.erase(found);
  }
  // Losing the selected cell leaves selected_cell_ null until SetSelectedCell runs again, which is
  // why other methods test it before use.
  if (cell == selected_cell_) {
    cell->OnAnimatorInitialized.Unsubscribe(selected_animator_token_);
    selected_animator_token_ = 0;
    selected_cell_.reset();
  }
  cell->Deinitialize();
  foundation::ObjectCreator::DestroyObject(cell->GetGameObjectPtr(), foundation::PoolHolder::GameplayPool());
}

void BaseInventoryController::RefreshPlaceholders() {
  if (auto box = box_weapons_controller_.Lock()) box->SetUsedCellsCount(static_cast<int>(box_cells_.size()));
}

// Finds the cell of the inventory's selected weapon and announces it through
// HandleWeaponSelection. It does not change the highlight; AutoSelect and the selection callback
// in OnShow do that. No selection or no matching cell is an exception, so the rows must be up to
// date beforehand.
void BaseInventoryController::SetSelectedCell() {
  auto* inventory = CurrentTankInventory();
  const auto& selected = inventory != nullptr ? inventory->SelectedInventoryWeapon() : nullptr;
  if (!selected) throw GuiInventoryException("Gui inventory does not contain selected weapon");
  const auto& row = selected->IsBox() ? box_cells_ : current_cells_;
  for (const auto& cell : row) {
    const auto& weapon = cell->InventoryWeapon();
    if (!weapon || !weapon->CachedIndex() || !selected->CachedIndex()) throw GuiInventoryException("Index is not cached");
    // Data alone does not tell two weapons of the same kind apart. If cells with indexes 0 and 2
    // share their Data and index 2 is selected, the first is passed over and the second matches.
    if (weapon->Data() == selected->Data() && *weapon->CachedIndex() == *selected->CachedIndex()) {
      selected_cell_ = cell;
      HandleWeaponSelection(cell->InventoryWeapon());
      return;
    }
  }
  throw GuiInventoryException("Gui inventory does not contain selected weapon");
}

// Works once per OnShow: whichever comes first, the direct call or the animator event, uses up the
// flag, and a later animator event changes nothing.
void BaseInventoryController::AutoSelect(BaseInventoryCell& cell) {
  if (!should_auto_select_cell_) return;
  should_auto_select_cell_ = false;
  cell.SetSelected(true);
}

void BaseInventoryController::OnShow() {
  // A static inventory drops a fired box weapon without telling: never offer it again.
  DropSpentBoxCells();
  // Runs after the spent cells are gone, so the lookup sees the row as the inventory has it, and
  // before the steps below that depend on selected_cell_.
  SetSelectedCell();
  should_auto_select_cell_ = true;
  // A cell whose animator is not ready yet is highlighted later, through the OnAnimatorInitialized
  // subscription made further down.
  if (selected_cell_ && selected_cell_->IsAnimatorInitalized()) AutoSelect(*selected_cell_);
  EnableShooting();
  shown_ = true;
  if (auto* inventory = CurrentTankInventory())
    weapon_selected_token_ = inventory->SubscribeOnWeaponSelected([this](vehicles::BaseWeaponsInventory&) {
      // The old cell must lose its highlight before SetSelectedCell overwrites the pointer to it;
      // afterwards it could not be reached from here.
      if (selected_cell_) selected_cell_->SetSelected(false);
      SetSelectedCell();
      if (selected_cell_) selected_cell_->SetSelected(true);
    });
  if (selected_cell_)
    selected_animator_token_ = selected_cell_->OnAnimatorInitialized.Subscribe([this](BaseInventoryCell& cell) { AutoSelect(cell); });
  if (auto controller = settings_.Controller.Lock()) {
    // The fire button is blocked while the vehicle moves and comes back when the move ends.
    move_started_token_ = controller->ReadOnlyVehicleEvents().SubscribeOnMoveStarted([this] { DisableShooting(); });
    move_finished_token_ = controller->ReadOnlyVehicleEvents().SubscribeOnMoveFinished([this] { EnableShooting(); });
  }
}

// Ends what OnShow began, but keeps the cells and the box subscriptions: a hidden bar goes on
// following box changes and can be shown again without a new Initialize.
void BaseInventoryController::OnHidden() {
  DisableShooting();
  if (auto* inventory = CurrentTankInventory()) inventory->UnsubscribeOnWeaponSelected(weapon_selected_token_);
  weapon_selected_token_ = 0;
  if (selected_cell_) selected_cell_->OnAnimatorInitialized.Unsubscribe(selected_animator_token_);
  selected_animator_token_ = 0;
  if (auto controller = settings_.Controller.Lock()) {
    controller->ReadOnlyVehicleEvents().UnsubscribeOnMoveStarted(move_started_token_);
    controller->ReadOnlyVehicleEvents().UnsubscribeOnMoveFinished(move_finished_token_);
  }
  move_started_token_ = move_finished_token_ = 0;
  if (selected_cell_) selected_cell_->SetSelected(false);
  shown_ = false;
}

void BaseInventoryController::DropSpentBoxCells() {
  auto* inventory = CurrentTankInventory();
  if (inventory == nullptr || box_cells_.empty()) return;
  const auto& held = inventory->CurrentBoxWeapons();
  std::vector<std::shared_ptr<BaseInventoryCell>> kept;
  bool dropped = false;
  for (auto& cell : box_cells_) {
    // Compares the weapon pointers themselves, so a cell stays only if the inventory's box list
    // still holds that very entry.
    const bool stillHeld = std::find(held.begin(), held.end(), cell->InventoryWeapon()) != held.end();
    if (stillHeld) {
      kept.push_back(cell);
    } else {
      DestroyCell(cell);
      dropped = true;
    }
  }
  box_cells_ = std::move(kept);
  if (dropped) RefreshPlaceholders();
}

void BaseInventoryController::AddBoxWeapons(const vehicles::InventoryWeaponList& weapons) {
  AddCells(weapons, box_cells_, box_cells_root_.Get());
  RefreshPlaceholders();
}

// The list is the whole new content of the box row, unlike in AddBoxWeapons, which appends. An
// empty list therefore clears the row and brings the placeholder back.
void BaseInventoryController::ChangeBoxWeapons(const vehicles::InventoryWeaponList& weapons) {
  for (auto& cell : box_cells_) DestroyCell(cell);
  box_cells_.clear();
  AddCells(weapons, box_cells_, box_cells_root_.Get());
  RefreshPlaceholders();
}

// Builds a second vector instead of erasing during the loop, which keeps iteration valid and the
// remaining cells in their order.
void BaseInventoryController::RemoveBoxWeapons(const vehicles::InventoryWeaponList& weapons) {
  if (weapons.empty() || box_cells_.empty()) return;
  std::vector<std::shared_ptr<BaseInventoryCell>> kept;
  for (auto& cell : box_cells_) {
    if (std::find(weapons.begin(), weapons.end(), cell->InventoryWeapon()) != weapons.end())
      DestroyCell(cell);
    else
      kept.push_back(cell);
  }
  box_cells_ = std::move(kept);
  RefreshPlaceholders();
}

void BaseInventoryController::EnableShooting() {
  auto button = shoot_button_.Lock();
  if (!button) return;
  button->SetInteractable(true);
  // Removing the previous listener first makes repeated calls harmless: enabling on show and again
  // after a move still leaves one listener, so one tap raises one shot event.
  button->GetOnClick().RemoveListener(shoot_listener_);
  shoot_listener_ = button->GetOnClick().AddListener([this] { OnShootButtonClicked.Raise(); });
}

void BaseInventoryController::DisableShooting() {
  auto button = shoot_button_.Lock();
  if (!button) return;
  button->SetInteractable(false);
  button->GetOnClick().RemoveListener(shoot_listener_);
  shoot_listener_ = 0;
}

void BaseInventoryController::HandleWeaponSelection(const vehicles::InventoryWeaponPtr& selectedWeapon) {
  OnWeaponSelected.Raise(selectedWeapon);
}

// Changes only the inventory's selection. The highlight follows when the inventory raises its
// selection event, which the bar hears between OnShow and OnHidden.
void BaseInventoryController::HandleCellClicked(BaseInventoryCell& cell) {
  auto* inventory = CurrentTankInventory();
  // A copy of the pointer, so the weapon can still be read for the counter after selection
  // handlers have run, whatever they did to the cell.
  const auto weapon = cell.InventoryWeapon();
  if (inventory == nullptr || !weapon) return;
  inventory->SelectWeaponOptimized(*weapon);
  if (settings_.DataCollectorService != nullptr) settings_.DataCollectorService->IncreaseWeaponSwitchedCount(weapon->ConfigId());
}

void BaseInventoryController::Deinitialize() {
  for (auto& cell : current_cells_) DestroyCell(cell);
  current_cells_.clear();
  for (auto& cell : box_cells_) DestroyCell(cell);
  box_cells_.clear();
  if (auto box = box_weapons_controller_.Lock()) box->Deinitialize();
  // The inventory is reached through settings_, so unsubscribing has to happen before the settings
  // are reset below.
  if (auto* inventory = CurrentTankInventory()) {
    inventory->UnsubscribeOnBoxWeaponsAdded(added_token_);
    inventory->UnsubscribeOnBoxWeaponsChanged(changed_token_);
    inventory->UnsubscribeOnBoxWeaponsRemoved(removed_token_);
  }
  added_token_ = changed_token_ = removed_token_ = 0;
  selected_cell_.reset();
  settings_ = {};
  has_settings_ = false;
}

// ------------------------------------------------------------------ loader

void WeaponsInventoryLoader::Initialize(std::shared_ptr<WeaponsInventoryLoaderSettings> settings) {
  settings_ = std::move(settings);
  created_.clear();
  if (!settings_) return;
  for (auto* team : settings_->Teams()) {
    // Subscribes even for a team that gets no bar now, so that a later wave whose vehicle shows
    // controls can create one.
    wave_tokens_[team] = team->OnWaveSwitched.Subscribe([this](teams::Team& switched) { SwitchInventory(switched); });
    if (ShouldShowInventoryForTeam(*team)) CreateInventory(*team);
  }
}

bool WeaponsInventoryLoader::ShouldShowInventoryForTeam(const teams::Team& team) const {
  auto* entity = team.ActingVehicleEntity();
  return entity != nullptr && entity->PresentationSettings().IsControlsVisible;
}

BaseInventoryController* WeaponsInventoryLoader::GetInventoryController(const teams::Team& team) const {
  auto found = created_.find(team.Alias());
  return found != created_.end() ? found->second.get() : nullptr;
}

// Returns quietly when there is no vehicle or controller, but throws when no prototype is set up
// for the inventory type. Missing vehicle data or config counts as type None, which also needs an
// entry of its own.
void WeaponsInventoryLoader::CreateInventory(teams::Team& team) {
  auto* entity = team.ActingVehicleEntity();
  if (entity == nullptr || entity->Controller() == nullptr) return;
  const auto& data = entity->Controller()->Data();
  const auto config = data ? data->Config() : nullptr;
  const vehicles::InventoryType kind = config ? config->InventoryType() : vehicles::InventoryType::None;
  auto entry = std::find_if(inventory_controllers_.begin(), inventory_controllers_.end(),
                            [kind](const InventoryControllerByType& e) { return e.type == kind; });
  if (entry == inventory_controllers_.end() || !entry->controller)
    throw GuiInventoryException(engine::Format("There is no inventory controller with type : {0}", engine::EnumToString(kind)));
  auto root = entry->root.Lock();
  auto object = foundation::ObjectCreator::CreateObject(entry->controller->GetGameObjectPtr(),
                                                        root ? &root->GetTransform() : &GetTransform(), nullptr, false);
  auto bar = object ? object->GetComponent<BaseInventoryController>() : nullptr;
  if (!bar) throw GuiInventoryException("Inventory controller could not be created");
  bar->Initialize(settings_->GetInventorySettings(*entity));
  // A new bar starts hidden with its cells already built; showing it is left to whoever asks for
  // it through GetInventoryController.
  bar->SetIsVisible(false);
  created_[team.Alias()] = bar;
}

void WeaponsInventoryLoader::DestroyInventory(const std::string& alias) {
  auto found = created_.find(alias);
  if (found == created_.end()) return;
  // This copy keeps the bar alive after its map entry is erased, until Deinitialize has released
  // its cells and subscriptions.
  auto bar = found->second;
  created_.erase(found);
  bar->Deinitialize();
  foundation::ObjectCreator::DestroyObject(bar->GetGameObjectPtr());
}

// The old bar goes first, as both would use the same alias key. If the new vehicle shows no
// controls, the team is left without a bar.
void WeaponsInventoryLoader::SwitchInventory(teams::Team& team) {
  DestroyInventory(team.Alias());
  if (ShouldShowInventoryForTeam(team)) CreateInventory(team);
}

// Keeps the existing bar, with its cells and state, while the acting vehicle is the same one it
// was built for.
void WeaponsInventoryLoader::TryUpdateActingEntity(teams::Team& team) {
  auto* bar = GetInventoryController(team);
  // A side left without a bar gets one as soon as its acting vehicle shows controls.
  if (bar == nullptr || bar->CurrentActingEntity() != team.ActingVehicleEntity()) SwitchInventory(team);
}

// Rebuilds the bar even if the acting vehicle has not changed, unlike TryUpdateActingEntity.
void WeaponsInventoryLoader::UpdateActingEntityInventory(teams::Team& team) { SwitchInventory(team); }

// Needs settings_ to list the teams, so it is released last. Stored team pointers serve purely as
// lookup keys here; calls go through the teams the manager still reports.
void WeaponsInventoryLoader::OnHidden() {
  if (settings_)
    for (auto* team : settings_->Teams())
      if (auto found = wave_tokens_.find(team); found != wave_tokens_.end()) team->OnWaveSwitched.Unsubscribe(found->second);
  wave_tokens_.clear();
  // Aliases are copied first because DestroyInventory erases from created_, which would invalidate
  // a loop running over that map.
  std::vector<std::string> aliases;
  for (const auto& [alias, bar] : created_) aliases.push_back(alias);
  for (const auto& alias : aliases) DestroyInventory(alias);
  created_.clear();
  settings_.reset();
}

// Tells whether two entries share a type. CreateInventory takes the first match, so with types 1,
// 2, 1 the third entry would not be reached.
bool WeaponsInventoryLoader::ContainsDuplicates() const {
  for (std::size_t i = 0; i < inventory_controllers_.size(); ++i)
    for (std::size_t j = i + 1; j < inventory_controllers_.size(); ++j)
      if (inventory_controllers_[i].type == inventory_controllers_[j].type) return true;
  return false;
}

void WeaponsInventoryLoader::Describe(engine::ComponentType<WeaponsInventoryLoader>& type) {
  type.Field("inventoryControllers", &WeaponsInventoryLoader::inventory_controllers_);
}

}  // namespace quillmoor::ui
