/*
 * Runs coroutine routines on a frame loop that is stepped by hand and checks in which frame each
 * step happens. StartRoutine ties a routine to a host object and runs it up to its first co_yield
 * inside the call; StepFrames then resumes it when the yielded wait is over. The routines report
 * through traces, counters and flags that live in the test body and are held by reference, so a
 * routine has to end or be stopped before its test returns. Setup fixes the clock at 60 frames a
 * second, which turns the waits into exact frame counts.
 */
#include "engine/async/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

using Trace = std::vector<std::string>;

class AsyncRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
  }
  // Destroys the shared host, gives the loop one frame, then demands that no routine is left. A
  // test that starts routines on another host must end them itself, or this count fails.
  void TearDown() override {
    Time::SetTimeScale(1);
    host_->MarkDestroyed();
    FrameLoop::StepFrames(1);
    EXPECT_EQ(RunningRoutineCount(), 0u);
  }
  std::shared_ptr<Object> host_ = std::make_shared<Object>("host");
  quillmoor::testing::LogCapture log_;
};

// Records its steps with the frame they ran in, relative to `start`.
Routine Steps(Trace& trace, std::int64_t start) {
  auto mark = [&](const std::string& what) {
    trace.push_back(what + "@" + std::to_string(Time::GetFrameCount() - start));
  };
  mark("begin");
  co_yield nullptr;
  mark("next frame");
  co_yield WaitForSeconds{0.1};  // 6 frames of 1/60 s
  mark("seconds");
}

TEST_F(AsyncRoutineTest, FirstStepRunsAtOnceThenOneStepPerWait) {
  Trace trace;
  auto handle = StartRoutine(host_, Steps(trace, Time::GetFrameCount()));
  EXPECT_EQ(trace, Trace{"begin@0"});
  EXPECT_TRUE(handle.IsRunning());
  // One frame for the nullptr wait and six for the 0.1 s wait make 7.
  FrameLoop::StepFrames(7);
  EXPECT_EQ(trace, (Trace{"begin@0", "next frame@1", "seconds@7"}));
  EXPECT_FALSE(handle.IsRunning());
}

Routine WaitScaledAndReal(Trace& trace) {
  co_yield WaitForSecondsRealtime{0.5};
  trace.push_back("real");
  co_yield WaitForSeconds{0.5};
  trace.push_back("scaled");
}

TEST_F(AsyncRoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
  Trace trace;
  Time::SetTimeScale(0);
  StartRoutine(host_, WaitScaledAndReal(trace));
  // 30 frames of 1/60 s are 0.5 s, which ends the realtime wait at scale 0. The scaled wait begins
  // after it and gains nothing in the next 300 frames.
  FrameLoop::StepFrames(30);
  EXPECT_EQ(trace, Trace{"real"});
  FrameLoop::StepFrames(300);
  EXPECT_EQ(trace, Trace{"real"});
  Time::SetTimeScale(1);
  FrameLoop::StepFrames(30);
  EXPECT_EQ(trace, (Trace{"real", "scaled"}));
}

Routine Child(Trace& trace) {
  trace.push_back("child begins");
  co_yield WaitForSeconds{0.05};
  trace.push_back("child ends");
}

Routine Parent(Trace& trace, RoutineHandle other) {
  co_yield Child(trace);
  trace.push_back("parent after child");
  co_yield other;
  trace.push_back("parent after other");
}

Routine Frames(int frames) {
  for (int i = 0; i < frames; ++i) co_yield WaitForNextFrame{};
}

TEST_F(AsyncRoutineTest, WaitsForNestedAndOtherRoutines) {
  Trace trace;
  // Started before the parent, so it is also stepped before it within a frame. Its first wait
  // begins in this call and one wait ends per frame, so ten waits end in frame 10.
  auto other = StartRoutine(host_, Frames(10));
  StartRoutine(host_, Parent(trace, other));
  EXPECT_EQ(trace, Trace{"child begins"});
  // 0.05 s is three frames, so four are enough for the child to end and the parent to reach its
  // second wait.
  FrameLoop::StepFrames(4);
  EXPECT_EQ(trace, (Trace{"child begins", "child ends", "parent after child"}));
  FrameLoop::StepFrames(5);
  EXPECT_EQ(trace.size(), 3u);
  FrameLoop::StepFrames(1);  // the other routine ends in frame 10, before the parent's turn
  EXPECT_EQ(trace.back(), "parent after other");
}

class Countdown : public CustomYieldInstruction {
 public:
  explicit Countdown(int frames) : left_(frames) {}
  // Each call counts down, so an extra call in a frame would end the wait early. Starting from 3,
  // the calls give 2 and 1 (wait on) and then 0 (go on), which is frame 3.
  bool KeepWaiting() override { return --left_ > 0; }

 private:
  int left_;
};

Routine Conditions(Trace& trace, bool& open) {
  co_yield std::make_shared<Countdown>(3);
  trace.push_back("countdown");
  co_yield WaitUntil{[&] { return open; }};
  trace.push_back("until");
  co_yield WaitWhile{[&] { return open; }};
  trace.push_back("while");
}

TEST_F(AsyncRoutineTest, CustomAndConditionWaitsAreAskedOncePerFrame) {
  Trace trace;
  bool open = false;
  StartRoutine(host_, Conditions(trace, open));
  FrameLoop::StepFrames(2);
  EXPECT_TRUE(trace.empty());
  FrameLoop::StepFrames(1);
  EXPECT_EQ(trace, Trace{"countdown"});
  FrameLoop::StepFrames(5);
  EXPECT_EQ(trace.size(), 1u);
  open = true;
  // The first of these frames can end WaitUntil, but WaitWhile then holds because the flag is
  // still true.
  FrameLoop::StepFrames(3);
  EXPECT_EQ(trace, (Trace{"countdown", "until"}));
  open = false;
  FrameLoop::StepFrames(1);
  EXPECT_EQ(trace.back(), "while");
}

// Lives inside a coroutine frame, so its flag turns true when that frame is destroyed, even if the
// routine is suspended in an endless loop.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

Routine Forever(bool& destroyed, int& steps) {
  Guard guard{&destroyed};
  for (;;) {
    ++steps;
    co_yield nullptr;
  }
}

TEST_F(AsyncRoutineTest, DestroyedHostStopsItsRoutinesAndFreesThem) {
  auto host = std::make_shared<Object>("doomed");
  bool destroyed = false;
  int steps = 0;
  auto handle = StartRoutine(host, Forever(destroyed, steps));
  FrameLoop::StepFrames(3);
  // One step inside StartRoutine and one in each of the three frames.
  EXPECT_EQ(steps, 4);
  host->MarkDestroyed();
  // The handle reports the end at once, before another frame runs.
  EXPECT_FALSE(handle.IsRunning());
  FrameLoop::StepFrames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(destroyed);

  auto refused = StartRoutine(host, Frames(1));
  EXPECT_FALSE(refused.IsRunning());
  EXPECT_TRUE(log_.Contains("doomed"));
}

TEST_F(AsyncRoutineTest, StopRoutineAndStopAllRoutines) {
  bool a_destroyed = false;
  bool b_destroyed = false;
  bool other_destroyed = false;
  int a = 0;
  int b = 0;
  int other = 0;
  auto second_host = std::make_shared<Object>("second");
  auto first = StartRoutine(host_, Forever(a_destroyed, a));
  StartRoutine(host_, Forever(b_destroyed, b));
  auto kept = StartRoutine(second_host, Forever(other_destroyed, other));
  StopRoutine(first);
  // No frame has been stepped since the stop, so StopRoutine itself must free the coroutine.
  EXPECT_TRUE(a_destroyed);
  // Stopping a routine that has already ended, or an empty handle, must do nothing.
  StopRoutine(first);
  StopRoutine(RoutineHandle{});
  StopAllRoutines(host_.get());
  EXPECT_TRUE(b_destroyed);
  FrameLoop::StepFrames(2);
  EXPECT_EQ(a + b, 2);
  EXPECT_EQ(other, 3);
  // This routine belongs to a second host that TearDown does not destroy, and it refers to locals
  // of this test.
  kept.Stop();
}

// Takes the handle by reference because it is assigned only after StartRoutine returns. The first
// co_yield delays the stop until then.
Routine StopsItself(RoutineHandle& self, Trace& trace) {
  co_yield nullptr;
  trace.push_back("stopping");
  StopRoutine(self);
  // A stop from inside a step lets that step run on to its next co_yield; the routine is not
  // resumed after that.
  trace.push_back("still in the step");
  co_yield nullptr;
  trace.push_back("never");
}

Routine Throws(Trace& trace) {
  trace.push_back("about to throw");
  co_yield nullptr;
  throw std::runtime_error("routine failed");
}

TEST_F(AsyncRoutineTest, SelfStopAndExceptionEndOnlyThatRoutine) {
  Trace trace;
  RoutineHandle self;
  self = StartRoutine(host_, StopsItself(self, trace));
  auto thrower = StartRoutine(host_, Throws(trace));
  int steps = 0;
  bool destroyed = false;
  auto survivor = StartRoutine(host_, Forever(destroyed, steps));
  FrameLoop::StepFrames(3);
  EXPECT_EQ(trace, (Trace{"about to throw", "stopping", "still in the step"}));
  EXPECT_FALSE(self.IsRunning());
  EXPECT_FALSE(thrower.IsRunning());
  EXPECT_TRUE(survivor.IsRunning());
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(log_.Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log_.Contains("routine failed"));
  survivor.Stop();  // its frame refers to this test's locals
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace quillmoor::engine
