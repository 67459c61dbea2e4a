#pragma once
// The control hub of one battle vehicle. Everything that acts on a vehicle goes through it: the
// player's controls and the computer opponent (move, aim, shoot), the level's turn flow (fuel,
// weapons, shooting, killing), weapons and status effects (damage, push, forced moves) and bonus
// boxes. The rules live in its parts: health and armour in the damage receiver, fuel, push and
// drive in the motion parts, the states in the vehicle flow. The vehicle's views listen to its
// event hub.
//
// Life cycle (the vehicle entity): Prepare → the actor sets up weapons → Initialize →
// ApplyBonuses → … → Deinitialize. The parts below are wired by the controller template (or by
// code) before Prepare; the sound, haptics and effects players may be missing. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/vehicles/aiming/aim_source.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/controller/vehicle_interfaces.h"
#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/vehicles/data/vehicle_events.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/contracts/weapons/damage.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/utility/weapon_motion_helpers.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}
namespace quillmoor::level {
class DamageAnnouncersManager;
}
namespace quillmoor::vehicles {

class VehicleEntity;

class AffectController;
class AimTrajectoriesContainer;
class BaseAimHandler;
class BaseAimTrajectory;
class BaseWeaponsInventory;
class BoosterComponentsImplementor;
class BoosterEffectsController;
class VehicleFuelController;
class VehicleMotionController;
class VehiclePushController;
class VehiclePushReceiver;
class VehicleImpactsHelper;
class VehiclePointerController;
class WeaponsInventoriesContainer;
struct TrajectoryByType;

class VehicleController : public engine::Component,
                          public weapons::IShooter,
                          public weapons::ITeamMember,
                          public IAimSource,
                          public weapons::IArmoredDamageReceiver,
                          public IHealthInfoSource,
                          public IMoveDirectionDelegate,
                          public IWeaponInventoryHolder,
                          public weapons::IMineTrigger,
                          public weapons::ITowableShooter,
                          public weapons::IForcedMoveReceiver,
                          public foundation::IUpdatable,
                          public IVehicleFollower,
                          public IFollowingVehicle {
 private:
  // First of the fields, right after the frame's vtable pointer, and beside the three parts'
  // handles after them: a frame of the vehicle, and of a follower driving it, reads these and
  // those, and finds them on the line of that pointer or the next.
  bool is_dead_ = false;
  bool is_movement_blocked_ = false;
  // The flow's move state as it mirrors it (see FlowMoves); before the flow, which writes it, so
  // the flag outlives it.
  bool move_active_ = false;
  bool flow_mirrors_moving_ = false;
  // flow_'s object, for the transitions a follower fires every frame.
  IVehicleFlow* flow_in_hand_ = nullptr;
  // current_aim_trajectory_'s object, for the frame.
  BaseAimTrajectory* trajectory_in_hand_ = nullptr;

 public:
  // Wired parts (template values).
  engine::Handle<VehicleMotionController> motionController;
  engine::Handle<VehicleDamageReceiver> damageReceiver;
  engine::Handle<VehicleFuelController> fuelController;
  engine::Handle<engine::Transform> skinRoot;
  engine::Handle<AimTrajectoriesContainer> aimTrajectoriesContainer;
  engine::Handle<WeaponsInventoriesContainer> weaponsInventoriesContainer;
  // The death explosion when the skin has none: a template holding a terrain Explosion.
  std::shared_ptr<engine::GameObject> explosionTemplate;
  level::AnchorType anchorType = level::AnchorType::Vehicle;
  engine::Handle<VehiclePushController> pushController;
  engine::Handle<VehiclePushReceiver> pushReceiver;
  std::shared_ptr<IVehicleSoundPlayer> soundPlayer;
  std::shared_ptr<IVehicleTapticPlayer> tapticPlayer;
  engine::Handle<AffectController> affectController;
  engine::Handle<BoosterComponentsImplementor> boosterComponentsImplementor;
  // The pointer above the vehicle, the floating damage numbers and the health-dependent effects;
  // each may be missing.
  engine::Handle<VehiclePointerController> pointerController;
  engine::Handle<level::DamageAnnouncersManager> damageAnnouncersManager;
  engine::Handle<VehicleImpactsHelper> impactsHelper;
  // Shows the skin's effects of each active booster; may be missing.
  engine::Handle<BoosterEffectsController> boosterEffectsController;

  ~VehicleController() override;

  // --- life cycle ---
  // Wires every part: the hub, the inventory of the config's type, the skin (from the data's skin
  // template under skinRoot), the drive, health, push and fuel. Throws VehicleException when a
  // required part is missing; the data and inventory failures of their owners pass.
  virtual void Prepare(std::int32_t teamId, std::int32_t orderInTeam, vehicles::ActorType actorType,
                       std::shared_ptr<VehicleData> data, VehicleInitializationData initializationData,
                       VehiclePresentationSettings presentationSettings);
  // Renames the object, fills the inventory, picks the aim of the selected weapon (throws
  // AimTrajectoryException "Can not get trajectory" without one), subscribes, builds the flow and
  // registers for frame updates.
  virtual void Initialize();
  void ApplyBonuses();
  virtual void Deinitialize();
  void CustomUpdate(float deltaTime) override;

  // --- moving ---
  // Below 0 left, above 0 right. False while blocked, dead or refused by the direction delegate;
  // with an empty tank raises OnFuelRanOut and answers false.
  bool TryToStartMove(float direction) override;
  void FinishMove() final;
  void StartForcedMove(engine::Handle<engine::Transform> destination) override;
  void FinishForcedMove() override;
  bool IsMovementBlocked() const noexcept final { return is_movement_blocked_; }
  void SetIsMovementBlocked(bool blocked);
  void RemoveMovementBlock() override { SetIsMovementBlocked(false); }
  // A tow drags the vehicle: its motor sounds meanwhile.
  void StartMovementSound() override;
  void StopMovementSound() override;
  // Null resets to the controller itself (which allows every direction).
  virtual void SetMoveDirectionCheck(IMoveDirectionDelegate* directionDelegate);
  virtual void ResetMoveDirectionCheck();
  bool IsDirectionEnabled(float direction) const override;
  // Final, as the fuel, block, life and stop calls: a follower holding a controller calls them directly.
  float SplinePosition() const final;
  float LeftBoundaryDistance() const final;
  float RightBoundaryDistance() const final;
  // The three getters' answers with the motion looked up once (a follower reads them every frame).
  void SplinePlace(float& position, float& left, float& right) const;
  float LastMoveTranslation() const override;
  vehicles::MovementDirection MovementDirection() const;
  float GetNextSplineTranslation(float deltaTime) const override;
  float AvailableMoveDistance() const;
  engine::Vector3 MaxLeftMovementPosition() const;
  engine::Vector3 MaxRightMovementPosition() const;

  // --- aiming ---
  virtual void MoveAim(engine::Vector2 delta);
  void SetAim(engine::Vector2 worldAimVector) override;
  // The aim handler's report: stores, faces, plays "tank_aim" and raises OnAimMoved.
  void UpdateAim(engine::Vector2 worldAimVector) override;
  engine::Vector2 AimVector() const override { return aim_vector_; }
  // True while the drive re-reports the aim: the aim handler turned with the rolling vehicle, the
  // aim itself was not changed by anyone.
  bool IsAimFollowingDrive() const noexcept { return aim_follows_drive_; }
  // Stores and faces; no haptic, no event.
  void SetAimVector(engine::Vector2 worldAimVector);
  engine::Vector3 AimStartPoint() const override;
  virtual engine::Transform& WeaponSpawnAnchor() const;
  VehicleDirection Direction() const override;
  engine::Vector3 CenterPosition() const;
  bool IsControlsEnabled() const noexcept { return is_controls_enabled_; }
  void SetIsControlsEnabled(bool enabled);
  bool IsAimVisible() const noexcept { return is_aim_visible_; }
  // Where the selected weapon's shot would fly, with the settings and bonus the shot gets (the
  // template itself when those are not at hand).
  std::shared_ptr<const weapons::ITrajectoryPredictable> SelectedWeaponPrediction() const;
  void SetIsAimVisible(bool visible);
  // Both null while the selected weapon has no motion to preview and the container holds no pair
  // for None: aiming then leaves the aim vector as it was.
  BaseAimHandler* CurrentAimHandler() const { return current_aim_handler_.get(); }
  BaseAimTrajectory* CurrentAimTrajectory() const { return trajectory_in_hand_; }

  // --- shooting and weapons ---
  // False while the selected weapon is cooling down (it cannot fire this turn).
  bool CanFireSelectedWeapon() const;
  // Refused (nothing requested) while the selected weapon cannot fire.
  void RequestShot();
  // Asks to fire; a refusal (the selected weapon is cooling) ends the vehicle's action instead,
  // logged, so nobody waits for a shot that will not come. True when the request stands.
  bool RequestShotOrFinishAction();
  // Fires "to_shoot" and clears the request while the vehicle has health, is not dead and its
  // selected weapon can fire.
  virtual void DoShot();
  virtual void FinishAction();
  void PlayShootAnimation() override;
  void RefreshWeapons();
  bool HasShootRequest = false;
  bool IsShootRequested() const override { return HasShootRequest; }
  BaseWeaponsInventory* WeaponsInventory() const override { return weapons_inventory_.get(); }
  // After Initialize the weapon-selected subscription moves over to the new inventory.
  void SetWeaponsInventory(std::shared_ptr<BaseWeaponsInventory> inventory);
  bool CanReceiveWeapons() const override { return !is_dead_ && CurrentHealthPoints() > 0; }
  bool IsBoxWeaponsEmpty() const override;
  void AddBoxWeapon(const std::shared_ptr<weapons::WeaponData>& weaponData) override;
  void ChangeBoxWeapon(const std::shared_ptr<weapons::WeaponData>& weaponData);
  std::shared_ptr<engine::GameObject> ExplosionTemplate() const;

  // --- fuel ---
  void RefreshFuel();
  float CurrentFuelAmount() const final;
  void SetCurrentFuelAmount(float amount);
  float MaxFuelAmount() const;
  bool IsInfiniteFuel() const;
  void SetIsInfiniteFuel(bool infinite);

  // --- health and death ---
  // The damage sound, then the damage receiver.
  void ApplyDamage(const weapons::DamageDataPtr& damageData) override;
  void ApplyFatalDamage() override;
  void Heal(int healValue);
  virtual void ProcessDamage(float damage);
  virtual void SetDamageModifier(IDamageModifier* modifier);
  virtual void ResetDamageModifier();
  int MaxHealthPoints() const override;
  // Inline: a follower asks it (through IsAlive) every frame.
  int CurrentHealthPoints() const final {
    const auto* damage = damageReceiver.Get();
    return damage ? damage->CurrentHealthPoints() : 0;
  }
  bool IsEmptyHealthPoints() const override;
  float ArmorMultiplier() const override;
  bool IsAlive() const final { return !is_dead_ && CurrentHealthPoints() >= 1; }
  bool IsReadyToDie() const override { return !is_dead_ && CurrentHealthPoints() < 1; }
  bool IsDead() const override { return is_dead_; }
  // Dead flag, unfrozen skin, OnVehicleKilled, "to_death". A vehicle with health left (a
  // kamikaze unit's own blast kills it) first takes its whole health as damage, so its side and
  // the turn hear of the death as of any lethal hit; that hit's own handling may already kill it.
  void Kill() override;
  void CompleteVehicleDeath();

  // --- the shooter and team member ---
  engine::Transform& Transform() const override { return GetTransform(); }
  std::vector<engine::Collider2D*> Colliders() const override;
  terrain::ITerrainMotion* Motion() const override;
  weapons::ActorType ActorType() const override { return static_cast<weapons::ActorType>(actor_type_); }
  vehicles::ActorType VehicleActorType() const noexcept { return actor_type_; }
  std::int32_t TeamId() const override { return team_id_; }
  std::int32_t OrderInTeam() const override { return order_in_team_; }
  const weapons::ITeamMember* AsTeamMember() const override { return this; }

  // --- other ---
  // The data's ids, or "" without data.
  std::string VehicleId() const;
  std::string SkinId() const;
  const std::shared_ptr<VehicleData>& Data() const noexcept { return data_; }
  void SetData(std::shared_ptr<VehicleData> data) noexcept { data_ = std::move(data); }
  bool IsActing = false;
  IControllerSkin* CurrentSkin() const { return current_skin_.get(); }
  // The instantiated skin object (null before preparation).
  engine::GameObject* SkinObject() const noexcept { return skin_object_.get(); }
  IVehicleFlow* Flow() const { return flow_.get(); }
  // The status-effect side and the booster side of the vehicle; null when not wired.
  AffectController* AffectableComponent() const;
  BoosterComponentsImplementor* BoosterImplementor() const;
  // Null when not wired.
  VehiclePointerController* PointerController() const;
  IReadOnlyVehicleEvents& ReadOnlyVehicleEvents() const override;
  IVehicleEvents& Events() const;
  const VehicleInitializationData& InitializationData() const noexcept { return initialization_data_; }
  const VehiclePresentationSettings& PresentationSettings() const noexcept { return presentation_settings_; }
  // The shot shooter handle: this controller as shared IShooter.
  std::shared_ptr<weapons::IShooter> AsShooter();

 protected:
  virtual std::unique_ptr<IVehicleFlow> CreateFlow() = 0;
  // The flow context every vehicle kind fills the same way.
  VehicleFlowContext MakeFlowContext();
  void OnDestroy() override;

 protected:
  // Faces the skin and turns its muzzle along the aim; a vehicle with more guns turns them too.
  virtual void UpdateFacing();

 private:
  void ConfigureTrajectory();
  std::shared_ptr<const weapons::ITrajectoryPredictable> MakeSelectedWeaponPreview() const;
  TrajectoryByType SelectedWeaponTrajectory(const AimTrajectoriesContainer& container) const;
  void OnWeaponSelected();
  void OnPushRequested(float pushForce, engine::Vector2 hitPoint);
  void OnHealed();
  void OnTurnStarted(vehicles::VehicleEntity& actingEntity);
  void FireTransition(std::string_view alias);
  IVehicleSoundPlayer& Sound() const;
  IVehicleTapticPlayer& Taptic() const;
  VehicleMotionController& MotionPart() const;
  VehicleFuelController& FuelPart() const;
  VehicleDamageReceiver& DamagePart() const;
  // Whether the flow is moving the vehicle: the question the affects are handed, asked each frame.
  // A flow that mirrors its move state into move_active_ is not looked into: the flow, its state
  // and the flow's pointer here lie on lines of their own. Mirroring is set only while the flow is.
  bool FlowMoves() const { return flow_mirrors_moving_ ? move_active_ : flow_in_hand_ && flow_in_hand_->IsMoving(); }

  std::unique_ptr<VehicleEvents> vehicle_events_;
  std::unique_ptr<IVehicleFlow> flow_;
  std::shared_ptr<IControllerSkin> current_skin_;
  std::shared_ptr<engine::GameObject> skin_object_;
  std::shared_ptr<BaseWeaponsInventory> weapons_inventory_;
  std::shared_ptr<BaseAimHandler> current_aim_handler_;
  std::shared_ptr<BaseAimTrajectory> current_aim_trajectory_;
  std::shared_ptr<const weapons::ITrajectoryPredictable> selected_weapon_preview_;
  mutable bool warned_without_settings_ = false;
  std::shared_ptr<VehicleData> data_;
  VehicleInitializationData initialization_data_;
  VehiclePresentationSettings presentation_settings_;
  IMoveDirectionDelegate* move_direction_delegate_ = this;
  std::shared_ptr<foundation::IUpdaterService> registered_with_;
  mutable std::vector<engine::Collider2D*> colliders_;
  mutable bool colliders_built_ = false;
  engine::Vector2 aim_vector_;
  vehicles::ActorType actor_type_ = vehicles::ActorType::None;
  std::int32_t team_id_ = 0;
  std::int32_t order_in_team_ = 0;
  int weapon_selected_token_ = 0;
  // The flow hub the turn-start handler is on; null while not subscribed.
  level::ILevelFlowEvents* turn_started_events_ = nullptr;
  int turn_started_token_ = 0;
  bool is_controls_enabled_ = false;
  bool is_aim_visible_ = false;
  bool is_initialized_ = false;
  bool aim_follows_drive_ = false;
};

// A tank: the controller with the tank flow.
class TankController final : public VehicleController {
 public:
  // Template type "TankController": the wired parts (battle/vehicles/controller/vehicle_controller_fields.h).
  static void Describe(engine::ComponentType<TankController>& type);

  TankFlow* TypedFlow() const { return dynamic_cast<TankFlow*>(Flow()); }

 protected:
  std::unique_ptr<IVehicleFlow> CreateFlow() override;
};

}  // namespace quillmoor::vehicles
