/*
 * Drives tweens by stepping the frame loop by hand and checks what their callbacks, handles and
 * values show after a known number of frames. The tween list is shared by the whole process, so
 * the fixture sets the clock before a test and empties the list after it. The tests go from
 * delayed calls and killing, through the lifetime of captured objects and changes to the list
 * while it is being walked, to value tweens, loops, sequences and awaiting. Frame counts follow
 * from 60 frames a second: 0.1 s is 6 frames and 0.5 s is 30.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/frame_loop.h"
#include "engine/core/same_bits.h"
#include "engine/core/time.h"
#include "engine/tween/tween_wait.h"
#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

using Trace = std::vector<std::string>;

// The test body's locals are gone before TearDown runs, so a tween left running at the end of a
// test must have no kill callback that refers to them.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both settings outlast a test, and the frame counts expected below hold only at scale 1 and
    // 60 frames a second.
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(60);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    Tweens::KillAll();
    // Killing only ends the tweens; the frame that follows lets the list drop them and their
    // captures before the next test.
    FrameLoop::StepFrames(1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
  // Frames of 1/60 s stepped until `done` holds, at most `limit`.
  template <class Done>
  static int FramesUntil(Done done, int limit = 10000) {
    // Returns the number of frames stepped, 0 if the condition already holds. Reaching the limit
    // returns the limit, so a call that does not fire shows up as a wrong count instead of a hang.
    int frames = 0;
    while (!done() && frames < limit) {
      FrameLoop::StepFrames(1);
      ++frames;
    }
    return frames;
  }
  quillmoor::testing::LogCapture log_;
};

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
  int calls = 0;
  auto tween = Tweens::DelayedCall(
      1.0, [&] { ++calls; }, false);
  EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 60);
  // A further second shows that the call does not repeat.
  FrameLoop::StepFrames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RealTimeDelayedCallRunsWhileTheTimeScaleIsZero) {
  int real = 0;
  int scaled = 0;
  Tweens::DelayedCall(
      0.5, [&] { ++real; }, true);
  Tweens::DelayedCall(
      0.5, [&] { ++scaled; }, false);
  // With the scale at 0 only the real-time call advances: its 0.5 s pass in 30 frames, while the
  // scaled one gains nothing in 630.
  Time::SetTimeScale(0);
  FrameLoop::StepFrames(30);
  EXPECT_EQ(real, 1);
  FrameLoop::StepFrames(600);
  EXPECT_EQ(scaled, 0);
  Time::SetTimeScale(1);
  // The scaled call still needs its full 30 frames, so none of the stopped time was counted.
  EXPECT_EQ(FramesUntil([&] { return scaled > 0; }), 30);
}

TEST_F(TweenTest, KillByIdOrTargetDropsTheCallWithoutRunningIt) {
  int owner = 0;
  int target = 1;
  Trace trace;
  // The callbacks copy the name, since the parameter ends with this call, but refer to the trace,
  // which outlives the tweens.
  auto make = [&](const std::string& name) {
    return Tweens::DelayedCall(
               0.1, [&trace, name] { trace.push_back(name + " fired"); }, false)
        .OnKill([&trace, name] { trace.push_back(name + " killed"); });
  };
  make("a").SetId(&owner);
  make("b").SetId(&owner);
  make("c").SetTarget(&target);
  make("d").SetId("named");
  make("e");
  EXPECT_TRUE(Tweens::IsTweening(&owner));
  EXPECT_EQ(Tweens::Kill(&owner), 2);
  // The two tweens have had no frame in which to leave the list, yet a second kill must not count
  // them again.
  EXPECT_EQ(Tweens::Kill(&owner), 0);
  EXPECT_EQ(Tweens::KillTarget(&target), 1);
  // The true argument completes the tween before killing it, which is why "d" alone has a "fired"
  // entry ahead of its "killed" one.
  EXPECT_EQ(Tweens::Kill("named", true), 1);
  EXPECT_FALSE(Tweens::IsTweening(&owner));
  EXPECT_FALSE(Tweens::IsTweeningTarget(&target));
  EXPECT_EQ(trace, (Trace{"a killed", "b killed", "c killed", "d fired", "d killed"}));
  FrameLoop::StepFrames(10);  // the one left fires, then is killed as it completed
  EXPECT_EQ(trace.size(), 7u);
  EXPECT_EQ(trace[5], "e fired");
  EXPECT_EQ(trace[6], "e killed");
}

// The list drops an ended tween, and with it the callbacks' captures, in the next tween frame.
TEST_F(TweenTest, AnEndedTweenLetsGoOfItsCallbacksByTheNextFrame) {
  int owner = 0;
  // One way of ending the tween. The flag says whether the captures are still held right after
  // that way has run.
  struct Case {
    const char* name;
    std::function<void(Tween&)> end;
    bool heldUntilTheFrame;  // ended between frames: still listed until the next one
  };
  // The 0.1 s call completes in the sixth frame, so seven steps include the frame after it. In the
  // last case the kill happens inside a frame, and that same frame already lets go of the
  // captures.
  const std::vector<Case> cases{
      {"completes", [](Tween&) { FrameLoop::StepFrames(7); }, false},
      {"killed by its handle", [](Tween& tween) { tween.Kill(); }, true},
      {"killed by its id", [&](Tween&) { EXPECT_EQ(Tweens::Kill(&owner), 1); }, true},
      {"killed by its target", [&](Tween&) { EXPECT_EQ(Tweens::KillTarget(&owner), 1); }, true},
      {"completed and killed", [&](Tween&) { EXPECT_EQ(Tweens::Kill(&owner, true), 1); }, true},
      {"killed from another's callback",
       [](Tween& tween) {
         Tweens::DelayedCall(
             0, [tween]() mutable { tween.Kill(); }, false);
         FrameLoop::StepFrames(1);
       },
       false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The token stands for whatever a callback captures: once the local pointer is reset, the copy
    // inside the callback is the only owner and the weak pointer tells when it goes.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> held = token;
    {
      auto tween = Tweens::DelayedCall(
                       0.1, [token] { ++*token; }, false)
                       .SetId(&owner)
                       .SetTarget(&owner);
      token.reset();
      test.end(tween);
      // The handle reports the end at once, even where the captures are still held.
      EXPECT_FALSE(tween.IsActive());
    }
    // Checked after the local handle has gone out of scope, so what is still held here is held by
    // the list.
    EXPECT_EQ(!held.expired(), test.heldUntilTheFrame);
    FrameLoop::StepFrames(1);
    EXPECT_TRUE(held.expired());
  }
}

// A tween killed while the list lets go of another (from a capture's destructor) goes a frame later.
TEST_F(TweenTest, ATweenKilledWhileTheListDropsAnotherGoesInTheFrameAfter) {
  // Killing from a destructor makes the kill happen at the moment the list frees another tween's
  // callback, in the middle of its clean-up.
  struct KillOnDestroy {
    Tween victim;
    ~KillOnDestroy() { victim.Kill(); }
  };
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> held = token;
  auto guard = std::make_shared<KillOnDestroy>();
  guard->victim = Tweens::DelayedCall(
                      5, [token] { ++*token; }, false)
                      .SetId("victim");
  token.reset();
  Tweens::DelayedCall(
      5, [guard] {}, false)
      .SetId("guard");
  // Leaves the copy in the second tween's callback as the last owner, so the destructor runs when
  // the list drops that callback and not at the end of the test.
  guard.reset();
  EXPECT_EQ(Tweens::Kill("guard"), 1);
  FrameLoop::StepFrames(1);  // drops the guard, whose destructor kills the victim listed before it
  // The victim stops counting as running at once, but its callback, and so the token, stays until
  // the next frame's clean-up.
  EXPECT_FALSE(Tweens::IsTweening("victim"));
  EXPECT_FALSE(held.expired());
  FrameLoop::StepFrames(1);
  EXPECT_TRUE(held.expired());
}

// A capture's destructor may walk the list while it lets go of the dropped: by id, by target, or
// asking what still runs. Each must find the list whole, and the victim goes a frame later.
TEST_F(TweenTest, ACaptureDestroyedWhileTheListDropsItMayWalkTheList) {
  int victimTarget = 0;
  // These expectations run inside the destructor, so the one living victim must be found while its
  // neighbours are being removed.
  const std::vector<std::pair<const char*, std::function<void()>>> walks{
      {"kill by id", [] { EXPECT_EQ(Tweens::Kill("victim"), 1); }},
      {"kill by target", [&] { EXPECT_EQ(Tweens::KillTarget(&victimTarget), 1); }},
      {"ask and kill", [] {
         EXPECT_TRUE(Tweens::IsTweening("victim"));
         EXPECT_EQ(Tweens::Kill("victim"), 1);
       }},
  };
  for (const auto& [name, walk] : walks) {
    SCOPED_TRACE(name);
    struct WalkOnDestroy {
      std::function<void()> walk;
      ~WalkOnDestroy() { walk(); }
    };
    // Dropped tweens on both sides of the victim, so the removal moves slots around it.
    for (int i = 0; i < 3; ++i) Tweens::DelayedCall(5, [] {}, false).SetId("before");
    Tweens::DelayedCall(5, [] {}, false).SetId("victim").SetTarget(&victimTarget);
    auto guard = std::make_shared<WalkOnDestroy>();
    guard->walk = walk;
    Tweens::DelayedCall(5, [guard] {}, false).SetId("guard");
    guard.reset();
    for (int i = 0; i < 3; ++i) Tweens::DelayedCall(5, [] {}, false).SetId("after");
    // The list now holds three dead tweens, the living victim, the dead guard and three more dead
    // ones, all to be removed in a single frame.
    EXPECT_EQ(Tweens::Kill("before"), 3);
    EXPECT_EQ(Tweens::Kill("guard"), 1);
    EXPECT_EQ(Tweens::Kill("after"), 3);
    FrameLoop::StepFrames(1);  // lets go of the guard, whose destructor walks the list
    EXPECT_FALSE(Tweens::IsTweening("victim"));
    // The victim was killed during the clean-up: it is no longer counted, though it leaves the
    // list only in the next frame.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Drops the victim, so the next walk starts with an empty list and its count of one is not
    // disturbed.
    FrameLoop::StepFrames(1);
  }
}

// Kill by id goes over the tweens listed when it began, in order, skipping those a callback killed.
TEST_F(TweenTest, KillCallbacksMayCreateAndKillTweensWithTheSameId) {
  Trace trace;
  std::vector<Tween> created;
  // Declared ahead of the first tween because that tween's kill callback refers to it; it is
  // assigned before any kill runs.
  Tween second;
  Tweens::DelayedCall(
      5, [] {}, false)
      .SetId("wave")
      .OnKill([&] {
        trace.push_back("first killed");
        // Kills a tween that the running Kill has yet to reach, so the walk must pass over it when
        // it gets there.
        second.Kill();
        for (int i = 0; i < 100; ++i)  // enough to move the list
          created.push_back(Tweens::DelayedCall(
                                5, [] {}, false)
                                .SetId("wave"));
      });
  second = Tweens::DelayedCall(
               5, [] {}, false)
               .SetId("wave")
               .OnKill([&] { trace.push_back("second killed"); });
  Tweens::DelayedCall(
      5, [] {}, false)
      .SetId("wave")
      .OnKill([&] { trace.push_back("third killed"); });
  // Counts the first and the third. The second fell to the callback, and the 100 new ones were not
  // listed when the kill began.
  EXPECT_EQ(Tweens::Kill("wave"), 2);
  EXPECT_EQ(trace, (Trace{"first killed", "second killed", "third killed"}));
  EXPECT_EQ(Tweens::ActiveCount(), 100);
  EXPECT_EQ(Tweens::Pause("wave"), 100);
  // Only tweens whose state changes are counted, so pausing them again gives 0.
  EXPECT_EQ(Tweens::Pause("wave"), 0);
  EXPECT_EQ(Tweens::Play("wave"), 100);
  EXPECT_EQ(Tweens::Kill("wave"), 100);
  EXPECT_FALSE(Tweens::IsTweening("wave"));
}

TEST_F(TweenTest, KillFromACallbackAndThrowingCallbacksDoNotStopTheFrame) {
  Trace trace;
  // Due in frame 12, but killed in frame 6 by the next call, so it must leave no entry in the
  // trace.
  Tween later = Tweens::DelayedCall(
      0.2, [&] { trace.push_back("later"); }, false);
  Tweens::DelayedCall(
      0.1,
      [&] {
        later.Kill();
        trace.push_back("killer");
      },
      false);
  Tweens::DelayedCall(
      0.1, [] { throw std::runtime_error("callback failed"); }, false);
  Tweens::DelayedCall(
      0.1, [&] { trace.push_back("after the throw"); }, false);
  // Three calls fall due in frame 6. The exception of the second is logged and the third still
  // runs.
  FrameLoop::StepFrames(30);
  EXPECT_EQ(trace, (Trace{"killer", "after the throw"}));
  EXPECT_TRUE(log_.Contains("callback failed"));
  EXPECT_FALSE(later.IsActive());
  later.Kill();
  later.Complete();
  later.SetId(3).SetDelay(1);  // a killed handle stays harmless
}

TEST_F(TweenTest, ValueTweenReadsItsStartAfterTheDelayAndEndsExactly) {
  float value = 0;
  std::vector<float> seen;
  auto tween = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5)
                   .SetDelay(0.25)
                   .SetEase(Ease::Linear)
                   .OnUpdate([&] { seen.push_back(value); });
  // The delay is 15 frames. After 10 of them the start value has not been read, so the change to 4
  // below still counts.
  FrameLoop::StepFrames(10);
  value = 4;  // still in the delay: the tween starts from here
  int completed = 0;
  // Callbacks may also be attached while the tween is already under way.
  tween.OnComplete([&] { ++completed; });
  FrameLoop::StepFrames(5);
  ASSERT_FALSE(seen.empty());
  // The fifteenth frame ends the delay and gives the first update at position 0, which shows the
  // start value.
  EXPECT_NEAR(seen.front(), 4.0f, 1e-4f);
  FrameLoop::StepFrames(15);
  // Fifteen frames later the tween is halfway: 4 + 6 * 15 / 30 = 7.
  EXPECT_NEAR(seen[15], 4.0f + 6.0f * 15 / 30, 1e-3f);
  FrameLoop::StepFrames(30);
  // Compared exactly: the end must be the target itself, not the result of an interpolation close
  // to it.
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsYoyoBackAndIncrementalKeepsGoing) {
  float yoyo = -1;
  Tweens::Float(0, 1, 0.5, [&](float v) { yoyo = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  float angle = 0;
  int steps = 0;
  auto spin = Tweens::To<float>([&] { return angle; }, [&](float v) { angle = v; }, 90.0f, 1.0)
                  .SetEase(Ease::Linear)
                  .SetRelative()
                  .SetLoops(-1, LoopType::Incremental)
                  .OnStepComplete([&] { ++steps; });
  FrameLoop::StepFrames(30);
  EXPECT_NEAR(yoyo, 1.0f, 1e-4f);
  FrameLoop::StepFrames(30);
  // The second yoyo loop runs backwards, so the tween ends on its start value, again exactly.
  EXPECT_EQ(yoyo, 0.0f);
  FrameLoop::StepFrames(90);
  // After 150 frames, 2.5 s, two whole loops have added 180 and half of the third adds 45.
  EXPECT_NEAR(angle, 225.0f, 1e-2f);
  EXPECT_EQ(steps, 2);
  spin.Complete();  // infinite loops have no end
  EXPECT_TRUE(spin.IsActive());
}

// Each value is the loop fraction of the time played, as the floor formula gives it, to the bit.
TEST_F(TweenTest, LinearValuesAreTheLoopFractionOfTheTimePlayed) {
  // For 0.25 s, three loops and position 0.4, the whole part is 1 and the fraction 0.15 / 0.25 =
  // 0.6. Restart shows 0.6, Yoyo 0.4 on this odd loop, Incremental 1.6.
  auto expected = [](double position, double duration, int loops, LoopType type) {
    int loop = loops - 1;
    double fraction = 1;
    // Frame times add up with rounding, so a position within 1e-7 of the end counts as the end:
    // last loop, fraction 1.
    if (position + 1e-7 < duration * loops) {
      const double whole = std::floor(position / duration);
      loop = static_cast<int>(whole);
      fraction = (position - whole * duration) / duration;
    }
    // The narrowing to float comes before the yoyo flip; flipping in double could round to other
    // bits.
    float t = static_cast<float>(fraction);
    if (type == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    const float eased = t <= 0 ? 0.0f : t >= 1 ? 1.0f : t;
    return eased + static_cast<float>(type == LoopType::Incremental ? loop : 0);
  };
  for (const double duration : {0.1, 1.0 / 3, 0.25, 0.7, 1.1}) {
    for (const auto type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
      for (const int loops : {1, 3}) {
        SCOPED_TRACE(std::to_string(duration) + " s, " + std::to_string(loops) + " loops, type " +
                     std::to_string(static_cast<int>(type)));
        std::vector<std::pair<double, float>> seen;
        float value = -1;
        // Declared first so that the update callback can ask the tween itself for its position; no
        // update runs before the frames are stepped.
        Tween tween;
        tween = Tweens::Float(0, 1, duration, [&](float v) { value = v; })
                    .SetEase(Ease::Linear)
                    .SetLoops(loops, type)
                    .OnUpdate([&] { seen.emplace_back(tween.Elapsed(), value); });
        // The three extra frames cover the cast's rounding down and the final update.
        FrameLoop::StepFrames(static_cast<int>(duration * loops * 60) + 3);
        ASSERT_FALSE(tween.IsActive());
        // Guards against a loop over nothing: even the shortest case, 0.1 s, gives six updates.
        ASSERT_GT(seen.size(), 5u);
        for (const auto& [position, shown] : seen)
          EXPECT_TRUE(SameBits(shown, expected(position, duration, loops, type)))
              << "at " << position << ": " << shown << " for " << expected(position, duration, loops, type);
      }
    }
  }
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCustomCurvesShapeTheValue) {
  float value = 0;
  int completed = 0;
  auto tween = Tweens::Float(0, 8, 2.0, [&](float v) { value = v; })
                   .SetEase([](float t) { return t * t * t; })
                   .SetAutoKill(false)
                   .SetId("curve")
                   .OnComplete([&] { ++completed; });
  FrameLoop::StepFrames(60);
  // Halfway through, the cubic curve gives 0.5³ = 0.125, and 0.125 * 8 = 1.
  EXPECT_NEAR(value, 1.0f, 1e-3f);
  EXPECT_EQ(Tweens::Complete(tween.GetId()), 1);
  EXPECT_EQ(value, 8.0f);
  EXPECT_EQ(completed, 1);
  // Without auto-kill a completed tween stays alive, which is what lets Restart use it again.
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  tween.Restart();
  // Restart writes the start value at once, before any frame runs.
  EXPECT_EQ(value, 0.0f);
  FrameLoop::StepFrames(120);
  EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
  Trace trace;
  auto mark = [&](const std::string& what) {
    // Adds the frame number to each entry, so the trace shows when something ran as well as in
    // which order.
    return [&trace, what] { trace.push_back(what + "@" + std::to_string(Time::GetFrameCount())); };
  };
  const auto start = Time::GetFrameCount();
  auto frame = [&](int offset) { return std::to_string(start + offset); };
  auto step = [&](double duration, const std::string& name) {
    return Tweens::Float(0, 1, duration, nullptr).OnComplete(mark(name));
  };
  auto sequence = Tweens::CreateSequence();
  sequence.AppendCallback(mark("begin"))
      .Append(step(0.5, "a"))   // 0 .. 0.5
      .Join(step(0.25, "b"))    // 0 .. 0.25
      .AppendInterval(0.25)     // 0.5 .. 0.75
      .Append(step(0.25, "c"))  // 0.75 .. 1
      .Insert(0.1, step(0.1, "d"))
      .InsertCallback(0.6, mark("in the interval"));
  sequence.OnComplete(mark("done"));
  EXPECT_DOUBLE_EQ(sequence.Duration(), 1.0);
  // Tweens placed in the sequence no longer count on their own.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  FrameLoop::StepFrames(61);
  // Offsets are seconds times 60: "d" runs from 0.1 to 0.2 s and ends in frame 12, the callback at
  // 0.6 s falls in frame 36. In frame 60 the child's completion comes before the sequence's.
  EXPECT_EQ(trace, (Trace{"begin@" + frame(1), "d@" + frame(12), "b@" + frame(15), "a@" + frame(30),
                          "in the interval@" + frame(36), "c@" + frame(60), "done@" + frame(60)}));
  EXPECT_FALSE(sequence.IsActive());
}

// Takes the handle by value, so the coroutine owns a copy while suspended. The trace is a
// reference and must outlive the task.
Task<void> AwaitTween(Tween tween, Trace& trace) {
  co_await WaitForCompletion(tween);
  trace.push_back("resumed");
}

TEST_F(TweenTest, TaskAwaitsATweenUntilItCompletesOrIsKilled) {
  Trace trace;
  auto finishing = AwaitTween(Tweens::DelayedCall(
                                  0.1, [&] { trace.push_back("fired"); }, false),
                              trace);
  FrameLoop::StepFrames(6);
  // The waiting task resumes within the same frame that completes the tween, after the tween's own
  // callback.
  EXPECT_EQ(trace, (Trace{"fired", "resumed"}));
  EXPECT_TRUE(finishing.IsCompletedSuccessfully());

  auto killed_tween = Tweens::DelayedCall(
      5, [] {}, false);
  auto killed = AwaitTween(killed_tween, trace);
  killed_tween.Kill();
  // No frame is stepped after the kill: killing resumes the waiter directly, and the task ends as
  // a success, not as cancelled.
  EXPECT_TRUE(killed.IsCompletedSuccessfully());
  // An empty handle has nothing to wait for, so the await finishes at once.
  EXPECT_TRUE(AwaitTween(Tween{}, trace).IsCompleted());
}

}  // namespace
}  // namespace quillmoor::engine
