/*
 * Tests the timed hint, the progress text view, the size fitter that passes on a layout's
 * preferred size, and the canvas scaling by safe area. Most tests spawn an object tree from JSON,
 * call one component and read the result from its neighbours in the tree. The hint tests also step
 * the frame loop, because the hint disappears through a delayed call in the tween system. The
 * scale formula is tested as a plain function with no scene at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common_ui_fixture.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "ui/common/custom_canvas_scaler.h"
#include "ui/common/hint_controller.h"
#include "ui/common/layout_content_size_fitter.h"
#include "ui/common/progress_bar_text_view.h"

namespace quillmoor::ui::testing {
namespace {

class HintControllerTest : public CommonUiTest {
 protected:
  // The hint's delay runs on tweens and scaled time, so besides the common reset the leftover
  // tweens, the time scale and the frame accumulator have to be put back too. Otherwise the frame
  // counts below would not match the delay of 1 s, which is 60 frames.
  void SetUp() override {
    CommonUiTest::SetUp();
    engine::Tweens::KillAll();
    engine::Time::SetTimeScale(1);
    engine::FrameLoop::ResetAccumulator();
    root =
        Spawn({{"name", "Slot"},
               {"components",
                {Rect(),
                 {{"type", "HintController"},
                  {"fields",
                   {{"hintRoot", Ref("Hint")}, {"hintTextLabel", Ref("Hint", "Text")}, {"hintDisappearDelay", 1.0}}}}}},
               {"children", {{{"name", "Hint"}, {"components", {Rect(), {{"type", "Text"}}}}}}}});
    hint = root->GetComponent<HintController>();
    hintObject = &root->GetTransform().Find("Hint")->GetGameObject();
    hint->Initialize();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    CommonUiTest::TearDown();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  }
  std::string HintText() const { return hintObject->GetComponent<engine::Text>()->GetText(); }

  std::shared_ptr<engine::GameObject> root;
  std::shared_ptr<HintController> hint;
  // Not owned: the object belongs to the tree under root, so the pointer must not be used once
  // root has been destroyed.
  engine::GameObject* hintObject = nullptr;
};

// The hint is already hidden after the setup. After 50 frames (0.83 s) it must still be visible,
// and after 70 (1.17 s) it must be gone, which brackets the 1 s delay from both sides.
TEST_F(HintControllerTest, HidesAfterDelay) {
  EXPECT_FALSE(hintObject->IsActiveSelf());
  hint->ShowHint("Promote first");
  EXPECT_TRUE(hintObject->IsActiveSelf());
  EXPECT_EQ(HintText(), "Promote first");
  Frames(50);
  EXPECT_TRUE(hintObject->IsActiveSelf());
  Frames(20);
  EXPECT_FALSE(hintObject->IsActiveSelf());
}

// At the middle check 90 frames (1.5 s) have passed since the first hint but only 45 (0.75 s)
// since the second. A first call left running would have hidden the text by then. The last 25
// frames bring the second hint to 1.17 s.
TEST_F(HintControllerTest, SecondHintReplacesTextAndRestartsDelay) {
  hint->ShowHint("first");
  Frames(45);
  hint->ShowHint("second");
  EXPECT_EQ(HintText(), "second");
  Frames(45);  // past the first hint's end
  EXPECT_TRUE(hintObject->IsActiveSelf());
  Frames(25);
  EXPECT_FALSE(hintObject->IsActiveSelf());
}

// Both ways out have to cancel the pending call. Deinitialize does so immediately, without a
// frame, and a hint can still be shown afterwards; Destroy is given two frames before the count is
// checked.
TEST_F(HintControllerTest, DeinitializeHidesAtOnceAndDestroyDropsTheCall) {
  hint->ShowHint("shown");
  hint->Deinitialize();
  EXPECT_FALSE(hintObject->IsActiveSelf());
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);

  hint->ShowHint("again");
  engine::Destroy(*root);
  Frames(2);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
  Frames(90);  // would touch the destroyed controller if the call survived
}

// No frame is stepped between the call and the checks, so SetProgress itself has to rebuild the
// row's layout. New texts can change the widths, and waiting for the next layout pass would leave
// the two values misplaced until then.
TEST_F(CommonUiTest, ProgressTextViewSetsTextsAndRelaysOut) {
  auto root = Spawn({{"name", "View"},
                     {"components",
                      {Rect(),
                       {{"type", "ProgressBarTextView"},
                        {"fields",
                         {{"firstValueText", Ref("Row/A", "Text")},
                          {"secondValueText", Ref("Row/B", "Text")},
                          {"textContainer", Ref("Row", "RectTransform")}}}}}},
                     {"children",
                      {{{"name", "Row"},
                        {"components", {SizedRect(300, 40), {{"type", "HorizontalLayoutGroup"}}}},
                        {"children",
                         {{{"name", "A"}, {"components", {SizedRect(50, 40), {{"type", "Text"}}}}},
                          {{"name", "B"}, {"components", {SizedRect(70, 40), {{"type", "Text"}}}}}}}}}}});
  auto group = root->GetTransform().Find("Row")->GetGameObject().GetComponent<engine::HorizontalLayoutGroup>();
  // Spawning may already have rebuilt the layout, so the test compares with this count instead of
  // expecting a fixed number.
  const int before = group->GetRebuildCount();
  root->GetComponent<ProgressBarTextView>()->SetProgress(3, "/10");
  EXPECT_EQ(root->GetTransform().Find("Row/A")->GetGameObject().GetComponent<engine::Text>()->GetText(), "3");
  EXPECT_EQ(root->GetTransform().Find("Row/B")->GetGameObject().GetComponent<engine::Text>()->GetText(), "/10");
  EXPECT_GT(group->GetRebuildCount(), before);
}

class LayoutContentSizeFitterTest : public CommonUiTest {
 protected:
  // Builds a tab of 10 × 10 whose content wants to be larger: two children of 100 × 30 and 60 × 50
  // in a row, with padding 10 on the left and 20 on the right, and spacing 5. fitRect decides
  // whether the tab's own rectangle follows as well, or just its layout element.
  std::shared_ptr<engine::GameObject> Make(bool fitRect) {
    return Spawn(
        {{"name", "Tab"},
         {"components",
          {SizedRect(10, 10),
           {{"type", "LayoutElement"}},
           {{"type", "LayoutContentSizeFitter"},
            {"fields", {{"childFittingTransform", Ref("Content", "RectTransform")}, {"fitRectTransform", fitRect}}}}}},
         {"children",
          {{{"name", "Content"},
            {"components",
             {SizedRect(10, 10),
              {{"type", "HorizontalLayoutGroup"}, {"fields", {{"padding", {10, 20, 0, 0}}, {"spacing", 5}}}}}},
            {"children",
             {{{"name", "A"}, {"components", {SizedRect(100, 30)}}},
              {{"name", "B"}, {"components", {SizedRect(60, 50)}}}}}}}}});
  }
};

TEST_F(LayoutContentSizeFitterTest, HandsPreferredWidthToElementAndRect) {
  auto root = Make(true);
  root->GetComponent<LayoutContentSizeFitter>()->FitHorizontal();
  // 10 + 100 + 5 + 60 + 20.
  EXPECT_FLOAT_EQ(root->GetComponent<engine::LayoutElement>()->GetPreferredWidth(), 195.0f);
  EXPECT_FLOAT_EQ(root->GetComponent<engine::RectTransform>()->GetSize().x, 195.0f);
  // Fitting one axis leaves the other alone: the height keeps the -1 of an element with no
  // preferred height.
  EXPECT_FLOAT_EQ(root->GetComponent<engine::LayoutElement>()->GetPreferredHeight(), -1.0f);
}

// The height of a row is that of its tallest child, max(30, 50) = 50, as the vertical padding is
// zero. With fitRect off, the element receives it but the rectangle stays at its authored 10.
TEST_F(LayoutContentSizeFitterTest, VerticalAndWithoutRectFit) {
  auto root = Make(false);
  root->GetComponent<LayoutContentSizeFitter>()->FitVertical();
  EXPECT_FLOAT_EQ(root->GetComponent<engine::LayoutElement>()->GetPreferredHeight(), 50.0f);
  EXPECT_FLOAT_EQ(root->GetComponent<engine::RectTransform>()->GetSize().y, 10.0f);
}

// The matching mode blends the ratios as powers of two: with m as the match value, 0.5 and 2 give
// 2^(-1 + 2m), so m = 0.5 yields 1. A plain average would yield 1.25.
TEST(SafeAreaScaleTest, ModesFollowTheirFormulas) {
  const engine::Vector2 reference{1080, 1920};
  // Width ratio 0.5, height ratio 2: the log lerp gives 0.5 … 1 … 2.
  const engine::Vector2 safe{540, 3840};
  EXPECT_NEAR(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::MatchWidthOrHeight, 0.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::MatchWidthOrHeight, 0.5f), 1.0f, 1e-5f);
  EXPECT_NEAR(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::MatchWidthOrHeight, 1.0f), 2.0f, 1e-5f);
  // Match values outside 0 to 1 are clamped, so 3 behaves like 1 and -1 like 0.
  EXPECT_NEAR(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::MatchWidthOrHeight, 3.0f), 2.0f, 1e-5f);
  EXPECT_NEAR(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::MatchWidthOrHeight, -1.0f), 0.5f, 1e-5f);
  // Expand takes the smaller of the two ratios and Shrink the larger; the match value plays no
  // part. An area of zero size gives a scale of 0 rather than an error.
  EXPECT_FLOAT_EQ(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::Expand, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(ComputeSafeAreaScale(safe, reference, ScreenMatchMode::Shrink, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(ComputeSafeAreaScale({0, 0}, reference, ScreenMatchMode::Expand, 0.0f), 0.0f);
}

// The safe area is 1080 × 1800 against a reference of 540 × 900, so both ratios are 2 and the
// result is the same in each match mode. Using the full screen height instead would bring in 1920
// / 900 = 2.13. The factor is already in place after spawning, with no frame stepped.
TEST_F(CommonUiTest, CanvasScalerUsesSafeAreaSize) {
  engine::Canvas::SetSimulatedSafeArea(engine::Rect(0, 60, 1080, 1800));
  auto root = Spawn({{"name", "Screen"},
                     {"components",
                      {Rect(),
                       {{"type", "Canvas"}},
                       {{"type", "SafeAreaFetcher"}},
                       {{"type", "CustomCanvasScaler"},
                        {"fields", {{"referenceResolution", {540, 900}}, {"screenMatchMode", 2}}}}}}});
  auto canvas = root->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->GetScaleMode(), engine::CanvasScaleMode::ConstantPixelSize);
  EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 2.0f);
}

}  // namespace
}  // namespace quillmoor::ui::testing
