#include "ui/hud/in_game_screen.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "ui/hud/hud_exceptions.h"

namespace quillmoor::ui {

void InGameScreen::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  if (!settings) throw InGameScreenException("In-game screen needs InGameScreenSettings");
  if (auto cheats = cheats_handler_.Lock()) cheats->Initialize();
  const bool hasWind = settings->WindPowerCalculator != nullptr && settings->WindPowerCalculator->HasWind();
  if (auto wind = wind_power_view_.Lock(); wind && !hasWind) wind->SetActive(false);
  if (auto aim = aim_controller_.Lock()) aim->Initialize(settings->LevelFlowEvents);
  if (auto move = move_controller_.Lock()) move->Initialize(settings->LevelFlowEvents);
  auto rect = GetComponent<engine::RectTransform>();
  if (auto overlay = aim_info_overlay_.Lock()) {
    AimInfoOverlaySettings overlaySettings = settings->AimOverlaySettings;
    if (overlaySettings.LevelFlowEvents == nullptr) overlaySettings.LevelFlowEvents = settings->LevelFlowEvents;
    if (overlaySettings.TeamManager == nullptr) overlaySettings.TeamManager = settings->TeamManager;
    overlay->Initialize(std::move(overlaySettings), rect);
  }
  for (auto& view : views_)
    if (auto* widget = dynamic_cast<IInGameScreenWidget*>(view.get()); widget != nullptr && rect)
      widget->InitializeWidget(*settings, *rect);
  if (auto loader = inventory_loader_.Lock()) loader->Initialize(settings->WeaponsInventoryLoaderSettings);
  if (auto boosters = boosters_controller_.Lock()) boosters->Initialize(settings->BoostersSettings);
  if (auto exit = exit_button_.Lock()) exit->GetGameObject().SetActive(settings->ShouldShowExitButton);
  HidePlayerControls();
}

void InGameScreen::Deinitialize() {
  for (auto& view : views_)
    if (auto* widget = dynamic_cast<IInGameScreenWidget*>(view.get())) widget->DeinitializeWidget();
  if (auto cheats = cheats_handler_.Lock()) cheats->Deinitialize();
  UiItem::Deinitialize();
}

void InGameScreen::ShowPlayerControls() {
  if (auto move = move_controller_.Lock()) move->SetIsHidden(false);
  if (auto aim = aim_controller_.Lock()) aim->SetIsHidden(false);
  if (auto boosters = boosters_controller_.Lock()) boosters->SetIsHidden(false);
}

void InGameScreen::HidePlayerControls() {
  if (auto move = move_controller_.Lock()) move->SetIsHidden(true);
  if (auto aim = aim_controller_.Lock()) aim->SetIsHidden(true);
  if (auto boosters = boosters_controller_.Lock()) boosters->SetIsHidden(true);
}

void InGameScreen::OnShow() {
  UiItem::OnShow();
  auto settings = ItemSettings();
  if (settings && settings->LevelFlowEvents != nullptr && !subscribed_) {
    subscribed_ = true;
    started_token_ = settings->LevelFlowEvents->SubscribeOnPlayerActionStarted(
        [this](teams::Team& team, vehicles::VehicleEntity& entity) { HandlePlayerActionStarted(team, entity); });
    completed_token_ = settings->LevelFlowEvents->SubscribeOnPlayerActionCompleted([this] { HandlePlayerActionCompleted(); });
  }
  if (auto exit = exit_button_.Lock()) {
    exit->GetOnClick().RemoveListener(exit_listener_);
    exit_listener_ = exit->GetOnClick().AddListener([this] {
      if (auto current = ItemSettings(); current && current->OnExitButtonClicked) current->OnExitButtonClicked();
    });
  }
}

void InGameScreen::OnShown() {
  UiItem::OnShown();
  if (auto settings = ItemSettings(); settings && settings->OnShown) settings->OnShown();
}

void InGameScreen::Unsubscribe() {
  auto settings = ItemSettings();
  if (subscribed_ && settings && settings->LevelFlowEvents != nullptr) {
    settings->LevelFlowEvents->UnsubscribeOnPlayerActionStarted(started_token_);
    settings->LevelFlowEvents->UnsubscribeOnPlayerActionCompleted(completed_token_);
  }
  subscribed_ = false;
  if (auto exit = exit_button_.Lock()) exit->GetOnClick().RemoveListener(exit_listener_);
  exit_listener_ = 0;
}

void InGameScreen::OnHidden() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  Unsubscribe();
  HideActiveInventory();
  UiItem::OnHidden();
}

void InGameScreen::HandlePlayerActionStarted(teams::Team& team, vehicles::VehicleEntity& entity) {
  ShowInventory(team);
  if (entity.PresentationSettings().IsControlsVisible) ShowPlayerControls();
}

void InGameScreen::HandlePlayerActionCompleted() {
  HidePlayerControls();
  HideActiveInventory();
}

void InGameScreen::ShowInventory(teams::Team& team) {
  // A second action start without its completion: throwing here would stop the hub's raise for
  // every later listener, so the stale bar goes first.
  if (active_inventory_ != nullptr) {
    engine::LogWarning(
        "InGameScreen: Active inventory already exists (an action started while a weapon bar was still active); it is "
        "hidden first");
    HideActiveInventory();
  }
  auto loader = inventory_loader_.Lock();
  if (!loader || !loader->ShouldShowInventoryForTeam(team)) return;
  loader->TryUpdateActingEntity(team);
  auto* bar = loader->GetInventoryController(team);
  if (bar == nullptr) return;
  active_inventory_ = bar;
  active_inventory_life_ = std::dynamic_pointer_cast<BaseInventoryController>(bar->shared_from_this());
  bar->SetIsVisible(true);
  bar->OnShow();
  shoot_token_ = bar->OnShootButtonClicked.Subscribe([this] { HandleShootClicked(); });
}

void InGameScreen::HideActiveInventory() {
  if (active_inventory_ == nullptr) return;
  auto* bar = active_inventory_;
  active_inventory_ = nullptr;
  bar->OnHidden();
  bar->OnShootButtonClicked.Unsubscribe(shoot_token_);
  shoot_token_ = 0;
  bar->SetIsVisible(false);
  active_inventory_life_.reset();
}

void InGameScreen::HandleShootClicked() {
  auto settings = ItemSettings();
  if (!settings || settings->TeamManager == nullptr) return;
  auto* entity = settings->TeamManager->ActingVehicleEntity();
  if (auto* controller = entity != nullptr ? entity->Controller() : nullptr) controller->RequestShot();
}

void InGameScreen::HandleHardwareBackButtonClickedInternal() {
  auto exit = exit_button_.Lock();
  if (!exit || !exit->GetGameObject().IsActiveInHierarchy()) return;
  if (auto settings = ItemSettings(); settings && settings->OnExitButtonClicked) settings->OnExitButtonClicked();
}

void InGameScreen::Describe(engine::ComponentType<InGameScreen>& type) {
  DescribeItem(type);
  type.Field("moveController", &InGameScreen::move_controller_)
      .Field("aimController", &InGameScreen::aim_controller_)
      .Field("aimInfoOverlay", &InGameScreen::aim_info_overlay_)
      .Field("inventoryLoader", &InGameScreen::inventory_loader_)
      .Field("boostersController", &InGameScreen::boosters_controller_)
      .Field("exitButton", &InGameScreen::exit_button_)
      .Field("windPowerView", &InGameScreen::wind_power_view_)
      .Field("cheatsHandler", &InGameScreen::cheats_handler_)
      .Field("views", &InGameScreen::views_);
}

}  // namespace quillmoor::ui
