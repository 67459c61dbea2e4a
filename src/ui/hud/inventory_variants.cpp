/*
 * Adds to the common weapon bar what its two kinds do differently. In the cooldown bar, changes
 * follow one path: update the cells, rebuild the row's widths, then flag the scale fitter to
 * measure again. The static bar keeps no open flag of its own; the panel object's active state is
 * that state. Its close button listens from show to hide, its weapon button from EnableShooting to
 * DisableShooting. Overrides that set something up call the base first, and both OnHidden
 * overrides release their own subscriptions before calling it.
 */
#include "ui/hud/inventory_variants.h"

#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_group.h"
#include "ui/hud/hud_exceptions.h"

namespace quillmoor::ui {

// ------------------------------------------------------------------ cooldown bar

void CooldownInventoryController::OnShow() {
  BaseInventoryController::OnShow();
  auto* inventory = dynamic_cast<vehicles::CooldownInventory*>(CurrentTankInventory());
  // The cast gives null for a missing inventory as well as for one of another kind, so both end
  // here.
  if (inventory == nullptr) throw GuiInventoryException("Not matching inventory (CooldownInventory)");
  refreshed_token_ = inventory->SubscribeOnRefreshed([this](vehicles::BaseWeaponsInventory&) { Refresh(); });
  // The order matters: new cooldown texts can change how wide a cell wants to be, so they are set
  // before the row is measured, and the fitter is flagged once the widths are final.
  RefreshCellsCooldown();
  RebuildLayoutForced();
  MarkDirty();
}

void CooldownInventoryController::OnHidden() {
  if (auto fitter = inventory_scale_fitter_.Lock()) fitter->Deinitialize();
  // The inventory is asked for before the base hides the bar, and the callback captures this, so
  // it must not stay subscribed past this point.
  if (auto* inventory = CurrentTankInventory()) inventory->UnsubscribeOnRefreshed(refreshed_token_);
  refreshed_token_ = 0;
  BaseInventoryController::OnHidden();
}

// A changed set of cells changes the width of the row, so this and the two methods below rebuild
// the layout after the base has updated the cells, and then flag the fitter.
void CooldownInventoryController::AddBoxWeapons(const vehicles::InventoryWeaponList& weapons) {
  BaseInventoryController::AddBoxWeapons(weapons);
  RebuildLayoutForced();
  MarkDirty();
}

void CooldownInventoryController::ChangeBoxWeapons(const vehicles::InventoryWeaponList& weapons) {
  BaseInventoryController::ChangeBoxWeapons(weapons);
  RebuildLayoutForced();
  MarkDirty();
}

void CooldownInventoryController::RemoveBoxWeapons(const vehicles::InventoryWeaponList& weapons) {
  BaseInventoryController::RemoveBoxWeapons(weapons);
  RebuildLayoutForced();
  MarkDirty();
}

// Runs on each weapons refresh while shown. It leaves the row's widths as they are and only asks
// the fitter to look again.
void CooldownInventoryController::Refresh() {
  RefreshCellsCooldown();
  MarkDirty();
}

void CooldownInventoryController::RefreshCellsCooldown() {
  for (const auto& cell : CreatedCurrentCells()) cell->RefreshCooldown();
}

namespace {

// Rows that lay out their cells take the width their cells need (inner rows first), so the
// fitter can compare the whole row with the space it has.
void FitRowsToPreferredWidth(engine::GameObject& object) {
  // Depth first: a parent is measured after its active children have their new widths. Inactive
  // children are skipped with all that lies below them.
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) {
    engine::GameObject& child = object.GetChild(i);
    if (child.IsActiveSelf()) FitRowsToPreferredWidth(child);
  }
  auto group = object.GetComponent<engine::LayoutGroup>();
  auto rect = object.GetComponent<engine::RectTransform>();
  // An object without an enabled layout group keeps its own size, though its children have already
  // been fitted.
  if (!group || !rect || !group->IsEnabled()) return;
  // Rebuilt before the preferred size is read, so that the size reflects the widths just given to
  // the children. A row that then prefers 640 is set 640 wide; its height is not touched.
  group->Rebuild();
  rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, group->GetPreferredSize().x);
}

}  // namespace

void CooldownInventoryController::RebuildLayoutForced() {
  auto layout = rebuilding_layout_.Lock();
  if (!layout) return;
  FitRowsToPreferredWidth(layout->GetGameObject());
  // The pass above changed widths from the inside out, so the whole tree is laid out once more
  // with the final sizes.
  engine::LayoutGroup::ForceRebuildImmediate(layout->GetGameObject());
}

// Nothing is measured here. Callers set the flag last, and setting it several times is the same as
// setting it once.
void CooldownInventoryController::MarkDirty() {
  if (auto fitter = inventory_scale_fitter_.Lock()) fitter->IsDirty = true;
}

void CooldownInventoryController::Describe(engine::ComponentType<CooldownInventoryController>& type) {
  DescribeBar(type);
  type.Field("rebuildingLayout", &CooldownInventoryController::rebuilding_layout_)
      .Field("inventoryScaleFitter", &CooldownInventoryController::inventory_scale_fitter_);
}

// ------------------------------------------------------------------ static bar

bool StaticInventoryController::IsInventoryOpened() const {
  auto panel = inventory_panel_.Lock();
  // Asks about the whole hierarchy, while SetIsInventoryOpened sets the panel's own flag; a panel
  // switched on below an inactive parent still reads as not opened.
  return panel && panel->GetGameObject().IsActiveInHierarchy();
}

void StaticInventoryController::SetIsInventoryOpened(bool opened) {
  if (auto panel = inventory_panel_.Lock()) panel->GetGameObject().SetActive(opened);
}

void StaticInventoryController::ShowIcon(const vehicles::InventoryWeaponPtr& weapon) {
  auto icon = weapon_icon_image_.Lock();
  if (!icon || !weapon || !weapon->Data()) return;
  // Uses the same lookup as the cells, so the weapon button and the chosen cell show the same
  // picture when both are given the same folder.
  if (auto texture = WeaponIcon(*weapon->Data(), icons_folder_)) icon->SetTexture(texture);
}

void StaticInventoryController::OnShow() {
  BaseInventoryController::OnShow();
  if (dynamic_cast<vehicles::StaticInventory*>(CurrentTankInventory()) == nullptr)
    throw GuiInventoryException("Not matching inventory (StaticInventory)");
  if (auto close = close_button_.Lock()) {
    // Removing the old listener first keeps a repeated show from stacking a second one.
    close->GetOnClick().RemoveListener(close_listener_);
    close_listener_ = close->GetOnClick().AddListener([this] { SetIsInventoryOpened(false); });
  }
  if (auto* cell = SelectedCell()) ShowIcon(cell->InventoryWeapon());
  // OnHidden does not close the panel, so each show starts by closing it.
  SetIsInventoryOpened(false);
}

void StaticInventoryController::OnHidden() {
  if (auto close = close_button_.Lock()) close->GetOnClick().RemoveListener(close_listener_);
  close_listener_ = 0;
  BaseInventoryController::OnHidden();
}

void StaticInventoryController::EnableShooting() {
  BaseInventoryController::EnableShooting();
  auto button = weapon_button_.Lock();
  if (!button) return;
  button->SetInteractable(true);
  // EnableShooting may be called twice in a row; replacing the listener keeps a single one on the
  // button.
  button->GetOnClick().RemoveListener(weapon_listener_);
  weapon_listener_ = button->GetOnClick().AddListener([this] { SetIsInventoryOpened(true); });
}

void StaticInventoryController::DisableShooting() {
  BaseInventoryController::DisableShooting();
  auto button = weapon_button_.Lock();
  if (!button) return;
  button->SetInteractable(false);
  button->GetOnClick().RemoveListener(weapon_listener_);
  weapon_listener_ = 0;
}

// Also runs the closing step for a null weapon, in which case ShowIcon leaves the icon unchanged.
void StaticInventoryController::HandleWeaponSelection(const vehicles::InventoryWeaponPtr& selectedWeapon) {
  BaseInventoryController::HandleWeaponSelection(selectedWeapon);
  ShowIcon(selectedWeapon);
  SetIsInventoryOpened(false);
}

void StaticInventoryController::Describe(engine::ComponentType<StaticInventoryController>& type) {
  DescribeBar(type);
  type.Field("closeButton", &StaticInventoryController::close_button_)
      .Field("inventoryPanel", &StaticInventoryController::inventory_panel_)
      .Field("weaponButton", &StaticInventoryController::weapon_button_)
      .Field("weaponIconImage", &StaticInventoryController::weapon_icon_image_)
      .Field("iconsFolder", &StaticInventoryController::icons_folder_);
}

}  // namespace quillmoor::ui
