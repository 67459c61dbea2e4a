#pragma once
// A prop decorating the ground (bush, tree, sign): placed once per battle by the foliage module,
// kept on the ground by its static motion, it hops on pushes and breaks into its debris when it is
// damaged, touched by anything that is not a vehicle, driven into by a vehicle at
// "collidingTankSpeedToDestroy" or faster when a draw allows it ("destroyChanceAfterTankCollision"),
// or left on ground as steep as the spawn config's maxSlopeAngle. Every contact shows the
// destruction effect and plays the sound; the manager reports each broken prop.
//
// File type "StaticTerrainObject": the base object's fields plus "skin", "hasStaticRotation",
// "motion", "collision", "damageReceiver", "pushReceiver", "explosionJumpController" (references),
// "debrisRandomVelocity" ([x, y]), "debrisTemplates" (template names), "destroyChanceAfterTankCollision"
// (0…1, 0.5), "collidingTankSpeedToDestroy" (10), "soundsPlayer" (a SoundPlayer). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_jump_controller.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "battle/terrain/terrain_events.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_players.h"

namespace quillmoor::terrain {

class StaticTerrainObject : public BaseTerrainObject {
 public:
  static void Describe(engine::ComponentType<StaticTerrainObject>& type);

  engine::Handle<engine::Transform> skin;
  bool hasStaticRotation = false;
  engine::Handle<TerrainObjectStaticMotionController> motion;
  engine::Handle<TerrainObjectCollision> collision;
  engine::Handle<TerrainObjectDamageReceiver> damageReceiver;
  engine::Handle<TerrainObjectPushReceiver> pushReceiver;
  engine::Handle<TerrainObjectJumpController> explosionJumpController;
  engine::Vector2 debrisRandomVelocity{0.0f, 0.0f};
  std::vector<std::string> debrisTemplates;
  float destroyChanceAfterTankCollision = 0.5f;
  float collidingTankSpeedToDestroy = 10.0f;
  engine::Handle<device::SoundPlayer> soundsPlayer;

  // Throws std::invalid_argument without a wired motion or damage receiver.
  void Initialize(float splineTf, ITerrainEvents& terrainEvents, IMotionResolver& motionResolver,
                  engine::Transform* vfxRoot, float maxSlopeAngle, TerrainFxController* fxController,
                  device::ISoundManager* soundManager);
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return terrain_events_ != nullptr; }
  bool IsBroken() const noexcept { return broken_; }

  // Asks the hub for each debris piece at `position`.
  void PerformDestroyActions(engine::Vector2 position) override;
  // The first collider's vehicle ground motion (that collider then ignored until it lets go).
  ITerrainMotion* ExtractTerrainMotion(const std::vector<engine::Collider2D*>& colliders);
  void CheckSlopeAngle();
  engine::Vector2 BoundsSize() const override;

  void OnCollisionEnter(const std::vector<engine::Collider2D*>& colliders);
  void OnDamaged();
  void OnPushRequested(float force, engine::Vector2 hitPoint, float fraction);

 private:
  engine::Vector2 SkinPosition() const;
  void Break(bool withSound);
  void PlaySound();

  ITerrainEvents* terrain_events_ = nullptr;
  float max_slope_angle_ = 30.0f;
  std::vector<std::shared_ptr<engine::GameObject>> loaded_debris_;
  int adjusted_token_ = 0;
  int collision_token_ = 0;
  int damaged_token_ = 0;
  int push_token_ = 0;
  bool broken_ = false;
};

void RegisterStaticTerrainObjectComponents();

}  // namespace quillmoor::terrain
