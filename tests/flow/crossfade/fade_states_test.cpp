// The plain alpha cover (FadeController) and the flow states that wait for the cross-fade.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "flow/crossfade/fade_controller.h"
#include "flow/crossfade/fade_states.h"
#include "flow/startup/startup_components.h"
#include "foundation/flow/flow_sequencer.h"
#include "ui/animations/graphics_fade_controller.h"

namespace quillmoor::flow {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs whole frames with no pause between them. The 1e-9 keeps rounding in the summed sixtieths
// from adding a frame: 0.35 s gives 21 frames and 0.1 s gives 6. Zero seconds runs none.
void Step(double seconds) {
  for (double passed = 0; passed < seconds - 1e-9; passed += kFrame) engine::FrameLoop::Step(kFrame);
}

class FadeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    RegisterStartupComponents();
    auto root = engine::GameObject::Create("FadeRoot");
    auto image = engine::GameObject::Create("FadeImage");
    image->GetTransform().SetParent(&root->GetTransform(), false);
    auto graphic = image->AddComponent<engine::UiImage>();
    root_ = root->AddComponent<ui::GraphicsFadeController>();
    controller_ = engine::GameObject::Create("Fade")->AddComponent<FadeController>();
    // The waits in the tests are built round these numbers: 0.35 s passes the 0.3 of the covering
    // and 0.45 s passes the 0.4 of the uncovering, by three frames each. Change them together.
    controller_->Setup(graphic, root_, {0.3, 0.0}, {0.4, 0.0});
    controller_->Initialize();
  }
  void TearDown() override {
    // Tweens go before the scene, so none is left driving an object that the reset removes or
    // calling back into the locals of a finished test.
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }
  std::shared_ptr<ui::GraphicsFadeController> root_;
  std::shared_ptr<FadeController> controller_;
};

TEST_F(FadeControllerTest, CoversAndUncoversByAlpha) {
  EXPECT_FALSE(controller_->IsRootActive());
  std::vector<std::string> events;
  // The alpha has to be read inside the callback, because the uncovering follows the covering: by
  // the time Step(0.35) returns, it may already have dropped below 1. Starting from 0 makes a
  // callback that never came fail the check.
  float alphaWhenCovered = 0.0f;
  controller_->AnimateInOut(
      [&] {
        events.push_back("covered");
        alphaWhenCovered = controller_->RootAlpha();
      },
      [&] { events.push_back("uncovered"); });
  EXPECT_TRUE(controller_->IsCatchingInput());
  EXPECT_TRUE(controller_->IsRootActive());
  Step(0.35);
  EXPECT_EQ(events, std::vector<std::string>{"covered"});
  EXPECT_FLOAT_EQ(alphaWhenCovered, 1.0f);
  Step(0.45);
  EXPECT_EQ(events, (std::vector<std::string>{"covered", "uncovered"}));
  EXPECT_FLOAT_EQ(controller_->RootAlpha(), 0.0f);
  EXPECT_FALSE(controller_->IsRootActive());
  EXPECT_FALSE(controller_->IsCatchingInput());
}

// An uncovering still running when a cover is asked for is stopped: its late end must neither
// hide the new cover nor let input through it.
TEST_F(FadeControllerTest, ACoverAskedForDuringAnUncoveringIsNotHiddenByItsEnd) {
  // Covers without running a frame, so the uncovering below starts from a full cover.
  controller_->AnimateInForced();
  int uncovered = 0;
  controller_->AnimateOut([&] { ++uncovered; });
  Step(0.1);
  int covered = 0;
  controller_->AnimateIn([&] { ++covered; });
  // Long enough for both ends to show: the old uncovering would have ended 0.3 s into this wait,
  // and the new cover needs 0.3 s at most. An uncovering that had not been stopped would therefore
  // be counted here.
  Step(0.6);
  EXPECT_EQ(uncovered, 0);
  EXPECT_EQ(covered, 1);
  EXPECT_TRUE(controller_->IsRootActive());
  EXPECT_TRUE(controller_->IsCatchingInput());
  EXPECT_FLOAT_EQ(controller_->RootAlpha(), 1.0f);
}

TEST_F(FadeControllerTest, AnotherCoverCompletesTheRunningOneFirst) {
  std::vector<int> order;
  controller_->AnimateIn([&] { order.push_back(1); });
  Step(0.1);
  controller_->AnimateIn([&] { order.push_back(2); });
  // No frame runs between the second AnimateIn and this check, so the first callback must have
  // come from inside that call. The second one still waits for its own covering.
  EXPECT_EQ(order, std::vector<int>{1});
  Step(0.35);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  controller_->AnimateOutForced();
  EXPECT_FALSE(controller_->IsRootActive());
  EXPECT_FLOAT_EQ(controller_->RootAlpha(), 0.0f);
}

// A cross-fade that holds its callbacks until told.
class HeldCrossFade final : public ICrossFadeService {
 public:
  std::vector<std::string> calls;
  std::function<void()> pending;
  void FadeIn(std::optional<LoaderSettings>, std::function<void()> callback) override {
    calls.push_back("in");
    pending = std::move(callback);
  }
  void FadeOut(std::function<void()> callback) override {
    // Notes whether a callback came along, which is how the test tells a state that waits for the
    // fade from one that does not.
    calls.push_back(callback ? "out" : "out without callback");
    pending = std::move(callback);
  }
  void FadeInOut(std::optional<LoaderSettings>, std::function<void()>, std::function<void()>) override {}
  void FadeInForced(std::optional<LoaderSettings>) override {}
  void FadeOutForced() override {}
  // Empties `pending` before calling back. The callback closes the waiting state, and the next
  // state may ask this same object for a fade during the call; clearing afterwards would throw
  // away the callback that the new request had just stored. With nothing pending it does nothing.
  void Finish() {
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) callback();
  }
};

TEST(FadeStatesTest, TheStatesCloseWhenTheCrossFadeIsDoneOrAtOnceWithoutWaiting) {
  auto fade = std::make_shared<HeldCrossFade>();
  foundation::FlowSequencer sequencer("Test Flow");
  auto in = sequencer.CreateState<FadeInState>("fade_in");
  auto out = sequencer.CreateState<FadeOutState>("fade_out");
  auto quick = sequencer.CreateState<FadeOutState>("fade_out_quick");
  auto end = sequencer.CreateState("end");
  // One fade shared by the three states, so `calls` shows their requests in a single order.
  in->CrossFade = out->CrossFade = quick->CrossFade = fade;
  quick->IsNeedWait = false;
  in->GoesTo(out);
  out->GoesTo(quick);
  quick->GoesTo(end);
  sequencer.SetState(in);
  // The fade-in was asked for on entry, but its callback is still held, so the sequencer stays
  // here until Finish.
  EXPECT_EQ(sequencer.GetCurrentState(), in);
  fade->Finish();
  EXPECT_EQ(sequencer.GetCurrentState(), out);
  fade->Finish();
  // The quick fade-out closes in its entry while the screen still uncovers.
  EXPECT_EQ(sequencer.GetCurrentState(), end);
  EXPECT_EQ(fade->calls, (std::vector<std::string>{"in", "out", "out without callback"}));
}

}  // namespace
}  // namespace quillmoor::flow
