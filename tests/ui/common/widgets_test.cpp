/*
 * Builds small widget trees from JSON and checks what the widgets do to their neighbours: fill
 * sizes and group alphas for the progress bar, label text for the formatted fields and the level
 * counter, active flags for the switchers. References in the JSON are paths from the object that
 * owns the component, so the tests look up the same children by name to read results. Authored
 * starting values are chosen so that an untouched object can be told from one the widget has
 * written to.
 */
#include <gtest/gtest.h>

#include "common_ui_fixture.h"
#include "engine/scene/transform.h"
#include "ui/common/formatted_text_field.h"
#include "ui/common/image_fill_progress_bar.h"
#include "ui/common/switchers.h"

namespace quillmoor::ui::testing {
namespace {

class ImageFillProgressBarTest : public CommonUiTest {
 protected:
  void SetUp() override {
    CommonUiTest::SetUp();
    root = Spawn(BarJson(true));
    bar = root->GetComponent<ImageFillProgressBar>();
  }
  // Without withPartial the Partial child still exists and just the reference to it is left out.
  // Both groups start at alpha 0.5, a value the bar is not seen to write, so 0.5 afterwards means
  // the group was left alone.
  static nlohmann::json BarJson(bool withPartial) {
    nlohmann::json fields = {{"container", Ref("Container", "RectTransform")},
                             {"fillImage", Ref("Container/Fill", "Image")},
                             {"totalFillCanvasGroup", Ref("Total", "CanvasGroup")}};
    if (withPartial) fields["partialFillCanvasGroup"] = Ref("Partial", "CanvasGroup");
    return {
        {"name", "Bar"},
        {"components", {SizedRect(400, 40), {{"type", "ImageFillProgressBar"}, {"fields", fields}}}},
        {"children",
         {{{"name", "Container"},
           {"components", {SizedRect(400, 40)}},
           {"children",
            {{{"name", "Fill"},
              {"components",
               {Rect({{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"sizeDelta", {0, 0}}}), {{"type", "Image"}}}}}}}},
          {{"name", "Total"}, {"components", {Rect(), {{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}}}}},
          {{"name", "Partial"}, {"components", {Rect(), {{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}}}}}}}};
  }
  // Both of the fill's horizontal anchors sit at 0, so its width does not stretch with the
  // 400-wide container and comes from what the bar sets.
  float FillWidth() const { return bar->GetFillImage()->GetComponent<engine::RectTransform>()->GetSize().x; }
  float Alpha(const std::shared_ptr<engine::GameObject>& of, const char* name) const {
    return of->GetTransform().Find(name)->GetGameObject().GetComponent<engine::CanvasGroup>()->GetAlpha();
  }

  std::shared_ptr<engine::GameObject> root;
  std::shared_ptr<ImageFillProgressBar> bar;
};

TEST_F(ImageFillProgressBarTest, SizesFillAndShowsPartialGroup) {
  EXPECT_FLOAT_EQ(bar->GetCurrentValue(), 0.0f);
  bar->SetCurrentValue(0.25f);
  EXPECT_FLOAT_EQ(bar->GetCurrentValue(), 0.25f);
  // A quarter of the container's 400 is 100.
  EXPECT_FLOAT_EQ(FillWidth(), 100.0f);
  EXPECT_FLOAT_EQ(Alpha(root, "Total"), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(root, "Partial"), 1.0f);
  EXPECT_EQ(bar->GetRectTransform(), root->GetComponent<engine::RectTransform>());
}

TEST_F(ImageFillProgressBarTest, ClampsAndCountsNearOneAsFull) {
  // 1.7 is cut to 1 and gives a width of 400. 0.9999999 is below 1, yet it must switch to the
  // total group just as a full bar does.
  for (float value : {1.7f, 0.9999999f}) {
    // Leaves the full state first, so the next call has a real change to apply and the groups must
    // switch over again.
    bar->SetCurrentValue(0.5f);
    bar->SetCurrentValue(value);
    EXPECT_FLOAT_EQ(FillWidth(), 400.0f * std::min(value, 1.0f)) << value;
    EXPECT_FLOAT_EQ(Alpha(root, "Total"), 1.0f) << value;
    EXPECT_FLOAT_EQ(Alpha(root, "Partial"), 0.0f) << value;
  }
  EXPECT_FLOAT_EQ(bar->GetCurrentValue(), 0.9999999f);
  // Negative input is cut to 0, in the stored value as well as in the width.
  bar->SetCurrentValue(-3.0f);
  EXPECT_FLOAT_EQ(bar->GetCurrentValue(), 0.0f);
  EXPECT_FLOAT_EQ(FillWidth(), 0.0f);
}

TEST_F(ImageFillProgressBarTest, SameValueAppliesOnce) {
  bar->SetCurrentValue(0.5f);
  // Resized by someone else: a repeated value must not size it again.
  auto fill = bar->GetFillImage()->GetComponent<engine::RectTransform>();
  fill->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 10.0f);
  // The width stays 10 rather than going back to 200, so a repeated value is skipped before any
  // sizing. Whoever resizes the fill from outside has to set a different value to get it laid out
  // again.
  bar->SetCurrentValue(0.5f);
  EXPECT_FLOAT_EQ(FillWidth(), 10.0f);
  bar->SetCurrentValue(0.6f);
  // 0.6 of 400 is 240.
  EXPECT_FLOAT_EQ(FillWidth(), 240.0f);
}

// The bar reports 0 before anything is set, so comparing the new value with the stored one is not
// enough: the first call must apply even when they are equal, or the fill would keep its authored
// width, here 50.
TEST_F(ImageFillProgressBarTest, FirstSetAppliesEvenZero) {
  auto fill = bar->GetFillImage()->GetComponent<engine::RectTransform>();
  fill->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 50.0f);
  bar->SetCurrentValue(0.0f);
  EXPECT_FLOAT_EQ(FillWidth(), 0.0f);
}

// The two groups work as a pair. With the partial reference missing, even a full bar leaves the
// total group at its authored 0.5, while the fill is still sized.
TEST_F(ImageFillProgressBarTest, WithoutPartialGroupLeavesGroups) {
  auto other = Spawn(BarJson(false));
  auto otherBar = other->GetComponent<ImageFillProgressBar>();
  otherBar->SetCurrentValue(1.0f);
  EXPECT_FLOAT_EQ(Alpha(other, "Total"), 0.5f);
  EXPECT_FLOAT_EQ(Alpha(other, "Partial"), 0.5f);
  EXPECT_FLOAT_EQ(otherBar->GetFillImage()->GetComponent<engine::RectTransform>()->GetSize().x, 400.0f);
}

using FormattedTextFieldTest = CommonUiTest;

TEST_F(FormattedTextFieldTest, AuthoredFormatStaysInUse) {
  auto root =
      Spawn({{"name", "Label"},
             {"components",
              {Rect(), {{"type", "Text"}, {"fields", {{"text", "Level {0}!"}}}}, {{"type", "FormattedTextField"}}}}});
  auto field = root->GetComponent<FormattedTextField>();
  auto text = root->GetComponent<engine::Text>();
  field->SetText("3");
  EXPECT_EQ(text->GetText(), "Level 3!");
  field->SetText("4");
  EXPECT_EQ(text->GetText(), "Level 4!");
  // The overwritten text has a placeholder of its own, so formatting the current text would give
  // "other 5". The result "Level 5!" shows that the authored format is kept apart from what the
  // Text displays.
  text->SetText("other {0}");
  field->SetTextParameters(5);
  EXPECT_EQ(text->GetText(), "Level 5!");
}

TEST_F(FormattedTextFieldTest, SeveralParametersInOrder) {
  auto root =
      Spawn({{"name", "Label"},
             {"components",
              {Rect(), {{"type", "Text"}, {"fields", {{"text", "{1} of {0}"}}}}, {{"type", "FormattedTextField"}}}}});
  // Parameters are numbered by argument position, not by where they appear: 10 fills {0} and "3"
  // fills {1}. Numbers and strings can be mixed in one call.
  root->GetComponent<FormattedTextField>()->SetTextParameters(10, "3");
  EXPECT_EQ(root->GetComponent<engine::Text>()->GetText(), "3 of 10");
}

// The counter without a label still has a valid counterLabel reference, so the unchanged "Lv.{0}"
// comes from the hasLabel flag alone.
TEST_F(FormattedTextFieldTest, LevelCounterWritesDecimalOnlyWithLabel) {
  auto makeCounter = [&](bool hasLabel) {
    return Spawn(
        {{"name", "Counter"},
         {"components",
          {Rect(),
           {{"type", "LevelCounter"},
            {"fields", {{"hasLabel", hasLabel}, {"counterLabel", Ref("Label", "FormattedTextField")}}}}}},
         {"children",
          {{{"name", "Label"},
            {"components",
             {Rect(), {{"type", "Text"}, {"fields", {{"text", "Lv.{0}"}}}}, {{"type", "FormattedTextField"}}}}}}}});
  };
  auto labelText = [](const std::shared_ptr<engine::GameObject>& counter) {
    return counter->GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>()->GetText();
  };
  auto with = makeCounter(true);
  with->GetComponent<LevelCounter>()->SetLevel(12);
  EXPECT_EQ(labelText(with), "Lv.12");
  auto without = makeCounter(false);
  without->GetComponent<LevelCounter>()->SetLevel(12);
  EXPECT_EQ(labelText(without), "Lv.{0}");
}

class SwitcherTest : public CommonUiTest {
 protected:
  static nlohmann::json Child(const std::string& name) { return {{"name", name}, {"components", {Rect()}}}; }
  // Reads the object's own flag, so an inactive parent would not affect the answer.
  static bool Active(const std::shared_ptr<engine::GameObject>& root, const char* name) {
    return root->GetTransform().Find(name)->GetGameObject().IsActiveSelf();
  }
};

// Rarity 2 is listed twice and both targets must show, so the search cannot stop at the first
// match. Rarity 9 matches no entry and turns all three off; the later switch to 1 shows that a
// target can come back from that state.
TEST_F(SwitcherTest, RarityShowsEveryMatchingTarget) {
  auto root = Spawn({{"name", "Switcher"},
                     {"components",
                      {Rect(),
                       {{"type", "RaritySwitcher"},
                        {"fields",
                         {{"targets",
                           {{{"rarity", 1}, {"target", Ref("A")}},
                            {{"rarity", 2}, {"target", Ref("B")}},
                            {{"rarity", 2}, {"target", Ref("C")}}}}}}}}},
                     {"children", {Child("A"), Child("B"), Child("C")}}});
  auto switcher = root->GetComponent<RaritySwitcher>();
  switcher->SwitchRarity(2);
  EXPECT_FALSE(Active(root, "A"));
  EXPECT_TRUE(Active(root, "B"));
  EXPECT_TRUE(Active(root, "C"));
  switcher->SwitchRarity(9);
  EXPECT_FALSE(Active(root, "A"));
  EXPECT_FALSE(Active(root, "B"));
  EXPECT_FALSE(Active(root, "C"));
  switcher->SwitchRarity(1);
  EXPECT_TRUE(Active(root, "A"));
}

TEST_F(SwitcherTest, WeaponTypeSurvivesCopyOfTemplate) {
  auto original = engine::DeserializeObject(
      {{"name", "Switcher"},
       {"components",
        {Rect(),
         {{"type", "WeaponTypeSwitcher"},
          {"fields",
           {{"weaponTypeItems",
             {{{"weaponType", 1}, {"target", Ref("L")}}, {{"weaponType", 3}, {"target", Ref("H")}}}}}}}}},
       {"children", {Child("L"), Child("H")}}},
      "test");
  // The entries refer to children by object, so copying has to redirect them to the copy's own L
  // and H. Otherwise the switch below would change the template's children and leave the copy as
  // it was.
  auto copy = engine::Instantiate(*original);
  copy->GetComponent<WeaponTypeSwitcher>()->SetType(settings::WeaponType::Heavy);
  EXPECT_FALSE(Active(copy, "L"));
  EXPECT_TRUE(Active(copy, "H"));
  // The template's own children are untouched: the copy's entries point into the copy.
  EXPECT_TRUE(Active(original, "L"));
}

}  // namespace
}  // namespace quillmoor::ui::testing
