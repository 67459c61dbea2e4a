#pragma once
// The battle's weapon hub, one per battle: weapons ask for sub-weapons and leave their shot
// through it; the weapons manager listens. A sender raises its event synchronously in
// subscription order (nothing happens without subscribers); a listener may (un)subscribe while
// being called. Subscribe returns the token for the matching Unsubscribe. Main thread only.

#include <functional>
#include <memory>

#include "battle/weapons/core/shot_data.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::weapons {

class Weapon;

class IWeaponEvents {
 public:
  virtual ~IWeaponEvents() = default;
  virtual int SubscribeOnCreateWeaponRequested(std::function<void(const ShotDataPtr&)> callback) = 0;
  virtual void UnsubscribeOnCreateWeaponRequested(int token) = 0;
  virtual int SubscribeOnExcludeFromShotRequested(std::function<void(Weapon&)> callback) = 0;
  virtual void UnsubscribeOnExcludeFromShotRequested(int token) = 0;

  // A clone of the shot data with one more iteration: the weapon to create.
  virtual void RequestWeaponCreation(const ShotDataPtr& shotData) = 0;
  virtual void RequestWeaponExclusionFromShot(Weapon& weaponToRemove) = 0;
};

class WeaponEvents final : public IWeaponEvents {
 public:
  WeaponEvents() = default;
  WeaponEvents(const WeaponEvents&) = delete;
  WeaponEvents& operator=(const WeaponEvents&) = delete;

  int SubscribeOnCreateWeaponRequested(std::function<void(const ShotDataPtr&)> callback) override {
    return on_create_weapon_requested_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnCreateWeaponRequested(int token) override { on_create_weapon_requested_.Unsubscribe(token); }
  int SubscribeOnExcludeFromShotRequested(std::function<void(Weapon&)> callback) override {
    return on_exclude_from_shot_requested_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnExcludeFromShotRequested(int token) override { on_exclude_from_shot_requested_.Unsubscribe(token); }

  void RequestWeaponCreation(const ShotDataPtr& shotData) override { on_create_weapon_requested_.Raise(shotData); }
  void RequestWeaponExclusionFromShot(Weapon& weaponToRemove) override {
    on_exclude_from_shot_requested_.Raise(weaponToRemove);
  }

  std::size_t OnCreateWeaponRequestedCount() const { return on_create_weapon_requested_.Count(); }
  std::size_t OnExcludeFromShotRequestedCount() const { return on_exclude_from_shot_requested_.Count(); }

 private:
  foundation::CallbackList<const ShotDataPtr&> on_create_weapon_requested_;
  foundation::CallbackList<Weapon&> on_exclude_from_shot_requested_;
};

}  // namespace quillmoor::weapons
