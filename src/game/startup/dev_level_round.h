#pragma once
// The developer level round (--dev-level MODE): from the main screen it plays battles of one game
// mode (Campaign, Competition, VersusFriend, RandomInsanity or Common) through that mode's
// preparation and creation states and the level manager, the computer on both sides, each to its
// end (60 rounds without a winner end as a draw). Each battle prints "dev level <level type> <n>:
// <result>"; after the last, "dev levels done: <n> finished", and a headless run quits with 0.
// The battle count is --computer-battles N (1 without it).

#include <functional>
#include <memory>
#include <string>

#include "contracts/settings/enums.h"

namespace quillmoor::foundation {
class FlowSequencer;
}

namespace quillmoor::game {

class DevLevelRound {
 public:
  // Throws std::invalid_argument naming the mode for None or a name that is no game mode.
  static settings::GameMode ParseMode(const std::string& name);

  DevLevelRound(settings::GameMode mode, int battles, std::function<void(const std::string&)> onFailed);
  ~DevLevelRound();
  DevLevelRound(const DevLevelRound&) = delete;
  DevLevelRound& operator=(const DevLevelRound&) = delete;

  // The round's own flow: "dev_prepare_level" → "dev_create_level" → "dev_play_level" →
  // "dev_complete_level" → "dev_destroy_level", then again or "dev_levels_done".
  const std::shared_ptr<foundation::FlowSequencer>& Sequencer() const noexcept { return sequencer_; }
  int Finished() const noexcept;

  struct Progress;

 private:
  void HandleMainScreen();

  std::shared_ptr<Progress> progress_;
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  int main_screen_handler_ = 0;
  bool started_ = false;
};

}  // namespace quillmoor::game
