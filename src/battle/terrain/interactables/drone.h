#pragma once
// Drones: airborne interactable objects, one per drone box of the map. A drone steers like a damped
// spring toward random points of its box (moving either across or up and down each time, resting
// up to "maxDelay" between), is pushed by explosions with the full force, shows its burn effect
// once hit below "burnStartRate" of its health, and when killed stops flying, hands its death to
// the hub (the falling-force weapon fires at it) and drops under gravity; where it meets the
// ground (or leaves the level) it asks to be removed.
//
// File types:
//   "DroneMotionController": "droneTransform" (reference; this object when unset), "fallGravity" (-30).
//   "DroneObject": the damageable object's fields plus "boundsSize" ([2, 1]), "burnStartRate" (0.9),
//     "burnEffect" (a child object shown while it burns), "skin" (a DroneSkin, may be unset).
//   "DroneSkin": "skeleton" (a SkeletonAnimation), "damageAnimationName" ("damage"),
//     "fallAnimationName" ("fall"), "idleLoopAnimationName" ("idle"), "idleSpecialAnimationName"
//     ("idle_special"), "minIdleLoops" (1), "maxIdleLoops" (3, excluded). The skeleton's skin is
//     the colour scheme's "droneSkinName" (a name the skeleton lacks is logged; its own stays).
//     It loops its idle 1 or 2 times, plays the special idle once and loops again, starting at a
//     random point of its first loop so that drones side by side do not move in step; a hit that
//     leaves health plays the damage animation once, then the idle loop; the fall loops.
//   "DronesBoundsHolder" (on the terrain): "boxes": [[minX, minY, maxX, maxY], …].
// Main thread only.

#include <memory>
#include <vector>

#include "battle/contracts/weapons/damage.h"
#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "engine/anim/skeleton_animation.h"
#include "foundation/updater/updatable.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::terrain {

class DroneMotionController : public BaseTerrainObjectMotionController,
                              public foundation::IFixedUpdatable,
                              public weapons::IPushReceiver {
 public:
  static constexpr float CloseDistance = 0.1f;

  static void Describe(engine::ComponentType<DroneMotionController>& type);

  engine::Handle<engine::Transform> droneTransform;
  float fallGravity = -30.0f;

  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updater) { updater_ = std::move(updater); }
  void SetMaxDelay(float maxDelay) noexcept { max_delay_ = maxDelay; }
  using BaseTerrainObjectMotionController::Initialize;
  void Initialize(ITerrainEvents& terrainEvents, const foundation::Bounds& bounds, float worldPositionZ,
                  IMotionResolver& motionResolver) override;
  void Deinitialize() override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void RequestPush(float pushForce, engine::Vector2 hitPoint, float pushForceFraction) override;
  // Flying stops; the drone drops until `landed` is called once it meets the ground.
  void StartFalling(std::function<void()> landed);

  float SplinePosition() const override;
  float Speed() const override;
  void SetNearestSplinePosition() override {}
  engine::Vector3 Velocity() const noexcept { return velocity_; }
  engine::Vector3 TargetPosition() const noexcept { return target_; }
  bool IsFalling() const noexcept { return falling_; }

 protected:
  void FixedUpdate() override;

 private:
  engine::Transform& Moved() const;
  void ChooseTarget();
  void StartPause();

  std::shared_ptr<foundation::IUpdaterService> updater_;
  foundation::Bounds bounds_;
  engine::Vector3 velocity_;
  engine::Vector3 target_;
  float delay_ = 0.0f;
  float max_delay_ = 2.0f;
  bool registered_ = false;
  bool falling_ = false;
  std::function<void()> landed_;
};

class DroneSkin : public engine::Component {
 public:
  static void Describe(engine::ComponentType<DroneSkin>& type);

  engine::Handle<engine::SkeletonAnimation> skeleton;
  std::string damageAnimationName = "damage";
  std::string fallAnimationName = "fall";
  std::string idleLoopAnimationName = "idle";
  std::string idleSpecialAnimationName = "idle_special";
  int minIdleLoops = 1;
  int maxIdleLoops = 3;

  // The scheme (may be null) names the skeleton's skin.
  void Initialize(const ColorScheme* colorScheme);
  void Deinitialize();
  void HandleDamage();
  void HandleFall();
  int LoopsLeft() const noexcept { return loops_left_; }

 private:
  void PlayIdleLoop();
  void OnComplete(const engine::TrackEntry& entry);
  // Plays `name` on track 0 when the skeleton has it; false otherwise.
  bool Play(const std::string& name, bool loop);

  int complete_token_ = 0;
  int loops_left_ = 0;
};

class DroneObject : public BaseTerrainDamageableObject {
 public:
  static void Describe(engine::ComponentType<DroneObject>& type);

  engine::Vector2 boundsSize{2.0f, 1.0f};
  float burnStartRate = 0.9f;
  engine::Handle<engine::GameObject> burnEffect;
  engine::Handle<DroneSkin> skin;

  void Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController, float splineTf,
                  ITerrainEvents& terrainEvents, IMotionResolver& motionResolver, InteractableDataPtr data,
                  ITerrainInteractableObjectInternalEvents& internalEvents, const ColorScheme* colorScheme) override;
  void Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController, const foundation::Bounds& box,
                  ITerrainEvents& terrainEvents, IMotionResolver& motionResolver, InteractableDataPtr data,
                  ITerrainInteractableObjectInternalEvents& internalEvents, const ColorScheme* colorScheme) override;

  engine::Vector2 BoundsSize() const override { return boundsSize; }
  void Deinitialize() override;
  bool IsDead() const;
  bool IsBurning() const noexcept { return burning_; }

 protected:
  void AfterInitialize(ITerrainInteractableObjectInternalEvents& internalEvents) override;
  void HandleDamageReceived() override;

 private:
  bool burning_ = false;
  bool dead_ = false;
};

class DronesBoundsHolder : public engine::Component {
 public:
  static void Describe(engine::ComponentType<DronesBoundsHolder>& type);
  std::vector<std::vector<float>> boxes;
  // The boxes as bounds (z from -1 to 1); an entry that is not 4 numbers, min before max, is logged and skipped.
  BoundsList Boxes() const;
};

void RegisterDroneComponents();

}  // namespace quillmoor::terrain
