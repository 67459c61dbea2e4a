#pragma once
// The game's road until the main screen exists: each entry of "main_screen" opens the game mode
// popup ("game_mode"); a picked mode starts its battle through the game flow (preparation, the
// level created by the level manager, gameplay under "In_Game_Screen"); the battle's end leads
// through its result chain and result screen back to the main screen, and so to the popup again.
// The player plays the left side, the computer the right.
//
// With `computerBattles` the computer plays both sides and picks the common mode in the popup and
// continue on every result screen; each battle is played to its end and
// reported on standard output ("computer battle <n>: <result>"), and after the last the game
// reports what the battles left behind ("computer battles done: objects <before> -> <after>,
// tweens <before> -> <after>") and quits with 0.

#include <functional>
#include <string>

namespace quillmoor::level {
class ILevelFlowEvents;
}

namespace quillmoor::game {

class GameBattleLoop {
 public:
  // `onFailed` hears a loop that cannot go on (the main screen gone).
  GameBattleLoop(int computerBattles, std::function<void(const std::string&)> onFailed);
  ~GameBattleLoop();
  GameBattleLoop(const GameBattleLoop&) = delete;
  GameBattleLoop& operator=(const GameBattleLoop&) = delete;

  int Started() const noexcept { return started_; }
  // Game objects in every loaded scene, the persistent one included.
  static int CountObjects();

 private:
  void HandleMainScreen();
  void HandleModePopup();
  void HandleResultShown();

  int computer_battles_;
  std::function<void(const std::string&)> on_failed_;
  int started_ = 0;
  int finished_ = 0;
  int objects_before_ = -1;
  int tweens_before_ = 0;
  bool done_ = false;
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
};

}  // namespace quillmoor::game
