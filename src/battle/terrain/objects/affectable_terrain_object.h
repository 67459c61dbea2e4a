#pragma once
// The status-effect side of a ground object. Damage zones (fire, radiation, electricity) hurt it
// through the damage receiver its owner passes at Initialize; cold and frost contacts are only
// announced (OnAffectContacted) and never slow or freeze it. It keeps no memory of the current act,
// so a damage zone acts on it every time the zones are processed. File type
// "AffectableTerrainObject", wired operation "UpdateState". Main thread only.

#include <functional>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"
#include "battle/contracts/weapons/damage.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::terrain {

class AffectableTerrainObject : public engine::Component,
                                public virtual weapons::IFireAffectable,
                                public virtual weapons::IRadiationAffectable,
                                public virtual weapons::IElectricityAffectable,
                                public virtual weapons::IColdAffectable,
                                public virtual weapons::IFrostAffectable {
 public:
  static void Describe(engine::ComponentType<AffectableTerrainObject>& type);

  // `damageReceiver` may be null (then no zone deals damage); it must outlive Deinitialize.
  void Initialize(float radius, weapons::IDamageReceiver* damageReceiver);
  void Deinitialize();
  // Raises OnAffectStateChanged(this): asks to be processed again.
  void UpdateState() { on_state_changed_.Raise(*this); }

  // --- damage ---
  weapons::IDamageReceiver* DamageReceiver() const override { return damage_receiver_; }
  const std::vector<weapons::IDamageAffect*>& CurrentDamageAffects() const override { return damage_affects_; }
  // Appends the affect and raises OnAffectContacted.
  void SetDamageAffected(weapons::IDamageAffect& affect) override;
  void StopCurrentDamageAffect(weapons::AffectType currentAffectType) override;

  // --- every affectable ---
  int SubscribeOnAffectStateChanged(StateChangedCallback callback) override {
    return on_state_changed_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectStateChanged(int token) override { on_state_changed_.Unsubscribe(token); }
  // X and Y of the object's world position.
  engine::Vector2 WorldPosition2D() const override;
  // Twice the radius.
  float SizeX() const override { return 2.0f * radius_; }
  bool CanBeAffected() const override { return true; }
  bool IsAffectingByType(weapons::AffectType /*type*/) const override { return false; }
  void SetIsAffectingByType(weapons::AffectType /*type*/, bool /*isAffecting*/) override {}
  void SetAffectedInCurrentActByType(weapons::AffectType /*type*/) override {}
  bool IsAffectedInCurrentActByType(weapons::AffectType /*type*/) const override { return false; }
  void ResetAffectMemory() override {}

  // --- cold and frost: remembered and announced, never applied ---
  bool IsColdAffected() const override { return false; }
  weapons::IColdAffect* CurrentColdAffect() const override { return cold_affect_; }
  void SetColdAffected(weapons::IColdAffect& affect) override;
  void StopCurrentColdAffect() override { cold_affect_ = nullptr; }
  bool IsFrostAffected() const override { return false; }
  weapons::IFrostAffect* CurrentFrostAffect() const override { return frost_affect_; }
  void SetFrostAffected(weapons::IFrostAffect& frostAffect) override;
  void StopCurrentFrostAffect() override { frost_affect_ = nullptr; }

  int SubscribeOnAffectContacted(std::function<void()> callback) {
    return on_affect_contacted_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnAffectContacted(int token) { on_affect_contacted_.Unsubscribe(token); }

  float Radius() const noexcept { return radius_; }

 private:
  float radius_ = 0.0f;
  weapons::IDamageReceiver* damage_receiver_ = nullptr;
  weapons::IColdAffect* cold_affect_ = nullptr;
  weapons::IFrostAffect* frost_affect_ = nullptr;
  std::vector<weapons::IDamageAffect*> damage_affects_;
  foundation::CallbackList<> on_affect_contacted_;
  foundation::CallbackList<weapons::IAffectable&> on_state_changed_;
};

}  // namespace quillmoor::terrain
