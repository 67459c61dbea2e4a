// The common turn graph on the level's own camera rig: only the intro camera is live first, then
// the tank cameras take turns, and the weapon cameras go back after the action.

#include <gtest/gtest.h>

#include <memory>

#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/turnflow/turn_flow_test_support.h"
#include "engine/core/content.h"
#include "engine/input/input.h"
#include "engine/render/register_render_components.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/serialization.h"

namespace quillmoor::level::testing {
namespace {

// Uses the rig from the level's template in place of the recording camera, so a test can ask which
// virtual camera is live.
class LevelCameraFlowTest : public TurnFlowTest {
 protected:
  void SetUp() override {
    TurnFlowTest::SetUp();
    engine::Input::SetScreenSize(1600, 900);
    engine::SetContentRoot(QM_CONTENT_DIR);
    // Both registrations come before the template is instantiated, because its objects carry these
    // component types.
    engine::RegisterRenderComponents();
    CameraController::Register();
    rig_ = engine::InstantiateTemplate("level/camera_rig");
    camera_controller_ = rig_->GetComponent<CameraController>();
    CameraConfig config;
    // Short delays let the intro end within the 100 frames that the test waits.
    config.introStartDelay = 0.1f;
    config.introEndDelay = 0.1f;
    camera_controller_->SetCameraConfig(config);
    camera_controller_->Initialize(&feedback_, foundation::Bounds{{-200, -60, -50}, {200, 140, 50}});
  }
  // The builder goes first, as it was given a pointer to the camera controller. It is null if a
  // test stopped before making one.
  void TearDown() override {
    if (builder_) builder_->Deinitialize();
    builder_.reset();
    camera_controller_->Deinitialize();
    TurnFlowTest::TearDown();
  }
  engine::VirtualCamera* Camera(InGameCameraType type) { return camera_controller_->GetVirtualCameraByType(type); }

  std::shared_ptr<engine::GameObject> rig_;
  std::shared_ptr<CameraController> camera_controller_;
};

TEST_F(LevelCameraFlowTest, TheIntroCameraIsLiveFirstThenTheTankCamerasTakeTurns) {
  CreateTeams(LineUp(1, 1));
  auto builder = std::make_unique<CommonLevelFlowBuilder>(&teams_, camera_controller_.get(), nullptr, &flow_,
                                                          &feedback_, &boxes_, &affects_, &boosters_, nullptr,
                                                          nullptr, &interactables_);
  auto& common = *builder;
  builder_ = std::move(builder);
  common.Build();
  common.Run();
  // Checked before any frame has passed, so no tank camera may have taken over yet.
  EXPECT_EQ(engine::VirtualCamera::Live(), Camera(InGameCameraType::Intro_Level));
  ASSERT_TRUE(FramesUntil([&] { return Current(*common.Sequencer()) == "player_action"; }, 100));
  EXPECT_EQ(engine::VirtualCamera::Live(), Camera(InGameCameraType::Vehicle_Main));
  // The intro camera is not removed but dropped in priority, which keeps it from winning over the
  // tank cameras later.
  EXPECT_EQ(Camera(InGameCameraType::Intro_Level)->priority, CameraController::DroppedPriority);

  // Ending the action runs the whole way to the next "player_action" within the call, so no frames
  // are needed. The live camera goes from main to additional and, one turn later, back to main.
  Acting().FinishAction();
  ASSERT_EQ(Current(*common.Sequencer()), "player_action");
  EXPECT_EQ(engine::VirtualCamera::Live(), Camera(InGameCameraType::Vehicle_Additional)) << "the other tank camera";
  Acting().FinishAction();
  EXPECT_EQ(engine::VirtualCamera::Live(), Camera(InGameCameraType::Vehicle_Main));
}

}  // namespace
}  // namespace quillmoor::level::testing
