#pragma once
// The main thread's synchronization context: work posted from any thread runs on the main
// thread during the next dispatcher pass, which the frame loop runs once per frame in its
// Update phase (after the game's own Update hooks).
//
// Also home of the async module's frame hooks: task delays, posted work and routines.

#include <functional>

namespace quillmoor::engine {

// Orders of the module's hooks in FramePhase::Update.
inline constexpr int kTaskHookOrder = 1000;
inline constexpr int kRoutineHookOrder = 1010;

class MainThreadDispatcher {
 public:
  // Thread safe. Work posted during a pass runs in the next one. A throwing item is logged
  // and the pass goes on.
  static void Post(std::function<void()> work);
  // Runs on the main thread at once when called there; otherwise posts.
  static void RunOrPost(std::function<void()> work);

  // One pass: what was posted before the pass started (main thread; the frame hook calls it).
  static void RunPending();
  // Number of items waiting for the next pass.
  static std::size_t PendingCount();
};

// Adds the module's hooks (task delays and posted work, routines) to FrameLoop once. Called
// on first use of the module from the main thread; the application also calls it at start,
// so that work posted by other threads before any main-thread use still runs.
void InstallAsyncFrameHooks();

}  // namespace quillmoor::engine
