/*
 * Runs one vehicle in a battle: it wires the parts hanging on its game object to each other, to
 * the battle's services and to a flow state machine, then turns outside requests into flow
 * transitions. Prepare comes first and sets up data, skin and parts; Initialize then fills the
 * inventory, subscribes to events, builds the flow and registers for frame updates; Deinitialize
 * undoes this. Requests to move, brake, shoot, push or die check or configure the parts first and
 * then go through FireTransition, which throws while no flow is built. The outcome is announced
 * through the vehicle's own events object, which the damage part, the fuel part and the flow share
 * by raw pointer. Aiming keeps a handler and a preview trajectory that are swapped together
 * whenever the selected weapon is configured.
 */
#include "battle/vehicles/controller/vehicle_controller.h"

#include <cmath>

#include "battle/level/damage_announcers.h"
#include "battle/level/level_flow_events.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/aiming/aim_exceptions.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/effects/booster_effects_controller.h"
#include "battle/vehicles/controller/vehicle_skin_adapter.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "battle/vehicles/sound/vehicle_sound.h"
#include "battle/vehicles/sound/vehicle_taptic.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/format.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "framework/logging/custom_debug.h"
#include "settings/weapons/weapon_settings_container.h"
#include "settings/service/external_game_settings_service_interface.h"
#include "engine/core/log.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/settings/enums.h"

namespace quillmoor::vehicles {

namespace {

SilentVehicleSoundPlayer g_silent_sound;
SilentVehicleTapticPlayer g_silent_taptic;

// Out of line so the look-up itself inlines into the getters asked every frame.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowMissingComponent(const char* name) {
  throw VehicleException(std::string("Vehicle controller has no ") + name);
}

// Turns a part that was not assigned into an exception naming it, instead of a null dereference.
// The handle is read anew at each call, so the returned reference is meant for immediate use and
// not for keeping.
template <class T>
T& Required(const engine::Handle<T>& part, const char* name) {
  T* value = part.Get();
  if (!value) [[unlikely]] ThrowMissingComponent(name);
  return *value;
}

// The effects face of the skin: the skin itself, or the skeletal skin behind the adapter.
ISkinEffects* SkinEffectsOf(IControllerSkin* skin) {
  // A null skin passes through both casts and gives null, as does a skin of neither kind, so
  // callers must accept that there are no effects.
  if (auto* effects = dynamic_cast<ISkinEffects*>(skin)) return effects;
  if (auto* adapter = dynamic_cast<VehicleSkinAdapter*>(skin)) return &adapter->Skin();
  return nullptr;
}

}  // namespace

VehicleController::~VehicleController() = default;

void VehicleController::OnDestroy() {
  if (is_initialized_) Deinitialize();
}

// ---------------------------------------------------------------- life cycle

void VehicleController::Prepare(std::int32_t teamId, std::int32_t orderInTeam, vehicles::ActorType actorType,
                                std::shared_ptr<VehicleData> data, VehicleInitializationData initializationData,
                                VehiclePresentationSettings presentationSettings) {
  // Both checks come before the first assignment, so a rejected Prepare leaves the earlier fields
  // as they were.
  if (!data) throw VehicleException("Vehicle data is null");
  if (!data->Config()) throw VehicleException("Vehicle config is null");
  team_id_ = teamId;
  order_in_team_ = orderInTeam;
  actor_type_ = actorType;
  data_ = std::move(data);
  initialization_data_ = std::move(initializationData);
  presentation_settings_ = presentationSettings;

  // Created before the parts because the damage and fuel parts below, and later the flow context,
  // keep the raw pointer. The object has to outlive their use of it.
  vehicle_events_ = std::make_unique<VehicleEvents>();
  // The vehicle is its own direction check until someone sets another, and its own answer allows
  // both directions. TryToStartMove can therefore use the delegate without a null test.
  move_direction_delegate_ = this;
  if (auto* container = aimTrajectoriesContainer.Get()) {
    container->PrepareAll();
    // The previews' parts take the z of their anchor type from the battle's anchors.
    for (const auto& entry : container->Trajectories())
      if (entry.aimTrajectory) entry.aimTrajectory->SetAnchors(initialization_data_.Anchors);
  }
  // Going through the setter lifts a block left from earlier use and announces it. When nothing
  // was blocked the setter returns at once, so a first Prepare sends no event.
  SetIsMovementBlocked(false);

  weapons_inventory_ = Required(weaponsInventoriesContainer, "weapons inventories container")
                           .GetInventoryByType(data_->Config()->InventoryType());

  // The skin: a fresh copy of the data's template under the skin root.
  engine::Transform* root = skinRoot.Get() ? skinRoot.Get() : &GetTransform();
  // Without a template no skin object is made, and with no skin already in hand the check below
  // ends Prepare with an exception.
  if (data_->SkinTemplate) {
    skin_object_ = engine::Instantiate(*data_->SkinTemplate, root);
    // Position and rotation are zeroed relative to the root, so whatever placement the template
    // carries does not shift the vehicle.
    skin_object_->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    skin_object_->GetTransform().SetLocalRotation(0.0f);
    // The skin wears its team's colouring (the skeleton's "{variant}" textures).
    if (auto skeleton = skin_object_->GetComponent<engine::SkeletonAnimation>()) {
      // The team id doubles as the team type's numeric value. An id that is neither Left nor Right
      // leaves the skeleton's variant as the template has it.
      const auto team = static_cast<settings::TeamType>(teamId);
      if (team == settings::TeamType::Left) skeleton->SetAttachmentVariant("left");
      if (team == settings::TeamType::Right) skeleton->SetAttachmentVariant("right");
    }
    current_skin_ = skin_object_->GetComponent<IControllerSkin>();
    // The skeletal skins of the content are driven through the adapter.
    if (!current_skin_)
      if (auto skin = skin_object_->GetComponent<IVehicleSkin>())
        current_skin_ =
            std::make_shared<VehicleSkinAdapter>(skin, GetGameObject().GetLayer(), initialization_data_);
  }
  if (!current_skin_) throw VehicleException("Vehicle skin template has no skin");
  // The controller hands out shared ownership of itself here, so it must already be held by a
  // shared pointer: Prepare cannot run from a constructor.
  current_skin_->ReportCollisionsTo(std::dynamic_pointer_cast<engine::Component>(shared_from_this()));
  current_skin_->SetDirection(data_->Direction);

  const auto* common = data_->CommonData.get();
  if (!common || !common->MotionResolver) throw VehicleException("Vehicle common data has no motion resolver");
  // The callback lets the drive have the aim corrected as the vehicle moves. It looks the handler
  // up at each call because a weapon change replaces it, and does nothing for a weapon that has
  // none.
  MotionPart().Initialize(data_->Config()->Speed(), data_->StartPosition, *common->MotionResolver, anchorType,
                          initialization_data_.Anchors, initialization_data_.TerrainEvents, [this] {
                            auto* handler = CurrentAimHandler();
                            if (handler == nullptr) return;
                            aim_follows_drive_ = true;
                            struct Reset {
                              // A guard object rather than a plain assignment after the call, so
                              // the flag is lowered even when CorrectAim throws.
                              bool& flag;
                              ~Reset() { flag = false; }
                            } reset{aim_follows_drive_};
                            handler->CorrectAim();
                          });

  if (auto* pointer = pointerController.Get())
    pointer->Initialize(current_skin_->PointerAnchor(), initialization_data_.Anchors);

  DamagePart().Initialize(vehicle_events_.get(), data_->MaxHealthPoints(), data_->ArmorMultiplier());
  // The updater first: both parts register with it as they initialize.
  if (initialization_data_.Updater) {
    Required(pushController, "push controller").SetUpdaterService(initialization_data_.Updater);
    FuelPart().SetUpdaterService(initialization_data_.Updater);
  }
  Required(pushController, "push controller").Initialize(common->MotionBounds);
  if (auto* announcers = damageAnnouncersManager.Get()) announcers->Initialize(common->LevelRoot);
  FuelPart().Initialize(data_->Config()->FuelReductionRatio(), data_->Config()->StartFuelAmount(),
                        vehicle_events_.get(), motionController.Get());

  // Sound and haptics: the real players take the battle's services; other players are set up by
  // whoever made them.
  if (auto* sound = dynamic_cast<VehicleSoundPlayer*>(soundPlayer.get())) {
    // A manager given in the initialization data wins and the cached service is the fallback; the
    // haptics below choose the same way. A vehicle without a sound config gets default sound data.
    device::ISoundManager* manager = initialization_data_.SoundManager;
    if (manager == nullptr) manager = foundation::CachedServices::SoundManager().get();
    const auto& soundConfig = data_->Config()->SoundConfig();
    sound->Initialize(manager, soundConfig ? VehicleSoundData::FromConfig(*soundConfig) : VehicleSoundData{});
  }
  if (auto* taptic = dynamic_cast<VehicleTapticPlayer*>(tapticPlayer.get())) {
    device::ITapticService* service = initialization_data_.TapticService;
    if (service == nullptr) service = foundation::CachedServices::TapticService().get();
    taptic->Initialize(presentation_settings_.IsHapticsEnabled, service, initialization_data_.Updater);
  }
  if (auto* impacts = impactsHelper.Get()) impacts->Initialize(SkinEffectsOf(current_skin_.get()));
  if (auto* boosterEffects = boosterEffectsController.Get()) boosterEffects->Initialize(SkinEffectsOf(current_skin_.get()));

  // Status effects: the flow is built only at Initialize, so the query looks it up at each call.
  if (auto* affects = affectController.Get())
    affects->Initialize([this] { return FlowMoves(); },
                        [this](bool blocked) { SetIsMovementBlocked(blocked); }, damageReceiver.Get());
  if (auto* boosters = boosterComponentsImplementor.Get()) boosters->Prepare();
}

// Needs a successful Prepare: data, inventory, skin and events are used here without being
// created. The steps are ordered by need: weapons before the trajectory chosen from them, and both
// before the flow.
void VehicleController::Initialize() {
  // Appends to the present name: an object "Tank" with id "t1", team 1 and order 0 becomes "Tank
  // t1 1 0".
  GetGameObject().SetName(
      engine::Format("{0} {1} {2} {3}", GetGameObject().GetName(), data_->Id, team_id_, order_in_team_));

  // The vehicle's own weapons are wrapped with false and the battle's game mode, while box
  // weapons, added later, are wrapped with true and the common mode.
  InventoryWeaponList weapons;
  for (const auto& weaponData : data_->Weapons())
    weapons.push_back(std::make_shared<InventoryWeapon>(weaponData, false, initialization_data_.GameMode));
  weapons_inventory_->Initialize(std::move(weapons));

  // Only the handler is configured here. The preview gets its weapon and is shown when controls
  // are enabled, through ConfigureTrajectory.
  const TrajectoryByType pair =
      SelectedWeaponTrajectory(Required(aimTrajectoriesContainer, "aim trajectories container"));
  current_aim_handler_ = pair.aimHandler;
  current_aim_trajectory_ = pair.aimTrajectory;
  trajectory_in_hand_ = current_aim_trajectory_.get();
  if (current_aim_handler_) current_aim_handler_->Configure(data_->Direction, this);

  if (auto* receiver = pushReceiver.Get())
    receiver->OnPushRequested = [this](float force, engine::Vector2 hitPoint) { OnPushRequested(force, hitPoint); };
  DamagePart().OnDamaged = [this](float damage) { ProcessDamage(damage); };
  DamagePart().OnHealed = [this](float) { OnHealed(); };
  if (auto* levelFlow = initialization_data_.LevelFlowEvents) {
    turn_started_token_ =
        levelFlow->SubscribeOnTurnStarted([this](vehicles::VehicleEntity& entity) { OnTurnStarted(entity); });
    // The source is remembered next to its token, so Deinitialize unsubscribes from the very
    // object that issued the token, even if the initialization data has been replaced since.
    turn_started_events_ = levelFlow;
  }
  weapon_selected_token_ =
      weapons_inventory_->SubscribeOnWeaponSelected([this](BaseWeaponsInventory&) { OnWeaponSelected(); });

  // CreateFlow copies the skin, the players and the parts' handles into the flow's context, so it
  // has to follow their set-up. What may change later, such as the aim handler and the death flag,
  // is passed as callbacks.
  flow_ = CreateFlow();
  // A raw copy of the owning pointer, used by FireTransition. The two must change together:
  // Deinitialize clears this one before it releases the flow.
  flow_in_hand_ = flow_.get();
  // The new flow's move state has not been entered.
  move_active_ = false;
  // Asked once, since the answer belongs to the kind of flow. A tank's flow says yes, and its move
  // state then writes move_active_ through the context's MoveActive pointer.
  flow_mirrors_moving_ = flow_->MirrorsMoving();
  flow_->Build();

  // Registration follows the build, so a frame update does not meet a vehicle without its flow.
  // The chosen updater is stored because Deinitialize has to unregister from the same one.
  registered_with_ =
      initialization_data_.Updater ? initialization_data_.Updater : foundation::CachedServices::Updater();
  if (registered_with_) registered_with_->Register(std::dynamic_pointer_cast<VehicleController>(shared_from_this()));
  // From here on Deinitialize does its work, and SetWeaponsInventory moves the selection
  // subscription along with the inventory.
  is_initialized_ = true;
}

// Neither Prepare nor Initialize calls this, so whoever drives the life cycle must. Without data
// or bonus data it does nothing; a single missing bonus is handed to its part as null.
void VehicleController::ApplyBonuses() {
  if (!data_ || !data_->BonusData) return;
  FuelPart().ApplyBonus(data_->BonusData->FuelBonus.get());
  DamagePart().ApplyBonus(data_->BonusData->ArmorBonus.get());
}

// Undoes both set-up steps in an order that matters: first the sources of new calls are cut off
// (updater, callbacks, subscriptions), then the flow is stopped while the parts it works with
// still exist, and the owned objects go last.
void VehicleController::Deinitialize() {
  if (!is_initialized_) return;
  // Lowered before anything else, so a second call, or one made from a callback during the
  // teardown, returns at the guard above.
  is_initialized_ = false;
  if (registered_with_) {
    registered_with_->Unregister(std::dynamic_pointer_cast<VehicleController>(shared_from_this()));
    registered_with_.reset();
  }
  if (auto* receiver = pushReceiver.Get()) receiver->OnPushRequested = nullptr;
  if (auto* damage = damageReceiver.Get()) {
    damage->OnDamaged = nullptr;
    damage->OnHealed = nullptr;
  }
  if (turn_started_events_) {
    turn_started_events_->UnsubscribeOnTurnStarted(turn_started_token_);
    turn_started_events_ = nullptr;
  }
  if (weapons_inventory_) weapons_inventory_->UnsubscribeOnWeaponSelected(weapon_selected_token_);
  // Takes the preview down and tells listeners that controls are off. It needs the current
  // trajectory and the events object, hence its place well before the releases at the end.
  SetIsControlsEnabled(false);
  // Stopping the flow runs the current state's exit, which may still use the skin, motion and
  // sound from the context. The flow therefore stops before those are deinitialized.
  if (flow_) flow_->Deinitialize();
  if (current_skin_) current_skin_->Deinitialize();
  if (auto* pointer = pointerController.Get()) pointer->Disable();
  if (auto* push = pushController.Get()) push->Deinitialize();
  if (auto* motion = motionController.Get()) motion->Deinitialize();
  if (auto* announcers = damageAnnouncersManager.Get()) announcers->Deinitialize();
  if (auto* fuel = fuelController.Get()) fuel->Deinitialize();
  Sound().StopMovementSound();
  Sound().StopDamageSound();
  if (auto* taptic = dynamic_cast<VehicleTapticPlayer*>(tapticPlayer.get())) taptic->Deinitialize();
  if (auto* impacts = impactsHelper.Get()) impacts->Deinitialize();
  if (auto* boosterEffects = boosterEffectsController.Get()) boosterEffects->Deinitialize();
  if (auto* affects = affectController.Get()) affects->Deinitialize();
  flow_mirrors_moving_ = false;
  flow_in_hand_ = nullptr;
  flow_.reset();
  current_skin_.reset();
  // The skin object can be destroyed before the controller gets here, so it is destroyed only if
  // it still stands.
  if (skin_object_ && !skin_object_->IsDestroyed()) engine::Destroy(*skin_object_);
  skin_object_.reset();
  current_aim_trajectory_.reset();
  trajectory_in_hand_ = nullptr;
  current_aim_handler_.reset();
}

// The drive goes first and the preview last, so the trajectory is updated from where the vehicle
// stands after this frame's movement.
void VehicleController::CustomUpdate(float deltaTime) {
  // The static cast rests on IsTankDrive being true for a TankMotionController and nothing else; a
  // new motion type answering true would make it undefined behaviour.
  if (auto* motion = motionController.Get()) {
    // A tank's drive is called directly (see IsTankDrive).
    if (motion->IsTankDrive())
      static_cast<TankMotionController*>(motion)->CustomUpdate(deltaTime);
    else
      motion->CustomUpdate(deltaTime);
  }
  // The affects' frame raises only while the flow moves the vehicle (the question Prepare handed
  // them), asked here first: at rest, as a vehicle is nearly every frame, the call and its cold
  // component are left alone.
  if (FlowMoves())
    if (auto* affects = affectController.Get()) affects->CustomUpdate(deltaTime);
  if (auto* trajectory = CurrentAimTrajectory()) trajectory->CustomUpdate(deltaTime);
}

// ---------------------------------------------------------------- moving

bool VehicleController::TryToStartMove(float direction) {
  // True means the move was requested, not that the vehicle is rolling: the flow ignores an alias
  // its current state lacks. A blocked, dead or direction-restricted vehicle is refused silently,
  // whereas an empty tank is also announced.
  if (is_movement_blocked_ || is_dead_ || !move_direction_delegate_->IsDirectionEnabled(direction)) return false;
  // Written as a negated comparison, so a NaN amount is refused along with zero and negative fuel.
  if (!(FuelPart().CurrentAmount > 0.0f)) {
    vehicle_events_->DispatchOnFuelRanOut();
    return false;
  }
  // The direction is set before the transition, so the move state already finds it when it is
  // entered.
  MotionPart().SetSpeedDirection(direction);
  vehicle_events_->StartMove();
  FireTransition(VehicleFlowAliases::ToMove);
  return true;
}

void VehicleController::FinishMove() { FireTransition(VehicleFlowAliases::ToBrake); }

// Takes none of the checks of TryToStartMove: a forced move starts without asking about the block,
// the fuel or the direction. The destination is handed over first, so the move state is entered
// with the forced move in place.
void VehicleController::StartForcedMove(engine::Handle<engine::Transform> destination) {
  MotionPart().StartForcedMove(std::move(destination));
  FireTransition(VehicleFlowAliases::ToMove);
}

// The forced move ends before the brake is requested, the mirror of the order in StartForcedMove.
void VehicleController::FinishForcedMove() {
  MotionPart().StopForcedMove();
  FireTransition(VehicleFlowAliases::ToBrake);
}

void VehicleController::SetIsMovementBlocked(bool blocked) {
  // Repeating the present value neither touches the skin nor sends an event, so listeners hear
  // actual changes. The null tests below matter because Prepare calls this before there is a skin.
  if (blocked == is_movement_blocked_) return;
  is_movement_blocked_ = blocked;
  if (current_skin_) current_skin_->SetFrozen(blocked);
  if (vehicle_events_) vehicle_events_->SendMovementBlockingChanged();
}

void VehicleController::SetMoveDirectionCheck(IMoveDirectionDelegate* directionDelegate) {
  // The delegate is borrowed: its owner must call ResetMoveDirectionCheck, or pass null here,
  // before it goes away. Null falls back to the vehicle itself, which keeps the pointer usable at
  // each move.
  move_direction_delegate_ = directionDelegate ? directionDelegate : this;
}

void VehicleController::ResetMoveDirectionCheck() { move_direction_delegate_ = this; }

bool VehicleController::IsDirectionEnabled(float /*direction*/) const { return true; }

float VehicleController::SplinePosition() const {
  const VehicleMotionController& motion = MotionPart();
  return motion.IsTankDrive() ? static_cast<const TankMotionController&>(motion).SplinePosition()
                              : motion.SplinePosition();
}
float VehicleController::LeftBoundaryDistance() const { return MotionPart().LeftBoundaryDistance(); }
float VehicleController::RightBoundaryDistance() const { return MotionPart().RightBoundaryDistance(); }
void VehicleController::SplinePlace(float& position, float& left, float& right) const {
  const VehicleMotionController& motion = MotionPart();
  if (motion.IsTankDrive())
    static_cast<const TankMotionController&>(motion).SplinePlace(position, left, right);
  else
    motion.SplinePlace(position, left, right);
}
float VehicleController::LastMoveTranslation() const { return MotionPart().LastTranslation(); }
vehicles::MovementDirection VehicleController::MovementDirection() const { return MotionPart().MovementDirection(); }
float VehicleController::GetNextSplineTranslation(float deltaTime) const {
  return MotionPart().GetNextSplineTranslation(deltaTime);
}
float VehicleController::AvailableMoveDistance() const { return FuelPart().AvailableDistance(); }
// Both limits are worked out at each call from the fuel left: the fuel part gives the distance it
// still pays for, and the motion part turns that into a point on the given side.
engine::Vector3 VehicleController::MaxLeftMovementPosition() const {
  return MotionPart().CalculateMaxPosition(AvailableMoveDistance(), vehicles::MovementDirection::Left);
}
engine::Vector3 VehicleController::MaxRightMovementPosition() const {
  return MotionPart().CalculateMaxPosition(AvailableMoveDistance(), vehicles::MovementDirection::Right);
}

// ---------------------------------------------------------------- aiming

void VehicleController::MoveAim(engine::Vector2 delta) {
  if (auto* handler = CurrentAimHandler()) handler->MoveAim(delta);
}

void VehicleController::SetAim(engine::Vector2 worldAimVector) {
  if (auto* handler = CurrentAimHandler()) handler->SetAim(worldAimVector);
}

void VehicleController::UpdateAim(engine::Vector2 worldAimVector) {
  // Stored before the event goes out, so listeners that read the vehicle's aim get the new vector.
  SetAimVector(worldAimVector);
  // Felt only by the player aiming: teammates copying the aim and a re-configured preview stay
  // still (and do not swallow the turn-start vibration).
  // Made once: the aim is reported every frame the vehicle drives.
  static const std::string kAimTaptic = "tank_aim";
  if (is_controls_enabled_) Taptic().Play(kAimTaptic);
  if (vehicle_events_) vehicle_events_->SendAimMoved(*this);
}

// The quiet half of UpdateAim: it turns the skin but plays no vibration and sends no event.
void VehicleController::SetAimVector(engine::Vector2 worldAimVector) {
  aim_vector_ = worldAimVector;
  UpdateFacing();
}

void VehicleController::UpdateFacing() {
  if (!current_skin_) return;
  // The side is judged in the vehicle's own space, so its rotation on a slope counts. On level
  // ground an aim of (-0.6, 0.8) gives x = -0.6 and faces left; straight up, (0, 1), gives x = 0
  // and counts as right.
  const engine::Vector3 local = GetTransform().InverseTransformDirection({aim_vector_.x, aim_vector_.y, 0.0f});
  current_skin_->Face(local.x >= 0.0f ? VehicleDirection::Right : VehicleDirection::Left, aim_vector_);
}

engine::Transform& VehicleController::WeaponSpawnAnchor() const {
  // Falls back to the vehicle's own transform, so callers get a usable reference even before the
  // skin exists or when it has no such anchor.
  if (current_skin_)
    if (auto* anchor = current_skin_->WeaponSpawnAnchor()) return *anchor;
  return GetTransform();
}

engine::Vector3 VehicleController::AimStartPoint() const { return WeaponSpawnAnchor().GetPosition(); }

VehicleDirection VehicleController::Direction() const {
  // The skin knows which way it faces now; the data holds the starting direction. Before Prepare
  // there is neither, and the answer is right.
  return current_skin_ ? current_skin_->Direction() : (data_ ? data_->Direction : VehicleDirection::Right);
}

engine::Vector3 VehicleController::CenterPosition() const {
  if (current_skin_)
    if (auto* anchor = current_skin_->PointerAnchor()) return anchor->GetPosition();
  return GetTransform().GetPosition();
}

void VehicleController::SetIsControlsEnabled(bool enabled) {
  // Set before the preview is touched. Disabling takes down the preview but keeps the aim handler,
  // so the aim can still be set on a vehicle nobody controls. The event goes out even when the
  // value repeats.
  is_controls_enabled_ = enabled;
  if (enabled) {
    ConfigureTrajectory();
    if (auto* trajectory = CurrentAimTrajectory()) trajectory->Show();
  } else if (auto* trajectory = CurrentAimTrajectory()) {
    trajectory->Deinitialize();
  }
  if (vehicle_events_) vehicle_events_->SendControlsStateChanged(*this);
}

void VehicleController::SetIsAimVisible(bool visible) {
  // Visibility is an argument of the preview's Initialize, so a change means taking the preview
  // down and configuring it again. The presentation settings can still keep it hidden when this is
  // true.
  is_aim_visible_ = visible;
  if (auto* trajectory = CurrentAimTrajectory()) trajectory->Deinitialize();
  ConfigureTrajectory();
}

// A weapon without a motion (kind None) has no flight to preview: unless the container holds a
// pair for None, it is aimed with no handler and no preview and keeps the last aim vector, rather
// than failing the whole vehicle. A missing pair for any other kind is an authoring fault.
TrajectoryByType VehicleController::SelectedWeaponTrajectory(const AimTrajectoriesContainer& container) const {
  const auto& selected = weapons_inventory_->SelectedWeaponTemplate();
  if (!selected) throw AimTrajectoryException("Can not get trajectory");
  const TrajectoryViewType type = selected->TrajectoryViewType();
  TrajectoryByType pair{type, nullptr, nullptr};
  if (type == TrajectoryViewType::None && !container.TryGetTrajectoryByType(type, pair.aimHandler, pair.aimTrajectory))
    return pair;
  return container.GetTrajectoryByType(type);
}

// The template never gets the remote settings a shot's copy gets, so its own prediction would
// start from a zero speed: the preview is built from the same settings and bonus as the shot.
std::shared_ptr<const weapons::ITrajectoryPredictable> VehicleController::MakeSelectedWeaponPreview() const {
  const auto& selected = weapons_inventory_->SelectedWeaponTemplate();
  const auto& inventoryWeapon = weapons_inventory_->SelectedInventoryWeapon();
  // Null tells SelectedWeaponPrediction to use the template's own prediction. It is also the
  // answer below when there is no settings service or the settings cannot be read.
  if (!selected || !inventoryWeapon || !inventoryWeapon->Data()) return nullptr;
  // Owns the cached service until the function returns, because the code below works through a raw
  // pointer. A service from the initialization data is borrowed and leaves this empty.
  std::shared_ptr<settings::IExternalGameSettingsService> cached;
  settings::IExternalGameSettingsService* service = initialization_data_.ShotSettings;
  if (service == nullptr && (cached = foundation::CachedServices::ExternalGameSettingsService()))
    service = cached.get();
  if (service == nullptr) {
    // Said once a vehicle: without the service every set-up of its preview, several a turn, comes here.
    if (!warned_without_settings_)
      engine::LogWarning("VehicleController: no game settings service, the aim preview uses the weapon template (" +
                         selected->ExternalSettingsId() + ")");
    warned_without_settings_ = true;
    return nullptr;
  }
  // A weapon whose settings are missing or malformed must not stop the aiming: the error is logged
  // and the caller falls back to the template.
  try {
    const auto& settings =
        service->GetWeaponSettings(selected->ExternalSettingsId(), selected->UseDevExternalSettings());
    const auto& bonus = inventoryWeapon->Data()->WeaponBonus;
    return bonus ? selected->TrajectoryPreview(settings, *bonus)
                 : selected->TrajectoryPreview(settings, weapons::WeaponBonus{});
  } catch (const std::exception& error) {
    engine::LogException(error, "VehicleController: the aim preview of " + selected->ExternalSettingsId() +
                                    " could not take its settings");
    return nullptr;
  }
}

// Can still be null: without an inventory, or with an inventory that has no weapon selected.
std::shared_ptr<const weapons::ITrajectoryPredictable> VehicleController::SelectedWeaponPrediction() const {
  if (!weapons_inventory_) return nullptr;
  if (auto preview = MakeSelectedWeaponPreview()) return preview;
  return weapons_inventory_->SelectedWeaponTemplate();
}

void VehicleController::ConfigureTrajectory() {
  // Does nothing before Prepare has chosen an inventory, or on a vehicle without previews.
  if (!weapons_inventory_ || !aimTrajectoriesContainer.Get()) return;
  const TrajectoryByType pair = SelectedWeaponTrajectory(*aimTrajectoriesContainer.Get());
  // Read from the old handler before it is replaced and given to the new one at the end, so the
  // aim survives a weapon change. Coming from a weapon without a handler, the stored vector serves
  // instead: an aim of (0.6, 0.8) stays through such a weapon and is set on the next handler.
  const engine::Vector2 aim = current_aim_handler_ ? current_aim_handler_->WorldAimVector() : aim_vector_;
  current_aim_handler_ = pair.aimHandler;
  current_aim_trajectory_ = pair.aimTrajectory;
  trajectory_in_hand_ = current_aim_trajectory_.get();
  // Without a handler the aim vector stays as the last handler reported it.
  if (!current_aim_handler_) return;
  // Configure starts the handler from the data's direction, which is why the saved aim is set
  // after it and not before.
  current_aim_handler_->Configure(data_->Direction, this);
  current_aim_trajectory_->SetAnchors(initialization_data_.Anchors);
  // Kept in a member because the trajectory receives only a raw pointer and reads the prediction
  // later, while it is shown.
  selected_weapon_preview_ = SelectedWeaponPrediction();
  current_aim_trajectory_->Initialize(selected_weapon_preview_.get(), this,
                                      is_aim_visible_ && presentation_settings_.IsAimTrajectoryVisible);
  current_aim_handler_->SetAim(aim);
  current_aim_handler_->CorrectAim();
}

void VehicleController::OnWeaponSelected() {
  // Without controls no preview is shown, so there is nothing to swap; enabling controls
  // configures the trajectory for whichever weapon is selected by then.
  if (!is_controls_enabled_) return;
  // The old preview has to be taken down first, since ConfigureTrajectory overwrites the pointer
  // to it.
  if (auto* trajectory = CurrentAimTrajectory()) trajectory->Deinitialize();
  ConfigureTrajectory();
  if (auto* trajectory = CurrentAimTrajectory()) trajectory->ShowForced();
}

// ---------------------------------------------------------------- shooting and weapons

bool VehicleController::CanFireSelectedWeapon() const {
  const auto* selected = weapons_inventory_ ? weapons_inventory_->SelectedInventoryWeapon().get() : nullptr;
  // No selected weapon counts as able to fire, so this answer alone does not prove there is
  // something to shoot.
  return selected == nullptr || selected->IsAvailableToUse();
}

void VehicleController::RequestShot() {
  if (!CanFireSelectedWeapon()) {
    framework::CustomDebug::LogWarning("The selected weapon is cooling down: no shot", this);
    return;
  }
  // Raised before the event, so a listener that checks the flag sees the request as pending.
  HasShootRequest = true;
  if (vehicle_events_) vehicle_events_->SendShotReady(*this);
}

// RequestShot returns nothing, so its flag is read back as the answer. Ending the action when the
// shot is refused keeps the turn from waiting for a shot that will not come.
bool VehicleController::RequestShotOrFinishAction() {
  RequestShot();
  if (HasShootRequest) return true;
  engine::LogWarning("Vehicle " + VehicleId() + ": its weapon cannot fire; the action ends");
  FinishAction();
  return false;
}

void VehicleController::DoShot() {
  if (CurrentHealthPoints() <= 0 || is_dead_) return;
  // Asked again here because the weapon may have changed or begun its cooldown since the request;
  // the request is then dropped without a transition.
  if (!CanFireSelectedWeapon()) {
    HasShootRequest = false;
    return;
  }
  FireTransition(VehicleFlowAliases::ToShoot);
  HasShootRequest = false;
}

void VehicleController::FinishAction() {
  HasShootRequest = false;
  if (vehicle_events_) vehicle_events_->FinishAction();
}

void VehicleController::PlayShootAnimation() {
  if (current_skin_) current_skin_->PlayShootAnimation();
}

void VehicleController::RefreshWeapons() {
  if (weapons_inventory_) weapons_inventory_->Refresh();
}

void VehicleController::SetWeaponsInventory(std::shared_ptr<BaseWeaponsInventory> inventory) {
  // Deinitialize unsubscribes from whichever inventory is current, so the subscription follows it.
  if (is_initialized_ && weapons_inventory_) weapons_inventory_->UnsubscribeOnWeaponSelected(weapon_selected_token_);
  // The new inventory is taken as it is: it is not initialized here, and the preview is not
  // rebuilt. Null is accepted and leaves the vehicle with no weapons to refresh or list.
  weapons_inventory_ = std::move(inventory);
  if (is_initialized_ && weapons_inventory_)
    weapon_selected_token_ =
        weapons_inventory_->SubscribeOnWeaponSelected([this](BaseWeaponsInventory&) { OnWeaponSelected(); });
}

bool VehicleController::IsBoxWeaponsEmpty() const {
  return !weapons_inventory_ || weapons_inventory_->CurrentBoxWeapons().empty();
}

// Needs an inventory, so it is valid only after Prepare or SetWeaponsInventory; the same holds for
// ChangeBoxWeapon.
void VehicleController::AddBoxWeapon(const std::shared_ptr<weapons::WeaponData>& weaponData) {
  weapons_inventory_->AddBoxWeapons({std::make_shared<InventoryWeapon>(weaponData, true, settings::GameMode::Common)});
}

void VehicleController::ChangeBoxWeapon(const std::shared_ptr<weapons::WeaponData>& weaponData) {
  weapons_inventory_->ChangeBoxWeapons(
      {std::make_shared<InventoryWeapon>(weaponData, true, settings::GameMode::Common)});
}

std::shared_ptr<engine::GameObject> VehicleController::ExplosionTemplate() const {
  // An explosion that belongs to the skin wins over the one set on the controller.
  if (current_skin_)
    if (auto skinTemplate = current_skin_->ExplosionTemplate()) return skinTemplate;
  return explosionTemplate;
}

// ---------------------------------------------------------------- fuel

void VehicleController::RefreshFuel() {
  FuelPart().RefreshFuel();
  if (vehicle_events_) vehicle_events_->RefreshFuel();
}

float VehicleController::CurrentFuelAmount() const { return FuelPart().CurrentAmount; }
void VehicleController::SetCurrentFuelAmount(float amount) { FuelPart().CurrentAmount = amount; }
float VehicleController::MaxFuelAmount() const { return FuelPart().MaxAmount; }
bool VehicleController::IsInfiniteFuel() const { return FuelPart().IsInfiniteFuel(); }
void VehicleController::SetIsInfiniteFuel(bool infinite) { FuelPart().SetInfiniteFuel(infinite); }

// ---------------------------------------------------------------- health and death

void VehicleController::ApplyDamage(const weapons::DamageDataPtr& damageData) {
  // The sound comes before the damage is worked out, so it plays for a hit that takes no health
  // too. The damage part then reports back through OnDamaged to ProcessDamage.
  Sound().PlayDamageSound();
  DamagePart().ApplyDamage(damageData);
}

void VehicleController::ApplyFatalDamage() { DamagePart().ApplyFatalDamage(); }

void VehicleController::Heal(int healValue) { DamagePart().ApplyHeal(healValue); }

void VehicleController::ProcessDamage(float damage) {
  if (auto* announcers = damageAnnouncersManager.Get()) {
    const engine::Vector3 at = announcers->GetTransform().GetPosition();
    announcers->Announce(damage, {at.x, at.y});
  }
  // Health is read back from the damage part rather than computed from the damage argument, so
  // shaking and impact effects follow what is left.
  const int max = MaxHealthPoints();
  const int current = CurrentHealthPoints();
  if (current_skin_) current_skin_->Shake(max, current);
  if (auto* impacts = impactsHelper.Get())
    impacts->TryShowHealthDependentEffects(static_cast<float>(max), static_cast<float>(current));
  // Losing the last point only brakes the vehicle here. The transition to death comes from Kill,
  // or from a closing brake once is_dead_ is set.
  if (current < 1) FinishMove();
}

// The acting vehicle's player feels its turn begin; the others fall silent.
void VehicleController::OnTurnStarted(vehicles::VehicleEntity& actingEntity) {
  // The event reaches each subscribed vehicle, so each compares the acting entity's controller
  // with itself.
  if (actingEntity.Controller() == this) {
    if (presentation_settings_.IsHapticsEnabled) Taptic().Play("tank_player_start_turn");
  } else if (presentation_settings_.IsAffectSoundEnabled) {
    Sound().StopMovementSound();
    Sound().StopDamageSound();
  }
}

void VehicleController::OnHealed() {
  if (current_skin_) current_skin_->ResetShake();
  if (auto* impacts = impactsHelper.Get()) {
    // Cleared and then shown again for the new health, so a partial heal drops the effects that no
    // longer apply and keeps those that still do.
    impacts->ResetHealthDependentEffects();
    impacts->TryShowHealthDependentEffects(static_cast<float>(MaxHealthPoints()),
                                           static_cast<float>(CurrentHealthPoints()));
  }
}

void VehicleController::SetDamageModifier(IDamageModifier* modifier) { DamagePart().SetDamageModifier(modifier); }
void VehicleController::ResetDamageModifier() { DamagePart().ResetDamageModifier(); }
int VehicleController::MaxHealthPoints() const { return DamagePart().MaxHealthPoints(); }
bool VehicleController::IsEmptyHealthPoints() const { return CurrentHealthPoints() < 1; }
float VehicleController::ArmorMultiplier() const { return DamagePart().ArmorMultiplier(); }

void VehicleController::Kill() {
  // Killed outright, its health would stay on its side's total and no lethal hit would be heard:
  // the turn would go on waiting for it and its side would keep it as the acting vehicle.
  if (!is_dead_ && CurrentHealthPoints() >= 1) {
    // The lethal hit may lead a listener to call Kill again from inside this call. If it did, that
    // inner call has already done everything below, and going on would announce the death twice.
    ApplyFatalDamage();
    if (is_dead_) return;
  }
  // Set before the event and the transition because the flow reads it through the context's
  // IsDead: a brake that closes from now on leads to death instead of idle.
  is_dead_ = true;
  // Unfreezes the skin directly, without SetIsMovementBlocked, so the block itself stays as it was
  // and no blocking event is sent.
  if (current_skin_) current_skin_->SetFrozen(false);
  if (vehicle_events_) vehicle_events_->KillVehicle(*this);
  FireTransition(VehicleFlowAliases::ToDeath);
}

void VehicleController::CompleteVehicleDeath() {
  if (vehicle_events_) vehicle_events_->CompleteVehicleDeath(*this);
}

// ---------------------------------------------------------------- shooter, push, other

std::vector<engine::Collider2D*> VehicleController::Colliders() const {
  // Built on the first call that finds a skin and then reused. Earlier calls return an empty list
  // without marking it built, so asking too soon does not fix the empty answer. The colliders
  // belong to the skin.
  if (!colliders_built_ && current_skin_) {
    colliders_ = {current_skin_->Collider()};
    colliders_built_ = true;
  }
  return colliders_;
}

terrain::ITerrainMotion* VehicleController::Motion() const { return motionController.Get(); }

void VehicleController::OnPushRequested(float pushForce, engine::Vector2 hitPoint) {
  // The force and the hit point are stored first, because the transition carries only an alias and
  // the push state takes its values from the push controller.
  Required(pushController, "push controller").ApplyConfiguration(pushForce, hitPoint);
  FireTransition(VehicleFlowAliases::ToPush);
}

std::string VehicleController::VehicleId() const { return data_ ? data_->Id : std::string(); }
std::string VehicleController::SkinId() const { return data_ ? data_->SkinId : std::string(); }

AffectController* VehicleController::AffectableComponent() const { return affectController.Get(); }
BoosterComponentsImplementor* VehicleController::BoosterImplementor() const {
  return boosterComponentsImplementor.Get();
}
VehiclePointerController* VehicleController::PointerController() const { return pointerController.Get(); }

IReadOnlyVehicleEvents& VehicleController::ReadOnlyVehicleEvents() const { return Events(); }

// For callers that cannot do without events: it throws before Prepare, where the methods above
// skip sending instead.
IVehicleEvents& VehicleController::Events() const {
  if (!vehicle_events_) throw VehicleException("Vehicle controller is not prepared");
  return *vehicle_events_;
}

std::shared_ptr<weapons::IShooter> VehicleController::AsShooter() {
  // A controller is a shooter: the base is reached without a cross-cast at every shot.
  return std::shared_ptr<weapons::IShooter>(shared_from_this(), static_cast<weapons::IShooter*>(this));
}

VehicleFlowContext VehicleController::MakeFlowContext() {
  VehicleFlowContext context;
  context.Data = data_;
  context.TankSkin = current_skin_;
  context.TankController = std::dynamic_pointer_cast<VehicleController>(shared_from_this());
  context.VehicleEvents = vehicle_events_.get();
  context.LevelFlowEvents = initialization_data_.LevelFlowEvents;
  context.FeedbackEvents = initialization_data_.FeedbackEvents;
  context.TerrainEvents = initialization_data_.TerrainEvents;
  context.MotionController = motionController;
  context.PushController = pushController;
  context.FuelController = fuelController;
  // Passed as calls rather than pointers, because each weapon change replaces the handler and the
  // trajectory while the flow lives on. The lambdas hold this, which is sound as long as the
  // controller owns the flow.
  context.GetCurrentAimHandler = [this] { return CurrentAimHandler(); };
  context.GetCurrentAimTrajectory = [this] { return CurrentAimTrajectory(); };
  context.ExplosionTemplate = ExplosionTemplate();
  // The empty deleter lets the static player travel in a shared pointer without ever being freed.
  // The haptics below do the same.
  context.SoundPlayer = soundPlayer ? soundPlayer : std::shared_ptr<IVehicleSoundPlayer>(&g_silent_sound, [](auto*) {});
  context.TapticPlayer =
      tapticPlayer ? tapticPlayer : std::shared_ptr<IVehicleTapticPlayer>(&g_silent_taptic, [](auto*) {});
  context.ColorScheme = initialization_data_.ColorScheme;
  context.IsDead = [this] { return is_dead_; };
  context.SkinEffects = SkinEffectsOf(current_skin_.get());
  // The address of a member, so the flow must not outlive its controller.
  context.MoveActive = &move_active_;
  return context;
}

std::unique_ptr<IVehicleFlow> TankController::CreateFlow() {
  auto flow = std::make_unique<TankFlow>(VehicleId());
  // The context is filled before the flow is handed back, because Build, called by Initialize,
  // refuses to run with a required dependency missing.
  flow->Context = MakeFlowContext();
  return flow;
}

void VehicleController::FireTransition(std::string_view alias) {
  // Movement, shots, pushes and deaths end here, so these calls are valid only between Initialize
  // and Deinitialize.
  if (flow_in_hand_ == nullptr) throw VehicleFlowException("Vehicle flow is not built");
  flow_in_hand_->ExecuteTransition(alias);
}

void VehicleController::StartMovementSound() { Sound().StartMovementSound(); }

void VehicleController::StopMovementSound() { Sound().StopMovementSound(); }

// Falls back to the silent player, so callers can play and stop sounds without a null test.
IVehicleSoundPlayer& VehicleController::Sound() const { return soundPlayer ? *soundPlayer : g_silent_sound; }
IVehicleTapticPlayer& VehicleController::Taptic() const { return tapticPlayer ? *tapticPlayer : g_silent_taptic; }
// This and the two accessors below throw when their part is missing, so the methods using them
// treat motion, fuel and damage as mandatory, while parts read directly through Get are optional.
VehicleMotionController& VehicleController::MotionPart() const {
  return Required(motionController, "motion controller");
}
VehicleFuelController& VehicleController::FuelPart() const { return Required(fuelController, "fuel controller"); }
VehicleDamageReceiver& VehicleController::DamagePart() const { return Required(damageReceiver, "damage receiver"); }

}  // namespace quillmoor::vehicles
