/*
 * Adds the tutorial's rules to an ordinary battle: capped first-shot damage, a scripted box and a
 * reference arc to aim along. The level content runs the common set-up first, then hands the team
 * manager, boxes, events and terrain to a game manager, which puts its hooks on the vehicles and
 * builds and starts the step flow. The steps reach back through the tank component, which copies
 * the tank's dotted preview and drives it from a fixed aim source. Vehicles and trajectories are
 * held by handles that are locked before use, so one that has gone is skipped. Teardown runs in
 * reverse: subscriptions and damage hooks go first, then the flow, then the common battle.
 */
#include "flow/tutorial/tutorial_battle_objects.h"

#include <cmath>

#include "battle/flow/boxes/bonus_box_records.h"
#include "battle/level/bonus_box_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_records.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/flow/service_interfaces.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/tutorial/tutorial_configs.h"
#include "flow/tutorial/tutorial_service.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::flow {

// ---------------------------------------------------------------- the reference aim

TutorialAimSource::TutorialAimSource(engine::Vector2 aimVector, engine::Vector2 aimPositionCorrection,
                                     engine::Transform& transform, vehicles::VehicleDirection direction)
    : aim_vector_(aimVector), aim_position_correction_(aimPositionCorrection), transform_(&transform), direction_(direction) {
  // Only vectors longer than 1 are scaled: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3,
  // 0.4) keeps its length of 0.5 as a weaker aim. The test also keeps a zero vector away from the
  // division.
  const float length = std::sqrt(aim_vector_.x * aim_vector_.x + aim_vector_.y * aim_vector_.y);
  if (length > 1.0f) aim_vector_ = {aim_vector_.x / length, aim_vector_.y / length};
}

// The transform is read on each call, so the start point follows the tank when it moves. The
// correction is added along the world axes and is not turned by the rotation or by direction_.
engine::Vector3 TutorialAimSource::AimStartPoint() const {
  const engine::Vector3 position = transform_->GetPosition();
  return {position.x + aim_position_correction_.x, position.y + aim_position_correction_.y, position.z};
}

// Without a live trajectory nothing is set up and initialized_ stays false, which turns the later
// CustomUpdate and Deinitialize calls into no-ops. aimSource is handed on by address and not owned
// here, so the caller keeps it alive until Deinitialize.
void TutorialAimTrajectory::Initialize(vehicles::VehicleController& vehicleController, vehicles::IAimSource& aimSource) {
  auto trajectory = aim_trajectory_.Lock();
  if (!trajectory) return;
  // The same prediction as the player's own preview, so the two arcs can be matched.
  prediction_ = vehicleController.SelectedWeaponPrediction();
  // The trajectory gets a bare pointer to the prediction; the shared pointer in prediction_ is
  // what keeps that object alive behind it.
  trajectory->Initialize(prediction_.get(), &aimSource, true);
  trajectory->ShowForced();
  // shared_from_this needs this component to be owned by a shared pointer already, so Initialize
  // cannot be called on one created on the stack.
  if (auto updater = foundation::CachedServices::Updater())
    updater->Register(std::dynamic_pointer_cast<TutorialAimTrajectory>(shared_from_this()));
  // Set even when there is no updater, because the trajectory still has to be deinitialized.
  initialized_ = true;
}

void TutorialAimTrajectory::HighlightWrongTrajectory() {
  if (auto trajectory = aim_trajectory_.Lock()) trajectory->SetDotColors(wrongStartColor, wrongEndColor);
}

void TutorialAimTrajectory::HighlightRightTrajectory() {
  if (auto trajectory = aim_trajectory_.Lock()) trajectory->SetDotColors(rightStartColor, rightEndColor);
}

void TutorialAimTrajectory::Deinitialize() {
  if (!initialized_) return;
  // Cleared before the teardown, so a second call returns at once and a late CustomUpdate draws
  // nothing.
  initialized_ = false;
  if (auto updater = foundation::CachedServices::Updater())
    updater->Unregister(std::dynamic_pointer_cast<TutorialAimTrajectory>(shared_from_this()));
  // The trajectory lets go first and prediction_ is released after it; the other order could leave
  // the trajectory with a dangling pointer.
  if (auto trajectory = aim_trajectory_.Lock()) trajectory->Deinitialize();
  prediction_.reset();
}

void TutorialAimTrajectory::CustomUpdate(float deltaTime) {
  if (!initialized_) return;
  if (auto trajectory = aim_trajectory_.Lock()) trajectory->CustomUpdate(deltaTime);
}

// ---------------------------------------------------------------- the player's tank

vehicles::VehicleController* TutorialTankController::VehicleController() const {
  // The controller set by the manager wins; otherwise the one on the same game object is looked up
  // on each call. The result is a borrowed pointer and may be null.
  if (auto controller = vehicle_controller_.Lock()) return controller.get();
  auto* object = TryGetGameObject();
  return object ? object->GetComponent<vehicles::VehicleController>().get() : nullptr;
}

void TutorialTankController::ColourOwnDots(bool right) {
  auto* controller = VehicleController();
  // The cast gives null when the current preview is absent or not a dotted one, and the colours
  // are then left alone.
  auto* dotty = controller ? dynamic_cast<vehicles::DottyTrajectory*>(controller->CurrentAimTrajectory()) : nullptr;
  if (dotty == nullptr) return;
  // A temporary that serves only as the source of the default colours; it is never attached to an
  // object or registered, so colours changed on the reference component do not show up here.
  const TutorialAimTrajectory colours;
  if (right)
    dotty->SetDotColors(colours.rightStartColor, colours.rightEndColor);
  else
    dotty->SetDotColors(colours.wrongStartColor, colours.wrongEndColor);
}

// Returns the existing reference or makes one on first use. made_reference_ is filled only for a
// copy made here, and that is how DeinitializeTutorialAim knows whether it has an object to
// destroy.
TutorialAimTrajectory* TutorialTankController::EnsureReferenceTrajectory() {
  if (auto reference = reference_aim_trajectory_.Lock()) return reference.get();
  auto* controller = VehicleController();
  auto* own = controller ? dynamic_cast<vehicles::DottyTrajectory*>(controller->CurrentAimTrajectory()) : nullptr;
  if (own == nullptr) {
    engine::LogWarning("TutorialTankController: the tank has no dotted preview to draw the reference aim with");
    return nullptr;
  }
  // The reference is the tank's own preview, copied beside it.
  made_reference_ = engine::Instantiate(own->GetGameObject(), own->GetTransform().GetParent());
  made_reference_->SetName("Tutorial Reference Trajectory");
  auto copy = made_reference_->GetComponent<vehicles::DottyTrajectory>();
  auto reference = made_reference_->AddComponent<TutorialAimTrajectory>();
  reference->SetTrajectory(copy);
  // Both this handle and made_reference_ must be set: the handle makes the next call reuse the
  // copy, the shared pointer owns the object.
  reference_aim_trajectory_ = reference;
  return reference.get();
}

// A tank without a dotted preview still gets its controller back, so the aim can be compared even
// though no reference arc is drawn. The copy is made before the tank's own dots turn to the wrong
// colours, and gets the right colours itself.
vehicles::IAimSource* TutorialTankController::SetupTutorialAim(TutorialAimSource& tutorialAimSource) {
  auto* controller = VehicleController();
  if (controller == nullptr) return nullptr;
  if (auto* reference = EnsureReferenceTrajectory()) {
    reference->Initialize(*controller, tutorialAimSource);
    reference->HighlightRightTrajectory();
  }
  ColourOwnDots(false);
  return controller;
}

// Only the tank's own dots change here; the reference has had the right colours since
// SetupTutorialAim.
void TutorialTankController::HighlightTutorialAim() { ColourOwnDots(true); }

void TutorialTankController::DeinitializeTutorialAim() {
  // Must come before the object is destroyed, since it takes the reference off the updater and
  // releases its prediction.
  if (auto reference = reference_aim_trajectory_.Lock()) reference->Deinitialize();
  if (made_reference_) {
    engine::Destroy(*made_reference_);
    made_reference_.reset();
    // Dropping the handle makes the next SetupTutorialAim build a fresh copy. A reference that was
    // not made here keeps its handle and is merely deinitialized.
    reference_aim_trajectory_ = nullptr;
  }
}

// ---------------------------------------------------------------- the scripted box

level::BonusBoxDataPtr TutorialBonusBoxManager::CreateTutorialBonusBox(engine::Vector2 dropPosition,
                                                                      const std::string& weaponId, int weaponLevel,
                                                                      int rarity) {
  // Checked before anything is created, so a failed call leaves no saved position and sends no
  // request.
  if (BonusBoxEvents() == nullptr || MotionResolver() == nullptr)
    throw level::BonusBoxException("The tutorial box needs an initialized box manager");
  auto weapon = PrepareBoxWeapon(weaponId);
  weapon->CurrentLevel = weaponLevel;
  weapon->CurrentRarity = rarity;
  // The drop point is turned into a place along the terrain spline, with depth taken as 0.
  const float splineTf = MotionResolver()->GetSplineTF(engine::Vector3{dropPosition.x, dropPosition.y, 0.0f});
  auto data = std::make_shared<level::WeaponBonusBoxData>(BonusBoxEvents(), BonusBoxTemplate(), GeneralConfig(),
                                                          splineTf, weapon);
  // Saved before the request goes out, so whatever reacts to the request runs after the position
  // is recorded.
  SaveSpawnedBoxPosition(dropPosition, data);
  BonusBoxEvents()->RequestBonusBox(data);
  return data;
}

// ---------------------------------------------------------------- the manager

const std::vector<std::string>& TutorialGameManager::AllTutorialControls() {
  static const std::vector<std::string> controls{"AimJoystick", "MoveJoystick", "FireButton", "WeaponSlots",
                                                 "BoxWeaponSlots"};
  return controls;
}

TutorialGameManager::~TutorialGameManager() { Deinitialize(); }

// The order matters: vehicles are prepared first, because Run may enter a step that looks for the
// tank component, and the service, config and events are fetched before they are copied into the
// flow's dependencies. The level events are kept by address and must live until Deinitialize.
void TutorialGameManager::Initialize(level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                                     std::shared_ptr<ITutorialService> tutorialService,
                                     level::IBonusBoxEvents* bonusBoxEvents,
                                     terrain::TerrainController* terrainController) {
  level_flow_events_ = &levelFlowEvents;
  tutorial_service_ = std::move(tutorialService);
  // Without an initialized team manager no vehicle gets the damage override or the tank component.
  if (TeamManager != nullptr && TeamManager->IsInitialized()) {
    for (const auto& entity : TeamManager->RightTeam().VehicleEntities()) {
      auto* controller = entity ? entity->Controller() : nullptr;
      if (controller == nullptr) continue;
      controller->SetDamageModifier(this);
      // The vehicle now refers to this manager, so it is remembered here and ResetDamageModifiers
      // can take the modifier off before the manager goes away.
      modified_.push_back(std::dynamic_pointer_cast<vehicles::VehicleController>(controller->shared_from_this()));
    }
    // The aim and move steps look for the tutorial's component on the player's tanks.
    for (const auto& entity : TeamManager->LeftTeam().VehicleEntities()) {
      auto* controller = entity ? entity->Controller() : nullptr;
      // A tank that already carries the component keeps it, so there is never a second one from
      // here.
      if (controller == nullptr || controller->GetGameObject().GetComponent<TutorialTankController>()) continue;
      auto tank = controller->GetGameObject().AddComponent<TutorialTankController>();
      tank->SetVehicleController(std::dynamic_pointer_cast<vehicles::VehicleController>(controller->shared_from_this()));
    }
  }
  config_ = tutorial_service_ ? tutorial_service_->GetTutorialGameConfig() : nullptr;
  // The events and the battle rewards belong to the concrete service; with another implementation
  // tutorial_events_ stays null and the settings button is not watched.
  auto* concrete = dynamic_cast<TutorialService*>(tutorial_service_.get());
  tutorial_events_ = concrete ? &concrete->GetTutorialGameEvents() : nullptr;

  flow_ = std::make_unique<TutorialGameFlowBuilder>();
  auto& deps = flow_->Dependencies;
  deps.Manager = this;
  deps.TutorialService = tutorial_service_;
  deps.TeamManager = TeamManager;
  deps.Config = config_;
  deps.TutorialEvents = tutorial_events_;
  deps.LevelFlowEvents = level_flow_events_;
  deps.BonusBoxManager = BonusBoxManager;
  deps.BonusBoxEvents = bonusBoxEvents;
  deps.TerrainSpline = terrainController ? terrainController->Spline() : nullptr;
  deps.UiManager = UiManager;
  deps.Updater = Updater;
  deps.TotalBattlesCount = TotalBattlesCount;
  // Done before Run, so nothing the first steps do is wiped by the reset.
  if (concrete) concrete->ResetBattleRewards();
  // If this throws, the damage modifiers are already on the vehicles; Deinitialize, which the
  // destructor also runs, takes them off again.
  flow_->Build();
  flow_->Run();

  if (tutorial_events_)
    registered_token_ = tutorial_events_->OnUiElementRegistered.Subscribe(
        [this](const std::string& alias, TutorialUiElementBase& element) {
          if (alias == SettingsButtonAlias && config_ && config_->HideMenuButton) element.Hide();
        });
  // Works once: the first completed shot unsubscribes the handler and lifts the override. Setting
  // the token to 0 then keeps Deinitialize from unsubscribing it a second time.
  shoot_token_ = level_flow_events_->SubscribeOnShootCompleted([this] {
    if (shoot_token_ != 0 && level_flow_events_) level_flow_events_->UnsubscribeOnShootCompleted(shoot_token_);
    shoot_token_ = 0;
    ResetDamageModifiers();
  });
}

// Vehicles destroyed in the meantime no longer lock and are skipped. Emptying the list is also
// what makes IsDamageOverrideActive return false.
void TutorialGameManager::ResetDamageModifiers() {
  for (auto& handle : modified_)
    if (auto controller = handle.Lock()) controller->ResetDamageModifier();
  modified_.clear();
}

// A token of 0 means no subscription, so this can run repeatedly or before Initialize. The event
// pointers are cleared last because both the unsubscribing and the exit of the active step may
// need what they point to.
void TutorialGameManager::Deinitialize() {
  if (tutorial_events_ && registered_token_ != 0) tutorial_events_->OnUiElementRegistered.Unsubscribe(registered_token_);
  registered_token_ = 0;
  if (level_flow_events_ && shoot_token_ != 0) level_flow_events_->UnsubscribeOnShootCompleted(shoot_token_);
  shoot_token_ = 0;
  ResetDamageModifiers();
  if (flow_) flow_->Deinitialize();
  flow_.reset();
  level_flow_events_ = nullptr;
  tutorial_events_ = nullptr;
}

// percent is a fraction, not a number up to 100: 0.25 of 90 is 22.5 and gives 23, and 0 gives 0.
int TutorialGameManager::OverrideDamage(float percent, int maxHealthPoints) {
  // Rounded up; the small allowance keeps 0.3 of 100 at 30 despite the float's 0.30000001.
  const double share = static_cast<double>(percent) * maxHealthPoints;
  return static_cast<int>(std::ceil(share - 1e-4));
}

weapons::DamageDataPtr TutorialGameManager::ModifyDamage(const weapons::DamageDataPtr& damageData) {
  // A heal is not a hit.
  if (!damageData || damageData->FullDamage() < 0 || damageData->ClampedDamage() < 0 || !config_) return damageData;
  // One branch is a temporary list, so the whole expression yields a temporary, which the const
  // reference keeps alive to the end of the function.
  const auto& right = TeamManager != nullptr && TeamManager->IsInitialized() ? TeamManager->RightTeam().VehicleEntities()
                                                                            : teams::VehicleEntityList{};
  // The first right-side vehicle sets the amount whichever vehicle was hit: with a share of 0.5
  // and 100 health on the first, one with 300 health also takes 50.
  auto* first = right.empty() || !right.front() ? nullptr : right.front()->Controller();
  if (first == nullptr) return damageData;
  const int damage = OverrideDamage(config_->DamageOverridePercent, first->MaxHealthPoints());
  // A new record is returned and the incoming one stays unchanged. Source and shooter are kept,
  // and both damage values get the same number.
  return std::make_shared<weapons::DamageData>(damageData->DamageSourceId(), damageData->Shooter(), damage, damage);
}

// ---------------------------------------------------------------- the level's content

namespace {
// A static inside a function is created on first use, so it does not depend on start-up order. The
// value holds for the whole process, until it is set again; null restores the service lookup.
std::shared_ptr<ITutorialService>& OverrideService() {
  static std::shared_ptr<ITutorialService> service;
  return service;
}
std::shared_ptr<foundation::IUpdaterService>& OverrideUpdater() {
  static std::shared_ptr<foundation::IUpdaterService> updater;
  return updater;
}
}  // namespace

void TutorialLevelContentController::UseUpdater(std::shared_ptr<foundation::IUpdaterService> updater) {
  OverrideUpdater() = std::move(updater);
}

void TutorialLevelContentController::UseTutorialService(std::shared_ptr<ITutorialService> service) {
  OverrideService() = std::move(service);
}

TutorialLevelContentController* TutorialLevelContentController::Of(const engine::Component& level) {
  auto* object = level.TryGetGameObject();
  auto* scene = object ? object->GetScene() : nullptr;
  if (scene == nullptr) return nullptr;
  // Looks at the root objects themselves, not at their children, and returns the first match as a
  // borrowed pointer.
  for (const auto& root : scene->GetRootGameObjects())
    if (auto content = root->GetComponent<TutorialLevelContentController>()) return content.get();
  return nullptr;
}

void TutorialLevelContentController::Describe(engine::ComponentType<TutorialLevelContentController>& type) {
  type.Inherit<CommonLevelContentController>();
}

void TutorialLevelContentController::Register() {
  CommonLevelContentController::Register();
  engine::ComponentRegistry::RegisterOnce<TutorialLevelContentController>("TutorialLevelContentController");
}

// Replaces the common box manager with the tutorial's own type; Initialize relies on this when it
// casts the manager back.
std::shared_ptr<level::BonusBoxManager> TutorialLevelContentController::CreateBonusBoxManager() {
  return engine::GameObject::Create("Bonus Boxes", &GetTransform())->AddComponent<TutorialBonusBoxManager>();
}

void TutorialLevelContentController::Initialize(level::ILevelFlowEvents& levelFlowEvents, engine::Transform& levelRoot,
                                                const std::shared_ptr<level::ILevelInitData>& initData) {
  // Must run first: the team manager, box manager, box events and terrain controller read below
  // come from the common content.
  CommonLevelContentController::Initialize(levelFlowEvents, levelRoot, initData);
  auto service = OverrideService() ? OverrideService() : foundation::CachedServices::TutorialService();
  manager_ = std::make_unique<TutorialGameManager>();
  manager_->TeamManager = GetTeamManager();
  auto* boxes = GetBonusBoxManager();
  // A box manager that exists but is not initialized is passed on as null, the same as a missing
  // one.
  manager_->BonusBoxManager = boxes && boxes->IsInitialized() ? dynamic_cast<TutorialBonusBoxManager*>(boxes) : nullptr;
  // UiManager and TotalBattlesCount are left unset here, so the flow uses its fallbacks for them.
  manager_->Updater = OverrideUpdater();
  manager_->Initialize(levelFlowEvents, std::move(service), BonusBoxEvents(), GetTerrainController());
}

void TutorialLevelContentController::Deinitialize() {
  // Before the common teardown: the active step's exit still reaches the acting vehicle.
  if (manager_) manager_->Deinitialize();
  // The destructor calls Deinitialize once more, which finds nothing left to undo.
  manager_.reset();
  CommonLevelContentController::Deinitialize();
}

}  // namespace quillmoor::flow
