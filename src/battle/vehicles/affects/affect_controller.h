#pragma once
// The vehicle's side of the status effects: every affect reaches a battle vehicle through this
// component. Cold scales the vehicle's drive speed, frost locks its movement, and the damage zones
// that hold it deal their damage to the vehicle's damage receiver (the zone deals; this only keeps
// which zones hold the vehicle). A moving vehicle asks to be processed again every frame, so zones
// act as soon as it drives into them.
//
// The vehicle controller initialises it while preparing the vehicle and ticks it every frame; the
// affect manager registers it when the vehicle is spawned. Template type "AffectController",
// field "motionController". Main thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::vehicles {

class VehicleMotionController;

class AffectController final : public engine::Component,
                               public weapons::IFireAffectable,
                               public weapons::IRadiationAffectable,
                               public weapons::IElectricityAffectable,
                               public weapons::IColdAffectable,
                               public weapons::IFrostAffectable {
 public:
  using AffectType = weapons::AffectType;
  using IsMovingCallback = std::function<bool()>;
  using MovementBlockedCallback = std::function<void(bool)>;

  ~AffectController() override;

  static void Describe(engine::ComponentType<AffectController>& type);

  // Template value: the drive whose dynamic speed multiplier the cold scales.
  engine::Handle<VehicleMotionController> motionController;

  // `isMoving` answers whether the vehicle's flow is moving it (empty: never); `isMovementBlocked`
  // sets the vehicle's movement lock (may be empty); `damageReceiver` may be null (then damage
  // zones hold the vehicle without hurting it). Starts with empty type sets and damage list.
  void Initialize(IsMovingCallback isMoving, MovementBlockedCallback isMovementBlocked,
                  weapons::IDamageReceiver* damageReceiver);
  // Clears the act memory and the damage list; the held types, cold and frost stay.
  void Deinitialize();
  // Every frame: a moving vehicle raises the state-changed event.
  void CustomUpdate(float deltaTime);

  // IDamageAffectable
  weapons::IDamageReceiver* DamageReceiver() const override { return damage_receiver_; }
  const std::vector<weapons::IDamageAffect*>& CurrentDamageAffects() const override { return damage_affects_; }
  void SetDamageAffected(weapons::IDamageAffect& affect) override;
  // Drops the first held zone of the type; nothing when none matches.
  void StopCurrentDamageAffect(AffectType currentAffectType) override;

  // IAffectable
  int SubscribeOnAffectStateChanged(StateChangedCallback callback) override;
  void UnsubscribeOnAffectStateChanged(int token) override;
  engine::Vector2 WorldPosition2D() const override;
  // A vehicle is a point for zone coverage.
  float SizeX() const override { return 0.0f; }
  bool CanBeAffected() const override { return true; }
  bool IsAffectingByType(AffectType type) const override { return affecting_affects_.contains(type); }
  void SetIsAffectingByType(AffectType type, bool isAffecting) override;
  // Moves on whenever any controller's IsAffectingByType answers may have changed (a type set or
  // cleared, a controller initialized): a reader polling every frame can tell nothing changed.
  static std::uint64_t AffectingChanges() noexcept { return affecting_changes_; }
  // False only while no controller holds any type: then every IsAffectingByType answers false.
  static bool AnyAffecting() noexcept { return affecting_held_ != 0; }

  // IActingAffectable
  void SetAffectedInCurrentActByType(AffectType type) override { affecting_affects_in_current_act_.insert(type); }
  bool IsAffectedInCurrentActByType(AffectType type) const override {
    return affecting_affects_in_current_act_.contains(type);
  }
  void ResetAffectMemory() override { affecting_affects_in_current_act_.clear(); }

  // IColdAffectable
  bool IsColdAffected() const override { return cold_affect_ != nullptr; }
  weapons::IColdAffect* CurrentColdAffect() const override { return cold_affect_; }
  // Remembers the drive's multiplier and scales it by the zone's (a non-finite one leaves it).
  void SetColdAffected(weapons::IColdAffect& affect) override;
  // Puts back the multiplier the drive had before the cold; nothing without a held cold.
  void StopCurrentColdAffect() override;
  // 1 while no cold holds the vehicle.
  float CurrentSpeedMultiplier() const noexcept { return current_speed_multiplier_; }

  // IFrostAffectable
  bool IsFrostAffected() const override { return frost_affect_ != nullptr; }
  weapons::IFrostAffect* CurrentFrostAffect() const override { return frost_affect_; }
  // Locks the movement; a second frost while one is held changes nothing.
  void SetFrostAffected(weapons::IFrostAffect& frostAffect) override;
  void StopCurrentFrostAffect() override;

 private:
  IsMovingCallback is_moving_callback_;
  MovementBlockedCallback is_movement_blocked_callback_;
  std::set<AffectType> affecting_affects_in_current_act_;
  std::set<AffectType> affecting_affects_;
  static inline std::uint64_t affecting_changes_ = 0;
  static inline std::uint64_t affecting_held_ = 0;  // the held types of every living controller
  weapons::IColdAffect* cold_affect_ = nullptr;
  float current_speed_multiplier_ = 1.0f;
  // The drive's multiplier when the cold took hold, put back when it lets go.
  float speed_multiplier_before_cold_ = 1.0f;
  weapons::IFrostAffect* frost_affect_ = nullptr;
  std::vector<weapons::IDamageAffect*> damage_affects_;
  weapons::IDamageReceiver* damage_receiver_ = nullptr;
  foundation::CallbackList<weapons::IAffectable&> on_affect_state_changed_;
};

// Registers the vehicle's affect component types; safe to call again.
void RegisterVehicleAffectsComponents();

}  // namespace quillmoor::vehicles
