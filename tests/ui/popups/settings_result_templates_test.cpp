// The shipped settings, message and result screen templates: the settings popup shows each saved
// switch's mark, flips it on a press and hands the new value on, hides the terms link without a
// privacy manager, and closes by its button or the back key; the message popup shows its text; a
// result screen offers the doubling video only while the offer stands, once per showing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/ui/canvas.h"
#include "ui/popups/reward_popups.h"
#include "engine/core/frame_loop.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_layout.h"
#include "ui/common/register_common_ui.h"
#include "ui/manager/ui_manager.h"
#include "ui/popups/common_popup.h"
#include "ui/popups/main_settings_popup.h"
#include "ui/popups/prematch_screen.h"
#include "ui/popups/register_popups.h"
#include "ui/popups/result_screens.h"

namespace quillmoor::ui {
namespace {

class SettingsResultTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearUiLayoutCache();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimatorComponents();
    RegisterUiManagerComponents();
    RegisterCommonUiComponents();
    RegisterPopupComponents();
  }
  void TearDown() override {
    objects_.clear();
    engine::SceneManager::Reset();
  }
  template <class TItem>
  TItem& Show(const std::string& layout, const std::shared_ptr<IUiItemSettings>& settings) {
    auto original = engine::LoadUiLayout(layout);
    objects_.push_back(engine::Instantiate(*original));
    auto item = objects_.back()->GetComponent<TItem>();
    EXPECT_NE(item, nullptr) << layout;
    item->Initialize(layout, settings);
    item->Show({}, {});
    engine::FrameLoop::StepFrames(30);
    return *item;
  }
  bool Active(const std::string& path) const {
    auto* found = objects_.back()->GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found != nullptr && found->GetGameObject().IsActiveInHierarchy();
  }
  std::vector<std::shared_ptr<engine::GameObject>> objects_;
};

TEST_F(SettingsResultTemplatesTest, TheSettingsPopupShowsFlipsAndHandsOnEachSwitch) {
  using Switch = MainSettingsPopup::Switch;
  std::vector<std::string> calls;
  auto settings = std::make_shared<MainSettingsPopupSettings>();
  settings->IsMusicEnabled = false;
  settings->OnVibrationSwitched = [&](bool on) { calls.push_back(std::string("vibration ") + (on ? "on" : "off")); };
  settings->OnMusicSwitched = [&](bool on) { calls.push_back(std::string("music ") + (on ? "on" : "off")); };
  settings->OnSoundSwitched = [&](bool on) { calls.push_back(std::string("sound ") + (on ? "on" : "off")); };
  settings->OnPrivacyClicked = [&] { calls.push_back("privacy"); };
  settings->OnCloseRequested = [&] { calls.push_back("close"); };
  auto& popup = Show<MainSettingsPopup>("main_settings_popup", settings);
  EXPECT_TRUE(Active("Panel/VibrationButton/On"));
  EXPECT_FALSE(Active("Panel/VibrationButton/Off"));
  EXPECT_FALSE(Active("Panel/MusicButton/On"));
  EXPECT_TRUE(Active("Panel/MusicButton/Off"));
  EXPECT_TRUE(Active("Panel/PrivacyButton"));
  for (auto which : {Switch::Music, Switch::Sound, Switch::Vibration}) {
    ASSERT_NE(popup.GetSwitchButton(which), nullptr);
    popup.GetSwitchButton(which)->Click();
  }
  popup.GetSwitchButton(Switch::Music)->Click();
  EXPECT_FALSE(popup.IsOn(Switch::Music));
  EXPECT_FALSE(Active("Panel/SoundButton/On"));
  EXPECT_TRUE(Active("Panel/SoundButton/Off"));
  popup.GetPrivacyButton()->Click();
  popup.GetCloseButton()->Click();
  popup.HandleHardwareBackButtonClicked();
  EXPECT_EQ(calls, (std::vector<std::string>{"music on", "sound off", "vibration off", "music off", "privacy", "close",
                                             "close"}));

  settings->IsPrivacyButtonAvailable = false;
  Show<MainSettingsPopup>("main_settings_popup", settings);
  EXPECT_FALSE(Active("Panel/PrivacyButton"));
}

TEST_F(SettingsResultTemplatesTest, TheMessagePopupShowsItsTextAndItsButtonCloses) {
  int closes = 0;
  auto settings = std::make_shared<CommonPopupSettings>();
  settings->Message = "The terms page could not be opened.";
  settings->OnCloseRequested = [&] { ++closes; };
  auto& popup = Show<CommonPopup>("message_popup", settings);
  auto* message = objects_.back()->GetTransform().Find("Panel/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetGameObject().GetComponent<engine::Text>()->GetText(), settings->Message);
  ASSERT_NE(popup.GetCloseButton(), nullptr);
  popup.GetCloseButton()->Click();
  EXPECT_EQ(closes, 1);
}

TEST_F(SettingsResultTemplatesTest, AResultScreenOffersTheDoublingVideoWhileItStandsOncePerShowing) {
  for (const std::string layout : {"result_screen_win", "result_screen_lose", "result_screen_draw"}) {
    for (const bool available : {true, false}) {
      SCOPED_TRACE(layout + (available ? " offered" : " not offered"));
      int requests = 0;
      auto settings = std::make_shared<WinResultScreenSettings>();
      settings->IsDoublingAvailable = [available] { return available; };
      settings->OnDoublingRequested = [&] { ++requests; };
      auto& screen = Show<ResultScreen>(layout, settings);
      ASSERT_NE(screen.GetDoublingButton(), nullptr);
      EXPECT_EQ(Active("DoublingButton"), available);
      if (!available) continue;
      screen.GetDoublingButton()->Click();
      screen.GetDoublingButton()->Click();
      EXPECT_EQ(requests, 1);
      EXPECT_FALSE(Active("DoublingButton"));
    }
  }
  // No offer at all: a battle that earned no medals.
  auto& screen = Show<ResultScreen>("result_screen_win", std::make_shared<WinResultScreenSettings>());
  (void)screen;
  EXPECT_FALSE(Active("DoublingButton"));
}

TEST_F(SettingsResultTemplatesTest, BothPrematchScreensListEachSideAndTellTheirShowWhileTheBackKeyDoesNothing) {
  for (const std::string layout : {"prematch_screen_common", "prematch_screen_random_insanity"}) {
    SCOPED_TRACE(layout);
    int shown = 0;
    auto settings = std::make_shared<PrematchScreenSettings>();
    settings->ActingLines = {"bruno  120"};
    settings->OpponentLines = {"vask  90", "mole  80"};
    settings->OnShown = [&] { ++shown; };
    auto& screen = Show<PrematchScreen>(layout, settings);
    EXPECT_EQ(screen.ActingText(), "bruno  120");
    EXPECT_EQ(screen.OpponentText(), "vask  90\nmole  80");
    EXPECT_EQ(shown, 1);
    screen.HandleHardwareBackButtonClicked();
    EXPECT_TRUE(objects_.back()->IsActiveInHierarchy());
  }
}

// A won battle's rewards as the player sees them (needs OpenGL: the CTest entry
// "RewardPopupPixelTest.UnderXvfb" runs it under a virtual X server): the cream reward panel with
// its title and lines over the win screen, which shows dimmed around it, its continue button too.
TEST_F(SettingsResultTemplatesTest, RewardPopupPixelTest) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  auto camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->SetBackgroundColor({0.9f, 0.9f, 0.9f, 1.0f});
  auto win = std::make_shared<WinResultScreenSettings>();
  Show<ResultScreen>("result_screen_win", win);
  auto rewards = std::make_shared<RewardPopupViewSettings>();
  rewards->Title = "Battle rewards";
  rewards->Lines = {"Medals +12", "Coins +100", "Tournament points +5"};
  Show<RewardPopup>("multiple_reward_popup", rewards);
  // Above the screen, as the UI manager stacks a later item; its own canvases keep their order.
  for (const auto& canvas : objects_.back()->GetComponentsInChildren<engine::Canvas>(true))
    canvas->SetSortingOrder(canvas->GetSortingOrder() + 10);
  engine::FrameLoop::StepFrames(2);
  constexpr int kWidth = 270, kHeight = 480;
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "reward_popup.png");
  // The panel: 900 × 900 of 1080 × 1920 in the middle, a quarter of that here.
  const int x0 = 135 - 112, x1 = 135 + 112, y0 = 240 - 112, y1 = 240 + 112;
  int cream = 0, ink = 0, title = 0;
  for (int y = y0 + 4; y < y1 - 4; ++y)
    for (int x = x0 + 4; x < x1 - 4; ++x) {
      const auto c = image->GetPixel(x, y);
      if (c.r > 220 && c.g > 210 && c.b > 180) ++cream;
      // The lines' dark ink in their band, the title's brown above them.
      if (y > 240 - 62 && y < 240 + 62 && c.r < 110 && c.g < 100 && c.b < 90) ++ink;
      if (y < 240 - 62 && c.r > 100 && c.r < 190 && c.g < 120 && c.b < 80) ++title;
    }
  EXPECT_GT(cream, (x1 - x0) * (y1 - y0) / 2) << "no reward panel";
  EXPECT_GT(ink, 60) << "no reward lines";
  EXPECT_GT(title, 20) << "no title";
  // Outside the panel the win screen's green, dimmed by the popup's shade.
  const auto behind = image->GetPixel(6, 40);
  EXPECT_GT(behind.g, behind.r) << "the win screen is not behind the popup";
  EXPECT_LT(behind.g, 140) << "the win screen is not dimmed";
  // The continue button below the panel, dimmed orange.
  const auto proceed = image->GetPixel(160, 366);
  EXPECT_GT(proceed.r, proceed.b + 30) << "no continue button under the popup";
}

}  // namespace
}  // namespace quillmoor::ui
