#pragma once
// A dead tank's grave: made at the tank's ground point at the moment of its death explosion, it
// waits, then plays its fatality (the animation after the start delay, the camera's fatality zoom
// after the zoom delay; the animation's shake digs the grave explosion's crater above it), and its
// finish completes the vehicle's death. While it plays, ground refreshes re-seat it without
// tilting it; afterwards it stands as a prop with its collision on and tilts with the ground, and
// any damage removes it (the manager counts nothing for graves).
//
// Graves never stall a battle: a grave destroyed (or torn down) before its fatality finished
// completes its vehicle's death first, and a fatality that never reports its end is logged after
// AnimationEventExceptionTimeout and completes the death. Each grave keys its own timers.
//
// File type "TankGrave": the base object's fields plus "motion", "collision", "damageReceiver",
// "fatalityAnimation", "playerFatalitySoundPlayer", "enemyFatalitySoundPlayer",
// "fatalityTapticPlayer", "destroyVfxPivot" (references on its own tree). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/level/feedback_events.h"
#include "battle/terrain/graves/fatality_animation.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/terrain_events.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/tween/tween.h"

namespace quillmoor::terrain {

// Whose grave it is: the side picks the fatality's sound player.
enum class GraveActorSide { Player, Ai };

// What a grave takes from its vehicle's death (the vehicles side fills it from its death config).
struct TankGraveRequest {
  std::shared_ptr<engine::GameObject> explosionTemplate;
  engine::Vector2 explosionOffset{0.0f, 4.0f};
  float animationStartDelay = 1.1f;
  float cameraZoomDelay = 2.1f;
  // None: the actor type has no fatality sound player (named in the error).
  std::optional<GraveActorSide> side;
  std::string actorTypeName;
  // Completes the vehicle's death; called exactly once by the grave.
  std::function<void()> completeDeath;
};

struct TankGraveServices {
  level::IFeedbackEvents* feedbackEvents = nullptr;
  ITerrainEvents* terrainEvents = nullptr;
  IMotionResolver* motionResolver = nullptr;
  engine::Transform* vfxRoot = nullptr;
  engine::Transform* explosionRoot = nullptr;
  TerrainFxController* fxController = nullptr;
  device::ISoundManager* soundManager = nullptr;
  device::ITapticService* tapticService = nullptr;
};

class TankGrave : public BaseTerrainObject {
 public:
  static constexpr float AnimationEventExceptionTimeout = 30.0f;

  static void Describe(engine::ComponentType<TankGrave>& type);

  engine::Handle<TerrainObjectStaticMotionController> motion;
  engine::Handle<TerrainObjectCollision> collision;
  engine::Handle<TerrainObjectDamageReceiver> damageReceiver;
  engine::Handle<FatalityAnimationController> fatalityAnimation;
  engine::Handle<FatalitySoundPlayer> playerFatalitySoundPlayer;
  engine::Handle<FatalitySoundPlayer> enemyFatalitySoundPlayer;
  engine::Handle<FatalityTapticPlayer> fatalityTapticPlayer;
  engine::Handle<engine::Transform> destroyVfxPivot;

  // Throws TankGraveException for a side without a sound player, std::invalid_argument without
  // the terrain hub or resolver or a wired part. The death is then the caller's to complete.
  void Initialize(const TankGraveServices& services, TankGraveRequest request, float splineTf);
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return initialized_; }

  void RequestCameraFatalityZoom();
  void CreateGraveExplosion();
  void PerformDestruction();

  engine::Vector2 BoundsSize() const override;

  // Waiting or playing: the vehicle's death is not complete yet.
  bool IsFatalityFinished() const noexcept { return finished_; }
  bool IsDeathCompleted() const noexcept { return death_completed_; }
  bool IsAnimationStarted() const noexcept { return animation_started_; }
  FatalitySoundPlayer* CurrentSoundPlayer() const noexcept { return sound_player_; }

  // The animation's events.
  void FatalityAnimation_OnShake();
  void FatalityAnimation_OnPlaySound(const std::string& sound);
  void FatalityAnimation_OnPlayTaptic(const std::string& taptic);
  void FatalityAnimation_OnFinished();

 private:
  void CompleteDeathOnce();
  void KillTimers();
  void OnGuardTimeout();

  TankGraveServices services_;
  TankGraveRequest request_;
  FatalitySoundPlayer* sound_player_ = nullptr;
  engine::Tween start_call_;
  engine::Tween zoom_call_;
  engine::Tween guard_call_;
  int damaged_token_ = 0;
  int shake_token_ = 0;
  int sound_token_ = 0;
  int taptic_token_ = 0;
  int finished_token_ = 0;
  bool initialized_ = false;
  bool finished_ = false;
  bool death_completed_ = false;
  bool animation_started_ = false;
};

// Registers "TankGrave", the fatality's types, the event timeline and the explosion types a grave
// uses; safe to call again.
void RegisterGraveComponents();

}  // namespace quillmoor::terrain
