/*
 * Creates a battle's weapons from pooled copies of their templates, steps them and gives them
 * back. Initialize subscribes to the shot start, sub-weapon and exclusion events and Deinitialize
 * undoes it; outside that span creating a weapon throws. weapons_ holds the weapons being stepped,
 * awaited_ those the current shot still waits for, each with its seconds so far. A weapon leaves
 * awaited_ by exclusion, removal or the time guard, and once none is left the level flow is told
 * that the shot is complete. A finished weapon that may not return to the pool yet is parked in
 * pool_blockers_.
 */
#include "battle/weapons/core/weapons_manager.h"

#include "battle/weapons/core/weapon_records.h"
#include "contracts/teams/service_interfaces.h"

#include <string>

#include "battle/level/anchors.h"
#include "battle/level/level_flow_events.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/core/weapon_settings_validation.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/services/cached_services.h"
#include "engine/scene/destruction.h"
#include "foundation/updater/updater_service.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::weapons {

void WeaponsManager::Describe(engine::ComponentType<WeaponsManager>& type) {
  type.Field("poolBlockersContainer", &WeaponsManager::pool_blockers_container_)
      .Field("weaponTimeGuard", &WeaponsManager::weaponTimeGuard, engine::kNonNegative);
}

void WeaponsManager::Initialize(const WeaponsManagerServices& services) {
  // Checked before anything changes, so a throw leaves a running manager as it was.
  if (services.LevelFlowEvents == nullptr || services.WeaponEvents == nullptr ||
      services.ExternalGameSettingsService == nullptr || services.ColorScheme == nullptr) {
    throw WeaponException(
        "WeaponsManager needs the level flow events, the weapon events, the settings service and the colour scheme");
  }
  // Has to come before services_ is replaced, since it unsubscribes from the former services.
  // Without it the former subscriptions would stay and one shot could create two weapons.
  if (initialized_) Deinitialize();
  services_ = services;
  updater_ = services.Updater ? services.Updater : foundation::CachedServices::Updater();
  pool_ = foundation::PoolHolder::GameplayPool();
  pool_blockers_.clear();
  guarded_weapons_ = 0;
  // The container outlives Deinitialize, so a second Initialize uses it again.
  if (!pool_blockers_container_) {
    pool_blockers_container_ = engine::GameObject::Create("PoolBlockersContainer", &GetTransform());
  }
  pool_blockers_container_->SetActive(false);
  if (updater_) updater_->Register(std::dynamic_pointer_cast<WeaponsManager>(shared_from_this()));
  // The callbacks hold a plain this, so the tokens have to be given back before the manager goes;
  // OnDestroy sees to that through Deinitialize.
  shot_started_token_ = services_.LevelFlowEvents->SubscribeOnShotStarted(
      [this](const ShotDataPtr& shotData) { OnShotStarted(shotData); });
  create_requested_token_ = services_.WeaponEvents->SubscribeOnCreateWeaponRequested(
      [this](const ShotDataPtr& shotData) { OnCreateWeaponRequested(shotData); });
  exclude_requested_token_ = services_.WeaponEvents->SubscribeOnExcludeFromShotRequested(
      [this](Weapon& weapon) { OnExcludeFromShotRequested(weapon); });
  initialized_ = true;
}

void WeaponsManager::Deinitialize() {
  // Makes a second call harmless, such as OnDestroy after an explicit Deinitialize.
  if (!initialized_) return;
  // The weapons go first, while services_ and the subscriptions they may still use are in place.
  DestroyAllActiveWeapons();
  if (updater_) updater_->Unregister(std::dynamic_pointer_cast<WeaponsManager>(shared_from_this()));
  services_.LevelFlowEvents->UnsubscribeOnShotStarted(shot_started_token_);
  services_.WeaponEvents->UnsubscribeOnCreateWeaponRequested(create_requested_token_);
  services_.WeaponEvents->UnsubscribeOnExcludeFromShotRequested(exclude_requested_token_);
  shot_started_token_ = create_requested_token_ = exclude_requested_token_ = 0;
  awaited_.clear();
  initialized_ = false;
}

void WeaponsManager::OnDestroy() { Deinitialize(); }

engine::GameObject* WeaponsManager::PoolBlockersContainer() const { return pool_blockers_container_.Get(); }

void WeaponsManager::CustomFixedUpdate(float fixedDeltaTime) { UpdateWeapons(fixedDeltaTime); }

void WeaponsManager::CreateWeapon(const ShotDataPtr& shotData) {
  InstantiateWeapon(shotData);
  // The new weapon was placed through its transform; the sync passes that position on to the
  // physics world.
  engine::PhysicsWorld::SyncTransforms();
}

void WeaponsManager::OnShotStarted(const ShotDataPtr& shotData) {
  bool created = true;
  try {
    InstantiateWeapon(shotData);
  } catch (const std::exception& error) {
    created = false;
    engine::LogException(error, "WeaponsManager: the shot's first weapon could not be created");
  }
  // Unlike CreateWeapon, this syncs after a failed creation too.
  engine::PhysicsWorld::SyncTransforms();
  // Parked weapons are asked again at each shot start; one that still blocks stays for a later
  // shot.
  TryDestroyPoolBlockers(false);
  // Nothing of this shot flies: complete it, or the turn would wait for ever.
  if (!created) TryCompleteShot();
}

void WeaponsManager::OnCreateWeaponRequested(const ShotDataPtr& shotData) {
  // The requesting weapon is still in its shot, so the shot completes when it leaves.
  try {
    CreateWeapon(shotData);
  } catch (const std::exception& error) {
    // Logged and not passed on, so the weapon that made the request carries on with its own step.
    engine::LogException(error, "WeaponsManager: a requested weapon could not be created");
  }
}

void WeaponsManager::OnExcludeFromShotRequested(Weapon& weapon) { ExcludeWeapon(weapon); }

// Copies the template, places and configures the copy, starts it and only then lists it, so a
// weapon that fails on the way is never stepped. On failure the copy goes back to the pool and the
// exception reaches the caller, which decides what becomes of the shot.
void WeaponsManager::InstantiateWeapon(const ShotDataPtr& shotData) {
  if (!initialized_) throw WeaponException("WeaponsManager is not initialized");
  if (!shotData) throw WeaponException("A weapon needs shot data");
  const ShotIterationData& iteration = shotData->CurrentIteration();
  const auto& weaponTemplate = iteration.WeaponTemplate();
  if (!weaponTemplate || weaponTemplate->TryGetGameObject() == nullptr) {
    throw WeaponException(
        engine::Format("{0} iteration {1} has no weapon template", shotData->WeaponId(), iteration.IterationNumber()));
  }
  auto object =
      foundation::ObjectCreator::CreateObject(weaponTemplate->GetGameObjectPtr(), &GetTransform(), pool_, true);
  if (!object) throw WeaponException("The gameplay pool gave no copy of " + weaponTemplate->GetGameObject().GetName());

  std::shared_ptr<Weapon> weapon;
  bool initializing = false;
  try {
    weapon = object->GetComponent<Weapon>();
    if (!weapon)
      throw WeaponException("Weapon template " + weaponTemplate->GetGameObject().GetName() + " has no Weapon");
    const engine::Vector2 spawn = iteration.SpawnPosition();
    // The shot supplies x and y only. The depth stays 0 unless anchors are present and set it for
    // the weapon's anchor type.
    object->GetTransform().SetPosition({spawn.x, spawn.y, 0.0f});
    if (services_.Anchors != nullptr)
      services_.Anchors->SetGlobalPositionZ(object->GetTransform(), weapon->AnchorType());

    weapon->ValidateExternalSettingsInfo();
    const auto& settings = services_.ExternalGameSettingsService->GetWeaponSettings(weapon->ExternalSettingsId(),
                                                                                    weapon->UseDevExternalSettings());
    // Comes before the weapon receives the settings, so no component sizes anything by an
    // unchecked count.
    WeaponSettingsValidation::Validate(settings);
    // Built before the first call that changes the weapon, so a failing lookup needs no
    // Deinitialize.
    const WeaponComponentData context = BuildContext(*weapon, shotData);

    // A holder's Prepare rebuilds the run-time lists its later calls walk, so settings, bonus,
    // colours, Initialize and Launch all have to follow it.
    weapon->Prepare();
    weapon->SetExternalSettings(settings);
    weapon->ApplyBonus(shotData->WeaponBonus());
    weapon->ApplyColorScheme(*services_.ColorScheme);
    // Set before the call, not after it: an Initialize that throws halfway also has to be undone.
    // A failure earlier than this only returns the copy.
    initializing = true;
    weapon->Initialize(context);
    weapon->Launch(*shotData);
  } catch (...) {
    if (weapon && initializing) {
      // A second failure is caught here so that the copy still reaches the pool and the caller
      // gets the first exception.
      try {
        weapon->Deinitialize();
      } catch (...) {
        engine::LogCurrentException("WeaponsManager: deinitializing a weapon that failed to start");
      }
    }
    ReturnToPool(object);
    throw;
  }

  weapons_.push_back(weapon);
  // Such a weapon is already in weapons_ and is stepped like the others, but the shot does not
  // wait for it.
  if (weapon->IsDelayedActionWeapon()) return;
  if (!weapon->IsAlreadyExcludedFromShot()) {
    if (!IsAwaited(weapon.get())) awaited_.emplace_back(weapon.get(), 0.0f);
  } else {
    // It left its shot while initializing or launching, before it was counted: the shot may be
    // over already (the first weapon of a shot; a sub-weapon's parent still counts).
    TryCompleteShot();
  }
}

WeaponComponentData WeaponsManager::BuildContext(const Weapon& weapon, const ShotDataPtr& shotData) const {
  WeaponComponentData data;
  data.WeaponParent = &GetTransform();
  data.WeaponBounds = services_.WeaponBounds;
  data.WeaponCameraController = services_.WeaponCameraController;
  data.LevelFlowEvents = services_.LevelFlowEvents;
  data.FeedbackEvents = services_.FeedbackEvents;
  data.WeaponEvents = services_.WeaponEvents;
  data.AffectEvents = services_.AffectEvents;
  data.TerrainEvents = services_.TerrainEvents;
  data.MotionResolver = services_.MotionResolver;
  data.ShotData = shotData;
  // The garage's weapons service knows each weapon's level range; a battle run without a garage
  // (the developer scenes, tests) reads it from the settings directly.
  teams::IWeaponsService* weaponsService = services_.WeaponsService;
  // Declared outside the condition because it keeps the cached service alive while the plain
  // pointer is in use below.
  std::shared_ptr<teams::IWeaponsService> cachedWeapons;
  if (weaponsService == nullptr && (cachedWeapons = foundation::CachedServices::Weapons())) {
    weaponsService = cachedWeapons.get();
  }
  if (weaponsService != nullptr) {
    data.UpgradeData = level::UpgradeData::GetWeaponUpgradeData(*shotData, *weaponsService);
  } else {
    data.UpgradeData.Id = shotData->WeaponId();
    data.UpgradeData.CurrentLevel = shotData->WeaponLevel();
    data.UpgradeData.MaxLevel =
        services_.ExternalGameSettingsService->GetWeaponConfig(shotData->WeaponId(), weapon.UseDevExternalSettings())
            .MaxLevel();
    data.UpgradeData.MinLevel = 1;
  }
  // Without teams the shooter and affectable members keep their default values.
  if (services_.Teams != nullptr) {
    data.TeamShooters = services_.Teams->ActingShooters();
    data.OpponentShooters = services_.Teams->OpponentShooters();
    data.OpponentAffectables = services_.Teams->OpponentAffectables();
  }
  data.FxController = services_.FxController;
  data.SoundManager = services_.SoundManager;
  data.WindPowerCalculator = services_.WindPowerCalculator;
  data.Anchors = services_.Anchors;
  data.Updater = updater_.get();
  return data;
}

void WeaponsManager::GuardAwaitedWeapons(float deltaTime) {
  // Zero or a negative value switches the guard off, and so does NaN, for which the comparison is
  // false.
  if (!(weaponTimeGuard > 0.0f) || awaited_.empty()) return;
  // Every awaited weapon is listed once in weapons_ (both change together): the entries count on
  // in place, and weapons_ is searched, for its order, only when one is overdue.
  bool anyOverdue = false;
  for (auto& [weapon, seconds] : awaited_) {
    // The limit itself is not overdue: with a guard of 1 s and steps of 0.25 s the fourth step
    // reaches 1.0 and passes, the fifth reaches 1.25 and is caught.
    seconds += deltaTime;
    anyOverdue = anyOverdue || seconds > weaponTimeGuard;
  }
  if (!anyOverdue) return;
  // Gathered first and held by shared pointers, because ending a weapon can run callbacks that
  // change weapons_ and awaited_.
  std::vector<std::shared_ptr<Weapon>> overdue;
  for (const auto& weapon : weapons_) {
    const auto found = FindAwaited(weapon.get());
    if (found != awaited_.end() && found->second > weaponTimeGuard) overdue.push_back(weapon);
  }
  for (const auto& weapon : overdue) {
    if (!IsAwaited(weapon.get())) continue;  // an earlier one's exclusion took it along
    std::string state = "gone";
    if (engine::IsAlive(weapon) && weapon->TryGetGameObject() != nullptr) {
      const engine::Vector3 at = weapon->GetTransform().GetPosition();
      state = engine::Format("at ({0}, {1}), {2}{3}", at.x, at.y,
                             weapon->GetGameObject().IsActiveInHierarchy() ? "active" : "inactive",
                             weapon->IsFixedUpdateDisabled() ? ", steps off" : "");
    }
    engine::LogError(engine::Format(
        "WeaponsManager: weapon {0} ({1}) has not ended its shot after {2} s ({3}); the guard ends it",
        weapon->ExternalSettingsId(), weapon->TryGetGameObject() ? weapon->GetGameObject().GetName() : std::string("?"),
        weaponTimeGuard, state));
    ++guarded_weapons_;
    // If this leads to ExcludeWeapon, the entry is gone by the next line, StopAwaiting returns
    // false and the shot is not completed twice.
    if (engine::IsAlive(weapon)) weapon->PrepareToDestroy();
    // Its exclusion may not reach the hub: it leaves the shot here in any case.
    if (StopAwaiting(weapon.get())) TryCompleteShot();
  }
}

void WeaponsManager::UpdateWeapons(float deltaTime) {
  GuardAwaitedWeapons(deltaTime);
  // Finished weapons leave the world first: a spent shell still lying where it burst must not be
  // what a newer shell launched from that spot hits.
  for (std::size_t i = weapons_.size(); i-- > 0;) {
    if (i >= weapons_.size()) continue;  // the list shrank under a callback
    // Going from the back, an erase moves only entries already visited: with three weapons,
    // erasing index 1 moves the last one down to 1 and the loop goes on at 0.
    if (!engine::IsAlive(weapons_[i]) || weapons_[i]->IsReadyToDestroy()) DestroyWeapon(i);
  }
  // Indices as they stood when the step began; weapons created meanwhile wait for the next step.
  const std::size_t count = weapons_.size();
  for (std::size_t i = count; i-- > 0;) {
    if (i >= weapons_.size()) continue;  // the list shrank under a callback
    // A copy of the pointer, so the weapon outlives its own step even if a callback takes it off
    // the list.
    auto weapon = weapons_[i];
    if (!engine::IsAlive(weapon)) {
      DestroyWeapon(i);
      continue;
    }
    // Asked again after the first sweep, since the step of another weapon may have finished this
    // one in the meantime.
    if (weapon->IsReadyToDestroy()) {
      DestroyWeapon(i);
    } else if (!weapon->IsFixedUpdateDisabled()) {
      try {
        weapon->CustomFixedUpdate(deltaTime);
      } catch (const std::exception& error) {
        // One failing weapon must not stop the others; it leaves the battle at the next step.
        engine::LogException(error, "WeaponsManager: weapon step failed");
        weapon->PrepareToDestroy();
      }
    }
  }
}

void WeaponsManager::DestroyWeapon(std::size_t index) {
  auto weapon = weapons_[index];
  // Taken off the list before any call out, so a callback that comes back here cannot find and
  // destroy it a second time. The local copy keeps it alive until the end.
  weapons_.erase(weapons_.begin() + static_cast<std::ptrdiff_t>(index));
  // A weapon removed without leaving its shot leaves it now, so the count stays right.
  if (StopAwaiting(weapon.get())) TryCompleteShot();
  // For a weapon whose object is gone, the bookkeeping above is all that is left to do.
  if (!engine::IsAlive(weapon) || weapon->TryGetGameObject() == nullptr) return;
  try {
    weapon->Deinitialize();
  } catch (...) {
    engine::LogCurrentException("WeaponsManager: weapon deinitialization failed");
  }
  if (engine::IsBeingDestroyed(weapon->GetGameObject())) return;  // it goes with the level
  // Asked after Deinitialize, so the answer reflects what the components still hold once they have
  // been shut down.
  if (weapon->CanReturnToPool()) {
    ReturnToPool(weapon->SceneObject());
  } else {
    // Parked weapons are out of weapons_ and get no more steps; this list keeps them alive.
    pool_blockers_.push_back(weapon);
    if (auto container = pool_blockers_container_.Lock()) weapon->GetTransform().SetParent(&container->GetTransform());
  }
}

// Ends only the shot's wait for the weapon. It stays in weapons_ and is stepped until it reports
// that it is ready to be destroyed.
void WeaponsManager::ExcludeWeapon(Weapon& weapon) {
  if (weapon.IsDelayedActionWeapon()) return;
  // Only a counted weapon leaves: a second or unknown exclusion never shifts the count.
  if (!StopAwaiting(&weapon)) return;
  TryCompleteShot();
}

// Called after a weapon has left or failed to start. For a shell that requests two sub-weapons and
// then leaves, awaited_ goes 1, 2, 3, 2, 1, 0 and only the last change completes the shot.
void WeaponsManager::TryCompleteShot() {
  if (awaited_.empty() && services_.LevelFlowEvents != nullptr) services_.LevelFlowEvents->CompleteShot();
}

void WeaponsManager::TryDestroyPoolBlockers(bool forceDestroy) {
  for (std::size_t i = pool_blockers_.size(); i-- > 0;) {
    if (i >= pool_blockers_.size()) continue;
    auto blocker = pool_blockers_[i];
    if (forceDestroy || blocker->CanReturnToPool()) {
      // Removed before the object is given back, so a callback from the pool finds no entry for
      // it.
      pool_blockers_.erase(pool_blockers_.begin() + static_cast<std::ptrdiff_t>(i));
      ReturnToPool(blocker->SceneObject());
    }
  }
}

void WeaponsManager::DestroyAllActiveWeapons() {
  // The level is going down: no shot is completed from here.
  awaited_.clear();
  while (!weapons_.empty()) DestroyWeapon(0);
  // Comes last because the loop above may just have parked more weapons, and it is forced because
  // the manager is giving up all it holds.
  TryDestroyPoolBlockers(true);
}

void WeaponsManager::ReturnToPool(const std::shared_ptr<engine::GameObject>& object) {
  // An object already destroyed, for example together with its level, is not handed to the pool.
  if (engine::IsAlive(object)) foundation::ObjectCreator::DestroyObject(object, pool_);
}

}  // namespace quillmoor::weapons
