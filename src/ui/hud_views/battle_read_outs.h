#pragma once
// Four small read-outs of the battle HUD: the acting player vehicle's fuel (FuelBarController,
// follows the screen's show and hidden, moved every frame while it follows the fuel), the
// competition's turn countdown (TurnTimerController), the wind (WindPowerView) and the waves
// reached by the right side (WavesBarController; no screen wires it yet).
//
// Scene file types:
//   "FuelBarController": "fuelBar" (an ImageFillProgressBar, 0 empty .. 1 full), "fuelRefreshingDuration".
//   "TurnTimerController": "timerAnimator", "timerContainer" (object), "timerLabel", "timerFormat"
//     (a time-span format such as "mm\\:ss"), "littleTimeLeftSeconds".
//   "WindPowerView": "windPowerText", "windLeftDirectionObject", "windRightDirectionObject".
//   "WavesBarController": "waveIndicators" (objects, first wave first).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "foundation/updater/updatable.h"
#include "ui/common/image_fill_progress_bar.h"
#include "ui/hud_views/hud_view_support.h"
#include "ui/manager/ui_item_interfaces.h"
#include "contracts/settings/enums.h"

namespace quillmoor::level {
class IReadOnlyLevelFlowEvents;
class IExternalCompetitionLevelFlowEvents;
class WindPowerCalculator;
}  // namespace quillmoor::level
namespace quillmoor::vehicles {
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles
namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::foundation {
class IUpdaterService;
class RealtimeTimer;
}  // namespace quillmoor::foundation

namespace quillmoor::ui {

// Fuel over its maximum in 0..1; 0 for a vehicle without a maximum.
float FuelFraction(float currentFuel, float maxFuel);

class FuelBarController : public engine::Component,
                          public IUiShowable,
                          public IUiHiddenable,
                          public foundation::IUpdatable {
 public:
  static constexpr float DefaultFuelAmount = 1.0f;

  // A null updater: the game's.
  void Initialize(const level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                  std::shared_ptr<foundation::IUpdaterService> updater = nullptr);
  void OnShow() override;
  void OnHidden() override;
  void CustomUpdate(float deltaTime) override;

  bool IsHidden() const;
  void SetIsHidden(bool hidden);
  float Value() const;
  bool IsRefreshingAvailable() const noexcept { return is_refreshing_available_; }
  vehicles::VehicleController* HeldVehicle() const;

  static void Describe(engine::ComponentType<FuelBarController>& type);

 private:
  void TakeVehicle(vehicles::VehicleEntity* entity, settings::TeamType team);
  void SetValue(float value);

  engine::Handle<ImageFillProgressBar> fuel_bar_;
  float fuel_refreshing_duration_ = 0.5f;

  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  vehicles::VehicleEntity* acting_vehicle_entity_ = nullptr;
  engine::Handle<vehicles::VehicleController> held_;
  settings::TeamType held_team_ = settings::TeamType::None;
  bool is_refreshing_available_ = false;
  bool registered_ = false;
  float value_ = 0.0f;
  int move_started_ = 0, move_finished_ = 0, refresh_requested_ = 0;
  int action_started_ = 0, entity_changed_ = 0, action_completed_ = 0, turn_started_ = 0;
};

struct TurnTimerControllerSettings {
  level::IExternalCompetitionLevelFlowEvents* CompetitionLevelFlowEvents = nullptr;
  std::shared_ptr<foundation::IUpdaterService> UpdaterService;
};

class TurnTimerController : public engine::Component {
 public:
  static int TimeAboutToOutAnimatorHash();

  // Null settings (every mode but the competition): the timer stays hidden.
  void Initialize(std::shared_ptr<TurnTimerControllerSettings> settings);
  void Deinitialize();
  void RefreshTimerState();

  bool IsShown() const;
  std::string LabelText() const;
  const std::shared_ptr<foundation::RealtimeTimer>& Timer() const noexcept { return timer_; }

  static void Describe(engine::ComponentType<TurnTimerController>& type);

 private:
  void SetShown(bool shown);

  engine::Handle<engine::Animator> timer_animator_;
  std::shared_ptr<engine::GameObject> timer_container_;
  engine::Handle<engine::Text> timer_label_;
  std::string timer_format_ = "mm\\:ss";
  int little_time_left_seconds_ = 5;

  std::shared_ptr<TurnTimerControllerSettings> settings_;
  std::shared_ptr<foundation::RealtimeTimer> timer_;
  int started_token_ = 0, stopped_token_ = 0;
};

class WindPowerView : public engine::Component {
 public:
  // The calculator borrowed; `onUpdated` is its new-wind event (a wind rolled at each turn start).
  void Initialize(const level::WindPowerCalculator& calculator, EventSource<> onUpdated = {});
  void Deinitialize();
  void UpdateView();

  std::string Text() const;
  float DisplayMultiplier() const noexcept { return display_multiplier_; }
  void SetDisplayMultiplier(float multiplier) noexcept { display_multiplier_ = multiplier; }
  bool IsLeftArrowShown() const;
  bool IsRightArrowShown() const;

  static void Describe(engine::ComponentType<WindPowerView>& type);

 private:
  engine::Handle<engine::Text> wind_power_text_;
  std::shared_ptr<engine::GameObject> wind_left_direction_object_;
  std::shared_ptr<engine::GameObject> wind_right_direction_object_;
  // "displayMultiplier" (1): the shown strength is the wind × this, so a wind scaled to the
  // weapons' gravity (a few units at most) still reads as whole numbers.
  float display_multiplier_ = 1.0f;

  const level::WindPowerCalculator* calculator_ = nullptr;
  EventSource<> on_updated_;
  int updated_token_ = 0;
};

struct WavesBarSettings {
  const teams::TeamManager* TeamManager = nullptr;
  level::IReadOnlyLevelFlowEvents* LevelFlowEvents = nullptr;
};

class WavesBarController : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  void Initialize(WavesBarSettings settings) { settings_ = settings; }
  void OnShow() override;
  void OnHidden() override;
  void UpdateView();

  static void Describe(engine::ComponentType<WavesBarController>& type);

 private:
  std::vector<std::shared_ptr<engine::GameObject>> wave_indicators_;
  WavesBarSettings settings_;
  int spawned_token_ = 0;
};

}  // namespace quillmoor::ui
