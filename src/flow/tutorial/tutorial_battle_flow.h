#pragma once
// "Tutorial Battle Flow": the small state machine that runs beside a tutorial battle's own turn
// flow and walks the player once through the first turn: "wait_player_action_start" →
// "drop_bonus_box" → "move" → "select_weapon" → "aim" → "fire" → "idle" (which never closes).
//
// A step shows something only when the battle's TutorialGameConfig has a part for it with
// ShouldShow; otherwise it closes on entry, so one flow serves every tutorial battle. A shown step
// hides the part's HiddenControls, points at its SelectedControl with the hand (lock wall when
// ShouldLock), shows its hint popup, and treats controls that register while it runs the same way;
// on exit it hides its hint, shows every battle control again, sends its analytics event and resets
// the highlight.
//
// Walking the battle controls skips an alias that is not registered (a battle screen without a
// move stick must not keep the fire button hidden). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/sequencer_state.h"
#include "foundation/updater/updatable.h"
#include "contracts/ui/ui_item_settings.h"

namespace quillmoor::level {
class IReadOnlyLevelFlowEvents;
class IBonusBoxEvents;
}  // namespace quillmoor::level
namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::terrain {
class TerrainSpline;
}
namespace quillmoor::vehicles {
class VehicleController;
class IAimSource;
}  // namespace quillmoor::vehicles
namespace quillmoor::ui {
class IUiManager;
}
namespace quillmoor::foundation {
class ILocalizationService;
class IUpdaterService;
}  // namespace quillmoor::foundation

namespace quillmoor::flow {

class ITutorialService;
class TutorialGameConfig;
class TutorialGameEvents;
class TutorialGameManager;
class TutorialBonusBoxManager;
class TutorialTankController;
class TutorialAimSource;
struct GameTutorialPartConfig;

struct TutorialGameFlowStateNames {
  static constexpr const char* WaitPlayerActionStartState = "wait_player_action_start";
  static constexpr const char* DropBonusBoxState = "drop_bonus_box";
  static constexpr const char* MoveState = "move";
  static constexpr const char* SelectWeaponState = "select_weapon";
  static constexpr const char* AimState = "aim";
  static constexpr const char* FireState = "fire";
  static constexpr const char* BoosterState = "booster";
  static constexpr const char* IdleState = "idle";
};

class TutorialFlowDependenciesNotSetException : public std::runtime_error {
 public:
  TutorialFlowDependenciesNotSetException() : std::runtime_error("Tutorial game flow dependencies not set.") {}
};

// The analytics names of the tutorial battle steps.
class TutorialEventDefineHelper {
 public:
  // "tutor_fight_1_shooting_popup_ok" for "aim", "tutor_fight_2_movement_popup" for "move", else empty.
  static std::string GetClosePopupId(const std::string& stateId);
  // The event a shown step sends when it ends; `totalBattlesCount` picks the battle of "aim" and "fire".
  static std::string GetAdjustId(const std::string& stateId, int totalBattlesCount);
  // Sends to the custom analytics service, or to the local event log without one.
  static void Send(const std::string& eventName);
};

// The settings of the animated hint popup of a step: its close request.
class TutorialAnimationPopupSettings final : public ui::IUiItemSettings {
 public:
  std::function<void()> OnCloseRequested;
};

// What the steps work with; the flow's owner sets them before Build.
struct TutorialFlowDependencies {
  TutorialGameManager* Manager = nullptr;
  std::shared_ptr<ITutorialService> TutorialService;
  teams::TeamManager* TeamManager = nullptr;
  std::shared_ptr<TutorialGameConfig> Config;
  TutorialGameEvents* TutorialEvents = nullptr;
  level::IReadOnlyLevelFlowEvents* LevelFlowEvents = nullptr;
  TutorialBonusBoxManager* BonusBoxManager = nullptr;
  level::IBonusBoxEvents* BonusBoxEvents = nullptr;
  terrain::TerrainSpline* TerrainSpline = nullptr;
  // Optional; null: the services'.
  std::shared_ptr<ui::IUiManager> UiManager;
  std::shared_ptr<foundation::ILocalizationService> Localization;
  std::shared_ptr<foundation::IUpdaterService> Updater;
  // The saved battle count the analytics names read (null: the tutorial config's index).
  std::function<int()> TotalBattlesCount;
};

class TutorialGameFlowStateBase : public foundation::SequencerState {
 public:
  static constexpr const char* DefaultHintPopup = "Tutorial_Hint_Popup";
  virtual std::string TutorialHintPopup() const { return DefaultHintPopup; }
  void Initialize(const TutorialFlowDependencies& dependencies) { deps_ = dependencies; }
  virtual void Deinitialize() { deps_ = {}; }
  // A part config is loaded and it is shown.
  bool ShouldShow() const;
  const GameTutorialPartConfig* PartConfig() const noexcept { return part_config_; }

  void OnEnter() override;
  void OnExit() override;

  // Shows every battle control, then hides the ones the step names (skipping unregistered ones).
  void ShowAllControls();
  void HideAllControls();

 protected:
  // The step's own additions once it is shown, and their removal.
  virtual void OnShown() {}
  virtual void OnStepExit() {}
  const TutorialFlowDependencies& Deps() const noexcept { return deps_; }
  vehicles::VehicleController* ActingController() const;
  std::shared_ptr<ui::IUiManager> UiManager() const;

 private:
  void ShowStepControls();
  void HighlightSelected();
  void CloseAnimationPopup();
  void HandleElementRegistered(const std::string& alias);
  bool IsRegistered(const std::string& alias) const;
  int BattlesCount() const;

  TutorialFlowDependencies deps_;
  const GameTutorialPartConfig* part_config_ = nullptr;
  int registered_token_ = 0;
  bool animation_popup_shown_ = false;
};

class WaitPlayerActionStartState final : public TutorialGameFlowStateBase {
 protected:
  void OnShown() override;
  void OnStepExit() override;

 private:
  int token_ = 0;
};

// The tutorial's scripted box: dropped onto the ground at TargetWorldX; the first landing ends it.
class DropBonusBoxState final : public TutorialGameFlowStateBase {
 protected:
  void OnShown() override;
  void OnStepExit() override;

 private:
  int token_ = 0;
};

// Driving to the box: only forward (+X) while a TutorialTankController is on the tank.
class MoveState final : public TutorialGameFlowStateBase {
 protected:
  void OnShown() override;
  void OnStepExit() override;

 private:
  engine::Handle<vehicles::VehicleController> controller_;
  int token_ = 0;
};

class SelectWeaponState final : public TutorialGameFlowStateBase {
 protected:
  void OnShown() override;
  void OnStepExit() override;

 private:
  engine::Handle<vehicles::VehicleController> controller_;
  int token_ = 0;
};

// Aiming along the reference: ends in the frame the player's aim is within AimTolerance of it on
// both axes (strictly), the aim then snapped onto the reference.
class AimState final : public TutorialGameFlowStateBase, public foundation::IUpdatable {
 public:
  void OnEnter() override;
  void CustomUpdate(float deltaTime) override;
  // Whether both components differ by less than the tolerance.
  static bool Matches(engine::Vector2 playerAim, engine::Vector2 referenceAim, float tolerance);

 protected:
  void OnShown() override;
  void OnStepExit() override;

 private:
  std::vector<engine::Handle<TutorialTankController>> tank_controllers_;
  std::vector<std::shared_ptr<TutorialAimSource>> reference_sources_;
  std::vector<engine::Handle<vehicles::VehicleController>> player_sources_;
  bool registered_ = false;
};

class FireState final : public TutorialGameFlowStateBase {
 protected:
  void OnShown() override;
  void OnStepExit() override;

 private:
  int token_ = 0;
};

// The end of the tutorial battle flow: never closes.
class IdleState final : public foundation::SequencerState {};

class TutorialGameFlowBuilder {
 public:
  static constexpr const char* SequencerName = "Tutorial Battle Flow";
  TutorialGameFlowBuilder();
  ~TutorialGameFlowBuilder();

  TutorialFlowDependencies Dependencies;

  // Throws TutorialFlowDependenciesNotSetException while a dependency is missing.
  void Build();
  void Run();
  // Stops the flow (the active step's exit runs) and drops every step.
  void Deinitialize();

  foundation::FlowSequencer& Sequencer() noexcept { return *sequencer_; }
  std::string CurrentStateAlias() const;
  std::shared_ptr<TutorialGameFlowStateBase> Step(const std::string& alias) const;

 private:
  std::unique_ptr<foundation::FlowSequencer> sequencer_;
  std::vector<std::shared_ptr<TutorialGameFlowStateBase>> steps_;
  std::shared_ptr<IdleState> idle_;
  bool running_ = false;
};

}  // namespace quillmoor::flow
