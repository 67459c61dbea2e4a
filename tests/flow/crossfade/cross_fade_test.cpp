// The cross-fade as the game builds it from its template: the cover animation, its callbacks and
// the clear-buffer camera, which is on exactly from the start of a fade-in to the end of the
// following fade-out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/cover_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "flow/crossfade/cross_fade_service.h"
#include "flow/startup/startup_components.h"
#include "framework/container/service_container.h"

namespace quillmoor::flow {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CrossFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    RegisterStartupComponents();
    object_ = engine::InstantiateTemplate("services/cross_fade");
    service_ = object_->GetComponent<CrossFadeService>();
    ASSERT_NE(service_, nullptr);
    framework::ServiceContainer container;
    int completed = 0;
    service_->InitializeService(container, [&] { ++completed; }, nullptr);
    ASSERT_EQ(completed, 1);
    cover_ = service_->AnimationController();
    camera_ = service_->CameraController();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }
  // Steps frames until `seconds` of game time have passed, noting the camera at every frame.
  void Step(double seconds) {
    for (double passed = 0; passed < seconds - 1e-9; passed += kFrame) {
      engine::FrameLoop::Step(kFrame);
      camera_log_.push_back(camera_->IsCameraEnabled());
      // The cover's own camera, drawing over the world, goes with the clear-buffer camera.
      EXPECT_EQ(camera_->OverlayCamera()->IsEnabled(), camera_->IsCameraEnabled());
    }
  }
  double InDuration() const { return 0.35 + TextureScaleController::kScaleTweenCompleteDelay; }

  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<CrossFadeService> service_;
  TextureScaleController* cover_ = nullptr;
  ClearBufferCameraController* camera_ = nullptr;
  std::vector<bool> camera_log_;
};

TEST_F(CrossFadeTest, StartsUncoveredWithTheCameraOffInTheCoverColour) {
  EXPECT_FALSE(camera_->IsCameraEnabled());
  EXPECT_FLOAT_EQ(cover_->TextureScale(), 5.0f);
  EXPECT_FALSE(cover_->IsImageActive());
  EXPECT_FALSE(cover_->IsCatchingInput());
  auto* picture = dynamic_cast<engine::SpriteRenderer*>(cover_->TargetImage());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(camera_->TargetCamera()->GetBackgroundColor(), picture->GetColor());
  // The cover animates its own copy of the material.
  EXPECT_NE(cover_->ImageMaterial(), nullptr);
  ASSERT_NE(camera_->OverlayCamera(), nullptr);
  EXPECT_FALSE(camera_->OverlayCamera()->IsEnabled());
}

// What the tween changes is what the picture draws: over the overlay camera's whole view at the
// covered end, a fifth of it in the middle at the uncovered end, half-way between the two.
TEST_F(CrossFadeTest, TheTweenedScaleIsWhatThePictureDrawsOverTheScreen) {
  auto* picture = dynamic_cast<engine::CoverRenderer*>(cover_->TargetImage());
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->GetTexture(), nullptr);
  EXPECT_EQ(picture->GetSharedMaterial(), cover_->ImageMaterial());
  EXPECT_NE(cover_->ImageMaterial(), engine::Material::Find(engine::CoverRenderer::kMaterialName));
  engine::Camera* overlay = camera_->OverlayCamera();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->Sees(picture->GetGameObject().GetLayer()));
  EXPECT_GT(overlay->GetDepth(), 0.0f);
  EXPECT_EQ(overlay->GetClear(), engine::CameraClear::Nothing);
  // The clear-buffer camera sees nothing; it only paints what no scene camera covers.
  EXPECT_EQ(camera_->TargetCamera()->GetCullingMask(), 0u);

  auto width_drawn = [&] {
    engine::DrawList list;
    list.view = engine::Vector4{0, 0, 100, 50};
    picture->CollectDraws(list);
    return list.vertices.size() == 4 ? list.vertices[1].x - list.vertices[0].x : -1.0f;
  };
  service_->FadeIn(std::nullopt, nullptr);
  EXPECT_NEAR(width_drawn(), 20.0f, 1e-3f);
  Step(0.35 / 2);
  EXPECT_GT(picture->GetTextureScale(), 0.5f);  // eased: not half the scale at half the time
  EXPECT_LT(picture->GetTextureScale(), 4.5f);
  EXPECT_NEAR(width_drawn(), 100.0f / picture->GetTextureScale(), 1e-3f);
  Step(0.35 / 2 + 3 * kFrame);
  EXPECT_FLOAT_EQ(picture->GetTextureScale(), 0.0f);
  EXPECT_NEAR(width_drawn(), 100.0f, 1e-3f);
}

TEST_F(CrossFadeTest, TheCameraIsOnFromTheStartOfAFadeInToTheEndOfTheFadeOut) {
  std::vector<std::string> calls;
  service_->FadeIn(std::nullopt, [&] { calls.push_back("covered"); });
  EXPECT_TRUE(camera_->IsCameraEnabled());
  EXPECT_TRUE(cover_->IsImageActive());
  EXPECT_TRUE(cover_->IsCatchingInput());
  Step(0.35);
  EXPECT_TRUE(calls.empty()) << "covered before the pause after the scale tween";
  Step(InDuration() - 0.35 + 2 * kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"covered"});
  EXPECT_FLOAT_EQ(cover_->TextureScale(), 0.0f);
  service_->FadeOut([&] { calls.push_back("uncovered " + std::to_string(camera_->IsCameraEnabled())); });
  Step(0.2);
  EXPECT_GT(cover_->TextureScale(), 0.0f);
  Step(0.35);
  EXPECT_EQ(calls, (std::vector<std::string>{"covered", "uncovered 0"}));
  EXPECT_FALSE(cover_->IsImageActive());
  EXPECT_FALSE(cover_->IsCatchingInput());
  EXPECT_FLOAT_EQ(cover_->TextureScale(), 5.0f);
  // On in every frame of the cycle but the last, which ended the fade-out.
  ASSERT_FALSE(camera_log_.empty());
  EXPECT_FALSE(camera_log_.back());
  for (std::size_t i = 0; i + 1 < camera_log_.size(); ++i)
    if (!camera_log_[i]) {
      EXPECT_EQ(std::count(camera_log_.begin() + static_cast<long>(i), camera_log_.end(), true), 0);
      break;
    }
}

TEST_F(CrossFadeTest, FadeOutWhileUncoveredStillAnimatesAndCallsBackWithTheCameraOff) {
  int done = 0;
  service_->FadeOut([&] { ++done; });
  Step(0.4);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(camera_->IsCameraEnabled());
}

TEST_F(CrossFadeTest, AForcedCoverUncoversWithTheAnimationAndCallsBackOnce) {
  service_->FadeInForced(std::nullopt);
  EXPECT_TRUE(camera_->IsCameraEnabled());
  EXPECT_FLOAT_EQ(cover_->TextureScale(), 0.0f);
  int done = 0;
  service_->FadeOut([&] { ++done; });
  Step(0.1);
  EXPECT_TRUE(camera_->IsCameraEnabled());
  Step(0.4);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(camera_->IsCameraEnabled());
  service_->FadeInForced(std::nullopt);
  service_->FadeOutForced();
  EXPECT_FALSE(camera_->IsCameraEnabled());
  EXPECT_FALSE(cover_->IsImageActive());
}

TEST_F(CrossFadeTest, FadeInOutCallsInWhileCoveredAndOutOnceTheCameraIsOff) {
  std::vector<std::string> calls;
  service_->FadeInOut(
      std::nullopt, [&] { calls.push_back("in at " + std::to_string(static_cast<int>(cover_->TextureScale()))); },
      [&] { calls.push_back("out camera " + std::to_string(camera_->IsCameraEnabled())); });
  Step(InDuration() + 2 * kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"in at 0"});
  Step(0.4);
  EXPECT_EQ(calls, (std::vector<std::string>{"in at 0", "out camera 0"}));
}

TEST_F(CrossFadeTest, ASecondCoverCompletesTheFirstAtOnce) {
  std::vector<int> calls;
  service_->FadeIn(std::nullopt, [&] { calls.push_back(1); });
  Step(0.1);
  service_->FadeIn(std::nullopt, [&] { calls.push_back(2); });
  EXPECT_EQ(calls, std::vector<int>{1});
  EXPECT_FLOAT_EQ(cover_->TextureScale(), 0.0f);
  Step(InDuration() + 2 * kFrame);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// A cover asked for while the screen is still uncovering stops the uncovering: its late end must not
// hide the new cover or switch the clear camera off under it.
TEST_F(CrossFadeTest, AFadeInDuringAnUncoveringStopsItsLateEnd) {
  service_->FadeInForced(std::nullopt);
  int uncovered = 0;
  service_->FadeOut([&] { ++uncovered; });
  Step(0.15);
  int covered = 0;
  service_->FadeIn(std::nullopt, [&] { ++covered; });
  Step(1.0);
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(uncovered, 0);
  EXPECT_TRUE(camera_->IsCameraEnabled());
  EXPECT_TRUE(cover_->IsImageActive());
  EXPECT_TRUE(cover_->IsCatchingInput());
  EXPECT_FLOAT_EQ(cover_->TextureScale(), 0.0f);
}

}  // namespace
}  // namespace quillmoor::flow
