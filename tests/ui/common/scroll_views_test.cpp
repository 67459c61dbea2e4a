/*
 * Tests two scroll views inside a spawned canvas: one that switches its scrolling axes according
 * to the size of its content, and a carousel that shows many items through a few pooled cells. The
 * first needs a frame after each size change before its flags can be read. The second reacts
 * directly to a new scroll position, and a small subclass records the items shown and triggers the
 * sorting of cells. The tests then read the scroll flags or the order of siblings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_ui_fixture.h"
#include "engine/core/frame_loop.h"
#include "ui/common/adaptive_scroll_rect.h"
#include "ui/common/sorted_selection_scroll_view.h"

namespace quillmoor::ui::testing {
namespace {

class ScrollViewsTest : public CommonUiTest {
 protected:
  static void Frame() { engine::FrameLoop::Step(1.0 / 60.0); }

  // A canvas with a 400 × 300 view over content of the given size; the view scrolls along the
  // authored axes.
  std::shared_ptr<engine::GameObject> MakeView(float contentWidth, float contentHeight, bool horizontal,
                                               bool vertical) {
    const nlohmann::json content = {{"name", "Content"}, {"components", {SizedRect(contentWidth, contentHeight)}}};
    const nlohmann::json scroll = {
        {"type", "ScrollRect"},
        {"fields",
         {{"content", Ref("View/Content", "RectTransform")}, {"horizontal", horizontal}, {"vertical", vertical}}}};
    const nlohmann::json view = {{"name", "View"},
                                 {"components", {SizedRect(400, 300), scroll, {{"type", "AdaptiveScrollRect"}}}},
                                 {"children", {content}}};
    return Spawn({{"name", "Canvas"}, {"components", {Rect(), {{"type", "Canvas"}}}}, {"children", {view}}});
  }
};

TEST_F(ScrollViewsTest, AdaptiveScrollRectScrollsOnlyAlongOverflowingAuthoredAxes) {
  const struct {
    float width, height;
    bool horizontal, vertical;  // authored
    // The flags expected after one frame: an axis scrolls only if it was authored on and the
    // content is strictly larger than the 400 × 300 view. A width of 401 is enough, while 400 is
    // not.
    bool scrollsX, scrollsY;
  } cases[] = {
      {400, 300, true, true, false, false},  // exactly as large: no scrolling
      {401, 600, true, true, true, true},   {300, 600, true, true, false, true},
      {900, 900, false, true, false, true},  // an axis authored off stays off
      {900, 100, true, false, true, false},
  };
  for (const auto& c : cases) {
    auto root = MakeView(c.width, c.height, c.horizontal, c.vertical);
    auto& view = root->GetTransform().Find("View")->GetGameObject();
    auto scroll = view.GetComponent<engine::ScrollRect>();
    auto adaptive = view.GetComponent<AdaptiveScrollRect>();
    EXPECT_EQ(adaptive->GetScrollRect(), scroll);  // found on its own object
    Frame();
    EXPECT_EQ(scroll->GetHorizontal(), c.scrollsX) << c.width << " × " << c.height;
    EXPECT_EQ(scroll->GetVertical(), c.scrollsY) << c.width << " × " << c.height;
    // Each case builds a complete canvas, so the old one is removed before the next is spawned.
    engine::Destroy(*root);
  }
}

// The component has to remember the authored flag apart from the current one. It turns vertical
// scrolling off itself while the content is 200 high; if it read that as the authored value, the
// axis could not come back at 800. At 300, exactly the view's height, it goes off again.
TEST_F(ScrollViewsTest, AdaptiveAxisFollowsTheContentAsItChanges) {
  auto root = MakeView(400, 200, false, true);
  auto& view = root->GetTransform().Find("View")->GetGameObject();
  auto scroll = view.GetComponent<engine::ScrollRect>();
  Frame();
  EXPECT_FALSE(scroll->GetVertical());
  scroll->GetContent()->SetSizeDelta({400, 800});
  Frame();
  EXPECT_TRUE(scroll->GetVertical());
  scroll->GetContent()->SetSizeDelta({400, 300});
  Frame();
  EXPECT_FALSE(scroll->GetVertical());
}

// A carousel of names over three pooled cells that keeps its selection in front.
class NameCarousel : public SortedSelectionScrollView<std::string> {
 public:
  // Items in the order they were handed to cells; an item appears again if it is shown again.
  std::vector<std::string> shown;

 protected:
  // Naming the cell after its item lets the test tell from the object's name which item is in
  // front.
  void ShowCell(engine::RectTransform& cell, const std::string& item) override {
    cell.GetGameObject().SetName(item);
    shown.push_back(item);
  }
  // Sorting is not automatic: without this call the cells would keep their sibling order while the
  // position changes.
  void OnScrollPositionChanged(float) override { SortOnPositionUpdated(); }
};

TEST_F(ScrollViewsTest, CarouselShowsItsItemsAndKeepsTheSelectedCellInFront) {
  auto root = Spawn({{"name", "Canvas"},
                     {"components", {Rect(), {{"type", "Canvas"}}}},
                     {"children",
                      {{{"name", "View"},
                        {"components", {SizedRect(300, 200)}},
                        {"children", {{{"name", "Content"}, {"components", {Rect()}}}}}}}}});
  auto& view = root->GetTransform().Find("View")->GetGameObject();
  auto carousel = view.AddComponent<NameCarousel>();
  carousel->SetContent(view.GetTransform().Find("Content")->GetGameObject().GetComponent<engine::RectTransform>());
  carousel->SetVertical(false);
  carousel->SetCircular(true);
  // The cells are created under the canvas, but the checks below look for them under Content, so
  // the carousel has to move them there itself.
  for (int i = 0; i < 3; ++i) {
    auto cell = engine::GameObject::Create("Cell", &root->GetTransform());
    carousel->AddCell(cell->AddComponent<engine::RectTransform>());
  }
  carousel->SetItems({"a", "b", "c", "d", "e"});
  // Five items but three cells, so setting the items fills three cells once each.
  EXPECT_EQ(carousel->shown.size(), 3u);
  const auto& content = view.GetTransform().Find("Content")->GetGameObject().GetTransform();
  const struct {
    float position;
    int selected;
    std::string front;  // the last pooled sibling
  } cases[] = {{0, 0, "a"}, {-1, 4, "e"}, {2.5f, 2, "c"}, {3.5f, 4, "e"}, {7, 2, "c"}};
  for (const auto& c : cases) {
    carousel->SetScrollPosition(c.position);
    EXPECT_EQ(carousel->GetCircularIndex(5), c.selected) << c.position;
    EXPECT_EQ(content.GetChild(content.GetChildCount() - 1).GetGameObject().GetName(), c.front) << c.position;
  }
  // An empty list changes nothing.
  carousel->SetItems({});
  carousel->SortOnPositionUpdated();
  EXPECT_EQ(carousel->GetItems().size(), 0u);
}

}  // namespace
}  // namespace quillmoor::ui::testing
