// A screenshot of the computer's tank in the middle of an aim sweep: its dotted preview drawn along
// the aim it is turning (needs OpenGL: the CTest entry "AiTankPixelTest.UnderXvfb" runs it under a
// virtual X server).

#include <gtest/gtest.h>

#include <cmath>

#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/tween/tween.h"
#include "support/duel_scene.h"
#include "support/frame_capture.h"
#include "teams/ai/ai_manager.h"
#include "teams/duel/duel_ai.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;
using ::quillmoor::testing::DuelSceneOptions;

TEST(AiTankPixelTest, TheComputersTankShowsItsPreviewTurningMidSweep) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    engine::Random::Seed(31);
    DuelSceneOptions options;
    options.keepAi = true;
    options.change = [](TankDuel& duel) {
      duel.Ai()->leftDifficulty = 5;
      duel.Ai()->rightDifficulty = 0;
      duel.fuel = 0.0f;  // no drive: straight to the sweeps
    };
    DuelScene scene(options);
    TankDuel& duel = scene.Duel();
    TankController& tank = *duel.Tank(0);
    const auto& vehicles = duel.Ai()->Manager()->TeamAiVehicles(settings::TeamType::Left);
    ASSERT_EQ(vehicles.size(), 1u);
    const void* behaviour = vehicles[0].AiBehaviour.get();
    // Until a sweep step is under way, then half of it.
    int frames = 0;
    while (!engine::Tweens::IsTweening(engine::TweenId(behaviour)) && frames++ < 3000) engine::FrameLoop::StepFrames(1);
    ASSERT_TRUE(engine::Tweens::IsTweening(engine::TweenId(behaviour))) << "no sweep started";
    engine::FrameLoop::StepFrames(3);
    const engine::Vector2 before = tank.AimVector();
    engine::FrameLoop::StepFrames(3);
    const engine::Vector2 during = tank.AimVector();
    EXPECT_GT(std::fabs(before.x - during.x) + std::fabs(before.y - during.y), 1e-4f) << "the aim turns";

    const engine::Vector3 left = scene.Position(0), right = scene.Position(1);
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(duel.Ground()->Background(), nullptr);
    duel.Ground()->Background()->SetActive(false);
    camera->GetTransform().SetPosition({0.5f * (left.x + right.x), 0.5f * (left.y + right.y) + 4.0f, -10.0f});
    camera->SetOrthographicSize(0.5f * (right.x - left.x) * 720.0f / 1280.0f + 4.0f);
    const ::quillmoor::testing::FrameCapture frames640(*camera, 640, 360);
    auto image = frames640.Shot("ai_tank_mid_sweep.png");
    ASSERT_TRUE(image.has_value());
    // The preview's dots stand along the aim as it is now, and are drawn.
    auto preview = scene.Preview(0);
    ASSERT_NE(preview, nullptr);
    int drawn = 0;
    const engine::Vector3 start = tank.AimStartPoint();
    for (const auto& dot : preview->Dots()) {
      if (!dot->GetGameObject().IsActiveInHierarchy()) continue;
      const engine::Vector3 p = dot->GetTransform().GetPosition();
      if (p.y < scene.Surface(p.x) + 1.0f) continue;
      if (!frames640.IsSky(frames640.Pixel(*image, {p.x, p.y}))) ++drawn;
    }
    EXPECT_GE(drawn, 3) << "the sweep's preview is drawn";
    // The arc runs off the way the aim points: its farthest dot lies on the aim's side.
    engine::Vector3 farthest = start;
    for (const auto& dot : preview->Dots()) {
      if (!dot->GetGameObject().IsActiveInHierarchy()) continue;
      const engine::Vector3 p = dot->GetTransform().GetPosition();
      if ((p - start).SqrMagnitude() > (farthest - start).SqrMagnitude()) farthest = p;
    }
    const engine::Vector2 aim = tank.AimVector();
    EXPECT_GT((farthest.x - start.x) * aim.x, 0.0f) << "the dots lead off along the current aim";
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
