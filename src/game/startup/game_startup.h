#pragma once
// The game's start: the services that exist so far go into the start-up queue, the queue
// runs, and once it has completed the frame loop drives the updater service. The saved
// state is flushed when the application loses focus, pauses, quits or runs low on memory.
//
// The full application configurator with its seven groups and the launch flow comes with the
// entry component; this is the part of it the game has today.

#include <filesystem>
#include <functional>
#include <string>

#include "framework/startup/initialization_queue.h"

namespace quillmoor::game {

struct StartupOptions {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;
};

class GameStartup {
 public:
  // Opens the saved state and points the engine at the content. Call once, after the
  // application has started.
  explicit GameStartup(StartupOptions options);
  ~GameStartup();
  GameStartup(const GameStartup&) = delete;
  GameStartup& operator=(const GameStartup&) = delete;

  // Fills `queue` with the game's services, in the configurator's order of additions.
  static void FillQueue(framework::InitializationQueue& queue);

  // Fills and runs the queue; `onDone(ok, message)` reports its end. The updater is driven from the
  // first frame after completion.
  void Start(framework::InitializationQueue& queue, std::function<void(bool ok, const std::string& message)> onDone);

  bool IsStarted() const noexcept { return started_; }
  // Flushes the saved state now.
  static void FlushSavedState();

 private:
  void InstallFrameHooks();

  bool started_ = false;
  std::vector<int> frame_hooks_;
  std::vector<int> app_handlers_;
};

// Component types the game's data files name.
void RegisterGameComponents();

}  // namespace quillmoor::game
