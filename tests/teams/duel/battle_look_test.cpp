// The battle as a player sees it, by pixel regions of captured frames: the whole ground framed
// between letterbox bars under a sky that reads apart from it, for each colour scheme and window
// shape; a shell's blast that lights up the frame; the crater bowl it leaves open to what stands
// behind the ground. Needs OpenGL: the CTest entry "BattleLookPixelTest.UnderXvfb" runs them under a
// virtual X server. With QM_BATTLE_SHOT set to a file, one battle frame is also written there (the
// README's picture: tools/make_battle_shot).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/terrain/explosion.h"
#include "teams/duel/tank_duel.h"
#include "engine/core/frame_loop.h"
#include "engine/render/background_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "support/duel_scene.h"
#include "support/frame_capture.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;
using ::quillmoor::testing::FrameCapture;

int Diff(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
float Luma(engine::Color32 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The mean brightness of the pixels within `radius` world units of a point.
float MeanLuma(const FrameCapture& frames, const engine::Image& image, engine::Vector2 at, float radius) {
  float sum = 0.0f;
  int count = 0;
  for (float dx = -radius; dx <= radius; dx += 0.25f)
    for (float dy = -radius; dy <= radius; dy += 0.25f) {
      if (dx * dx + dy * dy > radius * radius) continue;
      sum += Luma(frames.Pixel(image, {at.x + dx, at.y + dy}));
      ++count;
    }
  return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// What stands behind the ground: a frame of the sky and scenery alone (every other renderer off).
std::optional<engine::Image> BackdropShot(const FrameCapture& frames, const char* file) {
  std::vector<engine::Renderer*> hidden;
  for (engine::Renderer* renderer : engine::Renderer::GetActiveRenderers())
    if (!dynamic_cast<engine::SkyGradientRenderer*>(renderer) && !dynamic_cast<engine::ParallaxLayerRenderer*>(renderer))
      hidden.push_back(renderer);
  for (engine::Renderer* renderer : hidden) renderer->SetEnabled(false);
  auto image = frames.Shot(file);
  for (engine::Renderer* renderer : hidden) renderer->SetEnabled(true);
  return image;
}

// The particle service the blasts spawn through, as the game's start-up provides it.
class BlastServices : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<foundation::IParticleSystemsManager> ParticleSystemsManager() override { return particles; }
  std::shared_ptr<foundation::IParticleSystemsManager> particles;
};

class BattleLookPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    context_ = engine::OffscreenContext::Create(whyNot);
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  }
  void TearDown() override {
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    engine::Texture::ClearCache();
    context_.reset();
  }

  // Blasts of the scene's shells spawn from here on.
  static void ProvideParticles() {
    auto services = std::make_shared<BlastServices>();
    services->particles = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    foundation::CachedServices::OverrideServicesContainer(services);
  }

  std::unique_ptr<engine::OffscreenContext> context_;
};

TEST_F(BattleLookPixelTest, TheWholeGroundIsFramedBetweenBarsUnderASkyThatReadsApartFromIt) {
  struct Case {
    const char* scheme;
    int width, height;
  };
  const Case cases[] = {
      {"green_meadow", 1280, 720},
      {"green_meadow", 1024, 768},
      {"winter_snow", 1280, 720},
      {"winter_snow", 1024, 768},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.scheme) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(name);
    DuelScene scene([&](TankDuel& duel) {
      duel.Ground()->colorScheme = std::string("terrain/colour_schemes/") + c.scheme + ".json";
    });
    terrain::BattleGround& ground = *scene.Duel().Ground();
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    const FrameCapture frames(*camera, c.width, c.height);
    auto image = frames.Shot(("battle_look_" + name + ".png").c_str());
    ASSERT_TRUE(image.has_value());

    // Bars above and below the framed ground (it is wider than either window), in the bar colour.
    const engine::PixelRect rect = camera->GetPixelRect(c.width, c.height);
    ASSERT_GT(rect.y, 10);
    const engine::Color32 bar = camera->GetLetterboxColor().ToColor32();
    for (int x : {5, c.width / 2, c.width - 5}) {
      EXPECT_EQ(image->GetPixel(x, 3), bar) << "no bar above at " << x;
      EXPECT_EQ(image->GetPixel(x, c.height - 4), bar) << "no bar below at " << x;
    }
    EXPECT_EQ(rect.width, c.width);

    // Both ends of the ground reach the edges of the picture.
    const engine::Vector4 frame = ground.FrameRect();
    for (float x : {frame.x + 0.5f, frame.x + frame.z - 0.5f}) {
      const engine::Vector2 p = frames.ToPixel({x, scene.Surface(x) - 3.0f});
      EXPECT_TRUE(p.x < 10.0f || p.x > static_cast<float>(c.width) - 10.0f) << "ground end " << x << " at " << p.x;
      EXPECT_NE(frames.Pixel(*image, {x, scene.Surface(x) - 3.0f}), bar);
    }

    // Above the ground and below it the colours differ clearly all along it (away from the tanks).
    const engine::Vector3 left = scene.Position(0), right = scene.Position(1);
    int columns = 0;
    for (float x = frame.x + 4.0f; x < frame.x + frame.z - 4.0f; x += 6.0f) {
      if (std::abs(x - left.x) < 4.0f || std::abs(x - right.x) < 4.0f) continue;
      const float surface = scene.Surface(x);
      const engine::Color32 above = frames.Pixel(*image, {x, surface + 4.0f});
      const engine::Color32 below = frames.Pixel(*image, {x, surface - 4.0f});
      EXPECT_GT(Diff(above, below), 90) << "sky and ground look alike at x " << x << ": " << int(above.r) << ","
                                        << int(above.g) << "," << int(above.b) << " over " << int(below.r) << ","
                                        << int(below.g) << "," << int(below.b);
      ++columns;
    }
    EXPECT_GT(columns, 10);
    // High up it is sky: blue over red.
    const engine::Color32 high = frames.Pixel(*image, {0.0f, frame.y + frame.w - 2.0f});
    EXPECT_GT(high.b, high.r + 20);
  }
}

TEST_F(BattleLookPixelTest, AShellsBlastLightsUpTheFrameAndLeavesABowlOpenToTheSky) {
  DuelScene scene;
  ProvideParticles();
  TankDuel& duel = scene.Duel();
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  const FrameCapture frames(*camera, 1280, 720);

  std::optional<engine::Vector2> blast;
  duel.Ground()->GetTerrainEvents().SubscribeOnExplosionCreated(
      [&blast](terrain::Explosion& explosion) { blast = explosion.WorldPosition(); });
  // The ground before the shot, every quarter unit.
  const engine::Vector4 frame = duel.Ground()->FrameRect();
  std::vector<float> ground;
  for (float x = frame.x; x <= frame.x + frame.z; x += 0.25f) ground.push_back(scene.Surface(x));
  auto surfaceBefore = [&](float x) {
    const auto i = static_cast<std::size_t>(std::clamp((x - frame.x) / 0.25f, 0.0f, float(ground.size() - 1)));
    return ground[i];
  };
  auto backdrop = BackdropShot(frames, "battle_look_backdrop.png");
  auto before = frames.Shot("battle_look_before_shot.png");
  ASSERT_TRUE(backdrop && before);

  // The frame just before the shell comes down, then a few frames into its blast.
  // Open ground short of the right tank (the rock slab stands before the left one).
  const float targetX = scene.Position(1).x - 12.0f;
  ASSERT_TRUE(duel.FireAt({targetX, scene.Surface(targetX)}));
  std::optional<engine::Image> landing;
  for (int i = 0; i < 900 && !blast; ++i) {
    if (!duel.Manager()->ActiveWeapons().empty()) {
      const engine::Vector3 p = duel.Manager()->ActiveWeapons()[0]->GetTransform().GetPosition();
      if (p.y < surfaceBefore(p.x) + 5.0f) landing = engine::Graphics::CaptureScreenshot(1280, 720);
    }
    engine::FrameLoop::StepFrames(1);
  }
  ASSERT_TRUE(blast.has_value()) << "the shell never exploded";
  ASSERT_TRUE(landing.has_value()) << "the shell was never seen coming down";
  engine::FrameLoop::StepFrames(3);
  auto blasting = frames.Shot("battle_look_blast.png");
  ASSERT_TRUE(blasting.has_value());
  landing->SavePng(std::filesystem::path(::testing::TempDir()) / "battle_look_landing.png");
  const float lit = MeanLuma(frames, *blasting, *blast, 2.5f), dark = MeanLuma(frames, *landing, *blast, 2.5f);
  EXPECT_GT(lit, dark + 25.0f) << "the blast frame is not brighter (" << lit << " against " << dark << ")";

  // Once the smoke has gone, the crater shows what stands behind the ground where it was.
  ASSERT_TRUE(scene.StepUntilLanded());
  engine::FrameLoop::StepFrames(240);
  auto after = frames.Shot("battle_look_crater.png");
  ASSERT_TRUE(after.has_value());
  const float floor = scene.Surface(blast->x);
  const float depth = surfaceBefore(blast->x) - floor;
  ASSERT_GT(depth, 0.8f) << "no crater under the blast at " << blast->x;
  const engine::Vector2 inBowl{blast->x, floor + 0.5f * depth};
  EXPECT_GT(Diff(frames.Pixel(*before, inBowl), frames.Pixel(*backdrop, inBowl)), 60) << "no ground there before";
  EXPECT_LT(Diff(frames.Pixel(*after, inBowl), frames.Pixel(*backdrop, inBowl)), 40) << "the bowl is not open";

  if (const char* file = std::getenv("QM_BATTLE_SHOT")) {
    // The other tank fires back across the crater: the README's picture is its shell's blast.
    const engine::Vector3 target = scene.Position(0);
    blast.reset();
    ASSERT_TRUE(duel.FireAt({target.x, target.y}));
    for (int i = 0; i < 900 && !blast; ++i) engine::FrameLoop::StepFrames(1);
    ASSERT_TRUE(blast.has_value());
    engine::FrameLoop::StepFrames(4);
    EXPECT_TRUE(engine::Graphics::SaveScreenshot(file, 1280, 720));
  }
}

}  // namespace
}  // namespace quillmoor::vehicles
