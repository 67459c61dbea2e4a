/*
 * Feeds events through the static Inject calls of Input and checks what its queries report after a
 * frame. An injected event stays pending until a frame step takes it in, so the tests repeat one
 * cycle: inject, Frame(), query. Touches, mouse buttons and keys all go through that cycle, and
 * the left mouse button shows up as a touch as well. Input and Time are static state shared by the
 * cases, so the fixture resets both before each one.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace quillmoor::engine::testing {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }
  static void Frame() { FrameLoop::Step(1.0 / 60.0); }
  // Keeps the order of GetTouches, so comparing the result with a list checks the number and order
  // of touches as well as their phases.
  static std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> phases;
    for (const Touch& touch : Input::GetTouches()) phases.push_back(touch.phase);
    return phases;
  }
};

TEST_F(InputTest, MouseIsFingerZeroThroughEveryPhase) {
  Input::InjectMouseButtonDown(MouseButton::Left, {10, 20});
  EXPECT_EQ(Input::GetTouchCount(), 0);  // nothing changes before the next frame
  Frame();
  ASSERT_EQ(Input::GetTouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));

  Input::InjectMouseMove({15, 20});
  // Two moves before one frame merge into a single Moved touch. The position is the last one, and
  // the delta runs from the previous frame's position: (18, 26) - (10, 20) = (8, 6), not the (3,
  // 6) between the two moves.
  Input::InjectMouseMove({18, 26});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(18, 26));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 6));
  EXPECT_EQ(Input::GetTouch(0).startPosition, Vector2(10, 20));
  EXPECT_EQ(Input::GetMousePosition(), Vector2(18, 26));

  Input::InjectMouseButtonUp(MouseButton::Left, {18, 26});
  Frame();
  // The released touch stays listed for one frame so that Ended can be read; the frame after that
  // drops it.
  ASSERT_EQ(Input::GetTouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
  EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
  Frame();
  EXPECT_EQ(Input::GetTouchCount(), 0);
}

TEST_F(InputTest, MouseMovesWithoutTheButtonAndOtherButtonsMakeNoTouch) {
  Input::InjectMouseMove({5, 5});
  // A button event carries a position too, so the mouse ends at (6, 6) and not at the (5, 5) of
  // the earlier move.
  Input::InjectMouseButtonDown(MouseButton::Right, {6, 6});
  Frame();
  EXPECT_EQ(Input::GetTouchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
  EXPECT_EQ(Input::GetMousePosition(), Vector2(6, 6));
}

TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeenBeganThenEnded) {
  Input::InjectTouchBegan(3, {1, 1});
  // Both events are pending when the frame comes, yet it reports only Began. Ended is held over to
  // the next frame, so even the shortest tap spans two frames.
  Input::InjectTouchEnded(3);
  Frame();
  ASSERT_EQ(Input::GetTouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  Frame();
  EXPECT_EQ(Input::GetTouchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndIgnoreStrayEvents) {
  Input::InjectTouchBegan(1, {0, 0});
  Input::InjectTouchBegan(2, {50, 50});
  Input::InjectTouchBegan(1, {99, 99});  // already down: ignored
  Input::InjectTouchMoved(7, {3, 3});    // never down: ignored
  Input::InjectTouchEnded(8);
  Frame();
  ASSERT_EQ(Input::GetTouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

  Input::InjectTouchMoved(2, {60, 50});
  // Finger 1 keeps index 0 in the frame that reports its end. Finger 2 takes over index 0 one
  // frame later, so an index does not identify a finger across frames; fingerId does.
  Input::InjectTouchEnded(1);
  Frame();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Moved}));
  Frame();
  ASSERT_EQ(Input::GetTouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, KeysAreDownUpAndHeldPerFrameWithEscapeAsBack) {
  Input::InjectKeyDown(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::AnyKeyDown());
  Input::InjectKeyDown(KeyCode::Escape);  // a repeat while held is not a new press
  Frame();
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::InjectKeyUp(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

  // Down and up between two frames: both seen in the one frame.
  Input::InjectKeyDown(KeyCode::Space);
  // Unlike a touch, whose end waits a frame, a key reports both edges in the same frame and does
  // not count as held at its end.
  Input::InjectKeyUp(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

// The shortcut must agree with asking every key, whatever the presses, repeats and releases.
TEST_F(InputTest, AnyKeyHeldOrDownAgreesWithAskingEveryKey) {
  // The slow reference answer, from value 1 up to but not including Count. It asks GetKeyDown
  // besides GetKey because a key tapped between two frames is down without being held.
  const auto fromScratch = [] {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
      if (Input::GetKey(static_cast<KeyCode>(k)) || Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
    return false;
  };
  struct Step {
    std::vector<std::pair<KeyCode, bool>> events;  // key, down
  };
  // The steps run in order on the same Input state, one frame each, so a release refers to keys
  // pressed in earlier steps. An empty step lets the edges of the frame before it lapse.
  const std::vector<Step> steps = {
      {{}},
      {{{KeyCode::Left, true}}},
      {{{KeyCode::Left, true}}},  // a repeat while held
      {{{KeyCode::D, true}}},
      {{{KeyCode::Left, false}}},
      {{}},
      {{{KeyCode::D, false}}},
      {{}},
      {{{KeyCode::Space, true}, {KeyCode::Space, false}}},  // down and up between two frames
      {{}},
      {{{KeyCode::Up, false}}},  // let go without being held
      {{}},
      {{{KeyCode::W, true}, {KeyCode::S, true}, {KeyCode::W, false}}},
      {{{KeyCode::S, false}, {KeyCode::S, false}}},
      {{}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& [key, down] : steps[i].events) {
      if (down) Input::InjectKeyDown(key);
      else Input::InjectKeyUp(key);
    }
    Frame();
    EXPECT_EQ(Input::AnyKeyHeldOrDown(), fromScratch()) << "step " << i;
  }
  Input::InjectKeyDown(KeyCode::A);
  Frame();
  // A is still held here with no release injected, so Reset itself has to clear what the shortcut
  // answers from.
  Input::Reset();
  EXPECT_FALSE(Input::AnyKeyHeldOrDown());
}

TEST_F(InputTest, StateHoldsForTheWholeFrameEvenWhenInjectedDuringIt) {
  int hook = FrameLoop::AddHook(FramePhase::Update, 0, [] {
    // The count limits the injection to the first of the two frames, which relies on the
    // Time::Reset in SetUp.
    if (Time::GetFrameCount() == 1) Input::InjectKeyDown(KeyCode::A);
  });
  Frame();  // injected during this frame's Update
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  // The fixture resets Time and Input but removes no hooks; one left behind could press A in a
  // later test.
  FrameLoop::RemoveHook(hook);
}

}  // namespace
}  // namespace quillmoor::engine::testing
