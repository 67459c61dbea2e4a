#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

// Records the events it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData& d) override { log.push_back("down" + std::to_string(d.pointerId)); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

using HitTest = UiTest;

TEST_F(HitTest, TopmostBySortingOrderThenSiblingOrderAndGroupsPassRaysThrough) {
  auto low = MakeCanvas("Low", 5);
  auto high = MakeCanvas("High", 10);
  auto low_image = MakeFullImage(*low, "LowImage");
  auto high_back = MakeFullImage(*high, "HighBack");
  auto high_front = MakeFullImage(*high, "HighFront");
  const Vector2 centre{540, 960};

  auto hits = EventSystem::RaycastAll(centre);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].graphic, high_front.get());
  EXPECT_EQ(hits[1].graphic, high_back.get());
  EXPECT_EQ(hits[2].graphic, low_image.get());

  // A non-target graphic and a group that lets rays through are passed over.
  high_front->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::Raycast(centre), &high_back->GetGameObject());
  auto group = high->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(EventSystem::Raycast(centre), &low_image->GetGameObject());
  // Sorting order decides across canvases, whatever the enabling order.
  group->SetBlocksRaycasts(true);
  low->GetComponent<Canvas>()->SetSortingOrder(20);
  EXPECT_EQ(EventSystem::Raycast(centre), &low_image->GetGameObject());
  // A nested canvas with its own order sits where its order puts it.
  auto nested = MakeRect(*high, "Nested", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto nested_canvas = nested->GetGameObject().AddComponent<Canvas>();
  nested_canvas->SetOverrideSorting(true);
  nested_canvas->SetSortingOrder(30);
  auto nested_image = MakeFullImage(nested->GetGameObject(), "NestedImage");
  EXPECT_EQ(EventSystem::Raycast(centre), &nested_image->GetGameObject());
  high->SetActive(false);
  EXPECT_EQ(EventSystem::Raycast(centre), &low_image->GetGameObject());
}

class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas("Canvas", 0);
    // A 200 × 100 button at the screen centre (canvas units are pixels here).
    auto rect = MakeRect(*canvas_, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    image_ = rect->GetGameObject().AddComponent<UiImage>();
    button_ = rect->GetGameObject().AddComponent<Button>();
    button_->GetOnClick().AddListener([this] { ++clicks_; });
  }

  std::shared_ptr<GameObject> canvas_;
  std::shared_ptr<UiImage> image_;
  std::shared_ptr<Button> button_;
  int clicks_ = 0;
};

TEST_F(PointerTest, ButtonClicksOnTapInsideOnly) {
  Tap({540, 960});
  EXPECT_EQ(clicks_, 1);
  Tap({700, 960});  // outside
  EXPECT_EQ(clicks_, 1);
  // Down inside, up outside: no click.
  Input::InjectTouchBegan(1, {540, 960});
  Frame();
  EXPECT_TRUE(button_->IsPressed());
  Input::InjectTouchMoved(1, {900, 960});
  Frame();
  Input::InjectTouchEnded(1);
  Frame();
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->IsPressed());
  // The mouse is finger 0.
  Input::InjectMouseButtonDown(MouseButton::Left, {600, 1000});
  Frame();
  Input::InjectMouseButtonUp(MouseButton::Left, {600, 1000});
  Frame();
  EXPECT_EQ(clicks_, 2);
}

TEST_F(PointerTest, NonInteractableButtonStillBlocksButDoesNotClick) {
  auto below = MakeCanvas("Below", -1);
  auto recorder = MakeFullImage(*below, "Catcher")->GetGameObject().AddComponent<Recorder>();
  button_->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(recorder->log.empty());
  button_->SetInteractable(true);
  auto group = canvas_->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks_, 0);
  group->SetInteractable(true);
  Tap({540, 960});
  EXPECT_EQ(clicks_, 1);
  // With the group letting rays through, the tap reaches the canvas below.
  group->SetBlocksRaycasts(false);
  Tap({540, 960}, 3);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"down3", "up", "click"}));
}

TEST_F(PointerTest, LockedEventSystemRoutesNothingAndDropsHeldPointers) {
  EventSystem::SetEnabled(false);
  Tap({540, 960});
  EXPECT_EQ(clicks_, 0);
  // Pressed while on, released after a lock and unlock: no click.
  EventSystem::SetEnabled(true);
  Input::InjectTouchBegan(1, {540, 960});
  Frame();
  EventSystem::SetEnabled(false);
  EventSystem::SetEnabled(true);
  Input::InjectTouchEnded(1);
  Frame();
  EXPECT_EQ(clicks_, 0);
  Tap({540, 960});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(PointerTest, DragStartsPastThresholdAndCancelsTheClickOfAnotherHandler) {
  // The drag handler is the button's parent; the button's click is cancelled once dragging.
  auto recorder = canvas_->AddComponent<Recorder>();
  Input::InjectTouchBegan(2, {540, 960});
  Frame();
  Input::InjectTouchMoved(2, {545, 960});  // under the threshold
  Frame();
  EXPECT_TRUE(recorder->log.empty());  // the button took the down
  Input::InjectTouchMoved(2, {560, 960});
  Frame();
  Input::InjectTouchMoved(2, {570, 960});
  Frame();
  Input::InjectTouchEnded(2);
  Frame();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(clicks_, 0);
}

using BackKeyTest = UiTest;

TEST_F(BackKeyTest, EscapeReachesOnlyTheTopHandlerOncePerFrame) {
  std::vector<std::string> log;
  const int first = BackKeyDispatcher::Push([&] { log.push_back("first"); });
  const int second = BackKeyDispatcher::Push([&] { log.push_back("second"); });
  const int third = BackKeyDispatcher::Push([&] { log.push_back("third"); });
  EXPECT_TRUE(BackKeyDispatcher::Remove(second));  // from the middle
  EXPECT_FALSE(BackKeyDispatcher::Remove(second));
  EXPECT_EQ(BackKeyDispatcher::GetTopId(), third);

  auto press = [] {
    Input::InjectKeyDown(KeyCode::Escape);
    Frame();
    BackKeyDispatcher::Process();  // a second read in the same frame does nothing
    Input::InjectKeyUp(KeyCode::Escape);
    Frame();
  };
  press();
  EXPECT_EQ(log, (std::vector<std::string>{"third"}));
  BackKeyDispatcher::Remove(third);
  press();
  EXPECT_EQ(log, (std::vector<std::string>{"third", "first"}));
  EXPECT_EQ(BackKeyDispatcher::GetTopId(), first);
  // A handler that removes itself; then nothing is left to answer.
  BackKeyDispatcher::Pop();
  int self = 0;
  self = BackKeyDispatcher::Push([&] {
    BackKeyDispatcher::Remove(self);
    log.push_back("self");
  });
  press();
  press();
  EXPECT_EQ(log, (std::vector<std::string>{"third", "first", "self"}));
  EXPECT_FALSE(BackKeyDispatcher::Dispatch());
}

}  // namespace
}  // namespace quillmoor::engine
