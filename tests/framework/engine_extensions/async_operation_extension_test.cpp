/*
 * Checks AsyncOperationExtension, which waits for an operation, a step function or a task and then
 * runs a callback. Waiting advances with the frame loop, so the tests step frames by hand and look
 * at the callback count in between. The number of started routines is shared static state and must
 * return to zero once the waits end.
 */
#include "framework/engine_extensions/async_operation_extension.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame_loop.h"

namespace quillmoor::framework {
namespace {

struct FakeOperation {
  bool done = false;
  bool IsDone() const { return done; }
};

class AsyncOperationExtensionTest : public ::testing::Test {
 protected:
  // Runs one more frame, so that work due on the next frame does not spill into the following
  // test.
  void TearDown() override { engine::FrameLoop::StepFrames(1); }
};

TEST_F(AsyncOperationExtensionTest, DoneOperationCallsBackBeforeReturning) {
  auto operation = std::make_shared<FakeOperation>();
  operation->done = true;
  int calls = 0;
  AsyncOperationExtension::StartRoutine(operation, [&] { ++calls; });
  // No frame is stepped: the callback runs inside StartRoutine, and no routine is left in the
  // count.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(AsyncOperationExtension::GetStartedRoutineCount(), 0u);
}

TEST_F(AsyncOperationExtensionTest, PendingOperationIsCheckedOncePerFrame) {
  auto operation = std::make_shared<FakeOperation>();
  int calls = 0;
  auto routine = AsyncOperationExtension::StartRoutine(operation, [&] { ++calls; });
  EXPECT_TRUE(routine.IsRunning());
  EXPECT_EQ(AsyncOperationExtension::GetStartedRoutineCount(), 1u);
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(calls, 0);
  operation->done = true;
  // Setting done does not notify anyone; the routine sees it at its next check, one frame later.
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_EQ(AsyncOperationExtension::GetStartedRoutineCount(), 0u);
}

TEST_F(AsyncOperationExtensionTest, IteratorAdvancesAtOnceThenEachFrame) {
  int steps = 0;
  bool finished = false;
  // The function returns true while there is more to do. Steps 1 and 2 return true; step 3 returns
  // false, and finished is set in that same frame.
  AsyncOperationExtension::StartRoutine([&] { return ++steps < 3; }, [&] { finished = true; });
  EXPECT_EQ(steps, 1);
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(finished);
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(finished);
}

TEST_F(AsyncOperationExtensionTest, TaskCompletionEndsTheWait) {
  engine::TaskCompletionSource<int> source;
  int calls = 0;
  AsyncOperationExtension::StartRoutine(source.GetTask(), [&] { ++calls; });
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(calls, 0);
  source.TrySetResult(4);
  // The wait gets a frame to notice the result after it is set.
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(AsyncOperationExtensionTest, StopOnlyAffectsRoutinesStartedHere) {
  auto operation = std::make_shared<FakeOperation>();
  int calls = 0;
  auto routine = AsyncOperationExtension::StartRoutine(operation, [&] { ++calls; });

  // A routine started elsewhere is left running.
  auto host = std::make_shared<engine::Object>("host");
  // The operation is passed as a parameter, not captured, because a coroutine copies its
  // parameters into its own frame, while captures would die with this temporary lambda. The raw
  // pointer stays valid because operation outlives the routine.
  auto foreign = engine::StartRoutine(host, [](FakeOperation* op) -> engine::Routine {
    while (!op->IsDone()) co_yield nullptr;
  }(operation.get()));
  AsyncOperationExtension::StopRoutine(foreign);
  // An empty handle is accepted and ignored.
  AsyncOperationExtension::StopRoutine(engine::RoutineHandle());
  EXPECT_TRUE(foreign.IsRunning());

  AsyncOperationExtension::StopRoutine(routine);
  EXPECT_FALSE(routine.IsRunning());
  operation->done = true;
  engine::FrameLoop::StepFrames(1);
  // The operation did finish, but a stopped routine never calls back. The foreign one ends
  // normally in the same frame.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(foreign.IsRunning());
  host->MarkDestroyed();
}

}  // namespace
}  // namespace quillmoor::framework
