/*
 * Checks Task coroutines: how they finish, fail, cancel, combine and get back to the main thread.
 * A coroutine runs inside the call until it awaits something unfinished, and TaskCompletionSource
 * lets a test choose the moment when that wait ends. Completing a source on the main thread
 * resumes its awaiters inside TrySetResult, while results from worker threads are queued and need
 * a frame step. Failures are stored in the task, and the log capture shows when one that nobody
 * looked at is reported.
 */
#include "engine/async/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/delay.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/async/task_utils.h"
#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

using quillmoor::testing::LogCapture;

class AsyncTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
  }
  void TearDown() override { Time::SetTimeScale(1); }
  LogCapture log_;
};

// The await binds tighter than the plus, so the addend goes to the result. With a finished input
// nothing suspends: 2 + 3 gives 5, then 5 + 4 gives 9.
Task<int> AddLater(Task<int> value, int addend) { co_return co_await value + addend; }

Task<void> Record(Task<int> value, std::vector<std::string>& trace) {
  trace.push_back("before");
  const int result = co_await value;
  trace.push_back("after " + std::to_string(result));
}

// The co_return after the throw is not reached, but it makes this function a coroutine. Without it
// the exception would fly straight to the caller instead of being stored in the task.
Task<int> Fail(std::string message) {
  throw std::runtime_error(message);
  co_return 0;
}

Task<int> FailAfter(Task<void> wait, std::string message) {
  co_await wait;
  throw std::runtime_error(message);
}

TEST_F(AsyncTaskTest, ChainOfCompletedTasksFinishesInsideTheCall) {
  auto task = AddLater(AddLater(Task<int>::FromResult(2), 3), 4);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), 9);
}

TEST_F(AsyncTaskTest, AwaitersResumeWhenTheTaskCompletesOnTheMainThread) {
  TaskCompletionSource<int> source;
  std::vector<std::string> trace;
  auto first = Record(source.GetTask(), trace);
  auto second = AddLater(source.GetTask(), 10);
  EXPECT_EQ(trace, std::vector<std::string>{"before"});
  EXPECT_FALSE(first.IsCompleted());
  // Asking an unfinished task for its result throws; it does not block.
  EXPECT_THROW(second.Result(), std::logic_error);

  EXPECT_TRUE(source.TrySetResult(5));
  // The first result stands: a second attempt returns false and changes nothing, so the awaiters
  // see 5 and the sum is 5 + 10 = 15.
  EXPECT_FALSE(source.TrySetResult(6));
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "after 5"}));
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_EQ(second.Result(), 15);
}

TEST_F(AsyncTaskTest, FailureStaysInTheTaskAndReachesItsAwaiter) {
  auto failed = Fail("boom");
  ASSERT_TRUE(failed.IsFaulted());
  auto chained = AddLater(failed, 1);
  ASSERT_TRUE(chained.IsFaulted());
  try {
    chained.Result();
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "boom");
  }
  EXPECT_EQ(ExceptionMessage(failed.Exception()), "boom");
}

TEST_F(AsyncTaskTest, UnobservedFailureIsLoggedOnceWhenReleased) {
  {
    // The inner block sets the moment of release. Asking IsFaulted does not count as looking at
    // the failure, so the log is empty inside the block and has one entry after it.
    TaskCompletionSource<void> gate;
    auto task = FailAfter(gate.GetTask(), "nobody listens");
    gate.TrySetResult();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(log_.Count(LogLevel::Exception), 0);
  }
  EXPECT_EQ(log_.Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log_.Contains("nobody listens"));

  { static_cast<void>(Fail("read").Exception()); }
  { static_cast<void>(Task<int>::FromCanceled()); }
  // Reading Exception() counts as observing the failure, and a canceled task is no failure to
  // report, so neither adds an entry.
  EXPECT_EQ(log_.Count(LogLevel::Exception), 1);
}

TEST_F(AsyncTaskTest, RunAsyncLogsFailuresAndCanIgnoreCancellation) {
  TaskCompletionSource<void> gate;
  // The task is still waiting here, so the failure is logged later, inside the call that opens the
  // gate.
  RunAsync(FailAfter(gate.GetTask(), "late failure"));
  RunAsync(Task<void>::FromCanceled(), true);
  EXPECT_EQ(log_.Count(LogLevel::Exception), 0);
  gate.TrySetResult();
  ASSERT_EQ(log_.Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log_.Contains(std::string(kUnhandledTaskError) + ": late failure"));

  // Without the flag a cancellation is logged too. The flag covers cancellation alone, so the
  // fault in the next call is logged although it is passed as true.
  RunAsync(Task<void>::FromCanceled());
  EXPECT_EQ(log_.Count(LogLevel::Exception), 2);
  RunAsync(Fail("not a cancellation"), true);
  EXPECT_EQ(log_.Count(LogLevel::Exception), 3);
}

TEST_F(AsyncTaskTest, WhenAllKeepsOrderAndPrefersTheFirstFailureInListOrder) {
  TaskCompletionSource<int> a;
  TaskCompletionSource<int> b;
  // Results follow the list and not the order of completion: b finishes before a, and the outcome
  // is still 1, 2, 3.
  auto all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), Task<int>::FromResult(3)});
  b.TrySetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  a.TrySetResult(1);
  ASSERT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

  TaskCompletionSource<void> gate;
  // Has already failed when WhenAll gets it, yet the combined task waits for the gate. It then
  // reports "first", which failed last but stands earlier in the list.
  auto second_fails_first = FailAfter(Task<void>::CompletedTask(), "second");
  auto first_fails_later = FailAfter(gate.GetTask(), "first");
  auto failed = WhenAll(first_fails_later, second_fails_first, Task<void>::FromCanceled());
  EXPECT_FALSE(failed.IsCompleted());
  gate.TrySetResult();
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_EQ(ExceptionMessage(failed.Exception()), "first");

  // With no fault in the list, one canceled task makes the whole canceled. An empty list has
  // nothing to wait for and is complete at once.
  auto cancelled = WhenAll(std::vector<Task<void>>{Task<void>::CompletedTask(), Task<void>::FromCanceled()});
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

TEST_F(AsyncTaskTest, WorkPostedFromAWorkerThreadRunsOnTheMainThreadNextFrame) {
  InstallAsyncFrameHooks();
  std::atomic<int> ran{0};
  std::atomic<bool> on_main{false};
  std::thread worker([&] {
    MainThreadDispatcher::Post([&] {
      on_main = IsMainThread();
      ++ran;
    });
  });
  // After the join the post has surely happened, so a count of 0 means the work is queued and not
  // that the worker is late.
  worker.join();
  EXPECT_EQ(ran, 0);
  FrameLoop::StepFrames(1);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(on_main);
  FrameLoop::StepFrames(1);
  EXPECT_EQ(ran, 1);
}

// A pass with nothing posted takes no lock: work posted by work in a pass must still mark the next one.
TEST_F(AsyncTaskTest, WorkPostedDuringAPassRunsInTheNextPassAndNeverLater) {
  std::vector<std::string> ran;
  MainThreadDispatcher::Post([&] {
    ran.push_back("first");
    MainThreadDispatcher::Post([&] { ran.push_back("posted by first"); });
  });
  // The pass takes the work that was there when it began; what "first" posts while running waits
  // for the second pass, and the third finds nothing.
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by first"}));
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

Task<void> AwaitWorker(std::vector<bool>& resumed_on_main, int& result) {
  // The value -1 would show that the work ran on the main thread instead of a worker.
  result = co_await RunInBackground([] { return IsMainThread() ? -1 : 42; });
  resumed_on_main.push_back(IsMainThread());
  try {
    // The worker's exception is stored and thrown again at this co_await, so the catch block runs
    // in the resumed coroutine, which must be on the main thread.
    co_await RunInBackground([] { throw std::runtime_error("worker failed"); });
  } catch (const std::runtime_error&) {
    resumed_on_main.push_back(IsMainThread());
  }
}

TEST_F(AsyncTaskTest, TaskCompletedOnAWorkerResumesItsAwaiterOnTheMainThread) {
  std::vector<bool> resumed_on_main;
  int result = 0;
  auto task = AwaitWorker(resumed_on_main, result);
  // The worker completes at some point; its continuation waits for a frame of the main thread.
  for (int frame = 0; frame < 100000 && !task.IsCompleted(); ++frame) {
    FrameLoop::StepFrames(1);
    // Gives the worker a chance to run between frames. The bound on the loop turns a lost
    // continuation into a failed assertion instead of a hang.
    std::this_thread::yield();
  }
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(result, 42);
  EXPECT_EQ(resumed_on_main, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace quillmoor::engine
