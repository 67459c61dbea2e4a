/*
 * Checks a countdown that lives in saved preferences and not in the Timer object, so a second
 * Timer built with the same id picks it up where the first left off. Remaining time is measured
 * against a ManualDateSource that stands still until a test advances it, which makes the expected
 * values exact. The fixture gives each test its own preferences store, clock and TimerPrefs, so
 * ids can repeat between tests. The updatable variant is also driven by an updater, whose passes
 * notice the expiry and raise the end event.
 */
#include "foundation/timers/timer.h"

#include <gtest/gtest.h>

#include "engine/storage/preferences_store.h"
#include "foundation/updater/updater_service.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/saved/common/timer_prefs.h"
#include "support/log_capture.h"

namespace quillmoor::foundation {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { framework::CustomPlayerPrefs::SetStore(&store_); }
  // The store is a fixture member and dies with the fixture, so the global pointer to it has to be
  // cleared first.
  void TearDown() override { framework::CustomPlayerPrefs::SetStore(nullptr); }

  engine::PreferencesStore store_;
  std::shared_ptr<engine::ManualDateSource> clock_ =
      std::make_shared<engine::ManualDateSource>(DateTime(2024, 5, 1, 10, 0, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
  // Declared after clock_ because members are initialised in declaration order and this one is
  // built from it.
  engine::ScopedDateSource scoped_{clock_};
  std::shared_ptr<settings::TimerPrefs> prefs_ = std::make_shared<settings::TimerPrefs>();
};

TEST_F(TimerTest, RunsOnWallClockAndSurvivesARestart) {
  Timer timer("chest", prefs_);
  EXPECT_FALSE(timer.IsValid());
  timer.StartSeconds(10);
  EXPECT_TRUE(framework::CustomPlayerPrefs::HasKey(settings::PlayerPrefsHelper::GetTimerKey("chest")));
  EXPECT_FLOAT_EQ(timer.RemainingTimePercentage(), 1.0f);
  clock_->Advance(TimeSpan::FromSeconds(4));
  EXPECT_EQ(timer.RemainingTime(), TimeSpan::FromSeconds(6));
  // 6 s left out of the 10 s started gives 0.6, so the value falls from 1 towards 0.
  EXPECT_FLOAT_EQ(timer.RemainingTimePercentage(), 0.6f);

  Timer reloaded("chest", prefs_);
  ASSERT_TRUE(reloaded.IsValid());
  EXPECT_EQ(reloaded.RemainingTime(), TimeSpan::FromSeconds(6));

  testing::LogCapture log;
  reloaded.StartSeconds(100);  // already running: refused
  EXPECT_TRUE(log.Contains("Timer has already started. Try stop then start again."));
  EXPECT_EQ(reloaded.RemainingTime(), TimeSpan::FromSeconds(6));
}

TEST_F(TimerTest, ExpiredWhileClosedIsDroppedWithoutEvent) {
  // The temporary Timer is gone at the end of this statement; what carries over to the next one is
  // the saved record.
  Timer("chest", prefs_).StartSeconds(10);
  clock_->Advance(TimeSpan::FromSeconds(20));
  Timer reloaded("chest", prefs_);
  int ended = 0;
  reloaded.OnEnded.Add([&] { ++ended; });
  EXPECT_FALSE(reloaded.IsValid());
  EXPECT_FALSE(framework::CustomPlayerPrefs::HasKey(settings::PlayerPrefsHelper::GetTimerKey("chest")));
  EXPECT_EQ(ended, 0);
}

TEST_F(TimerTest, InfiniteAmountsStayInDateRangeAndNeverExpire) {
  for (auto start : {&Timer::StartSeconds, &Timer::StartMinutes, &Timer::StartHours, &Timer::StartDays}) {
    Timer timer("inf", prefs_);
    (timer.*start)(Timer::InfiniteDuration);
    ASSERT_TRUE(timer.IsValid());
    EXPECT_TRUE(timer.IsInfinite());
    EXPECT_FALSE(timer.IsTimeExpired());
    EXPECT_EQ(timer.RemainingTime(), TimeSpan::MaxValue());
    EXPECT_FLOAT_EQ(timer.RemainingTimePercentage(), 1.0f);
    Timer reloaded("inf", prefs_);  // the saved finish date reads back
    EXPECT_TRUE(reloaded.IsInfinite());
    // Removes the record, since the next start method reuses the id "inf" and a running timer
    // refuses to start.
    reloaded.StopSilently();
  }
  Timer far("far", prefs_);
  far.StartDays(INT32_MAX);  // past the last date: held at it
  EXPECT_EQ(far.Data()->finishTime, DateTime::MaxValue());
  EXPECT_FALSE(far.IsTimeExpired());
}

TEST_F(TimerTest, ZeroLengthTimerExpiresAtOnceWithoutDividingByZero) {
  Timer timer("zero", prefs_);
  timer.StartSeconds(0);
  EXPECT_TRUE(timer.IsTimeExpired());
  EXPECT_FLOAT_EQ(timer.RemainingTimePercentage(), 0.0f);

  Timer forced("forced", prefs_);
  forced.StartHours(1);
  // Expires a one-hour timer without moving the clock.
  forced.CompleteForced(0);
  EXPECT_TRUE(forced.IsTimeExpired());
}

TEST_F(TimerTest, StopRaisesEndedAndSaveWithoutRecordThrows) {
  struct Probe : Timer {
    using Timer::SaveData;
    using Timer::Timer;
  } timer("probe", prefs_);
  // Nothing has been started under this id yet, so there is no record to save.
  EXPECT_THROW(timer.SaveData(), TimerException);
  int ended = 0;
  timer.OnEnded.Add([&] { ++ended; });
  timer.StartMinutes(5);
  timer.Stop();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(timer.IsValid());
  std::optional<settings::TimerData> data;
  EXPECT_FALSE(prefs_->TryGetTimerById(timer.Id(), data));
}

TEST_F(TimerTest, UpdatableTimerEndsOnceOnTheFirstFrameAfterExpiry) {
  UpdaterService updater;
  auto timer = UpdatableTimer::Create("matchmaking", updater, prefs_);
  int ended = 0;
  timer->OnEnded.Add([&] { ++ended; });
  timer->StartSeconds(3);
  EXPECT_EQ(updater.UpdateListenerCount(), 1u);
  // The frame time passed here does not count the timer down; the clock has not moved, so 3 s
  // still remain.
  updater.CustomUpdate(1.0f);
  EXPECT_EQ(ended, 0);
  // Exactly 3 s on a 3 s timer already counts as expired.
  clock_->Advance(TimeSpan::FromSeconds(3));
  updater.CustomUpdate(1.0f);
  updater.CustomUpdate(1.0f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(timer->IsTimerWorking());
}

}  // namespace
}  // namespace quillmoor::foundation
