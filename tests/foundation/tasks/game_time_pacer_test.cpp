#include "foundation/tasks/game_time_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace quillmoor::foundation {
namespace {

using engine::FrameLoop;
using engine::Time;

// Steps taken in each of the first frames of a paced run of `steps` at `scale`.
std::vector<int> StepsPerFrame(double scale, int targetFps, double frameSeconds, int steps) {
  Time::Reset();
  Time::SetTargetFrameRate(targetFps);
  Time::SetTimeScale(scale);
  GameTimePacer pacer;
  std::vector<int> perFrame(1, 0);
  while (true) {
    const bool wait = pacer.StepDone();
    ++perFrame.back();
    if (pacer.Steps() == steps) break;
    if (wait) {
      FrameLoop::Step(frameSeconds);
      perFrame.push_back(0);
    }
  }
  Time::Reset();
  return perFrame;
}

TEST(GameTimePacerTest, StepsFollowTheGameClockNotTheFrames) {
  struct Case {
    double scale;
    int targetFps;
    double frameSeconds;
    std::vector<int> expected;
  } cases[] = {
      {1.0, 60, 1.0 / 60, {1, 1, 1, 1, 1, 1}},
      // The emulator's time scale 5: five steps a frame once the first frame has passed.
      {5.0, 60, 1.0 / 60, {1, 5, 5, 5}},
      // A slow display at scale 1: two target frames' worth of game time per frame.
      {1.0, 60, 1.0 / 30, {1, 2, 2, 2}},
      // A slowed or paused clock never stalls: one step a frame.
      {0.5, 60, 1.0 / 60, {1, 1, 1, 1}},
      {0.0, 60, 1.0 / 60, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    int total = 0;
    for (int n : c.expected) total += n;
    EXPECT_EQ(StepsPerFrame(c.scale, c.targetFps, c.frameSeconds, total), c.expected)
        << "scale " << c.scale << ", frame " << c.frameSeconds;
  }
}

// A run of steps lasts the same game time at any scale above 1.
TEST(GameTimePacerTest, ARunLastsItsStepsInGameTimeAtEveryScale) {
  for (const double scale : {1.0, 2.0, 5.0, 10.0}) {
    Time::Reset();
    Time::SetTargetFrameRate(60);
    Time::SetTimeScale(scale);
    GameTimePacer pacer;
    while (pacer.Steps() < 120)
      if (pacer.StepDone()) FrameLoop::Step(1.0 / 60);
    EXPECT_NEAR(Time::GetTime(), 2.0, scale / 60 + 1e-9) << "scale " << scale;
  }
  Time::Reset();
}

}  // namespace
}  // namespace quillmoor::foundation
