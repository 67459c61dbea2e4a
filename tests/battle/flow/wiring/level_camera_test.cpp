// The battle camera in the common level as it runs: the intro's view first, then the acting tank's
// camera, the shell's camera while it flies (2000, the next 1999), and the other tank camera on the
// next side's tank.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/levels/level.h"
#include "player_turn_support.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "framework/assets/guid_mapper.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

// Loads the common level scene afresh for each test and steps its frames by hand, comparing the
// brain's last live camera with the cameras the controller holds by type. SetUp only finds the
// level and its content; the battle starts when the test calls Initialize. FramesUntil then
// carries the test from stage to stage within a frame limit, so a stage that never comes fails
// instead of hanging.
class LevelCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine's state is static and outlives a test, so it is cleared before the scene loads.
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1280, 720);
    engine::FrameLoop::ResetAccumulator();
    RegisterLevelComponents();
    engine::SceneManager::LoadScene("levels/common_level", engine::LoadSceneMode::Single);
    level_ = engine::GameObject::Find("Level")->GetComponent<CommonLevel>();
    content_ = engine::GameObject::Find("Content")->GetComponent<CommonLevelContentController>();
    ASSERT_TRUE(level_ && content_);
  }
  void TearDown() override {
    // Runs even when an ASSERT ended SetUp or the test early, so level_ may still be null here.
    if (level_) level_->Deinitialize();
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::ClearTemplateCache();
  }

  template <class Done>
  bool FramesUntil(Done done, int limit) {
    // The condition is checked before each step, so one that already holds costs no frame.
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      engine::FrameLoop::StepFrames(1);
    }
    // Sees the outcome of the last step, which the loop no longer checks.
    return done();
  }
  const engine::VirtualCamera* Live() const { return content_->GetCameraController()->CameraBrain()->LastLive(); }
  engine::VirtualCamera* Camera(InGameCameraType type) const {
    return content_->GetCameraController()->GetVirtualCameraByType(type);
  }

  std::shared_ptr<CommonLevel> level_;
  std::shared_ptr<CommonLevelContentController> content_;
};

TEST_F(LevelCameraTest, TheIntroThenTheTankCameraThenTheShellsCameraThenTheOtherTankCamera) {
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(Live(), Camera(InGameCameraType::Intro_Level)) << "the battle opens on the intro's view";

  // PlayerTank stays null until the player's living tank acts with its controls enabled; 1200
  // frames are 20 seconds at 60 a second.
  ASSERT_TRUE(FramesUntil([&] { return testing::PlayerTank(*content_) != nullptr; }, 60 * 20));
  engine::FrameLoop::StepFrames(90);
  const engine::VirtualCamera* first = Live();
  ASSERT_TRUE(first == Camera(InGameCameraType::Vehicle_Main) || first == Camera(InGameCameraType::Vehicle_Additional))
      << "a tank camera frames the player's turn";
  // The view stands on the acting tank's side of the ground, not over the middle of it.
  teams::TeamManager* teams = level_->GetTeamManager();
  const float acting = testing::PlayerTank(*content_)->GetTransform().GetPosition().x;
  const float opponent = teams->OpponentVehicleEntity()->Controller()->GetTransform().GetPosition().x;
  const float view = content_->GetCameraController()->MainCamera()->GetTransform().GetPosition().x;
  // Only x counts: with tanks at -10 and 10, a view at -4 passes (6 < 14) and one at 0 fails.
  EXPECT_LT(std::abs(view - acting), std::abs(view - opponent));

  // This only requests the shot; the shell's camera is awaited over the following frames.
  ASSERT_TRUE(testing::FireAt(*content_, teams->OpponentVehicleEntity()->Controller()->GetTransform().GetPosition().XY()));
  // Stopping at 1999 as well lets a view taken by the second shell end the wait and fail the exact
  // check below.
  ASSERT_TRUE(FramesUntil([&] { return Live() != nullptr && Live()->priority >= 1999; }, 60 * 10))
      << "no shell camera took the view";
  EXPECT_EQ(Live()->priority, 2000) << "the shot's first shell keeps the view";

  // The turn passes to the other side: the other tank camera, on its tank's side.
  const engine::VirtualCamera* other = first == Camera(InGameCameraType::Vehicle_Main)
                                           ? Camera(InGameCameraType::Vehicle_Additional)
                                           : Camera(InGameCameraType::Vehicle_Main);
  ASSERT_TRUE(FramesUntil([&] { return Live() == other; }, 60 * 30)) << "the next turn kept the view elsewhere";
}

}  // namespace
}  // namespace quillmoor::level
