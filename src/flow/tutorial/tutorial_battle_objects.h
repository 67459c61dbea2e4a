#pragma once
// What the tutorial level puts into an ordinary battle.
//
// - TutorialLevelContentController ("TutorialLevelContentController", the common content's fields):
//   the common battle, then the TutorialGameManager; the manager stops before the common teardown,
//   so the steps it stops never reach a destroyed vehicle.
// - TutorialGameManager: picks the battle's TutorialGameConfig, runs the tutorial battle flow, hides
//   the HUD's settings button when the config asks, and until the first completed shot replaces
//   every hit on a right-side vehicle by the config's share of the first enemy's maximum health
//   (rounded up). The override leaves every vehicle it was put on at that shot, and heals (negative
//   damage) pass through it untouched.
// - TutorialAimSource: the fixed reference aim of the aim step (a vector longer than 1 is normalised).
// - TutorialAimTrajectory: a dotted preview drawn for an aim source, coloured right or wrong.
// - TutorialTankController: put on the player's tanks by the manager; allows driving only to +X
//   while installed as the move check, and draws the reference trajectory beside the tank's own
//   (on a copy of the tank's dotted preview).
// - TutorialBonusBoxManager: the level's box manager; drops nothing per turn, only the scripted
//   weapon box.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box_manager.h"
#include "battle/flow/levels/level_content.h"
#include "battle/vehicles/aiming/aim_source.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/controller/vehicle_parts.h"
#include "engine/scene/component.h"
#include "flow/tutorial/tutorial_battle_flow.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::terrain {
class TerrainController;
}

namespace quillmoor::flow {

class TutorialAimSource final : public vehicles::IAimSource {
 public:
  TutorialAimSource(engine::Vector2 aimVector, engine::Vector2 aimPositionCorrection, engine::Transform& transform,
                    vehicles::VehicleDirection direction);
  engine::Vector2 AimVector() const override { return aim_vector_; }
  engine::Vector3 AimStartPoint() const override;
  engine::Transform& Transform() const override { return *transform_; }
  vehicles::VehicleDirection Direction() const override { return direction_; }
  // The reference never moves.
  void UpdateAim(engine::Vector2) override {}

 private:
  engine::Vector2 aim_vector_;
  engine::Vector2 aim_position_correction_;
  engine::Transform* transform_;
  vehicles::VehicleDirection direction_;
};

class TutorialAimTrajectory final : public engine::Component, public foundation::IUpdatable {
 public:

  engine::Color rightStartColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color rightEndColor{0.0f, 1.0f, 0.0f, 0.0f};
  engine::Color wrongStartColor{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Color wrongEndColor{1.0f, 0.0f, 0.0f, 0.0f};

  void SetTrajectory(const std::shared_ptr<vehicles::DottyTrajectory>& trajectory) { aim_trajectory_ = trajectory; }
  vehicles::DottyTrajectory* Trajectory() const { return aim_trajectory_.Get(); }
  // Draws the vehicle's selected weapon's arc for `aimSource` and follows it every frame.
  void Initialize(vehicles::VehicleController& vehicleController, vehicles::IAimSource& aimSource);
  void HighlightWrongTrajectory();
  void HighlightRightTrajectory();
  void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }
  void CustomUpdate(float deltaTime) override;

 private:
  engine::Handle<vehicles::DottyTrajectory> aim_trajectory_;
  // Kept while the trajectory reads it.
  std::shared_ptr<const weapons::ITrajectoryPredictable> prediction_;
  bool initialized_ = false;
};

class TutorialTankController final : public engine::Component, public vehicles::IMoveDirectionDelegate {
 public:

  // Draws the reference for `tutorialAimSource`, colours the tank's own dots wrong and returns the
  // player's aim source (the tank's controller); null without a controller.
  vehicles::IAimSource* SetupTutorialAim(TutorialAimSource& tutorialAimSource);
  void HighlightTutorialAim();
  void DeinitializeTutorialAim();
  bool IsDirectionEnabled(float direction) const override { return direction > 0.0f; }

  vehicles::VehicleController* VehicleController() const;
  void SetVehicleController(const std::shared_ptr<vehicles::VehicleController>& controller) {
    vehicle_controller_ = controller;
  }
  TutorialAimTrajectory* ReferenceAimTrajectory() const { return reference_aim_trajectory_.Get(); }

 private:
  void ColourOwnDots(bool right);
  TutorialAimTrajectory* EnsureReferenceTrajectory();

  engine::Handle<vehicles::VehicleController> vehicle_controller_;
  engine::Handle<TutorialAimTrajectory> reference_aim_trajectory_;
  // The copy made for the reference when the tank carried none.
  std::shared_ptr<engine::GameObject> made_reference_;
};

class TutorialBonusBoxManager final : public level::BonusBoxManager {
 public:
  // No box drops by chance in a tutorial battle.
  std::optional<BonusBoxDataList> TryCreateBonusBoxes(const level::BonusBoxDebugData*) override { return std::nullopt; }
  // The scripted weapon box at `dropPosition`: the loaded weapon at that level and rarity with its
  // bonus. Throws level::BonusBoxException for a weapon the manager has not loaded.
  level::BonusBoxDataPtr CreateTutorialBonusBox(engine::Vector2 dropPosition, const std::string& weaponId,
                                                int weaponLevel, int rarity);
};

class TutorialGameManager final : public vehicles::IDamageModifier {
 public:
  static constexpr const char* SettingsButtonAlias = "InGameSettingsButton";
  static const std::vector<std::string>& AllTutorialControls();

  TutorialGameManager() = default;
  ~TutorialGameManager() override;
  TutorialGameManager(const TutorialGameManager&) = delete;
  TutorialGameManager& operator=(const TutorialGameManager&) = delete;

  // Set before Initialize.
  teams::TeamManager* TeamManager = nullptr;
  TutorialBonusBoxManager* BonusBoxManager = nullptr;
  // Optional; null: the services'.
  std::shared_ptr<ui::IUiManager> UiManager;
  std::shared_ptr<foundation::IUpdaterService> Updater;
  std::function<int()> TotalBattlesCount;
  // The one hit of the first shot: `percent` of `maxHealthPoints`, rounded up.
  static int OverrideDamage(float percent, int maxHealthPoints);

  // Throws TutorialFlowDependenciesNotSetException without a config for the battle.
  void Initialize(level::IReadOnlyLevelFlowEvents& levelFlowEvents, std::shared_ptr<ITutorialService> tutorialService,
                  level::IBonusBoxEvents* bonusBoxEvents, terrain::TerrainController* terrainController);
  // Safe without Initialize and twice.
  void Deinitialize();
  weapons::DamageDataPtr ModifyDamage(const weapons::DamageDataPtr& damageData) override;

  const std::shared_ptr<TutorialGameConfig>& Config() const noexcept { return config_; }
  TutorialGameFlowBuilder* FlowBuilder() const noexcept { return flow_.get(); }
  // Whether the first-shot damage is still on.
  bool IsDamageOverrideActive() const noexcept { return !modified_.empty(); }

 private:
  void ResetDamageModifiers();

  level::IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  std::shared_ptr<ITutorialService> tutorial_service_;
  TutorialGameEvents* tutorial_events_ = nullptr;
  std::shared_ptr<TutorialGameConfig> config_;
  std::unique_ptr<TutorialGameFlowBuilder> flow_;
  std::vector<engine::Handle<vehicles::VehicleController>> modified_;
  int registered_token_ = 0;
  int shoot_token_ = 0;
};

class TutorialLevelContentController final : public level::CommonLevelContentController {
 public:
  static void Describe(engine::ComponentType<TutorialLevelContentController>& type);
  static void Register();
  void Initialize(level::ILevelFlowEvents& levelFlowEvents, engine::Transform& levelRoot,
                  const std::shared_ptr<level::ILevelInitData>& initData) override;
  void Deinitialize() override;
  TutorialGameManager* GameManager() const noexcept { return manager_.get(); }
  // The tutorial content among the root objects of the level's scene; null in another level.
  static TutorialLevelContentController* Of(const engine::Component& level);
  // The service and updater the manager uses (null: the services'); tests set their own.
  static void UseTutorialService(std::shared_ptr<ITutorialService> service);
  static void UseUpdater(std::shared_ptr<foundation::IUpdaterService> updater);

 protected:
  std::shared_ptr<level::BonusBoxManager> CreateBonusBoxManager() override;

 private:
  std::unique_ptr<TutorialGameManager> manager_;
};

}  // namespace quillmoor::flow
