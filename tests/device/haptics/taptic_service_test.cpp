/*
 * Drives a TapticService on a hand-stepped clock and reads the outcome from the engine's global
 * haptics recorder. Time decides whether a tap passes, so tests first move the clock to a chosen
 * moment, then play and compare the recorder's count and last entry. The recorder and clock are
 * shared between tests, which is why the fixture resets both before each one.
 */
#include "device/haptics/taptic_service.h"

#include <gtest/gtest.h>

#include "device/haptics/taptic_ids.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"

namespace quillmoor::device {
namespace {

class TapticServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::Haptics::ClearRecorded();
    // Settings loaded from content leave the service off, as the last test checks, so it is
    // switched on here before anything can play.
    service_.SetTapticEnabled(true);
  }
  // Only moves forward, in quarter-second frames; the small tolerance stops rounding from adding a
  // frame once the target is reached.
  static void AdvanceTo(double seconds) {
    while (engine::Time::GetTime() < seconds - 1e-9) engine::FrameLoop::Step(0.25);
  }
  static std::size_t Played() { return engine::Haptics::GetRecorded().size(); }

  TapticService service_{TapticServiceSettings{
      .delayBetweenTaptics = 0.5f,
      .taptics = {{"tank_aim", HapticKind::Selection}, {"tank_explosion", HapticKind::HeavyImpact}}}};
};

TEST_F(TapticServiceTest, PlaysOnlyStrictlyAfterTheDelay) {
  // Played is the running total, not the result of one call: the tap at 0.75 counts, 1.25 is
  // exactly 0.5 later and adds nothing, 1.5 is 0.75 later and makes two.
  struct Case {
    double time;
    std::size_t played;
  };
  // The delay counts from the clock's start; exactly the delay after the last one is dropped.
  for (const Case& c : {Case{0.25, 0}, Case{0.75, 1}, Case{1.25, 1}, Case{1.5, 2}}) {
    AdvanceTo(c.time);
    service_.Play(TapticIds::TankAim);
    EXPECT_EQ(Played(), c.played) << "at " << c.time;
  }
  EXPECT_EQ(engine::Haptics::GetRecorded().back().id, "tank_aim");
  EXPECT_EQ(engine::Haptics::GetRecorded().back().pattern, "Selection");
}

TEST_F(TapticServiceTest, SwitchBlockAndUnknownIdsPlayNothing) {
  // Past the initial delay, so the silence below comes from the switch, the block and the missing
  // binding. None of those refused calls restarts the delay: the last explosion plays at this same
  // moment.
  AdvanceTo(1.0);
  service_.SetTapticEnabled(false);
  service_.Play(TapticIds::TankExplosion);
  service_.SetTapticEnabled(true);
  service_.SetBlocked(true);
  service_.Play(TapticIds::TankExplosion);
  service_.SetBlocked(false);
  service_.Play(TapticIds::ChestOpen);  // no binding
  EXPECT_EQ(Played(), 0u);
  service_.Play(TapticIds::TankExplosion);
  ASSERT_EQ(Played(), 1u);
  EXPECT_EQ(engine::Haptics::GetRecorded()[0].pattern, "HeavyImpact");
  // A kind played directly needs no binding; the second that passes here clears the 0.5 delay
  // since the explosion.
  AdvanceTo(2.0);
  service_.Play(HapticKind::Success);
  EXPECT_EQ(engine::Haptics::GetRecorded().back().pattern, "Success");
}

TEST_F(TapticServiceTest, SettingsFromContentBindEveryId) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  TapticService loaded(TapticServiceSettings::Load());
  for (std::string_view id : TapticIds::AllIds) EXPECT_NE(loaded.FindKind(id), HapticKind::None) << id;
  EXPECT_FALSE(loaded.IsTapticEnabled());  // off until the player turns it on
  // A duplicate id is refused when the service is constructed, an unknown haptic name already when
  // the JSON is read.
  EXPECT_THROW(TapticService(TapticServiceSettings{.taptics = {{"tank_aim"}, {"tank_aim"}}}), TapticException);
  EXPECT_THROW(TapticServiceSettings::FromJson(nlohmann::json::parse(R"({"taptics": [{"haptic": "Buzz"}]})")),
               TapticException);
}

}  // namespace
}  // namespace quillmoor::device
