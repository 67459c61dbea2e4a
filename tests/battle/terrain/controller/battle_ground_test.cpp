#include "battle/terrain/controller/battle_ground.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controller_test_support.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/scene/scene_manager.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::terrain {
namespace {

BattleGround& LoadBattleGround() {
  testing::ResetWorld();
  framework::GUIDMapper::Reset();
  engine::Input::Reset();
  engine::SceneManager::LoadScene("battle_ground", engine::LoadSceneMode::Single);
  engine::FrameLoop::StepFrames(2);
  auto object = engine::GameObject::Find("Battle Ground");
  if (!object || !object->GetComponent<BattleGround>()) throw std::runtime_error("no battle ground in the scene");
  return *object->GetComponent<BattleGround>();
}

TEST(BattleGroundSceneTest, AClickOnTheGroundCutsACraterThroughTheHub) {
  BattleGround& ground = LoadBattleGround();
  ASSERT_NE(ground.Terrain(), nullptr);
  ASSERT_TRUE(ground.Terrain()->IsInitialized());
  int refreshed = 0;
  const int token = ground.GetTerrainEvents().SubscribeOnTerrainRefreshed([&](TerrainRefreshData&) { ++refreshed; });

  // Click where the camera shows the ground's surface at x = 10.
  const float surface = ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(10.0f).y;
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  engine::Input::SetScreenSize(1280, 720);
  const int width = engine::Input::GetScreenWidth(), height = engine::Input::GetScreenHeight();
  const engine::Vector3 centre = camera->GetTransform().GetPosition();
  const float size = camera->GetOrthographicSize();
  const engine::Vector2 screen{(10.0f - centre.x) / (size * width / height) * 0.5f * width + 0.5f * width,
                               (surface - centre.y) / size * 0.5f * height + 0.5f * height};
  engine::Input::InjectMouseButtonDown(engine::MouseButton::Left, screen);
  engine::FrameLoop::StepFrames(1);
  engine::Input::InjectMouseButtonUp(engine::MouseButton::Left, screen);
  engine::FrameLoop::StepFrames(1);

  EXPECT_EQ(refreshed, 1);
  EXPECT_NEAR(ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(10.0f).y, surface - ground.craterRadius,
              0.2f);
  ground.GetTerrainEvents().UnsubscribeOnTerrainRefreshed(token);
  engine::SceneManager::Reset();
}

// The battle ground as the window shows it, before and after a crater (needs OpenGL: the CTest
// entry "BattleGroundPixelTest.UnderXvfb" runs it under a virtual X server).
TEST(BattleGroundPixelTest, ACraterOpensTheDrawnGroundToTheSky) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  BattleGround& ground = LoadBattleGround();
  ASSERT_NE(ground.Terrain(), nullptr);
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);

  constexpr int kWidth = 320, kHeight = 180;
  auto shot = [&](const char* file) {
    EXPECT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
    auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
    EXPECT_TRUE(image.has_value());
    if (image) image->SavePng(std::filesystem::path(::testing::TempDir()) / file);
    return image;
  };
  const engine::Vector3 centre = camera->GetTransform().GetPosition();
  const float size = camera->GetOrthographicSize();
  auto pixel = [&](const engine::Image& image, engine::Vector2 world) {
    const float halfWidth = size * kWidth / kHeight;
    return image.GetPixel(static_cast<int>((world.x - centre.x + halfWidth) / (2 * halfWidth) * kWidth),
                          static_cast<int>((centre.y + size - world.y) / (2 * size) * kHeight));
  };
  const engine::Color sky = camera->GetBackgroundColor();
  auto isSky = [&](engine::Color32 c) {
    return std::abs(c.r - sky.r * 255) < 10 && std::abs(c.g - sky.g * 255) < 10 && std::abs(c.b - sky.b * 255) < 10;
  };

  const float surface = ground.Terrain()->Spline()->GetPositionOnSplineFromPositionX(0.0f).y;
  const engine::Vector2 insideCrater{0.0f, surface - 0.6f * ground.craterRadius};
  const engine::Vector2 deepGround{0.0f, surface - 3.0f * ground.craterRadius};
  auto before = shot("battle_ground_before.png");
  ASSERT_TRUE(before.has_value());
  EXPECT_FALSE(isSky(pixel(*before, insideCrater))) << "the ground is not drawn";
  EXPECT_TRUE(isSky(pixel(*before, {0.0f, surface + 6.0f})));

  ground.ExplodeAt({0.0f, surface});
  engine::FrameLoop::StepFrames(1);
  auto after = shot("battle_ground_crater.png");
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(isSky(pixel(*after, insideCrater))) << "no crater where the explosion was";
  EXPECT_FALSE(isSky(pixel(*after, deepGround)));

  engine::SceneManager::Reset();
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::terrain
