/*
 * Checks a countdown timer, a repeating invoker and a container of cooldowns kept by id. The timer
 * and the invoker listen to an UpdaterService, and the tests hand it frame lengths directly,
 * without the engine clock. The cooldowns run on tweens, so their tests step the frame loop and
 * depend on the time scale. Their fixture resets that scale before each test and kills leftover
 * tweens after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "foundation/timers/in_game_cooldown_container.h"
#include "foundation/timers/realtime_timer.h"
#include "foundation/timers/timer_invoker.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::foundation {
namespace {

using engine::TimeSpan;

TEST(RealtimeTimerTest, CountsDownTicksEverySecondAndStopsOnTheFrameAfterZero) {
  auto updater = std::make_shared<UpdaterService>();
  auto timer = RealtimeTimer::Create(updater);
  std::vector<std::string> trace;
  // The callback is stored in the timer it reads, so it captures the pointer by reference; a copy
  // would make the timer own itself.
  timer->OnOneSecondUpdate = [&] { trace.push_back("tick " + std::to_string(timer->RemainingTimeSeconds())); };
  timer->OnTimerStopped = [&] { trace.push_back("stopped"); };
  EXPECT_EQ(updater->UpdateListenerCount(), 0u);  // not registered before the start

  timer->StartTimer(2.5f);
  EXPECT_EQ(updater->UpdateListenerCount(), 1u);
  // The first three frames take 2.5 down to 1.5, 0.5 and -0.5. The fourth finds the time below
  // zero and stops, which sets it to 0, then counts on to -1 and ticks. The last two frames add
  // nothing.
  for (int frame = 0; frame < 6; ++frame) updater->CustomUpdate(1.0f);

  // The stop found on the fourth frame still lets that frame count down and tick.
  const std::vector<std::string> expected{"tick 1.500000", "tick 0.500000", "tick -0.500000", "stopped",
                                          "tick -1.000000"};
  EXPECT_EQ(trace, expected);
  EXPECT_FALSE(timer->IsTimerStarted());
  EXPECT_EQ(updater->UpdateListenerCount(), 0u);
}

TEST(RealtimeTimerTest, StartingTwiceCountsDownTwicePerFrame) {
  auto updater = std::make_shared<UpdaterService>();
  auto timer = RealtimeTimer::Create(updater);
  timer->StartTimer(10.0f);
  timer->StartTimer(10.0f);
  updater->CustomUpdate(1.0f);
  // Each start registers the timer once more, so one frame of 1 s is taken off twice: 10 becomes
  // 8.
  EXPECT_FLOAT_EQ(timer->RemainingTimeSeconds(), 8.0f);
  timer->StopTimer();
  EXPECT_FLOAT_EQ(timer->RemainingTimeSeconds(), 0.0f);
  updater->CustomUpdate(1.0f);  // the second registration sees a stopped timer
  EXPECT_FLOAT_EQ(timer->RemainingTimeSeconds(), 0.0f);
}

TEST(RealtimeTimerTest, WholeSecondsRoundHalvesToEven) {
  auto updater = std::make_shared<UpdaterService>();
  auto timer = RealtimeTimer::Create(updater);
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0 and -1.5 gives -2. Other
  // values go to the nearest whole number.
  const std::vector<std::pair<float, int>> cases{{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.5f, 0}, {-1.5f, -2}};
  for (const auto& [seconds, whole] : cases) {
    // Starting again replaces the remaining time. The repeated registrations do not matter because
    // no frame is stepped in this test.
    timer->StartTimer(seconds);
    EXPECT_EQ(timer->RemainingTimeSecondsInt(), whole) << seconds;
    EXPECT_EQ(timer->RemainingTimeSpan(), TimeSpan::FromSeconds(whole)) << seconds;
  }
  // 1e20 does not fit a 32-bit integer, so the whole seconds stop at the largest one.
  timer->StartTimer(1e20f);
  EXPECT_EQ(timer->RemainingTimeSecondsInt(), INT32_MAX);
}

TEST(TimerInvokerTest, CarriesTheRemainderAndCallsAtMostOncePerFrame) {
  auto updater = std::make_shared<UpdaterService>();
  std::vector<int> calls;
  int frame = 0;
  auto invoker = TimerInvoker::Create(updater, 0.5f, [&] { calls.push_back(frame); });
  EXPECT_EQ(updater->UpdateListenerCount(), 1u);
  // With an interval of 0.5 the sum is 0.375, then 0.75 (call, 0.25 left), 0.625 (call, 0.125
  // left), 0.5 (call, 0 left), 0.375 and 0.75 (call). These fractions are exact in binary, so
  // frame 4 reaches 0.5 precisely.
  for (frame = 1; frame <= 6; ++frame) updater->CustomUpdate(0.375f);
  EXPECT_EQ(calls, (std::vector<int>{2, 3, 4, 6}));

  calls.clear();
  updater->CustomUpdate(5.0f);  // a long frame still gives one call
  EXPECT_EQ(calls.size(), 1u);
}

TEST(TimerInvokerTest, DisposedInvokerUnregistersAndRefusesFurtherUse) {
  auto updater = std::make_shared<UpdaterService>();
  int calls = 0;
  auto invoker = TimerInvoker::Create(updater, 0.1f, [&] { ++calls; });
  invoker->Dispose();
  EXPECT_TRUE(invoker->IsDisposed());
  EXPECT_EQ(updater->UpdateListenerCount(), 0u);
  updater->CustomUpdate(1.0f);
  EXPECT_EQ(calls, 0);
  try {
    // Called directly because the updater no longer reaches a disposed invoker.
    invoker->CustomUpdate(1.0f);
    FAIL() << "no error";
  } catch (const engine::ObjectDisposedError& error) {
    EXPECT_EQ(error.GetObjectName(), "TimerInvoker");
  }
  // A second Dispose is an error here, unlike SafeCancelAndDispose on a cancellation source.
  EXPECT_THROW(invoker->Dispose(), engine::ObjectDisposedError);
}

TEST(TimerInvokerTest, ActionMayDisposeItsOwnInvoker) {
  auto updater = std::make_shared<UpdaterService>();
  int calls = 0;
  // Declared before Create so that the action can capture it by reference; it is assigned by the
  // time an update first runs the action.
  std::shared_ptr<TimerInvoker> invoker;
  invoker = TimerInvoker::Create(updater, 0.5f, [&] {
    ++calls;
    invoker->Dispose();
  });
  // The action removes its listener while the updater is still in this update, so the updater has
  // to cope with that.
  updater->CustomUpdate(1.0f);
  updater->CustomUpdate(1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(invoker->IsDisposed());
}

class CooldownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::SetTimeScale(1);
    engine::Time::SetTargetFrameRate(60);
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::FrameLoop::StepFrames(1);
  }
  // Steps `seconds` of 1/60 s frames.
  static void Run(double seconds) { engine::FrameLoop::StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(CooldownTest, IdLeavesAfterItsTimeAndCompletionIsCalled) {
  InGameCooldownContainer<int> cooldowns;
  int completed = 0;
  cooldowns.Add(
      7, [&] { ++completed; }, 0.5f);
  cooldowns.Add(8, nullptr, 0.0f);  // no cooldown at all
  cooldowns.Add(
      9, [&] { ++completed; }, -1.0f);
  EXPECT_TRUE(cooldowns.IsInCooldown(7));
  EXPECT_FALSE(cooldowns.IsInCooldown(8));
  EXPECT_FALSE(cooldowns.IsInCooldown(9));
  Run(0.25);
  EXPECT_TRUE(cooldowns.IsInCooldown(7));
  Run(0.5);
  EXPECT_FALSE(cooldowns.IsInCooldown(7));
  // Only id 7 completed. Zero and negative lengths do not enter the id, and the callback given
  // with -1 is not run.
  EXPECT_EQ(completed, 1);
}

TEST_F(CooldownTest, ASecondAddStartsASecondCallAndTheFirstToFireTakesTheIdOut) {
  InGameCooldownContainer<std::string> cooldowns;
  std::vector<std::string> fired;
  cooldowns.Add(
      "chest", [&] { fired.push_back("long"); }, 2.0f);
  cooldowns.Add(
      "chest", [&] { fired.push_back("short"); }, 0.5f);
  // After 1 s only the 0.5 s call has fired, and it frees the id although the 2 s call is still
  // pending.
  Run(1.0);
  EXPECT_FALSE(cooldowns.IsInCooldown("chest"));
  EXPECT_EQ(fired, (std::vector<std::string>{"short"}));
  // At 2.5 s in total the long call fires too, even though its id is already gone.
  Run(1.5);
  EXPECT_EQ(fired, (std::vector<std::string>{"short", "long"}));
}

TEST_F(CooldownTest, RemoveLeavesTheCallAndDeinitializeKillsItUnrun) {
  InGameCooldownContainer<int> cooldowns;
  int completed = 0;
  cooldowns.Add(
      1, [&] { ++completed; }, 0.5f);
  // Only the id is taken out; the pending call keeps running and still reports completion.
  cooldowns.Remove(1);
  EXPECT_FALSE(cooldowns.IsInCooldown(1));
  Run(1.0);
  EXPECT_EQ(completed, 1);  // the call still fires

  cooldowns.Add(
      2, [&] { ++completed; }, 0.5f);
  cooldowns.Deinitialize();
  EXPECT_FALSE(cooldowns.IsInCooldown(2));
  Run(1.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(CooldownTest, ADestroyedContainerLeavesNoCallBehind) {
  int completed = 0;
  {
    // The inner block ends the container's life while its 0.5 s call is pending, so the destructor
    // has to kill that call.
    InGameCooldownContainer<int> cooldowns;
    cooldowns.Add(
        1, [&] { ++completed; }, 0.5f);
  }
  Run(1.0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(CooldownTest, CooldownRunsOnScaledTime) {
  InGameCooldownContainer<int> cooldowns;
  engine::Time::SetTimeScale(0);
  cooldowns.Add(1, nullptr, 0.5f);
  // Two seconds of frames at scale 0 add no scaled time, so the 0.5 s cooldown has not moved; one
  // second at scale 1 then ends it.
  Run(2.0);
  EXPECT_TRUE(cooldowns.IsInCooldown(1));
  engine::Time::SetTimeScale(1);
  Run(1.0);
  EXPECT_FALSE(cooldowns.IsInCooldown(1));
}

}  // namespace
}  // namespace quillmoor::foundation
