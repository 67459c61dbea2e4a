/*
 * Wires the battle's services into the HUD widgets and switches the player's controls and weapon
 * bar with the turn. Initialize hands out the settings once and leaves the controls hidden; OnShow
 * then subscribes to the level flow and the exit button, and OnHidden undoes that. Between the
 * two, an action's start leads through ShowInventory to one active bar, whose shoot event ends in
 * RequestShot on the acting vehicle, and the action's completion hides bar and controls again.
 * Widget handles are locked at each use, so an absent widget is skipped.
 */
#include "ui/hud/in_game_screen.h"

#include "engine/core/log.h"
#include "battle/level/bonus_box_events.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "teams/team.h"
#include "teams/team_manager.h"
#include "ui/hud_views/hud_exceptions.h"

namespace quillmoor::ui {

namespace {

// Hands over plain pointers without a share in ownership; the shared pointers in the settings are
// what keeps the cameras alive.
HudCameras CamerasOf(const std::shared_ptr<engine::Camera>& levelMain, const std::shared_ptr<engine::Camera>& ui) {
  return {levelMain.get(), ui.get()};
}

// Wraps a team event as a subscribe and unsubscribe pair, so a health bar can follow it without
// knowing the event itself. Both lambdas hold the team by reference, so the team has to outlive
// the source and whoever still unsubscribes through it.
EventSource<> HealthChangedOf(teams::Team& team) {
  return {[&team](std::function<void()> callback) { return team.OnHealthChanged.Subscribe(std::move(callback)); },
          [&team](int token) { team.OnHealthChanged.Unsubscribe(token); }};
}

// The event passes the team, which the bar's callback does not take, so an inner lambda drops it.
EventSource<> WaveSwitchedOf(teams::Team& team) {
  return {[&team](std::function<void()> callback) {
            return team.OnWaveSwitched.Subscribe([callback = std::move(callback)](teams::Team&) { callback(); });
          },
          [&team](int token) { team.OnWaveSwitched.Unsubscribe(token); }};
}

// Without an event hub the result is an empty source. Otherwise the box's data is dropped and only
// the collecting vehicle is passed on.
HealBoxCollectedSource HealBoxCollectedOf(level::IBonusBoxEvents* events) {
  if (events == nullptr) return {};
  return {[events](std::function<void(vehicles::VehicleController&)> callback) {
            return events->SubscribeOnHealBonusBoxCollected(
                [callback = std::move(callback)](const level::HealsBonusBoxData&, vehicles::VehicleController& collector) {
                  callback(collector);
                });
          },
          [events](int token) { events->UnsubscribeOnHealBonusBoxCollected(token); }};
}

}  // namespace

void InGameScreen::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  // Checked after the base call, since that is what receives the settings. Nothing below tests the
  // settings pointer again.
  if (!settings) throw InGameScreenException("In-game screen needs InGameScreenSettings");
  if (auto cheats = cheats_handler_.Lock()) cheats->Initialize();
  auto* flow = settings->LevelFlowEvents;
  auto* teamManager = settings->TeamManager;
  // Remembered rather than asked again later, so that Deinitialize closes the wind view exactly
  // when it was initialised here, even if the calculator's answer has changed by then.
  has_wind_ = settings->WindPowerCalculator != nullptr && settings->WindPowerCalculator->IsEnabled();
  if (auto wind = wind_power_view_.Lock()) {
    if (has_wind_) {
      auto& calculator = *settings->WindPowerCalculator;
      wind->Initialize(calculator, EventSource<>::Of(calculator, &level::WindPowerCalculator::SubscribeOnUpdated,
                                                     &level::WindPowerCalculator::UnsubscribeOnUpdated));
    } else {
      wind->GetGameObject().SetActive(false);
    }
  }
  if (auto aim = aim_controller_.Lock()) aim->Initialize(flow);
  if (auto move = move_controller_.Lock()) move->Initialize(flow);
  auto rect = GetComponent<engine::RectTransform>();
  if (auto overlay = aim_info_overlay_.Lock()) {
    // A copy, so that filling in the missing flow and team manager does not alter the shared
    // settings object. Values the caller did set are kept.
    AimInfoOverlaySettings overlaySettings = settings->AimOverlaySettings;
    if (overlaySettings.LevelFlowEvents == nullptr) overlaySettings.LevelFlowEvents = flow;
    if (overlaySettings.TeamManager == nullptr) overlaySettings.TeamManager = teamManager;
    overlay->Initialize(std::move(overlaySettings), rect);
  }
  // The fuel bar takes the flow by reference, so without a flow it is left uninitialised; the aim
  // and move controllers take the pointer and are initialised either way.
  if (auto fuel = fuel_bar_controller_.Lock(); fuel && flow != nullptr) fuel->Initialize(*flow, settings->Updater);
  if (auto pointers = pointers_controller_.Lock(); pointers && rect)
    pointers->Initialize(settings->PointersSettings, rect, settings->Updater);
  if (auto affects = screen_affects_controller_.Lock(); affects && settings->AffectEvents != nullptr && teamManager != nullptr)
    affects->Initialize(*settings->AffectEvents, *teamManager);
  if (auto perfect = perfect_controller_.Lock()) perfect->Initialize(settings->PerfectSettings.PerfectEvents);
  if (auto loader = inventory_loader_.Lock()) loader->Initialize(settings->WeaponsInventoryLoaderSettings);
  if (auto layer = hp_info_overlay_layer_.Lock(); layer && flow != nullptr && teamManager != nullptr) {
    const auto& hp = settings->HpOverlaySettings;
    // The overlay's own updater wins over the screen's. Both may be null, and then null is passed
    // on.
    layer->Initialize(*flow, *teamManager, settings->LevelType, CamerasOf(hp.LevelMainCamera, hp.UiCamera),
                      hp.Updater ? hp.Updater : settings->Updater);
  }
  if (auto boosters = boosters_controller_.Lock()) boosters->Initialize(settings->BoostersSettings);
  if (teamManager != nullptr && !teamManager->Teams().empty()) {
    // The booster hub's listening side, for the portraits' heal effects.
    auto* boosterEvents = dynamic_cast<vehicles::IReadOnlyBoosterEvents*>(
        settings->BoostersSettings ? settings->BoostersSettings->BoosterEvents : nullptr);
    // The booster hub is null here when there are no booster settings or the hub does not offer
    // the listening interface; the portraits are initialised all the same. The left team is the
    // player's side, the right team the enemy's.
    if (auto portrait = player_commander_portrait_loader_.Lock())
      portrait->Initialize(flow, CommanderPortraitSide::Of(teamManager->LeftTeam()), boosterEvents,
                           HealBoxCollectedOf(settings->BonusBoxEvents));
    if (auto portrait = enemy_commander_portrait_loader_.Lock())
      portrait->Initialize(flow, CommanderPortraitSide::Of(teamManager->RightTeam()), boosterEvents,
                           HealBoxCollectedOf(settings->BonusBoxEvents));
    if (auto bar = left_team_health_bar_.Lock()) {
      auto& team = teamManager->LeftTeam();
      bar->Initialize(settings->HealthBarSettings, &team, HealthChangedOf(team), WaveSwitchedOf(team));
    }
    if (auto bar = right_team_health_bar_.Lock()) {
      auto& team = teamManager->RightTeam();
      bar->Initialize(settings->HealthBarSettings, &team, HealthChangedOf(team), WaveSwitchedOf(team));
    }
  }
  if (auto timer = turn_timer_controller_.Lock()) timer->Initialize(settings->TurnTimerControllerSettings);
  if (auto exit = exit_button_.Lock()) exit->GetGameObject().SetActive(settings->ShouldShowExitButton);
  // The controls stay hidden until an action starts for a vehicle whose presentation settings show
  // them.
  HidePlayerControls();
}

void InGameScreen::Deinitialize() {
  if (auto wind = wind_power_view_.Lock(); wind && has_wind_) wind->Deinitialize();
  if (auto timer = turn_timer_controller_.Lock()) timer->Deinitialize();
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
  // The flag keeps a repeated OnShow from subscribing twice, which would run both handlers twice
  // per event and lose the first pair of tokens.
  if (settings && settings->LevelFlowEvents != nullptr && !subscribed_) {
    subscribed_ = true;
    started_token_ = settings->LevelFlowEvents->SubscribeOnPlayerActionStarted(
        [this](teams::Team& team, vehicles::VehicleEntity& entity) { HandlePlayerActionStarted(team, entity); });
    completed_token_ = settings->LevelFlowEvents->SubscribeOnPlayerActionCompleted([this] { HandlePlayerActionCompleted(); });
  }
  if (auto exit = exit_button_.Lock()) {
    // The earlier listener goes first, so that after two OnShow calls one tap still calls the exit
    // callback once. The callback is looked up at the tap, not stored in the listener.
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

// May run more than once: subscribed_ guards the flow tokens, and clearing it lets a later OnShow
// subscribe again.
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
  // The flow is let go before the bar is hidden, so no action start can put up a new bar on a
  // screen that is going away. The base's OnHidden runs last, after the screen's own clean-up.
  Unsubscribe();
  HideActiveInventory();
  UiItem::OnHidden();
}

void InGameScreen::HandlePlayerActionStarted(teams::Team& team, vehicles::VehicleEntity& entity) {
  ShowInventory(team);
  // Only the controls depend on the vehicle. The weapon bar is decided by team in ShowInventory,
  // so a vehicle without visible controls can still have its bar shown.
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
  // Returning here leaves no active bar, which HideActiveInventory accepts, so the action's
  // completion needs no special case.
  if (!loader || !loader->ShouldShowInventoryForTeam(team)) return;
  // The acting entity is updated before the bar is fetched and shown, so the loader works from the
  // current vehicle and not the one of an earlier action.
  loader->TryUpdateActingEntity(team);
  auto* bar = loader->GetInventoryController(team);
  if (bar == nullptr) return;
  active_inventory_ = bar;
  // Shares ownership so that the raw pointer stays valid until HideActiveInventory, even if the
  // bar's object is dropped elsewhere meanwhile. The bar must already be owned by a shared_ptr,
  // otherwise shared_from_this throws std::bad_weak_ptr.
  active_inventory_life_ = std::dynamic_pointer_cast<BaseInventoryController>(bar->shared_from_this());
  bar->SetIsVisible(true);
  bar->OnShow();
  shoot_token_ = bar->OnShootButtonClicked.Subscribe([this] { HandleShootClicked(); });
}

void InGameScreen::HideActiveInventory() {
  if (active_inventory_ == nullptr) return;
  auto* bar = active_inventory_;
  // Cleared before the bar is told, so that a nested call from the bar's OnHidden returns at the
  // check above instead of hiding it twice. The local pointer carries on with the work.
  active_inventory_ = nullptr;
  bar->OnHidden();
  bar->OnShootButtonClicked.Unsubscribe(shoot_token_);
  shoot_token_ = 0;
  bar->SetIsVisible(false);
  // Released last, because this may be the final owner and the calls above still use the bar.
  active_inventory_life_.reset();
}

void InGameScreen::HandleShootClicked() {
  auto settings = ItemSettings();
  if (!settings || settings->TeamManager == nullptr) return;
  // The shooter is looked up at the click, not kept from the action's start. With no acting
  // vehicle or no controller the tap does nothing.
  auto* entity = settings->TeamManager->ActingVehicleEntity();
  if (auto* controller = entity != nullptr ? entity->Controller() : nullptr) controller->RequestShot();
}

void InGameScreen::HandleHardwareBackButtonClickedInternal() {
  auto exit = exit_button_.Lock();
  // The back key follows the exit button: with ShouldShowExitButton false, Initialize switched its
  // object off, so back does nothing either.
  if (!exit || !exit->GetGameObject().IsActiveInHierarchy()) return;
  if (auto settings = ItemSettings(); settings && settings->OnExitButtonClicked) settings->OnExitButtonClicked();
}

void InGameScreen::Describe(engine::ComponentType<InGameScreen>& type) {
  DescribeItem(type);
  // These strings are the keys under which a scene file binds its widgets. Renaming one here
  // without the scenes leaves that handle unbound, and the code above then skips the widget
  // without an error.
  type.Field("moveController", &InGameScreen::move_controller_)
      .Field("aimController", &InGameScreen::aim_controller_)
      .Field("aimInfoOverlay", &InGameScreen::aim_info_overlay_)
      .Field("fuelBarController", &InGameScreen::fuel_bar_controller_)
      .Field("pointersController", &InGameScreen::pointers_controller_)
      .Field("perfectController", &InGameScreen::perfect_controller_)
      .Field("screenAffectsController", &InGameScreen::screen_affects_controller_)
      .Field("inventoryLoader", &InGameScreen::inventory_loader_)
      .Field("hpInfoOverlayLayer", &InGameScreen::hp_info_overlay_layer_)
      .Field("boostersController", &InGameScreen::boosters_controller_)
      .Field("playerCommanderPortraitLoader", &InGameScreen::player_commander_portrait_loader_)
      .Field("enemyCommanderPortraitLoader", &InGameScreen::enemy_commander_portrait_loader_)
      .Field("leftTeamHealthBar", &InGameScreen::left_team_health_bar_)
      .Field("rightTeamHealthBar", &InGameScreen::right_team_health_bar_)
      .Field("turnTimerController", &InGameScreen::turn_timer_controller_)
      .Field("windPowerView", &InGameScreen::wind_power_view_)
      .Field("cheatsHandler", &InGameScreen::cheats_handler_)
      .Field("exitButton", &InGameScreen::exit_button_);
}

}  // namespace quillmoor::ui
