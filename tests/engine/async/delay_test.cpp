/*
 * Checks waits that finish on the frame loop and the cancellation tokens that can end them early.
 * The delay tests start a wait, advance frames by hand through FrameLoop and look at the task's
 * state, so long waits need no real time. WaitAndRecord adds a coroutine that awaits such a task
 * and notes how it resumed. The fixture sets a normal time scale and 60 frames per second and
 * expects no pending delay at the end, so each of its tests has to finish or cancel what it
 * starts. The token tests run without frames.
 */
#include "engine/async/delay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task_utils.h"
#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

class AsyncDelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
  }
  // The scale is shared with later tests, so it goes back to 1 even when a test leaves it at 0.
  void TearDown() override {
    Time::SetTimeScale(1);
    EXPECT_EQ(PendingDelayCount(), 0u);
  }
  // Frames of 1/60 s until `task` completes, at most `limit`.
  static int FramesUntil(const Task<void>& task, int limit = 100000) {
    int frames = 0;
    // The limit keeps a wait that never falls due, such as a scaled delay at time scale 0, from
    // looping forever. A task that is already complete gives 0.
    while (!task.IsCompleted() && frames < limit) {
      FrameLoop::StepFrames(1);
      ++frames;
    }
    return frames;
  }
  quillmoor::testing::LogCapture log_;
};

TEST_F(AsyncDelayTest, TimeScaleZeroPausesScaledDelaysOnly) {
  auto scaled = Delay(0.5, GameTime::Scaled);
  auto unscaled = Delay(0.5, GameTime::Unscaled);
  // The scale changes after both waits have started, so it has to act as frames pass, not when the
  // delay is created.
  Time::SetTimeScale(0);
  EXPECT_EQ(FramesUntil(unscaled), 30);
  FrameLoop::StepFrames(600);
  EXPECT_FALSE(scaled.IsCompleted());
  Time::SetTimeScale(1);
  EXPECT_EQ(FramesUntil(scaled), 30);
  EXPECT_TRUE(scaled.IsCompletedSuccessfully());
}

TEST_F(AsyncDelayTest, ScaledDelayFollowsTheTimeScale) {
  Time::SetTimeScale(2);
  // At scale 2 a frame is worth 2/60 s, so 1 s takes 30 frames; at 0.5 it is worth 1/120 s and
  // takes 120.
  EXPECT_EQ(FramesUntil(Delay(1.0)), 30);
  Time::SetTimeScale(0.5);
  EXPECT_EQ(FramesUntil(Delay(1.0)), 120);
}

TEST_F(AsyncDelayTest, LongGameTimeDelayIsSteppedNotWaited) {
  auto task = Delay(5.0);
  // Four steps of 1 s reach 4 s, short of 5; the fifth lands on the due time itself, which counts
  // as due.
  for (int i = 0; i < 4; ++i) FrameLoop::Step(1.0);
  EXPECT_FALSE(task.IsCompleted());
  FrameLoop::Step(1.0);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(AsyncDelayTest, DelayFramesCountsFramesAndZeroCompletesAtOnce) {
  EXPECT_TRUE(DelayFrames(0).IsCompletedSuccessfully());
  EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
  EXPECT_TRUE(Delay(-1).IsCompletedSuccessfully());
  Time::SetTimeScale(0);  // frames pass whatever the scale
  auto task = DelayFrames(3);
  FrameLoop::StepFrames(2);
  EXPECT_FALSE(task.IsCompleted());
  FrameLoop::StepFrames(1);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// Each frame asks every clock's earliest wait before collecting: one due on any clock is found
// while the others hold later waits.
TEST_F(AsyncDelayTest, AWaitDueOnOneClockIsFoundWhileTheOthersHoldLaterOnes) {
  // Holds factories instead of tasks, so that each pass of the loop can start fresh waits with its
  // own token.
  struct Clock {
    const char* name;
    std::function<Task<void>(CancellationToken)> soon;  // due in 3 frames of 1/60 s
    std::function<Task<void>(CancellationToken)> later;
  };
  const std::vector<Clock> clocks = {
      {"frames", [](CancellationToken t) { return DelayFrames(3, t); },
       [](CancellationToken t) { return DelayFrames(1000, t); }},
      {"unscaled", [](CancellationToken t) { return Delay(0.05, GameTime::Unscaled, t); },
       [](CancellationToken t) { return Delay(100.0, GameTime::Unscaled, t); }},
      {"scaled", [](CancellationToken t) { return Delay(0.05, GameTime::Scaled, t); },
       [](CancellationToken t) { return Delay(100.0, GameTime::Scaled, t); }},
  };
  for (std::size_t due = 0; due < clocks.size(); ++due) {
    SCOPED_TRACE(clocks[due].name);
    CancellationTokenSource others;
    std::vector<Task<void>> waiting;
    for (std::size_t other = 0; other < clocks.size(); ++other)
      if (other != due) waiting.push_back(clocks[other].later(others.GetToken()));
    auto task = clocks[due].soon({});
    // 0.05 s is 3 frames of 1/60 s, matching the frame clock; the limit of 10 ends the loop early
    // if the due wait is missed.
    EXPECT_EQ(FramesUntil(task, 10), 3);
    for (const auto& wait : waiting) EXPECT_FALSE(wait.IsCompleted());
    others.Cancel();
  }
}

// Takes the task by value so that the coroutine keeps its own handle across the suspension. The
// trace is a reference and has to outlive the coroutine.
Task<void> WaitAndRecord(Task<void> wait, std::vector<std::string>& trace) {
  try {
    co_await wait;
    trace.push_back("completed");
  } catch (const OperationCanceledError&) {
    trace.push_back(IsMainThread() ? "cancelled on main" : "cancelled elsewhere");
  }
}

TEST_F(AsyncDelayTest, CancelledTokenBeforeTheWaitGivesACancelledTask) {
  CancellationTokenSource source;
  source.Cancel();
  std::vector<std::string> trace;
  auto waiter = WaitAndRecord(Delay(1.0, source.GetToken()), trace);
  EXPECT_TRUE(waiter.IsCompleted());
  EXPECT_EQ(trace, std::vector<std::string>{"cancelled on main"});
  // Cancellation takes precedence over the immediate completion of a zero wait, so even these
  // tasks end cancelled.
  EXPECT_TRUE(DelayFrames(0, source.GetToken()).IsCanceled());
  EXPECT_TRUE(Delay(0, source.GetToken()).IsCanceled());
}

TEST_F(AsyncDelayTest, CancellingDuringTheWaitEndsItAtOnce) {
  CancellationTokenSource source;
  std::vector<std::string> trace;
  auto delay = Delay(10.0, GameTime::Unscaled, source.GetToken());
  auto frames = DelayFrames(100, source.GetToken());
  auto waiter = WaitAndRecord(delay, trace);
  FrameLoop::StepFrames(5);
  EXPECT_EQ(PendingDelayCount(), 2u);
  source.Cancel();
  // No frame runs between Cancel and this check: when called on the main thread, it resumes the
  // awaiter before returning.
  EXPECT_EQ(trace, std::vector<std::string>{"cancelled on main"});
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_TRUE(frames.IsCanceled());
  EXPECT_EQ(PendingDelayCount(), 0u);
  FrameLoop::Step(20.0);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(AsyncDelayTest, CancellingFromAWorkerResumesTheAwaiterOnTheMainThread) {
  CancellationTokenSource source;
  std::vector<std::string> trace;
  auto waiter = WaitAndRecord(DelayFrames(1000, source.GetToken()), trace);
  std::thread([&] { source.Cancel(); }).join();
  // The join has returned, so Cancel is done, yet the awaiter is held back until the next frame
  // resumes it on the main thread.
  EXPECT_TRUE(trace.empty());
  FrameLoop::StepFrames(1);
  EXPECT_EQ(trace, std::vector<std::string>{"cancelled on main"});
}

TEST_F(AsyncDelayTest, WaitUntilAsksOncePerFrameFromTheNextFrame) {
  int calls = 0;
  auto task = WaitUntilAsync([&] { return ++calls == 3; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(FramesUntil(task), 3);
  EXPECT_EQ(calls, 3);

  auto failing = WaitUntilAsync([]() -> bool { throw std::runtime_error("bad condition"); });
  FrameLoop::StepFrames(1);
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_EQ(ExceptionMessage(failing.Exception()), "bad condition");
}

TEST(AsyncCancellationTest, CallbacksRunOnceEvenWhenOneThrows) {
  CancellationTokenSource source;
  auto token = source.GetToken();
  std::vector<int> calls;
  auto first = token.Register([&] { calls.push_back(1); });
  auto throwing = token.Register([&] { throw std::runtime_error("callback failed"); });
  auto removed = token.Register([&] { calls.push_back(99); });
  auto third = token.Register([&] { calls.push_back(3); });
  EXPECT_TRUE(removed.Dispose());
  EXPECT_FALSE(token.IsCancellationRequested());
  // Cancel runs the remaining callbacks before it throws, so 3 still follows 1.
  EXPECT_THROW(source.Cancel(), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledError);
  source.Cancel();
  EXPECT_EQ(calls.size(), 2u);
  // Registering on a token that is already cancelled runs the callback at once.
  auto late = token.Register([&] { calls.push_back(4); });
  EXPECT_EQ(calls.back(), 4);
}

TEST(AsyncCancellationTest, DisposedSourceRefusesUseAndItsTokensNeverFire) {
  auto source = std::make_unique<CancellationTokenSource>();
  auto token = source->GetToken();
  bool fired = false;
  auto registration = token.Register([&] { fired = true; });
  source->Dispose();
  source->Dispose();
  EXPECT_TRUE(source->IsDisposed());
  EXPECT_THROW(source->Cancel(), ObjectDisposedError);
  EXPECT_THROW(source->GetToken(), ObjectDisposedError);
  EXPECT_THROW(static_cast<void>(source->IsCancellationRequested()), ObjectDisposedError);
  // The token is queried after its source is destroyed, so it must not depend on the source's
  // lifetime.
  source.reset();
  EXPECT_FALSE(fired);
  EXPECT_FALSE(token.IsCancellationRequested());
  EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(AsyncCancellationTest, LinkedSourceFollowsEitherToken) {
  CancellationTokenSource a;
  CancellationTokenSource b;
  auto linked = CreateLinkedTokenSource(a.GetToken(), b.GetToken());
  EXPECT_FALSE(linked->IsCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked->IsCancellationRequested());
  a.Cancel();

  CancellationTokenSource c;
  c.Cancel();
  // A parent cancelled beforehand makes the new source start out cancelled, even when the other
  // parent is None.
  EXPECT_TRUE(CreateLinkedTokenSource(CancellationToken::None(), c.GetToken())->IsCancellationRequested());
}

}  // namespace
}  // namespace quillmoor::engine
