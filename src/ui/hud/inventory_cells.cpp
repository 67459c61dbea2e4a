/*
 * Binds pooled weapon cells to weapons and passes their taps, hides and animator readiness on to
 * the bar. A hide travels from the cell to its animator controller, which sets the trigger and
 * waits for the state behaviour; the report comes back up the same way, one callback list at a
 * time. Subscriptions are held as integer tokens, with 0 meaning none, and their callbacks capture
 * this, so they have to be dropped when a cell is unbound or destroyed. The derived cells run the
 * base Initialize first and then read the weapon it stored.
 */
#include "ui/hud/inventory_cells.h"

#include "battle/weapons/core/weapon_records.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "foundation/overrides/override_dev_content_properties.h"

namespace quillmoor::ui {

// ------------------------------------------------------------------ animator controller

void CellAnimatorController::Awake() {
  // A pooled cell's object goes inactive; its animator keeps its state for the next binding.
  if (auto animator = animator_.Lock()) animator->SetKeepStateOnDisable(true);
  // The token doubles as a guard: it is nonzero once subscribed, so the reporter's event is passed
  // on once per report.
  if (auto reporter = reporter_.Lock(); reporter && reporter_token_ == 0)
    reporter_token_ = reporter->OnInitialized.Subscribe([this] { OnInitialized.Raise(); });
}

// The reporter and the hide behaviour are separate components and may outlive this one. Their
// lists hold callbacks that capture this, so both are removed here; a handle that no longer locks
// has nothing left to remove.
void CellAnimatorController::OnDestroy() {
  if (auto reporter = reporter_.Lock()) reporter->OnInitialized.Unsubscribe(reporter_token_);
  reporter_token_ = 0;
  if (auto behaviour = hide_behaviour_.Lock()) behaviour->OnCellHidden.Unsubscribe(hide_token_);
  hide_token_ = 0;
}

bool CellAnimatorController::IsAnimatorInitialized() const {
  auto reporter = reporter_.Lock();
  return !reporter || reporter->IsInitialized();
}

void CellAnimatorController::SetSelected(bool value) {
  // Stored before the animator is looked at, so IsSelected answers correctly even when there is no
  // animator or it has no controller.
  selected_ = value;
  if (auto animator = animator_.Lock(); animator && animator->HasController()) animator->SetBool("selected", value);
}

CellHideStateBehaviour* CellAnimatorController::HideBehaviour() {
  if (hide_behaviour_) return hide_behaviour_.Get();
  auto animator = animator_.Lock();
  if (!animator) return nullptr;
  if (auto behaviour = animator->GetComponent<CellHideStateBehaviour>()) hide_behaviour_ = behaviour;
  return hide_behaviour_.Get();
}

void CellAnimatorController::PlayHideAnimation() {
  if (auto animator = animator_.Lock(); animator && animator->HasController()) animator->SetTrigger("hide");
  CellHideStateBehaviour* behaviour = HideBehaviour();
  if (behaviour == nullptr) {
    OnCellHidden.Raise();
    return;
  }
  // A second hide started before the first has ended replaces the earlier subscription, so the
  // animator leaving the state gives one report, not two.
  behaviour->OnCellHidden.Unsubscribe(hide_token_);
  hide_token_ = behaviour->OnCellHidden.Subscribe([this] {
    // The subscription is dropped and its token cleared before raising. A listener may start
    // another hide from inside OnCellHidden; clearing afterwards would wipe the token of that new
    // subscription.
    if (auto held = hide_behaviour_.Lock()) held->OnCellHidden.Unsubscribe(hide_token_);
    hide_token_ = 0;
    OnCellHidden.Raise();
  });
}

void CellAnimatorController::Describe(engine::ComponentType<CellAnimatorController>& type) {
  type.Field("reporter", &CellAnimatorController::reporter_).Field("animator", &CellAnimatorController::animator_);
}

// ------------------------------------------------------------------ base cell

std::shared_ptr<engine::Texture> WeaponIcon(const weapons::WeaponData& data, const std::string& iconsFolder) {
  // The cast gives null both for no asset and for an asset that is not a texture, and either case
  // falls through to the folder lookup.
  if (auto texture = std::dynamic_pointer_cast<engine::Texture>(data.GuiAssets())) return texture;
  if (iconsFolder.empty() || !data.Config()) return nullptr;
  // With the folder "icons/bar" and the id "mortar" the name becomes "icons/bar/mortar"; the
  // folder is therefore written without a trailing slash.
  const std::string name = iconsFolder + "/" + data.Config()->Id();
  // A failed load is logged and turned into null, so one absent icon does not stop the rest of the
  // cell's Initialize.
  try {
    return engine::Texture::Get(name);
  } catch (const std::exception& error) {
    engine::LogError("Weapon bar: no icon '" + name + "': " + error.what());
    return nullptr;
  }
}

// May run again on a cell that is already bound: each subscription below first removes the one its
// token names, so taps and events are not reported twice. The tokens must be kept up to date for
// this to hold.
void BaseInventoryCell::Initialize(vehicles::InventoryWeaponPtr weapon, foundation::ILocalizationService*,
                                   bool isClickable) {
  weapon_ = std::move(weapon);
  if (auto icon = icon_image_.Lock(); icon && weapon_ && weapon_->Data())
    if (auto texture = WeaponIcon(*weapon_->Data(), icons_folder_)) icon->SetTexture(texture);
  if (auto button = button_.Lock()) {
    button->GetOnClick().RemoveListener(click_token_);
    click_token_ = button->GetOnClick().AddListener([this] { OnClicked.Raise(*this); });
    button->SetInteractable(isClickable);
  }
  // The event tells of later changes only, so the current state of the switch has to be applied
  // once by hand.
  ApplyDeveloperSwitch();
  auto& panelEvent = foundation::OverrideDevContentProperties::OnInGameWeaponsPanelVisibilityChanged();
  panelEvent.Remove(panel_token_);
  panel_token_ = panelEvent.Add([this] { ApplyDeveloperSwitch(); });
  if (auto animator = animator_controller_.Lock()) {
    animator->OnInitialized.Unsubscribe(animator_token_);
    // Reported once per binding.
    animator_token_ = animator->OnInitialized.Subscribe([this] {
      if (auto controller = animator_controller_.Lock()) controller->OnInitialized.Unsubscribe(animator_token_);
      animator_token_ = 0;
      OnAnimatorInitialized.Raise(*this);
    });
  }
}

// Undoes Initialize and also drops a pending hide subscription, so an animation that ends after
// the cell went back to its pool is not reported as this cell's hide. Afterwards InventoryWeapon()
// is null until the next binding.
void BaseInventoryCell::Deinitialize() {
  if (auto button = button_.Lock()) button->GetOnClick().RemoveListener(click_token_);
  click_token_ = 0;
  if (auto animator = animator_controller_.Lock()) {
    animator->OnInitialized.Unsubscribe(animator_token_);
    animator->OnCellHidden.Unsubscribe(hidden_token_);
  }
  animator_token_ = hidden_token_ = 0;
  foundation::OverrideDevContentProperties::OnInGameWeaponsPanelVisibilityChanged().Remove(panel_token_);
  panel_token_ = 0;
  weapon_.reset();
}

void BaseInventoryCell::OnDestroy() {
  // A cell destroyed while bound must not stay on the developer event.
  foundation::OverrideDevContentProperties::OnInGameWeaponsPanelVisibilityChanged().Remove(panel_token_);
  panel_token_ = 0;
}

void BaseInventoryCell::ApplyDeveloperSwitch() {
  if (auto group = canvas_group_.Lock())
    group->SetEnabled(!foundation::OverrideDevContentProperties::IsInGameWeaponsPanelDisabled());
}

// A cell without a canvas group cannot be switched off, so it counts as shown.
bool BaseInventoryCell::IsPanelShown() const {
  auto group = canvas_group_.Lock();
  return !group || group->IsEnabled();
}

// A cell without an animator controller is not ready, whereas a controller without a reporter is.
bool BaseInventoryCell::IsAnimatorInitalized() const {
  auto animator = animator_controller_.Lock();
  return animator && animator->IsAnimatorInitialized();
}

bool BaseInventoryCell::IsSelected() const {
  auto animator = animator_controller_.Lock();
  return animator && animator->IsSelected();
}

// The mark lives in the animator controller. Without one it is not kept, and IsSelected stays
// false.
void BaseInventoryCell::SetSelected(bool value) {
  if (auto animator = animator_controller_.Lock()) animator->SetSelected(value);
}

void BaseInventoryCell::PlayHideAnimation() {
  auto animator = animator_controller_.Lock();
  if (!animator) {
    OnHidden.Raise(*this);
    return;
  }
  // Subscribing has to come before the controller's PlayHideAnimation. With no hide behaviour the
  // controller raises OnCellHidden inside that call, and a later subscription would miss it,
  // leaving OnHidden unraised.
  animator->OnCellHidden.Unsubscribe(hidden_token_);
  hidden_token_ = animator->OnCellHidden.Subscribe([this] {
    if (auto controller = animator_controller_.Lock()) controller->OnCellHidden.Unsubscribe(hidden_token_);
    hidden_token_ = 0;
    OnHidden.Raise(*this);
  });
  animator->PlayHideAnimation();
}

void BaseInventoryCell::Click() {
  if (auto button = button_.Lock()) button->Click();
}

// ------------------------------------------------------------------ cooldown cell

void CooldownCell::Initialize(vehicles::InventoryWeaponPtr weapon, foundation::ILocalizationService* localizationService,
                              bool isClickable) {
  BaseInventoryCell::Initialize(std::move(weapon), localizationService, isClickable);
  // The weapon argument has been moved from by now, so it is read back from the base.
  const auto& bound = InventoryWeapon();
  // Comes after the base has applied isClickable, because availability has the last word on the
  // button. Asked for a clickable cell with a weapon that cannot be used yet, the base makes the
  // button interactable and this then turns it off and shows the overlay. A cell without a weapon
  // is treated as available.
  SetIsAvailable(!bound || bound->IsAvailableToUse());
  if (auto rarity = rarity_switcher_.Lock(); rarity && bound && bound->Data()) rarity->SwitchRarity(bound->Data()->CurrentRarity);
}

void CooldownCell::RefreshCooldown() {
  const auto& bound = InventoryWeapon();
  if (!bound) return;
  SetIsAvailable(bound->IsAvailableToUse());
  // Initialize does not fill this label; the cooldown bar does so through RefreshCooldown at each
  // show and weapons refresh. A cooldown of 2 puts 2 in place of {0}.
  if (auto label = formatted_text_field_.Lock()) label->SetTextParameters(bound->CurrentCooldown());
}

void CooldownCell::EnableCell() {
  if (auto* button = GetButton()) button->SetInteractable(true);
  if (auto locked = locked_cell_.Lock()) locked->SetActive(false);
}

void CooldownCell::DisableCell() {
  if (auto* button = GetButton()) button->SetInteractable(false);
  if (auto locked = locked_cell_.Lock()) locked->SetActive(true);
}

// Either sign is enough, so a cell laid out without an overlay still answers through its button,
// and one without a button through its overlay.
bool CooldownCell::IsLocked() const {
  auto locked = locked_cell_.Lock();
  auto* button = GetButton();
  return (locked && locked->IsActiveSelf()) || (button != nullptr && !button->GetInteractable());
}

void CooldownCell::Describe(engine::ComponentType<CooldownCell>& type) {
  DescribeCell(type);
  type.Field("raritySwitcher", &CooldownCell::rarity_switcher_)
      .Field("formattedTextField", &CooldownCell::formatted_text_field_)
      .Field("lockedCell", &CooldownCell::locked_cell_);
}

// ------------------------------------------------------------------ static cell

void StaticCell::Initialize(vehicles::InventoryWeaponPtr weapon, foundation::ILocalizationService* localizationService,
                            bool isClickable) {
  BaseInventoryCell::Initialize(std::move(weapon), localizationService, isClickable);
  const auto& bound = InventoryWeapon();
  auto name = weapon_name_.Lock();
  // Any missing link leaves the label's present text alone.
  if (!name || !bound || !bound->Data() || !bound->Data()->Config()) return;
  const std::string& key = bound->Data()->Config()->NameLocalizationKey();
  // Without a localization service the raw key is shown.
  name->SetText(localizationService != nullptr && !key.empty() ? localizationService->GetTextForKey(key) : key);
}

void StaticCell::Describe(engine::ComponentType<StaticCell>& type) {
  DescribeCell(type);
  type.Field("weaponName", &StaticCell::weapon_name_);
}

}  // namespace quillmoor::ui
