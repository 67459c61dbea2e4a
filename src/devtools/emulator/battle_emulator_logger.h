#pragma once
// The battle emulator's one text log: a file per emulation under "<data folder>/BattleEmulatorLogs/",
// named by the start time and both sides' tanks and AI difficulties. Every line is appended with
// the file opened and closed again, so a crash keeps what was written. At the end the aggregated
// figures are put in front of the battle lines. File errors throw (they stop the emulation).

#include <ctime>
#include <filesystem>
#include <string>

namespace quillmoor::devtools {

struct BattleEmulatorConfig;

class BattleEmulatorLogger {
 public:
  static constexpr const char* LogsPath = "BattleEmulatorLogs";

  // "07.03.2024_09h05m_vask_1_vs_vask_1.txt"; characters outside [A-Za-z0-9_.-] in the ids become
  // '_', so an id cannot name a path outside the log folder.
  static std::string FileName(const std::tm& localTime, const BattleEmulatorConfig& config);

  // Creates the folder when missing and the file empty (an older one of the same name is emptied).
  void CreateLogFile(const BattleEmulatorConfig& config, const std::filesystem::path& dataFolder,
                     const std::tm& localTime);
  void LogLevelStart(int battlesFinished);
  void LogShoot(const std::string& actingSide, const std::string& usedWeaponId, float damage);
  void LogDamage(const std::string& tankName, const std::string& damageSourceId, float fullDamage);
  void LogLevelResult(const std::string& winningTankName, float winningTankHp);
  void LogDrawResult();
  void LogAggregatedStats(int totalBattlesCount, const std::string& leftTankStatsLog,
                          const std::string& rightTankStatsLog);
  void AddLogLine(const std::string& line);

  const std::filesystem::path& Path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quillmoor::devtools
