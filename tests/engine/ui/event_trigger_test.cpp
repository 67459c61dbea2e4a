// The pointer relay and the slider under real touches: what each kind of listener receives, the
// drag's pixel delta, removal of every entry, a disabled relay; the slider's clamped, rounded
// value and its fill.

#include <vector>

#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

// Puts a relay on an image that fills the canvas, so a touch in the area reaches it, and records
// each event kind in order of arrival. Deltas are stored for Drag alone.
class EventTriggerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas("Canvas", 0);
    auto image = MakeFullImage(*canvas_, "Area");
    trigger_ = image->GetGameObject().AddComponent<EventTrigger>();
    for (auto type : {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::BeginDrag,
                      EventTriggerType::Drag, EventTriggerType::EndDrag, EventTriggerType::PointerClick})
      trigger_->AddListener(type, [this, type](PointerEventData& data) {
        kinds_.push_back(type);
        if (type == EventTriggerType::Drag) deltas_.push_back(data.delta);
      });
  }
  std::shared_ptr<GameObject> canvas_;
  std::shared_ptr<EventTrigger> trigger_;
  std::vector<EventTriggerType> kinds_;
  std::vector<Vector2> deltas_;
};

TEST_F(EventTriggerTest, ATapIsDownUpClickAndADragHandsEachMovesPixelDelta) {
  Tap({540, 960});
  EXPECT_EQ(kinds_, (std::vector<EventTriggerType>{EventTriggerType::PointerDown, EventTriggerType::PointerUp,
                                                   EventTriggerType::PointerClick}));
  kinds_.clear();
  // The first move, 40 pixels, already passes the drag threshold, so BeginDrag and the first Drag
  // arrive in the same frame.
  Input::InjectTouchBegan(1, {500, 900});
  Frame();
  Input::InjectTouchMoved(1, {540, 900});
  Frame();
  Input::InjectTouchMoved(1, {540, 970});
  Frame();
  Input::InjectTouchEnded(1);
  Frame();
  // The click survives the drag here because one object handles both press and drag. It comes
  // after the up and before the end of the drag.
  EXPECT_EQ(kinds_, (std::vector<EventTriggerType>{EventTriggerType::PointerDown, EventTriggerType::BeginDrag,
                                                   EventTriggerType::Drag, EventTriggerType::Drag,
                                                   EventTriggerType::PointerUp, EventTriggerType::PointerClick,
                                                   EventTriggerType::EndDrag}));
  // Each delta is measured from the previous position, not from the press: the second move gives
  // {0, 70}, not {40, 70}.
  EXPECT_EQ(deltas_, (std::vector<Vector2>{{40, 0}, {0, 70}}));
}

TEST_F(EventTriggerTest, RemovingEveryEntryOrDisablingTheRelayStopsDelivery) {
  // SetUp adds one listener for each of the six kinds.
  EXPECT_EQ(trigger_->ListenerCount(), 6u);
  EXPECT_EQ(trigger_->ListenerCount(EventTriggerType::Drag), 1u);
  trigger_->SetEnabled(false);
  Tap({540, 960});
  // Disabling keeps the listeners registered; it only stops the delivery.
  EXPECT_TRUE(kinds_.empty());
  trigger_->SetEnabled(true);
  trigger_->RemoveAllListeners();
  EXPECT_EQ(trigger_->ListenerCount(), 0u);
  Tap({540, 960});
  EXPECT_TRUE(kinds_.empty());
  // The token names this one entry, so it can be removed without clearing the others.
  const int token = trigger_->AddListener(EventTriggerType::PointerDown, [this](PointerEventData&) {
    kinds_.push_back(EventTriggerType::PointerDown);
  });
  trigger_->RemoveListener(token);
  Tap({540, 960});
  EXPECT_TRUE(kinds_.empty());
}

TEST_F(UiTest, SliderClampsRoundsMovesItsFillAndTellsOnlyChanges) {
  auto canvas = MakeCanvas("Canvas", 0);
  auto rect = MakeRect(*canvas, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 40});
  auto fill = MakeRect(rect->GetGameObject(), "Fill", {0, 0}, {1, 1}, {0, 0.5f}, {}, {});
  rect->GetGameObject().AddComponent<UiImage>();  // what the press hits
  auto slider = rect->GetGameObject().AddComponent<Slider>();
  slider->SetFillRect(fill);
  slider->SetRange(0.0f, 10.0f);
  std::vector<float> told;
  slider->onValueChanged = [&](float value) { told.push_back(value); };
  // 25 is clamped to the maximum, 10, before listeners are told, so they hear 10.
  slider->SetValue(25.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 10.0f);
  EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 1.0f);
  // The value is already 10, so listeners hear nothing.
  slider->SetValue(10.0f);
  slider->SetWholeNumbers(true);
  slider->SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 3.0f);
  // 2.6 rounds to 3, and 3 of 0 to 10 puts the fill's right anchor at 0.3.
  EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 0.3f);
  EXPECT_EQ(told, (std::vector<float>{10.0f, 3.0f}));
  // A range without width reads as its minimum, normalised 0.
  slider->SetRange(5.0f, 5.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 5.0f);
  // With equal ends the usual (value - min) / (max - min) would be 0 / 0, so 0 is the expected
  // answer.
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.0f);
  // A press on the slider's right quarter sets the value there.
  slider->SetRange(0.0f, 100.0f);
  // Brings the canvas up to date before its scale factor is used to place the touch.
  Canvas::ForceUpdateCanvases();
  // The slider is 400 units wide around the centre, so 100 units to the right is 300 / 400 = 0.75
  // of its width. The scale factor turns units into screen pixels.
  Input::InjectTouchBegan(1, {540 + 100 * canvas->GetComponent<Canvas>()->GetScaleFactor(), 960});
  Frame();
  Input::InjectTouchEnded(1);
  Frame();
  EXPECT_NEAR(slider->GetValue(), 75.0f, 1.0f);
}

}  // namespace
}  // namespace quillmoor::engine
