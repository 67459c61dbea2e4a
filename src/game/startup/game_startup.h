#pragma once
// The game's start: opens the saved state, points the engine at the content and loads the entry
// scene, whose entry component (flow::ApplicationManager) runs the start-up queue and the game
// flow. Its "main_screen" starts the battles (GameBattleLoop), or opens a scene the options name
// beside the entry, behind the cross-fade.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/startup/initialization_queue.h"

namespace quillmoor::game {

struct StartupOptions {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;
  // The scene shown beside the entry once started; empty: none, the main screen starts battles.
  std::string scene;
};

class GameStartup {
 public:
  // The scene holding the entry component.
  static constexpr const char* kEntryScene = "entry";
  // An entry scene of its own: the battle emulator's flow in place of the game's.
  static constexpr const char* kEmulatorScene = "battle_emulator";
  // Where the application's own analytics events are appended, in the data folder.
  static constexpr const char* kEventsFile = "analytics_events.jsonl";

  // Opens the saved state and points the engine at the content. Call once, after the
  // application has started.
  explicit GameStartup(StartupOptions options);
  ~GameStartup();
  GameStartup(const GameStartup&) = delete;
  GameStartup& operator=(const GameStartup&) = delete;

  // Loads the entry scene, whose entry component fills and runs `queue`; `onDone(ok, message)`
  // reports the end of the start-up, once the main screen is entered (and the named scene has
  // opened; at once when it ends synchronously), once: a failure's
  // message is for the caller to show (nothing below logs it again). The updater is driven from
  // the first frame after completion.
  void Start(framework::InitializationQueue& queue, std::function<void(bool ok, const std::string& message)> onDone);

  bool IsStarted() const noexcept { return started_; }
  // Ends a start that has not ended yet (the frame limit ran out first) as a failure, through
  // Start's `onDone`, naming `why` and the service still awaited. Nothing once the start ended.
  void ReportUnfinished(const std::string& why);
  // Flushes the saved state now.
  static void FlushSavedState();
  // The scenes --scene may name (content/scenes/*.json but the entry), sorted.
  static std::vector<std::string> ListScenes();
  // Empty when `scene` names a scene file; else the message that lists the scenes.
  static std::string CheckSceneName(const std::string& scene);

 private:
  std::string scene_;
  framework::InitializationQueue* queue_ = nullptr;
  std::function<void(bool, const std::string&)> finish_;
  bool started_ = false;
  bool done_ = false;
  int started_handler_ = 0;
  int failed_handler_ = 0;
  int scene_opened_handler_ = 0;
  int battle_shown_handler_ = 0;
  int scene_failed_handler_ = 0;
  int main_screen_handler_ = 0;
};

// Component types the game's data files name.
void RegisterGameComponents();

// The developer save loop (--dev-save-loop): opens the saved state in `dataDir` and, `rounds`
// times (forever when negative), writes a counter, its text and a float in one save; prints
// "saved <n>" once a save is done. Returns the exit code.
int RunSaveLoop(const std::filesystem::path& dataDir, long long rounds);
// The keys the save loop writes.
inline constexpr const char* kSaveLoopCounterKey = "dev_save_loop_counter";
inline constexpr const char* kSaveLoopTextKey = "dev_save_loop_text";
inline constexpr const char* kSaveLoopFloatKey = "dev_save_loop_float";

}  // namespace quillmoor::game
