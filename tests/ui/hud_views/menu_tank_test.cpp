// The menu tank model from the content's loader: its states, a tap during a shot restarting the
// shot, reset, and the menu_tank scene's four models (headless; its screenshot needs OpenGL: the
// CTest entry "MenuTankPixelTest.UnderXvfb" runs it under a virtual X server).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "device/haptics/taptic_service.h"
#include "device/sound/sound_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/ui_skins.h"
#include "ui/hud_views/ui_tap_relay.h"

namespace quillmoor::ui::testing {
namespace {

class MenuTankTest : public HudViewsTest {
 protected:
  void SetUp() override {
    HudViewsTest::SetUp();
    ProvideParticles();
    loader_ = engine::InstantiateTemplate("ui/hud_views/menu_tank_loader", &screen_->GetTransform())
                  ->GetComponent<UiTankLoader>();
  }
  void TearDown() override {
    loader_->Deinitialize();
    HudViewsTest::TearDown();
  }
  static int Count(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / weapons::testing::kStep) + 2); }

  std::shared_ptr<UiTankLoader> loader_;
};

TEST_F(MenuTankTest, ATapDuringTheShotRestartsItAndTheShotEndsInIdle) {
  int shots = 0;
  loader_->Initialize("bruno_default", [&] { ++shots; });
  auto controller = loader_->CurrentController();
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->Flow()->CurrentState(), "entry_state");
  auto relay = controller->Skin()->ShootEventTrigger()->GetComponent<UiTapRelay>();
  ASSERT_TRUE(relay);
  EXPECT_EQ(relay->Count(), 1u);
  relay->Click();
  EXPECT_EQ(controller->Flow()->CurrentState(), "shoot_state");
  Seconds(0.2);
  relay->Click();
  EXPECT_EQ(controller->Flow()->CurrentState(), "shoot_state");
  EXPECT_EQ(shots, 2);
  const auto& journal = controller->Skin()->Journal();
  EXPECT_EQ(Count(journal, "shoot:shoot"), 2) << "the second tap plays the shot again";
  EXPECT_EQ(Count(journal, "stop:Shoot_Effect"), 1);
  EXPECT_EQ(Count(journal, "spawn:Shoot_Effect"), 2);
  // Half a second later the first shot would have ended; the restarted one still runs.
  Seconds(0.45);
  EXPECT_EQ(controller->Flow()->CurrentState(), "shoot_state");
  Seconds(0.3);
  EXPECT_EQ(controller->Flow()->CurrentState(), "idle_state");
  // Once passing through idle at the second tap, once after the shot.
  EXPECT_EQ(Count(journal, "sound:Idle_Sound"), 2);
  controller->ResetTank();
  EXPECT_EQ(controller->Flow()->CurrentState(), "entry_state");
  EXPECT_THROW(loader_->Initialize("no_such_skin"), UiTankException);
}

// The model's sounds through a real sound manager and its shot's pulse through the haptics
// service: background from the start, the shot and the idle hum after it, all gone at reset.
TEST_F(MenuTankTest, TheModelPlaysItsSoundsAndTheShotsPulse) {
  device::SoundManager sounds;
  device::TapticService taptic(device::TapticServiceSettings::Load());
  taptic.SetTapticEnabled(true);
  engine::Haptics::ClearRecorded();
  const auto playing = [&] {
    std::vector<std::string> clips;
    for (const auto& wrapper : sounds.GetActiveSounds())
      if (wrapper->IsValid() && !wrapper->IsDone()) clips.push_back(wrapper->GetConfig()->GetAssetName());
    std::sort(clips.begin(), clips.end());
    return clips;
  };
  loader_->Initialize("bruno_default", &sounds);
  auto controller = loader_->CurrentController();
  ASSERT_TRUE(controller);
  ASSERT_NE(controller->Skin()->Taptic(), nullptr);
  controller->Skin()->Taptic()->Service = &taptic;
  EXPECT_EQ(playing(), (std::vector<std::string>{"menu_tank_background"}));
  // Past the haptics' spacing from the clock's start.
  Seconds(0.2);
  controller->RequestShoot();
  EXPECT_EQ(playing(), (std::vector<std::string>{"menu_tank_background", "menu_tank_shot"}));
  ASSERT_FALSE(engine::Haptics::GetRecorded().empty());
  EXPECT_EQ(engine::Haptics::GetRecorded().back().id, "weapon_shot");
  EXPECT_EQ(engine::Haptics::GetRecorded().back().pattern, "MediumImpact");
  Seconds(1.0);
  ASSERT_EQ(controller->Flow()->CurrentState(), "idle_state");
  EXPECT_EQ(playing(), (std::vector<std::string>{"menu_tank_background", "menu_tank_idle"}));
  controller->ResetTank();
  sounds.CustomUpdate();
  EXPECT_TRUE(playing().empty());

  // Switched-off sounds: the model stays silent, the pulse still comes.
  loader_->Deinitialize();
  engine::Haptics::ClearRecorded();
  auto silent = engine::InstantiateTemplate("ui/hud_views/menu_tank_loader", &screen_->GetTransform())
                    ->GetComponent<UiTankLoader>();
  silent->SetSoundsEnabled(false);
  silent->Initialize("bruno_default", &sounds);
  silent->CurrentController()->Skin()->Taptic()->Service = &taptic;
  sounds.CustomUpdate();
  EXPECT_TRUE(playing().empty());
  Seconds(0.2);
  silent->CurrentController()->RequestShoot();
  EXPECT_EQ(engine::Haptics::GetRecorded().size(), 1u);
  silent->Deinitialize();
}

TEST_F(MenuTankTest, ATapReachesTheModelThroughItsTapArea) {
  loader_->Initialize("goliath_default");
  auto controller = loader_->CurrentController();
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(controller->TryTap({5.0f, 5.0f}));
  EXPECT_EQ(controller->Flow()->CurrentState(), "entry_state");
  // The middle of the tap area (a canvas point is its screen point less the half screen here).
  engine::Vector3 corners[4];
  controller->ShootRect()->GetWorldCorners(corners);
  const engine::Vector2 middle{(corners[0].x + corners[2].x) * 0.5f + 640.0f, (corners[0].y + corners[2].y) * 0.5f + 360.0f};
  EXPECT_TRUE(controller->TryTap(middle));
  EXPECT_EQ(controller->Flow()->CurrentState(), "shoot_state");
}

class MenuTankSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterHudViewComponents();
    ProvideParticles();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::Input::SetScreenSize(1280, 800);
    engine::SceneManager::LoadScene("menu_tank", engine::LoadSceneMode::Single);
    engine::FrameLoop::StepFrames(2);
  }
  void TearDown() override {
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::Texture::ClearCache();
  }
};

TEST_F(MenuTankSceneTest, TheSceneShowsTheFourGarageTanks) {
  std::vector<std::shared_ptr<UiTankLoader>> loaders;
  for (const char* cell : {"Cell 0", "Cell 1", "Cell 2", "Cell 3"}) {
    auto root = engine::GameObject::Find("Menu Tanks");
    ASSERT_TRUE(root);
    auto* loader = root->GetTransform().Find(std::string(cell) + "/Loader");
    ASSERT_NE(loader, nullptr) << cell;
    loaders.push_back(loader->GetGameObject().GetComponent<UiTankLoader>());
  }
  std::vector<std::string> skeletons;
  for (const auto& loader : loaders) {
    ASSERT_TRUE(loader->CurrentController());
    auto tank = std::dynamic_pointer_cast<TankUiSkin>(loader->CurrentController()->Skin());
    ASSERT_TRUE(tank);
    skeletons.push_back(tank->Animation()->Skeleton()->GetSkeletonData()->GetName());
    EXPECT_EQ(loader->CurrentController()->Flow()->CurrentState(), "entry_state");
  }
  EXPECT_EQ(skeletons, (std::vector<std::string>{"tank_vask", "tank_stinger", "tank_bruno", "tank_goliath"}));
}

// The four models as the window shows them: each cell's tank drawn over its panel.
TEST_F(MenuTankSceneTest, MenuTankPixelTest) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  engine::SceneManager::Reset();
  engine::SceneManager::LoadScene("menu_tank", engine::LoadSceneMode::Single);
  engine::FrameLoop::StepFrames(3);
  constexpr int kWidth = 1280, kHeight = 800;
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "menu_tank.png");
  // Each cell: its panel's colour at a corner, something else (the tank) above its middle.
  const int centres[4][2] = {{340, 600}, {940, 600}, {340, 200}, {940, 200}};
  for (const auto& centre : centres) {
    const auto panel = image->GetPixel(centre[0] - 260, centre[1] + 160);
    EXPECT_NEAR(panel.r, 41, 12) << "no panel at " << centre[0] << "," << centre[1];
    int differing = 0;
    for (int dx = -120; dx <= 120; dx += 8)
      for (int dy = -40; dy <= 60; dy += 8) {
        const auto pixel = image->GetPixel(centre[0] + dx, centre[1] + dy);
        if (std::abs(pixel.r - panel.r) + std::abs(pixel.g - panel.g) + std::abs(pixel.b - panel.b) > 60) ++differing;
      }
    EXPECT_GT(differing, 20) << "no tank drawn in the cell at " << centre[0] << "," << centre[1];
  }
  engine::SceneManager::Reset();
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::ui::testing
