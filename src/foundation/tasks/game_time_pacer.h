#pragma once
// Spreads a run of steps over frames by the game clock rather than by frames: each step stands for
// one frame's length of game time at the target frame rate, and the caller waits a frame only
// while the steps done are ahead of the game time gone by. At time scale 1 that is one step a
// frame; at a higher scale (the emulator's long runs) several, so the work lasts the same game
// time. Never more than one frame's wait per step, so a paused clock still moves on. Main thread.

namespace quillmoor::foundation {

class GameTimePacer {
 public:
  // Starts counting game time now.
  GameTimePacer();

  // Call after each step: true when the caller should wait for the next frame before the next one.
  bool StepDone();
  int Steps() const noexcept { return steps_; }

 private:
  double start_ = 0.0;
  double step_seconds_ = 0.0;
  int steps_ = 0;
};

}  // namespace quillmoor::foundation
