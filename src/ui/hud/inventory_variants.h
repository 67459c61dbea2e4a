#pragma once
// The two kinds of weapon bar. The cooldown bar shows every weapon at once as cooldown cells,
// brings their cooldowns up to date at each show and after each weapons refresh of its vehicle
// while shown, and keeps the row fitted to its space. The static bar shows one weapon button with
// the selected weapon's icon; tapping it opens the panel of cells, and choosing a weapon or the
// close button closes it. Each checks at show that the vehicle's inventory is of its kind.
//
// Scene file types "CooldownInventoryController": the bar fields, "rebuildingLayout",
// "inventoryScaleFitter"; "StaticInventoryController": the bar fields, "closeButton",
// "inventoryPanel" (RectTransform), "weaponButton", "weaponIconImage", "iconsFolder" (as the
// cells'). Main thread only.

#include "engine/ui/graphic.h"
#include "ui/hud/weapon_bar.h"

namespace quillmoor::ui {

class CooldownInventoryController : public BaseInventoryController {
 public:
  void OnShow() override;
  void OnHidden() override;
  void AddBoxWeapons(const vehicles::InventoryWeaponList& weapons) override;
  void ChangeBoxWeapons(const vehicles::InventoryWeaponList& weapons) override;
  void RemoveBoxWeapons(const vehicles::InventoryWeaponList& weapons) override;

  void RefreshCellsCooldown();
  void RebuildLayoutForced();
  void RebuildLayout() { RebuildLayoutForced(); }
  void Refresh();
  InventoryScaleFitter* ScaleFitter() const { return inventory_scale_fitter_.Get(); }

  static void Describe(engine::ComponentType<CooldownInventoryController>& type);

 private:
  void MarkDirty();

  engine::Handle<engine::RectTransform> rebuilding_layout_;
  engine::Handle<InventoryScaleFitter> inventory_scale_fitter_;
  int refreshed_token_ = 0;
};

class StaticInventoryController : public BaseInventoryController {
 public:
  void OnShow() override;
  void OnHidden() override;
  void EnableShooting() override;
  void DisableShooting() override;
  void HandleWeaponSelection(const vehicles::InventoryWeaponPtr& selectedWeapon) override;

  bool IsInventoryOpened() const;
  void SetIsInventoryOpened(bool opened);
  engine::Button* WeaponButton() const { return weapon_button_.Get(); }
  engine::Button* CloseButton() const { return close_button_.Get(); }
  engine::UiImage* WeaponIconImage() const { return weapon_icon_image_.Get(); }

  static void Describe(engine::ComponentType<StaticInventoryController>& type);

 private:
  void ShowIcon(const vehicles::InventoryWeaponPtr& weapon);

  engine::Handle<engine::Button> close_button_;
  engine::Handle<engine::RectTransform> inventory_panel_;
  engine::Handle<engine::Button> weapon_button_;
  engine::Handle<engine::UiImage> weapon_icon_image_;
  std::string icons_folder_;
  int close_listener_ = 0;
  int weapon_listener_ = 0;
};

}  // namespace quillmoor::ui
