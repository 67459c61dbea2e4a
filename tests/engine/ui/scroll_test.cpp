/*
 * Drives ScrollRect, SmoothDamp and ListScroller with simulated input and checks where the content
 * ends up. Touch, mouse and wheel events are injected first, then Frame() runs so that they take
 * effect, and only then is a position read. Positions set from code are mostly read back without a
 * frame in between. One fixture scrolls a tall list vertically and measures it in canvas units;
 * the other scrolls a wrapping row of pooled cells and measures it in items. Both build their
 * canvas after the base class's SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

// A 400 × 400 viewport in the screen's centre over a 400 × 1200 list anchored at its top.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas", 0);
    auto viewport = MakeRect(*canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    viewport->GetGameObject().AddComponent<UiImage>();
    // The anchors stretch across the viewport's top edge, so the size delta of 0 gives the
    // viewport's width of 400. With the pivot on the top edge, an anchored y of 0 means the list's
    // top is in line with the viewport's.
    content = MakeRect(viewport->GetGameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 1200});
    content->GetGameObject().AddComponent<UiImage>();
    scroll = viewport->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    Frame();
  }

  // Down at the centre, a first move past the drag threshold (the drag's start), then the moves.
  void Drag(const std::vector<float>& upwards, bool release = true) {
    Input::InjectTouchBegan(1, centre);
    Frame();
    Input::InjectTouchMoved(1, centre + Vector2{0, 20});
    Frame();
    for (float dy : upwards) {
      // Moves are measured from the point where the drag began, 20 above the centre, so with
      // nothing in the way the content shifts by exactly dy.
      Input::InjectTouchMoved(1, centre + Vector2{0, 20 + dy});
      Frame();
    }
    // Without a release the finger stays down, and the caller has to end touch 1 itself.
    if (!release) return;
    Input::InjectTouchEnded(1);
    Frame();
  }
  // Grows as the content moves up: 0 at the top edge, 1200 - 400 = 800 at the bottom edge,
  // negative when pulled down past the top.
  float Top() const { return content->GetAnchoredPosition().y; }

  const Vector2 centre{540, 960};
  std::shared_ptr<GameObject> canvas;
  std::shared_ptr<RectTransform> content;
  std::shared_ptr<ScrollRect> scroll;
};

TEST_F(ScrollTest, DragFollowsThePointerOnEnabledAxesAndClampedStopsAtTheEdges) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  scroll->SetInertia(false);
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);  // the top shows
  Drag({100, 300}, false);
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FLOAT_EQ(Top(), 300.0f);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, 0.0f);  // horizontal is off
  // 300 of the 800 units of travel are used, and the value counts down from 1 at the top: 1 - 300
  // / 800 = 0.625.
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.625f);
  Input::InjectTouchMoved(1, centre + Vector2{40, 5000});
  Frame();
  EXPECT_FLOAT_EQ(Top(), 800.0f);  // the bottom edge reached, not passed
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.0f);
  Input::InjectTouchMoved(1, centre + Vector2{0, -5000});
  Frame();
  EXPECT_FLOAT_EQ(Top(), 0.0f);
  Input::InjectTouchEnded(1);
  Frame();
  EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollTest, ElasticDragPastAnEdgeResistsAndSpringsBack) {
  scroll->SetInertia(false);
  // No movement type is set, so this relies on the default letting the content go past an edge.
  Drag({-300}, false);
  const float stretched = Top();
  EXPECT_LT(stretched, 0.0f);
  EXPECT_GT(stretched, -300.0f);  // resisted
  Input::InjectTouchEnded(1);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(Top(), 0.0f, 1e-3f);
  // An exact comparison: the spring has to end with zero velocity, not just a very small one.
  EXPECT_EQ(scroll->GetVelocity(), Vector2());
}

TEST_F(ScrollTest, InertiaCarriesAFlingOnUntilItDecaysOrIsTouched) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  Drag({30, 60, 90});
  const float released = Top();
  EXPECT_GT(scroll->GetVelocity().y, 0.0f);
  Frame();
  EXPECT_GT(Top(), released);
  // A touch stops it where it is.
  Input::InjectTouchBegan(1, centre);
  Frame();
  const float stopped = Top();
  Input::InjectTouchEnded(1);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(Top(), stopped);

  // Without the touch it decays to rest inside the edges.
  Drag({30, 60, 90});
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(scroll->GetVelocity(), Vector2());
  EXPECT_GE(Top(), 0.0f);
  EXPECT_LE(Top(), 800.0f);

  scroll->SetInertia(false);
  // Back to the top first, so the 90-unit drag has room. Against the bottom edge the content would
  // stay still whether inertia was on or not.
  scroll->SetVerticalNormalizedPosition(1.0f);
  Drag({30, 60, 90});
  const float without = Top();
  Frame();
  EXPECT_FLOAT_EQ(Top(), without);
}

TEST_F(ScrollTest, WheelScrollsBySensitivityAndClampedKeepsTheEdge) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  scroll->SetScrollSensitivity(50);
  // The steps build on each other, at 50 units per wheel notch. Scrolling up by 1 at the top stays
  // at 0, and -2 adds 100. In {-3, 1} the larger sideways part drives the vertical axis: 100 + 3 ×
  // 50 = 250. The last would reach 1250 and stops at 800.
  const struct {
    Vector2 wheel;
    float top;
  } steps[] = {{{0, 1}, 0}, {{0, -2}, 100}, {{-3, 1}, 250}, {{0, -20}, 800}};
  Input::InjectMouseMove(centre);
  for (const auto& step : steps) {
    Input::InjectMouseScroll(step.wheel);
    Frame();
    EXPECT_FLOAT_EQ(Top(), step.top) << step.wheel.x << ", " << step.wheel.y;
  }
  // Outside the view the wheel does nothing.
  Input::InjectMouseMove({10, 10});
  // Over the view this notch would have moved the content up to 750.
  Input::InjectMouseScroll({0, 1});
  Frame();
  EXPECT_FLOAT_EQ(Top(), 800.0f);
}

TEST_F(ScrollTest, NormalizedPositionRoundTripsAndShortContentReadsBySide) {
  for (float value : {0.0f, 0.25f, 1.0f}) {
    scroll->SetVerticalNormalizedPosition(value);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), value, 1e-5f);
    EXPECT_NEAR(Top(), (1.0f - value) * 800.0f, 1e-3f);
  }
  // Code may place the content on an axis that dragging may not move.
  content->SetSizeDelta({600, 1200});
  // The size delta adds to the stretched width, 400 + 600 = 1000, which leaves 600 units of
  // horizontal travel.
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 1.0f, 1e-5f);

  // Content shorter than the viewport has no travel to divide by, so the position reads as either
  // 0 or 1, whatever was set. At rest it reads 0 with no offset; 50 units lower it reads 1, and
  // the offset of +50 is the move that brings it back.
  content->SetSizeDelta({0, 200});
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.0f);
  EXPECT_EQ(scroll->CalculateOffset({}), Vector2());
  content->SetAnchoredPosition({0, -50});  // pokes out below
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(scroll->CalculateOffset({}).y, 50.0f);
}

TEST_F(ScrollTest, ValueChangedFiresInFramesWhereTheContentMoved) {
  std::vector<float> seen;
  int wired = 0;
  scroll->AddValueChangedListener([&](Vector2 value) { seen.push_back(value.y); });
  scroll->GetOnValueChanged().AddListener([&] { ++wired; });
  Frame();
  EXPECT_TRUE(seen.empty());
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frame();
  // The second frame sees no movement and must not report again.
  Frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0], 0.5f, 1e-5f);
  EXPECT_EQ(wired, 1);
}

TEST(SmoothDampTest, ReachesTheTargetWithoutOvershoot) {
  float value = 0, velocity = 0;
  float previous = value;
  // 120 steps of 1/60 make 2 seconds, twenty times the smoothing time of 0.1, so the value has
  // practically arrived.
  for (int i = 0; i < 120; ++i) {
    value = SmoothDamp(value, 100, velocity, 0.1f, 1.0f / 60.0f);
    EXPECT_GE(value, previous);
    EXPECT_LE(value, 100.0f);
    previous = value;
  }
  EXPECT_NEAR(value, 100.0f, 0.01f);
  // A time step of zero returns the current value unchanged.
  EXPECT_FLOAT_EQ(SmoothDamp(5, 10, velocity, 0.1f, 0), 5.0f);
}

// A circular horizontal list of 5 items over a pool of 3 cells of 100 units.
class Carousel : public ListScroller {
 public:
  std::vector<float> positions;
  int changes = 0;

 protected:
  // Counts each report without looking at the cell, so a cell reported again with the same item
  // still counts.
  void OnCellItemChanged(const Cell&) override { ++changes; }
  void OnScrollPositionChanged(float position) override { positions.push_back(position); }
};

class ListScrollerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas", 0);
    auto viewport = MakeRect(*canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 200});
    viewport->GetGameObject().AddComponent<UiImage>();
    auto content = MakeRect(viewport->GetGameObject(), "Content", {}, {}, {}, {}, {});
    list = viewport->GetGameObject().AddComponent<Carousel>();
    list->SetContent(content);
    list->SetVertical(false);
    list->SetCellSize(100);
    list->SetCircular(true);
    for (int i = 0; i < 3; ++i)
      list->AddCell(MakeRect(*canvas, "Cell" + std::to_string(i), {}, {}, {0.5f, 0.5f}, {}, {100, 200}));
    list->SetItemCount(5);
    Frame();
  }
  // Lists items in pool order, not left to right on screen; -1 marks a cell without an item.
  std::vector<int> Items() const {
    std::vector<int> items;
    for (const auto& cell : list->GetCellPool()) items.push_back(cell.itemIndex);
    return items;
  }
  std::shared_ptr<GameObject> canvas;
  std::shared_ptr<Carousel> list;
};

TEST_F(ListScrollerTest, CellsShowTheItemsAroundThePositionAndWrap) {
  EXPECT_EQ(list->GetMovementType(), ScrollMovementType::Unrestricted);
  // The window is the position and its two neighbours. An unwrapped index picks its cell modulo 3
  // and its item modulo 5. At -1 the indices -2, -1 and 0 land in cells 1, 2 and 0 with items 3, 4
  // and 0, hence {0, 3, 4}. The position itself is not wrapped: 7 reads back as 7.
  const struct {
    float position;
    std::vector<int> items;  // per pool cell
  } cases[] = {{0, {0, 1, 4}}, {1, {0, 1, 2}}, {-1, {0, 3, 4}}, {7, {1, 2, 3}}};
  for (const auto& c : cases) {
    list->SetScrollPosition(c.position);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), c.position);
    EXPECT_EQ(Items(), c.items) << c.position;
  }
  // The centred cell sits on the viewport's centre.
  list->SetScrollPosition(2);
  const float middle = list->GetTransform().GetPosition().x;
  for (const auto& cell : list->GetCellPool()) {
    if (cell.itemIndex == 2) {
      EXPECT_NEAR(cell.rect.Lock()->GetTransform().GetPosition().x, middle, 1e-3f);
    }
  }
}

TEST_F(ListScrollerTest, ReleasedListSnapsToTheNearestCell) {
  // Keeps the fling from carrying the list on, so the release point alone decides the cell.
  list->SetInertia(false);
  const Vector2 centre{540, 960};
  Input::InjectTouchBegan(1, centre);
  Frame();
  Input::InjectTouchMoved(1, centre + Vector2{-20, 0});
  Frame();
  Input::InjectTouchMoved(1, centre + Vector2{-180, 0});  // 1.6 cells to the left
  Frame();
  // The first 20 units only start the drag; the other 160 over cells of 100 give 1.6. Nothing
  // snaps while the finger is down.
  EXPECT_NEAR(list->GetScrollPosition(), 1.6f, 1e-4f);
  Input::InjectTouchEnded(1);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FLOAT_EQ(list->GetScrollPosition(), 2.0f);
  ASSERT_FALSE(list->positions.empty());
  EXPECT_FLOAT_EQ(list->positions.back(), 2.0f);

  // A short list without wrap-around: items outside it hide their cells.
  list->SetCircular(false);
  list->SetItemCount(2);
  // The window is -1, 0 and 1. Index -1 falls to the third cell and no longer wraps to an item, so
  // that cell is deactivated.
  list->SetScrollPosition(0);
  EXPECT_EQ(Items(), (std::vector<int>{0, 1, -1}));
  EXPECT_FALSE(list->GetCellPool()[2].rect.Lock()->GetGameObject().IsActiveSelf());
}

TEST_F(ListScrollerTest, ANewItemCountReportsEveryCellAgain) {
  const int before = list->changes;
  // The count is already 5 and no cell's item changes, yet all three cells report, and within the
  // call itself since no frame runs.
  list->SetItemCount(5);
  EXPECT_EQ(list->changes, before + 3);
}

}  // namespace
}  // namespace quillmoor::engine
