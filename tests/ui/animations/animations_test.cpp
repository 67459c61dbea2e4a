/*
 * Checks the bounce and fade animations by stepping the frame loop by hand and reading back scales
 * and colours. The base fixture resets the engine's static state (scenes, clock, tweens), and the
 * derived ones build a small object tree on top of it. A test then starts an animation, advances a
 * number of frames and looks at the object between frames. Because time moves only through those
 * steps, the midway and end states are the same on every run. Settings parsing is tested
 * separately, straight from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register_ui_components.h"
#include "ui/animations/graphics_fade_controller.h"
#include "ui/animations/object_bouncer.h"

namespace quillmoor::ui {
namespace {

class AnimationsTest : public ::testing::Test {
 protected:
  // Scenes, time and tweens are static and shared by the tests of one process, so leftovers from
  // an earlier test would change tween counts and timings here. Derived fixtures call this first,
  // before they create objects.
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Tweens::KillAll();
    engine::RegisterUiComponents();
    RegisterAnimationComponents();
  }
  // Tweens are killed before the scene goes, so that none is still running against an object that
  // the reset removes.
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }
  // One frame is 1/60 s, so 6 frames make 0.1 s and 30 frames make 0.5 s. The tests choose their
  // counts a little beyond or short of a duration, to stay clear of the exact boundary.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  }
};

TEST_F(AnimationsTest, BounceSettingsReadFromJsonWithClampedTimes) {
  auto bounce = nlohmann::json{
      {"bouncedDownScale", 0.8},
      {"timeToBounce", 0.2},
      {"bounceDown", true},
      {"easingFunctionType",
       "InOutSine"}}.get<BounceAnimationSettings>();
  EXPECT_FLOAT_EQ(bounce.BouncedDownScale, 0.8f);
  // The JSON has no up scale, so 1.1 is the default that survives parsing.
  EXPECT_FLOAT_EQ(bounce.BouncedUpScale, 1.1f);
  EXPECT_TRUE(bounce.BounceDown);
  EXPECT_EQ(bounce.EasingFunctionType, engine::Ease::InOutSine);
  EXPECT_THROW(nlohmann::json({{"easingFunctionType", "Wobbly"}}).get<BounceAnimationSettings>(),
               std::invalid_argument);

  // Covers the limits of the nested settings: a delay of -1 is raised to 0 and a time of 250 is
  // cut to 100. A two-number vector gets z = 0, while the single number further down is refused
  // with an exception.
  auto fly = nlohmann::json::parse(R"({"positionSettings": {"isUniform": true, "start": [1, 2], "target": [3, 4, 5],
      "delay": -1, "time": 250}, "colorSettings": {"startColor": [1, 0, 0, 0.5], "time": 0.4}})")
                 .get<DynamicAnimationSettings>();
  EXPECT_TRUE(fly.PositionSettings.IsUniform);
  EXPECT_EQ(fly.PositionSettings.Start, engine::Vector3(1, 2, 0));
  EXPECT_EQ(fly.PositionSettings.Target, engine::Vector3(3, 4, 5));
  EXPECT_FLOAT_EQ(fly.PositionSettings.Delay, 0.0f);
  EXPECT_FLOAT_EQ(fly.PositionSettings.Time, 100.0f);
  EXPECT_EQ(fly.ColorSettings.StartColor, engine::Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(fly.ColorSettings.Time, 0.4f);
  EXPECT_THROW(nlohmann::json::parse(R"({"scalingSettings": {"start": [1]}})").get<DynamicAnimationSettings>(),
               std::invalid_argument);
}

class BouncerTest : public AnimationsTest {
 protected:
  // The object rests at scale 2, between the down scale of 1 and the up scale of 3, so the
  // direction of a bounce shows in whether x is above or below 2. Initialize is left to the tests,
  // because one of them needs a bounce without it.
  void SetUp() override {
    AnimationsTest::SetUp();
    icon = engine::GameObject::Create("Icon");
    icon->GetTransform().SetLocalScale({2, 2, 2});
    bouncer = icon->AddComponent<ObjectBouncer>();
    BounceAnimationSettings settings;
    settings.BouncedUpScale = 3.0f;
    settings.BouncedDownScale = 1.0f;
    settings.TimeToBounce = 0.1f;
    settings.EasingFunctionType = engine::Ease::Linear;
    bouncer->SetSettings(settings);
    bouncer->SetTransformToBounce(icon);
  }
  engine::Vector3 Scale() const { return icon->GetTransform().GetLocalScale(); }

  std::shared_ptr<engine::GameObject> icon;
  std::shared_ptr<ObjectBouncer> bouncer;
};

TEST_F(BouncerTest, BounceGrowsAndReturnsToTheStartScale) {
  bouncer->Initialize();
  bouncer->Bounce();
  // Seven frames are about 0.117 s, more than the 0.1 s of TimeToBounce, and the scale is still
  // above 2. That time therefore covers one half of the bounce, not the way out and back.
  Frames(7);  // past the first half
  EXPECT_GT(Scale().x, 2.0f);
  Frames(10);
  EXPECT_EQ(Scale(), engine::Vector3(2, 2, 2));
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const void*>(bouncer.get())));
}

// Each new bounce starts 0.05 s into the previous one, while the object is still growing. If a
// bounce took the current scale as its resting scale, the error would add up over the five rounds
// and the final scale would not be exactly 2.
TEST_F(BouncerTest, SecondBounceCompletesTheFirstAndNeverDrifts) {
  bouncer->Initialize();
  for (int i = 0; i < 5; ++i) {
    bouncer->Bounce();
    Frames(3);
  }
  bouncer->Bounce();
  // The earlier bounces were completed rather than stacked, so just the newest tween is left.
  EXPECT_EQ(engine::Tweens::ActiveCount(), 1);
  Frames(20);
  EXPECT_EQ(Scale(), engine::Vector3(2, 2, 2));
}

// The bounce scales are absolute values, not factors: a down scale of 1 brings the object below
// its scale of 2, which multiplying by 1 could not do. Deinitialize leaves the object at the scale
// it had reached, neither finishing the bounce nor restoring the start.
TEST_F(BouncerTest, DownBounceAndDeinitializeStopsWhereItIs) {
  auto settings = bouncer->Settings();
  settings.BounceDown = true;
  bouncer->SetSettings(settings);
  bouncer->Initialize();
  bouncer->Bounce();
  Frames(4);
  const float midway = Scale().x;
  EXPECT_LT(midway, 2.0f);
  bouncer->Deinitialize();
  Frames(20);
  EXPECT_FLOAT_EQ(Scale().x, midway);
}

// Initialize is what records the scale a bounce returns to. Without that call the return value is
// still zero, so the object shrinks to nothing, and callers must initialize first.
TEST_F(BouncerTest, BounceBeforeInitializeEndsAtZeroScale) {
  bouncer->Bounce();
  Frames(20);
  EXPECT_EQ(Scale(), engine::Vector3(0, 0, 0));
}

class FadeControllerTest : public AnimationsTest {
 protected:
  void SetUp() override {
    AnimationsTest::SetUp();
    root = engine::GameObject::Create("Root");
    image = root->AddComponent<engine::UiImage>();
    image->SetColor({1, 0, 0, 0.2f});
    auto child = engine::GameObject::Create("Label", &root->GetTransform());
    text = child->AddComponent<engine::Text>();
    child->SetActive(false);
    // Added last on purpose of order: the controller collects its graphics when it is created, so
    // the image and the inactive label have to exist by now. Its starting alpha of 1 also replaces
    // the image's 0.2 at this point.
    controller = root->AddComponent<GraphicsFadeController>();
  }
  std::shared_ptr<engine::GameObject> root;
  std::shared_ptr<engine::UiImage> image;
  std::shared_ptr<engine::Text> text;
  std::shared_ptr<GraphicsFadeController> controller;
};

TEST_F(FadeControllerTest, ListsOwnAndInactiveGraphicsAndReplacesTheirAlpha) {
  ASSERT_EQ(controller->Graphics().size(), 2u);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);  // applied at creation
  controller->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);  // shown at the next frame
  Frames(1);
  EXPECT_EQ(image->GetColor(), engine::Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(controller->CurrentAlpha(), 0.5f);
}

// The 0.9 written directly to the image works as a marker. Had the controller applied its alpha
// again, the image would be back at 0.5.
TEST_F(FadeControllerTest, ChangeWithinToleranceIsNotApplied) {
  controller->SetAlpha(0.5f);
  Frames(1);
  image->SetColor({1, 0, 0, 0.9f});
  controller->SetAlpha(0.5f + 1e-8f);
  Frames(1);
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.9f);
  EXPECT_FLOAT_EQ(controller->CurrentAlpha(), 0.5f);
}

// The list of graphics is not refreshed when children are added, so the late image keeps its own
// alpha of 1.
TEST_F(FadeControllerTest, GraphicsAddedLaterAreNotFaded) {
  auto late = engine::GameObject::Create("Late", &root->GetTransform())->AddComponent<engine::UiImage>();
  controller->SetAlpha(0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(late->GetColor().a, 1.0f);
}

TEST_F(FadeControllerTest, DoFadeAnimatesAlphaAndStopsWhenTheControllersTweensAreKilled) {
  auto tween = DoFade(*controller, 0.0f, 0.5);
  // The tween carries the controller as its target, which is what lets KillTarget find it below.
  EXPECT_EQ(tween.GetTarget(), controller.get());
  // 16 frames are about 0.27 s of the 0.5 s fade, so alpha must lie strictly between its two ends.
  Frames(16);
  const float midway = controller->GetAlpha();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  EXPECT_EQ(engine::Tweens::KillTarget(controller.get()), 1);
  Frames(40);
  EXPECT_FLOAT_EQ(controller->GetAlpha(), midway);
  EXPECT_FLOAT_EQ(image->GetColor().a, midway);  // the frame's check shows the written alpha

  // The second fade starts from the alpha where the killed one stopped, and 30 frames (0.5 s) are
  // well past its 0.2 s.
  DoFade(*controller, 1.0f, 0.2);
  Frames(30);
  EXPECT_FLOAT_EQ(controller->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
}

// The tween count must drop to zero with the destruction itself, before another frame runs. The
// frames afterwards would let a surviving fade write to the destroyed controller.
TEST_F(FadeControllerTest, DestroyedControllerStopsItsFade) {
  DoFade(*controller, 0.0f, 1.0);
  engine::DestroyImmediate(*controller);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
  Frames(5);
}

}  // namespace
}  // namespace quillmoor::ui
