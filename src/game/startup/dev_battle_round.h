#pragma once
// The developer battle round (--dev-battles N): from the main screen it starts N common battles one
// after another through the game flow (interstitial, preparation, level creation, gameplay), wins
// each as soon as it runs, lets the win chain cover, destroy and uncover, and prints one line per
// battle ("battle 1: terrain <id>, colour scheme <id>, wind <yes|no>") and "battles done" at the end.

#include <functional>
#include <string>

namespace quillmoor::game {

class DevBattleRound {
 public:
  DevBattleRound(int battles, std::function<void(const std::string&)> onFailed);
  ~DevBattleRound();
  DevBattleRound(const DevBattleRound&) = delete;
  DevBattleRound& operator=(const DevBattleRound&) = delete;

 private:
  void HandleMainScreen();
  void HandleBattleShown();

  int battles_;
  int started_ = 0;
  std::function<void(const std::string&)> on_failed_;
  int main_screen_handler_ = 0;
  int battle_handler_ = 0;
  int result_handler_ = 0;
};

}  // namespace quillmoor::game
