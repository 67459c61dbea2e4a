/*
 * Turns battle events into text, bar fill and object visibility for the HUD. Each controller
 * subscribes with callbacks that capture a raw `this` and keeps the returned tokens, so its
 * closing call has to run before the object goes away. The fuel bar has two sources for its value,
 * a per-frame reading of the held vehicle and a refill tween, and a flag decides when the reading
 * applies. The countdown is pushed by a one-second timer callback, while wind and waves are
 * recomputed from their source whenever an event arrives. Scene references may be unset, and the
 * display code checks them before use.
 */
#include "ui/hud_views/battle_read_outs.h"

#include <algorithm>
#include <cmath>

#include "battle/level/competition_level_flow_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/date_time.h"
#include "engine/tween/tween.h"
#include "foundation/services/cached_services.h"
#include "foundation/timers/realtime_timer.h"
#include "foundation/updater/updater_service.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::ui {

// The negated comparison sends a zero, negative or NaN maximum down the early return, which a
// plain `maxFuel <= 0` would not do for NaN.
float FuelFraction(float currentFuel, float maxFuel) {
  // A vehicle without a tank shows an empty bar rather than NaN.
  if (!(maxFuel > 0.0f) || currentFuel != currentFuel) return 0.0f;
  // 30 of 40 gives 0.75; 50 of 40 gives 1.25 and is held at 1, the full end of the bar.
  return std::clamp(currentFuel / maxFuel, 0.0f, 1.0f);
}

// --- FuelBarController --------------------------------------------------------------------------

void FuelBarController::Describe(engine::ComponentType<FuelBarController>& type) {
  type.Field("fuelBar", &FuelBarController::fuel_bar_)
      .Field("fuelRefreshingDuration", &FuelBarController::fuel_refreshing_duration_);
}

// Prepares the bar but subscribes to nothing; OnShow does that. The events object is borrowed by
// address, so it has to outlive the matching OnHidden.
void FuelBarController::Initialize(const level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                                   std::shared_ptr<foundation::IUpdaterService> updater) {
  // The const is cast away because the stored pointer is non-const and OnShow and OnHidden
  // subscribe and unsubscribe through it.
  level_flow_events_ = const_cast<level::IReadOnlyLevelFlowEvents*>(&levelFlowEvents);
  updater_ = updater ? std::move(updater) : foundation::CachedServices::Updater();
  SetIsHidden(true);
  is_refreshing_available_ = false;
}

// A missing bar counts as hidden, so callers need no separate check for an unbound reference.
bool FuelBarController::IsHidden() const {
  auto bar = fuel_bar_.Lock();
  return !bar || !bar->GetGameObject().IsActiveSelf();
}

void FuelBarController::SetIsHidden(bool hidden) {
  if (auto bar = fuel_bar_.Lock()) bar->GetGameObject().SetActive(!hidden);
}

float FuelBarController::Value() const { return value_; }

// Common end of both value sources. The number is kept even without a bar, because the refill
// tween starts from value_. Nothing is clamped here: callers pass a 0..1 fraction.
void FuelBarController::SetValue(float value) {
  value_ = value;
  if (auto bar = fuel_bar_.Lock()) bar->SetCurrentValue(value);
}

vehicles::VehicleController* FuelBarController::HeldVehicle() const { return held_.Get(); }

// Moves the bar from one vehicle to another, or to none when entity is null. Everything tied to
// the previous vehicle is released first, then the new one is adopted only if it has a controller
// with visible controls; otherwise the bar stays hidden. Taking the same non-null entity again
// changes nothing, which avoids double subscriptions.
void FuelBarController::TakeVehicle(vehicles::VehicleEntity* entity, settings::TeamType team) {
  if (entity == acting_vehicle_entity_ && entity != nullptr) return;
  // The old vehicle may already be gone, in which case there is nothing left to unsubscribe from
  // and the tokens are simply cleared below.
  if (auto previous = held_.Lock()) {
    auto& events = previous->ReadOnlyVehicleEvents();
    events.UnsubscribeOnMoveStarted(move_started_);
    events.UnsubscribeOnMoveFinished(move_finished_);
    events.UnsubscribeOnFuelRefreshRequested(refresh_requested_);
  }
  move_started_ = move_finished_ = refresh_requested_ = 0;
  // registered_ pairs each Unregister with an earlier Register, since a vehicle without visible
  // controls never gets as far as registering.
  if (registered_ && updater_) updater_->Unregister(std::static_pointer_cast<FuelBarController>(shared_from_this()));
  registered_ = false;
  SetIsHidden(true);
  // Entity and team are recorded before the visibility check, so a later change of acting entity
  // within that team is still followed even when this one shows no bar.
  acting_vehicle_entity_ = entity;
  held_team_ = entity != nullptr ? team : settings::TeamType::None;
  held_ = nullptr;
  vehicles::VehicleController* vehicle = entity != nullptr ? entity->Controller() : nullptr;
  if (vehicle == nullptr || !vehicle->PresentationSettings().IsControlsVisible) return;
  held_ = std::static_pointer_cast<vehicles::VehicleController>(vehicle->shared_from_this());
  if (updater_) {
    updater_->Register(std::static_pointer_cast<FuelBarController>(shared_from_this()));
    registered_ = true;
  }
  auto& events = vehicle->ReadOnlyVehicleEvents();
  // A move burns fuel, so the refill tween is ended before per-frame reading begins; otherwise
  // both would write the value in turn.
  move_started_ = events.SubscribeOnMoveStarted([this] {
    engine::Tweens::Kill(static_cast<const void*>(this), true);
    is_refreshing_available_ = true;
  });
  // Reading stops with the move, and the bar rests at the last fraction until a refill, a new move
  // or a turn start.
  move_finished_ = events.SubscribeOnMoveFinished([this] { is_refreshing_available_ = false; });
  refresh_requested_ = events.SubscribeOnFuelRefreshRequested([this] {
    engine::Tweens::Kill(static_cast<const void*>(this), false);
    // Runs from whatever is shown now up to 1, the full fraction, so a bar at 0.4 climbs 0.4 to 1
    // over the configured duration. The tween carries `this` as its id, which is how the Kill
    // calls find it.
    engine::Tweens::Float(value_, DefaultFuelAmount, fuel_refreshing_duration_, [this](float v) { SetValue(v); })
        .SetId(static_cast<const void*>(this));
  });
  SetIsHidden(false);
}

// Needs Initialize first; without level events it subscribes to nothing.
void FuelBarController::OnShow() {
  if (level_flow_events_ == nullptr) return;
  action_started_ = level_flow_events_->SubscribeOnPlayerActionStarted(
      [this](teams::Team& team, vehicles::VehicleEntity& entity) { TakeVehicle(&entity, team.Type()); });
  entity_changed_ =
      level_flow_events_->SubscribeOnActingEntityChanged([this](settings::TeamType team, vehicles::VehicleEntity* entity) {
        // A null entity clears the bar. Another entity is accepted only while one is already
        // followed and the team matches, so a change on the other team does not steal the bar.
        if (entity == nullptr)
          TakeVehicle(nullptr, settings::TeamType::None);
        else if (acting_vehicle_entity_ != nullptr && team == held_team_)
          TakeVehicle(entity, team);
      });
  action_completed_ =
      level_flow_events_->SubscribeOnPlayerActionCompleted([this] { TakeVehicle(nullptr, settings::TeamType::None); });
  turn_started_ = level_flow_events_->SubscribeOnTurnStarted([this](vehicles::VehicleEntity& entity) {
    // Only tanks with visible controls switch reading on here. TakeVehicle leaves the flag alone,
    // so it also holds for a vehicle taken after this event.
    if (dynamic_cast<vehicles::TankEntity*>(&entity) == nullptr || !entity.PresentationSettings().IsControlsVisible) return;
    engine::Tweens::Kill(static_cast<const void*>(this), true);
    is_refreshing_available_ = true;
  });
}

// Level events are dropped before the vehicle is released, so none of them can take a new one
// afterwards. The tween is killed too because its setter captures `this`.
void FuelBarController::OnHidden() {
  if (level_flow_events_ != nullptr) {
    level_flow_events_->UnsubscribeOnPlayerActionStarted(action_started_);
    level_flow_events_->UnsubscribeOnActingEntityChanged(entity_changed_);
    level_flow_events_->UnsubscribeOnPlayerActionCompleted(action_completed_);
    level_flow_events_->UnsubscribeOnTurnStarted(turn_started_);
  }
  action_started_ = entity_changed_ = action_completed_ = turn_started_ = 0;
  TakeVehicle(nullptr, settings::TeamType::None);
  engine::Tweens::Kill(static_cast<const void*>(this), false);
}

void FuelBarController::CustomUpdate(float) {
  // While the flag is off the refill tween is free to move the bar without being overwritten each
  // frame.
  if (!is_refreshing_available_) return;
  if (auto vehicle = held_.Lock()) SetValue(FuelFraction(vehicle->CurrentFuelAmount(), vehicle->MaxFuelAmount()));
}

// --- TurnTimerController --------------------------------------------------------------------------

int TurnTimerController::TimeAboutToOutAnimatorHash() {
  static const int hash = engine::Animator::StringToHash("TimeAboutToOut");
  return hash;
}

void TurnTimerController::Describe(engine::ComponentType<TurnTimerController>& type) {
  type.Field("timerAnimator", &TurnTimerController::timer_animator_)
      .Field("timerContainer", &TurnTimerController::timer_container_)
      .Field("timerLabel", &TurnTimerController::timer_label_)
      .Field("timerFormat", &TurnTimerController::timer_format_)
      .Field("littleTimeLeftSeconds", &TurnTimerController::little_time_left_seconds_);
}

void TurnTimerController::SetShown(bool shown) {
  if (timer_container_) timer_container_->SetActive(shown);
}

bool TurnTimerController::IsShown() const { return timer_container_ && timer_container_->IsActiveSelf(); }

std::string TurnTimerController::LabelText() const {
  auto label = timer_label_.Lock();
  return label ? label->GetText() : std::string();
}

// Hides the timer before the settings check, so the early return leaves it hidden.
void TurnTimerController::Initialize(std::shared_ptr<TurnTimerControllerSettings> settings) {
  SetShown(false);
  settings_ = std::move(settings);
  if (!settings_ || settings_->CompetitionLevelFlowEvents == nullptr) return;
  timer_ = foundation::RealtimeTimer::Create(settings_->UpdaterService);
  timer_->OnOneSecondUpdate = [this] { RefreshTimerState(); };
  started_token_ = settings_->CompetitionLevelFlowEvents->SubscribeOnTurnTimerStarted([this](int seconds) {
    SetShown(true);
    timer_->StartTimer(static_cast<float>(seconds));
    // Refreshed at once so the starting time shows without waiting for the first one-second
    // callback.
    RefreshTimerState();
  });
  stopped_token_ = settings_->CompetitionLevelFlowEvents->SubscribeOnTurnTimerStopped([this] {
    timer_->StopTimer();
    SetShown(false);
  });
}

// Does nothing while no timer exists, as before Initialize or after Deinitialize.
void TurnTimerController::RefreshTimerState() {
  if (!timer_) return;
  const int remaining = timer_->RemainingTimeSecondsInt();
  // With the default format, 75 seconds left reads 01:15.
  if (auto label = timer_label_.Lock()) label->SetText(engine::TimeSpan::FromSeconds(remaining).ToString(timer_format_));
  // The limit is inclusive: with the default 5, the flag is false at 6 seconds and true at 5. It
  // is written on every refresh, so a new, longer countdown turns it off again.
  if (auto animator = timer_animator_.Lock()) animator->SetBool("TimeAboutToOut", little_time_left_seconds_ >= remaining);
}

void TurnTimerController::Deinitialize() {
  if (!settings_ || settings_->CompetitionLevelFlowEvents == nullptr) return;
  // Timer() shares ownership with callers, so the countdown is stopped explicitly instead of
  // relying on the reset to end it.
  if (timer_) timer_->StopTimer();
  timer_.reset();
  settings_->CompetitionLevelFlowEvents->UnsubscribeOnTurnTimerStarted(started_token_);
  settings_->CompetitionLevelFlowEvents->UnsubscribeOnTurnTimerStopped(stopped_token_);
  started_token_ = stopped_token_ = 0;
}

// --- WindPowerView ------------------------------------------------------------------------------

void WindPowerView::Describe(engine::ComponentType<WindPowerView>& type) {
  type.Field("windPowerText", &WindPowerView::wind_power_text_)
      .Field("windLeftDirectionObject", &WindPowerView::wind_left_direction_object_)
      .Field("windRightDirectionObject", &WindPowerView::wind_right_direction_object_)
      .Field("displayMultiplier", &WindPowerView::display_multiplier_, engine::Between(0.001f, 1000.0f));
}

// The calculator is borrowed and read on each update, so it has to outlive the subscription. The
// last call fills the view before any event arrives.
void WindPowerView::Initialize(const level::WindPowerCalculator& calculator, EventSource<> onUpdated) {
  calculator_ = &calculator;
  on_updated_ = std::move(onUpdated);
  updated_token_ = on_updated_.Subscribe([this] { UpdateView(); });
  UpdateView();
}

void WindPowerView::UpdateView() {
  const float wind =
      calculator_ != nullptr && calculator_->HasWind() ? calculator_->WindValue() * display_multiplier_ : 0.0f;
  // Fractions are cut toward zero: -2.7 becomes -2, shown as 2 with the left arrow, and 0.6
  // becomes 0 with no arrow. The clamp and the NaN test come before the cast because converting
  // NaN or an out-of-range float to int is undefined.
  const int value = wind == wind ? static_cast<int>(std::trunc(std::clamp(wind, -1.0e6f, 1.0e6f))) : 0;
  if (auto text = wind_power_text_.Lock()) text->SetText(std::to_string(std::abs(value)));
  if (wind_left_direction_object_) wind_left_direction_object_->SetActive(value < 0);
  if (wind_right_direction_object_) wind_right_direction_object_->SetActive(value > 0);
}

void WindPowerView::Deinitialize() {
  on_updated_.Unsubscribe(updated_token_);
  updated_token_ = 0;
}

std::string WindPowerView::Text() const {
  auto text = wind_power_text_.Lock();
  return text ? text->GetText() : std::string();
}
bool WindPowerView::IsLeftArrowShown() const {
  return wind_left_direction_object_ && wind_left_direction_object_->IsActiveSelf();
}
bool WindPowerView::IsRightArrowShown() const {
  return wind_right_direction_object_ && wind_right_direction_object_->IsActiveSelf();
}

// --- WavesBarController ------------------------------------------------------------------------

void WavesBarController::Describe(engine::ComponentType<WavesBarController>& type) {
  type.Field("waveIndicators", &WavesBarController::wave_indicators_);
}

// Updates right away so the current wave is lit even if its vehicles spawned before the bar was
// shown.
void WavesBarController::OnShow() {
  if (settings_.LevelFlowEvents != nullptr)
    spawned_token_ = settings_.LevelFlowEvents->SubscribeOnVehiclesSpawned(
        [this](const std::vector<std::shared_ptr<vehicles::VehicleEntity>>&) { UpdateView(); });
  UpdateView();
}

// Lights the indicator of the current wave and turns none off, so those lit earlier stay lit.
void WavesBarController::UpdateView() {
  if (settings_.TeamManager == nullptr || wave_indicators_.empty()) return;
  // With three indicators, wave index 4 lights the last one and a negative index the first. The
  // empty check above keeps the upper bound from being -1, which std::clamp does not allow.
  const int index = std::clamp(settings_.TeamManager->RightTeamWaveIndex(), 0, static_cast<int>(wave_indicators_.size()) - 1);
  if (wave_indicators_[index]) wave_indicators_[index]->SetActive(true);
}

void WavesBarController::OnHidden() {
  if (settings_.LevelFlowEvents != nullptr) settings_.LevelFlowEvents->UnsubscribeOnVehiclesSpawned(spawned_token_);
  spawned_token_ = 0;
}

}  // namespace quillmoor::ui
