#pragma once
// One frame of the engine, in order: Update, the fixed steps due (FixedUpdate, each
// followed by PhysicsStep), LateUpdate, EndOfFrame (deferred destroys and the like).
//
// Modules hook into the phases; the application loop and headless tests call Step, so
// window and headless runs execute exactly the same code. Main thread only.

#include <cstdint>
#include <functional>

namespace quillmoor::engine {

enum class FramePhase { Update, FixedUpdate, PhysicsStep, LateUpdate, EndOfFrame };

class FrameLoop {
 public:
  // Hooks of one phase run by ascending order, equal orders in the order they were added.
  // A hook added or removed while its phase runs takes effect from the next run.
  static int AddHook(FramePhase phase, int order, std::function<void()> hook);
  static void RemoveHook(int id);

  // Advances the game clock by `unscaledDelta` seconds and runs one frame. The number of
  // fixed steps follows the scaled time; at most `kMaxFixedStepsPerFrame` run per frame.
  static void Step(double unscaledDelta);
  // Runs `frames` frames of 1 / target frame rate seconds each.
  static void StepFrames(int frames);
  // Runs hooks of one phase only (tests of a single module).
  static void RunPhase(FramePhase phase);

  // Forgets the fixed-step remainder (tests, scene resets).
  static void ResetAccumulator();

  static constexpr int kMaxFixedStepsPerFrame = 8;
};

}  // namespace quillmoor::engine
