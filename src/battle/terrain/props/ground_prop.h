#pragma once
// A small object standing on the ground (a crate, a rock, a cart): hit points that weapons and
// damage zones take, a hop when an explosion pushes it, and a place on the ground kept by its
// static or moving motion controller. When its hit points run out it breaks once: the destruction
// effect, then OnReadyToDestroy for its owner, which deinitialises it and gives it back to the pool.
// A moving prop drives back and forth, turning where the motion bounds stop it.
//
// File type "GroundProp": the base object's fields plus "maxHealthPoints" (100), "size" ([1, 1]),
// "affectRadius" (0: half the width), "damageReceiver", "pushReceiver", "affectable",
// "staticMotion" or "movingMotion", "jumpController" (references on the prop's own tree; a missing
// one turns that behaviour off). Main thread only.

#include <cstdint>
#include <memory>

#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/affectable_terrain_object.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_jump_controller.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "battle/terrain/terrain_events.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::terrain {

// What a prop needs from its battle; the hub and the resolver must outlive Deinitialize.
struct GroundPropServices {
  ITerrainEvents* terrainEvents = nullptr;
  IMotionResolver* motionResolver = nullptr;
  TerrainFxController* fxController = nullptr;
  engine::Transform* vfxRoot = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater;
};

class GroundProp : public BaseTerrainObject, public foundation::IUpdatable {
 public:
  // How close to a motion bound a moving prop turns round.
  static constexpr float TurnDistance = 0.05f;

  static void Describe(engine::ComponentType<GroundProp>& type);

  // Template values.
  std::int32_t maxHealthPoints = 100;
  engine::Vector2 size{1.0f, 1.0f};
  float affectRadius = 0.0f;
  engine::Handle<TerrainObjectDamageReceiver> damageReceiver;
  engine::Handle<TerrainObjectPushReceiver> pushReceiver;
  engine::Handle<AffectableTerrainObject> affectable;
  engine::Handle<TerrainObjectStaticMotionController> staticMotion;
  engine::Handle<TerrainObjectMotionController> movingMotion;
  engine::Handle<TerrainObjectJumpController> jumpController;

  // Full hit points, seated at the ground parameter (a moving prop starts driving), listening to
  // hits and pushes. Throws std::invalid_argument without a hub or a resolver. Again without
  // Deinitialize starts over.
  void Initialize(const GroundPropServices& services, float splineTf, float worldPositionZ = 0.0f);
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return initialized_; }

  // The destruction effect at the prop.
  void PerformDestroyActions(engine::Vector2 position) override;
  engine::Vector2 BoundsSize() const override { return size; }

  // Turns a moving prop round at the motion bounds.
  void CustomUpdate(float deltaTime) override;

  bool IsBroken() const noexcept { return broken_; }
  bool IsMoving() const noexcept { return movingMotion.Get() != nullptr; }
  // The motion controller in use; null before Initialize.
  BaseTerrainObjectMotionController* Motion() const noexcept { return motion_; }
  // Null without an affectable.
  weapons::IAffectable* Affectable() const { return affectable.Get(); }

 private:
  void OnDamaged();
  void OnPushed(float pushForce, float pushForceFraction);

  bool initialized_ = false;
  bool broken_ = false;
  BaseTerrainObjectMotionController* motion_ = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  int damaged_token_ = 0;
  int pushed_token_ = 0;
};

}  // namespace quillmoor::terrain
