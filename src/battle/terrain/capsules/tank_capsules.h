#pragma once
// Drop pods that bring a wave (they need nothing above the ground, so they live with it): the manager makes one capsule per ground position, "capsulesSpawnDelay"
// apart; each plays its fall (landing at the fall's first user event, or when the fall ends without
// one), stands idle, and once every capsule has landed all open together; when all have opened and
// then finished opening they are destroyed. An empty position list completes the drop at once
// (opened and destroyed are raised) instead of leaving it waiting.
//
// File types:
//   "TankCapsule": "anchorType", "animation" (a SkeletonAnimation), "fallAnimationName" ("fall"),
//     "idleAnimationName" ("idle"), "openAnimationName" ("open"), "effects": [{"id": "Falling" |
//     "Landing" | "Opening", "template": effect template name}], "sounds": [{"id", "sound": config or
//     config name}].
//   "TankCapsulesManager": "tankCapsuleTemplate" (template name), "capsulesSpawnDelay" (0); for the
//     shot range: "battleGround" (reference), "dropKey" (a key's name, e.g. "C"), "dropPositions".
// Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level/anchors.h"
#include "battle/terrain/motion_resolver.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::foundation {
class IParticleSystemsManager;
}

namespace quillmoor::terrain {

class BattleGround;

class TankCapsuleException : public std::runtime_error {
 public:
  explicit TankCapsuleException(const std::string& message) : std::runtime_error(message) {}
};

class TankCapsule : public engine::Component {
 public:
  enum class State { None, Falling, Idle, Open, Done };

  static void Describe(engine::ComponentType<TankCapsule>& type);

  level::AnchorType anchorType = level::AnchorType::UnderVehicle;
  engine::Handle<engine::SkeletonAnimation> animation;
  std::string fallAnimationName = "fall";
  std::string idleAnimationName = "idle";
  std::string openAnimationName = "open";
  nlohmann::json effects = nlohmann::json::array();
  nlohmann::json sounds = nlohmann::json::array();

  void Initialize(float splineNormalizedPosition, const IMotionResolver& motionResolver,
                  device::ISoundManager* soundManager,
                  std::shared_ptr<foundation::IParticleSystemsManager> particleSystemsManager,
                  const level::AnchorsContainer* anchors = nullptr);
  void Deinitialize();
  void ExecuteOpenState();
  State CurrentState() const noexcept { return state_; }

  foundation::CallbackList<TankCapsule&>& OnLanded() noexcept { return on_landed_; }
  foundation::CallbackList<TankCapsule&>& OnOpened() noexcept { return on_opened_; }
  foundation::CallbackList<TankCapsule&>& OnReadyToDestroy() noexcept { return on_ready_to_destroy_; }

 private:
  void EnterFalling();
  void EnterIdle();
  void EnterOpen();
  void PlayEffect(const std::string& id);
  void PlaySound(const std::string& id);
  void StopListening();

  const IMotionResolver* motion_resolver_ = nullptr;
  device::ISoundManager* sound_manager_ = nullptr;
  std::shared_ptr<foundation::IParticleSystemsManager> particles_;
  float distance_ = 0.0f;
  State state_ = State::None;
  std::uint64_t entry_ = 0;
  int event_token_ = 0;
  int complete_token_ = 0;
  bool opened_ = false;
  foundation::CallbackList<TankCapsule&> on_landed_;
  foundation::CallbackList<TankCapsule&> on_opened_;
  foundation::CallbackList<TankCapsule&> on_ready_to_destroy_;
};

class TankCapsulesManager : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TankCapsulesManager>& type);

  std::string tankCapsuleTemplate;
  float capsulesSpawnDelay = 0.0f;
  std::string dropKey;
  std::vector<float> dropPositions;

  void Initialize(device::ISoundManager* soundManager,
                  std::shared_ptr<foundation::IParticleSystemsManager> particleSystemsManager,
                  const IMotionResolver* motionResolver, const level::AnchorsContainer* anchors = nullptr);
  void Deinitialize();
  // Throws TankCapsuleException "Capsules is already spawned" while a drop is under way.
  void CreateCapsules(const std::vector<float>& targetSplineNormalizedPositions);

  const std::vector<std::shared_ptr<TankCapsule>>& CreatedCapsules() const noexcept { return created_; }
  bool IsDropping() const noexcept { return configured_; }
  int LandedCount() const noexcept { return landed_; }

  foundation::CallbackList<TankCapsule&>& OnCapsuleCreated() noexcept { return on_created_; }
  foundation::CallbackList<>& OnCapsulesOpened() noexcept { return on_opened_; }
  foundation::CallbackList<>& OnCapsulesDestroyed() noexcept { return on_destroyed_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CreateCapsule(float position);
  void OnLanded();
  void OnOpened();
  void OnReadyToDestroy();
  void DestroyCapsules();
  void ResetHelper();

  engine::Handle<BattleGround> battle_ground_;
  std::shared_ptr<engine::GameObject> template_;
  device::ISoundManager* sound_manager_ = nullptr;
  std::shared_ptr<foundation::IParticleSystemsManager> particles_;
  const IMotionResolver* motion_resolver_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
  std::vector<std::shared_ptr<TankCapsule>> created_;
  std::vector<engine::Tween> pending_;
  bool configured_ = false;
  int target_ = 0;
  int landed_ = 0;
  int opened_ = 0;
  int ready_ = 0;
  foundation::CallbackList<TankCapsule&> on_created_;
  foundation::CallbackList<> on_opened_;
  foundation::CallbackList<> on_destroyed_;
};

void RegisterTankCapsuleComponents();

}  // namespace quillmoor::terrain
