#pragma once
// The cells of the battle weapon bar. A cell shows one InventoryWeapon: its icon on a button that
// reports taps, and the selection mark through its animator's "selected" flag. The cooldown cell
// adds the turns left on a label (its authored text is the format, {0} the turns), a locked
// overlay while the weapon cannot be used (the button is then not tappable, whatever the bar
// asked) and the rarity frame; the static cell adds the weapon's localized name. A cell knows
// nothing of the inventory and takes the mark from its bar.
//
// A developer switch (the in-game weapons panel override) turns every bound cell's canvas group
// off at once; the shipped game never sets it.
//
// Scene file types "CellAnimatorController": "reporter" (AnimatorInitializationReporter; without
// one the animator counts as ready at once), "animator"; "CellHideStateBehaviour" (beside the
// animator; states that list "CellHide" report the hide when the animator leaves them); "CooldownCell": "iconImage", "button",
// "animatorController", "canvasGroup", "iconsFolder" (texture folder of the icons named by weapon
// id, for weapons without a picture of their own), "raritySwitcher", "formattedTextField", "lockedCell";
// "StaticCell": the base fields and "weaponName" (Text). Main thread only.

#include <memory>

#include "battle/vehicles/data/inventory_weapon.h"
#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "foundation/components/animator_initialization_reporter.h"
#include "foundation/flow/callback_list.h"
#include "foundation/localization/i_localization_service.h"
#include "ui/common/formatted_text_field.h"
#include "ui/common/switchers.h"

namespace quillmoor::ui {

// Reports the cell's hide when the animator leaves a state that lists it.
class CellHideStateBehaviour : public engine::Component, public engine::IAnimatorStateBehaviour {
 public:
  static constexpr const char* kName = "CellHide";
  foundation::CallbackList<> OnCellHidden;

  std::string_view GetStateBehaviourName() const override { return kName; }
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override {}
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) override { OnCellHidden.Raise(); }

  static void Describe(engine::ComponentType<CellHideStateBehaviour>&) {}
};

class CellAnimatorController : public engine::Component {
 public:
  foundation::CallbackList<> OnInitialized;
  foundation::CallbackList<> OnCellHidden;

  bool IsAnimatorInitialized() const;
  // "selected" on an animator with a controller; nothing without one.
  void SetSelected(bool value);
  bool IsSelected() const noexcept { return selected_; }
  // Fires "hide"; the hide is reported when the animator leaves the hide state, or at once when
  // the animator has no hide behaviour.
  void PlayHideAnimation();
  engine::Animator* GetAnimator() const { return animator_.Get(); }
  // The animator's hide behaviour, looked up again while none is held.
  CellHideStateBehaviour* HideBehaviour();

  static void Describe(engine::ComponentType<CellAnimatorController>& type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<foundation::AnimatorInitializationReporter> reporter_;
  engine::Handle<engine::Animator> animator_;
  engine::Handle<CellHideStateBehaviour> hide_behaviour_;
  int reporter_token_ = 0;
  int hide_token_ = 0;
  bool selected_ = false;
};

// The weapon's own picture, else the texture named after its id in `iconsFolder` (a missing one is
// logged); null without either.
std::shared_ptr<engine::Texture> WeaponIcon(const weapons::WeaponData& data, const std::string& iconsFolder);

class BaseInventoryCell : public engine::Component {
 public:
  foundation::CallbackList<BaseInventoryCell&> OnClicked;
  foundation::CallbackList<BaseInventoryCell&> OnHidden;
  foundation::CallbackList<BaseInventoryCell&> OnAnimatorInitialized;

  virtual void Initialize(vehicles::InventoryWeaponPtr weapon, foundation::ILocalizationService* localizationService,
                          bool isClickable);
  virtual void RefreshCooldown() {}
  void Deinitialize();
  void SetSelected(bool value);
  void PlayHideAnimation();

  const vehicles::InventoryWeaponPtr& InventoryWeapon() const noexcept { return weapon_; }
  bool IsAnimatorInitalized() const;
  bool IsSelected() const;
  engine::Button* GetButton() const { return button_.Get(); }
  // Taps as the event system would deliver them (tests, shortcuts).
  void Click();
  // Whether the developer switch leaves the cell drawn.
  bool IsPanelShown() const;

 protected:
  template <class T>
  static void DescribeCell(engine::ComponentType<T>& type) {
    type.Field("iconImage", &BaseInventoryCell::icon_image_)
        .Field("button", &BaseInventoryCell::button_)
        .Field("animatorController", &BaseInventoryCell::animator_controller_)
        .Field("canvasGroup", &BaseInventoryCell::canvas_group_)
        .Field("iconsFolder", &BaseInventoryCell::icons_folder_);
  }

  void OnDestroy() override;

 private:
  void ApplyDeveloperSwitch();

  engine::Handle<engine::UiImage> icon_image_;
  engine::Handle<engine::Button> button_;
  engine::Handle<CellAnimatorController> animator_controller_;
  engine::Handle<engine::CanvasGroup> canvas_group_;
  std::string icons_folder_;
  vehicles::InventoryWeaponPtr weapon_;
  int click_token_ = 0;
  int animator_token_ = 0;
  int hidden_token_ = 0;
  int panel_token_ = 0;
};

class CooldownCell : public BaseInventoryCell {
 public:
  void Initialize(vehicles::InventoryWeaponPtr weapon, foundation::ILocalizationService* localizationService,
                  bool isClickable) override;
  void RefreshCooldown() override;
  void SetIsAvailable(bool available) { available ? EnableCell() : DisableCell(); }
  bool IsLocked() const;
  engine::GameObject* LockedCell() const { return locked_cell_.Get(); }
  FormattedTextField* CooldownLabel() const { return formatted_text_field_.Get(); }

  static void Describe(engine::ComponentType<CooldownCell>& type);

 private:
  void EnableCell();
  void DisableCell();

  engine::Handle<RaritySwitcher> rarity_switcher_;
  engine::Handle<FormattedTextField> formatted_text_field_;
  engine::Handle<engine::GameObject> locked_cell_;
};

class StaticCell : public BaseInventoryCell {
 public:
  void Initialize(vehicles::InventoryWeaponPtr weapon, foundation::ILocalizationService* localizationService,
                  bool isClickable) override;
  engine::Text* WeaponName() const { return weapon_name_.Get(); }

  static void Describe(engine::ComponentType<StaticCell>& type);

 private:
  engine::Handle<engine::Text> weapon_name_;
};

}  // namespace quillmoor::ui
