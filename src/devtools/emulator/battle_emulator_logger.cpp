/*
 * Writes the emulation's text log and finally rewrites it with the totals on top. CreateLogFile
 * fixes the path that the other writers use, so it must come first; without it they throw. The
 * battle writers format one entry each and pass it to AddLogLine, while LogAggregatedStats
 * replaces the whole file and belongs at the end of a run.
 */
#include "devtools/emulator/battle_emulator_logger.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "devtools/emulator/battle_emulator_config.h"

namespace quillmoor::devtools {

namespace {

// Works byte by byte, so "a/b" becomes "a_b" and a two-byte UTF-8 letter becomes "__". Different
// ids can therefore give the same text.
std::string SafeId(const std::string& id) {
  std::string safe = id;
  for (char& c : safe) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) c = '_';
  }
  // A name of dots alone would still mean a folder.
  if (safe.find_first_not_of('.') == std::string::npos) safe = std::string(safe.size(), '_');
  return safe;
}

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut.
std::string Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

[[noreturn]] void FileError(const std::filesystem::path& path, const char* what) {
  throw std::runtime_error("Battle emulator log " + path.string() + ": " + what);
}

}  // namespace

std::string BattleEmulatorLogger::FileName(const std::tm& t, const BattleEmulatorConfig& config) {
  char date[64];
  // tm counts months from 0 and years from 1900, so tm_mon 2 and tm_year 124 print as 03 and 2024.
  // The name stops at minutes: a run with the same tanks and difficulties in the same minute gets
  // the same file.
  std::snprintf(date, sizeof date, "%02d.%02d.%d_%02dh%02dm", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                t.tm_min);
  return std::string(date) + "_" + SafeId(config.leftTankId) + "_" + std::to_string(config.leftAiDifficulty) + "_vs" +
         "_" + SafeId(config.rightTankId) + "_" + std::to_string(config.rightAiDifficulty) + ".txt";
}

void BattleEmulatorLogger::CreateLogFile(const BattleEmulatorConfig& config, const std::filesystem::path& dataFolder,
                                         const std::tm& localTime) {
  const auto folder = dataFolder / LogsPath;
  std::filesystem::create_directories(folder);
  path_ = folder / FileName(localTime, config);
  std::ofstream file(path_, std::ios::trunc);
  if (!file) FileError(path_, "cannot be created");
}

void BattleEmulatorLogger::AddLogLine(const std::string& line) {
  // A logic_error, unlike the file errors, because this means the calls came in the wrong order.
  if (path_.empty()) throw std::logic_error("Battle emulator log: no file created.");
  std::ofstream file(path_, std::ios::app);
  if (!file) FileError(path_, "cannot be opened");
  file << line << '\n';
  if (!file) FileError(path_, "cannot be written");
}

void BattleEmulatorLogger::LogLevelStart(int battlesFinished) { AddLogLine("StartBattle " + std::to_string(battlesFinished)); }

void BattleEmulatorLogger::LogShoot(const std::string& actingSide, const std::string& usedWeaponId, float damage) {
  AddLogLine(actingSide + ": \"" + usedWeaponId + "\", \"" + Printf("%.0f", damage) + "\"");
}

void BattleEmulatorLogger::LogDamage(const std::string& tankName, const std::string& damageSourceId, float fullDamage) {
  AddLogLine(tankName + " damaged: \"" + damageSourceId + "\", \"" + Printf("%.0f", fullDamage) + "\"");
}

void BattleEmulatorLogger::LogLevelResult(const std::string& winningTankName, float winningTankHp) {
  // The cast drops the fraction while damage is rounded: 12.9 is logged as "HP 12" here but as
  // "13" in a damage line.
  AddLogLine(winningTankName + ": \"win\", \"HP " + std::to_string(static_cast<int>(winningTankHp)) + "\"\n-------");
}

void BattleEmulatorLogger::LogDrawResult() { AddLogLine("Battle ended: \"draw\"\n-------"); }

void BattleEmulatorLogger::LogAggregatedStats(int totalBattlesCount, const std::string& leftTankStatsLog,
                                              const std::string& rightTankStatsLog) {
  if (path_.empty()) throw std::logic_error("Battle emulator log: no file created.");
  std::string before;
  {
    // The old text must be in memory before the file is reopened, because opening with trunc
    // empties it. The inner block closes the reader first.
    std::ifstream in(path_);
    if (!in) FileError(path_, "cannot be read");
    before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream out(path_, std::ios::trunc);
  if (!out) FileError(path_, "cannot be rewritten");
  // A second call would keep this heading as part of the old text and put another above it.
  out << "Fight result.\n"
      << "Battles: " << totalBattlesCount << "\n"
      << "\n"
      << leftTankStatsLog << "\n"
      << rightTankStatsLog << "\nStarted emulation." << '\n'
      << before << '\n';
  if (!out) FileError(path_, "cannot be written");
}

}  // namespace quillmoor::devtools
