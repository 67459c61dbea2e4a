// What a player sees of campaign stage 4's fort on its turn, on the game's own road and content:
// the battle camera shows the fort whole, standing on the ground with its turrets, and ground on
// both sides of it (needs OpenGL: the CTest entry "CampaignFortPixelTest.UnderXvfb" runs it under a
// virtual X server). With QM_CAMPAIGN_FORT_SHOT set to a file the frame is also written there (the
// README's picture, docs/campaign_fort.png).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "battle/flow/levels/level.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/special/fort.h"
#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "flow/level/game_mode_services.h"
#include "flow/level/level_manager.h"
#include "foundation/services/cached_services.h"
#include "framework/startup/initialization_queue.h"
#include "game/startup/game_audio.h"
#include "game/startup/game_battle_loop.h"
#include "game/startup/game_flow_bridges.h"
#include "game/startup/game_startup.h"
#include "start_until_ready.h"
#include "support/frame_capture.h"
#include "support/log_capture.h"

namespace quillmoor::game {
namespace {

bool IsStone(engine::Color32 c) {
  // The fort's stone and steel: greys, a little blue.
  return c.r > 60 && c.r < 215 && std::abs(c.r - c.g) < 14 && c.b >= c.g - 4 && c.b - c.r < 22;
}
// Below the surface: soil, or the grass of a crater's rim (the battle's shots dig near the fort);
// anything but the sky's blue or the screen's edge.
bool IsGround(engine::Color32 c) { return !(c.b > c.r + 40 && c.b >= c.g); }

TEST(CampaignFortPixelTest, OnItsTurnTheFortItsTurretsAndTheGroundRoundItAreInView) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  testing::LogCapture log;
  const auto data = std::filesystem::temp_directory_path() / ("qm_campaign_fort_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Time::Reset();
  engine::Time::SetTargetFrameRate(60);
  auto& app = engine::Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = -1}));
  // The cameras size their views for the window's shape: the shot's.
  engine::Input::SetScreenSize(1280, 720);
  engine::Random::Seed(5);
  flow::DevCampaignStageOverride() = 4;
  {
    GameStartup startup({QM_CONTENT_DIR, data, ""});
    flow::LevelManager::IsIntroductionTutorialDisabled() = true;
    GameAudio audio(false);
    GameFlowBridges bridges;
    std::string failure;
    GameBattleLoop loop(1, [&](const std::string& why) { failure = why; });
    loop.SetGameMode(settings::GameMode::Campaign);
    ASSERT_TRUE(StartUntilReady(startup));
    auto manager = foundation::CachedServices::LevelManager();
    ASSERT_NE(manager, nullptr);

    level::ILevelFlowEvents* events = nullptr;
    level::IBaseLevelEvents* finish = nullptr;
    vehicles::FortController* fort = nullptr;
    int turnToken = 0;
    const int created = manager->AddOnLevelCreated([&](level::ILevel& level) {
      events = level.GetLevelFlowEvents();
      finish = level.BaseLevelFlowEvents();
      turnToken = events->SubscribeOnTurnStarted([&](vehicles::VehicleEntity& entity) {
        if (auto* acting = dynamic_cast<vehicles::FortController*>(entity.Controller())) fort = acting;
      });
    });
    for (long frame = 0; frame < 60L * 60 * 5 && fort == nullptr && failure.empty(); ++frame)
      engine::FrameLoop::Step(1.0 / 60.0);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_NE(fort, nullptr) << "the fort never took a turn";
    // The camera settles on the acting fort while it plans and aims.
    for (int frame = 0; frame < 60; ++frame) engine::FrameLoop::Step(1.0 / 60.0);

    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    const ::quillmoor::testing::FrameCapture frames(*camera, 1280, 720);
    auto image = frames.Shot("campaign_fort.png");
    ASSERT_TRUE(image.has_value());
    if (const char* shot = std::getenv("QM_CAMPAIGN_FORT_SHOT")) image->SavePng(shot);

    // The share of the pixels of a world box that are of a kind.
    const auto share = [&](engine::Vector2 low, engine::Vector2 high, auto&& matches) {
      int found = 0, all = 0;
      const engine::Vector2 a = frames.ToPixel({low.x, high.y});
      const engine::Vector2 b = frames.ToPixel({high.x, low.y});
      for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(frames.Height(), static_cast<int>(b.y)); ++y)
        for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(frames.Width(), static_cast<int>(b.x)); ++x) {
          ++all;
          if (matches(image->GetPixel(x, y))) ++found;
        }
      return all > 0 ? static_cast<float>(found) / static_cast<float>(all) : 0.0f;
    };
    const engine::Vector3 base = fort->GetTransform().GetPosition();
    const engine::Vector2 basePixel = frames.ToPixel({base.x, base.y});
    const float pixelsPerUnit = frames.ToPixel({base.x + 1.0f, base.y}).x - basePixel.x;
    // Big enough to make out, whole and well clear of the screen's edges.
    EXPECT_GT(pixelsPerUnit * 4.6f, 60.0f) << "the fort is a speck";
    EXPECT_GT(basePixel.x, 200.0f);
    EXPECT_LT(basePixel.x, 1080.0f);
    EXPECT_LT(basePixel.y, 720.0f * 0.8f) << "the fort stands at the bottom edge";
    EXPECT_GT(frames.ToPixel({base.x, base.y + 3.0f}).y, 40.0f) << "the fort's top is cut off";
    EXPECT_GT(share({base.x - 2.0f, base.y + 0.3f}, {base.x + 2.0f, base.y + 1.5f}, IsStone), 0.4f)
        << "no fort's stone where the fort stands";
    ASSERT_FALSE(fort->ActiveTurrets().empty());
    for (engine::Transform* turret : fort->ActiveTurrets()) {
      const engine::Vector3 t = turret->GetPosition();
      EXPECT_GT(share({t.x - 0.3f, t.y + 0.05f}, {t.x + 0.3f, t.y + 0.4f}, IsStone), 0.3f)
          << turret->GetGameObject().GetName() << " at " << frames.ToPixel({t.x, t.y}).x << ", "
          << frames.ToPixel({t.x, t.y}).y << " colour " << [&] {
               const engine::Color32 c = frames.Pixel(*image, {t.x, t.y + 0.2f});
               return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
             }();
    }
    // Ground both sides of it, below the surface left and right of the fort.
    EXPECT_GT(share({base.x + 3.0f, base.y - 3.0f}, {base.x + 7.0f, base.y - 1.0f}, IsGround), 0.6f)
        << "no ground to the fort's right";
    EXPECT_GT(share({base.x - 7.0f, base.y - 3.0f}, {base.x - 3.0f, base.y - 1.0f}, IsGround), 0.6f)
        << "no ground to the fort's left";

    if (events != nullptr && turnToken != 0) events->UnsubscribeOnTurnStarted(turnToken);
    manager->RemoveOnLevelCreated(created);
    if (finish != nullptr) finish->FinishLevel(settings::LevelResultType::Exit);
    for (long frame = 0; frame < 60L * 60 && !loop.IsDone(); ++frame) engine::FrameLoop::Step(1.0 / 60.0);
  }
  flow::DevCampaignStageOverride().reset();
  engine::SceneManager::Reset();
  engine::Texture::ClearCache();
  app.Shutdown();
  context.reset();
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quillmoor::game
