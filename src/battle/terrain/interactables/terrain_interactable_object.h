#pragma once
// Barrels, mines and packs on the ground. Each has 1 hit point: any damage hands the kind's
// reaction to the hub (a barrel's or heal pack's weapon fires) and removes it. The first vehicle
// to touch it plays its touch activator and, after the data's reaction delay (a mine's "delay"),
// runs its interaction with that vehicle: the hub hears it, the destruction effect plays and it asks
// to be removed. Kinds with a turn timer run the interaction with no vehicle at the turn start whose
// number reaches "turnsCountToActivation" (a mine fires, a pack vanishes).
//
// An object interacts at most once: a touch already waiting for its delay, or an interaction that
// ran, keeps the turn timer and later touches away; the delayed call is keyed by the object and
// killed at its teardown.
//
// File types "TerrainInteractableObject": the base object's fields plus "damageReceiver", "motion"
// (a ground motion controller), "collision", "skin" (references), "activatorOnCollisionEnter" (a
// wired event run at the touch). Main thread only.

#include <memory>

#include "battle/terrain/interactables/interactable_data.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/terrain_events.h"
#include "engine/scene/wired_event.h"
#include "engine/tween/tween.h"

namespace quillmoor::terrain {

class ColorScheme;

class BaseTerrainDamageableObject : public BaseTerrainObject {
 public:
  engine::Handle<TerrainObjectDamageReceiver> damageReceiver;
  engine::Handle<BaseTerrainObjectMotionController> motion;
  engine::Handle<TerrainObjectCollision> collision;

  // On a ground parameter; throws std::invalid_argument without a wired motion or receiver.
  virtual void Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController, float splineTf,
                          ITerrainEvents& terrainEvents, IMotionResolver& motionResolver, InteractableDataPtr data,
                          ITerrainInteractableObjectInternalEvents& internalEvents, const ColorScheme* colorScheme);
  // Within a box (drones).
  virtual void Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController, const foundation::Bounds& box,
                          ITerrainEvents& terrainEvents, IMotionResolver& motionResolver, InteractableDataPtr data,
                          ITerrainInteractableObjectInternalEvents& internalEvents, const ColorScheme* colorScheme);
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return data_ != nullptr; }

  const InteractableDataPtr& Data() const noexcept { return data_; }
  engine::Vector2 BoundsSize() const override;
  float SplinePosition() const;

 protected:
  template <class T>
  static void DescribeDamageable(engine::ComponentType<T>& type) {
    DescribeTerrainObject(type);
    type.Field("damageReceiver", &BaseTerrainDamageableObject::damageReceiver)
        .Field("motion", &BaseTerrainDamageableObject::motion)
        .Field("collision", &BaseTerrainDamageableObject::collision);
  }
  void CommonSetUp(engine::Transform* vfxRoot, TerrainFxController* fxController, InteractableDataPtr data);
  virtual void HandleDamageReceived() = 0;
  virtual void AfterInitialize(ITerrainInteractableObjectInternalEvents& /*internalEvents*/) {}

 private:
  InteractableDataPtr data_;
  int damaged_token_ = 0;
};

class TerrainInteractableObject : public BaseTerrainDamageableObject {
 public:
  static void Describe(engine::ComponentType<TerrainInteractableObject>& type);

  engine::Handle<engine::Transform> skin;
  engine::WiredEvent activatorOnCollisionEnter;

  void Deinitialize() override;
  TerrainInteractableObjectType Type() const;
  bool IsTrackingCollisions() const noexcept { return is_tracking_collisions_; }
  // A touch waiting for its delay, or the interaction done.
  bool HasInteracted() const noexcept { return interaction_started_; }

  void OnCollisionEnter(const std::vector<engine::Collider2D*>& colliders);
  void OnStartTurn(int turn);

 protected:
  void HandleDamageReceived() override;
  void AfterInitialize(ITerrainInteractableObjectInternalEvents& internalEvents) override;

 private:
  void Interact(engine::Component* collector);
  engine::Transform& SkinTransform() const;

  ITerrainInteractableObjectInternalEvents* internal_events_ = nullptr;
  engine::Tween delayed_interaction_;
  int enter_token_ = 0;
  int turn_token_ = 0;
  bool is_tracking_collisions_ = false;
  bool interaction_started_ = false;
  bool done_ = false;
};

void RegisterInteractableObjectComponents();

}  // namespace quillmoor::terrain
