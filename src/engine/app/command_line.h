#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmoor::engine {

struct CommandLine {
  bool headless = false;
  std::optional<long long> frames;  // quit after this many frames
  std::string dataDir;              // saved state; empty: the XDG data folder
  std::string contentDir;           // data files; empty: the built-in default
  std::string scene;                // the scene shown after start-up; empty: the game's default
  int width = 1280;
  int height = 720;
  bool help = false;
  bool version = false;
  // Developer switch, not in the help: saves the store in a loop and reports each save done on
  // standard output (the kill-safety test kills it at random moments).
  bool devSaveLoop = false;
  // Developer switch, not in the help: once started, promotes the current tank (granting what it
  // costs), changes its slots and inventory in memory, loses focus and reports "garage flushed" on
  // standard output (the garage kill test kills it then).
  bool devGarageRound = false;
  // Developer: battles the main screen starts one after another (each won at once), 0: none.
  int devBattles = 0;
  // Developer: battles played to their end by the computer on both sides, then the game quits; 0:
  // none.
  int computerBattles = 0;
  // Developer: the game mode whose battles the main screen plays through the mode's own level (the
  // computer on both sides, --computer-battles of them, 1 by default); empty: none.
  std::string devLevel;
  // Developer: the campaign stage the campaign's battles play instead of the saved one.
  std::optional<int> devStage;
  // The battle emulator (--scene battle_emulator): its battle count, round limit and time scale
  // instead of the config's.
  std::optional<int> battles;
  std::optional<int> maxRounds;
  std::optional<double> timeScale;
  // The random generator's seed for the run, so a run repeats exactly; none: an unseeded run.
  std::optional<std::uint32_t> seed;
  std::vector<std::string> errors;  // unknown options and bad values
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
std::string CommandLineHelp(const std::string& program);

}  // namespace quillmoor::engine
