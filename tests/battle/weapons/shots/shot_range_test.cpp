#include "battle/weapons/shots/shot_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "battle/terrain/controller/terrain_controller.h"
#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "framework/assets/guid_mapper.h"
#include "shots_test_support.h"
#include "support/frame_capture.h"

namespace quillmoor::weapons {
namespace {

class ShotRangeScene {
 public:
  ShotRangeScene() {
    testing::ResetWorld();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::SceneManager::LoadScene("shot_range", engine::LoadSceneMode::Single);
    engine::FrameLoop::StepFrames(2);
    auto object = engine::GameObject::Find("Shot Range");
    if (!object || !object->GetComponent<ShotRange>()) throw std::runtime_error("no shot range in the scene");
    range_ = object->GetComponent<ShotRange>();
  }
  ~ShotRangeScene() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
  }
  ShotRange& Range() { return *range_; }
  float Surface(float x) const {
    return range_->Ground()->Terrain()->GetMotionResolver().GetPositionOnSplineFromPositionX(x).y;
  }
  // The screen point of a world point for the main camera and the input's screen size.
  static engine::Vector2 ScreenPoint(engine::Vector2 world) {
    engine::Camera* camera = engine::Camera::GetMain();
    const int width = engine::Input::GetScreenWidth(), height = engine::Input::GetScreenHeight();
    return camera->WorldToScreenPoint({world.x, world.y, 0.0f}, width, height);
  }
  // Frames until the range has no shot in flight; answers false when it never lands.
  bool StepUntilLanded(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && range_->IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
    return !range_->IsShotInFlight();
  }

 private:
  std::shared_ptr<ShotRange> range_;
};

// In the scene, Space fires the selected weapon at the mouse: the shot flies over the hills and
// digs a crater where the mouse pointed; 1…4 select the weapon.
TEST(ShotRangeSceneTest, SpaceFiresTheSelectedWeaponAtTheMouseAndDigsACrater) {
  ShotRangeScene scene;
  ShotRange& range = scene.Range();
  ASSERT_NE(range.Manager(), nullptr);
  ASSERT_TRUE(range.Manager()->IsInitialized());
  ASSERT_TRUE(range.Affects()->IsInitialized());
  engine::Input::SetScreenSize(1280, 720);

  struct Case {
    engine::KeyCode select;
    const char* settingsId;
    float targetX;
  };
  for (const Case c :
       {Case{engine::KeyCode::Alpha1, "cannon", 0.0f}, Case{engine::KeyCode::Alpha4, "frost_bomb", 20.0f}}) {
    SCOPED_TRACE(c.settingsId);
    engine::Input::InjectKeyDown(c.select);
    engine::FrameLoop::StepFrames(1);
    engine::Input::InjectKeyUp(c.select);
    ASSERT_EQ(range.SelectedTemplate()->ExternalSettingsId(), c.settingsId);

    const float before = scene.Surface(c.targetX);
    const int completed = range.CompletedShots();
    engine::Input::InjectMouseMove(ShotRangeScene::ScreenPoint({c.targetX, before}));
    engine::Input::InjectKeyDown(engine::KeyCode::Space);
    engine::FrameLoop::StepFrames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::Space);
    ASSERT_TRUE(range.IsShotInFlight());
    ASSERT_TRUE(scene.StepUntilLanded());
    EXPECT_EQ(range.CompletedShots(), completed + 1);
    EXPECT_LT(scene.Surface(c.targetX), before - 0.3f) << "no crater at the mouse";
    engine::FrameLoop::StepFrames(1);
    EXPECT_TRUE(range.Manager()->ActiveWeapons().empty());
  }
  // The frost bomb laid its explosion in the affect manager.
  EXPECT_EQ(range.Affects()->ActiveAffects().size(), 1u);
}

// The shot range as the window shows it: a shell in flight over the ground, then its crater
// (needs OpenGL: the CTest entry "ShotRangePixelTest.UnderXvfb" runs it under a virtual X server).
TEST(ShotRangePixelTest, AShellFliesOverTheGroundAndLeavesACrater) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    ShotRangeScene scene;
    ShotRange& range = scene.Range();
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    const float targetX = -5.0f;
    const float surface = scene.Surface(targetX);
    // On the clear sky colour alone: the scenery behind would read as drawn things.
    ASSERT_NE(range.Ground()->Background(), nullptr);
    range.Ground()->Background()->SetActive(false);
    // Close on the target so that a crater of the shell's size spans many pixels.
    camera->GetTransform().SetPosition({targetX, surface + 2.0f, -10.0f});
    camera->SetOrthographicSize(6.0f);

    constexpr int kWidth = 320, kHeight = 180;
    const ::quillmoor::testing::FrameCapture frames(*camera, kWidth, kHeight);
    auto shot = [&](const char* file) { return frames.Shot(file); };
    const engine::Vector3 centre = camera->GetTransform().GetPosition();
    const float size = camera->GetOrthographicSize();
    auto pixel = [&](const engine::Image& image, engine::Vector2 world) { return frames.Pixel(image, world); };
    auto isSky = [&](engine::Color32 c) { return frames.IsSky(c); };

    std::optional<engine::Vector2> blast;
    range.Ground()->GetTerrainEvents().SubscribeOnExplosionCreated(
        [&blast](terrain::Explosion& explosion) { blast = explosion.WorldPosition(); });
    range.selectedWeapon = 0;
    ASSERT_TRUE(range.FireAt({targetX, surface}));
    // Step until the shell is in the camera's view, above the ground.
    std::shared_ptr<Weapon> weapon;
    engine::Vector3 inFlight;
    bool inView = false;
    for (int i = 0; i < 600 && !inView && range.IsShotInFlight(); ++i) {
      engine::FrameLoop::StepFrames(1);
      if (range.Manager()->ActiveWeapons().empty()) continue;
      weapon = range.Manager()->ActiveWeapons()[0];
      inFlight = weapon->GetTransform().GetPosition();
      inView = std::abs(inFlight.x - centre.x) < size && inFlight.y < centre.y + size - 2.0f &&
               inFlight.y > scene.Surface(inFlight.x) + 1.0f;
    }
    ASSERT_TRUE(inView) << "the shell never came into view";
    auto flying = shot("shot_range_in_flight.png");
    ASSERT_TRUE(flying.has_value());
    EXPECT_FALSE(isSky(pixel(*flying, {inFlight.x, inFlight.y}))) << "no shell drawn in flight";
    EXPECT_TRUE(isSky(pixel(*flying, {inFlight.x, inFlight.y + 1.5f})));

    ASSERT_TRUE(scene.StepUntilLanded());
    engine::FrameLoop::StepFrames(2);
    // The ground samples hold the crater; the window shows the blast's scorch where it struck.
    const float crater = scene.Surface(targetX);
    ASSERT_LT(crater, surface - 0.5f);
    ASSERT_TRUE(blast.has_value());
    EXPECT_NEAR(blast->x, targetX, 1.5f);
    const engine::Vector2 struck = *blast;
    auto after = shot("shot_range_crater.png");
    ASSERT_TRUE(after.has_value());
    // Somewhere within a unit of the blast the picture changed.
    int strongestChange = 0;
    for (float dx = -1.0f; dx <= 1.0f; dx += 0.1f) {
      for (float dy = -1.0f; dy <= 1.0f; dy += 0.1f) {
        const engine::Color32 was = pixel(*flying, {struck.x + dx, struck.y + dy});
        const engine::Color32 now = pixel(*after, {struck.x + dx, struck.y + dy});
        strongestChange =
            std::max(strongestChange, std::abs(was.r - now.r) + std::abs(was.g - now.g) + std::abs(was.b - now.b));
      }
    }
    EXPECT_GT(strongestChange, 90) << "nothing drawn changed where the shell landed";
    EXPECT_TRUE(isSky(pixel(*after, {inFlight.x, inFlight.y}))) << "the shell is still drawn after landing";
  }
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::weapons
