/*
 * Tests a gate that lets calls through only when enough time has passed, and the list in which
 * Haptics records vibrations.
 */
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

namespace quillmoor::engine {
namespace {

TEST(MinimumIntervalGateTest, PassesOnlyStrictlyAfterTheInterval) {
  struct Case {
    double now;
    bool passes;
  };
  // Refused tries do not restart the wait: 0.31 passes, 0.5 is refused, and 0.62 passes because it
  // is counted from 0.31.
  MinimumIntervalGate gate(0.3);
  // Counted from the clock's start; exactly the interval is still too soon.
  for (const Case& step :
       {Case{0.0, false}, Case{0.3, false}, Case{0.31, true}, Case{0.5, false}, Case{0.61, false}, Case{0.62, true}}) {
    EXPECT_EQ(gate.TryPass(step.now), step.passes) << "at " << step.now;
  }
  EXPECT_DOUBLE_EQ(gate.GetLastPass(), 0.62);
  // With a last pass of -1, time 0 is already late enough; the second try has zero elapsed, which
  // is not more than zero.
  MinimumIntervalGate open(0.0, -1.0);
  EXPECT_TRUE(open.TryPass(0.0));
  EXPECT_FALSE(open.TryPass(0.0));
}

TEST(HapticsTest, RecordsEveryVibration) {
  // The record is static and shared between tests, so it is emptied first.
  Haptics::ClearRecorded();
  Haptics::Vibrate("tank_aim", "Selection");
  Haptics::Vibrate("tank_explosion", "HeavyImpact");
  ASSERT_EQ(Haptics::GetRecorded().size(), 2u);
  EXPECT_EQ(Haptics::GetRecorded()[1].id, "tank_explosion");
  EXPECT_EQ(Haptics::GetRecorded()[1].pattern, "HeavyImpact");
  Haptics::ClearRecorded();
  EXPECT_TRUE(Haptics::GetRecorded().empty());
}

}  // namespace
}  // namespace quillmoor::engine
