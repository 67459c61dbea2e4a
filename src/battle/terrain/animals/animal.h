#pragma once
// Small creatures wandering between the vehicles: they idle, walk to a random point of their free
// interval (the gap between the vehicles that holds them), flee from danger their perception zone
// senses (a harming collider near them, or a status-effect zone on the zone), hop away from an
// explosion's push and then run, wait when boxed in (no target "minDistanceToMove" away), and die
// at any harm to the body: a harming contact, any damage, a status-effect zone on the body. A dead
// animal plays its "Death" sound (a missing one is logged; the death still completes), shows its
// destruction effect, leaves a blood decal and asks to be removed.
//
// File types "AnimalTerrainObject": the base object's fields plus "skin", "motion" (a
// TerrainObjectMotionController), "collision", "damageReceiver", "pushReceiver", "jumpController",
// "affectableComponent", "perception" (an AffectableTerrainObject of the perception zone's size),
// "soundsPlayer" (a SoundPlayer whose sound is the "Death" sound), "bloodDecalTemplate" (decal
// template name), "bloodDecalAnchor", "bloodDecalFadeOutDelay" (10), "randomTargetPositionLerpFactor"
// ([0.6, 0.9]), "randomIdleCooldown" ([0.5, 2.5]), "perceptionZoneCheckInterval" (0.5),
// "perceptionRadius" (3), "perceptionFilter", "minDistanceToMove" (3), "trappedWaitDelay" (1),
// "deathDuration" (0.4), "skeleton" (a SkeletonAnimation on the skin, may be unset),
// "idleAnimationName" ("idle"), "walkAnimationName" ("walk"), "runAnimationName" ("run"),
// "deathAnimationName" ("death"). Idle, hop and trapped play the idle loop (kept when it already
// plays), walking and running their loops; the death plays once and the animal goes when it ends
// (after "deathDuration" when the skeleton has no death). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/objects/affectable_terrain_object.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_jump_controller.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "battle/terrain/terrain_events.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_players.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/physics/physics_types.h"
#include "engine/tween/tween.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::terrain {

// Whether what touches or nears an animal harms it: a collider harms unless its collision reporter
// points at an IAnimalInteractable (a weapon) that says it does not.
struct AnimalHelper {
  static bool IsObjectCanHarmAnimal(const engine::Collider2D* collider);
  static bool HasAnyHarmingObject(const std::vector<engine::Collider2D*>& colliders);
  // Removes, from the last to the first, every collider that does not harm.
  static void FilterCollisions(std::vector<engine::Collider2D*>& colliders);
};

class AnimalTerrainObject : public BaseTerrainObject, public foundation::IUpdatable {
 public:
  enum class State { None, Idle, Walk, Run, Jump, Trapped, Death };

  static void Describe(engine::ComponentType<AnimalTerrainObject>& type);

  engine::Handle<engine::Transform> skin;
  engine::Handle<TerrainObjectCollision> collision;
  engine::Handle<TerrainObjectDamageReceiver> damageReceiver;
  engine::Handle<TerrainObjectPushReceiver> pushReceiver;
  engine::Handle<TerrainObjectJumpController> jumpController;
  engine::Handle<device::SoundPlayer> soundsPlayer;
  std::string bloodDecalTemplate;
  level::AnchorType bloodDecalAnchor = level::AnchorType::OverTerrain;
  float bloodDecalFadeOutDelay = 10.0f;
  engine::Vector2 randomTargetPositionLerpFactor{0.6f, 0.9f};
  engine::Vector2 randomIdleCooldown{0.5f, 2.5f};
  float perceptionRadius = 3.0f;
  engine::ContactFilter2D perceptionFilter;
  float minDistanceToMove = 3.0f;
  float trappedWaitDelay = 1.0f;
  float deathDuration = 0.4f;
  engine::Handle<engine::SkeletonAnimation> skeleton;
  std::string idleAnimationName = "idle";
  std::string walkAnimationName = "walk";
  std::string runAnimationName = "run";
  std::string deathAnimationName = "death";
  // What a frame reads, last, beside the state it reads after them: a walking animal's frame read
  // them from six scattered lines.
  engine::Handle<TerrainObjectMotionController> motion;
  engine::Handle<AffectableTerrainObject> affectableComponent;
  engine::Handle<AffectableTerrainObject> perception;
  float perceptionZoneCheckInterval = 0.5f;

  // Throws std::invalid_argument without a wired motion or damage receiver.
  void Initialize(float splineTf, ITerrainEvents& terrainEvents, weapons::IAffectablesRegistry* affectables,
                  IMotionResolver& motionResolver, engine::Transform* vfxRoot,
                  std::vector<const ITerrainMotion*> tankMotions, TerrainFxController* fxController,
                  device::ISoundManager* soundManager);
  void Deinitialize() override;
  void PerformDestroyActions(engine::Vector2 position) override;
  engine::Vector2 BoundsSize() const override;
  const ITerrainMotion* Motion() const { return motion.Get(); }

  void CustomUpdate(float deltaTime) override;

  // The senses (the components' events call them).
  void OnCollisionEnter(const std::vector<engine::Collider2D*>& colliders);
  void OnPushRequested(float force, engine::Vector2 hitPoint, float fraction);
  void OnDangerSensed(float direction);
  void Kill();

  State CurrentState() const noexcept { return state_; }
  float CurrentTargetX() const noexcept { return target_x_; }
  float CurrentDirection() const noexcept { return direction_; }
  // The gap between the vehicles that holds the animal, within the motion bounds.
  engine::Vector2 AvailableMotionInterval() const;

 protected:
  // Stepped with the frame.
  void Update() override;

 private:
  void Enter(State state);
  void EnterIdle();
  void EnterMove(bool run);
  void EnterJump();
  void EnterTrapped();
  void EnterDeath();
  void OnDead();
  float PickWaypoint(bool run) const;
  void CheckPerception();
  float SplinePosition() const;
  // Sets `name` on track 0 (looping or not) unless `keep` and it plays already; the animation's
  // length, or none when the skeleton lacks it.
  std::optional<float> PlayAnimation(const std::string& name, bool loop, bool keep = false);

  bool initialized_ = false;
  State state_ = State::None;
  float target_x_ = 0.0f;
  float direction_ = 0.0f;
  float perception_timer_ = 0.0f;
  ITerrainEvents* terrain_events_ = nullptr;
  weapons::IAffectablesRegistry* affectables_ = nullptr;
  IMotionResolver* resolver_ = nullptr;
  std::vector<const ITerrainMotion*> tank_motions_;
  float push_force_ = 0.0f;
  float push_fraction_ = 0.0f;
  engine::Tween state_call_;
  std::vector<int> tokens_;
  std::vector<engine::Collider2D*> sensed_;
  mutable std::vector<float> stops_scratch_;  // AvailableMotionInterval's list, kept to reuse its buffer
};

void RegisterAnimalComponents();

}  // namespace quillmoor::terrain
