// The battle screen drawn over a real battle: the shipped common level (five tanks a side) started
// as the level manager starts it, "In_Game_Screen" shown over it with the settings the gameplay
// state fills, played until the left side's player action is up, then one frame read back. Needs
// OpenGL (the CTest entry "HudPixelTest.UnderXvfb" runs it under a virtual X server).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battle/flow/levels/level.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_layout.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/updater/updater_service.h"
#include "framework/assets/guid_mapper.h"
#include "teams/team_manager.h"
#include "ui/common/register_common_ui.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/inventory_variants.h"
#include "ui/hud/level_hud_settings.h"
#include "ui/hud/register_hud_components.h"
#include "ui/manager/ui_manager.h"

namespace quillmoor::ui::testing {
namespace {

class TwoOfEachBooster final : public meta::IBoostersProgressService {
 public:
  int GetCount(const std::string&) const override { return 2; }
  void Add(const std::string&, int) override {}
  void Take(const std::string&, int) override {}
};

constexpr int kWidth = 960, kHeight = 540;

class HudPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    context_ = engine::OffscreenContext::Create(whyNot);
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(kWidth, kHeight);
    engine::FrameLoop::ResetAccumulator();
    level::RegisterLevelComponents();
    engine::RegisterUiComponents();
    RegisterUiManagerComponents();
    RegisterCommonUiComponents();
    RegisterHudComponents();
    flow::RegisterTutorialUiComponents();
    engine::ClearUiLayoutCache();
    engine::SceneManager::LoadScene("levels/common_level", engine::LoadSceneMode::Single);
    auto object = engine::GameObject::Find("Level");
    ASSERT_TRUE(object);
    level_ = object->GetComponent<level::CommonLevel>();
    ASSERT_TRUE(level_);
    level_->Initialize(std::make_shared<level::CommonLevelInitData>());
  }
  void TearDown() override {
    if (hook_ != 0) engine::FrameLoop::RemoveHook(hook_);
    if (screen_) {
      screen_->Hide({}, {});
      screen_->Deinitialize();
      engine::DestroyImmediate(screen_->GetGameObject());
      screen_.reset();
    }
    if (level_) level_->Deinitialize();
    level_.reset();
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::ClearTemplateCache();
    engine::Texture::ClearCache();
    context_.reset();
  }

  std::unique_ptr<engine::OffscreenContext> context_;
  std::shared_ptr<level::CommonLevel> level_;
  std::shared_ptr<InGameScreen> screen_;
  int hook_ = 0;
};

struct PixelRect {
  int x0, y0, x1, y1;  // image pixels, top-left origin, max out
  int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
  int CentreX() const { return (x0 + x1) / 2; }
};

// Where a screen-space element lands in the image.
PixelRect PixelsOf(const engine::RectTransform& rect) {
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  auto& root = rect.GetComponentInParent<engine::Canvas>()->GetRootCanvas();
  const float scale = root.GetScaleFactor();
  const engine::Vector2 size = root.GetScreenSize();
  auto toImage = [&](engine::Vector3 world) {
    const engine::Vector3 local = root.GetTransform().InverseTransformPoint(world);
    return engine::Vector2{local.x * scale + size.x * 0.5f, static_cast<float>(kHeight) - (local.y * scale + size.y * 0.5f)};
  };
  const engine::Vector2 bottomLeft = toImage(corners[0]), topRight = toImage(corners[2]);
  return {std::clamp(static_cast<int>(bottomLeft.x), 0, kWidth), std::clamp(static_cast<int>(topRight.y), 0, kHeight),
          std::clamp(static_cast<int>(topRight.x), 0, kWidth), std::clamp(static_cast<int>(bottomLeft.y), 0, kHeight)};
}

PixelRect PixelsOf(engine::GameObject& object) { return PixelsOf(*object.GetComponent<engine::RectTransform>()); }

int Count(const engine::Image& image, const PixelRect& r, const std::function<bool(const engine::Color32&)>& match) {
  int count = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (match(image.GetPixel(x, y))) ++count;
  return count;
}

// Within `tolerance` (sum over the channels) of an authored colour.
std::function<bool(const engine::Color32&)> Near(engine::Color colour, int tolerance = 45) {
  const int r = static_cast<int>(colour.r * 255), g = static_cast<int>(colour.g * 255), b = static_cast<int>(colour.b * 255);
  return [=](const engine::Color32& c) { return std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b) <= tolerance; };
}

engine::GameObject& Find(InGameScreen& screen, const std::string& path) {
  auto* found = screen.GetTransform().Find(path);
  if (found == nullptr) throw std::runtime_error("no '" + path + "' on the battle screen");
  return found->GetGameObject();
}

engine::Color ColourOf(engine::GameObject& object) { return object.GetComponent<engine::UiImage>()->GetColor(); }

TEST_F(HudPixelTest, TheBattleShowsBarsWindWeaponBarControlsBoostersPortraitsAndTheAimReadOut) {
  // A windy battle, so the wind shows.
  level_->GetWindPowerCalculator()->SetWind(true, -42.0f);
  auto settings = MakeInGameScreenSettings(*level_, settings::GameMode::Common, settings::LevelType::Common);
  // The game's updater, as the start-up runs it every frame.
  auto updater = std::make_shared<foundation::UpdaterService>();
  hook_ = engine::FrameLoop::AddHook(engine::FramePhase::Update, 0,
                                              [updater] { updater->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime())); });
  settings->Updater = updater;
  settings->AimOverlaySettings.Updater = updater;
  settings->BoostersSettings =
      std::make_shared<ScreenBoostersSettings>(level_->BoosterEvents(), std::make_shared<TwoOfEachBooster>());
  auto object = engine::Instantiate(*engine::LoadUiLayout("in_game_screen"));
  screen_ = object->GetComponent<InGameScreen>();
  screen_->Initialize("In_Game_Screen", settings);
  screen_->Show({}, {});
  for (int frame = 0; frame < 60 * 30 && screen_->ActiveInventory() == nullptr; ++frame)
    engine::FrameLoop::StepFrames(1);
  ASSERT_NE(screen_->ActiveInventory(), nullptr) << "the player's action never began";
  // The turn start rolled its own wind (a level's is small); show a two-figure strength, 2.1 × 20.
  level_->GetWindPowerCalculator()->SetWind(true, -2.1f);
  ASSERT_NE(screen_->GetWindPowerView(), nullptr);
  screen_->GetWindPowerView()->UpdateView();
  EXPECT_EQ(screen_->GetWindPowerView()->Text(), "42");
  engine::FrameLoop::StepFrames(60);

  engine::FrameLoop::RemoveHook(hook_);
  hook_ = 0;
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  image->SavePng(std::filesystem::path(::testing::TempDir()) / "hud_over_battle.png");
  auto& shot = *image;
  InGameScreen& screen = *screen_;

  // Both health bars: their lit segments, full at the start.
  for (const char* bar : {"LeftHealth/Bar", "RightHealth/Bar"}) {
    const PixelRect r = PixelsOf(Find(screen, bar));
    const int lit = Count(shot, r, [](const engine::Color32& c) { return c.g > 150 && c.g > c.r + 50 && c.g > c.b + 50; });
    EXPECT_GT(lit, r.Area() / 5) << bar << ": no lit segments";
  }
  // An HP bar over every tank, in its side's colour.
  {
    auto* layer = screen.GetHpInfoOverlayLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Overlays().size(), 10u);
    const PixelRect all{0, 0, kWidth, kHeight};
    for (const auto& team : layer->PresentationSettings().front().teamSettings)
      EXPECT_GT(Count(shot, all, Near(team.hpBarColor, 30)), 5 * 20) << "no HP bars of side " << static_cast<int>(team.team);
  }
  // The wind: its back plate with the strength written on it.
  {
    auto& wind = Find(screen, "Wind/View");
    ASSERT_TRUE(wind.IsActiveInHierarchy());
    const PixelRect r = PixelsOf(wind);
    EXPECT_GT(Count(shot, r, [](const engine::Color32& c) { return c.r + c.g + c.b < 250; }), r.Area() / 3)
        << "no wind plate";
    EXPECT_GT(Count(shot, r, [](const engine::Color32& c) { return c.r > 220 && c.g > 220 && c.b > 220; }), 20)
        << "no wind strength written";
  }
  // The weapon bar: the fire button and a weapon cell with its icon (not a blank tile).
  {
    BaseInventoryController& bar = *screen.ActiveInventory();
    auto* fire = bar.ShootButton();
    ASSERT_NE(fire, nullptr);
    const PixelRect fireRect = PixelsOf(fire->GetGameObject());
    EXPECT_GT(Count(shot, fireRect, Near(ColourOf(fire->GetGameObject()))), fireRect.Area() / 3) << "no fire button";
    // The static bar shows its selected weapon's button; the cooldown bar its row of cells.
    engine::GameObject* icon = nullptr;
    if (auto* staticBar = dynamic_cast<StaticInventoryController*>(&bar))
      icon = &staticBar->WeaponIconImage()->GetGameObject();
    else if (!bar.CreatedCurrentCells().empty())
      icon = &bar.CreatedCurrentCells().front()->GetTransform().Find("Icon")->GetGameObject();
    ASSERT_NE(icon, nullptr);
    const PixelRect iconRect = PixelsOf(*icon);
    const engine::Color plate = ColourOf(icon->GetTransform().GetParent()->GetGameObject());
    const auto white = Near(engine::Color::White(), 60), onPlate = Near(plate, 60);
    const int drawn = Count(shot, iconRect, [&](const engine::Color32& c) { return !white(c) && !onPlate(c); });
    EXPECT_GT(drawn, iconRect.Area() / 10) << "the weapon's icon is not drawn";
    EXPECT_LT(Count(shot, iconRect, white), iconRect.Area() / 4) << "the cell shows a blank tile";
  }
  // The move joystick's and the aim stick's knobs, the three booster buttons.
  for (const char* element : {"Controls/MoveStick/Joystick/Knob", "Controls/AimStick/Knob", "Boosters/Heal",
                              "Boosters/Protect", "Boosters/Damage"}) {
    auto& object = Find(screen, element);
    const PixelRect r = PixelsOf(object);
    EXPECT_GT(Count(shot, r, Near(ColourOf(object))), r.Area() / 3) << element << " does not show";
  }
  // Both commander portraits: a drawn face inside each frame, not the bare frame.
  for (const char* portrait : {"PlayerPortrait", "EnemyPortrait"}) {
    const PixelRect r = PixelsOf(Find(screen, portrait));
    const int face = Count(shot, r, [](const engine::Color32& c) { return c.r > 200 && c.g > 140 && c.b < 170 && c.r > c.b + 50; });
    EXPECT_GT(face, r.Area() / 20) << portrait << ": no face drawn";
  }
  // The aim read-out: by the acting tank, above it, its angle readable (drawn over the boosters).
  {
    auto& readOut = *screen.GetAimInfoOverlay();
    const PixelRect r = PixelsOf(readOut.GetGameObject());
    const engine::Vector3 tank = level_->GetTeamManager()->ActingVehicleEntity()->Controller()->GetTransform().GetPosition();
    const engine::Vector2 tankScreen = level_->MainCamera()->WorldToScreenPoint(tank, kWidth, kHeight);
    EXPECT_LT(std::abs(r.CentreX() - static_cast<int>(tankScreen.x)), kWidth / 6) << "the read-out is not by the tank";
    EXPECT_LT(r.y1, kHeight - static_cast<int>(tankScreen.y)) << "the read-out is not above the tank";
    auto& angle = Find(screen, "AimInfo/Angle");
    const engine::Color angleColour = angle.GetComponent<engine::Text>()->GetColor();
    EXPECT_GT(Count(shot, r, Near(angleColour, 60)), 15) << "the angle cannot be read";
  }
}

}  // namespace
}  // namespace quillmoor::ui::testing
