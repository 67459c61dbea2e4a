#pragma once
// The game's road until the main screen exists: each entry of "main_screen" opens the game mode
// popup ("game_mode"); a picked mode starts its battle through the game flow (preparation, the
// level created by the level manager, gameplay under "In_Game_Screen"); the battle's end leads
// through its result chain and result screen back to the main screen, and so to the popup again.
// The player plays the left side, the computer the right.
//
// With `computerBattles` the computer plays both sides and picks its mode (common unless set) in the
// popup and
// continue on every result screen; each battle is played to its end and reported on standard
// output ("computer battle <n>: <result>"); once its level is gone the listeners still on its hubs
// are reported ("computer battle <n> left hub listeners: none" or "terrain 2, ..."), and after the
// last the game reports what the battles left behind ("computer battles done: <n> finished,
// objects <before> -> <after>, tweens <before> -> <after>, pooled copies <before> -> <after>, hub
// listeners left <n>") and quits with 0. "Before" is taken once the first battle is gone: it makes
// what lives for the game (the pools' holder and what the pools keep between battles).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "contracts/settings/enums.h"

namespace quillmoor::level {
class ILevel;
class ILevelFlowEvents;
class CommonLevelContentController;
}

namespace quillmoor::game {

class GameBattleLoop {
 public:
  // `onFailed` hears a loop that cannot go on (the main screen gone, a computer battle whose turns
  // stopped ending).
  GameBattleLoop(int computerBattles, std::function<void(const std::string&)> onFailed);
  ~GameBattleLoop();
  GameBattleLoop(const GameBattleLoop&) = delete;
  GameBattleLoop& operator=(const GameBattleLoop&) = delete;

  int Started() const noexcept { return started_; }
  // The mode the computer battles pick in the popup.
  void SetGameMode(settings::GameMode mode) noexcept { game_mode_ = mode; }
  // Game objects in every loaded scene, the persistent one included.
  static int CountObjects();
  // Copies the pools hold, handed out or idle.
  static int CountPooledCopies();
  // The content controller of a level's scene, or null.
  static std::shared_ptr<level::CommonLevelContentController> FindContent(level::ILevel& level);

  // What the computer battles left (valid once done): the counts after the first battle and after
  // the last, and the listeners left on the battles' hubs once each level was gone.
  struct Leftovers {
    int objectsBefore = 0, objectsAfter = 0;
    int tweensBefore = 0, tweensAfter = 0;
    int pooledBefore = 0, pooledAfter = 0;
    int hubListeners = 0;
  };
  bool IsDone() const noexcept { return reported_; }
  int Finished() const noexcept { return finished_; }
  const Leftovers& Left() const noexcept { return left_; }

 private:
  void HandleMainScreen();
  void HandleModePopup();
  void HandleResultShown();
  // Once a frame while a computer battle runs: counts the frames since a turn last ended.
  void WatchTurns();
  // The listeners on the last level's hubs now that it is gone; printed, and the level let go.
  void CheckLastLevel();

  int computer_battles_;
  settings::GameMode game_mode_ = settings::GameMode::Common;
  std::function<void(const std::string&)> on_failed_;
  int started_ = 0;
  int finished_ = 0;
  // The saved medals and coins before the first battle (-1: not read yet).
  int medals_before_ = -1;
  int coins_before_ = -1;
  bool done_ = false;
  bool reported_ = false;
  bool measured_ = false;
  Leftovers left_;
  // The running (then the last) battle's level and content, kept to read their hubs after teardown.
  std::shared_ptr<level::ILevel> last_level_;
  std::shared_ptr<level::CommonLevelContentController> last_content_;
  int main_screen_handler_ = 0;
  int mode_popup_handler_ = 0;
  int result_handler_ = 0;
  int level_finished_token_ = 0;
  int level_created_token_ = 0;
  // The running computer battle's hub and its round count (a battle whose sides keep missing ends
  // as a draw at the limit, so a run always finishes).
  level::ILevelFlowEvents* level_events_ = nullptr;
  int post_turn_token_ = 0;
  int rounds_ = 0;
  // Frames since the running battle's last turn ended; a battle that stalls past the limit fails.
  int frames_without_turn_ = 0;
  bool battle_running_ = false;
  bool watching_ = false;
  bool done_failed_ = false;
  // The developer overrides the computer battles set, as they were before, for the destructor.
  std::optional<bool> saved_player_controlled_left_;
  std::optional<int> saved_left_difficulty_;
};

}  // namespace quillmoor::game
