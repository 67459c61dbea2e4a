/*
 * Turns the program's arguments into a CommandLine and builds the help text. The parser walks the
 * arguments once, splits off an inline value, finds the option in one if-chain and lets take_value
 * fetch the value where one is needed. Numbers go through ParseNumber, and each branch adds its
 * own upper limit. Problems become messages in errors and parsing goes on, so one run can report
 * several; acting on them, and on help or version, is left to the caller.
 */
#include "engine/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace quillmoor::engine {
namespace {

// Accepts the text only if all of it is one number of type T and not below minimum. For example
// "12" passes, while "12x" stops early at the x, and an empty text or one too large for T sets
// error. from_chars also takes no leading space or plus sign. On failure out keeps its old value,
// so callers can parse straight into a local and test the result.
template <class T>
bool ParseNumber(std::string_view text, T& out, T minimum) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) return false;
  out = value;
  return true;
}

}  // namespace

// Starts at 1 because argv[0] is the program's name. An option given twice keeps the last valid
// value: a bad one adds an error and leaves the field alone.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool has_inline_value = false;
    // Splits at the first equals sign only, so "--data-dir=a=b" gives the option "--data-dir" and
    // the value "a=b". Arguments without the two leading dashes stay whole. Both views point into
    // argv, so values that are kept are copied into strings.
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_inline_value = true;
    }
    // Leaves the option's value in value, either the inline part or the next argument. Advancing i
    // consumes that argument, so the loop does not read it again as an option. It is taken
    // whatever it looks like: "--frames -5" is reported as a bad frame count, not as an unknown
    // option. On false the error is already recorded, so callers just move on.
    auto take_value = [&]() -> bool {
      if (has_inline_value) return true;
      if (i + 1 >= argc) {
        line.errors.push_back(std::string(arg) + " needs a value");
        return false;
      }
      value = argv[++i];
      return true;
    };
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--dev-save-loop") {
      line.devSaveLoop = true;
    } else if (arg == "--dev-garage-round") {
      line.devGarageRound = true;
    } else if (arg == "--dev-battles") {
      if (!take_value()) continue;
      long long battles = 0;
      // The upper limit is tested before the cast, so narrowing to int cannot change the number.
      if (ParseNumber(value, battles, 0LL) && battles <= 1000)
        line.devBattles = static_cast<int>(battles);
      else
        line.errors.push_back("--dev-battles needs a whole number from 0 to 1000, not '" + std::string(value) + "'");
    } else if (arg == "--computer-battles") {
      if (!take_value()) continue;
      long long battles = 0;
      if (ParseNumber(value, battles, 0LL) && battles <= 1000)
        line.computerBattles = static_cast<int>(battles);
      else
        line.errors.push_back("--computer-battles needs a whole number from 0 to 1000, not '" + std::string(value) + "'");
    } else if (arg == "--dev-level") {
      if (!take_value()) continue;
      // A mode's name, checked by the game.
      const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        // The cast matters: isalpha is undefined for negative values, which a plain char can hold
        // for bytes outside ASCII.
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
      });
      if (plain)
        line.devLevel = std::string(value);
      else
        line.errors.push_back("--dev-level needs a game mode name (letters only), not '" + std::string(value) + "'");
    } else if (arg == "--dev-stage") {
      if (!take_value()) continue;
      int stage = 0;
      // Stages count from 1, so 0 is refused by the minimum and 1001 by the second test.
      if (ParseNumber(value, stage, 1) && stage <= 1000)
        line.devStage = stage;
      else
        line.errors.push_back("--dev-stage needs a whole number from 1 to 1000, not '" + std::string(value) + "'");
    } else if (arg == "--battles") {
      if (!take_value()) continue;
      int battles = 0;
      if (ParseNumber(value, battles, 1) && battles <= 100000)
        line.battles = battles;
      else
        line.errors.push_back("--battles needs a whole number from 1 to 100000, not '" + std::string(value) + "'");
    } else if (arg == "--max-rounds") {
      if (!take_value()) continue;
      int rounds = 0;
      if (ParseNumber(value, rounds, 1) && rounds <= 100000)
        line.maxRounds = rounds;
      else
        line.errors.push_back("--max-rounds needs a whole number from 1 to 100000, not '" + std::string(value) + "'");
    } else if (arg == "--time-scale") {
      if (!take_value()) continue;
      double scale = 0;
      // The minimum of ParseNumber is inclusive, so 0 needs its own test. That test also stops
      // "nan", which from_chars accepts and which passes the minimum check because comparisons
      // with it are false; "inf" fails the upper limit.
      if (ParseNumber(value, scale, 0.0) && scale > 0.0 && scale <= 1000.0)
        line.timeScale = scale;
      else
        line.errors.push_back("--time-scale needs a number above 0 and at most 1000, not '" + std::string(value) + "'");
    } else if (arg == "--seed") {
      if (!take_value()) continue;
      std::uint32_t seed = 0;
      // The type sets the upper limit here: 4294967296 does not fit 32 bits, so from_chars reports
      // it as out of range. A minus sign is refused for unsigned types.
      if (ParseNumber(value, seed, std::uint32_t{0}))
        line.seed = seed;
      else
        line.errors.push_back("--seed needs a whole number from 0 to 4294967295, not '" + std::string(value) + "'");
    } else if (arg == "--frames") {
      if (!take_value()) continue;
      long long frames = 0;
      // 0 is valid and differs from leaving the option out, which keeps the optional empty.
      if (ParseNumber(value, frames, 0LL))
        line.frames = frames;
      else
        line.errors.push_back("--frames needs a whole number >= 0, not '" + std::string(value) + "'");
    } else if (arg == "--data-dir") {
      // The folder is stored as given; nothing here checks that it exists.
      if (take_value()) line.dataDir = std::string(value);
    } else if (arg == "--content-dir") {
      if (take_value()) line.contentDir = std::string(value);
    } else if (arg == "--scene") {
      if (!take_value()) continue;
      // A name of content/scenes/, never a path: it must not reach files outside the content.
      const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        // Dots and slashes are not in the set, so "../other" fails at its first character.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
      });
      if (plain)
        line.scene = std::string(value);
      else
        line.errors.push_back("--scene needs a scene name (letters, digits, '_' and '-'), not '" + std::string(value) +
                              "'");
    } else if (arg == "--width" || arg == "--height") {
      if (!take_value()) continue;
      int size = 0;
      // One branch serves both options; the conditional picks the field to assign, and arg still
      // holds the name for the error message.
      if (ParseNumber(value, size, 64))
        (arg == "--width" ? line.width : line.height) = size;
      else
        line.errors.push_back(std::string(arg) + " needs a whole number >= 64, not '" + std::string(value) + "'");
    } else {
      // Only the name is reported: "--foo=3" gives one error for '--foo'. Written as "--foo 3" it
      // gives two, since the 3 is then read as an argument of its own.
      line.errors.push_back("unknown option '" + std::string(arg) + "'");
    }
  }
  return line;
}

// The adjacent literals join into one string at compile time, so each row needs its own line
// break. The text is separate from the parser's if-chain, so a new option has to be added in both
// places.
std::string CommandLineHelp(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --headless           run without a window (no drawing, no sound)\n"
         "  --frames N           quit after N frames\n"
         "  --data-dir DIR       folder of the saved state (default: $XDG_DATA_HOME/quillmoor)\n"
         "  --content-dir DIR    folder of the game's data files\n"
         "  --scene NAME         a scene shown after start-up instead of the battles (tank_duel, shot_range…)\n"
         "  --width W --height H window size\n"
         "  --dev-battles N      developer: start N common battles from the main screen, each won at once\n"
         "  --computer-battles N developer: N battles, the computer on both sides, played to their end\n"
         "  --dev-level MODE     developer: battles of one mode's level (Campaign, Competition, VersusFriend,\n"
         "                       RandomInsanity, Common), the computer on both sides, --computer-battles of them\n"
         "  --dev-stage N        developer: the campaign stage its battles play (stage 4 fields a fort)\n"
         "  --battles N          battle emulator: battles to play (with --scene battle_emulator)\n"
         "  --max-rounds N       battle emulator: turns after which a battle is a draw\n"
         "  --time-scale X       battle emulator: the game's time scale\n"
         "  --seed S             fix the random source, so a run repeats exactly\n"
         "  --version            print the version and exit\n"
         "  --help               print this text and exit\n";
}

}  // namespace quillmoor::engine
