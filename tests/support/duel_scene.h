#pragma once
// The "tank_duel" scene as the window opens it, for tests: resets the world, tweens, template and
// skeleton caches, the GUID mapper and the input (a 1280 × 720 screen, the mouse in its middle),
// loads the scene, finds its TankDuel and steps the two frames that build it; the destructor resets
// what the scene left. Header only: the test targets that include it link the vehicles library.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "teams/duel/duel_ai.h"
#include "teams/duel/tank_duel.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "device/haptics/taptic_service.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::testing {

struct DuelSceneOptions {
  // Runs on the duel after the scene loads and before its Start builds it (fields, services).
  std::function<void(vehicles::TankDuel&)> change;
  // Where the tanks' sounds go; null: the duel's own choice.
  device::ISoundManager* soundManager = nullptr;
  // The tanks' vibrations go to an enabled service of the content's bindings without the service's
  // own spacing, so that the recording (cleared first) holds what the vehicles let through.
  bool recordHaptics = false;
  // False: both tanks are the players' (the scene's computer side is switched off).
  bool keepAi = false;
  std::string scene = "tank_duel";
  // Tanks a side of the scene's own line-up: one each, the left tank 0 and the right one 1.
  int teamSize = 1;
};

class DuelScene {
 public:
  explicit DuelScene(std::function<void(vehicles::TankDuel&)> change = {})
      : DuelScene(DuelSceneOptions{std::move(change)}) {}

  explicit DuelScene(const DuelSceneOptions& options) {
    if (options.recordHaptics) haptics_.emplace(UnspacedBindings());
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1280, 720);
    // The mouse between the tanks, where the left one faces it.
    engine::Input::InjectMouseMove({640.0f, 360.0f});
    engine::FrameLoop::ResetAccumulator();
    if (haptics_) {
      engine::Haptics::ClearRecorded();
      haptics_->SetTapticEnabled(true);
    }
    vehicles::RegisterDuelComponents();
    engine::SceneManager::LoadScene(options.scene, engine::LoadSceneMode::Single);
    auto object = engine::GameObject::Find("Tank Duel");
    if (!object || !object->GetComponent<vehicles::TankDuel>()) throw std::runtime_error("no tank duel in the scene");
    duel_ = object->GetComponent<vehicles::TankDuel>();
    if (auto ai = object->GetComponent<vehicles::DuelAi>(); ai && !options.keepAi)
      ai->leftDifficulty = ai->rightDifficulty = 0;
    if (options.soundManager) duel_->soundManager = options.soundManager;
    if (haptics_) duel_->tapticService = &*haptics_;
    duel_->teamSize = options.teamSize;
    if (options.change) options.change(*duel_);
    engine::FrameLoop::StepFrames(2);
    if (!duel_->Tank(0) || !duel_->Tank(1)) throw std::runtime_error("the duel built no tanks");
  }

  ~DuelScene() {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    engine::ClearTemplateCache();
  }
  DuelScene(const DuelScene&) = delete;
  DuelScene& operator=(const DuelScene&) = delete;

  vehicles::TankDuel& Duel() { return *duel_; }

  // The ground's height under world x.
  float Surface(float x) const {
    return duel_->Ground()->Terrain()->GetMotionResolver().GetPositionOnSplineFromPositionX(x).y;
  }
  engine::Vector3 Position(int tank) const { return duel_->Tank(tank)->GetTransform().GetPosition(); }

  // Frames until no shot is in flight; answers false when it never lands.
  bool StepUntilLanded(int maxFrames = 900) {
    for (int i = 0; i < maxFrames && duel_->IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
    return !duel_->IsShotInFlight();
  }
  // Fires the acting tank's selected weapon at the other tank's seat.
  bool FireAtOther() {
    const engine::Vector3 target = Position(1 - duel_->ActingIndex());
    return duel_->FireAt({target.x, target.y});
  }
  // The same with its weapon of inventory index `weapon`.
  bool FireAtOther(int weapon) {
    duel_->SelectWeapon(weapon);
    return FireAtOther();
  }

  // The tank's dotted aim preview.
  std::shared_ptr<vehicles::DottyTrajectory> Preview(int tank) const {
    auto trajectory = duel_->Tank(tank)
                          ->aimTrajectoriesContainer->GetTrajectoryByType(vehicles::TrajectoryViewType::Dotty)
                          .aimTrajectory;
    return std::dynamic_pointer_cast<vehicles::DottyTrajectory>(trajectory);
  }

 private:
  static device::TapticServiceSettings UnspacedBindings() {
    engine::SetContentRoot(QM_CONTENT_DIR);
    auto settings = device::TapticServiceSettings::Load();
    settings.delayBetweenTaptics = 0.0f;
    return settings;
  }

  // Outlives the tanks: the destructor's body resets the scene before the members go.
  std::optional<device::TapticService> haptics_;
  std::shared_ptr<vehicles::TankDuel> duel_;
};

}  // namespace quillmoor::testing
