/*
 * Checks task delays, exception wrappers, fire-and-forget runs and safe cancellation. Delay
 * lengths are checked both as computed milliseconds and by stepping the frame loop until the task
 * completes. Time scale and target frame rate are global, so the fixture sets both before and
 * after its tests. Some failures wait behind a gate task, which lets the test choose the moment of
 * the exception, and the log capture counts what was reported.
 */
#include "foundation/tasks/task_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "foundation/tasks/cancellation.h"
#include "support/log_capture.h"

namespace quillmoor::foundation {
namespace {

using engine::FrameLoop;
using engine::LogLevel;
using engine::Task;
using engine::TaskCompletionSource;
using engine::Time;

class TaskExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
  }
  // Unscaled milliseconds stepped (1 ms frames) until `task` completes.
  static int MillisecondsUntil(const Task<void>& task, int limit = 100000) {
    int elapsed = 0;
    // The limit keeps a task that does not complete from hanging the run; the caller then gets the
    // limit back and its comparison fails.
    while (!task.IsCompleted() && elapsed < limit) {
      FrameLoop::Step(0.001);
      ++elapsed;
    }
    return elapsed;
  }
  quillmoor::testing::LogCapture log_;
};

TEST_F(TaskExtensionsTest, DelayLengthFollowsTheTimeScaleAtTheCall) {
  // delay, time scale, time-scale dependent, milliseconds
  const std::vector<std::tuple<float, double, bool, int>> cases{
      {1.5f, 2.0, true, 750},  {1.5f, 0.0, true, 1500}, {1.5f, 2.0, false, 1500}, {1.5f, 0.5, false, 1500},
      {1.5f, 0.5, true, 3000}, {0.0f, 1.0, true, 0},    {0.0009f, 1.0, true, 0},  {2.0f, 1e-46, true, 2000},
  };
  // Dependent delays divide by the scale: 1.5 s gives 750 ms at scale 2 and 3000 ms at 0.5. Scale
  // 0 counts as 1, and so does 1e-46, which is too small for a float and becomes 0 there. 0.0009 s
  // is 0.9 ms and is cut to 0, not rounded to 1.
  for (const auto& [seconds, scale, dependent, expected] : cases) {
    SCOPED_TRACE(std::to_string(seconds) + " s at scale " + std::to_string(scale));
    Time::SetTimeScale(scale);
    EXPECT_EQ(TaskExtensions::DelayMilliseconds(seconds, dependent), expected);
  }
  Time::SetTimeScale(1);
  EXPECT_EQ(TaskExtensions::DelayFramesMilliseconds(3, true), 50);
  Time::SetTargetFrameRate(30);
  EXPECT_EQ(TaskExtensions::DelayFramesMilliseconds(3, true), 100);
  Time::SetTimeScale(4);
  // Three frames at 30 per second are 100 ms, and scale 4 cuts that to 25 ms; the independent form
  // below keeps the 100.
  EXPECT_EQ(TaskExtensions::DelayFramesMilliseconds(3, true), 25);
  EXPECT_EQ(TaskExtensions::DelayFramesMilliseconds(3, false), 100);
}

TEST_F(TaskExtensionsTest, OutOfRangeMillisecondsAreClampedNotUndefined) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // 1e10 s is 1e13 ms, far beyond 32 bits. Converting such a float straight to an integer is
  // undefined in C++, so the value has to be limited first.
  EXPECT_EQ(TaskExtensions::DelayMilliseconds(1e10f, true), kMax);
  EXPECT_EQ(TaskExtensions::DelayMilliseconds(std::numeric_limits<float>::infinity(), true), kMax);
  EXPECT_EQ(TaskExtensions::DelayMilliseconds(-1e10f, true), kMin);
  // NaN lies on neither side of the range, so it gets a result of its own, 0.
  EXPECT_EQ(TaskExtensions::DelayMilliseconds(std::nanf(""), true), 0);
  // Unlike 1e-46 above, 1e-30 is still non-zero as a float, so the division takes place and its
  // huge result hits the upper limit.
  Time::SetTimeScale(1e-30);
  EXPECT_EQ(TaskExtensions::DelayMilliseconds(1.0f, true), kMax);
  Time::SetTimeScale(1);
  EXPECT_EQ(TaskExtensions::DelayFramesMilliseconds(std::numeric_limits<int>::max(), true), kMax);
  // A negative length is outside the contract; the wait then ends at once.
  EXPECT_TRUE(TaskExtensions::Delay(-1.0f, {}).IsCompletedSuccessfully());
}

TEST_F(TaskExtensionsTest, DelayCountsRealTimeFixedWhenItStarts) {
  Time::SetTimeScale(2);
  auto halved = TaskExtensions::Delay(1.5f, {});
  Time::SetTimeScale(0.1);  // a later change does not touch a running delay
  EXPECT_EQ(MillisecondsUntil(halved), 750);

  Time::SetTimeScale(0);
  // A stopped game clock does not hold the delay up: it ends after its unscaled length.
  EXPECT_EQ(MillisecondsUntil(TaskExtensions::Delay(1.5f, {})), 1500);
  Time::SetTimeScale(1);
  EXPECT_EQ(MillisecondsUntil(TaskExtensions::DelayFrames(3, {})), 50);
}

TEST_F(TaskExtensionsTest, OneFramePollWaitsOneFrame) {
  // One frame at 60 per second is about 16.67 ms; a length rounded up to 17 ms would need a second
  // frame.
  auto poll = TaskExtensions::DelayFrames(1, {}, false);
  EXPECT_FALSE(poll.IsCompleted());
  FrameLoop::StepFrames(1);
  EXPECT_TRUE(poll.IsCompletedSuccessfully());
}

TEST_F(TaskExtensionsTest, CancellationEndsDelaysWithTheCancellationError) {
  auto source = CancellationTokenSourceFactory::CreateSource();
  auto delay = TaskExtensions::Delay(10.0f, source->GetToken());
  auto frames = TaskExtensions::DelayFrames(600, source->GetToken());
  FrameLoop::StepFrames(2);
  // No frame is stepped between this call and the checks, so both tasks must be cancelled before
  // it returns.
  CancellationTokenSourceExtensions::SafeCancelAndDispose(source);
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_TRUE(frames.IsCanceled());
  EXPECT_THROW(delay.Result(), engine::OperationCanceledError);
}

// The message is taken by value because the coroutine can stay suspended on the gate after the
// caller's argument is gone.
Task<int> FailAfter(Task<void> gate, std::string message) {
  co_await gate;
  throw std::runtime_error(message);
}

TEST_F(TaskExtensionsTest, WithExceptionLogLogsOnceAndFailsWithTheSameException) {
  TaskCompletionSource<void> gate;
  auto target = FailAfter(gate.GetTask(), "load failed");
  auto logged = TaskExtensions::WithExceptionLog(target);
  // Opening the gate carries both the target and its logging wrapper to their end within this
  // call; no frame is needed.
  gate.TrySetResult();
  ASSERT_TRUE(logged.IsFaulted());
  // Exception pointers are equal only when they refer to the same exception object, so a rethrown
  // copy would fail here.
  EXPECT_EQ(logged.Exception(), target.Exception());
  EXPECT_EQ(log_.Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log_.Contains("load failed"));

  auto fine = TaskExtensions::WithExceptionLog(Task<int>::FromResult(7));
  EXPECT_EQ(fine.Result(), 7);
  EXPECT_EQ(log_.Count(LogLevel::Exception), 1);
}

TEST_F(TaskExtensionsTest, WithExceptionHandlerSeesFailuresIncludingCancellation) {
  std::vector<std::string> seen;
  TaskExtensions::ExceptionHandler<void> handler = [&](const std::exception_ptr& error, const Task<void>& target) {
    // The handler also receives the task, which is how it can tell a cancellation from another
    // failure.
    seen.push_back(engine::ExceptionMessage(error) + (target.IsCanceled() ? " (cancelled)" : ""));
  };
  auto cancelled = TaskExtensions::WithExceptionHandler(Task<void>::FromCanceled(), handler);
  EXPECT_TRUE(cancelled.IsCanceled());
  auto done = TaskExtensions::WithExceptionHandler(Task<void>::CompletedTask(), handler);
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  // A null handler is accepted, and the failure still reaches the returned task.
  auto no_handler = TaskExtensions::WithExceptionHandler<int>(FailAfter(Task<void>::CompletedTask(), "x"), nullptr);
  EXPECT_TRUE(no_handler.IsFaulted());
  static_cast<void>(no_handler.Exception());
  // The single entry comes from the cancelled task; the one that succeeded did not call the
  // handler.
  EXPECT_EQ(seen, std::vector<std::string>{"The operation was canceled. (cancelled)"});
}

TEST_F(TaskExtensionsTest, RunAsyncReportsFailuresAndTheSilentFormSwallowsCancellation) {
  auto source = CancellationTokenSourceFactory::CreateSource();
  TaskExtensions::RunAsyncCancellationSilently(TaskExtensions::Delay(1.0f, source->GetToken()));
  TaskExtensions::RunAsync(TaskExtensions::Delay(1.0f, source->GetToken()));
  TaskCompletionSource<void> gate;
  TaskExtensions::RunAsyncCancellationSilently(FailAfter(gate.GetTask(), "real failure"));
  source->Cancel();
  EXPECT_EQ(log_.Count(LogLevel::Exception), 1);  // the plain form reports the cancellation
  gate.TrySetResult();
  // The silent form leaves out cancellation alone: its runtime error is logged and takes the count
  // from 1 to 2.
  EXPECT_EQ(log_.Count(LogLevel::Exception), 2);
  EXPECT_TRUE(log_.Contains("real failure"));
}

TEST(TaskExtensionsCancellationTest, SafeCancelAndDisposeIsIdempotentAndRethrowsCallbackFailures) {
  auto source = CancellationTokenSourceFactory::CreateSource();
  EXPECT_FALSE(CancellationTokenSourceExtensions::IsDisposed(source));
  int calls = 0;
  auto registration = source->GetToken().Register([&] { ++calls; });
  CancellationTokenSourceExtensions::SafeCancelAndDispose(source);
  // The source is already disposed, so this call does nothing and the callback count stays at 1.
  CancellationTokenSourceExtensions::SafeCancelAndDispose(source);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(CancellationTokenSourceExtensions::IsDisposed(source));
  // Null counts as disposed and can be passed to SafeCancelAndDispose, so callers need no check of
  // their own.
  EXPECT_TRUE(CancellationTokenSourceExtensions::IsDisposed(nullptr));
  CancellationTokenSourceExtensions::SafeCancelAndDispose(nullptr);

  auto failing = CancellationTokenSourceFactory::CreateSource();
  auto throwing = failing->GetToken().Register([] { throw std::runtime_error("callback failed"); });
  EXPECT_THROW(CancellationTokenSourceExtensions::SafeCancelAndDispose(failing), std::runtime_error);
  // The source is disposed even though a callback threw, so a caller that catches the error has
  // nothing left to release.
  EXPECT_TRUE(failing->IsDisposed());
}

}  // namespace
}  // namespace quillmoor::foundation
