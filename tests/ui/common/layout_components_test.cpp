/*
 * Tests small layout helpers: canvas sorting offsets, anchoring to the safe area, scaling a child
 * to fit, and the index arithmetic that keeps a carousel's selected cell in front. The component
 * tests spawn a tree from JSON, with screen size and safe area set beforehand where they matter,
 * because some components act as soon as they are enabled. Others wait for an explicit call. The
 * circular index is tested on its own first, and the sorting of pooled cells then relies on the
 * same rounding and wrapping.
 */
#include <gtest/gtest.h>

#include "common_ui_fixture.h"
#include "engine/scene/transform.h"
#include "ui/common/canvas_sorting_order_offsetter.h"
#include "ui/common/circular_index.h"
#include "ui/common/safe_area.h"
#include "ui/common/scale_child_size_fitter.h"
#include "ui/common/sorted_selection.h"
#include "contracts/ui/ui_exception.h"

namespace quillmoor::ui::testing {
namespace {

using LayoutComponentsTest = CommonUiTest;

// The canvas sits on a child and not on the offsetter's own object, so Initialize has to search
// downwards. The order is the base plus the offset, 300 + 7 = 307.
TEST_F(LayoutComponentsTest, OffsetterPutsNestedCanvasAboveBase) {
  auto root = Spawn({{"name", "Segment"},
                     {"components", {Rect(), {{"type", "CanvasSortingOrderOffsetter"}, {"fields", {{"offset", 7}}}}}},
                     {"children", {{{"name", "Prize"}, {"components", {Rect(), {{"type", "Canvas"}}}}}}}});
  root->GetComponent<CanvasSortingOrderOffsetter>()->Initialize(300);
  auto prize = root->GetTransform().Find("Prize")->GetGameObject().GetComponent<engine::Canvas>();
  EXPECT_EQ(prize->GetSortingOrder(), 307);
}

// Anchors are fractions of the screen: the lower edge is 66 / 2160 = 0.030556 and the upper one
// (66 + 2094) / 2160 = 1. Screen and safe area must be set before spawning, since the component
// applies them without a further call.
TEST_F(LayoutComponentsTest, CustomSafeAreaAnchorsToSafeArea) {
  engine::Input::SetScreenSize(1080, 2160);
  engine::Canvas::SetSimulatedSafeArea(engine::Rect(0, 66, 1080, 2094));
  auto root = Spawn({{"name", "Frame"},
                     {"components",
                      {Rect({{"anchoredPosition", {5, 6}}}),
                       {{"type", "CustomSafeArea"}, {"fields", {{"forceUpdateCanvases", true}}}}}}});
  auto rect = root->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->GetAnchorMin().x, 0.0f);
  EXPECT_NEAR(rect->GetAnchorMin().y, 0.030556f, 1e-6f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMax().x, 1.0f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMax().y, 1.0f);
  // Offsets are left as authored.
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 6.0f);
}

TEST_F(LayoutComponentsTest, SafeAreaReappliesEachTimeItIsEnabled) {
  auto root = Spawn({{"name", "Frame"}, {"components", {Rect(), {{"type", "SafeArea"}}}}});
  auto rect = root->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->GetAnchorMin().y, 0.0f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMax().y, 1.0f);

  // The new area is picked up by switching the object off and on. Its edges become 96 / 1920 =
  // 0.05 and (96 + 1728) / 1920 = 0.95 vertically, and 40 and 40 + 1000 over 1080 horizontally.
  engine::Canvas::SetSimulatedSafeArea(engine::Rect(40, 96, 1000, 1728));
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FLOAT_EQ(rect->GetAnchorMin().x, 40.0f / 1080.0f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMin().y, 0.05f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMax().x, 1040.0f / 1080.0f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMax().y, 0.95f);
}

// With a screen of 0 × 0 the fractions would be divisions by zero and put invalid numbers into the
// anchors, so the authored 0.25 has to stay.
TEST_F(LayoutComponentsTest, SafeAreaWithoutScreenKeepsAnchors) {
  engine::Input::SetScreenSize(0, 0);
  auto root =
      Spawn({{"name", "Frame"}, {"components", {Rect({{"anchorMin", {0.25, 0.25}}}), {{"type", "CustomSafeArea"}}}}});
  auto rect = root->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->GetAnchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(rect->GetAnchorMin().y, 0.25f);
}

TEST_F(LayoutComponentsTest, FetcherReturnsScreenSafeArea) {
  engine::Canvas::SetSimulatedSafeArea(engine::Rect(0, 10, 1080, 1900));
  auto root = Spawn({{"name", "Scaler"}, {"components", {Rect(), {{"type", "SafeAreaFetcher"}}}}});
  auto fetcher = root->GetComponent<SafeAreaFetcher>();
  EXPECT_EQ(fetcher->GetSafeArea(), engine::Rect(0, 10, 1080, 1900));
  // The simulation arguments have no effect here: the result is the same area as from the plain
  // getter, and the null last argument is accepted.
  EXPECT_EQ(fetcher->GetSimulatedSafeArea(true, 10, 10, 10, 10, nullptr), engine::Rect(0, 10, 1080, 1900));
}

class ScaleChildSizeFitterTest : public CommonUiTest {
 protected:
  // The child starts at scale (2, 2, 1), so a result shows whether the fit multiplies the authored
  // scale or overwrites it. Both rectangles are 100 wide, which leaves height as the one dimension
  // that differs.
  std::shared_ptr<engine::GameObject> MakeFitter(float targetHeight, float childHeight, int fitType,
                                                 bool scaleDownOnly) {
    return Spawn({{"name", "Target"},
                  {"components",
                   {SizedRect(100, targetHeight),
                    {{"type", "ScaleChildSizeFitter"},
                     {"fields",
                      {{"transformToFit", Ref("Child", "RectTransform")},
                       {"fitType", fitType},
                       {"scaleDownOnly", scaleDownOnly}}}}}},
                  {"children",
                   {{{"name", "Child"},
                     {"transform", {{"scale", {2, 2, 1}}}},
                     {"components", {SizedRect(100, childHeight)}}}}}});
  }
  static engine::Vector3 ChildScale(const engine::GameObject& root) {
    return root.GetTransform().Find("Child")->GetLocalScale();
  }
};

// The factor is target height over child height, 400 / 500 = 0.8, and it applies to z as well: (2,
// 2, 1) becomes (1.6, 1.6, 0.8).
TEST_F(ScaleChildSizeFitterTest, ScalesDefaultScaleByHeightRatio) {
  auto root = MakeFitter(400, 500, 2, false);
  root->GetComponent<ScaleChildSizeFitter>()->FitChild();
  const auto scale = ChildScale(*root);
  EXPECT_FLOAT_EQ(scale.x, 1.6f);
  EXPECT_FLOAT_EQ(scale.y, 1.6f);
  EXPECT_FLOAT_EQ(scale.z, 0.8f);
  // Fitting again starts from the default scale, not the fitted one.
  root->GetComponent<ScaleChildSizeFitter>()->FitChild();
  // Starting from the fitted scale would give 1.6 × 0.8 = 1.28 here.
  EXPECT_FLOAT_EQ(ChildScale(*root).x, 1.6f);
}

// The target is larger than the child, with a factor of 600 / 500 = 1.2. With scaleDownOnly the
// child stays at 2; without it the same sizes give 2.4.
TEST_F(ScaleChildSizeFitterTest, ScaleDownOnlyNeverEnlarges) {
  auto root = MakeFitter(600, 500, 2, true);
  root->GetComponent<ScaleChildSizeFitter>()->FitChild();
  EXPECT_FLOAT_EQ(ChildScale(*root).x, 2.0f);

  auto enlarging = MakeFitter(600, 500, 2, false);
  enlarging->GetComponent<ScaleChildSizeFitter>()->FitChild();
  EXPECT_FLOAT_EQ(ChildScale(*enlarging).x, 2.4f);
}

// A child height of zero would mean dividing by zero, and a target height of zero would shrink the
// child to nothing, possibly before layout has given it a size. Both cases keep the authored
// scale, z included.
TEST_F(ScaleChildSizeFitterTest, AZeroSizedTargetOrChildKeepsTheDefaultScale) {
  for (auto [target, child] : {std::pair{0.0f, 500.0f}, std::pair{400.0f, 0.0f}, std::pair{0.0f, 0.0f}}) {
    auto root = MakeFitter(target, child, 2, false);
    root->GetComponent<ScaleChildSizeFitter>()->FitChild();
    const auto scale = ChildScale(*root);
    EXPECT_FLOAT_EQ(scale.x, 2.0f) << target << " / " << child;
    EXPECT_FLOAT_EQ(scale.z, 1.0f) << target << " / " << child;
  }
}

TEST_F(ScaleChildSizeFitterTest, OtherFitTypesThrow) {
  for (auto [fitType, message] :
       {std::pair{0, "Fit type 'None' is invalid"}, std::pair{1, "Fit type 'Horizontal' is invalid"}}) {
    auto root = MakeFitter(400, 500, fitType, false);
    try {
      root->GetComponent<ScaleChildSizeFitter>()->FitChild();
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining fit type is still tested.
      ADD_FAILURE() << "no exception for " << fitType;
    } catch (const UiException& error) {
      EXPECT_STREQ(error.what(), message);
    }
    // The exception comes before the scale is touched, so a refused fit leaves the child as it
    // was.
    EXPECT_FLOAT_EQ(ChildScale(*root).x, 2.0f);
  }
}

TEST(CircularIndexTest, WrapsRoundedPosition) {
  struct Case {
    float position;
    int size;
    int expected;
  };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0, where rounding
  // away from zero would give 3 and, after wrapping, 4 for the first and last. Negative positions
  // wrap from the end: -6 % 5 is -1 in C++, and adding 5 makes it 4. A size of 0 returns 0 instead
  // of dividing by it.
  for (const Case& c : {Case{-1, 5, 4}, Case{-5, 5, 0}, Case{5, 5, 0}, Case{7, 5, 2}, Case{2.5f, 5, 2},
                        Case{3.5f, 5, 4}, Case{-6, 5, 4}, Case{0, 1, 0}, Case{-0.5f, 5, 0}, Case{3, 0, 0}})
    EXPECT_EQ(GetCircularIndex(c.position, c.size), c.expected) << c.position << " of " << c.size;
}

}  // namespace
}  // namespace quillmoor::ui::testing

namespace quillmoor::ui::testing {
namespace {

TEST_F(LayoutComponentsTest, SelectedCarouselCellMovesToFront) {
  auto content = Spawn({{"name", "Content"}});
  std::vector<CarouselCell> pool;
  for (int i = 0; i < 3; ++i) {
    auto cell = engine::GameObject::Create("Cell" + std::to_string(i), &content->GetTransform());
    // The pooled cells show items 4, 0 and 1, so an item's index differs from its cell's place in
    // the pool. The pool holds bare pointers; the cells stay alive as children of content.
    pool.push_back({i == 0 ? 4 : i == 1 ? 0 : 1, &cell->GetTransform()});
  }
  // Position -1 of 5 items rests on item 4, shown by the first pooled cell.
  SortOnPositionUpdated(-1.0f, 5, pool);
  // Being in front means being the last sibling, index 2 of three cells.
  EXPECT_EQ(pool[0].transform->GetSiblingIndex(), 2);
  // Item 3 is in no cell; and with no items nothing moves.
  SortOnPositionUpdated(3.0f, 5, pool);
  SortOnPositionUpdated(0.0f, 0, pool);
  EXPECT_EQ(pool[0].transform->GetSiblingIndex(), 2);
  // 6.4 rounds to 6 and wraps to item 1, which the third pooled cell shows.
  SortOnPositionUpdated(6.4f, 5, pool);
  EXPECT_EQ(pool[2].transform->GetSiblingIndex(), 2);
}

}  // namespace
}  // namespace quillmoor::ui::testing
