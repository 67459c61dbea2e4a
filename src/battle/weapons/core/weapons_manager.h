#pragma once
// The per-battle runtime of all weapons, a component of the level object. On the level flow's
// shot start, and whenever a weapon of a running shot asks for a sub-weapon, it takes the current
// iteration's weapon template from the gameplay pool, places it, runs the per-use calls and
// launches it. Each physics step it walks the live weapons from the last to the first (weapons
// created during the walk wait for the next step), removes those ready to destroy and steps the
// others. It tells the level flow CompleteShot as soon as no non-delayed weapon of the shot is
// left; delayed-action weapons (mines) stay live after the shot has completed.
//
// A weapon that cannot be created (missing settings, a bad table, a template without Weapon) is
// given back to its pool and never counted; a shot whose first weapon fails is completed at once
// so the turn goes on. A weapon removed without having left its shot leaves it then, so the shot
// still completes. Finished weapons whose pool blockers hold them back are parked under the
// hidden blockers container and retried at each shot start; teardown returns them all.
// A weapon the shot still waits for after `weaponTimeGuard` seconds of physics steps (one that
// neither hit, left the bounds nor ended by itself) is logged with its id, place and state and taken
// out of the shot by the guard, so a faulty weapon costs a turn a delay, never the battle.
// Main thread only.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/updater/updatable.h"
#include "framework/pools/pool.h"

namespace quillmoor::foundation {
class IUpdaterService;
}
namespace quillmoor::settings {
class IExternalGameSettingsService;
}
namespace quillmoor::terrain {
class ColorScheme;
}
namespace quillmoor::teams {
class IWeaponsService;
}
namespace quillmoor::level {
class ILevelFlowEvents;
class AnchorsContainer;
}  // namespace quillmoor::level

namespace quillmoor::weapons {

class Weapon;
class IPoolBlocker;

// What the manager reads of the battle's teams when it creates a weapon: the vehicles of the
// acting team and of its opponent. Implemented over the team manager.
class IWeaponTeamsSource {
 public:
  virtual ~IWeaponTeamsSource() = default;
  virtual std::vector<std::shared_ptr<IShooter>> ActingShooters() const = 0;
  virtual std::vector<std::shared_ptr<IShooter>> OpponentShooters() const = 0;
  virtual std::vector<std::shared_ptr<IAffectable>> OpponentAffectables() const = 0;
};

// The battle's services, kept from Initialize; all borrowed and outliving the manager's use.
// Required: LevelFlowEvents, WeaponEvents, ExternalGameSettingsService, ColorScheme. A null Updater
// means the game's updater service; a null Anchors leaves weapons at z = 0; a null Teams gives
// empty shooter lists.
struct WeaponsManagerServices {
  foundation::Bounds WeaponBounds;
  level::WeaponCameraController* WeaponCameraController = nullptr;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  level::IFeedbackEvents* FeedbackEvents = nullptr;
  IWeaponEvents* WeaponEvents = nullptr;
  IExternalAffectEvents* AffectEvents = nullptr;
  terrain::ITerrainEvents* TerrainEvents = nullptr;
  terrain::IMotionResolver* MotionResolver = nullptr;
  settings::IExternalGameSettingsService* ExternalGameSettingsService = nullptr;
  // Where the weapons' level ranges come from; null: the game's weapons service, else the settings.
  teams::IWeaponsService* WeaponsService = nullptr;
  const terrain::ColorScheme* ColorScheme = nullptr;
  terrain::TerrainFxController* FxController = nullptr;
  const IWeaponTeamsSource* Teams = nullptr;
  device::ISoundManager* SoundManager = nullptr;
  const level::WindPowerCalculator* WindPowerCalculator = nullptr;
  const level::AnchorsContainer* Anchors = nullptr;
  std::shared_ptr<foundation::IUpdaterService> Updater;
};

class WeaponsManager final : public engine::Component, public foundation::IFixedUpdatable {
 public:
  // Seconds a shot waits for one of its weapons before the guard ends it; 0: no guard.
  float weaponTimeGuard = 60.0f;

  // Template fields: "poolBlockersContainer" (reference to a child object; one is made when absent),
  // "weaponTimeGuard" (60).
  static void Describe(engine::ComponentType<WeaponsManager>& type);

  // Keeps the services, hides the blockers container, registers for physics steps and subscribes
  // to the shot start and the weapon hub's two requests. Throws WeaponException for a missing
  // required service.
  void Initialize(const WeaponsManagerServices& services);
  // Destroys every live weapon (each deinitialized once), returns the parked ones, unregisters
  // and unsubscribes.
  void Deinitialize();

  void CustomFixedUpdate(float fixedDeltaTime) override;

  // Creates the weapon of the shot's current iteration and syncs the physics transforms. On a
  // failure the instance goes back to its pool and the error propagates.
  void CreateWeapon(const ShotDataPtr& shotData);

  // The live weapons, in creation order.
  const std::vector<std::shared_ptr<Weapon>>& ActiveWeapons() const noexcept { return weapons_; }
  // Live or pending non-delayed weapons that have not left their shot yet.
  int WeaponsToAwait() const noexcept { return static_cast<int>(awaited_.size()); }
  // Weapons the guard has taken out of their shots since Initialize.
  int GuardedWeapons() const noexcept { return guarded_weapons_; }
  // Parked weapons waiting for their pool blockers.
  int PoolBlockersCount() const noexcept { return static_cast<int>(pool_blockers_.size()); }
  engine::GameObject* PoolBlockersContainer() const;
  bool IsInitialized() const noexcept { return initialized_; }

 protected:
  void OnDestroy() override;

 private:
  void OnShotStarted(const ShotDataPtr& shotData);
  void OnCreateWeaponRequested(const ShotDataPtr& shotData);
  void OnExcludeFromShotRequested(Weapon& weapon);

  void InstantiateWeapon(const ShotDataPtr& shotData);
  WeaponComponentData BuildContext(const Weapon& weapon, const ShotDataPtr& shotData) const;
  void UpdateWeapons(float deltaTime);
  void GuardAwaitedWeapons(float deltaTime);
  void DestroyWeapon(std::size_t index);
  void ExcludeWeapon(Weapon& weapon);
  void TryCompleteShot();
  void TryDestroyPoolBlockers(bool forceDestroy);
  void DestroyAllActiveWeapons();
  void ReturnToPool(const std::shared_ptr<engine::GameObject>& object);

  engine::Handle<engine::GameObject> pool_blockers_container_;
  std::vector<std::shared_ptr<Weapon>> weapons_;
  // Each awaited weapon, once, with the seconds it has been awaited. A shot's few weapons: the
  // guard counts them on at every step, along one buffer instead of a hash map's scattered nodes.
  std::vector<std::pair<const Weapon*, float>> awaited_;
  std::vector<std::pair<const Weapon*, float>>::iterator FindAwaited(const Weapon* weapon) {
    return std::find_if(awaited_.begin(), awaited_.end(), [weapon](const auto& entry) { return entry.first == weapon; });
  }
  bool IsAwaited(const Weapon* weapon) { return FindAwaited(weapon) != awaited_.end(); }
  // False when it was not awaited.
  bool StopAwaiting(const Weapon* weapon) {
    const auto found = FindAwaited(weapon);
    if (found == awaited_.end()) return false;
    awaited_.erase(found);
    return true;
  }
  int guarded_weapons_ = 0;
  std::vector<std::shared_ptr<IPoolBlocker>> pool_blockers_;
  WeaponsManagerServices services_;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  std::shared_ptr<framework::Pool> pool_;
  int shot_started_token_ = 0;
  int create_requested_token_ = 0;
  int exclude_requested_token_ = 0;
  bool initialized_ = false;
};

}  // namespace quillmoor::weapons
