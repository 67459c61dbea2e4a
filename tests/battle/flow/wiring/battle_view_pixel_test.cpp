// What the player sees of the common level at its first turn: the battle camera frames the acting
// tank, near the middle of the screen and drawn larger than when the whole ground is shown.
// Needs OpenGL (CTest entry "BattleViewPixelTest.UnderXvfb" runs it under a virtual X server).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/levels/level.h"
#include "player_turn_support.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "framework/assets/guid_mapper.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

// One size serves the input screen, the drawing and the capture, so pixel positions compare
// directly with the screen's middle at 640, 360.
constexpr int kWidth = 1280, kHeight = 720;

// The pixels where two frames differ (a tank drawn in one, hidden in the other), as a box.
struct Region {
  // The edges start inside out so that the first differing pixel sets all four. Check count before
  // using the rest: an empty region has a width of -1280 and a centre of 639.5, 359.5, almost
  // exactly mid-screen.
  int left = kWidth, top = kHeight, right = -1, bottom = -1, count = 0;
  // Both edges belong to the box, so 100 to 109 is 10 pixels wide.
  int Width() const { return right - left + 1; }
  float CentreX() const { return (left + right) * 0.5f; }
  float CentreY() const { return (top + bottom) * 0.5f; }
};

Region Difference(const engine::Image& a, const engine::Image& b) {
  Region region;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      // The three colour differences are summed and small ones ignored: 10 + 10 + 10 = 30 is
      // skipped, 11 + 10 + 10 = 31 counts. Alpha plays no part.
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 30) continue;
      region.left = std::min(region.left, x);
      region.right = std::max(region.right, x);
      region.top = std::min(region.top, y);
      region.bottom = std::max(region.bottom, y);
      ++region.count;
    }
  return region;
}

class BattleViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    context_ = engine::OffscreenContext::Create(whyNot);
    // The skip leaves SetUp before the world is touched. TearDown still runs afterwards and sees
    // by the null context that there is nothing to undo.
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(kWidth, kHeight);
    engine::FrameLoop::ResetAccumulator();
    RegisterLevelComponents();
    engine::SceneManager::LoadScene("levels/common_level", engine::LoadSceneMode::Single);
    level_ = engine::GameObject::Find("Level")->GetComponent<CommonLevel>();
    content_ = engine::GameObject::Find("Content")->GetComponent<CommonLevelContentController>();
    ASSERT_TRUE(level_ && content_);
  }
  void TearDown() override {
    if (!context_) return;
    // The level is shut down while its scene still exists. It is null when SetUp failed to find
    // it.
    if (level_) level_->Deinitialize();
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::ClearTemplateCache();
    // Cached textures belong to the OpenGL context, so they have to be released before it goes.
    engine::Texture::ClearCache();
    context_.reset();
  }

  engine::Image Capture() {
    EXPECT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
    auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
    // Throws because an ASSERT cannot be used in a function that returns a value.
    if (!image) throw std::runtime_error("no screenshot");
    return *image;
  }
  // Where the tank is drawn: the frame with it less the frame without it.
  Region TankRegion(engine::GameObject& tank, const std::string& file) {
    const engine::Image shown = Capture();
    shown.SavePng(std::filesystem::path(::testing::TempDir()) / file);
    auto renderers = tank.GetComponentsInChildren<engine::Renderer>();
    // Only the renderers are switched off and no frame is stepped between the captures, so the
    // battle stands still and the two images differ by the tank alone.
    for (const auto& renderer : renderers) renderer->SetEnabled(false);
    const engine::Image hidden = Capture();
    // Needed for the second measurement, which draws the same tank again.
    for (const auto& renderer : renderers) renderer->SetEnabled(true);
    return Difference(shown, hidden);
  }

  std::unique_ptr<engine::OffscreenContext> context_;
  std::shared_ptr<CommonLevel> level_;
  std::shared_ptr<CommonLevelContentController> content_;
};

TEST_F(BattleViewTest, BattleViewPixelTest) {
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  // The intro, then the player's first turn; the view settles on its tank.
  int frame = 0;
  while (testing::PlayerTank(*content_) == nullptr && frame++ < 60 * 20) engine::FrameLoop::StepFrames(1);
  ASSERT_NE(testing::PlayerTank(*content_), nullptr) << "the player's first turn never came";
  // Two seconds at 60 frames a second, so that the view is no longer moving over from the intro
  // when it is measured.
  engine::FrameLoop::StepFrames(120);
  CameraController* rig = content_->GetCameraController();
  ASSERT_NE(rig, nullptr);
  const engine::VirtualCamera* live = rig->CameraBrain()->LastLive();
  EXPECT_TRUE(live == rig->GetVirtualCameraByType(InGameCameraType::Vehicle_Main) ||
              live == rig->GetVirtualCameraByType(InGameCameraType::Vehicle_Additional))
      << "a tank camera is live at the player's turn";

  engine::GameObject& tank = testing::PlayerTank(*content_)->GetGameObject();
  const Region framed = TankRegion(tank, "battle_view_tank.png");
  // Has to come before the centre checks, since an empty region would pass them both.
  ASSERT_GT(framed.count, 50) << "the acting tank is not drawn";
  // Allows 256 pixels to either side, so a centre from 384 to 896. The vertical check allows 216,
  // from 144 to 576.
  EXPECT_LT(std::abs(framed.CentreX() - kWidth * 0.5f), kWidth * 0.2f) << "the tank is far from the middle";
  EXPECT_LT(std::abs(framed.CentreY() - kHeight * 0.5f), kHeight * 0.3f) << "the tank is far from the middle";

  // The same moment with the whole ground shown, as a view without the battle camera has it.
  engine::Camera* camera = rig->MainCamera();
  ASSERT_NE(camera, nullptr);
  // The brain drives the main camera from the live virtual camera, so it is turned off before the
  // view is set by hand.
  rig->CameraBrain()->SetEnabled(false);
  const auto* bounds = content_->GetTerrainController()->BoundsHolder();
  ASSERT_NE(bounds, nullptr);
  const auto& ground = bounds->TerrainBounds();
  const float width = ground.max.x - ground.min.x;
  // The height follows from the screen's shape: a ground 160 wide gives 160 * 720 / 1280 = 90. The
  // order of the factors matters, because kHeight / kWidth alone is an integer division and gives
  // 0.
  camera->FrameRect(ground.min.x, ground.max.y - 20.0f, width, width * kHeight / kWidth);
  const Region whole = TankRegion(tank, "battle_view_whole_ground.png");
  // Without a drawn tank the width would be -1280, and the comparison below would hold for any
  // framed tank.
  ASSERT_GT(whole.count, 0);
  // Integer arithmetic rounds the limit down: a tank 41 pixels wide in the whole view gives 61, so
  // the battle view has to show at least 62.
  EXPECT_GT(framed.Width(), whole.Width() * 3 / 2) << "the battle view shows the tank no larger than the whole ground";
}

}  // namespace
}  // namespace quillmoor::level
